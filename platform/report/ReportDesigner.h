#pragma once

#include "platform/report/ReportModel.h"

#include <QGraphicsView>
#include <QPointer>

#include <functional>
#include <set>

namespace tavrin {

class BandItem;
class ElementItem;

/// What the designer inserts at the next click on the report. The values are the designer's own and stable.
enum class DesignState : int {
    Normal = 0,
    Band = 2,
    Label = 3,
    DataField = 4,
    Expression = 5,
    SystemField = 6,
    Shape = 7,
    Image = 8,
    DataImage = 9,
    Memo = 10,
    RichText = 11,
    DataRichText = 12,
    SubDetail = 13,
    Group = 14,
    Child = 15,
    Chart = 16,
};

/// One element by where it stands: its band and its place in that band.
struct ElementRef {
    int band = -1;
    int element = -1;
    friend auto operator<=>(const ElementRef &, const ElementRef &) = default;
};

enum class Alignment {
    Left,
    Right,
    Top,
    Bottom,
    CenterHorizontally,
    CenterVertically,
    CenterInBandHorizontally,
    CenterInBandVertically,
    SpaceHorizontally,
    SpaceVertically
};

/// A field that the designer offers for data elements.
struct DesignerField {
    QString dataSet;
    QString name;
    QString label;
};

/// The designer's canvas: the page with its bands and their elements, on Qt's graphics view. It inserts every kind of
/// element and band, selects one or many, moves and sizes them with the mouse and the keys on the grid, cuts, copies
/// and pastes, orders, aligns and zooms. It edits the report it is given in place.
class TAVRIN_API ReportDesigner : public QGraphicsView {
    Q_OBJECT

public:
    explicit ReportDesigner(QWidget *parent = nullptr);
    ~ReportDesigner() override;

    /// The report stays the caller's and must outlive the designer or the next `SetReport`.
    void SetReport(ReportDefinition *report);
    [[nodiscard]] ReportDefinition *Report() const { return report_; }
    /// Empties the report: no bands, no elements, nothing selected.
    void Clear();
    /// Draws the report again after it was changed from outside.
    void Rebuild();

    [[nodiscard]] bool HasChanged() const { return changed_; }
    void SetChanged(bool changed);
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    [[nodiscard]] DesignState State() const { return state_; }
    void SetState(DesignState state);
    /// While set, the designer stays in an insert state after an insertion.
    bool addMultipleElements = false;

    // Selection.
    [[nodiscard]] std::vector<ElementRef> Selection() const;
    [[nodiscard]] int ChildCount() const { return int(selected_.size()); }
    /// The one element selected, or null.
    [[nodiscard]] ReportElement *SelectedElement() const;
    /// The band selected by a click on its name or its empty ground, or null.
    [[nodiscard]] ReportBand *SelectedBand() const;
    void Select(const std::vector<ElementRef> &elements);
    void SelectBand(int band);
    /// Selects nothing.
    void Detach();
    void SelectAll();

    // Editing the selection.
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();
    void BringToFront();
    void SendToBack();
    void Align(Alignment alignment);
    void SetTextAlignment(Qt::Alignment alignment);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetFontFamily(const QString &family);
    void SetFontSize(double points);
    /// Moves or sizes the selection by a step of units, kept on the grid.
    void MoveSelection(double dx, double dy);
    void ResizeSelection(double dw, double dh);
    /// Inserts an element or a band as a click at that point of the report would.
    void InsertAt(DesignState state, QPointF reportPoint);

    // Showing.
    [[nodiscard]] int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    double gridX = 4;
    double gridY = 4;
    double keyboardX = 1;
    double keyboardY = 1;
    bool showBandNames = true;
    QFont bandNameFont{QStringLiteral("Sans Serif"), 8};
    bool showComponentFrames = true;
    QColor componentFrameColor = Qt::gray;
    Qt::PenStyle componentFrameStyle = Qt::DotLine;
    /// Applies the settings above.
    void ApplyOptions();

    /// Where the page's left edge stands in the viewport, for the ruler.
    [[nodiscard]] int PageLeftInViewport() const;
    /// Where an element and a band's body stand in the scene, to find them with the mouse.
    [[nodiscard]] QRectF ElementSceneRect(ElementRef element) const;
    [[nodiscard]] QRectF BandSceneRect(int band) const { return BandBody(band); }
    /// The report's bands in the order the designer shows them.
    [[nodiscard]] const std::vector<int> &BandOrder() const { return order_; }

    /// The fields that data elements may show; asked when one is inserted.
    std::function<std::vector<DesignerField>()> fields;

Q_SIGNALS:
    void SelectionChanged();
    /// The element under the pointer or the selection moved: the window shows its name and place.
    void ShowInfo();
    /// A double click asks to edit the element; null for the report itself.
    void EditProperties(tavrin::ReportElement *element, tavrin::ReportBand *band);
    void StateChanged(tavrin::DesignState state);
    void Changed();
    void Scrolled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    friend class BandItem;
    friend class ElementItem;
    enum class Drag { None, Move, Resize, BandHeight, Rubber };

    void Modified();
    void EmitSelection();
    [[nodiscard]] double BandTop(int band) const;
    [[nodiscard]] double NameHeight() const { return showBandNames ? 20 : 0; }
    [[nodiscard]] QRectF BandBody(int band) const;
    /// The band whose body holds the point, or -1.
    [[nodiscard]] int BandAt(QPointF point) const;
    [[nodiscard]] ElementItem *ElementAt(QPointF point) const;
    [[nodiscard]] QPointF Snap(QPointF point) const;
    [[nodiscard]] double SnapX(double x) const;
    [[nodiscard]] double SnapY(double y) const;
    [[nodiscard]] std::vector<ReportElement *> SelectedElements() const;
    void EachSelected(const std::function<void(ReportElement &)> &change);
    void Reselect(const std::set<ElementRef> &refs);
    /// The selected elements go in front of the others of their band, or behind them.
    void Restack(bool front);

    ReportDefinition *report_ = nullptr;
    QGraphicsScene scene_;
    std::vector<int> order_;
    std::vector<BandItem *> bands_;
    std::set<ElementRef> selected_;
    int selectedBand_ = -1;
    DesignState state_ = DesignState::Normal;
    bool changed_ = false;
    bool enabled_ = true;
    int zoom_ = 100;
    Drag drag_ = Drag::None;
    QPointF dragStart_;
    QPointF dragLast_;
    int dragBand_ = -1;
    std::map<ElementRef, QRectF> dragOrigins_;
    QGraphicsRectItem *rubber_ = nullptr;
};

/// A ruler over the designer in centimetres or inches, that follows its scrolling and zoom.
class TAVRIN_API ReportRuler : public QWidget {
    Q_OBJECT

public:
    explicit ReportRuler(QWidget *parent = nullptr);
    /// The ruler reads the designer's zoom, its scrolling and the report's units.
    void Attach(ReportDesigner *designer);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ReportDesigner> designer_;
};

} // namespace tavrin
