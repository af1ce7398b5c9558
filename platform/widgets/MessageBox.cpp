/*
 * Builds message boxes and runs dialogs modally, turning whatever ends them into a plain answer.
 * ShowMessageBox writes to standard error when there is no QApplication; otherwise Ask builds the
 * box on the stack and hands it to ShowModal, which serves other dialogs too. Ask then finds the
 * pressed button by its widget, not by the dialog's result. ClosedAnswer supplies the answer
 * wherever no button was pressed: no windows, an exception, or a box closed otherwise.
 */
#include "platform/widgets/MessageBox.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>

#include <cstdio>

namespace tavrin {
namespace {

// The caption holds UTF-8 bytes, so it must pass through QString::fromUtf8 to keep the accent of
// "Sí".
struct ButtonText {
    MessageButton button;
    const char *caption;
    QMessageBox::ButtonRole role;
};

// In the order in which they stand in the box. Escape is given its button below; should there be none, only
// "Cancelar" and "No" have roles that Qt would take for it, so a box is never closed into an answer nobody chose.
constexpr ButtonText buttonTexts[] = {
    {MessageButton::Yes, "&Sí", QMessageBox::YesRole},
    {MessageButton::No, "&No", QMessageBox::NoRole},
    {MessageButton::Ok, "Aceptar", QMessageBox::AcceptRole},
    {MessageButton::Cancel, "Cancelar", QMessageBox::RejectRole},
    {MessageButton::Abort, "&Anular", QMessageBox::ActionRole},
    {MessageButton::Retry, "&Reintentar", QMessageBox::ActionRole},
    {MessageButton::Ignore, "&Omitir", QMessageBox::ActionRole},
    {MessageButton::All, "&Todos", QMessageBox::ActionRole},
};

QString DefaultCaption(MessageKind kind)
{
    // Information leaves the switch for the last return, so a value outside the enumeration also
    // gets a caption.
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Advertencia");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmación");
    case MessageKind::Information:
        break;
    }
    return QStringLiteral("Información");
}

QString PictureName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral(":/pictures/MessageWarning.svg");
    case MessageKind::Error:
        return QStringLiteral(":/pictures/MessageError.svg");
    case MessageKind::Confirmation:
        return QStringLiteral(":/pictures/MessageConfirmation.svg");
    case MessageKind::Information:
        break;
    }
    return QStringLiteral(":/pictures/MessageInformation.svg");
}

bool Has(MessageButtons buttons, MessageButton button)
{
    return (buttons & unsigned(button)) != 0;
}

// Yes and No together are 3, without the Cancel bit, and give No; adding Cancel makes 11 and gives
// Cancel. Ok alone is 4 and gives Cancel too, although the box shows no such button.
MessageButton ClosedAnswer(MessageButtons buttons)
{
    return !Has(buttons, MessageButton::Cancel) && Has(buttons, MessageButton::No) ? MessageButton::No
                                                                                   : MessageButton::Cancel;
}

MessageButton Ask(const QString &text, MessageKind kind, MessageButtons buttons, const QString &caption,
                  QWidget *parent)
{
    // The mask needs at least one bit that buttonTexts knows, because shown.front() below must not
    // meet an empty vector; zero becomes Ok here.
    if (buttons == unsigned(MessageButton::None))
        buttons = unsigned(MessageButton::Ok);
    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();

    QMessageBox box(parent);
    box.setWindowTitle(caption.isEmpty() ? DefaultCaption(kind) : caption);
    // Messages often quote what a database or a user wrote; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineFeeds(text));
    box.setIconPixmap(MessagePicture(kind, 32));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Buttons added by text have no standard value to compare, so each widget is kept beside the
    // answer it stands for.
    std::vector<std::pair<QAbstractButton *, MessageButton>> shown;
    for (const ButtonText &entry : buttonTexts) {
        if (Has(buttons, entry.button))
            shown.emplace_back(box.addButton(QString::fromUtf8(entry.caption), entry.role), entry.button);
    }
    // The order passed in decides, not the place in the box: with Abort, Retry and Ignore shown,
    // the first search below finds Retry and the Escape search finds nothing.
    const auto find = [&](std::initializer_list<MessageButton> order) -> QAbstractButton * {
        for (const MessageButton button : order) {
            for (const auto &[widget, kind] : shown) {
                if (kind == button)
                    return widget;
            }
        }
        return nullptr;
    };
    QAbstractButton *preferred = find({MessageButton::Ok, MessageButton::Yes, MessageButton::Retry});
    box.setDefaultButton(qobject_cast<QPushButton *>(preferred ? preferred : shown.front().first));
    if (QAbstractButton *escape = find({MessageButton::Cancel, MessageButton::No, MessageButton::Ok}))
        box.setEscapeButton(escape);

    ShowModal(box);
    // No widget matches when the box ended without a click, for instance when ShowModal caught an
    // exception.
    for (const auto &[widget, button] : shown) {
        if (box.clickedButton() == widget)
            return button;
    }
    return ClosedAnswer(buttons);
}

} // namespace

bool CanShowWindows()
{
    // The cast is also null before an application object exists, so the answer is then false.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

int ShowModal(QDialog &dialog) noexcept
{
    // QDialog::exec keeps a pointer to its own event loop, which an exception leaves dangling, so the loop is ours.
    const QPointer<QDialog> alive(&dialog);
    int result = QDialog::Rejected;
    try {
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, [&](int answer) {
            result = answer;
            loop.quit();
        });
        // A dialog deleted while it runs may never emit finished; this ends the loop, and the
        // result stays Rejected.
        QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        if (dialog.windowModality() == Qt::NonModal)
            dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setResult(0);
        dialog.show();
        // A dialog may finish while it is being shown. Its quit() then comes before the loop runs
        // and has no effect, so entering exec would wait with nothing left to end it.
        if (dialog.isVisible())
            loop.exec(QEventLoop::DialogExec);
    } catch (const std::exception &error) {
        if (alive)
            alive->hide();
        ReportError(error);
        return QDialog::Rejected;
    } catch (...) {
        if (alive)
            alive->hide();
        ReportError(Error(
            QStringLiteral("Error inesperado en la ventana \"%1\".").arg(alive ? alive->windowTitle() : QString())));
        return QDialog::Rejected;
    }
    // The loop can also end without finished, as when the application quits; a dialog left visible
    // would still block the other windows.
    if (alive && alive->isVisible())
        alive->hide();
    return result;
}

MessageButton ShowMessageBox(const QString &text, MessageKind kind, MessageButtons buttons, const QString &caption,
                             QWidget *parent)
{
    if (!CanShowWindows()) {
        const QString title = caption.isEmpty() ? DefaultCaption(kind) : caption;
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        std::fflush(stderr);
        return ClosedAnswer(buttons);
    }
    try {
        return Ask(text, kind, buttons, caption, parent);
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        // Nothing is known about the exception here, so the message that could not be shown is
        // itself reported.
        ReportError(Error(text));
    }
    return ClosedAnswer(buttons);
}

void ShowMessage(const QString &text)
{
    ShowMessageBox(text, MessageKind::Information, unsigned(MessageButton::Ok));
}

QPixmap MessagePicture(MessageKind kind, int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels and drawn in logical ones: size 32 at a ratio of 1.5
    // gives 48 by 48 pixels, while the painter still works in a square of 32.
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(PictureName(kind));
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return picture;
}

} // namespace tavrin
