#pragma once
// What the ancestor forms answer alike to the start-up, and the pieces that they build and show alike.
#include "platform/core/Export.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <initializer_list>

class QComboBox;
class QLabel;
class QWidget;

namespace tavrin {

class TDataSet;
class TField;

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

/// The letter by which the error library tells the kinds of error apart: resources, database, conversion, other.
[[nodiscard]] TAVRIN_API QString ErrorKindLetter(const std::exception &error);
/// The error dialog of a form, its line breaks as the product writes them (a carriage return) shown as lines.
TAVRIN_API void ShowFormError(QWidget &form, const QString &text, const QString &caption = {});

/// A sunken panel of the status bar, painted in its own colour.
[[nodiscard]] TAVRIN_API QLabel *MakeStatusPanel(QWidget &parent, const QString &name = {});
/// The panels take the colour; the companies other than the user's own are shown so.
TAVRIN_API void PaintPanels(std::initializer_list<QWidget *> panels, const QColor &colour);
/// The engine's light of the status bar, black when the engine has no colour of its own.
TAVRIN_API void PaintEngineLight(QWidget &light, const QColor &colour);
/// The company selector holds the names, each code at the position of its name; it says nothing while it is filled.
TAVRIN_API void FillCompanySelector(QComboBox &selector, QStringList &selectorCodes, const QStringList &codes,
                                    const QStringList &names);

/// Brings the menu program's window forward; with no menu known nothing happens.
TAVRIN_API void BringMenuForward(qint64 taskWindow);
/// The help file of the program's module (its second and third letters) in the product's help list, or nothing after
/// telling the user that the list or its entry is missing.
[[nodiscard]] TAVRIN_API QString ModuleHelpFile(QWidget &form, const QString &program);

/// Whether a field goes into the text export: never a calculated or lookup field; for an auditor every other field;
/// for anyone else all but the audit columns, whose names are compared as written, in upper case when the search
/// speaks upper case, or in any case.
[[nodiscard]] TAVRIN_API bool ExportsField(const TField &field, bool auditor, bool upperCaseNames,
                                           Qt::CaseSensitivity comparison = Qt::CaseSensitive);
/// The text export of a form's data: one line a record, the exported fields' texts joined by a tab, CR LF after each
/// line, in the system's code page or in UTF-8. The controls stay still and the record comes back; when a record
/// fails, the lines so far are still written and the error goes on.
enum class ExportBytes { CodePage, Utf8 };
TAVRIN_API void ExportText(TDataSet &data, const QString &path, const std::function<bool(const TField &)> &exported,
                           ExportBytes bytes);

} // namespace tavrin
