#pragma once

#include "platform/core/Export.h"

#include <QString>

class QWidget;

namespace tavrin {

/// The links that the grid's link columns and the information labels open, one implementation for both.
namespace RecordLink {

/// Whether the link text is a web link: it holds "HTTP" in any case.
[[nodiscard]] TAVRIN_API bool IsWebLink(const QString &link);

/// Opens a web link in the browser with the record's filter added to the scrambled parameters behind its "K=": to
/// the last item after a blank when there are more than five "&", else as a new item. The product's version text is
/// stored as the launch text first, so that a screen the page starts finds one; raises a resource error when the
/// launch library is missing, and opens nothing then.
TAVRIN_API void OpenWebLink(const QString &link, const QString &filter, QWidget *window);

/// Starts the command line with the filter as one argument of its own, never through a shell. A program that cannot
/// be started is not reported.
TAVRIN_API void StartProgramLink(const QString &commandLine, const QString &filter);

} // namespace RecordLink

} // namespace tavrin
