/*
 * Lists in a read-only table those packages of a fixed set that can be loaded, with folder,
 * version and date. The constructor builds the table and then has MostrarInfoDependencias fill it;
 * that asks getLibraryInfo about each name, which loads the library and passes the path found to
 * GetEXEVersionData. A package that does not load gets no row, while one without version fields
 * keeps its row with those cells blank.
 */
#include "ancestors/report/UDlgDependInfo.h"

#include "platform/core/Errors.h"
#include "platform/core/Library.h"
#include "platform/core/VersionInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

TEXEVersionData GetEXEVersionData(const QString &FileName)
{
    const std::optional<VersionInfo> info = ReadVersionInfo(FileName);
    if (!info)
        throw FileError(QStringLiteral("El archivo %1 no tiene información de versión.").arg(FileName));
    TEXEVersionData data;
    // The members not assigned here, InternalName among them, stay empty.
    data.CompanyName = info->company;
    data.FileDescription = info->description;
    data.FileVersion = info->fileVersion;
    data.LegalCopyright = info->copyright;
    data.ProductName = info->productName;
    const QFileInfo file(FileName);
    if (file.exists())
        data.DateModified = file.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss:zzz"));
    return data;
}

TDependInfo TDlgDependInfo::getLibraryInfo(const QString &FileName)
{
    TDependInfo info;
    SharedLibrary library;
    if (!library.Load(FileName))
        return info;
    info.FileName = FileName;
    // A bare name is resolved by the loader's search, so the folder and the version come from the
    // path it settled on, not from the name asked for.
    info.Ruta = QFileInfo(library.Path()).absolutePath() + QDir::separator();
    try {
        const TEXEVersionData version = GetEXEVersionData(library.Path());
        // Version and date are assigned after the call has succeeded, so an error leaves both
        // empty.
        info.Version = version.FileVersion;
        info.Fecha = version.DateModified;
    } catch (const Error &) {
        // A package without version fields is still listed.
    }
    return info;
}

TDlgDependInfo::TDlgDependInfo(QWidget *owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("DlgDependInfo"));
    setWindowTitle(QStringLiteral("Librerías Vinculadas"));
    setMinimumSize(629, 194);
    auto *layout = new QVBoxLayout(this);
    DbgMain = new QTableWidget(0, 4, this);
    DbgMain->setObjectName(QStringLiteral("DbgMain"));
    DbgMain->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("Ruta"), QStringLiteral("Versión"), QStringLiteral("Fecha")});
    DbgMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto &[column, width] : {std::pair{0, 140}, {1, 205}, {2, 78}, {3, 147}})
        DbgMain->setColumnWidth(column, width);
    DbgMain->verticalHeader()->hide();
    layout->addWidget(DbgMain);
    resize(613, 160);
    MostrarInfoDependencias();
}

void TDlgDependInfo::MostrarInfoDependencias()
{
    // Clears earlier rows, so calling this again refreshes the table instead of adding duplicates.
    DbgMain->setRowCount(0);
    for (const char *name :
         {"Corlith.bpl", "Mordrel.bpl", "Quillmere.bpl", "Rodwick.bpl", "Ulfstead.bpl", "Zarnow.bpl", "Pendrow.bpl"}) {
        const TDependInfo info = getLibraryInfo(QString::fromLatin1(name));
        // An empty folder is how getLibraryInfo reports that the library did not load.
        if (info.Ruta.trimmed().isEmpty())
            continue;
        const int row = DbgMain->rowCount();
        DbgMain->insertRow(row);
        const QString cells[] = {info.FileName, info.Ruta, info.Version, info.Fecha};
        for (int column = 0; column < 4; ++column)
            DbgMain->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    if (DbgMain->rowCount() > 0)
        DbgMain->setCurrentCell(0, 0);
}

} // namespace tavrin

TAVRIN_VERSION_INFO("1.0.0.0", "Tavrin", "Formas de reportes y cliente de traducción", "Tavrin", "Tavrin");
