/*
 * Runs a server process on a demonstration database for tests that sign on to it. The constructor
 * first lets one program create the data, then starts the server on it and waits for the line that
 * names its port. A failed step is recorded as a test failure and leaves the port unassigned. The
 * destructor stops the process.
 */
#include "tests/ancestors/session/SessionServer.h"

#include "tests/support/core/Sandbox.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tavrin {

SessionServer::SessionServer()
{
    const QString database = ScratchPath(QStringLiteral("tavrin.db"));
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRIN_DEMO_PASSWORD"), DemoPassword);
    demo.setProcessEnvironment(environment);
    demo.start(BuiltPath(QStringLiteral("tavrin-demo-data")), {"--database", database, "--employees", "10"});
    if (!demo.waitForFinished(60'000) || demo.exitCode() != 0) {
        ADD_FAILURE() << "no demonstration data: " << demo.readAllStandardError().toStdString();
        return;
    }

    EndWithTheTest(program_);
    program_.setProgram(BuiltPath(QStringLiteral("tavrin-server")));
    // Port 0 lets the system choose a free one, so the real number has to be read from the
    // server's output.
    program_.setArguments({"--database", database, "--listen", "127.0.0.1:0", "--data", ScratchPath("servidor")});
    program_.start();
    const QRegularExpression ready(QStringLiteral("escuchando en 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    while (program_.waitForReadyRead(30'000)) {
        // Output is collected because the announcement may arrive in several pieces.
        output += program_.readAll();
        if (const auto match = ready.match(QString::fromUtf8(output)); match.hasMatch()) {
            port_ = quint16(match.captured(1).toUInt());
            return;
        }
    }
    ADD_FAILURE() << "the server did not start: " << (output + program_.readAllStandardError()).toStdString();
}

SessionServer::~SessionServer()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.terminate();
        if (!program_.waitForFinished(10'000))
            program_.kill();
    }
}

QString SessionServer::Certificate() const
{
    // Lies in the folder given to the server as --data, so both paths must change together.
    return ScratchPath(QStringLiteral("servidor/servidor.crt"));
}

ScreenConnection::ScreenConnection(quint16 port, const QString &certificate)
{
    SetPort(port);
    SetTrustedCertificate(certificate);
    SetClassName(QStringLiteral("TavrinServidor.Maestro"));
    SetTimeout(20'000);
}

} // namespace tavrin
