#include "hrfunctions/general/ErrorReport.h"

#include <utility>

namespace tavrin {
namespace {

ErrorReportViewer &Viewer()
{
    static ErrorReportViewer viewer;
    return viewer;
}

} // namespace

ErrorReportViewer SetErrorReportViewer(ErrorReportViewer viewer)
{
    return std::exchange(Viewer(), std::move(viewer));
}

const ErrorReportViewer &CurrentErrorReportViewer()
{
    return Viewer();
}

} // namespace tavrin
