/*
 * Hooks one dataset's edit, post and delete events and turns them into logged operations. A
 * before-edit event stores a snapshot of the field values; the post that follows runs Verify,
 * builds the detail text against that snapshot and hands it to CreateLog, and a delete does the
 * same without a snapshot. Verify and CreateLog belong to the derived trails, and whatever they
 * throw leaves through the event.
 */
#include "components/audit/AuditTrail.h"

#include "components/audit/AuditLines.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace tavrin {

AuditTrail::AuditTrail(QObject *parent) : QObject(parent)
{
    // The timer only records that the screen has been idle; it ticks from the start, as the trails always did.
    timer_.setInterval(closeTime_);
    connect(&timer_, &QTimer::timeout, this, [this] { TimerOnTimer(); });
    timer_.start();
}

AuditTrail::~AuditTrail() = default;

void AuditTrail::SetDataSet(TDataSet *dataSet)
{
    // The snapshot is matched by field position, so it must not outlive the dataset it was taken
    // from.
    hooks_.clear();
    valuesBeforeEdit_.reset();
    dataSet_ = dataSet;
    if (!dataSet)
        return;
    hooks_.push_back(dataSet->BeforeDelete.Hook([this](TDataSet &set) { BeforeDeleteCallBack(set); }));
    hooks_.push_back(dataSet->BeforeEdit.Hook([this](TDataSet &set) { BeforeEditCallBack(set); }));
    hooks_.push_back(dataSet->BeforePost.Hook([this](TDataSet &set) { BeforePostCallBack(set); }));
}

void AuditTrail::BeforeEditCallBack(TDataSet &dataSet)
{
    if (enabled_)
        valuesBeforeEdit_ = AuditSnapshot(dataSet);
}

void AuditTrail::BeforePostCallBack(TDataSet &dataSet)
{
    // A post in the Insert state leaves here, so a new record is not logged.
    if (!enabled_ || dataSet.State() != DataSetState::Edit)
        return;
    // Must precede the text: Verify may load the key fields that AlwaysWritten consults while the
    // lines are built.
    Verify(true);
    const QString text = AuditEditLines(
        dataSet, ValuesBeforeEdit(), [this](const QString &name) { return AlwaysWritten(name); }, empleado_);
    CreateLog(u'E', text);
    // Reached only when CreateLog succeeded; after a refusal the snapshot stays for the next
    // attempt to post.
    valuesBeforeEdit_.reset();
    SetLastTimePosted(DateTime::Now());
}

void AuditTrail::BeforeDeleteCallBack(TDataSet &dataSet)
{
    if (!enabled_)
        return;
    Verify(false);
    const QString text = AuditDeleteLines(dataSet, empleado_);
    CreateLog(u'D', text);
    SetLastTimePosted(DateTime::Now());
}

bool AuditTrail::AlwaysWritten(const QString &fieldName) const
{
    return FieldHasToBeReportOnEdit(fieldName);
}

bool AuditTrail::FieldHasToBeReportOnEdit(const QString &fieldName) const
{
    return !fieldName.isEmpty() && UpperAscii(fieldsToReport_).contains(UpperAscii(fieldName));
}

void AuditTrail::VerifyUserName() const
{
    if (Usuario.isEmpty())
        throw Error(QStringLiteral("No se ha asignado el campo usuario para las pistas de Auditoria"));
}

void AuditTrail::SetLastTimePosted(DateTime moment)
{
    lastTimePosted_ = moment;
    if (!timer_.isActive())
        timer_.start();
}

void AuditTrail::TimerOnTimer()
{
    // Serial counts days, hence the factor to milliseconds: a gap of 0.001 day is 86,400 ms and
    // exceeds the default 60,000.
    if ((DateTime::Now().Serial() - lastTimePosted_.Serial()) * 86'400'000.0 > closeTime_)
        timer_.stop();
}

} // namespace tavrin
