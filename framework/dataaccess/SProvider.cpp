/*
 * Answers a client's requests on the query behind a provider and records what its updates changed.
 * A tagged request sets the query's filters, reads its statement or replaces it; a later fetch
 * splices the same filters into a statement that the client sends along. During an apply the base
 * class writes the rows and calls the audit handler, which collects entries in `pending_`; they
 * are logged only once the base call has returned the outcome of each row. In the Reduced edition
 * all of this falls back to the base class and nothing is audited.
 */
#include "framework/dataaccess/SProvider.h"

#include "framework/dataaccess/USGlobalFuncProc.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/data/SqlChecker.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

/// What a client sends is spliced into the statement, so it must stay inside the clause it is meant for. The refusal
/// reaches the client as the error of its request.
void CheckClientFragment(const QString &text, const QString &what)
{
    try {
        CheckFragment(text, what);
    } catch (const ConversionError &error) {
        throw DatabaseError(error.Message());
    }
}

/// Whether the statement names the table as a whole word, in any case.
bool NamesTable(const QString &statement, const QString &table)
{
    // The name is escaped because `$` and `.` have a meaning of their own in a pattern. A dot may
    // follow the name but not precede it: CLIENTES is found in `CLIENTES.COD`, but neither in
    // `CLIENTES_OLD` nor in `dbo.CLIENTES`.
    const QRegularExpression word(
        QStringLiteral("(^|[^A-Za-z0-9_$#.])%1($|[^A-Za-z0-9_$#])").arg(QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    return word.match(statement).hasMatch();
}

} // namespace

SProvider::SProvider(QObject *parent, Edition edition) : TDataSetProvider(parent), edition_(edition)
{
    if (edition_ == Edition::Full) {
        AfterUpdateRecord = [this](TDataSetProvider &sender, TDataSet &source, const DeltaRecord &delta,
                                   UpdateKind kind) { GenerarAuditoria(sender, source, delta, kind); };
    }
}

QString SProvider::GetTableName(TDataSet &dataSet, const Delta &delta)
{
    auto *query = qobject_cast<SQuery *>(&dataSet);
    if (edition_ == Edition::Reduced || !query || query->SMainTable().isEmpty())
        return TDataSetProvider::GetTableName(dataSet, delta);
    // Every dataset of a connection shares this query; the main table that a screen's dataset set is no table of
    // another dataset's statement, whose changes go to that statement's own table.
    const QString statement = delta.commandText.isEmpty() ? query->SQLText() : delta.commandText;
    if (!NamesTable(statement, query->SMainTable()))
        return TDataSetProvider::GetTableName(dataSet, delta);
    QString table = query->SMainTable();
    // This path does not pass through the base class's method, so the handler is called here to
    // have its say on the name.
    OnGetTableName(*this, dataSet, table);
    return table;
}

void SProvider::ApplyFilters(SQuery &query, const TaggedRequest &request)
{
    if (!request.apply) {
        query.RestoreSQL();
        query.SUsingClient = false;
        return;
    }
    query.SUsingClient = true;
    const int company = TextToInteger(request.company);
    // `SetCompany` and the two criteria setters reopen an open query, so a value is set only when
    // it differs from the one in place.
    if (company != query.Company())
        query.SetCompany(company);
    if (query.Criteria() != request.criteria) {
        CheckClientFragment(request.criteria, QStringLiteral("El filtro"));
        query.SetCriteria(request.criteria);
    }
    if (query.SortCriteria() != request.sortCriteria) {
        CheckClientFragment(request.sortCriteria, QStringLiteral("El ordenamiento"));
        query.SetSortCriteria(request.sortCriteria);
    }
    if (query.SMainTable() != request.mainTable) {
        // The name is spliced into the statement in front of `.EMP_CODI`, so it must be empty, one
        // identifier, or two identifiers joined by a single dot.
        if (!request.mainTable.isEmpty() && !IsIdentifier(request.mainTable)
            && !(request.mainTable.count(u'.') == 1 && IsIdentifier(request.mainTable.section(u'.', 0, 0))
                 && IsIdentifier(request.mainTable.section(u'.', 1))))
            throw DatabaseError(QStringLiteral("«%1» no es un nombre de tabla válido").arg(request.mainTable));
        query.SetSMainTable(request.mainTable);
    }
    // `GenerateSQL` takes the current text as the original, so an earlier splice has to come out
    // first; otherwise a second request would put its filters on top of the first one's.
    query.RestoreSQL();
    query.GenerateSQL();
}

QVariant SProvider::DataRequest(const QVariant &input)
{
    const std::optional<TaggedRequest> request =
        edition_ == Edition::Full ? TaggedRequest::Read(input) : std::optional<TaggedRequest>();
    if (!request)
        return TDataSetProvider::DataRequest(input);
    auto *query = qobject_cast<SQuery *>(DataSet());
    // The switch is on the number as it came: a tagged request outside the three actions gets an
    // empty value and does not reach the base class.
    switch (request->number) {
    case qint16(TaggedRequest::Action::ApplyFilters):
        if (query)
            ApplyFilters(*query, *request);
        return {};
    case qint16(TaggedRequest::Action::GetSql):
        return query ? QVariant(StringsToStr(query->SQL())) : QVariant();
    case qint16(TaggedRequest::Action::SetSql):
        if (query) {
            query->SetSQL({});
            query->ClearFields();
            query->SetSQL({request->sql});
            // A statement saved by an earlier splice would otherwise come back at the next
            // `RestoreSQL` and push out the one just set.
            query->SetOriginalSQL(request->sql);
        }
        return {};
    default:
        return {};
    }
}

void SProvider::GetRecords(const DataCommand &command, const RowSink &sink)
{
    auto *query = qobject_cast<SQuery *>(DataSet());
    // Without a text from the client there is nothing to splice here: the query's own statement
    // already got its filters in `ApplyFilters`.
    if (edition_ == Edition::Reduced || !query || !query->SUsingClient || IsBlank(command.text)) {
        TDataSetProvider::GetRecords(command, sink);
        return;
    }
    // The restore request that follows the client's closing gives back the client's statement without its filters.
    query->RestoreSQL();
    query->SetSQLText(command.text);
    query->GenerateSQL();
    DataCommand spliced = command;
    spliced.text = StringsToStr(query->SQL());
    TDataSetProvider::GetRecords(spliced, sink);
}

namespace {

QString TextOf(const QVariant &value)
{
    return ToText(value);
}

} // namespace

// Builds the texts field by field as `name=old|new|`. Changing NOMBRE from Ana to Eva in the row
// with key COD 5 gives the keys `COD=5|` and the changes `NOMBRE=Ana|Eva|`. Inserts and deletes
// carry a single value, `NOMBRE=Ana|`.
SProvider::AuditTexts SProvider::AuditOf(const DeltaRecord &delta)
{
    AuditTexts texts;
    const RowChange &change = delta.change;
    constexpr ProviderFlagSet keyFlags = ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey;
    for (int index = 0; index < int(delta.fields.size()); ++index) {
        const FieldDef &field = delta.fields[index];
        const QVariant old = change.oldValues.value(index);
        const QVariant now = change.newValues.value(index);
        // The flags must equal these three exactly; a field with one more or one less is not
        // written as a key.
        if (field.flags == keyFlags)
            texts.keys += field.DisplayName() + u'=' + (HasValue(old) ? TextOf(old) + u'|' : QStringLiteral("|\t"));
        switch (change.kind) {
        case UpdateKind::Modify:
            // A new value that counts as empty is left out of the trail, while one that is not
            // empty but holds no value is written as a bar and a tab.
            if (IsEmpty(now))
                break;
            texts.changes += field.DisplayName() + u'=' + (HasValue(old) ? TextOf(old) : QString()) + u'|'
                             + (HasValue(now) ? TextOf(now) + u'|' : QStringLiteral("|\t"));
            break;
        case UpdateKind::Insert:
            texts.changes += field.DisplayName() + u'=' + (HasValue(now) ? TextOf(now) : QString()) + u'|';
            break;
        case UpdateKind::Delete:
            // The deleted row's values, so that the trail shows what was removed.
            texts.changes += field.DisplayName() + u'=' + (HasValue(old) ? TextOf(old) : QString()) + u'|';
            break;
        }
    }
    texts.kind = change.kind == UpdateKind::Modify ? "M" : change.kind == UpdateKind::Insert ? "I" : "B";
    return texts;
}

void SProvider::GenerarAuditoria(TDataSetProvider &, TDataSet &source, const DeltaRecord &delta, UpdateKind)
{
    if (edition_ == Edition::Reduced || audit_ != "S")
        return;
    auto *query = qobject_cast<SQuery *>(&source);
    if (!query)
        throw ConversionError(QStringLiteral("Conversión de tipo no válida"));
    // User and table are copied now, so the entry keeps them whatever is set on the query before
    // it is logged.
    pending_.push_back({delta.position, query->SUser(), query->SMainTable(), AuditOf(delta)});
}

std::vector<ChangeResult> SProvider::ApplyUpdates(const Delta &delta, int maxErrors)
{
    pending_.clear();
    std::vector<ChangeResult> results;
    try {
        results = TDataSetProvider::ApplyUpdates(delta, maxErrors);
    } catch (...) {
        pending_.clear();
        throw;
    }
    std::vector<PendingEntry> entries;
    // The member is emptied before logging starts, so it holds nothing even if queueing an entry
    // throws.
    entries.swap(pending_);
    for (const PendingEntry &entry : entries) {
        // The position is the row's index in the results. If rows 0, 1 and 2 were audited and row
        // 1 ended with another outcome than Applied, only 0 and 2 are logged.
        if (entry.position < 0 || entry.position >= int(results.size())
            || results[entry.position].outcome != ChangeResult::Outcome::Applied)
            continue;
        LogAuditoria(logServer_, logDatabase_, logUser_, logPassword_, entry.texts.kind, entry.user, clientAddress_,
                     clientMachine_, programName_, entry.table, entry.texts.keys, entry.texts.changes);
    }
    return results;
}

} // namespace tavrin
