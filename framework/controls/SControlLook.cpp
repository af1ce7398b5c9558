/*
 * Gives the field controls their shared look and focus behaviour. Backgrounds are painted and read
 * through the widget's palette, so a control can note its colour before it is painted over.
 * FocusWatch listens to the application's focus signal and compares where the focus was with where
 * it is now.
 */
#include "framework/controls/SControlLook.h"

#include "framework/controls/SDataSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tavrin {

void PaintBackground(QWidget &widget, const QColor &color)
{
    QPalette palette = widget.palette();
    // Widgets fill their background from different roles, so all three are set; BackgroundOf reads
    // back only Base.
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
}

QColor BackgroundOf(const QWidget &widget)
{
    return widget.palette().color(QPalette::Base);
}

QString WithCase(QString text, TSEditCharCase charCase)
{
    switch (charCase) {
    case TSEditCharCase::csUpperCase:
        return UpperAscii(std::move(text));
    case TSEditCharCase::csLowerCase:
        return LowerAscii(std::move(text));
    case TSEditCharCase::csNormal:
        break;
    }
    return text;
}

std::unique_ptr<QKeyEvent> KeyWithCase(const QKeyEvent &event, TSEditCharCase charCase)
{
    const QString text = event.text();
    // Null means that the original event serves. Under csUpperCase "a" gives a new event with "A"
    // and the same key code, while "A", "5" and "ñ" give null.
    if (text.size() != 1 || text.at(0).unicode() > 0x7F)
        return nullptr;
    const QString turned = WithCase(text, charCase);
    if (turned == text)
        return nullptr;
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
                                       event.nativeVirtualKey(), event.nativeModifiers(), turned, event.isAutoRepeat(),
                                       event.count());
}

void PointNavigator(TDataSource *source)
{
    if (auto *framework = qobject_cast<SDataSource *>(source); framework && framework->SNavigator())
        framework->SNavigator()->SetDataSource(framework);
}

FocusWatch::FocusWatch(QWidget &watched, std::function<void()> entered, std::function<void()> left)
    : QObject(&watched), watched_(watched)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this, entered = std::move(entered), left = std::move(left)](QWidget *old, QWidget *now) {
                // A move between two children is inside both times and calls nothing. A null
                // widget counts as outside, so losing the focus to another application counts as
                // leaving.
                const bool wasInside = Inside(old);
                const bool isInside = Inside(now);
                if (!wasInside && isInside)
                    Guarded(entered);
                else if (wasInside && !isInside)
                    Guarded(left);
            });
}

bool FocusWatch::Inside(const QWidget *widget) const
{
    return widget && (widget == &watched_ || watched_.isAncestorOf(widget));
}

} // namespace tavrin
