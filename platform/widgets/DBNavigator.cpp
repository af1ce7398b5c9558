/*
 * Lays out a row of tool buttons and turns each click into one call on the dataset behind `link_`.
 * A click runs through `Guarded` into `BtnClick`, which picks the call by the button's position.
 * In the other direction, the link's callbacks all lead to `UpdateButtons`, which works out afresh
 * from the dataset's state which buttons are enabled. The position in the `Button` enum ties
 * everything together: the looks, the widgets and the enabled flags are all indexed by it.
 */
#include "platform/widgets/DBNavigator.h"

#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace tavrin {

namespace {

struct ButtonLook {
    const char *picture;
    const char *hint;
};

// Indexed by the value of `Button`, so a new or moved enumerator needs the same change here and in
// the `enabled` array of `UpdateButtons`.
constexpr std::array<ButtonLook, TDBNavigator::ButtonCount> looks = {{
    {"nav_first", "Primer registro"},
    {"nav_prior", "Registro anterior"},
    {"nav_next", "Registro siguiente"},
    {"nav_last", "Último registro"},
    {"nav_insert", "Insertar registro"},
    {"nav_delete", "Borrar registro"},
    {"nav_edit", "Editar registro"},
    {"nav_post", "Grabar cambios"},
    {"nav_cancel", "Cancelar cambios"},
    {"nav_refresh", "Refrescar datos"},
    {"nav_apply", "Aplicar cambios pendientes"},
    {"nav_cancel_updates", "Descartar cambios pendientes"},
}};

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < ButtonCount; ++index) {
        auto *button = new QToolButton(this);
        button->setIcon(QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(looks[index].picture))));
        button->setToolTip(QString::fromUtf8(looks[index].hint));
        button->setAccessibleName(QString::fromUtf8(looks[index].hint));
        button->setFixedSize(26, 25);
        button->setIconSize({16, 16});
        button->setAutoRaise(false);
        // The buttons act on the dataset of whatever control has the focus, so they do not take it away.
        button->setFocusPolicy(Qt::NoFocus);
        // `index` is captured by value because the loop variable is gone by the time of a click.
        connect(button, &QToolButton::clicked, this, [this, index] { Guarded([&] { BtnClick(Button(index)); }); });
        layout->addWidget(button);
        buttons_[index] = button;
    }
    // These two start hidden until a caller shows them. `UpdateButtons` changes only the enabled
    // state, so a visibility set here or later stays.
    SetButtonVisible(Button::ApplyUpdates, false);
    SetButtonVisible(Button::CancelUpdates, false);
    link_.OnActiveChange = [this] { UpdateButtons(); };
    link_.OnEditingChange = [this] { UpdateButtons(); };
    link_.OnDataSetChange = [this] { UpdateButtons(); };
    link_.OnScroll = [this] { UpdateButtons(); };
    link_.OnRecordChange = [this](TField *) { UpdateButtons(); };
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetDataSource(TDataSource *source)
{
    link_.SetDataSource(source);
    UpdateButtons();
}

void TDBNavigator::SetButtonVisible(Button button, bool visible)
{
    ButtonAt(button).setVisible(visible);
}

void TDBNavigator::BtnClick(Button button)
{
    // Callers can come here without a click, so a missing or closed dataset is checked again and
    // quietly ignored. The finer conditions of `UpdateButtons` are not repeated here.
    TDataSet *dataSet = link_.DataSet();
    if (!dataSet || !link_.Active())
        return;
    switch (button) {
    case Button::First:
        dataSet->First();
        break;
    case Button::Prior:
        dataSet->Prior();
        break;
    case Button::Next:
        dataSet->Next();
        break;
    case Button::Last:
        dataSet->Last();
        break;
    case Button::Insert:
        dataSet->Insert();
        break;
    case Button::Delete:
        // With confirmation off the box is never shown; with it on, any answer but Yes keeps the
        // record.
        if (!confirmDelete_
            || ShowMessageBox(QStringLiteral("¿Borrar el registro?"), MessageKind::Confirmation,
                              MessageButtons(MessageButton::Yes) | MessageButtons(MessageButton::No), {}, window())
                   == MessageButton::Yes)
            dataSet->Delete();
        break;
    case Button::Edit:
        dataSet->Edit();
        break;
    case Button::Post:
        dataSet->Post();
        break;
    case Button::Cancel:
        dataSet->Cancel();
        break;
    case Button::Refresh:
        dataSet->Refresh();
        break;
    case Button::ApplyUpdates:
        dataSet->ApplyUpdates(-1);
        break;
    case Button::CancelUpdates:
        dataSet->CancelUpdates();
        break;
    }
}

void TDBNavigator::UpdateButtons()
{
    const TDataSet *dataSet = link_.DataSet();
    // Every later test checks `active` first, which keeps a null dataset from being dereferenced.
    const bool active = dataSet && link_.Active();
    const bool editing = active && dataSet->Editing();
    const bool canModify = active && dataSet->CanModify() && !link_.ReadOnly();
    // The row number counts as well as `Bof` and `Eof`: on row 5 of 5, Next and Last are disabled
    // even if `Eof` is still false. With a single row all four moves are off.
    const bool atFirst = !active || dataSet->Bof() || dataSet->RecNo() <= 1;
    const bool atLast = !active || dataSet->Eof() || dataSet->RecNo() >= dataSet->RowCount();
    const bool empty = !active || dataSet->IsEmpty();
    const bool changes = active && dataSet->ChangeCount() > 0;
    // In `Button` order. An empty, modifiable dataset that is not being edited offers Insert but
    // neither Delete nor Edit. An open edit enables the last two even when `ChangeCount` is 0.
    const std::array<bool, ButtonCount> enabled = {
        !atFirst,
        !atFirst,
        !atLast,
        !atLast,
        canModify,
        canModify && !empty,
        canModify && !editing && !empty,
        editing,
        editing,
        active && !editing,
        changes || editing,
        changes || editing,
    };
    for (int index = 0; index < ButtonCount; ++index)
        buttons_[index]->setEnabled(enabled[index]);
}

} // namespace tavrin
