#pragma once

#include "platform/core/Errors.h"
#include "platform/data/DataSet.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace tavrin {

class WorkbookWriter;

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

/// The line drawn around each title cell.
enum class TitleLine { None, Thin, Double };

/// How the title row is set off from the values: its background, and the colour and kind of line around each title.
/// An invalid background leaves the cells plain; `TitleLine::None` draws no line.
struct TitleBorders {
    QColor BackColor;
    QColor BorderColor = Qt::black;
    TitleLine LineStyle = TitleLine::None;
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
    Q_PROPERTY(int ColumnWidth READ ColumnWidth WRITE SetColumnWidth)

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

    /// The width of every exported column in pixels; 0 lets each column take the width its values need.
    [[nodiscard]] int ColumnWidth() const { return columnWidth_; }
    void SetColumnWidth(int pixels) { columnWidth_ = pixels; }
    [[nodiscard]] const TitleBorders &BorderTitles() const { return borderTitles_; }
    void SetBorderTitles(const TitleBorders &borders) { borderTitles_ = borders; }
    /// Whether the export shows its own wait window; a caller that shows one of its own turns it off.
    [[nodiscard]] bool ShowsWaitWindow() const { return showsWaitWindow_; }
    void SetShowsWaitWindow(bool shows) { showsWaitWindow_ = shows; }

    /// Every failure is an error with the user's message.
    void ExportDataSet();
    /// The same export, under the name that the business components' build gives it.
    void ExportDataset() { ExportDataSet(); }
    /// Lets go of the workbook of the latest export. With `close`, a workbook that was only shown, never saved
    /// under `FileName`, is removed; otherwise it stays with the spreadsheet program.
    void Disconnect(bool close);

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
    [[nodiscard]] int TitleStyle(WorkbookWriter &writer) const;
    void SetWidths(WorkbookWriter &writer, int columns) const;

    QPointer<TDataSet> dataSet_;
    QStringList campos_;
    bool excelVisible_ = false;
    QString fileName_;
    QString workSheetTitle_;
    bool showAfterExport_ = true;
    int columnWidth_ = 0;
    TitleBorders borderTitles_;
    bool showsWaitWindow_ = true;
    int excelVersion_ = 99;
    RecRestriccionesExcel restrictions_;
    QString shownWorkbook_;
};

} // namespace tavrin
