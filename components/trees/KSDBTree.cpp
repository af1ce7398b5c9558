/*
 * Turns the rows of a linked dataset into tree nodes by parent key and keeps the tree's selection
 * and the dataset's current record in step. Dataset notifications reach Construir, SelectCurrent
 * and RecordChanged through the link, while mouse and key releases reach the dataset through
 * ChooseNode. ReadLevels does the building for both Construir and Expanding, and MakeNode
 * registers nodes in the lookup lists that the other methods search. Two flags break the feedback
 * loops: construyendo_ during a build and clicking_ while the tree moves the dataset. The field
 * names must be set before the dataset is opened, since setting them does not rebuild.
 */
#include "components/trees/KSDBTree.h"

#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSvgRenderer>

namespace tavrin {

namespace {

// Picture numbers run from 0 to 8; ReadLevels uses 8 for inactive records, so the strip must hold
// at least that many.
constexpr int ImageCount = 9;
constexpr int ImageSize = 16;

/// The records read for one build: for each parent key, the rows under it in the dataset's order.
struct Row {
    qint32 key;
    QString text;
    int level;
    bool active;
};

} // namespace

// Rows are stored once in dataset order, and children maps a parent key's text to indices into
// them, so finding a node's children is one hash lookup.
struct TKSDBTree::Level {
    QHash<QString, std::vector<int>> children;
    std::vector<Row> rows;
    bool textParent = false;
};

TKSDBTree::TKSDBTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(ImageSize, ImageSize));
    setUniformRowHeights(true);
    // Closing the dataset does not clear the tree: the old nodes stay until the next build.
    link_.OnActiveChange = [this] {
        if (link_.Active())
            Guarded([this] { Construir(); });
    };
    link_.OnDataSetChange = [this] { Guarded([this] { Construir(); }); };
    link_.OnScroll = [this] { Guarded([this] { SelectCurrent(); }); };
    link_.OnRecordChange = [this](TField *field) { Guarded([&] { RecordChanged(field); }); };
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *node) { Guarded([&] { Expanding(node); }); });
}

TKSDBTree::~TKSDBTree() = default;

void TKSDBTree::SetDataSource(TDataSource *source)
{
    link_.SetDataSource(source);
}

void TKSDBTree::SetInicio(int inicio)
{
    if (inicio == inicio_)
        return;
    inicio_ = inicio;
    if (link_.Active())
        Construir();
}

// The pixmaps are rendered on first use and kept; the const_cast lets this const method fill that
// cache. Numbers outside the strip are clamped, so 12 gives picture 8 and -1 gives picture 0.
QIcon TKSDBTree::Image(int index, int selected) const
{
    auto &images = const_cast<std::vector<QPixmap> &>(images_);
    if (images.empty()) {
        // The pictures come side by side in one strip, 16 pixels each.
        QSvgRenderer strip(QStringLiteral(":/pictures/Hojas.svg"));
        for (int image = 0; image < ImageCount; ++image) {
            QPixmap pixmap(ImageSize, ImageSize);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            // The window selects one slice of the strip: picture 3 maps x 48 to 64 onto the 16
            // pixels of the pixmap, and the rest of the drawing falls outside.
            painter.setWindow(image * ImageSize, 0, ImageSize, ImageSize);
            painter.setViewport(0, 0, ImageSize, ImageSize);
            strip.render(&painter, QRectF(0, 0, ImageSize * ImageCount, ImageSize));
            images.push_back(pixmap);
        }
    }
    QIcon icon;
    icon.addPixmap(images[std::size_t(std::clamp(index, 0, ImageCount - 1))], QIcon::Normal);
    icon.addPixmap(images[std::size_t(std::clamp(selected, 0, ImageCount - 1))], QIcon::Selected);
    return icon;
}

// The roles keep the numbers as given, before Image clamps them, because a number cannot be read
// back from the icon.
void TKSDBTree::SetImages(QTreeWidgetItem &node, int image, int selected)
{
    node.setData(0, ImageRole, image);
    node.setData(0, SelectedImageRole, selected);
    node.setIcon(0, Image(image, selected));
}

// The parent item, or the tree when parent is null, owns the new node. levelKeys_ and levelNodes_
// grow together, so one index serves both, and firstByKey_ keeps the earliest node when a key
// repeats.
QTreeWidgetItem *TKSDBTree::MakeNode(QTreeWidgetItem *parent, qint32 key, const QString &text)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    // The expander shows even without children, which lets the user open a node whose level was
    // not read and so reach Expanding.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    levelKeys_.append(QString::number(key));
    levelNodes_.append(node);
    if (!firstByKey_.contains(key))
        firstByKey_.insert(key, node);
    return node;
}

void TKSDBTree::Construir()
{
    if (construyendo_ || clicking_)
        return;
    TDataSet *dataSet = link_.DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    {
        // The flag stays set until the guard has called EnableControls, so notifications sent from
        // there cannot start another build. The filter guard, declared later, runs earlier, while
        // controls are still disabled. Both also run when reading throws.
        construyendo_ = true;
        dataSet->DisableControls();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto done = qScopeGuard([&] {
            dataSet->EnableControls();
            QApplication::restoreOverrideCursor();
            construyendo_ = false;
        });
        // clear() deletes the items, so the lists holding raw pointers to them must be emptied
        // with it.
        clear();
        levelKeys_.clear();
        levelNodes_.clear();
        firstByKey_.clear();
        gStFiltro = dataSet->Filter();
        // Each level reads every record, whatever filter the dataset had; the filter text is kept.
        const auto restore = qScopeGuard([&] {
            if (dataSet->Filter() != gStFiltro)
                dataSet->SetFilter(gStFiltro);
        });
        if (dataSet->Filtered())
            dataSet->SetFiltered(false);
        ReadLevels(inicio_, nullptr, {});
    }
    // This has to come after the block, because SelectCurrent returns at once while construyendo_
    // is set.
    SelectCurrent();
}

// path holds the keys above parentKey, topmost first and without parentKey itself. A null parent
// puts the nodes at the top of the tree.
void TKSDBTree::ReadLevels(qint32 parentKey, QTreeWidgetItem *parent, std::vector<qint32> path)
{
    TDataSet &dataSet = *link_.DataSet();
    const TField &keyField = dataSet.FieldByName(campoLlave_);
    const TField &parentField = dataSet.FieldByName(campoBusqueda_);
    const TField &displayField = dataSet.FieldByName(campoDespliegue_);
    // These three fields are looked up with OnDemand alone, so other datasets need not have them.
    const TField *levelField = onDemand_ ? &dataSet.FieldByName(QStringLiteral("num_nive")) : nullptr;
    const TField *movesField = onDemand_ ? &dataSet.FieldByName(QStringLiteral("per_movi")) : nullptr;
    const TField *activeField = onDemand_ ? &dataSet.FieldByName(QStringLiteral("est_acti")) : nullptr;

    // One pass over the records: each level then takes its rows from the group of its parent key, so the build costs
    // the same per node however large the tree.
    Level level;
    level.textParent = IsTextType(parentField.DataType());
    const int count = dataSet.RowCount();
    level.rows.reserve(std::size_t(count));
    for (int position = 0; position < count; ++position) {
        const QVariant key = dataSet.ValueAt(position, keyField);
        const QVariant parentValue = dataSet.ValueAt(position, parentField);
        Row row;
        row.key = IsTextType(keyField.DataType()) ? TextToInteger(Trim(ToText(key))) : ToInteger(key);
        row.text = ToText(dataSet.ValueAt(position, displayField));
        row.level = levelField ? ToInteger(dataSet.ValueAt(position, *levelField)) : 0;
        row.active = !onDemand_
                     || (ToText(dataSet.ValueAt(position, *movesField)) == u"S"
                         && ToText(dataSet.ValueAt(position, *activeField)) == u"N");
        // A record without a parent value joins no group and gets no node, even when Inicio is 0.
        if (HasValue(parentValue)) {
            const QString group = level.textParent ? ToText(parentValue) : QString::number(ToLargeInteger(parentValue));
            // The size before push_back is the index this row is about to take, so the two
            // statements must keep their order.
            level.children[group].push_back(int(level.rows.size()));
        }
        level.rows.push_back(row);
    }

    // The levels are read depth first, each one making all its nodes before reading the level below the first.
    struct Frame {
        QTreeWidgetItem *parent;
        std::vector<QTreeWidgetItem *> made;
        std::size_t next = 0;
        std::vector<qint32> path;
    };
    // Makes the nodes for the children of key under node, then sets node's own picture now that it
    // is known whether it has children. With Inicio 0 and keys 5, 9 and 5 again below one another,
    // the second 5 finds itself in {0, 5, 9}: its node exists but is not read further.
    auto readOne = [&](qint32 key, QTreeWidgetItem *node, const std::vector<qint32> &above) -> std::optional<Frame> {
        const int depth = int(above.size()) + 1;
        // Data that lead back to the top, or to any node on the way down, end the walk there.
        if ((key == inicio_ && depth > 1) || std::find(above.begin(), above.end(), key) != above.end())
            return std::nullopt;
        Frame frame{node, {}, 0, above};
        frame.path.push_back(key);
        const auto found = level.children.constFind(QString::number(key));
        if (found != level.children.cend()) {
            for (const int index : *found) {
                const Row &row = level.rows[std::size_t(index)];
                QTreeWidgetItem *child = MakeNode(node, row.key, QString::number(row.key) + u' ' + row.text);
                if (onDemand_) {
                    const int image = std::min(row.level, 5);
                    SetImages(*child, image, image);
                    if (!row.active) {
                        // The mark follows the text directly, as in "12 Ventas(Inactiva)". It
                        // stays when reading the child's own level later replaces picture 8.
                        child->setText(0, Trim(child->text(0)) + QStringLiteral("(Inactiva)"));
                        SetImages(*child, 8, 8);
                    }
                }
                frame.made.push_back(child);
            }
        }
        if (node) {
            if (!frame.made.empty()) {
                SetImages(*node, std::min(depth, 5), std::min(depth, 5));
            } else {
                node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                SetImages(*node, 0, 1);
            }
        }
        return frame;
    };

    // An explicit stack replaces recursion, so a deep hierarchy cannot exhaust the call stack. If
    // 1 and 2 are at the top, 3 under 1, 5 under 3 and 4 under 2, nodes are made in the order 1,
    // 2, 3, 5, 4, which also decides the first node of a repeated key.
    std::vector<Frame> stack;
    if (auto first = readOne(parentKey, parent, path))
        stack.push_back(std::move(*first));
    int made = 0;
    while (!stack.empty()) {
        // This reference may dangle once push_back below reallocates the stack, so nothing may use
        // it after that.
        Frame &top = stack.back();
        if (top.next >= top.made.size()) {
            stack.pop_back();
            continue;
        }
        QTreeWidgetItem *node = top.made[top.next++];
        const std::vector<qint32> above = top.path;
        // Every 2000 nodes pending events are handled so that the window can repaint. User input
        // is held back, and construyendo_ turns away notifications that arrive meanwhile.
        if (++made % 2000 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (auto frame = readOne(KeyOf(*node), node, above))
            stack.push_back(std::move(*frame));
    }
}

// Reads the levels below a node that has no children yet, such as one added by InsertarNodo. Nodes
// that Construir found to be leaves show no expander. The dataset's filter is left as it is here.
void TKSDBTree::Expanding(QTreeWidgetItem *node)
{
    if (!node || node->childCount() > 0 || construyendo_ || !link_.Active())
        return;
    const qsizetype index = levelNodes_.indexOf(node);
    if (index < 0)
        return;
    std::vector<qint32> path;
    // Climbing meets the nearest ancestor first, so each key goes to the front to give the
    // topmost-first order ReadLevels expects.
    for (QTreeWidgetItem *above = node->parent(); above; above = above->parent())
        path.insert(path.begin(), KeyOf(*above));
    TDataSet &dataSet = *link_.DataSet();
    construyendo_ = true;
    dataSet.DisableControls();
    const auto done = qScopeGuard([&] {
        dataSet.EnableControls();
        construyendo_ = false;
    });
    ReadLevels(KeyOf(*node), node, path);
}

void TKSDBTree::SelectCurrent()
{
    if (construyendo_ || clicking_)
        return;
    TDataSet *dataSet = link_.DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    const TField *keyField = dataSet->FindField(campoLlave_);
    if (!keyField || keyField->IsNull())
        return;
    // The conversion must match the one in ReadLevels, or the key would miss its entry in
    // firstByKey_. An unknown key leaves the selection alone.
    const qint32 key =
        IsTextType(keyField->DataType()) ? TextToInteger(Trim(keyField->AsString())) : keyField->AsInteger();
    if (QTreeWidgetItem *node = firstByKey_.value(key)) {
        // Scrolling may expand collapsed ancestors; with signals blocked, neither that nor the new
        // current item reaches listeners.
        const QSignalBlocker quiet(this);
        setCurrentItem(node);
        scrollToItem(node);
    }
}

void TKSDBTree::RecordChanged(TField *field)
{
    if (!field || construyendo_ || clicking_ || field->FieldName().compare(campoDespliegue_, Qt::CaseInsensitive) != 0)
        return;
    if (QTreeWidgetItem *node = currentItem())
        node->setText(0, field->AsString());
}

void TKSDBTree::ChooseNode()
{
    QTreeWidgetItem *node = currentItem();
    TDataSet *dataSet = link_.DataSet();
    if (!node || !dataSet || !dataSet->Active())
        return;
    // Without the flag, the scroll caused by Locate would run SelectCurrent, which jumps to the
    // first node of the key even when the user chose a later one with the same key.
    clicking_ = true;
    const auto done = qScopeGuard([&] { clicking_ = false; });
    const TField &keyField = dataSet->FieldByName(campoLlave_);
    const qint32 key = KeyOf(*node);
    // The value sought takes the kind of the key field: text "12" for a text column, the number 12
    // otherwise.
    if (IsTextType(keyField.DataType()))
        (void)dataSet->Locate(campoLlave_, QString::number(key));
    else
        (void)dataSet->Locate(campoLlave_, key);
}

void TKSDBTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    Guarded([this] { ChooseNode(); });
}

void TKSDBTree::keyReleaseEvent(QKeyEvent *event)
{
    // The base class handles the key first, so currentItem() is already the node the key led to.
    QTreeWidget::keyReleaseEvent(event);
    Guarded([this] { ChooseNode(); });
}

// Changes the tree alone, not the dataset, so the next build drops the node unless a record backs
// it. With nothing selected and an unknown parentKey it lands at the top level. Its label is text
// as given, without the key in front.
void TKSDBTree::InsertarNodo(qint32 key, qint32 parentKey, const QString &text)
{
    QTreeWidgetItem *selected = currentItem();
    const qint32 selectedKey = selected ? KeyOf(*selected) : key;
    QTreeWidgetItem *parent = nullptr;
    if (selectedKey == parentKey)
        parent = selected;
    else if (QTreeWidgetItem *first = firstByKey_.value(parentKey))
        parent = first;
    else
        parent = selected;
    MakeNode(parent, key, text);
}

} // namespace tavrin
