/*
 * Turns mouse and keyboard input on the design surface into edits of the report definition:
 * placing bands and elements, selecting, moving, resizing and zooming. A press picks a drag mode
 * and stores the start point and original rectangles, mouse moves recompute geometry from them,
 * and the release finishes the gesture. Elements are addressed by band and element index in
 * selected_ and dragOrigins_, so code that inserts or erases entries must refresh those indexes.
 * Element rectangles are relative to their band's body, while pointer positions are in scene
 * coordinates.
 */
#include "platform/report/DesignerItems.h"

#include "platform/report/ReportFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// Starts from a 100 by 17 rectangle that the larger kinds replace. A state without a case returns
// the element with its default kind, so InsertAt sorts out the band states before calling here.
ReportElement NewElement(DesignState state)
{
    ReportElement e;
    e.rect.setSize({100, 17});
    switch (state) {
    case DesignState::Label:
        e.kind = ElementKind::Label;
        e.text = QStringLiteral("Etiqueta");
        e.autoSize = true;
        break;
    case DesignState::DataField:
        e.kind = ElementKind::DataField;
        break;
    case DesignState::Expression:
        e.kind = ElementKind::Expression;
        break;
    case DesignState::SystemField:
        e.kind = ElementKind::SystemField;
        e.system = SystemData::PageNumber;
        break;
    case DesignState::Shape:
        e.kind = ElementKind::Shape;
        e.rect.setSize({80, 40});
        break;
    case DesignState::Image:
        e.kind = ElementKind::Image;
        e.rect.setSize({80, 80});
        break;
    case DesignState::DataImage:
        e.kind = ElementKind::DataImage;
        e.rect.setSize({80, 80});
        break;
    case DesignState::Memo:
        e.kind = ElementKind::Memo;
        e.text = QStringLiteral("Memo");
        e.rect.setSize({200, 34});
        e.autoStretch = true;
        break;
    case DesignState::RichText:
        e.kind = ElementKind::RichText;
        e.text = QStringLiteral("<p>Texto enriquecido</p>");
        e.rect.setSize({200, 34});
        e.autoStretch = true;
        break;
    case DesignState::DataRichText:
        e.kind = ElementKind::DataRichText;
        e.rect.setSize({200, 34});
        e.autoStretch = true;
        break;
    case DesignState::Chart:
        e.kind = ElementKind::Chart;
        e.rect.setSize({200, 120});
        break;
    default:
        break;
    }
    return e;
}

QString NamePrefix(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label:
        return QStringLiteral("Etiqueta");
    case ElementKind::Memo:
        return QStringLiteral("Memo");
    case ElementKind::DataField:
        return QStringLiteral("CampoDatos");
    case ElementKind::Expression:
        return QStringLiteral("Expresion");
    case ElementKind::SystemField:
        return QStringLiteral("CampoSistema");
    case ElementKind::Shape:
        return QStringLiteral("Figura");
    case ElementKind::Image:
        return QStringLiteral("Imagen");
    case ElementKind::DataImage:
        return QStringLiteral("ImagenDatos");
    case ElementKind::RichText:
        return QStringLiteral("TextoEnriquecido");
    case ElementKind::DataRichText:
        return QStringLiteral("TextoEnriquecidoDatos");
    case ElementKind::Chart:
        return QStringLiteral("Grafico");
    }
    return QStringLiteral("Elemento");
}

} // namespace

// The band states append to the report's band list, and the remaining ones add an element to the
// band under the point. When no usable band is found the method returns before SetState, so the
// insertion tool stays active for another click.
void ReportDesigner::InsertAt(DesignState state, QPointF point)
{
    if (!report_ || state == DesignState::Normal)
        return;
    const int clicked = BandAt(point);
    const bool band = state == DesignState::Band || state == DesignState::SubDetail || state == DesignState::Group
                      || state == DesignState::Child;
    if (band) {
        ReportBand created;
        created.height = 40;
        switch (state) {
        case DesignState::SubDetail:
            created.type = BandType::SubDetail;
            created.name = report_->FreeName(QStringLiteral("BandaSubdetalle"));
            break;
        case DesignState::Group:
            created.type = BandType::GroupHeader;
            created.name = report_->FreeName(QStringLiteral("BandaGrupo"));
            break;
        case DesignState::Child: {
            created.type = BandType::Child;
            created.name = report_->FreeName(QStringLiteral("BandaHija"));
            // A selected band takes precedence over the clicked one as parent. The link is stored
            // as the parent's name, so it does not depend on the band's place in the list.
            const int parent = selectedBand_ >= 0 ? selectedBand_ : clicked;
            if (parent < 0)
                return;
            created.parent = report_->bands[size_t(parent)].name;
            break;
        }
        default: {
            created.type = BandType::Detail;
            // Picks the first of these types the report does not have yet. With a title and a page
            // header present the new band becomes a column header; once all six exist it stays a
            // further detail band.
            for (BandType type : {BandType::Title, BandType::PageHeader, BandType::ColumnHeader, BandType::Detail,
                                  BandType::Summary, BandType::PageFooter})
                if (!report_->FirstBand(type)) {
                    created.type = type;
                    break;
                }
            created.name = report_->FreeName(QStringLiteral("Banda"));
            break;
        }
        }
        report_->bands.push_back(created);
        if (state == DesignState::Group) {
            ReportBand footer;
            footer.type = BandType::GroupFooter;
            footer.height = 30;
            footer.name = report_->FreeName(QStringLiteral("PieGrupo"));
            footer.parent = created.name;
            report_->bands.push_back(footer);
        }
        // Selects the header of a new group, not its footer. Starting from 5 bands, a group makes
        // 7, and 7 - 2 gives index 5, the header.
        selectedBand_ = int(report_->bands.size()) - (state == DesignState::Group ? 2 : 1);
        selected_.clear();
        Modified();
    } else {
        if (clicked < 0)
            return;
        ReportElement element = NewElement(state);
        element.name = report_->FreeName(NamePrefix(element.kind));
        const QRectF body = BandBody(clicked);
        // Scene coordinates become band coordinates before snapping, and the clamps come
        // afterwards so that snapping cannot push the element out again.
        QPointF at = Snap(point - body.topLeft());
        // A 100 wide element in a 700 wide body can start at 600 at most. The inner maximum keeps
        // the upper bound from dropping below zero, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), 0.0, std::max(0.0, body.width() - element.rect.width())));
        // An element taller than the body is placed at the top: 80 high in a 40 high body gives 40
        // - 40, so only 0 is left.
        at.setY(std::clamp(at.y(), 0.0, std::max(0.0, body.height() - std::min(element.rect.height(), body.height()))));
        element.rect.moveTopLeft(at);
        if (element.HasData() && fields) {
            const std::vector<DesignerField> offered = fields();
            if (!offered.empty()) {
                element.dataSet = offered.front().dataSet;
                element.field = offered.front().name;
            }
        }
        auto &elements = report_->bands[size_t(clicked)].elements;
        elements.push_back(element);
        selected_ = {{clicked, int(elements.size()) - 1}};
        selectedBand_ = -1;
        Modified();
    }
    if (!addMultipleElements)
        SetState(DesignState::Normal);
    EmitSelection();
}

void ReportDesigner::SetZoom(int percent)
{
    zoom_ = std::clamp(percent, 5, 400);
    // scale() multiplies the current transform, so it has to be reset first; two calls with 150
    // would otherwise give 2.25 instead of 1.5.
    resetTransform();
    scale(zoom_ / 100.0, zoom_ / 100.0);
    viewport()->update();
    Q_EMIT Scrolled();
}

void ReportDesigner::ApplyOptions()
{
    Rebuild();
}

int ReportDesigner::PageLeftInViewport() const
{
    return mapFromScene(QPointF(0, 0)).x();
}

// Hit tests run from specific to general: active insertion tool, element, bottom edge of a band,
// strip above a band's body, and last the empty area, which starts a rubber band. Reordering them
// changes what a click near an edge does.
void ReportDesigner::mousePressEvent(QMouseEvent *event)
{
    if (!report_ || !enabled_ || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus();
    const QPointF point = mapToScene(event->position().toPoint());
    if (state_ != DesignState::Normal) {
        InsertAt(state_, point);
        return;
    }
    dragStart_ = dragLast_ = point;
    // Converts the handle size into scene units: at 200 % it is halved. Below 25 % the divisor
    // stays at 0.25, which caps the tolerance at four times HandleSize.
    const double tolerance = HandleSize / std::max(0.25, zoom_ / 100.0);
    if (ElementItem *item = ElementAt(point)) {
        const ElementRef ref = item->Ref();
        const QRectF r = item->Rect();
        // Ctrl or Shift toggles the element. A plain press on an element that is already selected
        // keeps the whole selection, so that a group can be dragged by one of its members.
        if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (selected_.count(ref))
                selected_.erase(ref);
            else
                selected_.insert(ref);
        } else if (!selected_.count(ref)) {
            selected_ = {ref};
        }
        selectedBand_ = -1;
        const bool corner =
            std::abs(point.x() - r.right()) <= tolerance && std::abs(point.y() - r.bottom()) <= tolerance;
        drag_ = corner && selected_.size() == 1 ? Drag::Resize : Drag::Move;
        // Taken after the selection has been settled, so the saved rectangles belong to exactly
        // the elements the drag will change.
        dragOrigins_.clear();
        for (const ElementRef &selected : selected_)
            dragOrigins_[selected] = report_->bands[size_t(selected.band)].elements[size_t(selected.element)].rect;
        EmitSelection();
        return;
    }
    const int band = BandAt(point);
    if (band >= 0 && std::abs(point.y() - BandBody(band).bottom()) <= tolerance) {
        drag_ = Drag::BandHeight;
        dragBand_ = band;
        dragOrigins_.clear();
        return;
    }
    if (band >= 0 && point.y() < BandBody(band).top()) {
        SelectBand(band);
        drag_ = Drag::None;
        return;
    }
    // Holding a modifier keeps the earlier selection, and the release then adds the elements
    // inside the rubber band to it.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        selected_.clear();
    selectedBand_ = band;
    drag_ = Drag::Rubber;
    // A pen of width 0 is cosmetic and stays one pixel wide whatever the zoom.
    rubber_ = scene_.addRect(QRectF(point, point), QPen(Qt::blue, 0, Qt::DashLine));
    rubber_->setZValue(1e6);
    EmitSelection();
}

void ReportDesigner::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    if (!report_ || drag_ == Drag::None) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF delta = point - dragStart_;
    switch (drag_) {
    case Drag::Move:
        // Origin plus total movement is snapped, not the previous position plus the last step, so
        // small movements add up instead of being lost to Snap on each event.
        for (const auto &[ref, origin] : dragOrigins_) {
            QRectF &rect = report_->bands[size_t(ref.band)].elements[size_t(ref.element)].rect;
            rect.moveTopLeft(Snap(origin.topLeft() + delta));
        }
        break;
    case Drag::Resize:
        for (const auto &[ref, origin] : dragOrigins_) {
            QRectF &rect = report_->bands[size_t(ref.band)].elements[size_t(ref.element)].rect;
            // The dragged edge is snapped rather than the width. With left 13, right 113 and a
            // movement of 8, a SnapX that turns 121 into 120 gives a width of 107.
            rect.setWidth(std::max(MinimumSize, SnapX(origin.right() + delta.x()) - origin.left()));
            rect.setHeight(std::max(MinimumSize, SnapY(origin.bottom() + delta.y()) - origin.top()));
        }
        break;
    case Drag::BandHeight:
        report_->bands[size_t(dragBand_)].height = std::max(MinimumSize, SnapY(point.y() - BandBody(dragBand_).top()));
        Rebuild();
        break;
    case Drag::Rubber:
        if (rubber_)
            rubber_->setRect(QRectF(dragStart_, point).normalized());
        break;
    case Drag::None:
        break;
    }
    dragLast_ = point;
    scene_.update();
    Q_EMIT ShowInfo();
}

void ReportDesigner::mouseReleaseEvent(QMouseEvent *event)
{
    if (!report_ || drag_ == Drag::None) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const QPointF point = mapToScene(event->position().toPoint());
    // The mode is copied and cleared first, so slots reached through Modified or EmitSelection do
    // not find a drag still running.
    const Drag ended = drag_;
    drag_ = Drag::None;
    if (ended == Drag::Rubber) {
        const QRectF area = rubber_ ? rubber_->rect() : QRectF();
        if (rubber_) {
            // removeItem hands ownership back to the caller, hence the delete; the null pointer is
            // what mouseMoveEvent tests.
            scene_.removeItem(rubber_);
            delete rubber_;
            rubber_ = nullptr;
        }
        // A rectangle of at most 2 units both ways counts as a click and adds no elements.
        if (area.width() > 2 || area.height() > 2)
            for (QGraphicsItem *item : scene_.items(area))
                if (auto *element = dynamic_cast<ElementItem *>(item))
                    if (area.intersects(element->Rect()))
                        selected_.insert(element->Ref());
        if (!selected_.empty())
            selectedBand_ = -1;
        EmitSelection();
        return;
    }
    if (ended == Drag::Move && (point - dragStart_).manhattanLength() > 0.5) {
        // An element dropped over another band moves into it.
        std::set<ElementRef> moved;
        std::vector<std::pair<ElementRef, int>> transfers;
        for (const ElementRef &ref : selected_) {
            const ReportElement &element = report_->bands[size_t(ref.band)].elements[size_t(ref.element)];
            const QPointF scenePoint = element.rect.topLeft() + BandBody(ref.band).topLeft();
            const int target = BandAt(scenePoint);
            if (target >= 0 && target != ref.band)
                transfers.emplace_back(ref, target);
            else
                moved.insert(ref);
        }
        if (!transfers.empty()) {
            std::vector<std::pair<ReportElement, int>> taken;
            // Going backwards erases the higher index first: with elements 2 and 5 leaving one
            // band, removing 5 keeps index 2 valid. This relies on ElementRef sorting by element
            // index within a band.
            for (auto it = transfers.rbegin(); it != transfers.rend(); ++it) {
                auto &elements = report_->bands[size_t(it->first.band)].elements;
                ReportElement element = elements[size_t(it->first.element)];
                const QPointF scenePoint = element.rect.topLeft() + BandBody(it->first.band).topLeft();
                // Keeps the element in place on the sheet: a top of 50 in a body at 100 is scene
                // 150, and in a body at 140 it becomes 10 before snapping. A drop on the strip
                // above the target's body gives a negative top, which the next line raises to 0.
                element.rect.moveTopLeft(Snap(scenePoint - BandBody(it->second).topLeft()));
                element.rect.moveTop(std::max(0.0, element.rect.top()));
                elements.erase(elements.begin() + it->first.element);
                taken.emplace_back(element, it->second);
            }
            // The erasures may have shifted the indexes of elements that stayed, so only the
            // transferred ones remain selected, under their new positions.
            moved.clear();
            for (auto &[element, band] : taken) {
                report_->bands[size_t(band)].elements.push_back(element);
                moved.insert({band, int(report_->bands[size_t(band)].elements.size()) - 1});
            }
        }
        selected_ = moved;
        Modified();
        EmitSelection();
        return;
    }
    if (ended == Drag::Resize || ended == Drag::BandHeight) {
        if (ended == Drag::BandHeight || (point - dragStart_).manhattanLength() > 0.5)
            Modified();
        EmitSelection();
    }
}

void ReportDesigner::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!report_ || !enabled_)
        return;
    const QPointF point = mapToScene(event->position().toPoint());
    // Qt delivers a release after the double click; with no drag mode set, mouseReleaseEvent
    // passes it on to the base class.
    drag_ = Drag::None;
    if (ElementItem *item = ElementAt(point)) {
        selected_ = {item->Ref()};
        EmitSelection();
        Q_EMIT EditProperties(&item->Element(), nullptr);
        return;
    }
    const int band = BandAt(point);
    if (band >= 0) {
        SelectBand(band);
        // The pointer goes straight into report_->bands, so a receiver must not keep it once bands
        // are added or removed.
        Q_EMIT EditProperties(nullptr, &report_->bands[size_t(band)]);
        return;
    }
    Q_EMIT EditProperties(nullptr, nullptr);
}

void ReportDesigner::keyPressEvent(QKeyEvent *event)
{
    if (!report_ || !enabled_) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    // Steps below one unit are raised to 1, so an arrow key still asks for a movement when the
    // keyboard step is 0.
    const double stepX = std::max(1.0, keyboardX);
    const double stepY = std::max(1.0, keyboardY);
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -stepX;
        break;
    case Qt::Key_Right:
        dx = stepX;
        break;
    case Qt::Key_Up:
        dy = -stepY;
        break;
    case Qt::Key_Down:
        dy = stepY;
        break;
    case Qt::Key_Delete:
        DeleteSelection();
        return;
    case Qt::Key_Escape:
        // Escape first drops an active insertion tool; only with none active does it call Detach.
        if (state_ != DesignState::Normal)
            SetState(DesignState::Normal);
        else
            Detach();
        return;
    default:
        // matches() uses the platform's own shortcut for selecting all, which a key code case
        // could not express.
        if (event->matches(QKeySequence::SelectAll)) {
            SelectAll();
            return;
        }
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (selected_.empty()) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (resize)
        ResizeSelection(dx, dy);
    else
        MoveSelection(dx, dy);
}

// Called by the scroll area when its scroll bars move, so one signal covers wheel, keyboard and
// scroll bar. The base call comes first so that the content has already moved when listeners ask
// for positions.
void ReportDesigner::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    Q_EMIT Scrolled();
}

void ReportDesigner::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    if (!report_)
        return;
    // The sheet is the scene rectangle without 20 units at the top and at the bottom, painted
    // after the base background, which would otherwise cover it.
    const QRectF sheet = scene_.sceneRect().adjusted(0, 20, 0, -20);
    painter->fillRect(sheet, QColor(0xf4, 0xf4, 0xf4));
}

} // namespace tavrin
