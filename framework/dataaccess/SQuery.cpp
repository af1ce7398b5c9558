/*
 * Splices company, criteria and sort terms into a query's statement, and surrounds each opening or
 * execution with the debug window and the statement log. `GenerateSQL` saves the text in
 * `originalSql_` before it changes it and `RestoreSQL` puts it back, so the two have to alternate.
 * Opening also notes which unfiltered statement the field definitions belong to, which later tells
 * whether they can be used to look for the company column. In the Reduced edition the setters only
 * store and the rest is left to `TDbQuery`.
 */
#include "framework/dataaccess/SQuery.h"

#include "framework/dataaccess/USGlobalFuncProc.h"
#include "framework/dataaccess/forms/MessageForms.h"
#include "platform/core/Text.h"

namespace tavrin {

// Only a to z change, so `nombre = 'Ana'` becomes `NOMBRE = 'Ana'` and an ñ stays as it is. A
// doubled quote flips the state twice and so leaves it unchanged.
QString UpperOutsideQuotes(const QString &text)
{
    QString result = text;
    bool inside = false;
    for (QChar &character : result) {
        if (character == u'\'' || character == u'"') {
            inside = !inside;
            continue;
        }
        if (!inside && character >= u'a' && character <= u'z')
            character = QChar(character.unicode() - 'a' + 'A');
    }
    return result;
}

SQuery::SQuery(QObject *parent, Edition edition) : TDbQuery(parent), edition_(edition)
{
    if (edition_ == Edition::Full)
        programName_ = "NWQ";
}

// Reopening runs the statement as it stands; new filters get into it only through `GenerateSQL`.
void SQuery::Reset()
{
    if (Active()) {
        Close();
        Open();
    }
}

void SQuery::SetCompany(int company)
{
    if (edition_ == Edition::Reduced) {
        company_ = company;
        return;
    }
    // Setting the company it already has keeps it: clearing it would drop the company filter without a word.
    company_ = company < 0 ? 0 : company;
    Reset();
}

void SQuery::SetCriteria(const QString &criteria)
{
    if (edition_ == Edition::Reduced) {
        criteria_ = criteria;
        return;
    }
    if (UpperAscii(criteria) != criteria_)
        criteria_ = UpperOutsideQuotes(criteria);
    Reset();
}

void SQuery::SetSortCriteria(const QString &terms)
{
    if (edition_ == Edition::Reduced) {
        sortCriteria_ = terms;
        return;
    }
    // Sort terms are upper-cased throughout, quoted parts included, unlike the criteria.
    if (UpperAscii(terms) != sortCriteria_)
        sortCriteria_ = UpperAscii(terms);
    Reset();
}

bool SQuery::HasCompanyField()
{
    if (FindField(u"EMP_CODI"))
        return true;
    // The definitions stay from the latest opening, which may have been of another statement: a client's own
    // statement, or one that a client set, takes the place of the query's.
    if ((!FieldDefs().empty() && defsStatement_ == originalSql_) || !Connection())
        return IndexOfField(FieldDefs(), u"EMP_CODI") >= 0;
    // Ask the database for the statement's columns, without its rows.
    TDbConnection &connection = OpenConnection();
    // The parameters go along because the statement may still hold their placeholders, even though
    // no row can match.
    const RowSet columns = connection.Select("SELECT * FROM (" + SQLText() + ") tavrin_columns WHERE 1 = 0", Params());
    return IndexOfField(columns.Fields(), u"EMP_CODI") >= 0;
}

// With criteria `COD > 5`, sort term `COD`, company 3 and main table CLI, `SELECT * FROM CLI`
// gains `WHERE COD > 5`, then `ORDER BY COD`, and last `AND CLI.EMP_CODI = 3` in front of the
// ORDER BY.
void SQuery::GenerateSQL()
{
    if (edition_ == Edition::Reduced)
        return;
    originalSql_ = StringsToStr(SQL());
    if (IsBlank(originalSql_))
        return;
    if (!IsBlank(criteria_))
        SetSQL({InsertCondition(StringsToStr(SQL()), criteria_)});
    if (!IsBlank(sortCriteria_))
        SetSQL({InsertSortCondition(StringsToStr(SQL()), sortCriteria_)});
    if (company_ != 0 && HasCompanyField())
        SetSQL({InsertCondition(StringsToStr(SQL()), mainTable_ + ".EMP_CODI = " + QString::number(company_))});
}

void SQuery::RestoreSQL()
{
    if (edition_ == Edition::Reduced || originalSql_.isEmpty())
        return;
    SetSQL({originalSql_});
    // An empty original means that nothing is spliced in, so a second call does nothing.
    originalSql_.clear();
}

// Both filters must let the statement through; an empty one lets everything through.
bool SQuery::DecideToLog() const
{
    if (!logOnlyUser_.isEmpty() && UpperAscii(logOnlyUser_) != UpperAscii(user_))
        return false;
    return logOnlyProgram_.isEmpty() || UpperAscii(logOnlyProgram_) == UpperAscii(programName_);
}

void SQuery::QueueStatement(DateTime start, DateTime end)
{
    TDbConnection *connection = Connection();
    LogSentencias(logServer_, logDatabase_, logUser_, logPassword_,
                  connection ? connection->ConnectionName() : QString(), user_,
                  connection ? connection->Param("User_Name") : QString(), clientAddress_, clientMachine_, programName_,
                  objectName(), start, end, StringsToStr(SQL()), ParamsToString(Params()));
}

void SQuery::ShowDebug(const QString &title)
{
    const QStringList additional = {
        "Company: " + QString::number(company_),
        IsBlank(criteria_) ? QString("Criteria: None") : "Criteria: " + criteria_,
        IsBlank(sortCriteria_) ? QString("SortCriteria: None") : "SortCriteria: " + sortCriteria_,
    };
    ShowDebugMessage(title, SQL(), ParamsToStrings(Params()), additional, "Parámetros");
}

void SQuery::SetActive(bool active)
{
    if (edition_ == Edition::Reduced || !active || Active()) {
        TDbQuery::SetActive(active);
        return;
    }
    if (debugMode_)
        ShowDebug("Componente invocado: " + objectName() + ".");
    const bool log = logSql_ && DecideToLog();
    // Logged ahead of the opening, this entry exists even when the statement fails; the one with
    // times below is skipped if the opening throws.
    if (log && logTimes_ == "N")
        QueueStatement({}, {});
    const DateTime start = DateTime::Now();
    TDbQuery::SetActive(true);
    // Noted only after a successful opening, and without filters, so that it can be compared with
    // what `GenerateSQL` saves.
    defsStatement_ = originalSql_.isEmpty() ? StringsToStr(SQL()) : originalSql_;
    if (log && logTimes_ == "S")
        QueueStatement(start, DateTime::Now());
}

int SQuery::ExecSQL()
{
    if (edition_ == Edition::Reduced)
        return TDbQuery::ExecSQL();
    if (debugMode_)
        ShowDebug("Componente invocado: " + objectName() + ". Debug mode.");
    const bool log = logSql_ && DecideToLog();
    if (log && logTimes_ == "N")
        QueueStatement({}, {});
    const DateTime start = DateTime::Now();
    const int touched = TDbQuery::ExecSQL();
    if (log && logTimes_ == "S")
        QueueStatement(start, DateTime::Now());
    return touched;
}

} // namespace tavrin
