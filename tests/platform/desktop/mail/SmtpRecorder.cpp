/*
 * Starts a Python SMTP server as a child process, learns its port from its output and reads the
 * mails back from JSON files in a folder. The constructor returns once the server has announced
 * its port, so a test can connect straight away. For the TLS modes it first makes two self-signed
 * certificates, of which only one is put on the trusted list. The destructor ends the child.
 */
#include "tests/platform/desktop/mail/SmtpRecorder.h"

#include "tests/support/core/Sandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrin {

namespace {

/// The Python that has aiosmtpd: Debian's, which may not be the first on the PATH.
QString Python()
{
    // Each candidate is tried by importing the module. One that cannot be started, fails the
    // import or takes over 20 seconds is passed over.
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(20'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return candidate;
    }
    ADD_FAILURE() << "No python3 with aiosmtpd (Debian package python3-aiosmtpd)";
    return QStringLiteral("python3");
}

void MakeCertificate(const QString &name)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost", "-addext",
                   "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", ScratchPath(name + ".key"), "-out",
                   ScratchPath(name + ".crt")});
    ASSERT_TRUE(openssl.waitForFinished(60'000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
}

} // namespace

void SmtpRecorder::MakeCertificates()
{
    // The trusted certificate's file marks the work as done, so later servers use the same two
    // pairs.
    if (QFile::exists(ScratchPath(QStringLiteral("confiable.crt"))))
        return;
    MakeCertificate(QStringLiteral("confiable"));
    MakeCertificate(QStringLiteral("extrano"));
    // OpenSSL takes its default trusted roots from the file named here. Only the first certificate
    // goes in, so the other one fails verification.
    qputenv("SSL_CERT_FILE", ScratchPath(QStringLiteral("confiable.crt")).toLocal8Bit());
}

SmtpRecorder::SmtpRecorder(Mode mode, bool trusted)
{
    static int servers = 0;
    // The counter gives each server its own folder, "correo-1", "correo-2" and so on, which keeps
    // their mails apart.
    folder_ = ScratchPath(QStringLiteral("correo-%1").arg(++servers));
    QDir().mkpath(folder_);
    // Indexed by the value of Mode, so the order must follow the enum: StartTls is 3 and picks
    // "starttls".
    const char *modes[] = {"plain", "login", "tls", "starttls"};
    QStringList arguments{SourcePath(QStringLiteral("tests/platform/desktop/mail/smtp_recorder.py")),
                          QString::fromLatin1(modes[int(mode)]), folder_};
    if (mode == Mode::Tls || mode == Mode::StartTls) {
        MakeCertificates();
        const QString name = trusted ? QStringLiteral("confiable") : QStringLiteral("extrano");
        arguments << ScratchPath(name + ".crt") << ScratchPath(name + ".key");
    }
    if (mode != Mode::Plain)
        arguments << User << Password;
    // Errors go straight to the test's own error stream, which leaves the standard output for the
    // port announcement.
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(Python(), arguments);
    const QDeadlineTimer deadline(30'000);
    QByteArray output;
    while (!deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(100);
        output += server_.readAllStandardOutput();
        // The output can arrive in pieces, so the port is read only once its line is complete. For
        // "LISTENING 2525\n" the line feed is at 14, and 14 - 0 - 10 leaves the four digits after
        // the ten-character prefix.
        if (const qsizetype at = output.indexOf("LISTENING "); at >= 0 && output.indexOf('\n', at) > 0) {
            port_ = output.mid(at + 10, output.indexOf('\n', at) - at - 10).trimmed().toInt();
            return;
        }
    }
    // Reached when the server exits early or 30 seconds pass; the port then stays 0.
    ADD_FAILURE() << "The SMTP server did not start: " << output.toStdString();
}

SmtpRecorder::~SmtpRecorder()
{
    // The server's input is closed first, and it has ten seconds to end before it is killed.
    server_.closeWriteChannel();
    if (!server_.waitForFinished(10'000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

QList<QJsonObject> SmtpRecorder::Mails(qsizetype count, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    QList<QJsonObject> mails;
    do {
        // Every pass reads the whole folder again, so the list starts empty or a mail would count
        // twice. The order is that of the file names.
        mails.clear();
        const QStringList names = QDir(folder_).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            QFile file(folder_ + u'/' + name);
            if (file.open(QIODevice::ReadOnly))
                mails.append(QJsonDocument::fromJson(file.readAll()).object());
        }
        if (mails.size() >= count)
            break;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return mails;
}

} // namespace tavrin
