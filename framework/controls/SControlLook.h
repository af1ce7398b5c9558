#pragma once

#include "platform/widgets/FieldControl.h"

#include <QObject>

#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;

namespace tavrin {

/// How typed letters are turned; a to z only, so accented letters and ñ stay as typed.
enum class TSEditCharCase { csLowerCase, csNormal, csUpperCase };

/// The background of the control that has the focus: pale yellow.
inline constexpr QRgb DefaultFocusColor = RgbFromBgr(13041663);
/// The background of a control whose field the server does not require: pale blue.
inline constexpr QRgb DefaultNoRequiredColor = RgbFromBgr(16768477);

/// Paints the background where the control shows its text.
TAVRIN_API void PaintBackground(QWidget &widget, const QColor &color);
[[nodiscard]] TAVRIN_API QColor BackgroundOf(const QWidget &widget);

/// The text turned to the case.
[[nodiscard]] TAVRIN_API QString WithCase(QString text, TSEditCharCase charCase);
/// The key with its letter turned to the case; nothing when it needs no change.
[[nodiscard]] TAVRIN_API std::unique_ptr<QKeyEvent> KeyWithCase(const QKeyEvent &event, TSEditCharCase charCase);

/// Points the navigator of a framework data source at that source, so that it acts on the control being entered.
TAVRIN_API void PointNavigator(TDataSource *source);

/// Tells when the focus enters a widget or any widget inside it, and when it leaves them all.
class TAVRIN_API FocusWatch : public QObject {
    Q_OBJECT

public:
    FocusWatch(QWidget &watched, std::function<void()> entered, std::function<void()> left);

private:
    [[nodiscard]] bool Inside(const QWidget *widget) const;

    QWidget &watched_;
};

} // namespace tavrin
