/*
 * Checks the trail that writes one GN_LOGCA row per changed field, or one per deleted record, and
 * sends directors a GN_NOTAS alert when the change matters. Each test works the screen's dataset
 * as a user would, then reads the tables through Sql() on both engines. GN_PRONC decides what
 * matters: it pairs a user and a program with a field. Further tests cover the checks that refuse
 * an operation, a log that cannot be written, and the two functions that derive the table name and
 * the form key.
 */
#include "components/audit/KLogCampo.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/desktop/Machine.h"

#include "tests/components/ServerScreen.h"
#include "tests/support/core/Printers.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// Two employees of company 1 on the employee screen's dataset, watched by a field trail as CLERK in the employee
/// program, where CLERK's changes of the first names matter; CHIEF and BOSS are the active directors.
class FieldLog : public ServerScreen {
protected:
    void SetUp() override
    {
        // The base goes first, because Sql() and Connection() used below come from it.
        ServerScreen::SetUp();
        for (const char *row : {"(1, 501, 'ANA', 'ROJAS', 'I-1')", "(1, 502, 'LUIS', 'PAZ', NULL)"})
            Sql().Execute(
                QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, COD_INTE) VALUES ")
                + QString::fromLatin1(row));
        // GONE is a director but inactive, and PEER is active but no director, so neither may
        // appear among the recipients of an alert.
        Sql().Execute(
            "INSERT INTO GN_USUAR (COD_USUA, TIP_USUA, EST_USUA) VALUES ('BOSS', 'D', 'A'), ('GONE', 'D', 'I'), "
            "('PEER', 'C', 'A')");
        // CLERK's field is listed twice, in different case, yet an edit must alert each director
        // once. The row of CHIEF watches APE_EMPL for CHIEF alone, so CLERK's change of that field
        // stays at N.
        Sql().Execute("INSERT INTO GN_PRONC (COD_USUA, COD_PROG, COD_CAMP) VALUES ('CLERK', 'KBiEmple', 'NOM_EMPL'), "
                      "('CLERK', 'KBiEmple', 'nom_empl'), ('CHIEF', 'KBiEmple', 'APE_EMPL')");
        screen_.SetRemoteServer(&Connection());
        screen_.SetProviderName(QStringLiteral("DtsPTemporal"));
        // The lower-case table name and the alias are deliberate: the trail must still record
        // BI_EMPLE.
        screen_.SetCommandText(QStringLiteral("select * from bi_emple e WHERE COD_EMPR = 1 ORDER BY COD_EMPL"));
        trail_.SetRemoteServer(&Connection());
        trail_.Usuario = QStringLiteral("CLERK");
        trail_.Programa = QStringLiteral("KBiEmple");
        trail_.SetDataSet(&screen_);
        screen_.Open();
    }

    /// The trail as "type|user|table|employee|important|field|initial|final", sorted.
    QStringList Trail()
    {
        QStringList rows;
        for (const auto &row :
             Sql().Select("SELECT LOG_TIPO, LOG_USUA, LOG_TABL, LOG_EMPL, TIP_IMPA, LOG_CAMP, VAL_INIC, "
                          "VAL_FINA, LOG_FECH, LOG_TERM, LOG_IPDI FROM GN_LOGCA")) {
            QStringList columns;
            // Only the first eight columns go into the string. The last three depend on the moment
            // and the machine, so they are checked here; value(0) gives an empty text when the
            // machine has no address.
            for (int column = 0; column < 8; ++column)
                columns.append(column == 3 ? QString::number(ToFloat(row.at(3)), 'f', 0) : ToText(row.at(column)));
            EXPECT_TRUE(HasValue(row.at(8))) << "the moment";
            EXPECT_EQ(ToText(row.at(9)), ComputerName());
            EXPECT_EQ(ToText(row.at(10)), LocalIPv4Addresses().value(0));
            rows.append(columns.join(u'|'));
        }
        // The statement has no ORDER BY, so the rows are sorted here to give the same list on both
        // engines.
        rows.sort();
        return rows;
    }

    SClientDataSet screen_;
    TKLogCampo trail_;
};
TAVRIN_SCREEN_ON_BOTH(FieldLog);

TEST_P(FieldLog, AnEditWritesARowPerChangedFieldAndAlertsTheDirectorsOfTheWatchedOne)
{
    // COD_EMPL is listed but not changed: it appears in the detail text with the same value twice
    // and gets no row of its own.
    trail_.SetFieldsToReportOnEdit(QStringLiteral("COD_EMPL"));
    // The label shows up in the detail text only; LOG_CAMP keeps the field name NOM_EMPL.
    screen_.FieldByName(QStringLiteral("NOM_EMPL")).SetDisplayLabel(QStringLiteral("Nombres"));
    screen_.Edit();
    screen_.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("ANA MARÍA"));
    screen_.FieldByName(QStringLiteral("APE_EMPL")).SetAsString(QStringLiteral("ROJAS DÍAZ"));
    screen_.FieldByName(QStringLiteral("COD_INTE")).Clear();
    // A status column changes as well. It gets a line in the detail text, but no row in the trail.
    screen_.FieldByName(QStringLiteral("ACT_ESTA")).SetAsString(QStringLiteral("M"));
    screen_.Post();
    ASSERT_EQ(screen_.ChangeCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BI_EMPLE WHERE NOM_EMPL = 'ANA MARÍA'"), 1) << "the save went ahead";

    EXPECT_EQ(Trail(), (QStringList{
                           "E|CLERK|BI_EMPLE|501|N|APE_EMPL|ROJAS|ROJAS DÍAZ",
                           "E|CLERK|BI_EMPLE|501|N|COD_INTE|I-1|",
                           "E|CLERK|BI_EMPLE|501|S|NOM_EMPL|ANA|ANA MARÍA",
                       }));
    // The lines follow the order of the dataset's fields, not the order of the assignments. Each
    // of the three rows carries this whole text, not just the line of its own field.
    const QString lines =
        QStringLiteral("COD_EMPL: Anterior = 501, Actual = 501\r\nNombres: Anterior = ANA, Actual = ANA MARÍA\r\n"
                       "APE_EMPL: Anterior = ROJAS, Actual = ROJAS DÍAZ\r\n"
                       "COD_INTE: Anterior = I-1, Actual = \r\nACT_ESTA: Anterior = , Actual = M\r\n");
    for (const auto &row : Sql().Select("SELECT LOG_REGI FROM GN_LOGCA"))
        EXPECT_EQ(ToText(row.at(0)), lines);

    // Only the watched field alerts, once for each active director.
    const auto alerts =
        Sql().Select("SELECT FOR_NOTA, CON_CAMP, TEM_NOTA, USU_NOTA, USU_ALTE, DES_NOT1, DES_NOT2, LIT_NOTA, "
                     "ALE_NOTA, TIP_ALER, CUM_ALER, ACT_ESTA FROM GN_NOTAS ORDER BY USU_NOTA");
    ASSERT_EQ(alerts.size(), 2u);
    const char *recipients[] = {"BOSS", "CHIEF"};
    for (int index = 0; index < 2; ++index) {
        QStringList columns;
        // Column 7 is the long text. It is blanked in the joined string, which leaves the empty
        // place between two bars below, and compared with the detail lines on its own.
        for (int column = 0; column < 12; ++column)
            columns.append(column == 7 ? QString() : ToText(alerts[index].at(column)));
        // One arg call fills both %1 marks, since the director appears as USU_NOTA and again as
        // USU_ALTE.
        EXPECT_EQ(columns.join(u'|'),
                  QStringLiteral("FrmBiEmple|Actualización|Actualización de Registro|%1|%1|Usuario que "
                                 "Actualiza CLERK|Campo Actualizado NOM_EMPL||S|U|N|A")
                      .arg(QString::fromLatin1(recipients[index])));
        EXPECT_EQ(ToText(alerts[index].at(7)), lines);
    }

    // Every further change alerts again, and every alert is a note of its own.
    for (const char *name : {"ANA M.", "ANITA"}) {
        screen_.Edit();
        screen_.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QString::fromUtf8(name));
        screen_.Post();
    }
    // Three edits of the watched field times two directors make 6 notes, and DISTINCT shows that
    // no number is used twice. The trail has 3 rows from the first edit and 1 from each of the
    // next two, hence 5.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT RMT_NOTA) FROM GN_NOTAS WHERE FOR_NOTA = 'FrmBiEmple'"), 6);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_LOGCA"), 5);
}

TEST_P(FieldLog, ADeleteWritesOneRowAndAlertsWhenTheUserHasAnyWatchedField)
{
    // The statement orders by COD_EMPL, so the last record is 502.
    screen_.Last();
    screen_.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPL = 502"), 0);
    // A delete gives a single row whatever the number of fields. It is written under COD_EMPR,
    // with the company as initial value and 0 as final one, and is marked S because CLERK has a
    // watched field in this program.
    EXPECT_EQ(Trail(), QStringList{"D|CLERK|BI_EMPLE|502|S|COD_EMPR|1|0"});
    const auto rows = Sql().Select("SELECT LOG_REGI FROM GN_LOGCA");
    EXPECT_THAT(
        ToText(rows.at(0).at(0)).toStdString(),
        testing::StartsWith("COD_EMPR = 1\r\nCOD_EMPL = 502\r\nNOM_EMPL = LUIS\r\nAPE_EMPL = PAZ\r\nTIP_DOCU = \r\n"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_NOTAS WHERE TEM_NOTA = 'Borrado de Registro' AND CON_CAMP = 'Borrado' AND "
                    "DES_NOT1 = 'Usuario que borro CLERK' AND USU_NOTA IN ('BOSS', 'CHIEF')"),
              2);

    // Another user's delete matters to nobody: a row, no alert.
    TKLogCampo peer;
    peer.SetRemoteServer(&Connection());
    peer.Usuario = QStringLiteral("PEER");
    peer.Programa = QStringLiteral("KBiEmple");
    // Switched off so that only the trail of PEER sees the next delete; otherwise CLERK's would
    // add a row and two alerts of its own.
    trail_.SetEnabled(false);
    peer.SetDataSet(&screen_);
    screen_.First();
    screen_.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_LOGCA WHERE LOG_USUA = 'PEER' AND TIP_IMPA = 'N'"), 1);
    // Still the two alerts of CLERK's delete.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_NOTAS"), 2);
}

TEST_P(FieldLog, AFailingCheckRefusesTheUsersOperationAndWritesNothing)
{
    int ownHandler = 0;
    screen_.BeforeDelete = [&] { ++ownHandler; };
    const struct {
        const char *name;
        bool server;
        QString user;
        QString statement;
        QString message;
    } cases[] = {
        {"no connection", false, "CLERK", {}, "La propiedad RemoteServer no ha sido asignada."},
        {"no user", true, {}, {}, "No se ha asignado el campo usuario para las pistas de Auditoria"},
        {"no table", true, "CLERK", "SELECT 1", "No se encontró el nombre de la tabla"},
    };
    for (const auto &[name, server, user, statement, message] : cases) {
        TKLogCampo trail;
        // The first case passes no connection although its user is filled in, so each case fails
        // on one check alone.
        trail.SetRemoteServer(server ? &Connection() : nullptr);
        trail.Usuario = user;
        trail.Programa = QStringLiteral("KBiEmple");
        // The fixture's trail would pass its checks and is on the same dataset, so it is kept out
        // of the way.
        trail_.SetEnabled(false);
        trail.SetDataSet(&screen_);
        const QString kept = screen_.CommandText();
        // The statement changes after the trail was attached with a good one. The refusal
        // therefore shows that the table is taken from the text as it stands at the delete.
        if (!statement.isEmpty())
            screen_.SetCommandText(statement);
        try {
            screen_.Delete();
            ADD_FAILURE() << name << ": the delete went ahead";
        } catch (const Error &error) {
            EXPECT_EQ(error.Message(), message) << name;
        }
        // Put back so that the next case starts from the statement that names BI_EMPLE.
        screen_.SetCommandText(kept);
    }
    EXPECT_EQ(ownHandler, 3) << "the dataset's own handler runs first";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BI_EMPLE"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_LOGCA"), 0);
}

TEST_P(FieldLog, RefusesDatasetsItCannotWatch)
{
    TClientDataSet plain;
    plain.AddField(QStringLiteral("COD_EMPL"), FieldType::Integer);
    plain.CreateDataSet();
    plain.Append();
    plain.FieldByName(QStringLiteral("COD_EMPL")).SetAsInteger(1);
    plain.Post();
    // The right kind of dataset but without a RemoteServer. The trail below does get a connection,
    // so the message can only be about the one the dataset lacks.
    SClientDataSet unconnected;
    unconnected.AddField(QStringLiteral("COD_EMPL"), FieldType::Integer);
    unconnected.CreateDataSet();
    unconnected.Append();
    unconnected.Post();
    trail_.SetEnabled(false);
    const struct {
        const char *name;
        TDataSet *dataSet;
        QString message;
    } cases[] = {
        {"a plain dataset", &plain, "El componente TClientDataSet no tiene programación"},
        {"no connection of its own", &unconnected, "El DataSet no tiene asignada la propiedad RemoteServer"},
    };
    for (const auto &[name, dataSet, message] : cases) {
        TKLogCampo trail;
        trail.SetRemoteServer(&Connection());
        trail.Usuario = QStringLiteral("CLERK");
        trail.SetDataSet(dataSet);
        // Puts the cursor on the single record, so that Delete has something to act on.
        dataSet->First();
        EXPECT_EQ(ErrorOf<Error>([&] {
                      dataSet->Delete();
                      return 0;
                  }),
                  message)
            << name;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_LOGCA"), 0);
}

TEST_P(FieldLog, ATrailThatCannotBeWrittenRefusesTheSaveButNotTheDelete)
{
    // With the log table gone, the checks still pass and the write itself fails, which is a
    // different path from the refusals above.
    Sql().Execute("DROP TABLE GN_LOGCA");
    screen_.Edit();
    screen_.FieldByName(QStringLiteral("APE_EMPL")).SetAsString(QStringLiteral("OTRO"));
    EXPECT_THROW(screen_.Post(), Error);
    // Drops the refused edit, so that the delete below starts with nothing pending.
    screen_.Cancel();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BI_EMPLE WHERE APE_EMPL = 'OTRO'"), 0) << "the save was refused";
    screen_.Last();
    screen_.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPL = 502"), 0) << "the delete went on without its trail";
    // The alerts do not depend on the row in the log: both directors still get theirs.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GN_NOTAS WHERE CON_CAMP = 'Borrado'"), 2) << "and with its alerts";
}

TEST(FieldLogNames, TakesTheTableAfterTheFirstFromAndTheFormKeyFromTheProgram)
{
    // The name ends at white space or at a comma, and a line break or tab around FROM counts as a
    // space. It comes back in upper case without its alias, and is empty when there is no FROM.
    const struct {
        const char *statement, *table;
    } tables[] = {
        {"select * from nm_contr", "NM_CONTR"},
        {"SELECT C.* FROM NM_CONTR C, BI_EMPLE E WHERE C.COD_EMPL = E.COD_EMPL", "NM_CONTR"},
        {"SELECT *\nFROM\tNM_CONTR,BI_EMPLE", "NM_CONTR"},
        {"SELECT 1", ""},
    };
    for (const auto &[statement, table] : tables)
        EXPECT_EQ(TKLogCampo::MainTableOf(QString::fromLatin1(statement)), QString::fromLatin1(table)) << statement;
    // The first letter of the program is dropped and at most seven of the rest follow "Frm":
    // KNmContratos leaves NmContratos, cut to NmContr. Shorter names are used whole, and an empty
    // one gives the bare prefix.
    const struct {
        const char *program, *key;
    } keys[] = {
        {"KBiEmple", "FrmBiEmple"},
        {"KNmContratos", "FrmNmContr"},
        {"KNm", "FrmNm"},
        {"", "Frm"},
    };
    for (const auto &[program, key] : keys)
        EXPECT_EQ(TKLogCampo::FormKey(QString::fromLatin1(program)), QString::fromLatin1(key)) << program;
}

} // namespace
} // namespace tavrin
