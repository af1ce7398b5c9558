/*
 * Drives a query and the provider over it through changes of company, criteria and sort, and
 * checks both the resulting statement and the rows it returns. The parameterised tests run on both
 * engines, with a fixture that creates and fills the table. Changes come either from direct
 * setters followed by GenerateSQL, or packed in a tagged request that the provider applies to the
 * query. A filter request with apply false puts the original statement back. The two tests at the
 * end use no such table: one checks transaction calls, the other the reduced edition.
 */
#include "framework/dataaccess/SDatabase.h"
#include "framework/dataaccess/SProvider.h"
#include "framework/dataaccess/USGlobalFuncProc.h"
#include "platform/data/ClientDataSet.h"
#include "tests/support/database/TestDatabase.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// A table of notes of two companies, and a query with a provider over it, as the server has them.
class ServerComponents : public testing::TestWithParam<Engine> {
protected:
    ServerComponents() : db_(GetParam())
    {
        db_.Exec("CREATE TABLE GN_NOTAS (EMP_CODI SMALLINT NOT NULL, NUM_NOTA INTEGER NOT NULL, COD_EMPR SMALLINT,"
                 " NOM_NOTA VARCHAR(30), PRIMARY KEY (EMP_CODI, NUM_NOTA))");
        // Note 1 exists in companies 3 and 5, so a statement that loses its company condition
        // gives itself away by returning Carla too.
        db_.Exec("INSERT INTO GN_NOTAS VALUES (3, 1, 1, 'Ana'), (3, 2, 2, 'beto'), (5, 1, 1, 'Carla')");
        query_.setObjectName("QrGnNotas");
        query_.SetConnection(&db_.Connection());
        query_.SetSQL({"SELECT * FROM GN_NOTAS"});
        // This name qualifies the company condition, as in GN_NOTAS.EMP_CODI = 3.
        query_.SetSMainTable("GN_NOTAS");
        provider_.SetDataSet(&query_);
    }

    QVariant Request(TaggedRequest request)
    {
        // The request carries its action twice, as number and as action, so both are kept equal
        // here. The parameter is a copy, so the caller's request stays as it was and can be sent
        // again.
        request.number = qint16(request.action);
        return provider_.DataRequest(request.ToVariant());
    }
    // Leaves the action at its default, which is the one that applies filters. The company travels
    // as text, so a test can also send one that is not a number.
    static TaggedRequest Filters(bool apply, const QString &company, const QString &criteria = {},
                                 const QString &sort = {}, const QString &table = "GN_NOTAS")
    {
        TaggedRequest request;
        request.apply = apply;
        request.company = company;
        request.criteria = criteria;
        request.sortCriteria = sort;
        request.mainTable = table;
        return request;
    }
    // Runs the statement as it stands and returns the names in row order, which makes it a check
    // of the sort as well. It closes the query again so that the next request starts from a closed
    // one.
    QStringList Names()
    {
        QStringList names;
        query_.Open();
        for (query_.First(); !query_.Eof(); query_.Next())
            names.append(query_.FieldByName("NOM_NOTA").AsString());
        query_.Close();
        return names;
    }

    // Members are destroyed in reverse order: the provider goes before the query it points to, and
    // the query before the database whose connection it uses.
    TestDatabase db_;
    SQuery query_;
    SProvider provider_;
};

INSTANTIATE_TEST_SUITE_P(Engines, ServerComponents, BothEngines(), EngineName);

TEST_P(ServerComponents, CompanySetterKeepsTheSameValueAndReopens)
{
    // Assigning 5 over 5 still has to reopen the query, and the negative -1 is stored as 0.
    const struct {
        int before, assigned, stored;
    } cases[] = {{5, 5, 5}, {5, -1, 0}, {0, 3, 3}, {3, 0, 0}};
    for (const auto &[before, assigned, stored] : cases) {
        query_.SetCompany(before);
        query_.Open();
        int openings = 0;
        // Hooked after the first Open, so the count holds only the opening caused by the second
        // SetCompany.
        const EventHook hook = query_.AfterOpen.Hook([&] { ++openings; });
        query_.SetCompany(assigned);
        EXPECT_EQ(query_.Company(), stored) << before << " then " << assigned;
        EXPECT_EQ(openings, 1) << "an open query is opened again";
        query_.Close();
    }
}

TEST_P(ServerComponents, CriteriaAreUpperCasedOutsideQuotes)
{
    // Trace of the mixed quotes in "a'b": the double quote turns the flag on, the apostrophe turns
    // it off, so b becomes B, and the closing double quote turns it on again. The doubled
    // apostrophe in 'it''s' switches off and on at once, so the s keeps its case.
    const struct {
        const char *typed, *stored;
    } cases[] = {
        {"nom_nota = 'Ana' or nom_nota = \"beto\"", "NOM_NOTA = 'Ana' OR NOM_NOTA = \"beto\""},
        {"nom_nota = 'it''s' and x = \"a'b\"", "NOM_NOTA = 'it''s' AND X = \"a'B\""}, // one flag for both quotes
        {"nom_nota like 'a% and b", "NOM_NOTA LIKE 'a% and b"}, // a stray quote leaves the rest as typed
        {"ñandú = 1", "ñANDú = 1"},                             // a to z only
    };
    for (const auto &[typed, stored] : cases) {
        query_.SetCriteria(QString::fromUtf8(typed));
        EXPECT_EQ(query_.Criteria(), QString::fromUtf8(stored)) << typed;
    }
    query_.SetSortCriteria("nom_nota desc");
    EXPECT_EQ(query_.SortCriteria(), "NOM_NOTA DESC");
}

TEST_P(ServerComponents, SplicesCompanyCriteriaAndSortAndRestores)
{
    query_.SetCompany(3);
    query_.SetSortCriteria("NUM_NOTA DESC");
    query_.GenerateSQL();
    // Two blanks stand before WHERE because the condition is inserted ahead of the ORDER BY;
    // InsertCondition leaves the same pair.
    EXPECT_EQ(query_.SQL(), QStringList{"SELECT * FROM GN_NOTAS  WHERE GN_NOTAS.EMP_CODI = 3 ORDER BY NUM_NOTA DESC"});
    EXPECT_EQ(query_.OriginalSQL(), "SELECT * FROM GN_NOTAS");
    // Sorted by number downwards, note 2 (beto) comes before note 1 (Ana), and Carla of company 5
    // is left out.
    EXPECT_EQ(Names(), (QStringList{"beto", "Ana"}));
    query_.RestoreSQL();
    EXPECT_EQ(query_.SQL(), QStringList{"SELECT * FROM GN_NOTAS"});
    query_.RestoreSQL();
    EXPECT_EQ(query_.SQL(), QStringList{"SELECT * FROM GN_NOTAS"}) << "nothing to restore keeps the statement";

    // Never opened: the columns are asked of the database, and without EMP_CODI there is no company condition.
    for (const char *columns : {"NUM_NOTA, NOM_NOTA", "*"}) {
        SQuery fresh;
        fresh.SetConnection(&db_.Connection());
        fresh.SetSQL({QStringLiteral("SELECT %1").arg(columns), "FROM GN_NOTAS"});
        fresh.SetSMainTable("GN_NOTAS");
        fresh.SetCompany(3);
        fresh.GenerateSQL();
        // The line count tells the two outcomes apart: splicing joins the two lines into one,
        // while a statement without EMP_CODI keeps its two lines untouched.
        EXPECT_EQ(fresh.SQL().size(), QString(columns) == "*" ? 1 : 2) << columns;
    }
}

TEST_P(ServerComponents, TaggedRequestsActOnTheQuery)
{
    query_.SetCompany(5);
    // The company 3 of the request replaces the 5 set just above. The repeated request has to
    // start again from the original statement, or the conditions and the sort would pile up.
    Request(Filters(true, "3", "nom_nota <> 'x'", "num_nota"));
    Request(Filters(true, "3", "nom_nota <> 'x'", "num_nota"));
    // The blanks show the order of the steps: the criteria are added at the end with one blank,
    // then the sort, and last the company condition goes in before ORDER BY, which leaves two.
    const QString spliced = "SELECT * FROM GN_NOTAS WHERE NOM_NOTA <> 'x'  AND GN_NOTAS.EMP_CODI = 3 ORDER BY NUM_NOTA";
    EXPECT_EQ(query_.SQL(), QStringList{spliced}) << "applied twice, spliced once";
    EXPECT_TRUE(query_.SUsingClient);
    TaggedRequest getSql;
    getSql.action = TaggedRequest::Action::GetSql;
    EXPECT_EQ(Request(getSql).toString(), spliced);
    EXPECT_EQ(Names(), (QStringList{"Ana", "beto"}));

    Request(Filters(false, {}));
    EXPECT_EQ(query_.SQL(), QStringList{"SELECT * FROM GN_NOTAS"});
    EXPECT_FALSE(query_.SUsingClient);

    // Company 0 means no company condition, so with no criteria or sort either the applied filter
    // leaves the statement unchanged.
    Request(Filters(true, "0"));
    EXPECT_EQ(query_.Company(), 0);
    EXPECT_EQ(query_.SQL(), QStringList{"SELECT * FROM GN_NOTAS"});
    Request(Filters(false, {}));

    TaggedRequest setSql;
    setSql.action = TaggedRequest::Action::SetSql;
    setSql.sql = "SELECT NOM_NOTA FROM GN_NOTAS WHERE NUM_NOTA = 1";
    // NUM_NOTA is not a column of the new statement, so a field kept from before would no longer
    // match; SetSql has to drop it.
    query_.AddField("NUM_NOTA");
    Request(setSql);
    EXPECT_EQ(query_.SQL(), QStringList{setSql.sql});
    // The new statement also takes the place of the original one, the text that filters start
    // from.
    EXPECT_EQ(query_.OriginalSQL(), setSql.sql);
    EXPECT_EQ(query_.FieldCount(), 0) << "the fields of the new statement are made when it opens";
    // No company condition is added to a statement set this way: note 1 of both companies comes
    // back.
    EXPECT_EQ(Names(), (QStringList{"Ana", "Carla"}));

    // A company that is not a number raises ConversionError instead of counting as 0.
    EXPECT_EQ(ErrorOf<ConversionError>([&] { Request(Filters(true, "tres")); }).isEmpty(), false);
}

TEST_P(ServerComponents, OtherRequestsGoToTheStandardHandling)
{
    int standard = 0;
    provider_.OnDataRequest = [&](TDataSetProvider &, const QVariant &, QVariant &answer) {
        ++standard;
        answer = "estándar";
    };
    // Each of the four inputs lacks one trait of a tagged request: the full number of items, a tag
    // that is text, the right tag, or being a list at all.
    QVariantList sevenItems = Filters(true, "3").ToVariant().toList();
    sevenItems.removeLast();
    QVariantList bytesTag = Filters(true, "3").ToVariant().toList();
    bytesTag[0] = QByteArray("NOLVO_PARAMETERS");
    QVariantList otherTag = Filters(true, "3").ToVariant().toList();
    otherTag[0] = QString("OTRO");
    for (const QVariant &input : {QVariant(sevenItems), QVariant(bytesTag), QVariant(otherTag), QVariant(7)})
        EXPECT_EQ(provider_.DataRequest(input).toString(), "estándar");
    EXPECT_EQ(standard, 4);
    EXPECT_EQ(query_.Company(), 0) << "nothing reached the query";
    TaggedRequest unknown;
    // The tag is right and just the action is unknown, so the provider keeps the request to
    // itself: the answer is an invalid variant and the standard handler is not called.
    unknown.action = TaggedRequest::Action(9);
    EXPECT_FALSE(Request(unknown).isValid());
    EXPECT_EQ(standard, 4);
}

TEST_P(ServerComponents, RefusesFiltersThatWouldLeaveTheirClause)
{
    // The criteria are pasted into the statement as text, so each of these is refused: a
    // semicolon, a comment, a parenthesis closed too early, a UNION and a quote left open.
    for (const char *criteria : {"1 = 1; DELETE FROM GN_NOTAS", "1 = 1 -- ", "1 = 1) OR (1 = 1",
                                 "1 = 1 UNION SELECT * FROM GN_USUAR", "NOM_NOTA = 'abierta"}) {
        EXPECT_THAT(ErrorOf<DatabaseError>([&] { Request(Filters(true, "3", criteria)); }).toStdString(),
                    testing::HasSubstr("no es válido"))
            << criteria;
    }
    // The table name becomes part of the company condition, so it must be a plain name.
    EXPECT_THAT(ErrorOf<DatabaseError>([&] { Request(Filters(true, "3", {}, {}, "GN_NOTAS X; DROP")); }).toStdString(),
                testing::HasSubstr("no es un nombre de tabla"));
    // What a query by example writes passes.
    Request(
        Filters(true, "3", "NUM_NOTA IN (SELECT NUM_NOTA FROM GN_NOTAS WHERE NOM_NOTA LIKE 'A%')", "NOM_NOTA DESC"));
    // The sub-query gives number 1, which both companies have; the company condition outside it
    // then leaves Ana and drops Carla.
    EXPECT_EQ(Names(), QStringList{"Ana"});
}

TEST_P(ServerComponents, ClientDataSetReadsAndWritesThroughTheProvider)
{
    Request(Filters(true, "3"));
    TClientDataSet client;
    client.SetProvider(&provider_);
    client.Open();
    ASSERT_EQ(client.RecordCount(), 2);
    // Edits the current record, the first after opening. The final check expects that to be note
    // 1.
    client.Edit();
    client.FieldByName("NOM_NOTA").SetValue("Ana María");
    client.Post();
    // Post changes the client's own copy; ApplyUpdates sends the change through the provider and
    // returns the number of errors, here 0.
    EXPECT_EQ(client.ApplyUpdates(0), 0);
    // Read straight from the connection, so the answer comes from the table and not from the
    // client's copy.
    EXPECT_EQ(db_.Connection()
                  .Select("SELECT NOM_NOTA FROM GN_NOTAS WHERE EMP_CODI = 3 AND NUM_NOTA = 1")
                  .Value(0, 0)
                  .toString(),
              "Ana María");
}

TEST(SDatabase, TransactionCallsLeaveTheConnectionAlone)
{
    SDatabase database;
    database.Open();
    database.SBeginTransaction();
    // SBeginTransaction starts nothing. Below, SCommit and SRollback likewise leave a transaction
    // opened by StartTransaction running.
    EXPECT_FALSE(database.InTransaction());
    database.StartTransaction();
    database.SCommit();
    database.SRollback();
    EXPECT_TRUE(database.InTransaction());
    // The plain Rollback does end the transaction, so none is open when the database object is
    // destroyed.
    database.Rollback();
}

TEST(ReducedEdition, StoresThePropertiesAndDoesNothingElse)
{
    SQuery query(nullptr, Edition::Reduced);
    EXPECT_EQ(query.SProgramName(), "");
    query.SetSQL({"SELECT 1 AS EMP_CODI"});
    // Stored as given, whereas the full edition turns a negative company into 0 and upper-cases
    // the criteria.
    query.SetCompany(-4);
    query.SetCriteria("a = 'b'");
    EXPECT_EQ(query.Company(), -4);
    EXPECT_EQ(query.Criteria(), "a = 'b'");
    query.GenerateSQL();
    EXPECT_EQ(query.SQL(), QStringList{"SELECT 1 AS EMP_CODI"});
    SProvider provider(nullptr, Edition::Reduced);
    provider.SetDataSet(&query);
    // The full edition replaces its statement on a SetSql request; here the statement must stay.
    TaggedRequest request;
    request.number = 3;
    request.action = TaggedRequest::Action::SetSql;
    request.sql = "SELECT 2";
    (void)provider.DataRequest(request.ToVariant());
    EXPECT_EQ(query.SQL(), QStringList{"SELECT 1 AS EMP_CODI"}) << "no tagged requests";
}

} // namespace
} // namespace tavrin
