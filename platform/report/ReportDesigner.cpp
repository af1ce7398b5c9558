/*
 * Edits a report definition in place and shows it as items on a graphics scene. The scene is
 * derived data: Rebuild discards its items and makes new ones from the report, so pointers to
 * items do not survive an edit. The selection is kept as indexes into the report's bands and
 * elements instead. An edit of the selection changes the report, then calls Modified, which
 * rebuilds and emits Changed, and then EmitSelection. An edit that shifts indexes must pass the
 * new ones to Reselect. Band positions on screen follow order_, while the other band numbers are
 * places in the report.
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

ReportDesigner::ReportDesigner(QWidget *parent) : QGraphicsView(parent)
{
    setScene(&scene_);
    // A scene smaller than the viewport would otherwise be centred in it.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports pointer moves just while a button is held down.
    setMouseTracking(true);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    verticalScrollBar()->setSingleStep(38);
}

ReportDesigner::~ReportDesigner()
{
    // The items hold a reference to the designer. scene_ is declared before order_ and selected_,
    // so left to its own destructor it would delete the items after those members are gone.
    scene_.clear();
}

void ReportDesigner::SetReport(ReportDefinition *report)
{
    report_ = report;
    // The old references index the previous report, so they go before Rebuild reads the new one.
    // changed_ keeps its value.
    selected_.clear();
    selectedBand_ = -1;
    Rebuild();
    EmitSelection();
}

void ReportDesigner::Clear()
{
    if (!report_)
        return;
    report_->bands.clear();
    selected_.clear();
    selectedBand_ = -1;
    Rebuild();
    EmitSelection();
}

void ReportDesigner::Rebuild()
{
    // Clearing the scene deletes its items, so the pointers kept to them are dropped together with
    // it.
    rubber_ = nullptr;
    scene_.clear();
    bands_.clear();
    order_.clear();
    if (!report_)
        return;
    for (size_t i = 0; i < report_->bands.size(); ++i)
        order_.push_back(int(i));
    // Sorts indexes, not bands: the report keeps its own order and just the display follows the
    // page rank. The sort is stable, so bands of equal rank stay in report order.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return PageRank(report_->bands[size_t(a)].type) < PageRank(report_->bands[size_t(b)].type);
    });
    for (int band : order_) {
        auto *item = new BandItem(*this, band);
        scene_.addItem(item);
        bands_.push_back(item);
        const auto &elements = report_->bands[size_t(band)].elements;
        for (size_t e = 0; e < elements.size(); ++e) {
            auto *element = new ElementItem(*this, {band, int(e)});
            // The place in the band is also the stacking height, so a later element covers an
            // earlier one. Restack relies on this when it reorders the vector.
            element->setZValue(double(e));
            scene_.addItem(element);
        }
    }
    // The report may have shrunk since the selection was made. References past the end are dropped
    // here, because SelectedElements indexes with them directly.
    std::set<ElementRef> valid;
    for (const ElementRef &ref : selected_)
        if (ref.band < int(report_->bands.size())
            && ref.element < int(report_->bands[size_t(ref.band)].elements.size()))
            valid.insert(ref);
    selected_ = valid;
    if (selectedBand_ >= int(report_->bands.size()))
        selectedBand_ = -1;
    const double width = report_->page.BandWidth();
    double height = 0;
    for (int band : order_)
        height += NameHeight() + report_->bands[size_t(band)].height;
    // x = 0 is the left edge of the bands, so the margin lies at negative x and is repeated on the
    // right. With a margin of 40 and bands 700 wide, the scene runs from -40 to 740.
    const double left = report_->page.leftMm * UnitsPerMm;
    scene_.setSceneRect(QRectF(-left, -20, width + 2 * left, std::max(height + 40, 200.0)));
    viewport()->update();
}

double ReportDesigner::BandTop(int band) const
{
    // Adds up the name strips and heights of the bands shown above. With names shown, a band 50
    // high puts the next one at 70. An index that is not in order_ gives the full height.
    double top = 0;
    for (int index : order_) {
        if (index == band)
            return top;
        top += NameHeight() + report_->bands[size_t(index)].height;
    }
    return top;
}

QRectF ReportDesigner::BandBody(int band) const
{
    return QRectF(0, BandTop(band) + NameHeight(), report_->page.BandWidth(), report_->bands[size_t(band)].height);
}

QRectF ReportDesigner::ElementSceneRect(ElementRef ref) const
{
    // Element rectangles are relative to the body of their band: one at y = 10 in a body starting
    // at y = 90 stands at 100 in the scene.
    return report_->bands[size_t(ref.band)].elements[size_t(ref.element)].rect.translated(BandBody(ref.band).topLeft());
}

int ReportDesigner::BandAt(QPointF point) const
{
    if (!report_)
        return -1;
    for (int band : order_) {
        // The name strip counts as part of the band. A point on the border of two bands goes to
        // the upper one, which is tested first, since QRectF::contains includes the edges.
        const QRectF whole(0, BandTop(band), report_->page.BandWidth(),
                           NameHeight() + report_->bands[size_t(band)].height);
        if (whole.contains(point))
            return band;
    }
    return -1;
}

ElementItem *ReportDesigner::ElementAt(QPointF point) const
{
    // Each rectangle is widened by 2 units a side for the test, and where several elements hold
    // the point the topmost one wins.
    ElementItem *found = nullptr;
    for (QGraphicsItem *item : scene_.items(point))
        if (auto *element = dynamic_cast<ElementItem *>(item))
            if (element->Rect().adjusted(-2, -2, 2, 2).contains(point)) {
                if (!found || element->zValue() > found->zValue())
                    found = element;
            }
    return found;
}

double ReportDesigner::SnapX(double x) const
{
    // Rounds to the nearest grid line, halves away from zero: on a grid of 4, 9 becomes 8 and 10
    // becomes 12. A grid of zero or less turns snapping off.
    return gridX > 0 ? std::round(x / gridX) * gridX : x;
}

double ReportDesigner::SnapY(double y) const
{
    return gridY > 0 ? std::round(y / gridY) * gridY : y;
}

QPointF ReportDesigner::Snap(QPointF point) const
{
    return {SnapX(point.x()), SnapY(point.y())};
}

void ReportDesigner::SetChanged(bool changed)
{
    changed_ = changed;
}

void ReportDesigner::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    setInteractive(enabled);
}

void ReportDesigner::Modified()
{
    changed_ = true;
    // The scene is rebuilt before the signal, so listeners already find it matching the report.
    Rebuild();
    Q_EMIT Changed();
}

void ReportDesigner::SetState(DesignState state)
{
    state_ = state;
    viewport()->setCursor(state == DesignState::Normal ? Qt::ArrowCursor : Qt::CrossCursor);
    Q_EMIT StateChanged(state);
}

std::vector<ElementRef> ReportDesigner::Selection() const
{
    return {selected_.begin(), selected_.end()};
}

std::vector<ReportElement *> ReportDesigner::SelectedElements() const
{
    std::vector<ReportElement *> elements;
    elements.reserve(selected_.size());
    // Follows the order of selected_, by band and then by place, which Align needs to pair
    // elements with their bands. The pointers lead into the bands' vectors and go stale once
    // elements are added or removed.
    for (const ElementRef &ref : selected_)
        elements.push_back(&report_->bands[size_t(ref.band)].elements[size_t(ref.element)]);
    return elements;
}

ReportElement *ReportDesigner::SelectedElement() const
{
    if (selected_.size() != 1)
        return nullptr;
    const ElementRef ref = *selected_.begin();
    return &report_->bands[size_t(ref.band)].elements[size_t(ref.element)];
}

ReportBand *ReportDesigner::SelectedBand() const
{
    return selectedBand_ >= 0 && report_ ? &report_->bands[size_t(selectedBand_)] : nullptr;
}

void ReportDesigner::EmitSelection()
{
    viewport()->update();
    Q_EMIT SelectionChanged();
    Q_EMIT ShowInfo();
}

void ReportDesigner::Select(const std::vector<ElementRef> &elements)
{
    // Selecting elements gives up the selected band, and SelectBand does the reverse. The
    // references must exist in the present report.
    selected_ = {elements.begin(), elements.end()};
    selectedBand_ = -1;
    EmitSelection();
}

void ReportDesigner::SelectBand(int band)
{
    selected_.clear();
    selectedBand_ = band;
    EmitSelection();
}

void ReportDesigner::Detach()
{
    selected_.clear();
    selectedBand_ = -1;
    EmitSelection();
}

void ReportDesigner::SelectAll()
{
    if (!report_)
        return;
    selected_.clear();
    for (size_t b = 0; b < report_->bands.size(); ++b)
        for (size_t e = 0; e < report_->bands[b].elements.size(); ++e)
            selected_.insert({int(b), int(e)});
    selectedBand_ = -1;
    EmitSelection();
}

void ReportDesigner::Reselect(const std::set<ElementRef> &refs)
{
    // The new references must be in place before Modified, whose Rebuild checks them against the
    // changed report.
    selected_ = refs;
    Modified();
    EmitSelection();
}

void ReportDesigner::EachSelected(const std::function<void(ReportElement &)> &change)
{
    if (selected_.empty())
        return;
    // The callback may alter an element but must not add or remove any, as the pointers were
    // collected beforehand. With nothing selected, the report is not marked as changed.
    for (ReportElement *element : SelectedElements())
        change(*element);
    Modified();
    EmitSelection();
}

void ReportDesigner::Copy()
{
    if (selected_.empty())
        return;
    std::vector<ReportElement> elements;
    for (ReportElement *element : SelectedElements())
        elements.push_back(*element);
    auto *data = new QMimeData;
    // The private format carries whole elements for Paste; the captions are added as plain text
    // for other programs.
    data->setData(QString::fromLatin1(ElementsMimeType), EncodeElements(elements));
    QStringList texts;
    for (const ReportElement &element : elements)
        texts.append(ElementCaption(element));
    data->setText(texts.join(u'\n'));
    QApplication::clipboard()->setMimeData(data);
}

void ReportDesigner::Cut()
{
    Copy();
    DeleteSelection();
}

void ReportDesigner::Paste()
{
    if (!report_ || report_->bands.empty())
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(ElementsMimeType)))
        return;
    std::vector<ReportElement> elements = DecodeElements(data->data(QString::fromLatin1(ElementsMimeType)));
    // The target is the selected band, else the band of the first selected element, else the band
    // shown first.
    int band = selectedBand_;
    if (band < 0 && !selected_.empty())
        band = selected_.begin()->band;
    if (band < 0)
        band = order_.empty() ? 0 : order_.front();
    std::set<ElementRef> pasted;
    auto &target = report_->bands[size_t(band)].elements;
    for (ReportElement &element : elements) {
        // A pasted copy stands a grid step away from its original and gets a name of its own.
        element.rect.translate(gridX > 0 ? gridX * 2 : 8, gridY > 0 ? gridY * 2 : 8);
        // Trailing digits are cut off before a free name is asked for, so a taken "Label12" asks
        // with "Label". Each element joins the report before the next name is tested.
        if (!element.name.isEmpty() && report_->NameInUse(element.name))
            element.name = report_->FreeName(element.name.left(element.name.size() - [&] {
                int digits = 0;
                while (digits < element.name.size() && element.name[element.name.size() - 1 - digits].isDigit())
                    ++digits;
                return digits;
            }()));
        target.push_back(element);
        pasted.insert({band, int(target.size()) - 1});
    }
    Reselect(pasted);
}

void ReportDesigner::DeleteSelection()
{
    if (!report_)
        return;
    if (selected_.empty()) {
        if (selectedBand_ >= 0) {
            // The name is copied because erasing destroys the band that holds it. Bands without a
            // parent are skipped below, or an unnamed band would match them.
            const QString name = report_->bands[size_t(selectedBand_)].name;
            report_->bands.erase(report_->bands.begin() + selectedBand_);
            // A group's footer and a band's children go with it.
            for (auto it = report_->bands.begin(); it != report_->bands.end();)
                if (!it->parent.isEmpty() && it->parent.compare(name, Qt::CaseInsensitive) == 0
                    && (it->type == BandType::GroupFooter || it->type == BandType::Child))
                    it = report_->bands.erase(it);
                else
                    ++it;
            selectedBand_ = -1;
            Modified();
            EmitSelection();
        }
        return;
    }
    // Goes backwards so that the remaining indexes stay right: with 1 and 3 selected, removing 3
    // first leaves 1 where it was.
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it) {
        auto &elements = report_->bands[size_t(it->band)].elements;
        elements.erase(elements.begin() + it->element);
    }
    Reselect({});
}

void ReportDesigner::BringToFront()
{
    Restack(true);
}

void ReportDesigner::SendToBack()
{
    Restack(false);
}

void ReportDesigner::Restack(bool front)
{
    std::set<ElementRef> moved;
    std::map<int, std::vector<int>> byBand;
    for (const ElementRef &ref : selected_)
        byBand[ref.band].push_back(ref.element);
    for (auto &[band, indexes] : byBand) {
        auto &elements = report_->bands[size_t(band)].elements;
        std::vector<ReportElement> lifted;
        // Taken out from the highest index down and put at the head of lifted, which restores
        // their order. With B and D of A B C D E brought to front, the rest is A C E, first is 3
        // and the result A C E B D, selected at 3 and 4.
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            lifted.insert(lifted.begin(), elements[size_t(*it)]);
            elements.erase(elements.begin() + *it);
        }
        // The selected elements keep their order among themselves, above or below all the others.
        const size_t first = front ? elements.size() : 0;
        elements.insert(elements.begin() + std::ptrdiff_t(first), lifted.begin(), lifted.end());
        for (size_t i = 0; i < lifted.size(); ++i)
            moved.insert({band, int(first + i)});
    }
    Reselect(moved);
}

void ReportDesigner::Align(Alignment alignment)
{
    if (selected_.empty())
        return;
    std::vector<ReportElement *> elements = SelectedElements();
    std::vector<int> bandsOf;
    bandsOf.reserve(selected_.size());
    for (const ElementRef &ref : selected_)
        bandsOf.push_back(ref.band);
    // The reference is the first element by band and place, not the one clicked first. Its own
    // move leaves it where it is.
    const ReportElement &first = *elements.front();
    QRectF bounds;
    for (ReportElement *e : elements)
        bounds = bounds.isNull() ? e->rect : bounds.united(e->rect);
    switch (alignment) {
    case Alignment::Left:
        for (ReportElement *e : elements)
            e->rect.moveLeft(first.rect.left());
        break;
    case Alignment::Right:
        for (ReportElement *e : elements)
            e->rect.moveRight(first.rect.right());
        break;
    case Alignment::Top:
        for (ReportElement *e : elements)
            e->rect.moveTop(first.rect.top());
        break;
    case Alignment::Bottom:
        for (ReportElement *e : elements)
            e->rect.moveBottom(first.rect.bottom());
        break;
    case Alignment::CenterHorizontally:
        for (ReportElement *e : elements)
            e->rect.moveLeft(first.rect.center().x() - e->rect.width() / 2);
        break;
    case Alignment::CenterVertically:
        for (ReportElement *e : elements)
            e->rect.moveTop(first.rect.center().y() - e->rect.height() / 2);
        break;
    case Alignment::CenterInBandHorizontally: {
        const double width = report_->page.BandWidth();
        // Whole units: an element 101 wide in a band of 700 goes to 300, rounded from 299.5.
        for (ReportElement *e : elements)
            e->rect.moveLeft(std::round((width - e->rect.width()) / 2));
        break;
    }
    case Alignment::CenterInBandVertically:
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i]->rect.moveTop(
                std::round((report_->bands[size_t(bandsOf[i])].height - elements[i]->rect.height()) / 2));
        break;
    case Alignment::SpaceHorizontally:
    case Alignment::SpaceVertically: {
        // The outer two elements keep their places, so it takes a third one to have something to
        // distribute.
        if (elements.size() < 3)
            break;
        const bool horizontal = alignment == Alignment::SpaceHorizontally;
        std::vector<ReportElement *> sorted = elements;
        std::sort(sorted.begin(), sorted.end(), [&](ReportElement *a, ReportElement *b) {
            return horizontal ? a->rect.left() < b->rect.left() : a->rect.top() < b->rect.top();
        });
        double total = 0;
        for (ReportElement *e : sorted)
            total += horizontal ? e->rect.width() : e->rect.height();
        const double start = horizontal ? sorted.front()->rect.left() : sorted.front()->rect.top();
        const double end = horizontal ? sorted.back()->rect.right() : sorted.back()->rect.bottom();
        // Lefts 0, 30 and 90 with widths 20, 30 and 10 span 100 and fill 60, so the gap is 20 and
        // the new lefts are 0, 40 and 90. Overlapping elements can make the gap negative.
        const double gap = (end - start - total) / double(sorted.size() - 1);
        double at = start;
        for (ReportElement *e : sorted) {
            if (horizontal) {
                // Just the stored place is rounded; the running position keeps its fraction, so
                // rounding errors do not add up.
                e->rect.moveLeft(std::round(at));
                at += e->rect.width() + gap;
            } else {
                e->rect.moveTop(std::round(at));
                at += e->rect.height() + gap;
            }
        }
        break;
    }
    }
    Modified();
    EmitSelection();
}

void ReportDesigner::SetTextAlignment(Qt::Alignment alignment)
{
    // Replaces the horizontal bits alone, so a vertically centred text stays so when it goes from
    // left to right.
    EachSelected([&](ReportElement &e) { e.alignment = (e.alignment & ~Qt::AlignHorizontal_Mask) | alignment; });
}

void ReportDesigner::SetBold(bool on)
{
    EachSelected([&](ReportElement &e) { e.font.bold = on; });
}

void ReportDesigner::SetItalic(bool on)
{
    EachSelected([&](ReportElement &e) { e.font.italic = on; });
}

void ReportDesigner::SetUnderline(bool on)
{
    EachSelected([&](ReportElement &e) { e.font.underline = on; });
}

void ReportDesigner::SetFontFamily(const QString &family)
{
    if (!family.isEmpty())
        EachSelected([&](ReportElement &e) { e.font.family = family; });
}

void ReportDesigner::SetFontSize(double points)
{
    // A size outside 1 to 500 is ignored and leaves the report unmarked.
    if (points >= 1 && points <= 500)
        EachSelected([&](ReportElement &e) { e.font.size = points; });
}

void ReportDesigner::MoveSelection(double dx, double dy)
{
    EachSelected([&](ReportElement &e) {
        e.rect.translate(dx, dy);
        // Each element stops at the band's left and top edges by itself: one at x = 3 moved by -5
        // ends at 0. The right and bottom are not limited.
        e.rect.moveTopLeft(QPointF(std::max(0.0, e.rect.left()), std::max(0.0, e.rect.top())));
    });
}

void ReportDesigner::ResizeSelection(double dw, double dh)
{
    EachSelected([&](ReportElement &e) {
        // Shrinking stops at MinimumSize, so a large negative step cannot turn the rectangle
        // inside out. The top left corner stays put.
        e.rect.setWidth(std::max(MinimumSize, e.rect.width() + dw));
        e.rect.setHeight(std::max(MinimumSize, e.rect.height() + dh));
    });
}

} // namespace tavrin
