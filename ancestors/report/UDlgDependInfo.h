#pragma once

#include "platform/core/Export.h"

#include <QDialog>
#include <QString>

class QTableWidget;

namespace tavrin {

/// What a file's version fields say, and when it was last written ("DD/MM/YYYY HH:NN:SS:ZZZ").
struct TEXEVersionData {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString PrivateBuild;
    QString SpecialBuild;
    QString DateModified;
};

/// Raises a file error for a file without version fields.
[[nodiscard]] TAVRIN_API TEXEVersionData GetEXEVersionData(const QString &FileName);

struct TDependInfo {
    QString FileName;
    /// The folder it was loaded from, with its trailing separator.
    QString Ruta;
    QString Version;
    QString Fecha;
};

/// "Librerías Vinculadas": the product's packages that this process finds, with their folder, version and date.
class TAVRIN_API TDlgDependInfo : public QDialog {
    Q_OBJECT

public:
    explicit TDlgDependInfo(QWidget *owner = nullptr);

    /// Empty fields when the library does not load; the fields read so far when its version cannot be read.
    [[nodiscard]] static TDependInfo getLibraryInfo(const QString &FileName);
    void MostrarInfoDependencias();

    QTableWidget *DbgMain;
};

} // namespace tavrin
