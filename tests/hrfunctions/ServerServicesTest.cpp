/*
 * Runs the general library against a started server process and a test database, once per engine.
 * The tests write log messages directly to the database, then read, report or delete them through
 * the signed-on client connection, so both routes have to agree on the same rows. The remaining
 * test looks up place names through the same client. Each test sets up its own database, server
 * and client, in that order.
 */
#include "hrfunctions/general/ErrorReport.h"
#include "hrfunctions/general/UGnLibre.h"

#include "platform/core/Value.h"
#include "tests/hrfunctions/PayrollFixture.h"
#include "tests/support/server/TestServer.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// The general library against the real server program, as a process program reaches it.
class ServerServices : public testing::TestWithParam<Engine> {
protected:
    // The users and the program are stored before the server starts and the client signs on. An
    // exception becomes a fatal failure with its text, and GoogleTest then skips the test body,
    // which would otherwise use empty pointers.
    void SetUp() override
    {
        try {
            database_ = std::make_unique<ServerTestDatabase>(GetParam());
            AddServerUsers(database_->Sql());
            database_->Sql().Execute("INSERT INTO GN_PROGR (COD_PROG) VALUES ('KNmProceso')");
            server_ = std::make_unique<ServerProcess>(database_->Target());
            server_->Start();
            client_ = server_->Client(QStringLiteral("TavrinServidor.Proceso"));
            QString message;
            ASSERT_EQ(SignOn(*client_, QStringLiteral("CLERK"), 1, &message), 0) << message.toStdString();
        } catch (const std::exception &error) {
            FAIL() << error.what();
        }
    }
    // Leaves run 4711 with two stored messages and a header row. The header is inserted by hand
    // with trailing blanks in the user and capitals in the program, unlike the names given to the
    // library, so the clean-up has to match them in spite of that.
    void WriteLog(TDtmGnLibre &library)
    {
        library.gStCodUsua = QStringLiteral("NOMINA");
        library.InicLog("KNmProceso", 1, 4711, database_->Sql().Connection(), {}, July(31), {}, 1);
        library.GrabarLog(1, "uno");
        library.GrabarLog(2, "dos");
        database_->Sql().Execute("INSERT INTO GN_LOGPR (COD_EMPR, RMT_LOGP, COD_USUA, COD_PROG) VALUES (1, 4711, "
                                 "'NOMINA  ', 'KNMPROCESO')");
    }

    // Members are destroyed in reverse order: the client goes first, then the server, and the
    // database last, while nothing uses it any more. Keep this order.
    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> client_;
};

TEST_P(ServerServices, TheErrorReportShowsTheRunsMessagesWithItsCompany)
{
    TDtmGnLibre library;
    WriteLog(library);
    // This message stays in memory, so the report has to list it apart from the two in the
    // database.
    library.GrabarLogCli(3, "en memoria");
    library.gStRptDefinicion = QStringLiteral("Liquidación de julio");
    TClientDataSet company;
    company.CreateDataSet({FieldDef{QStringLiteral("NOM_EMPR"), FieldType::String, 80},
                           FieldDef{QStringLiteral("NIT_EMPR"), FieldType::Float, 0},
                           FieldDef{QStringLiteral("BMP_REPO"), FieldType::Blob, 0}});
    // The number is stored as Float but has to appear in the report without decimals, as "NIT:
    // 900123".
    company.AppendRecord({"Uno", 900123, QByteArray("logo")});
    const ErrorReportData report = library.RptErrores(4711, company, *client_);
    EXPECT_EQ(report.companyName, "Uno");
    EXPECT_EQ(report.companyNumber, "NIT: 900123");
    EXPECT_EQ(report.companyLogo, "logo");
    EXPECT_EQ(report.title, "Reporte Errores");
    EXPECT_EQ(report.definition, "Liquidación de julio");
    EXPECT_EQ(report.clientMessages, QStringList{"<b>3:</b>  en memoria"});
    // The stored messages arrive as one string with a line break between them, not as two entries
    // of the list.
    EXPECT_EQ(report.storedMessages, QStringList{"<b>1:</b>  uno\r\n<b>2:</b>  dos"});
    EXPECT_EQ(report.programLine, "Tavrin: KNmProceso");
    EXPECT_EQ(report.userLine, "Usuario: NOMINA");

    // What the engine's preview shows: the messages of memory, then those of the log, and the foot lines.
    const PreparedReport pages = PrepareMessageReport(ErrorReportLayout(report));
    ASSERT_FALSE(pages.pages.empty());
    const QString text = pages.PageText(0).join(u'\n');
    for (const QString expected :
         {"Uno", "NIT: 900123", "Reporte Errores", "en memoria", "uno", "dos", "Tavrin: KNmProceso", "Usuario: NOMINA"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text;
    EXPECT_LT(text.indexOf("en memoria"), text.indexOf("dos"));
    // The filter respects case, so it finds the item with the message "uno" and not the company
    // "Uno". A line break within that item shows that both messages share it.
    EXPECT_TRUE(pages.PageText(0).filter(QStringLiteral("uno")).front().contains(QStringLiteral("\n")))
        << "each stored message keeps its own line";

    // The viewer is replaced by one that keeps the data, and the optional tells whether it was
    // called at all. The earlier viewer is put back at once, because the lambda refers to a local
    // variable.
    std::optional<ErrorReportData> shown;
    const ErrorReportViewer before = SetErrorReportViewer([&](const ErrorReportData &data) { shown = data; });
    library.GenerarRptError(4711, company, *client_, true);
    SetErrorReportViewer(before);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->storedMessages, report.storedMessages);
}

TEST_P(ServerServices, CleansTheLogAndTheRegisterOfARunThroughTheServer)
{
    TDtmGnLibre library;
    WriteLog(library);
    database_->Sql().Execute("INSERT INTO GN_RGPRO (COD_EMPR, RMT_IPRO, COD_USUA, COD_PROG) VALUES (1, 4711, 'NOMINA', "
                             "'KNmProceso')");
    // The blanks and small letters are deliberate: the names have to match 'NOMINA  ' and
    // 'KNMPROCESO' of the header. One call clears both the messages and the header.
    library.LimpiarLogErrores(*client_, 1, 4711, QStringLiteral(" nomina "), QStringLiteral("knmproceso "));
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_DLOGE"), 0);
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_LOGPR"), 0);
    // The register needs a call of its own, here with the program in capitals against the stored
    // 'KNmProceso'.
    library.LimpiarRegistroProc(*client_, 1, 4711, QStringLiteral("nomina"), QStringLiteral("KNMPROCESO"));
    EXPECT_EQ(database_->Count("SELECT COUNT(*) FROM GN_RGPRO"), 0);

    // With the table renamed, the delete on the server fails, and the error has to reach the
    // caller as an exception.
    database_->Sql().Execute("ALTER TABLE GN_LOGPR RENAME TO GN_LOGPR_FUERA");
    try {
        library.LimpiarLogErrores(*client_, 1, 4711, QStringLiteral("nomina"), QStringLiteral("knmproceso"));
        ADD_FAILURE() << "a failed clean-up was taken for done";
    } catch (const DatabaseError &error) {
        EXPECT_THAT(error.Message().toStdString(), testing::StartsWith("Error al Borrar el Log de Errores: "));
        // The fixed beginning has 35 characters, so a length above 40 means that more text follows
        // it.
        EXPECT_GT(error.Message().size(), 40) << "with the server's message";
    }
}

TEST_P(ServerServices, NamesPoliticalDivisions)
{
    database_->Sql().Execute("INSERT INTO GN_PAISE (COD_PAIS, NOM_PAIS) VALUES (57, 'COLOMBIA')");
    // A zero marks the levels below the one that a row names: 11, 0, 0 is the department, 11, 1, 0
    // the municipality and 11, 1, 3 the locality. The name is in NOM_MPIO at each level.
    database_->Sql().Execute("INSERT INTO GN_DIVIP (COD_PAIS, COD_DPTO, COD_MPIO, COD_LOCA, NOM_MPIO) VALUES "
                             "(57, 11, 0, 0, 'BOGOTA D.C.'), (57, 11, 1, 0, 'BOGOTA'), (57, 11, 1, 3, 'SANTA FE')");
    TDtmGnLibre library;
    QString country, department, municipality, locality;
    library.LocalQuerys(*client_, 57, 11, 1, 3, country, department, municipality, locality);
    EXPECT_EQ(QStringList({country, department, municipality, locality}),
              QStringList({"COLOMBIA", "BOGOTA D.C.", "BOGOTA", "SANTA FE"}));
    // Department 12 has no row, so it and the levels under it give "NO EXISTE", while the country
    // is still found.
    library.LocalQuerys(*client_, 57, 12, 1, 9, country, department, municipality, locality);
    EXPECT_EQ(QStringList({country, department, municipality, locality}),
              QStringList({"COLOMBIA", "NO EXISTE", "NO EXISTE", "NO EXISTE"}));
    // Locality 0 means none was given: the result is empty, neither "NO EXISTE" nor the name of
    // the municipality.
    library.LocalQuerys(*client_, 57, 11, 1, 0, country, department, municipality, locality);
    EXPECT_EQ(locality, "");

    TClientDataSet employee;
    employee.CreateDataSet({FieldDef{QStringLiteral("PAIS"), FieldType::String, 40},
                            FieldDef{QStringLiteral("DPTO"), FieldType::String, 40}});
    employee.Append();
    // Names go to the listed fields by position, country first, into the record that Append
    // opened. The third code is null and has no field, which is accepted; five codes are refused
    // below.
    TDtmGnLibre::DiviPol(*client_, employee, {"PAIS", "DPTO"}, {57, 11, NullValue()});
    EXPECT_EQ(employee.FieldByName("PAIS").AsString(), "COLOMBIA");
    EXPECT_EQ(employee.FieldByName("DPTO").AsString(), "BOGOTA D.C.");
    EXPECT_THROW(TDtmGnLibre::DiviPol(*client_, employee, {}, {1, 2, 3, 4, 5}), DatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerServices, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
