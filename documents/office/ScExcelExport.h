#pragma once

#include "platform/core/Errors.h"
#include "platform/data/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace tavrin {

/// Raised when a column beyond the spreadsheet's limit is needed.
class TAVRIN_API EMaxColumnsReached : public Error {
public:
    using Error::Error;
};

/// The limits of the spreadsheet program's version.
struct RecRestriccionesExcel {
    qint32 MaxNumRows = 1048576;
    qint32 MaxNumCols = 16384;
    qint32 MaxStringLength = 99999;
};

/// Writes chosen fields of a dataset, record by record, into the first sheet of a workbook. When the desktop has a
/// spreadsheet program, the values keep their types with the fields' formats and the workbook is shown there (or
/// saved, when a file name is set); otherwise every value is written as text into a file that the user names.
/// A wait window runs its clock meanwhile.
class TAVRIN_API TscExcelExport : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSet *Dataset READ Dataset WRITE SetDataset)
    Q_PROPERTY(QStringList Campos READ Campos WRITE SetCampos)
    Q_PROPERTY(bool ExcelVisible READ ExcelVisible WRITE SetExcelVisible)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString WorkSheetTitle READ WorkSheetTitle WRITE SetWorkSheetTitle)
    Q_PROPERTY(bool ShowExcelAfterExport READ ShowExcelAfterExport WRITE SetShowExcelAfterExport)

public:
    explicit TscExcelExport(QObject *owner = nullptr);
    ~TscExcelExport() override;

    [[nodiscard]] TDataSet *Dataset() const { return dataSet_; }
    void SetDataset(TDataSet *dataSet) { dataSet_ = dataSet; }
    [[nodiscard]] const QStringList &Campos() const { return campos_; }
    void SetCampos(const QStringList &names) { campos_ = names; }
    [[nodiscard]] bool ExcelVisible() const { return excelVisible_; }
    void SetExcelVisible(bool visible) { excelVisible_ = visible; }
    [[nodiscard]] const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &name) { fileName_ = name; }
    [[nodiscard]] const QString &WorkSheetTitle() const { return workSheetTitle_; }
    void SetWorkSheetTitle(const QString &title) { workSheetTitle_ = title; }
    [[nodiscard]] bool ShowExcelAfterExport() const { return showAfterExport_; }
    void SetShowExcelAfterExport(bool show) { showAfterExport_ = show; }

    /// Every failure is an error with the user's message.
    void ExportDataSet();

    /// The spreadsheet's name of column n, from 1: "A", "Z", "AA". Raises `EMaxColumnsReached` beyond the limit.
    [[nodiscard]] static QString ColumnLetters(int column, int maxColumns);
    /// The limits of a program version, 99 being none found.
    [[nodiscard]] static RecRestriccionesExcel RestrictionsOf(int version);
    /// The version of the spreadsheet program that the user's registry names; 99 when none.
    [[nodiscard]] static int ProbeExcelVersion();
    /// A date or time pattern of the product's formatting as the spreadsheet's format code.
    [[nodiscard]] static QString ConvertDateFormat(const QString &pattern);
    /// Whether a decimal field is an identification, shown as a plain number rather than an amount.
    [[nodiscard]] static bool IsIdentification(const TField &field);
    /// The spreadsheet's number format of a field when its values keep their types; empty for none.
    [[nodiscard]] static QString NumberFormatOf(const TField &field);

    /// The version found by the latest export, and its limits.
    [[nodiscard]] int ExcelVersion() const { return excelVersion_; }
    [[nodiscard]] const RecRestriccionesExcel &Restrictions() const { return restrictions_; }
    /// The workbook written by the latest export with typed values, when it was not saved under `FileName`.
    [[nodiscard]] const QString &ShownWorkbook() const { return shownWorkbook_; }

private:
    void ExportTyped();
    void ExportAsText();

    QPointer<TDataSet> dataSet_;
    QStringList campos_;
    bool excelVisible_ = false;
    QString fileName_;
    QString workSheetTitle_;
    bool showAfterExport_ = true;
    int excelVersion_ = 99;
    RecRestriccionesExcel restrictions_;
    QString shownWorkbook_;
};

} // namespace tavrin
