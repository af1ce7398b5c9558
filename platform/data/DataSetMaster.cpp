/*
 * Keeps a detail dataset on the rows that belong to the current row of its master. A state change,
 * reload or scroll of the master reaches MasterChanged through a MasterLink, either by the events
 * of the data source or by FollowMasters, which calls the links directly. MasterChanged then works
 * in one of two ways: with params named after master fields it fills them and loads the rows
 * again, otherwise it narrows the sorted order to a range of key values. The master values last
 * followed are kept in followedValues, so an unforced call that finds them unchanged stops early.
 */
#include "platform/data/DataSetPrivate.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrin {

void MasterLink::Receive(DataEvent event, TField *field)
{
    TDataLink::Receive(event, field);
    if (event == DataEvent::StateChanged || event == DataEvent::RowsChanged || event == DataEvent::Scrolled)
        Follow();
}

void MasterLink::Follow()
{
    detail_.d_->MasterChanged(false);
}

TDataSet *TDataSet::Private::Master() const
{
    return masterSource ? masterSource->DataSet() : nullptr;
}

// One param named like a master field is enough; MasterNames then goes by the params and ignores
// masterFields.
bool TDataSet::Private::ParamMode() const
{
    const TDataSet *master = Master();
    if (!master)
        return false;
    for (const TParam &param : params) {
        if (master->FindField(param.Name()))
            return true;
    }
    return false;
}

QStringList TDataSet::Private::MasterNames() const
{
    if (ParamMode()) {
        QStringList names;
        for (const TParam &param : params) {
            if (Master()->FindField(param.Name()))
                names.append(param.Name());
        }
        return names;
    }
    return SplitFieldNames(masterFields);
}

// An empty list stands for no master row, or for no names to follow. A null in the master's row is
// still an entry of the list.
QVariantList TDataSet::Private::MasterValues() const
{
    TDataSet *master = Master();
    if (!master || !master->Active() || master->RowCount() == 0 || master->Position() < 0)
        return {};
    QVariantList values;
    for (const QString &name : MasterNames())
        values.append(master->FieldByName(name).Value());
    return values;
}

void TDataSet::Private::SetParamsFromMaster()
{
    const QVariantList values = MasterValues();
    const QStringList names = MasterNames();
    for (qsizetype k = 0; k < names.size(); ++k)
        params.ParamByName(names[k]).SetValue(k < values.size() ? values[k] : NullValue());
}

void TDataSet::Private::MasterChanged(bool force)
{
    if (state == DataSetState::Inactive)
        return;
    TDataSet *master = Master();
    // The values of a master in edit may still change, so an unforced call waits for an event that
    // comes after the edit.
    if (master && (master->State() == DataSetState::Edit || master->State() == DataSetState::Insert) && !force)
        return;
    const QVariantList values = MasterValues();
    if (!force && followedValues && followedValues->size() == values.size()
        && std::equal(values.begin(), values.end(), followedValues->begin(), SameValue))
        return;
    q.CheckBrowseMode();
    if (master && ParamMode()) {
        // The log holds row numbers of the rows that a reload replaces. This check comes before
        // followedValues is set, so the same master values are tried again at the next event.
        if (!log.empty())
            q.Fail(QStringLiteral("tiene cambios sin aplicar y no puede seguir a su maestro"));
        followedValues = values;
        ranged = false;
        if (values.isEmpty()) {
            q.ReplaceRows(RowSet(defs));
        } else {
            SetParamsFromMaster();
            q.ReplaceRows(q.LoadRows());
        }
    } else {
        followedValues = values;
        ranged = master && !masterFields.trimmed().isEmpty();
        UpdateKeys();
        rangeValues = values;
        // Value k belongs to key k, so the keys are updated first. The conversion gives each value
        // the type of the column it is compared with.
        for (qsizetype k = 0; k < rangeValues.size() && k < qsizetype(keys.size()); ++k)
            rangeValues[k] = ConvertValue(rangeValues[k], defs[std::size_t(keys[std::size_t(k)].column)].type);
        // ComputeRange searches by halves and needs the order sorted by the new keys.
        SortOrder();
        ComputeRange();
        cursor = Count() > 0 ? 0 : -1;
        bof = true;
        eof = Count() == 0;
        calcValid = false;
        q.Notify(DataEvent::RowsChanged);
    }
    if (Count() > 0)
        q.AfterScroll(q);
}

void TDataSet::Private::FollowMasters(DataEvent event)
{
    if (event != DataEvent::StateChanged && event != DataEvent::RowsChanged && event != DataEvent::Scrolled)
        return;
    // Following runs event handlers that may attach or detach sources, so the loop walks a copy
    // and looks each source up again.
    const std::vector<TDataSource *> current = sources;
    for (TDataSource *source : current) {
        if (std::find(sources.begin(), sources.end(), source) == sources.end() || !source->Enabled())
            continue;
        const std::vector<TDataLink *> links = source->links_;
        for (TDataLink *link : links) {
            if (auto *follower = dynamic_cast<MasterLink *>(link))
                follower->Follow();
        }
    }
}

TDataSource *TDataSet::MasterSource() const
{
    return d_->masterSource;
}

void TDataSet::SetMasterSource(TDataSource *source)
{
    if (source && source->DataSet() == this)
        Fail(QStringLiteral("no puede ser su propio maestro"));
    d_->masterLink.reset();
    d_->masterSource = source;
    if (source) {
        d_->masterLink = std::make_unique<MasterLink>(*this);
        d_->masterLink->SetDataSource(source);
    }
    if (Active())
        d_->MasterChanged(true);
}

const QString &TDataSet::MasterFields() const
{
    return d_->masterFields;
}

void TDataSet::SetMasterFields(const QString &names)
{
    d_->masterFields = names;
    // Forced, because other fields may hold the same values as the earlier ones and the range
    // would then stay on the old columns.
    if (Active() && d_->Master())
        d_->MasterChanged(true);
}

TParams &TDataSet::Params()
{
    return d_->params;
}

const TParams &TDataSet::Params() const
{
    return d_->params;
}

} // namespace tavrin
