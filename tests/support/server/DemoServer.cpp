/*
 * Fills a SQLite file by running the demonstration data program, then starts the server program
 * over it and learns the port from its output. The constructor blocks until the server announces
 * itself; a failure on the way is recorded as a test failure, not thrown, and leaves the port at
 * 0. Statements from a test travel through a real client connection that signs on first.
 */
#include "tests/support/server/DemoServer.h"

#include "platform/core/Value.h"
#include "platform/remoting/ServerConnection.h"

#include "tests/support/core/Sandbox.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tavrin {

DemoServer::DemoServer(int employees, const QString &computer)
{
    const QString database = ScratchPath(QStringLiteral("tavrin.db"));
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRIN_DEMO_PASSWORD"), DemoPassword);
    demo.setProcessEnvironment(environment);
    demo.start(BuiltPath(QStringLiteral("tavrin-demo-data")),
               {"--database", database, "--employees", QString::number(employees)});
    if (!demo.waitForFinished(60'000) || demo.exitCode() != 0) {
        ADD_FAILURE() << "no demonstration data: " << demo.readAllStandardError().toStdString();
        return;
    }

    EndWithTheTest(program_);
    program_.setProgram(BuiltPath(QStringLiteral("tavrin-server")));
    // Port 0 lets the system pick a free one, which is read from the output below. The certificate
    // is later looked for in the data folder named here.
    program_.setArguments({"--database", database, "--listen", "127.0.0.1:0", "--data", ScratchPath("servidor")});
    program_.start();
    const QRegularExpression ready(QStringLiteral("escuchando en 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    while (program_.waitForReadyRead(30'000)) {
        // Output can arrive in pieces, so the search covers all of it so far: "escuchando en
        // 127.0" followed by ".0.1:4100" still gives 4100.
        output += program_.readAll();
        if (const auto match = ready.match(QString::fromUtf8(output)); match.hasMatch()) {
            port_ = quint16(match.captured(1).toUInt());
            if (!computer.isEmpty())
                ServeComputer(computer);
            return;
        }
    }
    ADD_FAILURE() << "the server did not start: " << (output + program_.readAllStandardError()).toStdString();
}

DemoServer::~DemoServer()
{
    if (program_.state() != QProcess::NotRunning) {
        // The server gets ten seconds to end by itself before it is killed.
        program_.terminate();
        if (!program_.waitForFinished(10'000))
            program_.kill();
    }
}

QString DemoServer::Certificate() const
{
    return ScratchPath(QStringLiteral("servidor/servidor.crt"));
}

// Needs the port, so the constructor calls it only after the server has announced itself.
void DemoServer::ServeComputer(const QString &computer) const
{
    ServerSettings settings;
    settings.port = port_;
    settings.certificate = Certificate();
    settings.className = QStringLiteral("TavrinServidor.Maestro");
    settings.timeout = 20'000;
    WriteServerSettings(computer, settings);
}

void DemoServer::Execute(const QString &statement, const QVariantList &values) const
{
    ScreenConnection connection(port_, Certificate());
    connection.SetConnected(true);
    QVariantList signOn{QVariantList{QStringLiteral("TAVRIN"), QStringLiteral("DIRECTOR"), DemoPassword,
                                     QStringLiteral("D"), 1, QStringLiteral("KBiEmple")},
                        QVariantList(), QString()};
    ASSERT_EQ(ToInteger(connection.AppServer().Invoke(QStringLiteral("ProgramLogin"), signOn)), 0)
        << ToText(signOn[2]).toStdString();
    // The statement and its values share the first argument: a statement with the value 7 is sent
    // as {{statement, 7}, 0, ""}. The call leaves its message in the third, where empty means
    // success.
    QVariantList arguments{QVariantList{statement} + values, 0, QString()};
    connection.AppServer().Invoke(QStringLiteral("EjecutarSQL"), arguments);
    // An ASSERT leaves only this function, so the calling test goes on after a refusal.
    ASSERT_TRUE(ToText(arguments[2]).isEmpty()) << ToText(arguments[2]).toStdString();
}

// Sets everything but the host, which stays as the base class has it until `ComputerName` is
// written.
ScreenConnection::ScreenConnection(quint16 port, const QString &certificate)
{
    SetPort(port);
    SetTrustedCertificate(certificate);
    SetClassName(QStringLiteral("TavrinServidor.Maestro"));
    SetTimeout(20'000);
}

} // namespace tavrin
