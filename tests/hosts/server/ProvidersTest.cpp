#include "tests/hosts/server/ServerFixture.h"

#include "framework/dataaccess/USGlobalFuncProc.h"
#include "tests/support/core/Printers.h"

namespace tavrin {
namespace {

class ProvidersTest : public OnBothDatabases {
protected:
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

    const RowSet users = Read(module->Provider(QStringLiteral("DtsPTemporal")),
        QStringLiteral("SELECT COD_USUA FROM GN_USUAR WHERE TIP_USUA = :TIPO ORDER BY COD_USUA"), {{"TIPO", "D"}});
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
    headers.changes = {Insert({1, 0, "a"}), Insert({1, 0, "b"}), Insert({2, 0, "c"}), Insert({1, 40, "d"})};
    const auto numbered = module->Provider(QStringLiteral("DtsPGnRadju")).ApplyUpdates(headers, 0);
    ASSERT_EQ(numbered.size(), 4u);
    // A number that the client chose itself stays, and nothing comes back for it.
    const QVariant expected[] = {1, 2, 8, QVariant()};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(numbered[index].outcome, ChangeResult::Outcome::Applied) << numbered[index].message;
        EXPECT_EQ(numbered[index].values.value(1), expected[index]) << index;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_RADJU WHERE COD_EMPR = 1 AND RAD_CONT IN (1, 2, 40)"), 3);

    Delta attachments;
    attachments.fields = {Field("COD_EMPR", FieldType::SmallInt), Field("RAD_CONT", FieldType::Integer),
        Field("ADJ_CONT", FieldType::Integer), Field("ADJ_NOMB", FieldType::String)};
    attachments.changes = {Insert({1, 2, 0, "uno.pdf"}), Insert({1, 2, 0, "dos.pdf"}), Insert({1, 1, 0, "otro.pdf"})};
    const auto files = module->Provider(QStringLiteral("DtsPGnAdjun")).ApplyUpdates(attachments, 0);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(ToInteger(files[0].values.value(2)), 1);
    EXPECT_EQ(ToInteger(files[1].values.value(2)), 2);
    EXPECT_EQ(ToInteger(files[2].values.value(2)), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_ADJUN WHERE COD_EMPR = 1 AND RAD_CONT = 2"), 2);
}

TEST_P(ProvidersTest, NamesAProviderItDoesNotHave)
{
    const auto module = Module();
    SignOnAs(*module, "CLERK");
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return &module->Provider(QStringLiteral("DtsPInventado")); }),
        "El servidor no tiene el proveedor DtsPInventado.");
}

} // namespace
} // namespace tavrin
