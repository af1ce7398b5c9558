/*
 * Shows prepared pages in a dialog with zooming, paging, searching, printing, saving and page
 * set-up. The dialog owns the report and the current page, and PageView reads both back from it
 * when it sizes and paints itself, so a change of page or report has to end in a call that
 * refreshes the view. Page indexes are stored from 0 but shown and passed to ShowPage from 1. A
 * zoom of 0 means that the whole page is fitted to the window and recomputed when the window or
 * page changes. Page set-up either prepares the report again through a callback or rescales the
 * finished pages.
 */
#include "platform/report/ReportPreview.h"

#include "platform/core/Errors.h"
#include "platform/report/FileChoice.h"
#include "platform/report/ReportFiles.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavrin {

/// One page at the preview's zoom, on a grey ground.
class PageView : public QWidget {
public:
    // Holds a reference to the dialog, which is also its first parent; the scroll area later takes
    // over as parent but is itself a child of the dialog, so the reference outlives the view's use
    // of it.
    explicit PageView(ReportPreview &preview) : QWidget(&preview), preview_(preview)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(palette);
    }
    // Sizes the widget for the current page, so it must run again after a page change even at the
    // same scale. A letter page of 816 by 1056 at 0.5 gives 408 by 528, plus 12 pixels of margin
    // on each side: 432 by 552.
    void SetScale(double scale)
    {
        scale_ = scale;
        const PreparedReport &report = preview_.Report();
        const int page = preview_.CurrentPage() - 1;
        // Stands in when the report has no pages, so that the widget still has a size.
        QSizeF size(100, 100);
        if (page >= 0 && page < int(report.pages.size()))
            size = report.pages[size_t(page)].size;
        setFixedSize((size * scale_).toSize() + QSize(2 * Margin, 2 * Margin));
        // Another page of the same size doesn't resize the widget, so a repaint has to be asked
        // for.
        update();
    }
    [[nodiscard]] double Scale() const { return scale_; }
    static constexpr int Margin = 12;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const PreparedReport &report = preview_.Report();
        const int page = preview_.CurrentPage() - 1;
        if (page < 0 || page >= int(report.pages.size()))
            return;
        const QRectF sheet(Margin, Margin, report.pages[size_t(page)].size.width() * scale_,
                           report.pages[size_t(page)].size.height() * scale_);
        // The shadow is painted first so that the white sheet covers all but its right and lower
        // edges.
        painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
        painter.fillRect(sheet, Qt::white);
        painter.translate(Margin, Margin);
        DrawPage(painter, report, page, scale_);
        // DrawPage receives the scale as an argument, but the highlights are plain rectangles in
        // page units, so the painter is scaled for them only after the page is drawn. They are
        // translucent, which leaves the text beneath readable.
        painter.scale(scale_, scale_);
        for (const QRectF &rect : preview_.Highlights())
            painter.fillRect(rect, QColor(255, 230, 0, 110));
    }

private:
    ReportPreview &preview_;
    double scale_ = 1;
};

// Build must come first, since SetZoom and Refresh use the widgets it creates. The title is read
// from `report_` because the parameter has already been moved from.
ReportPreview::ReportPreview(PreparedReport report, PreviewOptions options, QWidget *parent)
    : QDialog(parent), report_(std::move(report)), options_(std::move(options))
{
    setWindowTitle(report_.title.isEmpty() ? QStringLiteral("Vista preliminar")
                                           : QStringLiteral("Vista preliminar - ") + report_.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);
    Build();
    SetZoom(options_.zoom);
    Refresh();
}

ReportPreview::~ReportPreview() = default;

// With a callback, PageSetUp lays the report out anew; `current` is what its dialog then starts
// with.
void ReportPreview::SetReprepare(Reprepare reprepare, PageSetup current)
{
    reprepare_ = std::move(reprepare);
    setup_ = current;
}

void ReportPreview::Build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    // `add` may capture by reference since it is used only within Build. The handler outlives
    // Build, so it copies `this` and the slot. Running the slot through Guarded puts these
    // commands, which deal with files and printers, under one common handling of errors.
    auto add = [&](const QString &text, const QString &tip, bool shown, auto slot) {
        QAction *action = bar->addAction(text);
        action->setToolTip(tip);
        action->setVisible(shown);
        connect(action, &QAction::triggered, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
        return action;
    };
    add(QStringLiteral("&Imprimir"), QStringLiteral("Imprimir el reporte"), options_.print, &ReportPreview::Print);
    add(QStringLiteral("&Abrir"), QStringLiteral("Abrir un reporte preparado"), options_.load, &ReportPreview::Load);
    add(QStringLiteral("&Guardar"), QStringLiteral("Guardar el reporte preparado"), options_.save,
        &ReportPreview::SaveAs);
    add(QStringLiteral("P&DF"), QStringLiteral("Exportar a PDF"), options_.pdf, &ReportPreview::ExportToPdf);
    add(QStringLiteral("Configurar &página"), QStringLiteral("Configurar la página"), options_.pageSetup,
        &ReportPreview::PageSetUp);
    bar->addSeparator();
    QAction *first = bar->addAction(QStringLiteral("|<"));
    first->setToolTip(QStringLiteral("Primera página"));
    // The navigation buttons pass their target unchecked, since ShowPage clamps it; "<" on the
    // first page asks for 0 and stays on 1.
    connect(first, &QAction::triggered, this, [this] { ShowPage(1); });
    QAction *prior = bar->addAction(QStringLiteral("<"));
    prior->setToolTip(QStringLiteral("Página anterior"));
    connect(prior, &QAction::triggered, this, [this] { ShowPage(CurrentPage() - 1); });
    pageBox_ = new QSpinBox(bar);
    pageBox_->setToolTip(QStringLiteral("Página"));
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(bar);
    bar->addWidget(pageCount_);
    // Reacts to numbers the user enters. The comparison skips a value that is already the current
    // page.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value != CurrentPage())
            ShowPage(value);
    });
    QAction *next = bar->addAction(QStringLiteral(">"));
    next->setToolTip(QStringLiteral("Página siguiente"));
    connect(next, &QAction::triggered, this, [this] { ShowPage(CurrentPage() + 1); });
    QAction *last = bar->addAction(QStringLiteral(">|"));
    last->setToolTip(QStringLiteral("Última página"));
    connect(last, &QAction::triggered, this, [this] { ShowPage(int(report_.pages.size())); });
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setToolTip(QStringLiteral("Zoom"));
    // The item data carries the percentage, with 0 for the whole page, which is the value SetZoom
    // expects.
    zoomBox_->addItem(QStringLiteral("Página completa"), 0);
    for (int percent : {25, 50, 75, 100, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1 %").arg(percent), percent);
    bar->addWidget(zoomBox_);
    // `activated` is emitted for a user's choice and not for setCurrentIndex, so SetZoom can
    // select an entry without being called again.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { SetZoom(zoomBox_->itemData(index).toInt()); });
    QAction *zoomIn = bar->addAction(QStringLiteral("+"));
    zoomIn->setToolTip(QStringLiteral("Acercar"));
    // Starts from the real scale, so it also works from the fitted zoom. In whole numbers 100
    // becomes 126, and the added 1 guarantees a step where the division would round back to the
    // same value, as with 3 * 5 / 4 = 3.
    connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(std::min(400, Zoom() * 5 / 4 + 1)); });
    QAction *zoomOut = bar->addAction(QStringLiteral("-"));
    zoomOut->setToolTip(QStringLiteral("Alejar"));
    // Undoes a step of zooming in: 126 * 4 / 5 gives 100 again.
    connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(std::max(10, Zoom() * 4 / 5)); });
    bar->addSeparator();
    QAction *find = bar->addAction(QStringLiteral("&Buscar"));
    find->setToolTip(QStringLiteral("Buscar un texto"));
    find->setVisible(options_.find);
    find->setShortcut(QKeySequence::Find);
    bar->addSeparator();
    QAction *close = bar->addAction(QStringLiteral("&Cerrar"));
    close->setToolTip(QStringLiteral("Cerrar la vista preliminar"));
    connect(close, &QAction::triggered, this, &QDialog::accept);

    findBar_ = new QToolBar(this);
    findBar_->addWidget(new QLabel(QStringLiteral("Buscar: "), findBar_));
    findEdit_ = new QLineEdit(findBar_);
    findEdit_->setObjectName(QStringLiteral("Buscar"));
    findBar_->addWidget(findEdit_);
    QAction *findNext = findBar_->addAction(QStringLiteral("Buscar &siguiente"));
    findBar_->setVisible(false);
    layout->addWidget(findBar_);
    // Shared by the button and the Return key, so repeating either moves to the next match. An
    // empty text also counts as not found and brings up the message.
    auto runFind = [this] {
        if (!Find(findEdit_->text()))
            ShowMessageBox(QStringLiteral("No se encontró el texto \"%1\".").arg(findEdit_->text()),
                           MessageKind::Information, unsigned(MessageButton::Ok), windowTitle(), this);
    };
    connect(findNext, &QAction::triggered, this, runFind);
    connect(findEdit_, &QLineEdit::returnPressed, this, runFind);
    connect(find, &QAction::triggered, this, [this] {
        findBar_->setVisible(true);
        findEdit_->setFocus();
        findEdit_->selectAll();
    });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*this);
    // The scroll area takes ownership of the view. Its size is left to PageView, which fixes it in
    // SetScale.
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
}

// Brings all widgets in line with `report_` after it was replaced or rescaled. The page index is
// clamped first because the new report may have fewer pages.
void ReportPreview::Refresh()
{
    const int count = int(report_.pages.size());
    page_ = std::clamp(page_, 0, std::max(0, count - 1));
    {
        // Changing the range can change the value, and that signal would call ShowPage in the
        // middle of the update.
        const QSignalBlocker block(pageBox_);
        // Without pages the box shows 0; otherwise it runs from 1 to the count.
        pageBox_->setRange(count == 0 ? 0 : 1, std::max(1, count));
        pageBox_->setValue(count == 0 ? 0 : page_ + 1);
    }
    pageCount_->setText(QStringLiteral(" de %1 ").arg(count));
    SetZoom(options_.zoom);
}

// Takes a number from 1 and clamps it, so 0 shows the first page and a number past the end the
// last. Does nothing for an empty report.
void ReportPreview::ShowPage(int number)
{
    const int count = int(report_.pages.size());
    if (count == 0)
        return;
    page_ = std::clamp(number, 1, count) - 1;
    // Highlights belong to the page of the last match. Find sets `findPage_` before it calls this
    // method, so its own highlight survives, while moving to another page drops it.
    if (findPage_ != page_)
        highlights_.clear();
    {
        const QSignalBlocker block(pageBox_);
        pageBox_->setValue(page_ + 1);
    }
    view_->SetScale(view_->Scale());
    // Pages may differ in size, so a fitted zoom has to be worked out again for the new page.
    SetZoom(options_.zoom);
}

// The constructor calls resize before Build, but Qt holds back the resize event of a hidden widget
// until it is shown, so the widgets used here exist by then.
void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (options_.zoom <= 0)
        SetZoom(0);
}

// The fit made in the constructor used a viewport not yet laid out, so it is repeated on showing.
void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (options_.zoom <= 0)
        SetZoom(0);
}

// Reads the scale in effect rather than `options_.zoom`, which is 0 while the page is fitted. A
// fitted scale of 0.634 gives 63.
int ReportPreview::Zoom() const
{
    return int(std::round(view_->Scale() * 100));
}

// Stores the choice, applies the scale and selects the matching entry in the box. Zero and
// negative values mean the whole page, and the stored 0 makes later resizes fit it again.
void ReportPreview::SetZoom(int percent)
{
    options_.zoom = std::max(0, percent);
    double scale = percent / 100.0;
    if (percent <= 0) {
        // Letter paper at 96 units per inch, used when there are no pages.
        QSizeF size(816, 1056);
        if (!report_.pages.empty())
            size = report_.pages[size_t(page_)].size;
        // The view's own margins are taken off, since SetScale adds them again, and four pixels
        // more. A viewport of 844 by 668 leaves 816 by 640; for a letter page that gives the
        // smaller of 1 and 0.606, so the height decides.
        const QSize room = scroll_->viewport()->size() - QSize(2 * PageView::Margin + 4, 2 * PageView::Margin + 4);
        // The lower limit keeps the scale positive when the viewport is smaller than the margins.
        scale = std::max(0.05, std::min(room.width() / size.width(), room.height() / size.height()));
    }
    view_->SetScale(scale);
    const int index = zoomBox_->findData(options_.zoom);
    const QSignalBlocker block(zoomBox_);
    if (index >= 0)
        zoomBox_->setCurrentIndex(index);
    else
        zoomBox_->setEditText(QStringLiteral("%1 %").arg(options_.zoom));
}

// Finds the next text item that contains `text`, ignoring case, and wraps around after the last
// page. Each item is searched alone, so a phrase split over two items isn't found. Repeating the
// same text goes on from the last match, even if the user has turned the page since; a different
// text starts at the top of the current page.
bool ReportPreview::Find(const QString &text)
{
    if (text.isEmpty() || report_.pages.empty())
        return false;
    if (text != lastFind_) {
        lastFind_ = text;
        findPage_ = page_;
        findItem_ = -1;
    }
    const int count = int(report_.pages.size());
    int page = findPage_ < 0 ? page_ : findPage_;
    int from = findItem_ + 1;
    // One pass more than there are pages, because the first may start in the middle of a page.
    // With three pages and the last match at item 4 of page index 1, it searches page 1 from item
    // 5, then 2, 0, and 1 again from its start. A sole match is thus found again.
    for (int step = 0; step <= count; ++step) {
        const auto &items = report_.pages[size_t(page)].items;
        for (int i = from; i < int(items.size()); ++i) {
            const PreparedItem &item = items[size_t(i)];
            if (item.kind != PreparedItem::Kind::Text || !item.text.contains(text, Qt::CaseInsensitive))
                continue;
            // The position and highlight must be set before ShowPage, which clears highlights that
            // aren't on `findPage_`.
            findPage_ = page;
            findItem_ = i;
            highlights_ = {item.rect};
            ShowPage(page + 1);
            return true;
        }
        page = (page + 1) % count;
        from = 0;
    }
    // Removes the mark of an earlier match. No page is shown on this path, so the view needs its
    // own repaint.
    highlights_.clear();
    view_->update();
    return false;
}

// QPrinter reports 0 for both ends when no range is set; printing then starts at page 1 and the
// end is passed on as 0.
void ReportPreview::PrintOn(QPrinter &printer)
{
    const int from = printer.fromPage();
    const int to = printer.toPage();
    PrintPages(printer, report_, from > 0 ? from : 1, to > 0 ? to : 0);
}

void ReportPreview::Print()
{
    if (report_.pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_.title);
    // Offers the whole report as the initial range, while setMinMax below limits what the dialog
    // accepts.
    printer.setFromTo(1, int(report_.pages.size()));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, int(report_.pages.size()));
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    PrintOn(printer);
}

void ReportPreview::SaveAs()
{
    const QString path = ChooseFile(this, {QStringLiteral("Guardar reporte preparado"),
                                           QStringLiteral("Reportes preparados (*.QRP)"), QStringLiteral("QRP"), true});
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    SavePreparedReport(report_, path);
}

void ReportPreview::Load()
{
    const QString path =
        ChooseFile(this, {QStringLiteral("Abrir reporte preparado"), QStringLiteral("Reportes preparados (*.QRP)"),
                          QStringLiteral("QRP"), false});
    if (path.isEmpty())
        return;
    // The file is read completely before Replace runs, so a file error leaves the report on show
    // untouched.
    Replace(LoadPreparedReport(path));
    // The callback would prepare the earlier report, not the loaded one. Without it, PageSetUp
    // rescales the loaded pages instead.
    reprepare_ = nullptr;
}

// The search position and highlights refer to items of the old pages, so they are reset along with
// the page before Refresh. Clearing `lastFind_` makes the next search start afresh, even for the
// same text.
void ReportPreview::Replace(PreparedReport report)
{
    report_ = std::move(report);
    page_ = 0;
    findPage_ = -1;
    findItem_ = -1;
    lastFind_.clear();
    highlights_.clear();
    Refresh();
}

void ReportPreview::ExportToPdf()
{
    const QString path = ChooseFile(
        this, {QStringLiteral("Exportar a PDF"), QStringLiteral("Archivos PDF (*.pdf)"), QStringLiteral("pdf"), true});
    if (path.isEmpty())
        return;
    ExportPdf(report_, path, options_.pdfTitle, options_.pdfAuthor);
}

// Has two ways to apply the new set-up: with a callback the report is prepared again, without one
// the existing pages are scaled.
void ReportPreview::PageSetUp()
{
    PageSetup current = setup_;
    // Without a callback the paper is taken from the first page itself. A page of 1056 by 816
    // units is 279.4 by 215.9 mm, wider than tall, so it becomes landscape on 215.9 by 279.4, as
    // PageSetup keeps its paper in portrait.
    if (!reprepare_ && !report_.pages.empty()) {
        const QSizeF size = report_.pages.front().size / UnitsPerMm;
        current.landscape = size.width() > size.height();
        current.paperMm = current.landscape ? size.transposed() : size;
    }
    PageSetupDialog dialog(current, this);
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    setup_ = dialog.Setup();
    if (reprepare_) {
        // Goes back to the first page, since the new layout may break pages elsewhere. `setup_` is
        // already stored, so it is kept even if the callback throws.
        Replace(reprepare_(setup_));
        return;
    }
    // Prepared pages cannot be laid out again: they are drawn on the new paper, scaled to fit, text and all.
    const QSizeF old = report_.pages.empty() ? setup_.PageSize() : report_.pages.front().size;
    const QSizeF paper = setup_.PageSize();
    // The smaller ratio makes the content fit both ways. From letter to A4 the width gives 793.7 /
    // 816 = 0.973 and the height 1122.5 / 1056 = 1.063, so all shrinks to 0.973. The first page's
    // ratio is applied to the other pages too.
    const double scale = std::min(paper.width() / old.width(), paper.height() / old.height());
    for (PreparedPage &page : report_.pages) {
        page.size = paper;
        for (PreparedItem &item : page.items) {
            item.rect = QRectF(item.rect.topLeft() * scale, item.rect.size() * scale);
            item.offset *= scale;
        }
    }
    // Fonts are kept once for the whole report, so they are scaled outside the page loop; inside
    // it they would shrink again with each page.
    for (TextStyle &style : report_.fonts)
        style.size *= scale;
    Refresh();
}

// Edits a copy of the set-up; the caller reads the result through Setup after the dialog is
// accepted.
PageSetupDialog::PageSetupDialog(const PageSetup &setup, QWidget *parent) : QDialog(parent), setup_(setup)
{
    setWindowTitle(QStringLiteral("Configurar página"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    paper_ = new QComboBox(this);
    int chosen = -1;
    for (const PaperSize &paper : PaperSizes()) {
        paper_->addItem(QString::fromUtf8(paper.name));
        // Half a millimetre of tolerance lets a size converted from design units still match its
        // named paper.
        if (std::abs(paper.mm.width() - setup.paperMm.width()) < 0.5
            && std::abs(paper.mm.height() - setup.paperMm.height()) < 0.5)
            chosen = paper_->count() - 1;
    }
    // An unknown size gets an entry of its own after the named ones. Its index lies past the end
    // of PaperSizes, which is how Setup recognises it.
    if (chosen < 0) {
        paper_->addItem(QStringLiteral("Personalizado (%1 x %2 mm)")
                            .arg(setup.paperMm.width(), 0, 'f', 1)
                            .arg(setup.paperMm.height(), 0, 'f', 1));
        chosen = paper_->count() - 1;
    }
    paper_->setCurrentIndex(chosen);
    form->addRow(QStringLiteral("&Papel:"), paper_);
    auto *orientation = new QGroupBox(QStringLiteral("Orientación"), this);
    auto *orientationLayout = new QHBoxLayout(orientation);
    portrait_ = new QRadioButton(QStringLiteral("&Vertical"), orientation);
    landscape_ = new QRadioButton(QStringLiteral("&Horizontal"), orientation);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    (setup.landscape ? landscape_ : portrait_)->setChecked(true);
    layout->addLayout(form);
    layout->addWidget(orientation);
    auto *margins = new QGroupBox(QStringLiteral("Márgenes (mm)"), this);
    auto *marginForm = new QFormLayout(margins);
    const QString names[] = {QStringLiteral("&Izquierdo:"), QStringLiteral("&Superior:"), QStringLiteral("&Derecho:"),
                             QStringLiteral("I&nferior:")};
    const double values[] = {setup.leftMm, setup.topMm, setup.rightMm, setup.bottomMm};
    // The order is left, top, right, bottom, and Setup reads the boxes by the same indexes. Range
    // and decimals are set before the value, because a spin box clamps and rounds what it is
    // given: 12.34 becomes 12.3.
    for (int i = 0; i < 4; ++i) {
        margins_[i] = new QDoubleSpinBox(margins);
        margins_[i]->setRange(0, 100);
        margins_[i]->setDecimals(1);
        margins_[i]->setValue(values[i]);
        marginForm->addRow(names[i], margins_[i]);
    }
    layout->addWidget(margins);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Starts from the original set-up so that what the dialog doesn't offer, such as columns and their
// spacing, is passed through unchanged.
PageSetup PageSetupDialog::Setup() const
{
    PageSetup setup = setup_;
    const int index = paper_->currentIndex();
    // The custom entry fails this test and keeps the paper size of the original.
    if (index >= 0 && index < int(PaperSizes().size()))
        setup.paperMm = PaperSizes()[size_t(index)].mm;
    setup.landscape = landscape_->isChecked();
    setup.leftMm = margins_[0]->value();
    setup.topMm = margins_[1]->value();
    setup.rightMm = margins_[2]->value();
    setup.bottomMm = margins_[3]->value();
    return setup;
}

// Blocks until the preview is closed, which is why the dialog can live on the stack. `setup`
// matters only together with `reprepare`; without a callback, PageSetUp takes the paper from the
// pages.
void ShowPreview(PreparedReport report, const PreviewOptions &options, QWidget *parent, Reprepare reprepare,
                 const PageSetup &setup)
{
    ReportPreview preview(std::move(report), options, parent);
    if (reprepare)
        preview.SetReprepare(std::move(reprepare), setup);
    preview.setWindowState(Qt::WindowMaximized);
    ShowModal(preview);
}

} // namespace tavrin
