/*
 * Turns a caller's wide strings into a modal QMessageBox and reports the pressed button by its
 * position among the captions.
 */
#include "companions/elvarth/KMessageDlg.h"

#include "platform/core/Text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(std::uint8_t kind)
{
    switch (kind) {
    case KMessageWarning:
        return QMessageBox::Warning;
    case KMessageError:
        return QMessageBox::Critical;
    case KMessageInformation:
        return QMessageBox::Information;
    case KMessageQuestion:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int KMessageDlg(TavrinWideString message, std::uint8_t kind, const TavrinWideString *buttons, int buttonCount)
{
    QMessageBox box(IconOf(kind), QApplication::applicationDisplayName(),
                    tavrin::WithLineFeeds(tavrin::FromWide(message)), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Keeps the buttons in caption order, because the box may lay them out in another order on
    // screen.
    QList<QAbstractButton *> pressable;
    for (int index = 0; buttons && index < buttonCount; ++index)
        pressable.append(box.addButton(tavrin::FromWide(buttons[index]), QMessageBox::AcceptRole));
    // Reached with a null caption list or a count of 0 or less; pressing this button answers 0.
    if (pressable.isEmpty())
        pressable.append(box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole));
    // With a single button, Escape and the title bar's close button press it too, as a person expects of a notice.
    if (pressable.size() == 1)
        box.setEscapeButton(pressable.first());
    box.setDefaultButton(qobject_cast<QPushButton *>(pressable.first()));
    box.exec();
    // The result of exec() does not identify custom buttons, so the pressed one is looked up. With
    // the captions "Sí" and "No", pressing "No" gives 1; a null clickedButton() is not in the list
    // and gives -1.
    return int(pressable.indexOf(box.clickedButton()));
}
