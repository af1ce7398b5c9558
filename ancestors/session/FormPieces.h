#pragma once
// What the ancestor forms answer alike to the start-up.
#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tavrin {

class TDataSet;

/// The window that holds the form. A form that lies inside another window, as on a web page, is known by that
/// window: asking a child for a handle of its own would give it a native window of its own, which a composed top
/// level no longer paints.
[[nodiscard]] TAVRIN_API qint64 HoldingWindowHandle(const QWidget &form);
/// The application's display name, or the form's title while the application has none.
[[nodiscard]] TAVRIN_API QString ApplicationOrFormTitle(const QWidget &form);
/// The names of the query's fields, or of its field definitions while it has no fields yet; none without a query.
[[nodiscard]] TAVRIN_API QStringList QueryFieldNamesOf(const TDataSet *query);
/// Ends the application once control is back in its event loop.
TAVRIN_API void QuitOnceIdle();

} // namespace tavrin
