/*
 * Writes log entries through TSLogSentencias and reads the rows back through the test database's
 * own connection. The parameterized test runs on both engines, while the plain ones cover a locked
 * SQLite file and a server that cannot be reached. The log objects get their target through plain
 * fields, which have to be filled before an entry is inserted.
 */
#include "companions/lanmore/SLogSentencias.h"
#include "tests/support/database/TestDatabase.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>

namespace tavrin {
namespace {

class LogWriter : public testing::TestWithParam<Engine> {
protected:
    LogWriter() : db_(GetParam()) {}

    // Points the log at this test's database; from these four values it makes a connection of its
    // own.
    void Aim(TSLogSentencias &log) const
    {
        log.Servidor_bd = db_.Server();
        log.Nombre_bd = db_.Database();
        log.Usuario_bd = db_.User();
        log.Clave_bd = TestDatabase::Password();
    }

    TestDatabase db_;
};

INSTANTIATE_TEST_SUITE_P(Engines, LogWriter, BothEngines(), EngineName);

TEST_P(LogWriter, WritesOneRowPerEntryIntoTablesItMakes)
{
    TSLogSentencias statement;
    Aim(statement);
    statement.Alias = "Nomina";
    statement.Usuario_s = "ADMIN";
    statement.Componente = "QrGnEmpre";
    // The 125 milliseconds are compared again below, so the fraction of a second has to survive
    // the column type of both engines.
    statement.Fecha_i = DateTime(2024, 3, 15, 8, 30, 0, 125);
    statement.Fecha_f = DateTime(2024, 3, 15, 8, 30, 1);
    // The quotes and the "ñ" have to arrive in the column unchanged.
    statement.SentenciaSQL = "SELECT * FROM GN_EMPRE WHERE NOM_EMPR = 'Peña'";
    statement.InsertarLogSentencias();
    TSLogSentencias audit;
    Aim(audit);
    audit.Tipo = "M";
    audit.Tabla = "GN_EMPRE";
    audit.CamposAfectados = "NOM_EMPR=A|B|";
    audit.InsertarLogAuditoria();
    // The second entry finds the table already there and must still add its own row, although its
    // values are the same.
    audit.InsertarLogAuditoria();

    const RowSet statements =
        db_.Connection().Select("SELECT ALI_CONE, USU_APLI, NOM_COMP, FEC_INIC, FEC_FINA, TXT_SENT FROM LG_SENTE");
    ASSERT_EQ(statements.RowCount(), 1);
    EXPECT_EQ(statements.Value(0, 0).toString(), "Nomina");
    EXPECT_EQ(statements.Value(0, 1).toString(), "ADMIN");
    EXPECT_EQ(statements.Value(0, 2).toString(), "QrGnEmpre");
    EXPECT_EQ(ToDateTime(statements.Value(0, 3)), DateTime(2024, 3, 15, 8, 30, 0, 125));
    EXPECT_EQ(ToDateTime(statements.Value(0, 4)), DateTime(2024, 3, 15, 8, 30, 1));
    EXPECT_EQ(statements.Value(0, 5).toString(), statement.SentenciaSQL);
    const RowSet audits = db_.Connection().Select("SELECT TIP_OPER, NOM_TABL, CAM_AFEC FROM LG_AUDIT");
    ASSERT_EQ(audits.RowCount(), 2);
    EXPECT_EQ(audits.Value(1, 2).toString(), "NOM_EMPR=A|B|");
}

TEST(LogWriter, WaitsForAnotherWriterOfTheFileInsteadOfLosingTheEntry)
{
    // The first entry finds another program halfway through a transaction on the same SQLite file.
    TestDatabase db(Engine::SQLite);
    db.Exec("CREATE TABLE GN_EMPRE (COD_EMPR SMALLINT NOT NULL PRIMARY KEY)");
    // The open transaction with its insert holds SQLite's write lock until the commit below.
    db.Connection().StartTransaction();
    db.Exec("INSERT INTO GN_EMPRE VALUES (1)");
    TSLogSentencias log;
    log.Servidor_bd = db.Server();
    log.Nombre_bd = db.Database();
    log.Tipo = "I";
    // The entry blocks until this thread commits, so it needs a thread of its own. Without the
    // async policy the call could be deferred, and wait_for would then not report a timeout.
    auto written = std::async(std::launch::async, [&] { log.InsertarLogAuditoria(); });
    // Running out of time is the expected result: after 300 milliseconds the entry is still
    // waiting.
    EXPECT_EQ(written.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the entry did not wait for the other transaction";
    db.Connection().Commit();
    // Waits for the thread to finish and rethrows whatever the entry threw there.
    EXPECT_NO_THROW(written.get());
    EXPECT_EQ(db.Connection().Select("SELECT TIP_OPER FROM LG_AUDIT").RowCount(), 1);
}

TEST(LogWriter, RaisesWhenTheEntryCannotBeWrittenAndKeepsThePasswordToItself)
{
    TSLogSentencias log;
    // Nothing is expected to listen on port 1 of the local machine, so the entry fails on
    // connecting.
    log.Servidor_bd = "127.0.0.1:1";
    log.Nombre_bd = "bitacora";
    log.Usuario_bd = "registro";
    log.Clave_bd = "clave-que-no-se-muestra";
    const QString message = ErrorOf<DatabaseError>([&] { log.InsertarLogSentencias(); });
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("bitacora"));
    EXPECT_THAT(message.toStdString(), testing::Not(testing::HasSubstr("clave-que-no-se-muestra")));
    log.Nombre_bd.clear();
    EXPECT_THAT(ErrorOf<DatabaseError>([&] { log.InsertarLogAuditoria(); }).toStdString(),
                testing::HasSubstr("base de datos del log"));
}

} // namespace
} // namespace tavrin
