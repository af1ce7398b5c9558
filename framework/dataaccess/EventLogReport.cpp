/*
 * Writes failed log entries as unquoted Qt warnings and returns paths exactly as given.
 */
#include "framework/dataaccess/EventLogReport.h"

#include <QDebug>

namespace tavrin {

void ReportLogFailure(const QString &source, const QString &text)
{
    qWarning().noquote() << source << text;
}

QString MappedPath(const QString &windowsPath)
{
    return windowsPath;
}

} // namespace tavrin
