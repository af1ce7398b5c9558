/*
 * Keeps a client dataset and its provider's query in step. Opening sends the company, criteria,
 * sort terms and main table in one tagged request, and closing sends them again with apply off. A
 * changed company, criteria or sort term goes through Reset, so an open dataset is reopened with
 * it. The statement is held both as command text and as lines, and a change to one is carried to
 * the other. Post and delete end in ApplyAtOnce, whose refusals reach the reconcile handler and
 * may put a row back into edit. The edition decides which of these steps run.
 */
#include "framework/controls/SClientDataSet.h"

#include "framework/controls/SDataSource.h"
#include "framework/dataaccess/TaggedRequest.h"
#include "framework/dataaccess/USGlobalFuncProc.h"
#include "framework/dataaccess/forms/MessageForms.h"
#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/ReconcileDialog.h"

namespace tavrin {

SClientDataSet::SClientDataSet(QObject *parent, DataSetEdition edition)
    : TClientDataSet(parent), edition_(edition), auditFields_(edition.full)
{
    // A form that assigns its own OnReconcileError later replaces this handler, and with it the
    // reopening of refused rows.
    if (edition_.reconcileHandler)
        OnReconcileError = [this](TDataSet &dataSet, Refusal &refusal, ReconcileAction &action) {
            NolvoReconcileError(dataSet, refusal, action);
        };
}

SClientDataSet::~SClientDataSet() = default;

void SClientDataSet::SetCompany(int company)
{
    // Zero is accepted and is also the starting value, so setting 0 on a new dataset changes
    // nothing.
    if (!edition_.full || company < 0 || company == company_)
        return;
    company_ = company;
    Reset();
}

void SClientDataSet::SetCriteria(const QString &criteria)
{
    if (!edition_.full)
        return;
    // Upper-cased before the comparison, so criteria that differ from the stored ones only in the
    // case of a to z do not reopen the dataset.
    QString upper = UpperAscii(criteria);
    if (upper == criteria_)
        return;
    criteria_ = std::move(upper);
    Reset();
}

void SClientDataSet::SetSortCriteria(const QString &terms)
{
    if (!edition_.full)
        return;
    QString upper = UpperAscii(terms);
    if (upper == sortCriteria_)
        return;
    sortCriteria_ = std::move(upper);
    Reset();
}

void SClientDataSet::SetSMainTable(const QString &table)
{
    mainTable_ = table;
    // The question comes only for a blank name in the designer, and not while a form is loading. A
    // new name does not reopen the dataset; the provider gets it with the next filter request.
    if (!edition_.full || !IsDesignTime() || FormLoading::Active() || !IsBlank(mainTable_))
        return;
    if (ShowMessageBox(QStringLiteral("Desea actualizar la Tabla Principal?"), MessageKind::Information,
                       unsigned(MessageButton::Yes) | unsigned(MessageButton::No))
        == MessageButton::Yes)
        mainTable_ = GetMainTableName(GetSQL());
}

void SClientDataSet::SetSQLLines(const QStringList &lines)
{
    if (JoinLines(lines) == JoinLines(sql_))
        return;
    Close();
    sql_ = lines;
    TextFromLines();
}

void SClientDataSet::SetCommandText(const QString &text)
{
    TClientDataSet::SetCommandText(text);
    if (edition_.commandTextCloses)
        Close();
    // The joined lines end with a line break, so "SELECT 1" differs from them even when the line
    // is the same. The lines are then taken afresh and the command text becomes "SELECT 1" plus
    // the break.
    if (JoinLines(sql_) != text) {
        LinesFromText(text);
        TextFromLines();
    }
}

void SClientDataSet::Loaded()
{
    // Where both are present and differ, the text wins over the lines; an empty text leaves the
    // lines as they are.
    if (!CommandText().isEmpty() && CommandText() != JoinLines(sql_)) {
        LinesFromText(CommandText());
        TextFromLines();
    }
}

void SClientDataSet::LinesFromText(const QString &text)
{
    sql_ = SplitLines(text);
}

void SClientDataSet::TextFromLines()
{
    // The lines' text ends with a line break; the text follows it, as the list's own change would make it.
    const QString text = JoinLines(sql_);
    // The base setter is named outright, because the override would call back into this method.
    if (CommandText() != text)
        TClientDataSet::SetCommandText(text);
}

bool SClientDataSet::ExistField(const QString &name) const
{
    return FindField(name) != nullptr;
}

QVariant SClientDataSet::Request(const QVariant &input)
{
    return DataRequest(input);
}

QString SClientDataSet::GetSQL()
{
    if (!edition_.full)
        Fail(QStringLiteral("Esta edición no consulta el SQL del proveedor."));
    TaggedRequest request;
    request.action = TaggedRequest::Action::GetSql;
    return Request(request.ToVariant()).toString();
}

void SClientDataSet::SetSQL(const QString &text)
{
    if (!edition_.full)
        Fail(QStringLiteral("Esta edición no cambia el SQL del proveedor."));
    // Closing first lets DoAfterClose withdraw the filters from the old statement before the new
    // one replaces it. The dataset is already closed when the missing provider is reported below.
    Close();
    TaggedRequest request;
    request.action = TaggedRequest::Action::SetSql;
    request.sql = text;
    if (IsBlank(ProviderName()))
        throw DatabaseError(QStringLiteral("SClientDataSet ") + objectName()
                            + QStringLiteral(" doesn´t have Provider!"));
    (void)Request(request.ToVariant());
}

bool SClientDataSet::IsRequiredField(const QString &name)
{
    if (!Active())
        return false;
    // In the full edition DoAfterOpen has filled this already; the other editions fill it here on
    // first use.
    if (!savedDefs_)
        savedDefs_ = FieldDefs();
    const QString wanted = UpperAscii(name);
    for (const FieldDef &def : *savedDefs_) {
        if (UpperAscii(def.name) == wanted)
            return def.required;
    }
    return false;
}

// A closed dataset stays closed and takes the new filters at its next opening. The setters store
// their value before calling, so the closing request already carries it.
void SClientDataSet::Reset()
{
    if (!Active())
        return;
    Close();
    Open();
}

void SClientDataSet::Post()
{
    // The base call comes first, because ApplyAtOnce counts the changes that it leaves in the log.
    TClientDataSet::Post();
    ApplyAtOnce();
}

void SClientDataSet::InternalDelete()
{
    TClientDataSet::InternalDelete();
    ApplyAtOnce();
}

void SClientDataSet::ApplyAtOnce()
{
    if (!autoApply_ || ChangeCount() <= 0)
        return;
    // An apply that raised leaves before the exchange at the end, so a row noted then could still
    // be here and must not be opened by this apply.
    editAgain_.reset();
    ++applying_;
    try {
        ApplyUpdates(-1);
        // The count drops on each of the three paths before a box or an error follows, so a later
        // refusal is not taken for part of this apply.
        --applying_;
    } catch (const Abort &) {
        // An Abort goes on to the caller without a box, whatever the edition.
        --applying_;
        throw;
    } catch (const std::exception &error) {
        --applying_;
        const QString message = MessageOf(error);
        switch (edition_.applyFailure) {
        case DataSetEdition::ApplyFailure::UnexpectedErrorBox:
            // The changes stay in the log, so the user can correct them and post again.
            ShowMessageBox(QStringLiteral("SClientDataSet.  Unexpected error!\n\n") + message, MessageKind::Error,
                           unsigned(MessageButton::Yes));
            break;
        case DataSetEdition::ApplyFailure::RaiseNamed:
            throw DatabaseError(objectName() + QStringLiteral(": ") + message);
        case DataSetEdition::ApplyFailure::NamedBox:
            ShowMessageBox(objectName() + QStringLiteral(": ") + message, MessageKind::Error,
                           unsigned(MessageButton::Yes));
            break;
        }
    }
    // Reached after a success or a boxed failure. The note is cleared before Edit runs, and the
    // bookmark is tested because the row may be gone once the apply has ended.
    if (const std::optional<Bookmark> row = std::exchange(editAgain_, std::nullopt)) {
        if (BookmarkValid(*row)) {
            GotoBookmark(*row);
            Edit();
        }
    }
}

void SClientDataSet::NolvoReconcileError(TDataSet &, Refusal &refusal, ReconcileAction &action)
{
    action = ShowReconcileDialog(*this, refusal);
    // A refused delete has no row to correct. When several rows are refused in one apply, each
    // overwrites the note, so only the last one is opened.
    if (action == ReconcileAction::Cancel || refusal.change.kind == UpdateKind::Delete)
        return;
    // Editing while the apply still walks its refusals would disturb it; the row is opened once it has ended.
    if (applying_ > 0)
        editAgain_ = GetBookmark();
    else
        Edit();
}

void SClientDataSet::TavrinReconcileError(TDataSet &, Refusal &refusal, ReconcileAction &)
{
    throw DatabaseError(refusal.message, refusal.cause);
}

void SClientDataSet::DoBeforeOpen()
{
    if (!edition_.full) {
        TClientDataSet::DoBeforeOpen();
        return;
    }
    // Shown before the base call, so changes that a handler makes there are not in the window.
    if (debugMode_)
        ShowDebugWindow();
    // A handler may still change the company, the criteria or the sort terms before the provider hears of them.
    TClientDataSet::DoBeforeOpen();
    // A table made in memory has nobody to tell.
    toldProvider_ = false;
    // A dataset with a file name sends no request. The flag is set only after the request
    // succeeds, so a failed one is not followed by a withdrawal.
    if (FileName().isEmpty() && HasProvider()) {
        SendFilters(true);
        toldProvider_ = true;
    }
}

void SClientDataSet::DoAfterOpen()
{
    if (edition_.full) {
        // The columns are known only once the rows have come.
        if (!savedDefs_)
            savedDefs_ = FieldDefs();
        // Only sources under the same owner are told. The definitions are saved first, since the
        // required-field test reads them.
        if (QObject *owner = OwnerOf(*this)) {
            for (SDataSource *source : ComponentsOf<SDataSource>(*owner)) {
                if (source->DataSet() == this)
                    source->UpdateComponentRequiredColor();
            }
        }
    }
    TClientDataSet::DoAfterOpen();
}

void SClientDataSet::DoAfterClose()
{
    // Only an opening that told the provider the filters has anything to restore there.
    if (edition_.full && std::exchange(toldProvider_, false) && FileName().isEmpty())
        SendFilters(false);
    TClientDataSet::DoAfterClose();
}

void SClientDataSet::DoAfterEdit()
{
    // An edited row keeps its company: only state, time and user are stamped.
    if (edition_.full && auditFields_)
        Stamp(QStringLiteral("M"), false);
    TClientDataSet::DoAfterEdit();
}

void SClientDataSet::DoOnNewRecord()
{
    if (edition_.full && auditFields_)
        Stamp(QStringLiteral("A"), true);
    TClientDataSet::DoOnNewRecord();
}

// Columns that the statement does not bring are skipped, so a table without audit fields needs no
// setting.
void SClientDataSet::Stamp(const QString &state, bool company)
{
    if (TField *field = FindField(QStringLiteral("AUD_ESTA")))
        field->SetAsString(state);
    if (TField *field = FindField(QStringLiteral("AUD_UFAC")))
        field->SetAsDateTime(DateTime::Now());
    if (TField *field = FindField(QStringLiteral("AUD_USUA")))
        field->SetAsString(SUser);
    if (!company)
        return;
    if (TField *field = FindField(QStringLiteral("EMP_CODI")))
        field->SetAsInteger(company_);
}

// The values go along whether the filters are put in or withdrawn; the company travels as text, 7
// as "7".
void SClientDataSet::SendFilters(bool apply)
{
    TaggedRequest request;
    request.action = TaggedRequest::Action::ApplyFilters;
    request.apply = apply;
    request.company = QString::number(company_);
    request.criteria = criteria_;
    request.sortCriteria = sortCriteria_;
    request.mainTable = mainTable_;
    (void)Request(request.ToVariant());
}

void SClientDataSet::ShowDebugWindow()
{
    const auto orNone = [](const QString &text) { return IsBlank(text) ? QStringLiteral("None") : text; };
    const QStringList main = {
        QStringLiteral("Company: ") + QString::number(company_),
        QStringLiteral("Criteria: ") + orNone(criteria_),
        QStringLiteral("SortCriteria: ") + orNone(sortCriteria_),
    };
    QStringList additional = {QStringLiteral("ProviderName: ") + orNone(ProviderName())};
    if (const TRemoteServer *server = RemoteServer()) {
        // Asked by class name and property, which spares this unit the connection's header.
        // Another kind of server is listed as "None", and without a server the line is left out.
        const bool dcom = server->inherits("tavrin::SDCOMConnection");
        additional.append(QStringLiteral("Usando servidor: ")
                          + (dcom ? server->property("ServerName").toString() : QStringLiteral("None")));
    }
    ShowDebugMessage(QStringLiteral("SClientDataSet ") + objectName() + QStringLiteral(". Debug mode."), main,
                     ParamsToStrings(Params()), additional, QStringLiteral("Parámetros"));
}

} // namespace tavrin
