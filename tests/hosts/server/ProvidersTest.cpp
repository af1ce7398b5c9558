/*
 * Runs the server module's data providers against a real database: rows are read with GetRecords,
 * changes are sent as a Delta through ApplyUpdates, and the outcome is compared with what the
 * tables then hold. A test builds a module, signs it on, since providers are refused before that,
 * and then asks for a provider by name. Rows are seeded and checked over the fixture's own
 * connection. The logs are written by background workers, so they are counted through LogRows,
 * which waits for them first.
 */
#include "tests/hosts/server/ServerFixture.h"

#include "framework/dataaccess/USGlobalFuncProc.h"
#include "tests/support/core/Printers.h"

#include <thread>

namespace tavrin {
namespace {

class ProvidersTest : public OnBothDatabases {
protected:
    // GetRecords hands the rows over in batches; they are moved onto one RowSet so that a test
    // sees the whole answer. With sql left empty the provider uses the server's own statement.
    static RowSet Read(DataProvider &provider, const QString &sql = {}, const TParams &params = {})
    {
        RowSet rows;
        provider.GetRecords({sql, params}, [&](RowSet batch) { rows.Append(std::move(batch)); });
        return rows;
    }
    static FieldDef Field(const char *name, FieldType type)
    {
        FieldDef field;
        field.name = QString::fromUtf8(name);
        field.type = type;
        return field;
    }
    // An insert has no earlier row, so the old values are nulls, one per new value: three new
    // values give three nulls and the two lists stay parallel. The values must come in the order
    // of the delta's fields.
    static RowChange Insert(const QVariantList &values)
    {
        RowChange change;
        change.kind = UpdateKind::Insert;
        change.oldValues = QVariantList(values.size(), NullValue());
        change.newValues = values;
        return change;
    }
    /// The log rows of this test's own statements and changes, once the log workers have written them.
    qint64 LogRows(const QString &sql)
    {
        EXPECT_TRUE(WaitForLogWorkers(20'000));
        return Count(sql);
    }
};
TAVRIN_ON_BOTH_DATABASES(ProvidersTest);

TEST_P(ProvidersTest, ReadsWithTheServersStatementOrTheClientsAndLogsBoth)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    const RowSet company = Read(module->Provider(QStringLiteral("dtsgnempre")), {}, {{"PSM_COD_EMPR", 2}});
    ASSERT_EQ(company.RowCount(), 1);
    EXPECT_EQ(company.Value(0, IndexOfField(company.Fields(), u"NOM_EMPR")), "Empresa Dos");

    const RowSet users =
        Read(module->Provider(QStringLiteral("DtsPTemporal")),
             QStringLiteral("SELECT COD_USUA FROM GN_USUAR WHERE TIP_USUA = :TIPO ORDER BY COD_USUA"), {{"TIPO", "D"}});
    // CHIEF and LONELY are the fixture's two users of type D, and ORDER BY puts CHIEF first.
    ASSERT_EQ(users.RowCount(), 2);
    EXPECT_EQ(users.Value(0, 0), "CHIEF");

    EXPECT_EQ(LogRows("SELECT COUNT(*) FROM LG_SENTE WHERE USU_APLI = 'CLERK' AND COD_PROG = 'KBiEmple' AND "
                      "TXT_SENT LIKE '%GN_USUAR%' AND FEC_INIC IS NOT NULL"),
              1);
}

TEST_P(ProvidersTest, AppliesChangesAndAuditsThem)
{
    const auto module = Module();
    SignOnAs(*module, "CHIEF");
    DataProvider &notes = module->Provider(QStringLiteral("DtsPGnNotas"));
    Delta delta;
    delta.commandText = QStringLiteral("SELECT * FROM GN_NOTAS");
    delta.fields = {Field("FOR_NOTA", FieldType::String), Field("RMT_NOTA", FieldType::Integer),
                    Field("TEM_NOTA", FieldType::String)};
    delta.changes = {Insert({"FrmEmpleados", 1, QStringLiteral("Revisión de contrato")})};
    const auto results = notes.ApplyUpdates(delta, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, ChangeResult::Outcome::Applied) << results[0].message;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_NOTAS WHERE TEM_NOTA = 'Revisión de contrato'"), 1);
    // The audit text holds a field as NAME=value with a bar behind it, so the pattern with its
    // closing bar matches the whole value and not just its beginning.
    EXPECT_EQ(LogRows("SELECT COUNT(*) FROM LG_AUDIT WHERE TIP_OPER = 'I' AND USU_APLI = 'CHIEF' AND NOM_TABL = "
                      "'GN_NOTAS' AND CAM_AFEC LIKE '%TEM_NOTA=Revisión de contrato|%'"),
              1);
}

TEST_P(ProvidersTest, NumbersNewAttachmentHeadersAndAttachmentsAndSaysWhichNumbers)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    Sql().Execute("INSERT INTO GN_RADJU (COD_EMPR, RAD_CONT, RAD_LLAV) VALUES (2, 7, 'antes')");

    Delta headers;
    headers.fields = {Field("COD_EMPR", FieldType::SmallInt), Field("RAD_CONT", FieldType::Integer),
                      Field("RAD_LLAV", FieldType::String)};
    // RAD_CONT 0 asks for the next number within the company: a and b get 1 and 2 in company 1,
    // and c gets 8 because company 2 already has the 7 inserted above. d brings its own 40 and
    // comes last, so it cannot shift the numbers given before it.
    headers.changes = {Insert({1, 0, "a"}), Insert({1, 0, "b"}), Insert({2, 0, "c"}), Insert({1, 40, "d"})};
    const auto numbered = module->Provider(QStringLiteral("DtsPGnRadju")).ApplyUpdates(headers, 0);
    ASSERT_EQ(numbered.size(), 4u);
    // A number that the client chose itself stays, and nothing comes back for it.
    const QVariant expected[] = {1, 2, 8, QVariant()};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(numbered[index].outcome, ChangeResult::Outcome::Applied) << numbered[index].message;
        // Index 1 is RAD_CONT in the fields above. QVariantList::value gives an invalid QVariant
        // for a missing index, so an empty list of returned values passes for d as well.
        EXPECT_EQ(numbered[index].values.value(1), expected[index]) << index;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_RADJU WHERE COD_EMPR = 1 AND RAD_CONT IN (1, 2, 40)"), 3);

    Delta attachments;
    attachments.fields = {Field("COD_EMPR", FieldType::SmallInt), Field("RAD_CONT", FieldType::Integer),
                          Field("ADJ_CONT", FieldType::Integer), Field("ADJ_NOMB", FieldType::String)};
    // Attachments are numbered within their header, the pair COD_EMPR and RAD_CONT: header 2 gets
    // 1 and 2, and header 1 starts again at 1.
    attachments.changes = {Insert({1, 2, 0, "uno.pdf"}), Insert({1, 2, 0, "dos.pdf"}), Insert({1, 1, 0, "otro.pdf"})};
    const auto files = module->Provider(QStringLiteral("DtsPGnAdjun")).ApplyUpdates(attachments, 0);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(ToInteger(files[0].values.value(2)), 1);
    EXPECT_EQ(ToInteger(files[1].values.value(2)), 2);
    EXPECT_EQ(ToInteger(files[2].values.value(2)), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJUN WHERE COD_EMPR = 1 AND RAD_CONT = 2"), 2);
}

TEST_P(ProvidersTest, ClientsWritingTogetherNeverDrawTheSameNumber)
{
    // Each client adds headers to one company, attachments to one shared header and alerts with 0 to one form, all
    // at once; the alerts come through the ad-hoc provider, as the field audit trail sends them.
    constexpr int clients = 4;
    constexpr int rounds = 6;
    Sql().Execute("INSERT INTO GN_RADJU (COD_EMPR, RAD_CONT, RAD_LLAV) VALUES (1, 1, 'compartida')");
    const ModuleSettings settings = Settings();
    // One slot per client, sized before the threads start: a thread writes to its own string and
    // nothing is resized, so no lock is needed. The main thread reads them after the joins.
    std::vector<std::string> failures(clients);
    std::vector<std::thread> threads;
    threads.reserve(clients);
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            // An exception that leaves a thread's function ends the whole process, so it is kept
            // as text and reported later.
            try {
                ServerModule module(settings, ExecuteAnswer::OneIsRan);
                SignOnAs(module, client % 2 ? "CHIEF" : "CLERK");
                for (int round = 0; round < rounds; ++round) {
                    Delta header;
                    header.fields = {Field("COD_EMPR", FieldType::SmallInt), Field("RAD_CONT", FieldType::Integer),
                                     Field("RAD_LLAV", FieldType::String)};
                    header.changes = {Insert({1, 0, QStringLiteral("%1_%2").arg(client).arg(round)})};
                    Delta attachment;
                    attachment.fields = {Field("COD_EMPR", FieldType::SmallInt), Field("RAD_CONT", FieldType::Integer),
                                         Field("ADJ_CONT", FieldType::Integer), Field("ADJ_NOMB", FieldType::String)};
                    attachment.changes = {Insert({1, 1, 0, "hoja.pdf"})};
                    Delta alerts;
                    // The condition 1 = 0 matches no row: the statement serves to name the table
                    // and its columns, not to read notes.
                    alerts.commandText =
                        QStringLiteral("SELECT FOR_NOTA, RMT_NOTA, TEM_NOTA, USU_NOTA FROM GN_NOTAS WHERE 1 = 0");
                    alerts.fields = {Field("FOR_NOTA", FieldType::String), Field("RMT_NOTA", FieldType::Integer),
                                     Field("TEM_NOTA", FieldType::String), Field("USU_NOTA", FieldType::String)};
                    alerts.changes = {Insert({"FrmBiEmple", 0, "Borrado de Registro", "CHIEF"}),
                                      Insert({"FrmBiEmple", 0, "Borrado de Registro", "OTHER"})};
                    for (auto [provider, delta] :
                         {std::pair{"DtsPGnRadju", &header}, std::pair{"DtsPGnAdjun", &attachment},
                          std::pair{"DtsPTemporal", &alerts}}) {
                        for (const ChangeResult &result :
                             module.Provider(QString::fromLatin1(provider)).ApplyUpdates(*delta, -1)) {
                            // The inner parentheses make a std::string first; provider is a char
                            // pointer and cannot be added to a literal.
                            if (result.outcome != ChangeResult::Outcome::Applied)
                                failures[client] += provider + (": " + result.message.toStdString()) + "\n";
                        }
                    }
                }
            } catch (const std::exception &error) {
                failures[client] += error.what();
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int client = 0; client < clients; ++client)
        EXPECT_EQ(failures[client], "") << client;
    // 4 clients times 6 rounds add 24 headers to the seeded number 1. 25 distinct numbers rule out
    // duplicates, and a maximum of 25 rules out gaps.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT RAD_CONT) FROM GN_RADJU WHERE COD_EMPR = 1"), 1 + clients * rounds);
    EXPECT_EQ(Count("SELECT MAX(RAD_CONT) FROM GN_RADJU WHERE COD_EMPR = 1"), 1 + clients * rounds);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT ADJ_CONT) FROM GN_ADJUN WHERE COD_EMPR = 1 AND RAD_CONT = 1"),
              clients * rounds);
    // Two alerts a round give 48 numbers, also where both came in one delta.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT RMT_NOTA) FROM GN_NOTAS WHERE FOR_NOTA = 'FrmBiEmple'"),
              2 * clients * rounds);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_NOTAS WHERE RMT_NOTA = 0"), 0);
}

TEST_P(ProvidersTest, TheContentOfAnAttachmentGoesWithIt)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    for (int number : {1, 2}) {
        Sql().Execute("INSERT INTO GN_ADJUN (COD_EMPR, RAD_CONT, ADJ_CONT, ADJ_NOMB) VALUES (1, 3, :N, 'a.txt')",
                      {{"N", number}});
        Sql().Execute("INSERT INTO GN_ADJFI (COD_EMPR, RAD_CONT, ADJ_CONT) VALUES (1, 3, :N)", {{"N", number}});
    }
    Delta gone;
    gone.fields = {Field("COD_EMPR", FieldType::SmallInt), Field("RAD_CONT", FieldType::Integer),
                   Field("ADJ_CONT", FieldType::Integer)};
    RowChange change;
    change.kind = UpdateKind::Delete;
    // The row to delete is given by the old values, here the whole key: company 1, header 3,
    // attachment 2. The delta names no GN_ADJFI row, so the provider itself must remove the one
    // with this key.
    change.oldValues = {1, 3, 2};
    gone.changes = {change};
    const auto results = module->Provider(QStringLiteral("DtsPGnAdjun")).ApplyUpdates(gone, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, ChangeResult::Outcome::Applied) << results[0].message;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJFI WHERE ADJ_CONT = 2"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJFI WHERE ADJ_CONT = 1"), 1) << "the other attachment keeps its content";
}

TEST_P(ProvidersTest, NamesAProviderItDoesNotHave)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    // The lambda returns an address because returning the reference would deduce a copy of the
    // provider. Sign-on comes first, since without it the refusal would be about the session and
    // not the name.
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return &module->Provider(QStringLiteral("DtsPInventado")); }),
              "El servidor no tiene el proveedor DtsPInventado.");
}

} // namespace
} // namespace tavrin
