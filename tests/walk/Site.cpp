/*
 * Fills a test database with demonstration data and keeps a server running over it for as long as
 * the object lives. The constructor makes a random password, waits for the data program to finish,
 * then starts the server and reads its output until the port appears. A failure on the way is
 * reported to the test and leaves the port at 0, so callers must ask Ready() before they go on.
 */
#include "tests/walk/Site.h"

#include "tests/support/core/Sandbox.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

/// What the server and the demonstration program are told the database is.
QString Target(const TestDatabase &database)
{
    if (database.Kind() == Engine::SQLite)
        return database.Database();
    // The password is taken out because the result becomes a program argument. The path is
    // replaced by the name of this test's own database.
    QUrl url(qEnvironmentVariable("TAVRIN_TEST_POSTGRES"));
    url.setPassword({});
    url.setPath(u'/' + database.Database());
    return url.toString();
}

} // namespace

Site::Site(Engine engine) : database_(engine)
{
    // Padded to eight hexadecimal digits, so 255 gives "Demo000000ff".
    password_ = QStringLiteral("Demo%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    QProcess demo;
    // The program takes the password from its standard input, as the installation hands it over.
    demo.start(BuiltPath(QStringLiteral("tavrin-demo-data")), {QStringLiteral("--database"), Target(database_)});
    demo.write(password_.toUtf8() + '\n');
    demo.closeWriteChannel();
    if (!demo.waitForFinished(120'000) || demo.exitCode() != 0) {
        ADD_FAILURE() << "no demonstration data: " << demo.readAllStandardError().toStdString();
        return;
    }

    EndWithTheTest(server_);
    server_.setProgram(BuiltPath(QStringLiteral("tavrin-server")));
    server_.setArguments({QStringLiteral("--database"), Target(database_), QStringLiteral("--listen"),
                          QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"),
                          ScratchPath(QStringLiteral("servidor"))});
    server_.start();
    const QRegularExpression ready(QStringLiteral("escuchando en 127\\.0\\.0\\.1:(\\d+)"));
    // Output is gathered across reads, since the announcement can arrive in pieces. The 30 seconds
    // count anew for each read.
    QByteArray output;
    while (server_.waitForReadyRead(30'000)) {
        output += server_.readAll();
        if (const auto match = ready.match(QString::fromUtf8(output)); match.hasMatch()) {
            port_ = quint16(match.captured(1).toUInt());
            return;
        }
    }
    ADD_FAILURE() << "the server did not start: " << (output + server_.readAllStandardError()).toStdString();
}

Site::~Site()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(15'000))
            server_.kill();
    }
}

QString Site::Address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString Site::Certificate() const
{
    return ScratchPath(QStringLiteral("servidor/servidor.crt"));
}

} // namespace tavrin
