#include "platform/report/ReportDesigner.h"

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

constexpr double HandleSize = 6;
constexpr double MinimumSize = 5;

QString ElementCaption(const ReportElement &element)
{
    switch (element.kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
        return element.text;
    case ElementKind::DataField:
    case ElementKind::DataRichText:
    case ElementKind::DataImage:
        return QStringLiteral("[%1%2]").arg(element.dataSet.isEmpty() ? QString() : element.dataSet + u'.',
                                            element.field);
    case ElementKind::Expression:
        return QStringLiteral("{%1}").arg(element.text);
    case ElementKind::SystemField:
        return element.text + u'[' + SystemDataName(element.system) + u']';
    case ElementKind::RichText: {
        QTextDocument document;
        document.setHtml(element.text);
        return document.toPlainText();
    }
    case ElementKind::Image:
        return element.picture.isEmpty() ? ElementKindName(element.kind) : QString();
    default:
        return {};
    }
}

} // namespace

class BandItem : public QGraphicsItem {
public:
    BandItem(ReportDesigner &designer, int band) : designer_(designer), band_(band) { setZValue(-1); }
    QRectF boundingRect() const override
    {
        const ReportBand &band = designer_.report_->bands[size_t(band_)];
        return QRectF(0, designer_.BandTop(band_), designer_.report_->page.BandWidth(),
                      designer_.NameHeight() + band.height);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ReportBand &band = designer_.report_->bands[size_t(band_)];
        const QRectF whole = boundingRect();
        if (designer_.showBandNames) {
            const QRectF strip(whole.left(), whole.top(), whole.width(), designer_.NameHeight());
            painter->fillRect(strip,
                              designer_.selectedBand_ == band_ ? QColor(0x9c, 0xb8, 0xd8) : QColor(0xc0, 0xc0, 0xc0));
            painter->setPen(Qt::black);
            painter->setFont(designer_.bandNameFont);
            QString caption = band.name + QStringLiteral(" (") + BandTypeName(band.type) + u')';
            if (band.type == BandType::GroupHeader && !band.expression.isEmpty())
                caption += QStringLiteral(": ") + band.expression;
            if (!band.parent.isEmpty())
                caption += QStringLiteral(" ← ") + band.parent;
            painter->drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        }
        const QRectF body = designer_.BandBody(band_);
        painter->fillRect(body, Qt::white);
        if (designer_.gridX >= 2 && designer_.gridY >= 2 && designer_.zoom_ >= 50) {
            painter->setPen(QColor(0xc8, 0xc8, 0xc8));
            for (double y = body.top(); y < body.bottom(); y += designer_.gridY * 2)
                for (double x = body.left(); x < body.right(); x += designer_.gridX * 2)
                    painter->drawPoint(QPointF(x, y));
        }
        painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 0, Qt::DashLine));
        painter->drawLine(body.bottomLeft(), body.bottomRight());
    }
    int Band() const { return band_; }

private:
    ReportDesigner &designer_;
    int band_;
};

class ElementItem : public QGraphicsItem {
public:
    ElementItem(ReportDesigner &designer, ElementRef ref) : designer_(designer), ref_(ref) {}
    ReportElement &Element() const
    {
        return designer_.report_->bands[size_t(ref_.band)].elements[size_t(ref_.element)];
    }
    QRectF Rect() const { return Element().rect.translated(designer_.BandBody(ref_.band).topLeft()); }
    QRectF boundingRect() const override { return Rect().adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize); }
    const ElementRef &Ref() const { return ref_; }
    bool Selected() const { return designer_.selected_.count(ref_) > 0; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ReportElement &e = Element();
        const QRectF r = Rect();
        painter->save();
        painter->setClipRect(r.adjusted(-1, -1, 1, 1));
        if (!e.transparent)
            painter->fillRect(r, e.color);
        switch (e.kind) {
        case ElementKind::Shape: {
            painter->setPen(QPen(e.penColor, e.penWidth, e.penStyle));
            painter->setBrush(e.brushStyle == Qt::NoBrush ? QBrush() : QBrush(e.brushColor, e.brushStyle));
            switch (e.shape) {
            case ShapeKind::Rectangle:
                painter->drawRect(r);
                break;
            case ShapeKind::Circle:
                painter->drawEllipse(r);
                break;
            case ShapeKind::HorizontalLine:
                painter->drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
                break;
            case ShapeKind::VerticalLine:
                painter->drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                break;
            case ShapeKind::TopBottomLines:
                painter->drawLine(r.topLeft(), r.topRight());
                painter->drawLine(r.bottomLeft(), r.bottomRight());
                break;
            case ShapeKind::LeftRightLines:
                painter->drawLine(r.topLeft(), r.bottomLeft());
                painter->drawLine(r.topRight(), r.bottomRight());
                break;
            }
            break;
        }
        case ElementKind::Image:
            if (!e.picture.isEmpty()) {
                const QImage image = QImage::fromData(e.picture);
                if (e.stretchPicture)
                    painter->drawImage(r, image);
                else
                    painter->drawImage(QRectF(r.topLeft(), QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio)),
                                       image);
                break;
            }
            [[fallthrough]];
        default: {
            painter->setFont(e.font.Font());
            painter->setPen(e.font.color);
            const int flags = int(e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop
                              | (e.kind == ElementKind::Memo || e.kind == ElementKind::RichText ? Qt::TextWordWrap : 0);
            painter->drawText(r, flags, ElementCaption(e));
            if (e.kind == ElementKind::DataImage || e.kind == ElementKind::Chart) {
                painter->setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
                painter->drawLine(r.topLeft(), r.bottomRight());
                painter->drawLine(r.topRight(), r.bottomLeft());
            }
            break;
        }
        }
        painter->restore();
        if (e.frame.Any()) {
            painter->setPen(QPen(e.frame.color, e.frame.width, e.frame.style));
            if (e.frame.left)
                painter->drawLine(r.topLeft(), r.bottomLeft());
            if (e.frame.right)
                painter->drawLine(r.topRight(), r.bottomRight());
            if (e.frame.top)
                painter->drawLine(r.topLeft(), r.topRight());
            if (e.frame.bottom)
                painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        if (designer_.showComponentFrames) {
            painter->setPen(QPen(designer_.componentFrameColor, 0, designer_.componentFrameStyle));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r);
        }
        if (Selected()) {
            painter->setPen(QPen(QColor(0, 0, 0xa0), 0));
            painter->setBrush(QColor(0, 0, 0xa0));
            const double s = HandleSize / std::max(0.25, designer_.zoom_ / 100.0);
            for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                painter->drawRect(QRectF(corner - QPointF(s / 2, s / 2), QSizeF(s, s)));
        }
    }

private:
    ReportDesigner &designer_;
    ElementRef ref_;
};

ReportDesigner::ReportDesigner(QWidget *parent) : QGraphicsView(parent)
{
    setScene(&scene_);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    verticalScrollBar()->setSingleStep(38);
}

ReportDesigner::~ReportDesigner()
{
    scene_.clear();
}

void ReportDesigner::SetReport(ReportDefinition *report)
{
    report_ = report;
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
    rubber_ = nullptr;
    scene_.clear();
    bands_.clear();
    order_.clear();
    if (!report_)
        return;
    for (size_t i = 0; i < report_->bands.size(); ++i)
        order_.push_back(int(i));
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        auto rank = [&](int index) {
            switch (report_->bands[size_t(index)].type) {
            case BandType::PageHeader:
                return 0;
            case BandType::Title:
                return 1;
            case BandType::ColumnHeader:
                return 2;
            case BandType::GroupHeader:
                return 3;
            case BandType::Detail:
            case BandType::SubDetail:
            case BandType::Child:
                return 4;
            case BandType::GroupFooter:
                return 5;
            case BandType::Summary:
                return 6;
            case BandType::PageFooter:
                return 7;
            }
            return 4;
        };
        return rank(a) < rank(b);
    });
    for (int band : order_) {
        auto *item = new BandItem(*this, band);
        scene_.addItem(item);
        bands_.push_back(item);
        const auto &elements = report_->bands[size_t(band)].elements;
        for (size_t e = 0; e < elements.size(); ++e) {
            auto *element = new ElementItem(*this, {band, int(e)});
            element->setZValue(double(e));
            scene_.addItem(element);
        }
    }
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
    const double left = report_->page.leftMm * UnitsPerMm;
    scene_.setSceneRect(QRectF(-left, -20, width + 2 * left, std::max(height + 40, 200.0)));
    viewport()->update();
}

double ReportDesigner::BandTop(int band) const
{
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
    return report_->bands[size_t(ref.band)].elements[size_t(ref.element)].rect.translated(BandBody(ref.band).topLeft());
}

int ReportDesigner::BandAt(QPointF point) const
{
    if (!report_)
        return -1;
    for (int band : order_) {
        const QRectF whole(0, BandTop(band), report_->page.BandWidth(),
                           NameHeight() + report_->bands[size_t(band)].height);
        if (whole.contains(point))
            return band;
    }
    return -1;
}

ElementItem *ReportDesigner::ElementAt(QPointF point) const
{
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
    selected_ = refs;
    Modified();
    EmitSelection();
}

void ReportDesigner::EachSelected(const std::function<void(ReportElement &)> &change)
{
    if (selected_.empty())
        return;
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
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it) {
        auto &elements = report_->bands[size_t(it->band)].elements;
        elements.erase(elements.begin() + it->element);
    }
    Reselect({});
}

void ReportDesigner::BringToFront()
{
    std::set<ElementRef> moved;
    std::map<int, std::vector<int>> byBand;
    for (const ElementRef &ref : selected_)
        byBand[ref.band].push_back(ref.element);
    for (auto &[band, indexes] : byBand) {
        auto &elements = report_->bands[size_t(band)].elements;
        std::vector<ReportElement> front;
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            front.insert(front.begin(), elements[size_t(*it)]);
            elements.erase(elements.begin() + *it);
        }
        for (ReportElement &element : front) {
            elements.push_back(element);
            moved.insert({band, int(elements.size()) - 1});
        }
    }
    Reselect(moved);
}

void ReportDesigner::SendToBack()
{
    std::set<ElementRef> moved;
    std::map<int, std::vector<int>> byBand;
    for (const ElementRef &ref : selected_)
        byBand[ref.band].push_back(ref.element);
    for (auto &[band, indexes] : byBand) {
        auto &elements = report_->bands[size_t(band)].elements;
        std::vector<ReportElement> back;
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            back.insert(back.begin(), elements[size_t(*it)]);
            elements.erase(elements.begin() + *it);
        }
        elements.insert(elements.begin(), back.begin(), back.end());
        for (size_t i = 0; i < back.size(); ++i)
            moved.insert({band, int(i)});
    }
    Reselect(moved);
}

void ReportDesigner::Align(Alignment alignment)
{
    if (selected_.empty())
        return;
    std::vector<ReportElement *> elements = SelectedElements();
    std::vector<int> bandsOf;
    for (const ElementRef &ref : selected_)
        bandsOf.push_back(ref.band);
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
        const double gap = (end - start - total) / double(sorted.size() - 1);
        double at = start;
        for (ReportElement *e : sorted) {
            if (horizontal) {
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
    if (points >= 1 && points <= 500)
        EachSelected([&](ReportElement &e) { e.font.size = points; });
}

void ReportDesigner::MoveSelection(double dx, double dy)
{
    EachSelected([&](ReportElement &e) {
        e.rect.translate(dx, dy);
        e.rect.moveTopLeft(QPointF(std::max(0.0, e.rect.left()), std::max(0.0, e.rect.top())));
    });
}

void ReportDesigner::ResizeSelection(double dw, double dh)
{
    EachSelected([&](ReportElement &e) {
        e.rect.setWidth(std::max(MinimumSize, e.rect.width() + dw));
        e.rect.setHeight(std::max(MinimumSize, e.rect.height() + dh));
    });
}

namespace {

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
            const int parent = selectedBand_ >= 0 ? selectedBand_ : clicked;
            if (parent < 0)
                return;
            created.parent = report_->bands[size_t(parent)].name;
            break;
        }
        default: {
            created.type = BandType::Detail;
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
        selectedBand_ = int(report_->bands.size()) - (state == DesignState::Group ? 2 : 1);
        selected_.clear();
        Modified();
    } else {
        if (clicked < 0)
            return;
        ReportElement element = NewElement(state);
        element.name = report_->FreeName(NamePrefix(element.kind));
        const QRectF body = BandBody(clicked);
        QPointF at = Snap(point - body.topLeft());
        at.setX(std::clamp(at.x(), 0.0, std::max(0.0, body.width() - element.rect.width())));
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
    const double tolerance = HandleSize / std::max(0.25, zoom_ / 100.0);
    if (ElementItem *item = ElementAt(point)) {
        const ElementRef ref = item->Ref();
        const QRectF r = item->Rect();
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
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        selected_.clear();
    selectedBand_ = band;
    drag_ = Drag::Rubber;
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
        for (const auto &[ref, origin] : dragOrigins_) {
            QRectF &rect = report_->bands[size_t(ref.band)].elements[size_t(ref.element)].rect;
            rect.moveTopLeft(Snap(origin.topLeft() + delta));
        }
        break;
    case Drag::Resize:
        for (const auto &[ref, origin] : dragOrigins_) {
            QRectF &rect = report_->bands[size_t(ref.band)].elements[size_t(ref.element)].rect;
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
    const Drag ended = drag_;
    drag_ = Drag::None;
    if (ended == Drag::Rubber) {
        const QRectF area = rubber_ ? rubber_->rect() : QRectF();
        if (rubber_) {
            scene_.removeItem(rubber_);
            delete rubber_;
            rubber_ = nullptr;
        }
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
            for (auto it = transfers.rbegin(); it != transfers.rend(); ++it) {
                auto &elements = report_->bands[size_t(it->first.band)].elements;
                ReportElement element = elements[size_t(it->first.element)];
                const QPointF scenePoint = element.rect.topLeft() + BandBody(it->first.band).topLeft();
                element.rect.moveTopLeft(Snap(scenePoint - BandBody(it->second).topLeft()));
                element.rect.moveTop(std::max(0.0, element.rect.top()));
                elements.erase(elements.begin() + it->first.element);
                taken.emplace_back(element, it->second);
            }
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
        if (state_ != DesignState::Normal)
            SetState(DesignState::Normal);
        else
            Detach();
        return;
    default:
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
    const QRectF sheet = scene_.sceneRect().adjusted(0, 20, 0, -20);
    painter->fillRect(sheet, QColor(0xf4, 0xf4, 0xf4));
}

ReportRuler::ReportRuler(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(18);
    setFont(QFont(QStringLiteral("Sans Serif"), 6));
}

void ReportRuler::Attach(ReportDesigner *designer)
{
    if (designer_)
        disconnect(designer_, nullptr, this, nullptr);
    designer_ = designer;
    if (designer_)
        connect(designer_, &ReportDesigner::Scrolled, this, qOverload<>(&QWidget::update));
    update();
}

void ReportRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf0, 0xf0, 0xe0));
    painter.setPen(Qt::black);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (!designer_ || !designer_->Report())
        return;
    const bool inches = designer_->Report()->units == MeasureUnits::Inches;
    const double unit = inches ? UnitsPerInch : UnitsPerMm * 10;
    const double scale = designer_->Zoom() / 100.0;
    const int origin =
        mapFromGlobal(designer_->viewport()->mapToGlobal(QPoint(designer_->PageLeftInViewport(), 0))).x();
    const int subdivisions = inches ? 8 : 10;
    for (int i = 0;; ++i) {
        const double x = origin + i * unit * scale / subdivisions;
        if (x > width())
            break;
        if (x < 0)
            continue;
        const bool whole = i % subdivisions == 0;
        const int length = whole ? 10 : (i % (subdivisions / 2) == 0 ? 6 : 3);
        painter.drawLine(QPointF(x, height() - 1), QPointF(x, height() - 1 - length));
        if (whole && i > 0)
            painter.drawText(QPointF(x + 2, 8), QString::number(i / subdivisions));
    }
}

} // namespace tavrin
