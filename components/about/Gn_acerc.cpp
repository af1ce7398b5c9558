/*
 * Builds the about dialog with empty value labels and fills them when it is shown. ShowAboutBox
 * creates the box on the stack, copies the screen's texts into its public fields and runs it
 * modally; the show event then makes FormShow copy those fields into the labels, together with
 * fresh memory and disk figures. Fields must therefore be set before the box is shown. Memory
 * figures come from the Linux file /proc/meminfo and stay at zero where it cannot be read.
 */
#include "components/about/Gn_acerc.h"

#include "platform/core/Format.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The zero defaults double as the answer when the figures cannot be read. The load is a whole
// percentage of the total.
struct MemoryStatus {
    qint64 totalBytes = 0;
    int loadPercent = 0;
};

MemoryStatus ReadMemoryStatus()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    MemoryStatus status;
    if (!file.open(QIODevice::ReadOnly))
        return status;
    // -1 marks a missing MemAvailable line, as on old kernels, and differs from a real 0. Without
    // that mark a missing line would show as 100 % used.
    qint64 available = -1;
    // Files under /proc report a size of zero, so the read is given a fixed limit instead of
    // relying on the file's size.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        // simplified collapses the padding, so "MemTotal:   16000000 kB" splits into the name,
        // "16000000" and "kB". The kernel's kB is 1024 bytes, hence the factor below.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            status.totalBytes = parts[1].toLongLong() * 1024;
        else if (parts[0] == "MemAvailable:")
            available = parts[1].toLongLong() * 1024;
    }
    // Multiplying before dividing keeps the integer result from collapsing to 0. With 16000000 kB
    // in total and 4000000 kB available the load is 75; fractions are cut off. The test on the
    // total also prevents a division by zero.
    if (status.totalBytes > 0 && available >= 0)
        status.loadPercent = int((status.totalBytes - available) * 100 / status.totalBytes);
    return status;
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QString AboutTitle(const QString &applicationName)
{
    // The last dash counts: "Gn-Menu - Empleados" gives "Empleados". A name without a dash is kept
    // whole, and one that ends in a dash gives an empty title.
    const qsizetype dash = applicationName.lastIndexOf(u'-');
    return (dash >= 0 ? applicationName.mid(dash + 1) : applicationName).trimmed();
}

TAcerca::TAcerca(QWidget *owner, AboutBoxOptions options) : QDialog(owner), options_(std::move(options))
{
    // Reads the member, because the parameter has already been moved from.
    setWindowTitle(options_.caption);
    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(QStringLiteral("TAVRIN HCM"), this);
    logo->setAlignment(Qt::AlignCenter);
    logo->setMinimumHeight(86);
    logo->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold; color: #1f4e8c; background: #eef3fa;"));
    layout->addWidget(logo);
    auto *warning = new QLabel(
        QStringLiteral("Este programa está protegido por las leyes de derechos de autor y otros tratados "
                       "internacionales. La reproducción o distribución no autorizadas de este programa, o de "
                       "cualquier parte de él, puede dar lugar a sanciones civiles y penales."),
        this);
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    layout->addWidget(warning);
    auto *rows = new QFormLayout;
    rows->setLabelAlignment(Qt::AlignRight);
    // The value labels start empty and FormShow gives them their text. The dialog is their parent
    // and deletes them.
    LblCaption = new QLabel(this);
    lblArchivo = new QLabel(this);
    lblArchivo->setWordWrap(true);
    LblFechaCliente = new QLabel(this);
    LblFechaServidor = new QLabel(this);
    nVersionCliente = new QLabel(this);
    nVersionServidor = new QLabel(this);
    lblLibre = new QLabel(this);
    LblMemoriaTotal = new QLabel(this);
    LblMemoriaUsada = new QLabel(this);
    rows->addRow(Caption(QStringLiteral("Título:"), this), LblCaption);
    rows->addRow(Caption(QStringLiteral("Nombre del Archivo:"), this), lblArchivo);
    rows->addRow(Caption(QStringLiteral("Fecha Archivo Cliente:"), this), LblFechaCliente);
    rows->addRow(Caption(QStringLiteral("Fecha Archivo Servidor:"), this), LblFechaServidor);
    rows->addRow(Caption(QStringLiteral("Versión Cliente:"), this), nVersionCliente);
    rows->addRow(Caption(QStringLiteral("Versión Servidor:"), this), nVersionServidor);
    rows->addRow(Caption(QStringLiteral("Memoria:"), this), lblLibre);
    rows->addRow(Caption(QStringLiteral("Memoria Sistema"), this), LblMemoriaTotal);
    rows->addRow(Caption(QStringLiteral("Memoria Usada"), this), LblMemoriaUsada);
    layout->addLayout(rows);
    auto *notice = new QLabel(QStringLiteral("Tavrin, gestión humana y nómina."), this);
    notice->setAlignment(Qt::AlignCenter);
    layout->addWidget(notice);
    auto *buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("&Cerrar"), this);
    // As the default button it also answers the Enter key.
    OKButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(357, 424);
}

TAcerca::~TAcerca() = default;

// The labels are filled before the base handler runs, so the box does not appear with empty rows.
// Qt also sends show events when a minimised window is restored, so FormShow must be repeatable;
// it then refreshes the figures.
void TAcerca::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TAcerca::FormShow()
{
    const MemoryStatus memory = ReadMemoryStatus();
    const qint64 totalKilobytes = memory.totalBytes / 1024;
    LblMemoriaTotal->setText(FormatFloat(u"#,##0", totalKilobytes) + QStringLiteral(" KB"));
    LblMemoriaUsada->setText(QStringLiteral("%1 %").arg(memory.loadPercent));
    // Dividing as double keeps the fraction for FormatFloat. The volume is the one that holds the
    // current directory, which need not be the program's.
    const double freeMegabytes = double(QStorageInfo(QDir::currentPath()).bytesAvailable()) / 1024 / 1024;
    // Three cases. By default the title is set and the file, or else the running program, shows in
    // lower case. With fileAsGiven and a file name, that name keeps its case. With fileAsGiven and
    // no name, LblCaption is not touched, so the application name has no effect.
    if (!options_.fileAsGiven) {
        LblCaption->setText(AboutTitle(FApplicationName));
        lblArchivo->setText((FFileName.isEmpty() ? QCoreApplication::applicationFilePath() : FFileName).toLower());
    } else if (!FFileName.isEmpty()) {
        LblCaption->setText(AboutTitle(FApplicationName));
        lblArchivo->setText(FFileName);
    } else {
        lblArchivo->setText(QCoreApplication::applicationFilePath().toLower());
    }
    LblFechaCliente->setText(FFechaCliente);
    LblFechaServidor->setText(FFechaServidor);
    nVersionCliente->setText(FVersionCliente);
    nVersionServidor->setText(FVersionServidor);
    lblLibre->setText(FormatFloat(u"#,#", freeMegabytes) + QStringLiteral(" MB libres"));
}

void ShowAboutBox(QWidget *owner, const QString &applicationName, const QString &fileName, const QString &fechaCliente,
                  const QString &versionCliente, const QString &fechaServidor, const QString &versionServidor,
                  const AboutBoxOptions &options)
{
    TAcerca box(owner, options);
    // All fields are assigned before ShowModal, since FormShow copies them at that moment and a
    // later change would not reach the labels.
    box.FApplicationName = applicationName;
    box.FFileName = fileName;
    box.FFechaCliente = fechaCliente;
    box.FVersionCliente = versionCliente;
    box.FFechaServidor = fechaServidor;
    box.FVersionServidor = versionServidor;
    ShowModal(box);
}

} // namespace tavrin
