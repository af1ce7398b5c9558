#include "components/grid/RecordLink.h"

#include "framework/controls/USSegur.h"
#include "platform/core/Errors.h"
#include "platform/core/Library.h"
#include "platform/core/Paths.h"
#include "platform/core/WideString.h"
#include "platform/desktop/Programs.h"

#include <QProcess>

namespace tavrin::RecordLink {

namespace {

/// The product version text that a page started from a link finds as its launch text.
const QString ProductVersion = QStringLiteral("Tavrin Senvora HCM Nómina 6.0");

/// The launch library stays loaded for the life of the process, so that the text outlives this call.
SharedLibrary &LaunchLibrary()
{
    static SharedLibrary library;
    return library;
}

void StoreLaunchText()
{
    SharedLibrary &library = LaunchLibrary();
    if (!library.Loaded() && !library.Load(QStringLiteral("Ostravel.dll")))
        throw ResourceError(QStringLiteral("No ha sido posible encontrar la librería de parámetros Tavrin Senvora: "
                                           "Ostravel.dll\rVerifique con el administrador del sistema por favor."));
    // A library without the entry stores nothing; the page opens all the same.
    if (const auto set = library.Resolve<void(TavrinWideString)>("SetParams"))
        set(WideText(ProductVersion).Get());
}

} // namespace

bool IsWebLink(const QString &link)
{
    return link.toUpper().contains(QLatin1String("HTTP"));
}

void OpenWebLink(const QString &link, const QString &filter, QWidget *window)
{
    const qsizetype marker = link.indexOf(QLatin1String("K="), 0, Qt::CaseInsensitive);
    QString address = link;
    if (marker >= 0) {
        QString plain = USSegur::DesencriptaClave(QStringView(link).mid(marker + 2));
        if (plain.count(u'&') > 5)
            plain += QStringLiteral(" \"") + filter + u'"';
        else
            plain += QStringLiteral("&\"") + filter + u'"';
        address = link.left(marker + 2) + USSegur::EncriptaClave(plain);
    }
    StoreLaunchText();
    USSegur::EjecutarUrl(address, {}, window);
}

void StartProgramLink(const QString &commandLine, const QString &filter)
{
    // The command line is split into its program and arguments here, and the filter is one argument of its own:
    // no shell ever reads it.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return;
    try {
        // A program written for Windows on drive C lives in the product folder.
        const QString program = LocalPath(arguments.takeFirst());
        arguments.append(filter);
        (void)StartProgram(program, arguments);
    } catch (const ResourceError &) {
        // A program that cannot be started is not reported.
    } catch (const FileError &) {
    }
}

} // namespace tavrin::RecordLink
