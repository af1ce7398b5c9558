#include "components/grid/TavrinDBgrid.h"
#include "platform/core/Profile.h"

#include <QDir>
#include <QFileInfo>

#include "components/grid/DesktopColor.h"
#include "components/grid/RecordLink.h"
#include "framework/controls/USSegur.h"
#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/core/Library.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/MessageBox.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStyledItemDelegate>

namespace tavrin {

/// Paints every cell in the grid's colours and leaves editing to the grid's own delegate.
class TavrinGridDelegate : public QStyledItemDelegate {
public:
    TavrinGridDelegate(TTavrinDBgrid &grid, QAbstractItemDelegate *editing)
        : QStyledItemDelegate(&grid), grid_(grid), editing_(editing)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TTavrinDBgrid::CellColors colors = grid_.ColorsOf(index.row(), index.column());
        painter->fillRect(option.rect, colors.background);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            const QRect area = option.rect.adjusted(3, 0, -3, 0);
            painter->setPen(colors.text);
            painter->setFont(option.font);
            painter->drawText(area, int(alignment | Qt::AlignVCenter),
                              option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
        }
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(colors.text, 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return editing_->createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        editing_->setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        editing_->setModelData(editor, model, index);
    }

private:
    TTavrinDBgrid &grid_;
    QAbstractItemDelegate *editing_;
};

/// Titles in the grid's title fonts: bold and black once the pointer has been over one, and the lit link title
/// blue, bold and underlined.
class TavrinGridHeader : public QHeaderView {
public:
    explicit TavrinGridHeader(TTavrinDBgrid &grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setMouseTracking(true);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        QFont font = this->font();
        QColor color = palette().color(QPalette::ButtonText);
        if (grid_.restored_) {
            font.setBold(true);
            color = Qt::black;
        }
        if (grid_.lit_ == logicalIndex) {
            font.setBold(true);
            font.setUnderline(true);
            color = QColor(0, 0, 255);
        }
        painter->setFont(font);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.text =
            model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.palette.setColor(QPalette::ButtonText, color);
        if (model()) {
            const QVariant background = model()->headerData(logicalIndex, Qt::Horizontal, Qt::BackgroundRole);
            if (background.canConvert<QColor>() && background.value<QColor>().isValid()) {
                option.palette.setColor(QPalette::Button, background.value<QColor>());
                option.palette.setColor(QPalette::Window, background.value<QColor>());
            }
        }
        const int visual = visualIndex(logicalIndex);
        option.position = count() == 1            ? QStyleOptionHeader::OnlyOneSection
                          : visual == 0           ? QStyleOptionHeader::Beginning
                          : visual == count() - 1 ? QStyleOptionHeader::End
                                                  : QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }

private:
    TTavrinDBgrid &grid_;
};

namespace {

QString QuotedLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

TTavrinDBgrid::TTavrinDBgrid(QWidget *parent)
    : TDBGrid(parent), colorA_(Qt::white), colorB_(QColor::fromRgb(SystemColor::InfoBk)),
      colorF_(QColor::fromRgb(SystemColor::Highlight)), designing_(IsDesignTime())
{
    setItemDelegate(new TavrinGridDelegate(*this, itemDelegate()));
    auto *header = new TavrinGridHeader(*this);
    setHorizontalHeader(header);
    header->viewport()->installEventFilter(this);
    header->viewport()->setMouseTracking(true);
    // The current row is painted apart, so a move of the cursor repaints the page.
    connect(&Model(), &DataSetModel::CurrentRowChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&Model(), &QAbstractItemModel::modelReset, this, [this] {
        lit_.reset();
        horizontalHeader()->viewport()->update();
    });
}

TTavrinDBgrid::~TTavrinDBgrid() = default;

void TTavrinDBgrid::SetColor(const QColor &color)
{
    color_ = color;
    viewport()->update();
}

void TTavrinDBgrid::SetColumnColor(int column, const QColor &color)
{
    if (color.isValid())
        columnColors_[column] = color;
    else
        columnColors_.erase(column);
    viewport()->update();
}

QColor TTavrinDBgrid::ColumnColor(int column) const
{
    const auto found = columnColors_.find(column);
    return found != columnColors_.end() ? found->second : color_;
}

void TTavrinDBgrid::EstablecerColores(bool desactivar, QChar tipo, const QVariant &color)
{
    switch (tipo.unicode()) {
    case u'A':
        colorA_ = ColorFromValue(color);
        break;
    case u'B':
        colorB_ = ColorFromValue(color);
        break;
    case u'F':
        colorF_ = ColorFromValue(color);
        break;
    case u'G':
        if (desactivar) {
            colorA_ = colorB_ = QColor::fromRgb(SystemColor::InfoBk);
        } else {
            colorA_ = Qt::white;
            colorB_ = QColor::fromRgb(SystemColor::InfoBk);
            colorF_ = QColor::fromRgb(SystemColor::Highlight);
        }
        break;
    default:
        break;
    }
    viewport()->update();
}

TTavrinDBgrid::CellColors TTavrinDBgrid::ColorsOf(int row, int column) const
{
    const TDataSet *dataSet = Model().DataSet();
    const bool current = dataSet && dataSet->Position() == row;
    const QColor own = ColumnColor(column);
    const QColor window = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    const bool white = own.isValid() && own.rgb() == 0xFFFFFFFF;
    if (!white) {
        const QColor background = own.isValid() ? own : window;
        return {background, current ? QColor::fromRgb(SystemColor::WindowText) : text};
    }
    if (current)
        return {colorF_, QColor::fromRgb(SystemColor::HighlightText)};
    // Record numbers count from 1: the first row is odd.
    const bool odd = (row + 1) % 2 == 1;
    return {odd ? colorA_ : colorB_, text};
}

void TTavrinDBgrid::CrearVinculos(const QStringList &campos, const QVariant &vinculos)
{
    if (vinculos.typeId() != QMetaType::QVariantList && vinculos.typeId() != QMetaType::QStringList)
        throw ConversionError(QStringLiteral("Los vínculos no son un arreglo de valores"));
    const QVariantList links = vinculos.toList();
    if (designing_ || links.size() != campos.size() || campos.isEmpty() || campos.size() > 256)
        return;
    vincular_ = true;
    for (qsizetype index = 0; index < campos.size(); ++index) {
        campos_.append(campos[index]);
        paths_.append(links[index].toString());
    }
}

bool TTavrinDBgrid::LinksActive() const
{
    return vincular_ && !designing_ && isVisible();
}

QString TTavrinDBgrid::LinkFilter(int column) const
{
    const TField *field = Model().FieldOf(column);
    if (!field)
        return {};
    const QString text = field->Text();
    if (text.isEmpty())
        return {};
    // A text value is a quoted literal, so that what a record holds can never become part of the condition.
    const QString value = IsNumberType(field->DataType()) ? text : QuotedLiteral(text);
    return QStringLiteral(" AND ") + field->FieldName() + QStringLiteral(" = ") + value;
}

void TTavrinDBgrid::LlamarVinculo(int column)
{
    if (!LinksActive() || column < 0)
        return;
    const TField *field = Model().FieldOf(column);
    const QString name = field ? field->FieldName() : Model().ShownColumns().at(std::size_t(column)).fieldName;
    qsizetype found = -1;
    for (qsizetype index = 0; index < campos_.size(); ++index) {
        if (campos_[index].compare(name, Qt::CaseInsensitive) == 0) {
            found = index;
            break;
        }
    }
    if (found < 0)
        return;
    const QString link = paths_[found];
    const QString filter = LinkFilter(column);

    if (RecordLink::IsWebLink(link))
        RecordLink::OpenWebLink(link, filter, window());
    else
        RecordLink::StartProgramLink(link, filter);
}

void TTavrinDBgrid::EditorCreated(QLineEdit &editor)
{
    TDBGrid::EditorCreated(editor);
    OnEditorCreated(editor);
}

void TTavrinDBgrid::RestaurarFuentes()
{
    restored_ = true;
}

void TTavrinDBgrid::HoverTitle(int column)
{
    RestaurarFuentes();
    lit_.reset();
    if (const TField *field = Model().FieldOf(column)) {
        for (const QString &name : std::as_const(campos_)) {
            if (name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
                lit_ = column;
                break;
            }
        }
    }
    horizontalHeader()->viewport()->update();
}

bool TTavrinDBgrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseMove && LinksActive()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int column = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
            if (column >= 0)
                HoverTitle(column);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Only the right button alone: no other button held, no modifier key.
            if (mouse->button() == Qt::RightButton && mouse->buttons() == Qt::RightButton
                && mouse->modifiers() == Qt::NoModifier) {
                const int column = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
                Guarded([&] { LlamarVinculo(column); });
            }
        }
    }
    return TDBGrid::eventFilter(watched, event);
}

void TTavrinDBgrid::LeerColores(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    const Profile textos(path);
    if (textos.ReadSection(u"GRILLA").isEmpty())
        return;
    EstablecerColores(false, u'F', textos.ReadString(u"GRILLA", u"colorFoco"));
    EstablecerColores(false, u'A', textos.ReadString(u"GRILLA", u"colorFilaA"));
    EstablecerColores(false, u'B', textos.ReadString(u"GRILLA", u"colorFilaB"));
}

void TTavrinDBgrid::GuardarColores(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Profile textos(path);
    textos.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaA"), ColorToText(ColorFilaA()));
    textos.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFilaB"), ColorToText(ColorFilaB()));
    textos.WriteString(QStringLiteral("GRILLA"), QStringLiteral("ColorFoco"), ColorToText(ColorFoco()));
}

bool TTavrinDBgrid::ElegirColor(QChar kind, const QColor &chosen, QWidget *parent)
{
    QColor colour = chosen;
    if (!colour.isValid()) {
        const QColor current = kind == u'F' ? ColorFoco() : kind == u'A' ? ColorFilaA() : ColorFilaB();
        QColorDialog dialog(current, parent);
        dialog.setWindowTitle(QStringLiteral("Color de la grilla"));
        if (ShowModal(dialog) != QDialog::Accepted)
            return false;
        colour = dialog.selectedColor();
    }
    EstablecerColores(false, kind, colour);
    return true;
}

} // namespace tavrin
