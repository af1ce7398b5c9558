/*
 * Runs edits, deletes and inserts through a dataset watched by a change trail and checks which
 * rows reach GN_LOGBO. The fixture creates the log and a two-row employee table for each test, and
 * Rows reads the log back as joined strings to compare with the expected text. The trail does its
 * work inside the dataset's own Post and Delete, so a check that fails surfaces as an Error from
 * the user's call and leaves the record in place. An in-memory dataset is tried separately,
 * without a database.
 */
#include "components/audit/KDatasetLog.h"
#include "framework/dataaccess/SQuery.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/desktop/Machine.h"

#include "tests/support/database/TestDatabase.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// An employee table on a database of its own, watched by a trail through a server query.
class DatasetLog : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Rows reads these columns by position, so their order here is part of the test: 0 is the
        // letter, 2 the moment, 7 the employee.
        database_.Exec(
            QStringLiteral("CREATE TABLE GN_LOGBO (LOG_TIPO VARCHAR(1), LOG_USUA VARCHAR(8), LOG_FECH TIMESTAMP, "
                           "LOG_TABL VARCHAR(60), LOG_REGI TEXT, LOG_IPDI VARCHAR(250), LOG_TERM VARCHAR(60), "
                           "LOG_EMPL DOUBLE PRECISION)"));
        database_.Exec(
            QStringLiteral("CREATE TABLE BI_EMPLE (COD_EMPR SMALLINT NOT NULL, COD_EMPL DOUBLE PRECISION NOT NULL, "
                           "NOM_EMPL VARCHAR(40), COD_CARG VARCHAR(10), PRIMARY KEY (COD_EMPR, COD_EMPL))"));
        database_.Exec(QStringLiteral("INSERT INTO BI_EMPLE VALUES (1, 501, 'ANA', 'ANALISTA')"));
        // The null COD_CARG of 502 shows how the trail writes a missing value: nothing after the
        // equals sign.
        database_.Exec(QStringLiteral("INSERT INTO BI_EMPLE VALUES (1, 502, 'LUIS', NULL)"));
        query_.SetConnection(&database_.Connection());
        query_.SetSQLText(QStringLiteral("SELECT * FROM BI_EMPLE ORDER BY COD_EMPL"));
        query_.SetSMainTable(QStringLiteral("BI_EMPLE"));
        trail_.Usuario = QStringLiteral("ANALISTA");
    }

    // Left to the tests rather than done in SetUp, so that a test can set the trail's options
    // first, or leave trail_ unattached and watch query_ with trails of its own.
    void Bind()
    {
        query_.Open();
        trail_.SetDataSet(&query_);
    }

    /// The change log as "letter|user|table|detail|addresses|computer|employee", oldest first.
    QStringList Rows()
    {
        // A query of its own, so that reading the log leaves the cursor of query_ where the test
        // put it.
        SQuery log(nullptr, Edition::Reduced);
        log.SetConnection(&database_.Connection());
        log.SetSQLText(QStringLiteral("SELECT * FROM GN_LOGBO"));
        log.Open();
        QStringList rows;
        for (log.First(); !log.Eof(); log.Next()) {
            QStringList columns;
            // Position 2 is left out because the moment differs on every run; below it is only
            // checked for a value. The employee is a double, printed without decimals: 501.0 gives
            // "501".
            for (const int position : {0, 1, 3, 4, 5, 6})
                columns.append(log.FieldAt(position).AsString());
            columns.append(QString::number(log.FieldAt(7).AsFloat(), 'f', 0));
            EXPECT_FALSE(log.FieldAt(2).IsNull()) << "the moment";
            rows.append(columns.join(u'|'));
        }
        return rows;
    }

    // Builds the expected address and computer columns from the machine running the test. The
    // computer name is cut to 15 characters, so a longer one is compared by its beginning.
    static QString Machine()
    {
        return LocalIPv4Addresses().join(QStringLiteral("\r\n")) + u'|' + ComputerName().left(15);
    }

    // Members are destroyed in reverse order: the trail goes before the query it watches, and the
    // query before its database.
    TestDatabase database_{GetParam()};
    SQuery query_{nullptr, Edition::Reduced};
    TKDatasetLog trail_;
};

TEST_P(DatasetLog, WritesDeletesAndEditsButNotInserts)
{
    // Written in lower case on purpose: the expected rows show COD_CARG, so the list is matched
    // without regard to case.
    trail_.SetFieldsToReportOnEdit(QStringLiteral("cod_carg"));
    Bind();
    // The label replaces the field name in the detail text, hence "Nombre" below beside the
    // unlabelled COD_CARG.
    query_.FieldByName(QStringLiteral("NOM_EMPL")).SetDisplayLabel(QStringLiteral("Nombre"));

    query_.Edit();
    query_.FieldByName(QStringLiteral("NOM_EMPL")).SetAsString(QStringLiteral("ANA MARÍA"));
    query_.Post();
    // Nothing changed, and no field is listed to be always shown but the key.
    query_.Next();
    query_.Edit();
    query_.Post();
    // The cursor is still on 502 after the empty post, so 502 gets both an E row and a D row. The
    // D row lists every field as "name = value", changed or not.
    query_.Delete();
    query_.Append();
    query_.FieldByName(QStringLiteral("COD_EMPR")).SetAsInteger(1);
    query_.FieldByName(QStringLiteral("COD_EMPL")).SetAsFloat(503);
    query_.Post();

    const QString machine = Machine();
    EXPECT_EQ(Rows(),
              (QStringList{
                  "E|ANALISTA|BI_EMPLE|COD_EMPR: Anterior = 1, Actual = 1\r\nCOD_EMPL: Anterior = 501, Actual = 501\r\n"
                  "Nombre: Anterior = ANA, Actual = ANA MARÍA\r\nCOD_CARG: Anterior = ANALISTA, Actual = ANALISTA\r\n|"
                      + machine + "|501",
                  "E|ANALISTA|BI_EMPLE|COD_EMPR: Anterior = 1, Actual = 1\r\nCOD_EMPL: Anterior = 502, Actual = 502\r\n"
                  "COD_CARG: Anterior = , Actual = \r\n|"
                      + machine + "|502",
                  "D|ANALISTA|BI_EMPLE|COD_EMPR = 1\r\nCOD_EMPL = 502\r\nNombre = LUIS\r\nCOD_CARG = \r\n|" + machine
                      + "|502",
              }));
    EXPECT_TRUE(trail_.IdleTimerActive());
}

TEST_P(DatasetLog, ARefusedCheckRefusesTheUsersOperationAndWritesNothing)
{
    // The handler is set before any trail is attached. Reaching 2, one per refused case, proves
    // that attaching a trail keeps it.
    int ownHandler = 0;
    query_.BeforeDelete = [&] { ++ownHandler; };
    query_.Open();
    const struct {
        const char *name;
        QString user;
        QString table;
        QString message;
    } cases[] = {
        {"no user", QString(), QStringLiteral("BI_EMPLE"),
         QStringLiteral("No se ha asignado el campo usuario para las pistas de Auditoria")},
        {"no main table", QStringLiteral("ANALISTA"), QStringLiteral("  "),
         QStringLiteral("KDataSetLog: La consulta no tiene asignada la tabla principal")},
    };
    for (const auto &[name, user, table, message] : cases) {
        TKDatasetLog trail;
        trail.Usuario = user;
        // The second case passes two blanks, which count as no table at all; its user is filled
        // in, so the check of the user cannot be what refuses.
        query_.SetSMainTable(table);
        trail.SetDataSet(&query_);
        try {
            query_.Delete();
            ADD_FAILURE() << name << ": the delete went ahead";
        } catch (const Error &error) {
            EXPECT_EQ(error.Message(), message) << name;
        }
    }
    EXPECT_EQ(ownHandler, 2) << "the dataset's own handler runs first";
    EXPECT_EQ(query_.RecordCount(), 2);
    EXPECT_TRUE(Rows().isEmpty());

    // Switched off, the trail lets everything through and writes nothing.
    TKDatasetLog off;
    off.SetDataSet(&query_);
    // This trail has no user, and query_ still has the blank table of the last case. Either would
    // refuse the delete if the trail were on, so the delete going through shows that the switch
    // skips the checks too.
    off.SetEnabled(false);
    query_.Delete();
    EXPECT_EQ(query_.RecordCount(), 1);
    EXPECT_TRUE(Rows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, DatasetLog, BothEngines(), EngineName);

TEST(DatasetLogOfOtherDatasets, RefusesEveryDeleteWhileEnabled)
{
    TClientDataSet memory;
    memory.CreateDataSet({{QStringLiteral("COD_EMPL"), FieldType::Integer}});
    // One record is needed so that Delete has something to remove and the refusal can be seen in
    // the count.
    memory.AppendRecord({7});
    TKDatasetLog trail;
    trail.Usuario = QStringLiteral("ANALISTA");
    trail.SetDataSet(&memory);
    try {
        memory.Delete();
        ADD_FAILURE() << "the delete went ahead";
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("El componente TClientDataSet no tiene programación"));
    }
    EXPECT_EQ(memory.RecordCount(), 1);
}

} // namespace
} // namespace tavrin
