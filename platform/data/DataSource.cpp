/*
 * Carries the events of a dataset to the links that controls and details hang on it. An event
 * enters at TDataSource::Receive, goes through TellLinks to each link, and becomes a handler call
 * there; edits travel the other way, from the link over the source to the dataset. Source and
 * links point at each other, so each side clears the other's pointer when it goes. State has to be
 * told before rows, since a link drops row events until it knows that it is active.
 */
#include "platform/data/DataSource.h"

#include <algorithm>

namespace tavrin {

TDataSource::TDataSource(QObject *parent) : QObject(parent) {}

TDataSource::~TDataSource()
{
    if (dataSet_)
        dataSet_->Detach(*this);
    // The links outlive the source, so they forget it here. No handler of theirs is called.
    for (TDataLink *link : links_) {
        link->source_ = nullptr;
        link->active_ = false;
        link->editing_ = false;
    }
    links_.clear();
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->Detach(*this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->Attach(*this);
    // First the state, so that links that have just become active accept the RowsChanged below.
    UpdateState();
    TellLinks(DataEvent::LayoutChanged, nullptr);
    TellLinks(DataEvent::RowsChanged, nullptr);
    OnDataChange(nullptr);
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateState();
    if (enabled_) {
        // Events were held back while the source was disabled, so the links read everything again.
        TellLinks(DataEvent::RowsChanged, nullptr);
        OnDataChange(nullptr);
    }
}

void TDataSource::Edit()
{
    if (autoEdit_ && dataSet_ && dataSet_->State() == DataSetState::Browse && dataSet_->CanModify())
        dataSet_->Edit();
}

void TDataSource::Receive(DataEvent event, TField *field)
{
    // UpdateRecord passes even through a disabled source, so that links can still hand over values
    // typed but not yet written.
    if (!enabled_ && event != DataEvent::UpdateRecord)
        return;
    switch (event) {
    case DataEvent::StateChanged:
        UpdateState();
        return;
    case DataEvent::RowsChanged:
    case DataEvent::Scrolled:
    case DataEvent::LayoutChanged:
        TellLinks(event, field);
        OnDataChange(nullptr);
        return;
    case DataEvent::FieldChanged:
        TellLinks(event, field);
        OnDataChange(field);
        return;
    case DataEvent::UpdateRecord:
        OnUpdateData();
        TellLinks(event, field);
        return;
    default:
        TellLinks(event, field);
    }
}

void TDataSource::UpdateState()
{
    const DataSetState now = enabled_ && dataSet_ ? dataSet_->State() : DataSetState::Inactive;
    const bool changed = now != state_;
    state_ = now;
    // Told even when the state is the same, because a link also weighs other things, such as which
    // dataset it now has.
    TellLinks(DataEvent::StateChanged, nullptr);
    if (changed) {
        OnStateChange();
        // Leaving an edit may have put other values in the row, so listeners are told to read it
        // again.
        if (now == DataSetState::Browse || now == DataSetState::Inactive)
            OnDataChange(nullptr);
    }
}

void TDataSource::TellLinks(DataEvent event, TField *field)
{
    // A link may leave, or destroy another, while it is told.
    const std::vector<TDataLink *> current = links_;
    for (TDataLink *link : current) {
        // The pointer is just compared, so a link destroyed meanwhile is skipped without being
        // touched.
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->Receive(event, field);
    }
}

// Clears the flags without telling the links, whose handlers might otherwise ask the dataset that
// is going.
void TDataSource::DataSetGone()
{
    dataSet_ = nullptr;
    state_ = DataSetState::Inactive;
    for (TDataLink *link : links_) {
        link->active_ = false;
        link->editing_ = false;
    }
}

TDataLink::~TDataLink()
{
    if (source_)
        source_->links_.erase(std::remove(source_->links_.begin(), source_->links_.end(), this), source_->links_.end());
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (source == source_)
        return;
    if (source_)
        source_->links_.erase(std::remove(source_->links_.begin(), source_->links_.end(), this), source_->links_.end());
    source_ = source;
    if (source_)
        source_->links_.push_back(this);
    // Receive is virtual, so a derived link reacts in its own way. Without a source the first
    // event makes the link inactive, and the base then drops the second.
    Receive(DataEvent::StateChanged, nullptr);
    Receive(DataEvent::RowsChanged, nullptr);
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    Receive(DataEvent::StateChanged, nullptr);
}

bool TDataLink::Edit()
{
    if (!readOnly_ && source_ && active_)
        source_->Edit();
    // The flag is set by the StateChanged event that comes back while the dataset enters its edit,
    // so it tells whether the request worked.
    return editing_;
}

void TDataLink::Receive(DataEvent event, TField *field)
{
    switch (event) {
    case DataEvent::StateChanged: {
        TDataSet *dataSet = DataSet();
        const bool active = source_ && source_->Enabled() && dataSet && dataSet->Active();
        // Editing requires an active link, so closing the dataset ends both. Each flag is stored
        // before its handler runs, and the handler sees the new value.
        const bool editing = active && !readOnly_ && dataSet->Editing();
        if (active != active_) {
            active_ = active;
            OnActiveChange();
        }
        if (editing != editing_) {
            editing_ = editing;
            OnEditingChange();
        }
        return;
    }
    case DataEvent::RowsChanged:
        if (!active_)
            return;
        OnDataSetChange();
        OnRecordChange(nullptr);
        return;
    case DataEvent::Scrolled:
        if (!active_)
            return;
        OnScroll();
        OnRecordChange(nullptr);
        return;
    case DataEvent::FieldChanged:
        if (active_)
            OnRecordChange(field);
        return;
    case DataEvent::LayoutChanged:
        // Passed on even while the link is inactive, unlike the row events.
        OnLayoutChange();
        return;
    case DataEvent::UpdateRecord:
        OnUpdateData();
        return;
    case DataEvent::CheckBrowseMode:
        OnCheckBrowseMode();
        return;
    case DataEvent::FocusControl:
        if (field)
            OnFocusControl(*field);
        return;
    }
}

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (name == fieldName_)
        return;
    fieldName_ = name;
    // A value typed for the earlier field must not be written to the new one.
    modified_ = false;
    OnDataChange();
}

// Looked up at each call, so no pointer is left behind when the dataset changes its fields.
TField *TFieldDataLink::Field() const
{
    TDataSet *dataSet = DataSet();
    return dataSet && !fieldName_.isEmpty() ? dataSet->FindField(fieldName_) : nullptr;
}

bool TFieldDataLink::CanModify() const
{
    const TField *field = Field();
    return !ReadOnly() && field && field->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return Editing();
}

void TFieldDataLink::UpdateRecord()
{
    if (!modified_)
        return;
    OnUpdateData();
    // Cleared after the handler, so a value that it refuses by throwing still counts as modified.
    modified_ = false;
}

void TFieldDataLink::Reset()
{
    modified_ = false;
    OnDataChange();
}

void TFieldDataLink::Receive(DataEvent event, TField *field)
{
    switch (event) {
    case DataEvent::UpdateRecord:
        // Replaces the base's handling, so a link without a typed value is not asked for one.
        UpdateRecord();
        return;
    case DataEvent::FocusControl:
        if (field && field == Field())
            OnFocusControl(*field);
        return;
    default:
        break;
    }
    // The base goes first because the test below needs Editing() to be up to date.
    TDataLink::Receive(event, field);
    switch (event) {
    case DataEvent::StateChanged:
    case DataEvent::RowsChanged:
    case DataEvent::Scrolled:
    case DataEvent::LayoutChanged:
        // The first keystroke may be what starts the edit. Reading the field again at that moment
        // would overwrite the typed text, so a change of state into editing is left out.
        if (event != DataEvent::StateChanged || !Editing()) {
            modified_ = false;
            OnDataChange();
        }
        return;
    case DataEvent::FieldChanged:
        // A null field stands for a change that may concern every field.
        if (!field || field == Field()) {
            modified_ = false;
            OnDataChange();
        }
        return;
    default:
        return;
    }
}

} // namespace tavrin
