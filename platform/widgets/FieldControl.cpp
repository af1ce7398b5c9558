#include "platform/widgets/FieldControl.h"

#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace tavrin {

QString DisplayTextAt(const TField &field, int row)
{
    const TDataSet &dataSet = field.DataSet();
    // A plain column is read straight from its store; a field that computes its text needs its row made current
    // for a moment, which nobody sees.
    if (field.Kind() == FieldKind::Data && !field.OnGetText)
        return field.FormatValue(dataSet.ValueAt(row, field));
    const TDataSet::Peek peek(dataSet, row);
    return field.DisplayText();
}

TFieldControl::TFieldControl(QWidget &widget) : widget_(widget)
{
    link_.OnDataChange = [this] { Show(); };
    link_.OnActiveChange = [this] {
        Show();
        LinkChanged();
    };
    link_.OnLayoutChange = [this] { Show(); };
    link_.OnUpdateData = [this] {
        if (TField *field = link_.Field())
            StoreValue(*field);
    };
    link_.OnFocusControl = [this](TField &) { widget_.setFocus(Qt::OtherFocusReason); };
}

TFieldControl::~TFieldControl() = default;

void TFieldControl::SetDataSource(TDataSource *source)
{
    link_.SetDataSource(source);
    Show();
    LinkChanged();
}

void TFieldControl::SetDataField(const QString &name)
{
    link_.SetFieldName(name);
    Show();
    LinkChanged();
}

void TFieldControl::SetReadOnlyData(bool readOnly)
{
    link_.SetReadOnly(readOnly);
}

bool TFieldControl::BeginChange()
{
    if (link_.Editing() && link_.CanModify())
        return true;
    changing_ = true;
    bool editing = false;
    const bool ended = Guarded([&] { editing = link_.Edit(); });
    changing_ = false;
    return ended && editing;
}

void TFieldControl::Changed()
{
    if (!BeginChange()) {
        Show();
        return;
    }
    link_.SetModified();
}

bool TFieldControl::CommitTyped()
{
    if (!link_.Modified())
        return true;
    try {
        link_.UpdateRecord();
        return true;
    } catch (const Abort &) {
        return false;
    } catch (const std::exception &error) {
        TellRefusal(MessageOf(error));
        return false;
    }
}

void TFieldControl::Leave(const QFocusEvent &event)
{
    // Another window taking the focus, or a menu opening, is not the user leaving the control.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason || telling_)
        return;
    if (!link_.Modified())
        return;
    try {
        link_.UpdateRecord();
    } catch (const Abort &) {
    } catch (const std::exception &error) {
        // The focus is still moving; the message waits until it has arrived, then the focus comes back here.
        QTimer::singleShot(0, &widget_, [this, message = MessageOf(error)] { TellRefusal(message); });
    }
}

void TFieldControl::TellRefusal(const QString &message)
{
    if (telling_)
        return;
    telling_ = true;
    ShowMessageBox(message, MessageKind::Error, unsigned(MessageButton::Ok), {}, widget_.window());
    telling_ = false;
    widget_.activateWindow();
    widget_.setFocus(Qt::OtherFocusReason);
}

void TFieldControl::Refresh()
{
    link_.Reset();
    Show();
}

void TFieldControl::Show()
{
    if (changing_)
        return;
    Guarded([this] { ShowValue(link_.Active() ? link_.Field() : nullptr); });
}

} // namespace tavrin
