// A client dataset opened and written through an application server on loopback, against Qt SQL on its own.
// The server runs in a process of its own (this program, started with "serve"), so that the client's growth is the
// client's alone.
#include "benchmarks/support/Ratio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/database/DataSetProvider.h"
#include "platform/remoting/ApplicationServer.h"
#include "platform/remoting/SocketConnection.h"
#include "tests/support/database/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <unistd.h>

#include <cstdio>

namespace tavrin {
namespace {

constexpr int Rows = 100'000;

/// Twenty columns of the kinds that payroll tables hold.
void MakeTable(TestDatabase &database)
{
    // The two engines differ in how they number the rows and compute the timestamps; the rest of
    // the data is shared.
    const bool postgres = database.Kind() == Engine::PostgreSQL;
    database.Exec(QStringLiteral(
        "CREATE TABLE BENCH (ID INTEGER PRIMARY KEY, COD_EMPR INTEGER, COD_EMPL INTEGER, NRO_CONT INTEGER, "
        "COD_CARG INTEGER, SAL_BASI DOUBLE PRECISION, VAL_HORA DOUBLE PRECISION, POR_RETE DOUBLE PRECISION, "
        "VAL_AUXI DOUBLE PRECISION, NOM_EMPL VARCHAR(40), APE_EMPL VARCHAR(40), DIR_EMPL VARCHAR(60), "
        "COR_EMPL VARCHAR(60), OBS_EMPL VARCHAR(80), FEC_INGR TIMESTAMP, FEC_RETI TIMESTAMP, ACT_HORA TIMESTAMP, "
        "IND_ACTI BOOLEAN, NRO_DOCU BIGINT, ACT_USUA VARCHAR(20))"));
    // The inserts name no columns, so these twenty expressions must keep the order of the table's
    // definition. The three placeholders take the timestamps in each engine's own syntax. OBS_EMPL
    // is null in every fifth row and FEC_RETI in all but every ninth, so nulls are read too. The
    // cast matters in the last rows: 100,000 * 100003 is 10,000,300,000, too large for a 32-bit
    // integer.
    const QString values = QStringLiteral(
        "g, g % 7, g, g % 3, g % 250, g * 1.5, g / 7.0, (g % 40) / 100.0, 0.25 * g, 'Nombre ' || g, 'Apellido ' || g, "
        "'Calle ' || g || ' # 12-34', 'empleado' || g || '@empresa.com.co', CASE WHEN g % 5 = 0 THEN NULL ELSE "
        "'Observación del registro ' || g END, %1, %2, %3, g % 2 = 0, CAST(g AS BIGINT) * 100003, 'USUARIO'");
    if (postgres) {
        database.Exec(QStringLiteral("INSERT INTO BENCH SELECT ")
                      + values.arg(QStringLiteral("timestamp '2000-01-01' + g * interval '1 minute'"),
                                   QStringLiteral("CASE WHEN g % 9 = 0 THEN timestamp '2030-01-01' END"),
                                   QStringLiteral("timestamp '2024-03-15' + g * interval '1 second'"))
                      + QStringLiteral(" FROM generate_series(1, %1) g").arg(Rows));
    } else {
        // The recursion starts at 1 and adds a row while g is below the limit, so the last one is
        // 100,000. The limit is filled in before the pieces are joined, which keeps its %1 apart
        // from the one in the shared expressions.
        database.Exec(QStringLiteral("INSERT INTO BENCH WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 "
                                     "FROM s WHERE g < %1) SELECT ")
                          .arg(Rows)
                      + values.arg(QStringLiteral("datetime('2000-01-01', '+' || g || ' minutes')"),
                                   QStringLiteral("CASE WHEN g % 9 = 0 THEN '2030-01-01 00:00:00' END"),
                                   QStringLiteral("datetime('2024-03-15', '+' || g || ' seconds')"))
                      + QStringLiteral(" FROM s"));
    }
}

/// One client's module on the server: a provider over a query of the table, on a connection of its own.
class BenchModule : public RemoteModule {
public:
    BenchModule(const QString &driver, const QString &database)
    {
        // For PostgreSQL the second argument is a whole connection URL; for the other driver it is
        // the database's name.
        if (driver == u"PG") {
            connection_.SetUrl(database);
        } else {
            connection_.SetDriverName(driver);
            connection_.SetParam(QStringLiteral("Database"), database);
        }
        connection_.Open();
        query_.SetConnection(&connection_);
        query_.SetSQLText(QStringLiteral("SELECT * FROM BENCH ORDER BY ID"));
        provider_.SetDataSet(&query_);
    }

    // The module offers its data through the provider alone, so any method call is an error.
    QVariant Invoke(const QString &method, QVariantList &) override
    {
        throw DatabaseError(QStringLiteral("Método desconocido: %1").arg(method));
    }
    // The requested name is ignored: every name leads to the same provider.
    DataProvider &Provider(const QString &) override { return provider_; }

private:
    // Members are destroyed in reverse order, so the provider goes before the query it reads and
    // the query before its connection. Keep this order.
    TDbConnection connection_;
    TDbQuery query_;
    TDataSetProvider provider_;
};

// Runs in the child process. The arguments after "serve" must stand in the order in which Setup
// passes them: driver, database, certificate, key.
void Serve(const QStringList &arguments)
{
    const QString driver = arguments.value(2);
    const QString database = arguments.value(3);
    // Port 0 leaves the choice of a free port to the system, which is why the number has to be
    // reported back.
    ApplicationServer server(ServerOptions{QHostAddress::LocalHost, 0, arguments.value(4), arguments.value(5)});
    server.RegisterClass(QStringLiteral("Bench"), [=] { return std::make_unique<BenchModule>(driver, database); });
    std::printf("%u\n", unsigned(server.Listen()));
    // Output to a pipe is buffered in full, so without the flush the parent would wait for the
    // port line until its limit ran out.
    std::fflush(stdout);
    QCoreApplication::exec();
}

qint64 ResidentBytes()
{
    // The second field of statm is the resident size in pages: 1200 pages of 4096 bytes make
    // 4,915,200. If the file cannot be opened the answer is 0, and the growth then reads as 0 as
    // well.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

/// The server process and a client connected to it.
class Setup {
public:
    explicit Setup(Engine engine) : database_(engine)
    {
        MakeTable(database_);
        QString target = database_.Database();
        QString driver = QStringLiteral("SQLITE");
        if (engine == Engine::PostgreSQL) {
            // Only the path changes, so the server reaches the test's own database with the host
            // and user of the configured URL.
            QUrl url(qEnvironmentVariable("TAVRIN_TEST_POSTGRES"));
            url.setPath(u'/' + database_.Database());
            target = url.toString();
            driver = QStringLiteral("PG");
        }
        const QString certificate = ScratchPath(QStringLiteral("server.pem"));
        // The server's errors appear among this program's own, while its standard output stays a
        // pipe from which the port is read.
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("serve"), driver, target, certificate,
                                                                ScratchPath(QStringLiteral("server.key"))});
        if (!server_.waitForReadyRead(60'000))
            throw ResourceError(QStringLiteral("El servidor de la medición no arrancó"));
        // The port line is printed once the server listens, so reading it also tells that a
        // connection can be made. The connection itself comes last, after all its settings.
        client_.SetPort(server_.readLine().trimmed().toUShort());
        client_.SetClassName(QStringLiteral("Bench"));
        client_.SetTrustedCertificate(certificate);
        client_.SetTimeout(300'000);
        client_.SetConnected(true);

        // A connection name of its own keeps the baseline apart from Qt's default connection. It
        // opens the same database as the server, so both sides work on the same table.
        plain_ = QSqlDatabase::addDatabase(
            engine == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), QStringLiteral("baseline"));
        if (engine == Engine::SQLite) {
            plain_.setDatabaseName(database_.Database());
        } else {
            const QUrl url(qEnvironmentVariable("TAVRIN_TEST_POSTGRES"));
            plain_.setHostName(url.host());
            plain_.setPort(url.port());
            plain_.setUserName(url.userName());
            plain_.setPassword(TestDatabase::Password());
            plain_.setDatabaseName(database_.Database());
        }
        if (!plain_.open())
            throw DatabaseError(plain_.lastError().text());
    }

    ~Setup()
    {
        // The client leaves while the server still runs. Waiting after the kill makes sure that
        // the process has ended before its QProcess is destroyed.
        client_.SetConnected(false);
        server_.kill();
        server_.waitForFinished();
        plain_.close();
    }

    // The dataset keeps pointing at this object's client, so it must be gone before the Setup is.
    // Callers declare the Setup first for that reason.
    void Bind(TClientDataSet &rows)
    {
        rows.SetRemoteServer(&client_);
        rows.SetProviderName(QStringLiteral("Rows"));
    }

    [[nodiscard]] QSqlDatabase &Plain() { return plain_; }

private:
    // Declared first and so destroyed last, after the server and both connections that use it.
    TestDatabase database_;
    QProcess server_;
    TSocketConnection client_;
    QSqlDatabase plain_;
};

void Open(const QString &name, Engine engine)
{
    Setup setup(engine);
    TClientDataSet rows;
    setup.Bind(rows);
    qint64 growth = 0;
    const auto subject = [&] {
        // Memory is read just before the opening and again while the rows are still held. The
        // largest growth counts, because a later run may reuse memory that the process kept from
        // an earlier one.
        const qint64 before = ResidentBytes();
        const double seconds = SecondsOf([&] { rows.Open(); });
        growth = std::max(growth, ResidentBytes() - before);
        if (rows.RecordCount() != Rows)
            throw DatabaseError(QStringLiteral("Se leyeron %1 filas").arg(rows.RecordCount()));
        // Closing makes the next run fetch the rows again.
        rows.Close();
        return seconds;
    };
    const auto baseline = [&] {
        return SecondsOf([&] {
            QSqlQuery query(setup.Plain());
            // Lets the driver drop each row once it has been passed instead of keeping it for a
            // return.
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT * FROM BENCH ORDER BY ID")))
                throw DatabaseError(query.lastError().text());
            // Asking for each value makes Qt convert it, and the count proves that all were read:
            // 100,000 rows by 20 columns give 2,000,000. Null fields count too, since Qt answers
            // them with a typed null that is still valid.
            qint64 values = 0;
            while (query.next()) {
                for (int column = 0; column < 20; ++column)
                    values += query.value(column).isValid();
            }
            if (values != qint64(Rows) * 20)
                throw DatabaseError(QStringLiteral("Se leyeron %1 valores").arg(values));
        });
    };
    // The note is a function so that it reads the growth when it is called, not its starting 0. A
    // growth of 157,286,400 bytes prints as 150.0 MB.
    PrintRatio(name, subject, baseline, 5,
               [&] { return QStringLiteral("client grows %1 MB").arg(double(growth) / (1 << 20), 0, 'f', 1); });
}

void Post(const QString &name)
{
    constexpr int Edits = 50;
    Setup setup(Engine::PostgreSQL);
    TClientDataSet rows;
    setup.Bind(rows);
    rows.Open();
    // Both sides advance the same counter, so each text is new: round 3, edit 7 writes "Editado 3
    // 7". Repeating a text would leave nothing to change.
    int round = 0;
    const auto subject = [&] {
        ++round;
        return SecondsOf([&] {
            // The cursor never moves between edits, so all fifty go to one row, and each is
            // applied on its own instead of in one batch. The baseline likewise updates a single
            // row fifty times.
            for (int edit = 0; edit < Edits; ++edit) {
                rows.Edit();
                rows.FieldByName(QStringLiteral("NOM_EMPL"))
                    .SetAsString(QStringLiteral("Editado %1 %2").arg(round).arg(edit));
                rows.Post();
                if (rows.ApplyUpdates(0) != 0)
                    throw DatabaseError(QStringLiteral("El cambio no se aplicó"));
            }
        });
    };
    // Prepared once, outside the timing, so the baseline pays only for binding and running the
    // statement.
    QSqlQuery update(setup.Plain());
    update.prepare(QStringLiteral("UPDATE BENCH SET NOM_EMPL = ? WHERE ID = ?"));
    const auto baseline = [&] {
        ++round;
        return SecondsOf([&] {
            for (int edit = 0; edit < Edits; ++edit) {
                update.bindValue(0, QStringLiteral("Directo %1 %2").arg(round).arg(edit));
                update.bindValue(1, 1);
                // An update that matches no row succeeds in SQL, so the affected count is checked
                // as well.
                if (!update.exec() || update.numRowsAffected() != 1)
                    throw DatabaseError(update.lastError().text());
            }
        });
    };
    PrintRatio(name, subject, baseline);
}

} // namespace

void RunBenchmark(const QString &name)
{
    // The child process that Setup starts takes this branch and stays in it until it is killed.
    if (name == u"serve")
        Serve(QCoreApplication::arguments());
    else if (name == u"open-sqlite")
        Open(name, Engine::SQLite);
    else if (name == u"open-pg")
        Open(name, Engine::PostgreSQL);
    else if (name == u"post")
        Post(name);
    else
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
}

} // namespace tavrin
