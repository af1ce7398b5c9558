/*
 * Sends mails to a recording SMTP server on loopback and compares what arrived with what was
 * handed over, then checks the arguments that the desktop mail program gets. The helpers write
 * attachments into the scratch folder, fingerprint them and derive client settings that suit the
 * server's mode. The tests cover the good path in each mode, protections that fail, the stage at
 * which an error is reported, and line breaks or odd addresses that try to add recipients.
 */
#include "platform/desktop/MailCompose.h"
#include "platform/desktop/MailSmtp.h"

#include "tests/platform/desktop/mail/SmtpRecorder.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

QString WriteFile(const QString &name, const QByteArray &content)
{
    // The file closes when this object goes out of scope, so the content is on disk before the
    // returned path is used.
    QFile file(ScratchPath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

QByteArray RandomBytes(int size)
{
    // The bytes may start uninitialized because the loop overwrites each of them. The upper limit
    // of bounded is exclusive, so the values run from 0 to 255, zero bytes and line breaks
    // included.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QString Sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

SmtpSettings SettingsFor(const SmtpRecorder &server, SmtpRecorder::Mode mode)
{
    SmtpSettings settings;
    settings.host = QStringLiteral("localhost");
    settings.port = server.Port();
    settings.timeoutSeconds = 20;
    // Plain and Login both talk without encryption; they differ only in whether the client logs
    // in.
    settings.security = mode == SmtpRecorder::Mode::Tls        ? SmtpSecurity::Implicit
                        : mode == SmtpRecorder::Mode::StartTls ? SmtpSecurity::StartTls
                                                               : SmtpSecurity::None;
    // The recorder gets a user and a password in every mode but Plain, so the client logs in
    // exactly in those modes.
    settings.authenticate = mode != SmtpRecorder::Mode::Plain;
    settings.user = SmtpRecorder::User;
    settings.password = SmtpRecorder::Password;
    return settings;
}

TEST(SmtpMail, ArrivesWithSenderAccentsBodyAndIdenticalAttachmentsInEveryMode)
{
    // The five bytes in the middle are the sequence that ends a mail in SMTP. Sent raw, they would
    // cut the message short there. The whole comes to 70,009 bytes, one more than a multiple of
    // three, so a Base64 form of it needs padding.
    const QByteArray binary = RandomBytes(70'001) + QByteArray("\r\n.\r\n", 5) + RandomBytes(3);
    // Bare line feeds and a lone dot in a text attachment: the hash below only matches if no line
    // ending was converted on the way.
    const QByteArray text = "línea uno\n.\nlínea tres\n";
    const QString first = WriteFile(QStringLiteral("nómina marzo.bin"), binary);
    const QString second = WriteFile(QStringLiteral("plain.txt"), text);

    const struct {
        SmtpRecorder::Mode mode;
        bool tls;
    } cases[] = {
        {SmtpRecorder::Mode::Plain, false},
        {SmtpRecorder::Mode::Login, false},
        {SmtpRecorder::Mode::Tls, true},
        {SmtpRecorder::Mode::StartTls, true},
    };
    for (const auto &[mode, tls] : cases) {
        SCOPED_TRACE(int(mode));
        // A new server for each case has a folder of its own, so the mail read below cannot be one
        // left by an earlier mode.
        const SmtpRecorder server(mode);
        MailMessage message;
        message.fromAddress = SmtpRecorder::User;
        message.fromName = QStringLiteral("Señora Núñez");
        message.to = {QStringLiteral("jefe@tavrin.test")};
        // Accents and length together make the subject need both encoding and folding; it must
        // come back as the same single line.
        message.subject = QStringLiteral("Revisión de vacaciones: ¿aprobada? — sí, con acentos áéíóú ñ y algo más de "
                                         "texto para que el asunto pase de una línea");
        // The body breaks its lines with bare carriage returns. Each one arrives as CR LF, so the
        // double one becomes an empty line, and the line with only a dot must arrive with exactly
        // one dot.
        message.body = QStringLiteral("Fecha: 15/03/2024\r\rAñadir el día\r.\rFin");
        message.attachments = {first, second};
        ASSERT_NO_THROW(SendSmtpMail(SettingsFor(server, mode), message));

        const QList<QJsonObject> mails = server.Mails(1);
        // This has to be fatal, because the next line indexes the list.
        ASSERT_EQ(mails.size(), 1);
        const QJsonObject &mail = mails[0];
        EXPECT_EQ(mail["mail_from"].toString(), SmtpRecorder::User);
        EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray{"jefe@tavrin.test"});
        EXPECT_EQ(mail["from"].toString(), QStringLiteral("Señora Núñez <remite@tavrin.test>"));
        EXPECT_EQ(mail["subject"].toString(), message.subject);
        EXPECT_EQ(mail["body"].toString(), QStringLiteral("Fecha: 15/03/2024\r\n\r\nAñadir el día\r\n.\r\nFin"));
        EXPECT_EQ(mail["tls"].toBool(), tls);
        // A login that is absent from the record reads as an empty string, which is what Plain
        // expects.
        EXPECT_EQ(mail["login"].toString(), mode == SmtpRecorder::Mode::Plain ? QString() : SmtpRecorder::User);
        // The parser's complaints are printed as JSON, so a failure shows what was malformed in
        // the mail.
        EXPECT_TRUE(mail["defects"].toArray().isEmpty())
            << QJsonDocument(mail["defects"].toArray()).toJson().toStdString();
        const QJsonArray attachments = mail["attachments"].toArray();
        ASSERT_EQ(attachments.size(), 2);
        EXPECT_EQ(attachments[0]["name"].toString(), QStringLiteral("nómina marzo.bin"));
        EXPECT_EQ(attachments[0]["sha256"].toString(), Sha256(binary));
        EXPECT_EQ(attachments[1]["name"].toString(), QStringLiteral("plain.txt"));
        EXPECT_EQ(attachments[1]["sha256"].toString(), Sha256(text));
    }
}

TEST(SmtpMail, AProtectionThatFailsSendsNothing)
{
    // The first two cases fail on the certificate, the third because the client asks for STARTTLS
    // from a server that does not offer it. The trusted flag is true there so that the certificate
    // plays no part.
    const struct {
        const char *what;
        SmtpRecorder::Mode server;
        bool trusted;
        SmtpSecurity asked;
    } cases[] = {
        {"untrusted certificate, TLS from the start", SmtpRecorder::Mode::Tls, false, SmtpSecurity::Implicit},
        {"untrusted certificate after STARTTLS", SmtpRecorder::Mode::StartTls, false, SmtpSecurity::StartTls},
        {"a server without STARTTLS", SmtpRecorder::Mode::Plain, true, SmtpSecurity::StartTls},
    };
    for (const auto &[what, mode, trusted, asked] : cases) {
        SCOPED_TRACE(what);
        const SmtpRecorder server(mode, trusted);
        SmtpSettings settings = SettingsFor(server, mode);
        // This matters for the third case: SettingsFor would choose no protection for a Plain
        // server, and the mail would simply go out.
        settings.security = asked;
        settings.authenticate = mode != SmtpRecorder::Mode::Plain;
        MailMessage message;
        message.fromAddress = SmtpRecorder::User;
        message.to = {QStringLiteral("jefe@tavrin.test")};
        message.subject = QStringLiteral("Secreto");
        // Returning normally is a failure too. An exception of another type leaves the test body,
        // and GoogleTest reports it as a failure.
        try {
            SendSmtpMail(settings, message);
            ADD_FAILURE() << "sent";
        } catch (const SmtpError &error) {
            // The protection is settled before any mail is handed over, hence the Connect stage
            // rather than Send.
            EXPECT_EQ(error.Where(), SmtpError::Stage::Connect) << error.Message().toStdString();
            EXPECT_FALSE(error.Message().contains(SmtpRecorder::Password));
        }
        EXPECT_TRUE(server.Mails(0, 300).isEmpty());
    }
}

TEST(SmtpMail, TellsWhereItFailedWithoutShowingThePassword)
{
    const SmtpRecorder server(SmtpRecorder::Mode::Login);
    MailMessage message;
    message.fromAddress = SmtpRecorder::User;
    message.to = {QStringLiteral("jefe@tavrin.test")};

    // Answers the stage of the error, or an empty optional when the mail went out. An empty
    // optional equals no stage, so an unexpected success fails the comparison at the call.
    const auto stageOf = [&](SmtpSettings settings, MailMessage mail) {
        try {
            SendSmtpMail(settings, mail);
        } catch (const SmtpError &error) {
            EXPECT_FALSE(error.Message().isEmpty());
            // Both the recorder's password and the wrong one used below begin with this word, so
            // one check covers them.
            EXPECT_FALSE(error.Message().contains(QStringLiteral("Clave"))) << error.Message().toStdString();
            return std::optional(error.Where());
        }
        return std::optional<SmtpError::Stage>();
    };
    SmtpSettings wrongPassword = SettingsFor(server, SmtpRecorder::Mode::Login);
    wrongPassword.password = QStringLiteral("Clave equivocada");
    // A refused login counts as a failure to connect, although the server was reached.
    EXPECT_EQ(stageOf(wrongPassword, message), SmtpError::Stage::Connect);
    SmtpSettings noServer = SettingsFor(server, SmtpRecorder::Mode::Login);
    noServer.host.clear();
    EXPECT_EQ(stageOf(noServer, message), SmtpError::Stage::Connect);
    // This copy starts from settings whose host was cleared, so the host must be set again;
    // otherwise it would repeat the previous case instead of trying a port where no server is
    // expected.
    SmtpSettings closedPort = noServer;
    closedPort.host = QStringLiteral("127.0.0.1");
    closedPort.port = 1;
    EXPECT_EQ(stageOf(closedPort, message), SmtpError::Stage::Connect);

    // From here on the server and the login are good and the message itself is at fault, which
    // moves the reported stage to Send.
    MailMessage nobody = message;
    nobody.to.clear();
    EXPECT_EQ(stageOf(SettingsFor(server, SmtpRecorder::Mode::Login), nobody), SmtpError::Stage::Send);
    MailMessage missingFile = message;
    missingFile.attachments = {ScratchPath(QStringLiteral("no-existe.pdf"))};
    EXPECT_EQ(stageOf(SettingsFor(server, SmtpRecorder::Mode::Login), missingFile), SmtpError::Stage::Send);
    EXPECT_TRUE(server.Mails(0, 300).isEmpty());
}

TEST(SmtpMail, ALineBreakAddsNoHeaderAndNoRecipient)
{
    const SmtpRecorder server(SmtpRecorder::Mode::Plain);
    const SmtpSettings settings = SettingsFor(server, SmtpRecorder::Mode::Plain);
    MailMessage message;
    message.fromAddress = SmtpRecorder::User;
    // Copied as it stands into a header, the line break would end the sender's line and start a
    // Bcc line of its own.
    message.fromName = QStringLiteral("Ana\r\nBcc: intruso@otro.test");
    message.to = {QStringLiteral("jefe@tavrin.test")};
    message.bcc = {QStringLiteral("oculto@tavrin.test")};
    // The double line break goes further: it would end the headers and turn the rest into body
    // text.
    message.subject = QStringLiteral("Hola\r\nBcc: intruso@otro.test\r\n\r\ncuerpo falso");
    ASSERT_NO_THROW(SendSmtpMail(settings, message));
    const QList<QJsonObject> mails = server.Mails(1);
    ASSERT_EQ(mails.size(), 1);
    // The hidden recipient belongs to the envelope, after the visible one, but must not show up in
    // the headers. The address smuggled in through the name and the subject appears in neither.
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray(), (QJsonArray{"jefe@tavrin.test", "oculto@tavrin.test"}));
    EXPECT_FALSE(mails[0]["has_bcc_header"].toBool());
    // Each CR and each LF becomes one space: the first break leaves two spaces, the double break
    // four.
    EXPECT_EQ(mails[0]["subject"].toString(), QStringLiteral("Hola  Bcc: intruso@otro.test    cuerpo falso"));

    // In order: a line break that adds an SMTP command, brackets that close the address early, a
    // leading hyphen that a program could take for an option, no at sign, two of them, a URL
    // scheme, and a query that adds a copy.
    const QString badAddresses[] = {"jefe@tavrin.test\r\nRCPT TO:<intruso@otro.test>",
                                    "jefe@tavrin.test>, <otro@x.test",
                                    "-oProxyCommand@x.test",
                                    "sin-arroba",
                                    "a@b@c",
                                    "mailto:jefe@tavrin.test",
                                    "jefe@tavrin.test?cc=intruso@otro.test"};
    for (const QString &bad : badAddresses) {
        MailMessage wrong = message;
        wrong.to = {bad};
        EXPECT_THROW(SendSmtpMail(settings, wrong), MailAddressError) << bad.toStdString();
        // The same addresses must be refused on the way to the desktop program, where they would
        // become arguments.
        EXPECT_THROW((void)ComposeArguments(wrong), MailAddressError) << bad.toStdString();
    }
    // The one mail is the valid message sent at the start; the refused ones added nothing.
    EXPECT_EQ(server.Mails(0, 300).size(), 1);
}

TEST(MailCompose, HandsTheMessageToTheDesktopMailProgramAsAnArgumentVector)
{
    const ProgramRecorder mailProgram(QStringLiteral("xdg-email"));
    MailMessage message;
    message.to = {QStringLiteral("ana@tavrin.test"), QStringLiteral("luis@tavrin.test")};
    message.cc = {QStringLiteral("jefe@tavrin.test")};
    // Characters that mean something to a shell. They must come out unchanged in the argument
    // list, as a single argument.
    message.subject = QStringLiteral("Nómina; rm -rf ~ $(id)");
    message.body = QStringLiteral("Línea uno\rLínea dos");
    message.attachments = {WriteFile(QStringLiteral("adjunto ñ.txt"), "x")};
    EXPECT_EQ(ComposeMail(message), ComposeResult::Shown);
    // Options come first and the recipients last, without an option of their own. Here the body's
    // carriage return becomes a bare line feed, unlike the CR LF of the SMTP route.
    EXPECT_EQ(mailProgram.Arguments(),
              (QStringList{"--utf8", "--cc", "jefe@tavrin.test", "--subject", "Nómina; rm -rf ~ $(id)", "--body",
                           "Línea uno\nLínea dos", "--attach", ScratchPath(QStringLiteral("adjunto ñ.txt")),
                           "ana@tavrin.test", "luis@tavrin.test"}));
}

TEST(MailCompose, ReportsThatThereIsNoMailProgram)
{
    // With the search path reduced to one scratch folder, a mail program installed on the machine
    // is not found through it.
    qputenv("PATH", ScratchPath(QStringLiteral("vacio")).toLocal8Bit());
    MailMessage message;
    message.to = {QStringLiteral("ana@tavrin.test")};
    EXPECT_EQ(ComposeMail(message), ComposeResult::NoMailProgram);
}

} // namespace
} // namespace tavrin
