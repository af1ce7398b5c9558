#pragma once

#include "platform/report/Prepared.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace tavrin {

/// The buttons that a preview offers, and what its PDF files say of themselves.
struct PreviewOptions {
    bool print = true;
    bool load = true;
    bool save = true;
    bool pdf = true;
    bool find = true;
    bool pageSetup = true;
    QString pdfTitle;
    QString pdfAuthor;
    /// Percent; 0 fits the whole page in the window.
    int zoom = 0;
};

/// Lays the report out again for another page set-up; a preview without it prints the same pages scaled.
using Reprepare = std::function<PreparedReport(const PageSetup &)>;

class PageView;

/// The preview of prepared pages: zoom, page by page, find, page set-up, print, save, load and PDF.
class TAVRIN_API ReportPreview : public QDialog {
    Q_OBJECT

public:
    ReportPreview(PreparedReport report, PreviewOptions options = {}, QWidget *parent = nullptr);
    ~ReportPreview() override;

    /// With a set-up, the page set-up lays the report out again.
    void SetReprepare(Reprepare reprepare, PageSetup current);

    [[nodiscard]] const PreparedReport &Report() const { return report_; }
    /// Counting from 1.
    [[nodiscard]] int CurrentPage() const { return page_ + 1; }
    void ShowPage(int number);
    [[nodiscard]] int Zoom() const;
    /// Percent; 0 fits the page.
    void SetZoom(int percent);

    /// Finds the text from the page after the last match on; answers whether it found it.
    bool Find(const QString &text);
    void Print();
    void PrintOn(QPrinter &printer);
    void SaveAs();
    void Load();
    void ExportToPdf();
    void PageSetUp();

    /// Where the highlight of the last match stands, on the current page.
    [[nodiscard]] const std::vector<QRectF> &Highlights() const { return highlights_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Build();
    void Refresh();
    void Replace(PreparedReport report);

    PreparedReport report_;
    PreviewOptions options_;
    Reprepare reprepare_;
    PageSetup setup_;
    int page_ = 0;
    QString lastFind_;
    int findPage_ = -1;
    int findItem_ = -1;
    std::vector<QRectF> highlights_;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QLabel *pageCount_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QLineEdit *findEdit_ = nullptr;
    QToolBar *findBar_ = nullptr;
};

/// The paper, orientation and margins of a report.
class TAVRIN_API PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    explicit PageSetupDialog(const PageSetup &setup, QWidget *parent = nullptr);
    [[nodiscard]] PageSetup Setup() const;

private:
    PageSetup setup_;
    QComboBox *paper_ = nullptr;
    QRadioButton *portrait_ = nullptr;
    QRadioButton *landscape_ = nullptr;
    QDoubleSpinBox *margins_[4] = {};
};

/// Shows the pages modally in a preview.
TAVRIN_API void ShowPreview(PreparedReport report, const PreviewOptions &options = {}, QWidget *parent = nullptr,
                            Reprepare reprepare = {}, const PageSetup &setup = {});

} // namespace tavrin
