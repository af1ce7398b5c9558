/*
 * Follows data from a screen's dataset through the server to the table and back. The first suite
 * checks how company, criteria and sort shape what a screen reads; the second writes rows and
 * blobs, then compares the table, a fresh read and the server's logs. Writes are checked both
 * directly in the database and through a new dataset, so an error that cancels itself out on the
 * way back still shows. The logs are read only after the server has stopped.
 */
#include "tests/endtoend/EndToEnd.h"

#include "platform/core/Value.h"
#include "tests/support/core/Printers.h"

#include <ctime>

namespace tavrin {
namespace {

class Filters : public EndToEnd {};
TAVRIN_END_TO_END_ON_BOTH(Filters);

TEST_P(Filters, TheServerSplicesCompanyCriteriaAndSortIntoTheScreensStatement)
{
    AddEmployees(Database().Sql());
    // Company 2 has two rows in tree 1 and one, D, in tree 2, so a criteria on the tree leaves out
    // a row that the company filter alone lets through.
    for (const auto &[company, tree, code] :
         {std::tuple{1, 1, "A"}, {1, 1, "B"}, {2, 1, "C"}, {2, 2, "D"}, {2, 1, "E"}})
        Database().Sql().Execute(QStringLiteral("INSERT INTO GN_ARBOL (EMP_CODI, TAR_CODI, ARB_CODI, ARB_NOMB) VALUES "
                                                "(:EMPRESA, :ARBOL, :CODIGO, 'Área')"),
                                 {{"EMPRESA", company}, {"ARBOL", tree}, {"CODIGO", code}});
    Server().Start();
    const auto connection = Server().SignedOn();

    // The expected keys are listed in the order in which the rows must come. In the second case,
    // numbers from 2 up sorted by surname downwards give Ruiz, Pérez, Núñez and Muñoz, hence 2-2,
    // 1-3, 1-4 and 1-2. The last case sets company 2 on a table without the company column and
    // still expects the rows of both companies.
    const struct {
        const char *sql, *table;
        int company;
        const char *criteria, *sort, *keyFields;
        QStringList expected;
    } cases[] = {
        {"SELECT * FROM BI_EMPLE", "BI_EMPLE", 0, "", "", "COD_EMPR;COD_EMPL", {"1-1", "1-2", "1-3", "1-4", "2-2"}},
        {"SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         0,
         "cod_empl >= 2",
         "ape_empl desc",
         "COD_EMPR;COD_EMPL",
         {"2-2", "1-3", "1-4", "1-2"}},
        {"SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         0,
         "cod_empr = 1 and cod_empl in (1, 3)",
         "cod_empl desc",
         "COD_EMPR;COD_EMPL",
         {"1-3", "1-1"}},
        // A statement that has its own condition and order keeps them; the screen's terms are added.
        {"SELECT * FROM BI_EMPLE WHERE COD_EMPR = 1 ORDER BY COD_EMPL",
         "BI_EMPLE",
         0,
         "cod_empl > 2",
         "",
         "COD_EMPL",
         {"3", "4"}},
        // Only a table with the framework's company column is filtered by company.
        {"SELECT * FROM GN_ARBOL", "GN_ARBOL", 2, "", "arb_codi desc", "EMP_CODI;ARB_CODI", {"2-E", "2-D", "2-C"}},
        {"SELECT * FROM GN_ARBOL", "GN_ARBOL", 2, "tar_codi = 1", "arb_codi", "EMP_CODI;ARB_CODI", {"2-C", "2-E"}},
        {"SELECT * FROM GN_ARBOL", "GN_ARBOL", 1, "", "arb_codi", "EMP_CODI;ARB_CODI", {"1-A", "1-B"}},
        {"SELECT * FROM BI_EMPLE",
         "BI_EMPLE",
         2,
         "",
         "cod_empr, cod_empl",
         "COD_EMPR;COD_EMPL",
         {"1-1", "1-2", "1-3", "1-4", "2-2"}},
    };
    for (const auto &[sql, table, company, criteria, sort, keyFields, expected] : cases) {
        // Each case has a dataset of its own but the same connection and provider, so terms left
        // behind by one case would show up in the next.
        const auto dataSet = ScreenDataSet(*connection, QString::fromUtf8(sql), QString::fromUtf8(table));
        dataSet->SetCompany(company);
        dataSet->SetCriteria(QString::fromUtf8(criteria));
        dataSet->SetSortCriteria(QString::fromUtf8(sort));
        dataSet->Open();
        EXPECT_EQ(Keys(*dataSet, QString::fromUtf8(keyFields).split(u';')), expected)
            << sql << " / " << company << " / " << criteria << " / " << sort;
        dataSet->Close();
    }

    // Criteria changed on an open dataset reopen it with the new terms, and closing gives the provider back its own
    // statement, so another screen on the same provider sees every row.
    const auto employees =
        ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    employees->SetSortCriteria(QStringLiteral("cod_empr, cod_empl"));
    employees->Open();
    // No Open follows: the rows read next must already be those of the new criteria.
    employees->SetCriteria(QStringLiteral("cod_empr = 2"));
    EXPECT_EQ(Keys(*employees, {"COD_EMPR", "COD_EMPL"}), QStringList({"2-2"}));
    employees->Close();
    const auto other = ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    other->Open();
    EXPECT_EQ(other->RecordCount(), 5);
}

TEST_P(Filters, ACriteriaThatWouldEndItsClauseIsRefusedAndTheScreenKeepsWorking)
{
    AddEmployees(Database().Sql());
    Server().Start();
    const auto connection = Server().SignedOn();
    const auto employees =
        ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    // Each text tries another way out of the condition: a second statement, a comment that hides
    // what follows, a parenthesis closed before it is opened, and a union. The third has as many
    // closing as opening parentheses, so counting them is not enough; their order matters.
    for (const char *criteria :
         {"1 = 1; DELETE FROM BI_EMPLE", "1 = 1 -- ", "1 = 1) OR (1 = 1", "1 = 1 UNION SELECT * FROM GN_USUAR"}) {
        employees->SetCriteria(QString::fromUtf8(criteria));
        EXPECT_THROW(employees->Open(), DatabaseError) << criteria;
        EXPECT_FALSE(employees->Active()) << criteria;
    }
    // Read directly from the database: the DELETE in the first criteria has not run.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BI_EMPLE"), 5);
    // The same dataset is used again, so a refused Open must leave nothing behind that spoils the
    // next one.
    employees->SetCriteria(QStringLiteral("cod_empl = 4"));
    employees->Open();
    EXPECT_EQ(Keys(*employees, {"NOM_EMPL"}), QStringList({"Beatriz"}));
}

/// Each case runs with the server, and this process, in another time zone.
struct Zoned {
    Engine engine;
    const char *zone;

    // GoogleTest finds this function by its argument and uses it to name the case in messages, in
    // place of a dump of the bytes.
    friend void PrintTo(const Zoned &zoned, std::ostream *stream) { *stream << zoned.engine << " in " << zoned.zone; }
};

// Has the same database and server as EndToEnd but does not derive from it, because its parameter
// is an engine together with a zone.
class Writes : public testing::TestWithParam<Zoned> {
protected:
    void SetUp() override
    {
        // The zone is set before anything else is created, and tzset makes the C library read it
        // again. The server is a separate process and gets the same zone through SetTimeZone
        // before it starts.
        qputenv("TZ", GetParam().zone);
        tzset();
        try {
            database_ = std::make_unique<ServerTestDatabase>(GetParam().engine);
            AddServerUsers(database_->Sql());
            AddEmployees(database_->Sql());
            server_ = std::make_unique<ServerProcess>(database_->Target());
            server_->SetTimeZone(QString::fromUtf8(GetParam().zone));
            server_->Start();
        } catch (const std::exception &error) {
            FAIL() << error.what();
        }
    }
    void TearDown() override
    {
        server_.reset();
        database_.reset();
    }

    [[nodiscard]] qint64 Count(const QString &sql) { return database_->Count(sql); }

    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
};
// The zones lie on either side of UTC. Midnight in Tokyo is 15:00 of the day before in UTC and
// midnight in Bogota is 05:00 of the same day, so a stray conversion moves a date in at least one
// of them.
INSTANTIATE_TEST_SUITE_P(, Writes,
                         testing::Values(Zoned{Engine::SQLite, "America/Bogota"}, Zoned{Engine::SQLite, "Asia/Tokyo"},
                                         Zoned{Engine::PostgreSQL, "America/Bogota"},
                                         Zoned{Engine::PostgreSQL, "Asia/Tokyo"}),
                         [](const testing::TestParamInfo<Zoned> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the zone's slash cannot appear. The four names must
                             // differ: SQLiteBogota, SQLiteTokyo, PostgreSQLBogota and
                             // PostgreSQLTokyo.
                             return std::string(info.param.engine == Engine::SQLite ? "SQLite" : "PostgreSQL")
                                    + (QByteArray(info.param.zone).contains("Tokyo") ? "Tokyo" : "Bogota");
                         });

TEST_P(Writes, InsertEditAndDeleteReachTheTableTheStatementLogAndTheAuditTrail)
{
    const auto connection = server_->SignedOn();
    const auto employees =
        ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    // These terms are looked for again in the statement log at the end of the test, so a change
    // here needs the same change there.
    employees->SetCriteria(QStringLiteral("cod_empr = 1"));
    employees->SetSortCriteria(QStringLiteral("cod_empl"));
    employees->Open();
    ASSERT_EQ(employees->RecordCount(), 4);

    // The three values cover a date alone, a time with milliseconds and an exact midnight, where
    // the smallest shift would change the day.
    const DateTime birth(1985, 2, 28);
    const DateTime stamped(2024, 3, 15, 8, 30, 15, 250);
    const DateTime midnight(2024, 1, 1, 0, 0, 0);
    employees->Append();
    (*employees)["COD_EMPR"].SetAsInteger(1);
    (*employees)["COD_EMPL"].SetAsInteger(10);
    (*employees)["NOM_EMPL"].SetAsString(QStringLiteral("Ñoño"));
    (*employees)["APE_EMPL"].SetAsString(QStringLiteral("Álvarez ÉLIDA"));
    (*employees)["COD_INTE"].SetAsString(QStringLiteral("interno"));
    (*employees)["FEC_NACI"].SetAsDateTime(birth);
    (*employees)["ACT_HORA"].SetAsDateTime(stamped);
    // Automatic applying is left on, so each Post or Delete goes to the server at once and leaves
    // nothing pending. TIP_DOCU was never set and has to arrive as null.
    employees->Post();
    EXPECT_EQ(employees->ChangeCount(), 0);

    ASSERT_TRUE(employees->Locate(QStringLiteral("COD_EMPL"), 10));
    employees->Edit();
    (*employees)["NOM_EMPL"].SetAsString(QStringLiteral("Ñañita"));
    (*employees)["COD_INTE"].Clear();
    (*employees)["FEC_NACI"].SetAsDateTime(midnight);
    employees->Post();
    EXPECT_EQ(employees->ChangeCount(), 0);

    ASSERT_TRUE(employees->Locate(QStringLiteral("COD_EMPL"), 4));
    employees->Delete();
    EXPECT_EQ(employees->ChangeCount(), 0);
    employees->Close();

    // What the table holds, read directly.
    const ServerDatabase::Rows rows =
        database_->Sql().Select(QStringLiteral("SELECT NOM_EMPL, APE_EMPL, TIP_DOCU, COD_INTE, FEC_NACI, ACT_HORA FROM "
                                               "BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = 10"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ToText(rows[0][0]), "Ñañita");
    EXPECT_EQ(ToText(rows[0][1]), "Álvarez ÉLIDA");
    EXPECT_TRUE(IsNull(rows[0][2]));
    EXPECT_TRUE(IsNull(rows[0][3]));
    EXPECT_EQ(ToDateTime(rows[0][4]), midnight);
    EXPECT_EQ(ToDateTime(rows[0][5]), stamped);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = 4")), 0);
    // Five sample rows, one added and one deleted.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")), 5);

    // And what a screen reads back, in a connection of its own.
    const auto again = server_->SignedOn(QStringLiteral("CHIEF"));
    const auto reread = ScreenDataSet(*again, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    reread->SetCriteria(QStringLiteral("cod_empl = 10"));
    reread->Open();
    ASSERT_EQ(reread->RecordCount(), 1);
    EXPECT_EQ((*reread)["NOM_EMPL"].AsString(), "Ñañita");
    EXPECT_EQ((*reread)["APE_EMPL"].AsString(), "Álvarez ÉLIDA");
    EXPECT_TRUE((*reread)["TIP_DOCU"].IsNull());
    EXPECT_TRUE((*reread)["COD_INTE"].IsNull());
    EXPECT_EQ((*reread)["FEC_NACI"].AsDateTime(), midnight);
    EXPECT_EQ((*reread)["ACT_HORA"].AsDateTime(), stamped);
    reread->Close();
    again->SetConnected(false);
    connection->SetConnected(false);

    // The server writes its logs on threads of their own; stopping it waits for them.
    ASSERT_EQ(server_->Stop(), 0) << server_->Output().toStdString();
    // The criteria were given in lower case and are looked for in upper case. LIKE tells the two
    // apart on PostgreSQL, so there the logged statement must be in upper case. The later read by
    // CHIEF does not count, because the user is part of the condition.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LG_SENTE WHERE USU_APLI = 'CLERK' AND COD_PROG = 'KBiEmple' "
                                   "AND NOM_COMP = 'QryTemporal' AND TXT_SENT LIKE '%COD_EMPR = 1%ORDER BY COD_EMPL%' "
                                   "AND FEC_INIC IS NOT NULL AND FEC_FINA >= FEC_INIC")),
              1);
    const ServerDatabase::Rows audit = database_->Sql().Select(QStringLiteral(
        "SELECT TIP_OPER, USU_APLI, COD_PROG, NOM_TABL, CAM_LLAV, CAM_AFEC FROM LG_AUDIT ORDER BY TIP_OPER"));
    // One entry for each of the three changes; the reads leave none.
    ASSERT_EQ(audit.size(), 3u);
    const auto text = [&](int row, int column) { return ToText(audit[row][column]).toStdString(); };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(text(row, 1), "CLERK");
        EXPECT_EQ(text(row, 2), "KBiEmple");
        EXPECT_EQ(text(row, 3), "BI_EMPLE");
    }
    // Entries keep no order between them: by kind, B, I, M.
    EXPECT_EQ(text(0, 0), "B");
    EXPECT_EQ(text(0, 4), "COD_EMPR=1|COD_EMPL=4|");
    // A deleted row is logged with all its fields, and a null one shows as a name with nothing
    // after the equals sign.
    EXPECT_EQ(text(0, 5), "COD_EMPR=1|COD_EMPL=4|NOM_EMPL=Beatriz|APE_EMPL=Núñez|TIP_DOCU=CC|COD_INTE=|SEX_EMPL=|"
                          "NAC_IONA=|FEC_NACI=|EST_CIVI=|BOX_MAIL=|ACT_USUA=|ACT_HORA=|ACT_ESTA=|PAI_RESI=|DPT_RESI=|"
                          "MPI_RESI=|");
    EXPECT_EQ(text(1, 0), "I");
    // For an insert the key fields are named without values; the new key is found among the
    // affected fields instead.
    EXPECT_EQ(text(1, 4), "COD_EMPR=|\tCOD_EMPL=|\t");
    // Dates are written day first, and the 250 milliseconds of ACT_HORA are left out although the
    // table keeps them.
    EXPECT_EQ(text(1, 5), "COD_EMPR=1|COD_EMPL=10|NOM_EMPL=Ñoño|APE_EMPL=Álvarez ÉLIDA|TIP_DOCU=|COD_INTE=interno|"
                          "SEX_EMPL=|NAC_IONA=|FEC_NACI=28/02/1985|EST_CIVI=|BOX_MAIL=|ACT_USUA=|"
                          "ACT_HORA=15/03/2024 08:30:15|ACT_ESTA=|PAI_RESI=|DPT_RESI=|MPI_RESI=|");
    EXPECT_EQ(text(2, 0), "M");
    EXPECT_EQ(text(2, 4), "COD_EMPR=1|COD_EMPL=10|");
    // An edit lists only the fields that changed, each with its old value and then the new one.
    // COD_INTE went from interno to null, so nothing stands between its last two bars.
    EXPECT_EQ(text(2, 5), "NOM_EMPL=Ñoño|Ñañita|COD_INTE=interno||\tFEC_NACI=28/02/1985|01/01/2024|");
}

TEST_P(Writes, ABlobComesBackByteForByte)
{
    QByteArray content;
    // Three megabytes, 3145728 bytes. Since 7 and 256 share no factor, each run of 256 bytes holds
    // every byte value once: 0, 7, 14 and so on, with 3 at index 37.
    for (int index = 0; index < (3 << 20); ++index)
        content.append(char(index * 7 % 256));
    // The length is given because the text begins with a zero byte, where a measured length would
    // stop at 0. The nine bytes are the eight characters written and the zero that ends the
    // literal; among them are quotes, a backslash and the separators used in the audit trail.
    const QByteArray small("\0\xff\x01'\"\\|=", 9);

    const auto connection = server_->SignedOn();
    const auto files = ScreenDataSet(*connection, QStringLiteral("SELECT * FROM GN_ADJFI"), QStringLiteral("GN_ADJFI"),
                                     QStringLiteral("DtsPTemporal"));
    files->Open();
    int number = 0;
    // The rows are numbered 1, 2 and 3 in this order, and the sort on adj_cont below brings them
    // back in the same order.
    for (const QByteArray &bytes : {content, small, QByteArray()}) {
        files->Append();
        (*files)["COD_EMPR"].SetAsInteger(1);
        (*files)["RAD_CONT"].SetAsInteger(1);
        (*files)["ADJ_CONT"].SetAsInteger(++number);
        // A default QByteArray is null, so the third row never sets the field and must come back
        // as null and not as an empty blob.
        if (!bytes.isNull())
            (*files)["ADJ_FILE"].SetAsBytes(bytes);
        files->Post();
        EXPECT_EQ(files->ChangeCount(), 0);
    }
    files->Close();

    const auto reread =
        ScreenDataSet(*connection, QStringLiteral("SELECT * FROM GN_ADJFI"), QStringLiteral("GN_ADJFI"));
    reread->SetSortCriteria(QStringLiteral("adj_cont"));
    reread->Open();
    ASSERT_EQ(reread->RecordCount(), 3);
    reread->First();
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes; the small blob is
    // compared as hex, where a difference can be read.
    EXPECT_TRUE((*reread)["ADJ_FILE"].AsBytes() == content);
    reread->Next();
    EXPECT_EQ((*reread)["ADJ_FILE"].AsBytes().toHex(), small.toHex());
    reread->Next();
    EXPECT_TRUE((*reread)["ADJ_FILE"].IsNull());

    // Row 1 holds the large blob. Reading it from the table shows that the bytes are stored as
    // sent, and not merely changed back on the way out.
    const ServerDatabase::Rows stored =
        database_->Sql().Select(QStringLiteral("SELECT ADJ_FILE FROM GN_ADJFI WHERE ADJ_CONT = 1"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(ToBytes(stored[0][0]) == content);
}

} // namespace
} // namespace tavrin
