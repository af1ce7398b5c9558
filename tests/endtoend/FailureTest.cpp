/*
 * Takes the server away in the middle of an apply, once by killing it and once by pausing it, and
 * checks what the table holds, what the client still keeps and what the person is told. Both cases
 * post an edit, answer the error box that follows and then bring the server back. The dataset's
 * change log carries the unsaved work across the failure, so it must survive the error.
 */
#include "tests/endtoend/EndToEnd.h"

#include "platform/core/Value.h"
#include "tests/support/core/Printers.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

class ServerFailure : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        AddEmployees(Database().Sql());
        Server().Start();
    }

    // Reads the table directly, past the server, so it also works while the server is down. The
    // employee must exist, because the first row is taken without a check.
    QString StoredName(int employee)
    {
        return ToText(Database()
                          .Sql()
                          .Select(QStringLiteral("SELECT NOM_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1 AND "
                                                 "COD_EMPL = :EMPL"),
                                  {{"EMPL", employee}})
                          .front()
                          .at(0));
    }
};
TAVRIN_END_TO_END_ON_BOTH(ServerFailure);

/// Answers the error box of an apply that failed as a whole, as a person does, keeping its text.
ExpectDialog::Handler AnswerErrorBox(QString &text)
{
    return [&text](QWidget &box) {
        text = WindowText(box);
        Press(box, QStringLiteral("Sí"));
    };
}

TEST_P(ServerFailure, AServerKilledDuringAnApplyLeavesItsRowsWholeOrAbsentAndTheClientKeepsThem)
{
    const auto connection = Server().SignedOn();
    const auto employees =
        ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    employees->Open();
    employees->SetAutoApply(false);
    constexpr int added = 300;
    // With automatic applying off, employees 100 to 399 gather in the dataset's change log and
    // nothing is sent yet.
    for (int employee = 100; employee < 100 + added; ++employee) {
        employees->Append();
        (*employees)["COD_EMPR"].SetAsInteger(1);
        (*employees)["COD_EMPL"].SetAsInteger(employee);
        (*employees)["NOM_EMPL"].SetAsString(QStringLiteral("Nuevo ñ %1").arg(employee));
        (*employees)["APE_EMPL"].SetAsString(QStringLiteral("Pérez"));
        employees->Post();
    }

    // The test holds employee 2, so that the server's apply, which writes the new rows first, stops at it inside its
    // transaction until the server is killed. SQLite locks the whole file: there the apply waits at its first row.
    ServerDatabase &sql = Database().Sql();
    sql.Begin();
    sql.Execute(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = 'bloqueo' WHERE COD_EMPR = 1 AND COD_EMPL = 2"));
    const bool postgres = GetParam() == Engine::PostgreSQL;
    QTimer watch;
    const QDeadlineTimer giveUp(20'000);
    bool killedWhileWaiting = false;
    // The timer belongs to this thread, so it fires only while the Post below waits and lets
    // events through. On PostgreSQL it looks every 20 ms for a session waiting on a lock and then
    // kills the server; on SQLite the first tick, after 500 ms, kills it without looking. If no
    // lock is seen within 20 seconds the server is killed all the same, and the check of
    // killedWhileWaiting fails instead of the test hanging.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool waiting =
            postgres
            && ToInteger(sql.Select(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                   "current_database() AND wait_event_type = 'Lock'"))
                             .front()
                             .at(0))
                   > 0;
        if (waiting || !postgres || giveUp.hasExpired()) {
            killedWhileWaiting = waiting;
            watch.stop();
            Server().Kill();
        }
    });
    watch.start(postgres ? 20 : 500);

    QString error;
    {
        ExpectDialog box(AnswerErrorBox(error));
        // Applying is switched back on with 300 inserts pending, so posting this one edit sends
        // 301 changes in a single apply.
        employees->SetAutoApply(true);
        ASSERT_TRUE(employees->Locate(QStringLiteral("COD_EMPR;COD_EMPL"), QVariantList{1, 2}));
        employees->Edit();
        (*employees)["NOM_EMPL"].SetAsString(QStringLiteral("Íñigo Segundo"));
        employees->Post();
    }
    EXPECT_FALSE(Server().Running());
    EXPECT_EQ(killedWhileWaiting, postgres);
    EXPECT_THAT(error.toStdString(), HasSubstr("SClientDataSet.  Unexpected error!"));
    EXPECT_THAT(error.toStdString(), HasSubstr("Se perdió la conexión con el servidor"));
    EXPECT_EQ(employees->ChangeCount(), added + 1);
    // Gives up the lock and the test's own change to employee 2, which would otherwise stand in
    // the way of the second apply.
    sql.Rollback();

    EXPECT_EQ(Database().Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPL >= 100")), 0);
    EXPECT_EQ(StoredName(2), "Íñigo");

    // What the client kept is written whole once the server is back.
    Server().Start(Server().Port());
    // The server is back on its old port, where this connection expects it, but the new process
    // knows no earlier session, so the client signs on again before it applies.
    ASSERT_EQ(SignOn(*connection, QStringLiteral("CLERK"), 1), 0);
    EXPECT_EQ(employees->ApplyUpdates(-1), 0);
    EXPECT_EQ(employees->ChangeCount(), 0);
    EXPECT_EQ(
        Database().Count(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE WHERE COD_EMPL >= 100 AND APE_EMPL = 'Pérez'")),
        added);
    EXPECT_EQ(StoredName(2), "Íñigo Segundo");
}

TEST_P(ServerFailure, AServerThatStopsAnsweringGivesAnErrorWithinTheTimeoutAndTheScreenStaysAlive)
{
    const auto connection = Server().SignedOn();
    const auto employees =
        ScreenDataSet(*connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    employees->SetCriteria(QStringLiteral("cod_empr = 1 and cod_empl = 3"));
    employees->Open();
    employees->Edit();
    (*employees)["NOM_EMPL"].SetAsString(QStringLiteral("Carlos Andrés"));

    // The screen keeps painting while it waits: timers still fire.
    int ticks = 0;
    QTimer paint;
    QObject::connect(&paint, &QTimer::timeout, [&] { ++ticks; });
    paint.start(50);
    // The sign-on's slow password check is behind it; from here on the screen waits 2 seconds at most.
    connection->SetTimeout(2'000);
    // Nothing is answered from here until Resume, so it is the client's own timeout that ends the
    // Post.
    Server().Pause();
    QString error;
    {
        ExpectDialog box(AnswerErrorBox(error));
        employees->Post();
    }
    paint.stop();
    Server().Resume();
    EXPECT_THAT(error.toStdString(), HasSubstr("no respondió en 2 segundos"));
    EXPECT_GT(ticks, 0);
    // Without an answer the edit counts as not applied: it stays pending and the field keeps the
    // typed name.
    EXPECT_EQ(employees->ChangeCount(), 1);
    EXPECT_EQ((*employees)["NOM_EMPL"].AsString(), "Carlos Andrés");

    // Resumed, it serves again.
    const auto other = Server().SignedOn(QStringLiteral("CHIEF"));
    const auto reread = ScreenDataSet(*other, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
    reread->Open();
    // The count holds whether or not the resumed server went on to write the edit, since an edit
    // adds no row.
    EXPECT_EQ(reread->RecordCount(), 5);
}

} // namespace
} // namespace tavrin
