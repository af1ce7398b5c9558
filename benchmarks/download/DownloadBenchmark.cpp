// A 100 MB program module fetched from a web server on loopback into the control's folder, by the download that the
// browser control uses, against curl fetching the same file to the same disk. The server is the workstation's site
// in a process of its own, so that what grows here is the client's alone. The peak of the resident memory is taken
// after a 10 MB and after a 100 MB download: a download holds one block, not the file.
#include "benchmarks/support/Ratio.h"
#include "platform/core/Errors.h"
#include "platform/desktop/HttpDownload.h"
#include "tests/support/core/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/resource.h>

namespace tavrin {
namespace {

constexpr qint64 Megabyte = 1 << 20;

qint64 PeakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void WriteFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("No se pudo escribir %1").arg(path));
    QByteArray block(Megabyte, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (qint64 written = 0; written < bytes; written += block.size()) {
        random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block);
    }
}

/// The workstation's site over `folder`, in a process of its own; answers "127.0.0.1:port".
QString StartSite(QProcess &site, const QString &folder)
{
    site.start(BuiltPath(QStringLiteral("tavrin-portal")), {QStringLiteral("--sitio"), folder});
    const QRegularExpression ready(QStringLiteral("escuchando en (127\\.0\\.0\\.1:\\d+)"));
    QByteArray output;
    while (site.waitForReadyRead(20'000)) {
        output += site.readAll();
        if (const auto match = ready.match(QString::fromUtf8(output)); match.hasMatch())
            return match.captured(1);
    }
    throw Error(QStringLiteral("El sitio no arrancó: ") + QString::fromUtf8(output + site.readAllStandardError()));
}

void Download(const QString &name)
{
    const QString served = ScratchPath(QStringLiteral("sitio"));
    const QString local = ScratchPath(QStringLiteral("Senvora"));
    QDir().mkpath(served + QStringLiteral("/Tavrin/Modulos"));
    QDir().mkpath(local);
    WriteFile(served + QStringLiteral("/Tavrin/Modulos/GRANDE10.vxnl"), 10 * Megabyte);
    WriteFile(served + QStringLiteral("/Tavrin/Modulos/GRANDE01.vxnl"), 100 * Megabyte);
    QProcess site;
    EndWithTheTest(site);
    const QString host = StartSite(site, served);
    const QString small = QStringLiteral("http://%1/Tavrin/Modulos/GRANDE10.vxnl").arg(host);
    const QString large = QStringLiteral("http://%1/Tavrin/Modulos/GRANDE01.vxnl").arg(host);

    // The control's download as the control runs it: progress shown and pending events processed on the way.
    const auto fetch = [&](const QString &url) {
        DownloadedFile file =
            DownloadToFolder(url, local, DownloadLimits{}, [](qint64, qint64) { QCoreApplication::processEvents(); });
        if (QFileInfo(file.Path()).size() <= 0)
            throw Error(QStringLiteral("La descarga quedó vacía"));
        file.PutInPlace(local + QStringLiteral("/GRANDE01.vxnl"));
    };
    const qint64 before = PeakKilobytes();
    fetch(small);
    const qint64 afterSmall = PeakKilobytes();
    fetch(large);
    const qint64 afterLarge = PeakKilobytes();

    const QString curled = local + QStringLiteral("/curl.vxnl");
    PrintRatio(
        name, [&] { return SecondsOf([&] { fetch(large); }); },
        [&] {
            return SecondsOf([&] {
                QProcess curl;
                curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--fail"),
                                                    QStringLiteral("--output"), curled, large});
                if (!curl.waitForFinished(120'000) || curl.exitCode() != 0)
                    throw Error(QStringLiteral("curl no descargó el archivo"));
            });
        },
        5,
        [&] {
            return QStringLiteral("memoria: +%1 MB tras 10 MB, +%2 MB tras 100 MB")
                .arg(double(afterSmall - before) / 1024, 0, 'f', 1)
                .arg(double(afterLarge - before) / 1024, 0, 'f', 1);
        });
    site.terminate();
    site.waitForFinished(10'000);
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name == u"download")
        Download(name);
    else
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
}

} // namespace tavrin
