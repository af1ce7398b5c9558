#include "framework/controls/SDBGrid.h"

#include "framework/controls/USGlobalFunctionClient.h"
#include "platform/core/Component.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavrin {

SDBGrid::SDBGrid(QWidget *parent) : TDBGrid(parent)
{
    normalColor_ = BackgroundOf(*this);
    // The cell editor lies inside the grid: the grid is left only when the focus goes out of both.
    new FocusWatch(
        *this, [this] { Enter(); }, [this] { Leave(); });
}

SDBGrid::~SDBGrid() = default;

void SDBGrid::SetSCharCase(TSEditCharCase charCase)
{
    charCase_ = charCase;
    if (QLineEdit *editor = CellEditor(); editor && charCase_ != TSEditCharCase::csNormal)
        editor->setText(WithCase(editor->text(), charCase_));
}

void SDBGrid::UpdateRequiredColor()
{
    auto *source = qobject_cast<SDataSource *>(DataSource());
    if (!source || !source->DataSet() || !source->DataSet()->Active())
        return;
    for (int column = 0; column < Model().columnCount(); ++column) {
        const TField *field = Model().FieldOf(column);
        if (field && !IsRequiredField(source, field->FieldName()))
            Model().SetTitleColor(column, noRequiredColor_);
    }
}

void SDBGrid::Enter()
{
    if (!IsDesignTime())
        UpdateRequiredColor();
    PaintBackground(*this, focusColor_);
    PointNavigator(DataSource());
}

void SDBGrid::Leave()
{
    PaintBackground(*this, normalColor_);
    if (!IsDesignTime())
        UpdateRequiredColor();
}

void SDBGrid::EditorCreated(QLineEdit &editor)
{
    editor.installEventFilter(this);
}

void SDBGrid::keyPressEvent(QKeyEvent *event)
{
    // A letter typed on a cell opens its editor with that letter.
    if (std::unique_ptr<QKeyEvent> turned = KeyWithCase(*event, charCase_)) {
        TDBGrid::keyPressEvent(turned.get());
        event->setAccepted(turned->isAccepted());
        return;
    }
    TDBGrid::keyPressEvent(event);
}

bool SDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == CellEditor()) {
        if (std::unique_ptr<QKeyEvent> turned = KeyWithCase(*static_cast<QKeyEvent *>(event), charCase_)) {
            QCoreApplication::sendEvent(watched, turned.get());
            return true;
        }
    }
    return TDBGrid::eventFilter(watched, event);
}

} // namespace tavrin
