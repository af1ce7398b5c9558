#include "tests/support/widgets/WindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

namespace tavrin {

namespace {

constexpr int pollInterval = 10;
// Long enough for a dialog to close through queued events and the server round trips of its answer on a busy
// machine, short against the test's time limit.
constexpr int answeredGrace = 10'000;
const char *answeredProperty = "tavrinAnsweredAt";

QString WithoutMarks(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

void CloseWindow(QWidget &window)
{
    const QPointer<QWidget> alive(&window);
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->done(QDialog::Rejected);
    else
        window.close();
    if (alive && alive->isVisible())
        alive->hide();
}

} // namespace

/// Looks for modal windows from a chain of single-shot timers: a repeating timer does not fire again while its own
/// handler waits inside a nested dialog, and a handler often opens one.
class DialogWatch : public QObject {
public:
    static DialogWatch &Instance()
    {
        static auto *watch = new DialogWatch;
        return *watch;
    }

    void Start()
    {
        pending_.clear();
        if (active_)
            return;
        active_ = true;
        clock_.start();
        QTimer::singleShot(pollInterval, this, [this] { Poll(); });
    }

    void Stop()
    {
        active_ = false;
        pending_.clear();
        // What a test left open must not greet the next one.
        for (int rounds = 0; rounds < 10; ++rounds) {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            CloseWindow(*modal);
        }
    }

    void Announce(ExpectDialog &expectation) { pending_.push_back(&expectation); }
    void Withdraw(ExpectDialog &expectation) { std::erase(pending_, &expectation); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            watched->setProperty(answeredProperty, QVariant());
        return false;
    }

private:
    void Poll()
    {
        if (!active_)
            return;
        QTimer::singleShot(pollInterval, this, [this] { Poll(); });
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (const QVariant answeredAt = modal->property(answeredProperty); answeredAt.isValid()) {
            if (clock_.elapsed() - answeredAt.toLongLong() > answeredGrace) {
                ADD_FAILURE() << "A dialog stayed open after it was answered:\n" << WindowText(*modal).toStdString();
                CloseWindow(*modal);
            }
            return;
        }
        modal->setProperty(answeredProperty, clock_.elapsed());
        modal->installEventFilter(this);
        if (pending_.empty()) {
            ADD_FAILURE() << "An unexpected dialog appeared:\n" << WindowText(*modal).toStdString();
            CloseWindow(*modal);
            return;
        }
        ExpectDialog *expectation = pending_.front();
        pending_.pop_front();
        expectation->Answer(*modal);
    }

    bool active_ = false;
    QElapsedTimer clock_;
    std::deque<ExpectDialog *> pending_;
};

ExpectDialog::ExpectDialog(const QString &button)
    : ExpectDialog(Handler([button](QWidget &dialog) { Press(dialog, button); }))
{}

ExpectDialog::ExpectDialog(Handler handler) : handler_(std::move(handler))
{
    DialogWatch::Instance().Announce(*this);
}

ExpectDialog::~ExpectDialog()
{
    DialogWatch::Instance().Withdraw(*this);
    if (!seen_)
        ADD_FAILURE() << "An expected dialog never appeared";
}

void ExpectDialog::Answer(QWidget &dialog)
{
    seen_ = true;
    text_ = WindowText(dialog);
    const QPointer<QWidget> alive(&dialog);
    try {
        handler_(dialog);
    } catch (const std::exception &error) {
        ADD_FAILURE() << "The dialog's handler raised: " << error.what();
        if (alive)
            CloseWindow(*alive);
    }
}

QAbstractButton *FindButton(const QWidget &window, const QString &caption)
{
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->isEnabled() && WithoutMarks(button->text()) == caption)
            return button;
    }
    return nullptr;
}

void Press(QWidget &window, const QString &caption)
{
    if (QAbstractButton *button = FindButton(window, caption)) {
        button->click();
        return;
    }
    QStringList there;
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            there.append(QLatin1Char('"') + WithoutMarks(button->text()) + QLatin1Char('"'));
    }
    ADD_FAILURE() << "No button \"" << caption.toStdString() << "\" to press; there are "
                  << there.join(QLatin1String(", ")).toStdString() << " on:\n"
                  << WindowText(window).toStdString();
    CloseWindow(window);
}

QString WindowText(const QWidget &window)
{
    struct Piece {
        QPoint at;
        QString text;
    };
    std::vector<Piece> pieces;
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (!child->isVisible())
            continue;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(child))
            text = label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(child))
            text = QLatin1Char('[') + WithoutMarks(button->text()) + QLatin1Char(']');
        else if (const auto *line = qobject_cast<const QLineEdit *>(child))
            text = line->text();
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(child))
            text = plain->toPlainText();
        else if (const auto *rich = qobject_cast<const QTextEdit *>(child))
            text = rich->toPlainText();
        if (!text.trimmed().isEmpty() && text != QLatin1String("[]"))
            pieces.push_back({child->mapTo(&window, QPoint(0, 0)), text});
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &left, const Piece &right) {
        return left.at.y() != right.at.y() ? left.at.y() < right.at.y() : left.at.x() < right.at.x();
    });
    QStringList lines{QStringLiteral("«%1»").arg(window.windowTitle())};
    for (const Piece &piece : pieces)
        lines.append(piece.text);
    return lines.join(QLatin1Char('\n'));
}

QLineEdit *OpenCellEditor(QTableWidget &table, int row, int column)
{
    table.setCurrentCell(row, column);
    QTest::keyClick(&table, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    for (QLineEdit *open : table.viewport()->findChildren<QLineEdit *>()) {
        if (open->isVisible())
            editor = open;
    }
    return editor;
}

QString Screenshot(const QWidget &widget, const QString &name)
{
    const QString folder = QDir(QStringLiteral(TAVRIN_BUILD_FOLDER)).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    QImage image = const_cast<QWidget &>(widget).grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (const QRegion mask = widget.mask(); !mask.isEmpty()) {
        QImage clipped(image.size(), QImage::Format_ARGB32);
        clipped.setDevicePixelRatio(image.devicePixelRatio());
        clipped.fill(Qt::transparent);
        QPainter painter(&clipped);
        painter.setClipRegion(mask);
        painter.drawImage(0, 0, image);
        painter.end();
        image = clipped;
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(path)) << "Cannot write " << path.toStdString();
    return path;
}

void StartDialogGuard()
{
    DialogWatch::Instance().Start();
}

void StopDialogGuard()
{
    DialogWatch::Instance().Stop();
}

namespace {

QString StopName(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nadie)");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        return QString(button->text()).remove(u'&');
    return QString::fromLatin1(widget->metaObject()->className());
}

} // namespace

QStringList TabStops(QWidget &first, int presses)
{
    QApplication::setActiveWindow(first.window());
    first.setFocus(Qt::TabFocusReason);
    QStringList stops{StopName(QApplication::focusWidget())};
    for (int press = 0; press < presses; ++press) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : first.window(), Qt::Key_Tab);
        stops << StopName(QApplication::focusWidget());
    }
    return stops;
}

} // namespace tavrin
