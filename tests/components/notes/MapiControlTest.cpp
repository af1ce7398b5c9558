/*
 * Checks the mail control, which hands a message to the xdg-email program and tells the result
 * through one of three events. A ProgramRecorder stands in for that program and has to exist
 * before Sendmail; Outcome hooks the events and keeps what they report. Without both profile and
 * password Sendmail ends silently, and a failure shows a dialog before its event is raised.
 */
#include "components/notes/MapiControl.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

// Makes an empty file in a scratch folder and answers its full path. The file is closed when the
// QFile goes out of scope, before a caller uses it. EXPECT is used because ASSERT needs a function
// that returns nothing, so the path is answered even if opening fails.
QString FileIn(const QString &folder, const QString &name)
{
    const QString path = ScratchPath(folder + u'/' + name);
    QDir().mkpath(ScratchPath(folder));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

/// Counts what the three events said.
struct Outcome {
    int success = 0;
    int aborted = 0;
    QList<int> errors;

    // The handlers keep the address of this object, so it must stay in place and live for as long
    // as the control can raise an event.
    explicit Outcome(TMapiControl &mail)
    {
        mail.OnSuccess = [this](TMapiControl &) { ++success; };
        mail.OnUserAbort = [this](TMapiControl &) { ++aborted; };
        mail.OnMapiError = [this](TMapiControl &, int code) { errors.append(code); };
    }
};

TEST(MapiControl, SendsNothingUnlessBothProfileAndPasswordAreSet)
{
    const ProgramRecorder program(QStringLiteral("xdg-email"));
    const struct {
        const char *profile;
        const char *password;
    } cases[] = {{"Outlook", ""}, {"", "clave"}, {"", ""}};
    for (const auto &[profile, password] : cases) {
        TMapiControl mail;
        const Outcome outcome(mail);
        mail.profile = QString::fromLatin1(profile);
        mail.password = QString::fromLatin1(password);
        mail.recipients = {QStringLiteral("ana@tavrin.test")};
        mail.Sendmail();
        // The sum covers all three events: an incomplete login is not even reported as an error.
        EXPECT_EQ(outcome.success + outcome.aborted + outcome.errors.size(), 0) << profile << "/" << password;
    }
    EXPECT_TRUE(program.Runs().isEmpty());
}

TEST(MapiControl, HandsRecipientsCopiesAndFilesToTheMailProgramAndTellsOfSuccess)
{
    const ProgramRecorder program(QStringLiteral("xdg-email"));
    TMapiControl mail;
    const Outcome outcome(mail);
    mail.profile = QStringLiteral("Correo");
    mail.password = QStringLiteral("clave");
    mail.subject = QStringLiteral("Liquidación de marzo");
    mail.body = QStringLiteral("Adjunto la liquidación.");
    mail.recipients = {QStringLiteral("ana@tavrin.test"), QStringLiteral("luis@tavrin.test")};
    mail.copyTo = {QStringLiteral("jefe@tavrin.test")};
    mail.blindCopyTo = {QStringLiteral("archivo@tavrin.test")};
    // The files lie in different folders, which shows that DisplayFileName holds the bare names
    // while the program is given the full path.
    mail.attachedFiles = {FileIn(QStringLiteral("marzo"), QStringLiteral("nómina.pdf")),
                          FileIn(QStringLiteral("abril"), QStringLiteral("resumen.txt"))};
    mail.Sendmail();
    EXPECT_EQ(outcome.success, 1);
    EXPECT_TRUE(outcome.errors.isEmpty());
    EXPECT_THAT(mail.DisplayFileName(), ElementsAre("nómina.pdf", "resumen.txt"));
    const QStringList arguments = program.Arguments();
    for (const QString &expected :
         {QStringLiteral("ana@tavrin.test"), QStringLiteral("luis@tavrin.test"), QStringLiteral("jefe@tavrin.test"),
          QStringLiteral("archivo@tavrin.test"), QStringLiteral("Liquidación de marzo"), mail.attachedFiles[0]})
        EXPECT_THAT(arguments, testing::Contains(expected));
    EXPECT_FALSE(arguments.join(u' ').contains(QStringLiteral("clave"))) << "the password is never handed on";
    // The option has to stand directly before its address; finding both somewhere among the
    // arguments would not tell a copy from a blind copy.
    EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("jefe@tavrin.test")) - 1), QStringLiteral("--cc"));
    EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("archivo@tavrin.test")) - 1), QStringLiteral("--bcc"));

    mail.Reset();
    EXPECT_TRUE(mail.subject.isEmpty() && mail.recipients.isEmpty() && mail.attachedFiles.isEmpty());
    EXPECT_TRUE(mail.DisplayFileName().isEmpty());
    EXPECT_EQ(mail.profile, QStringLiteral("Correo")) << "Reset keeps the profile";
    EXPECT_EQ(mail.password, QStringLiteral("clave")) << "and the password";
}

TEST(MapiControl, AFailureShowsItsMessageAndThenTellsItsCode)
{
    // In the first case the program is there, but the recipient reads like an option: the result
    // is code 2 and no recorded run. In the second the address is ordinary and the program cannot
    // be found, which gives code 3.
    const struct {
        const char *path;
        const char *recipient;
        const char *message;
        int code;
    } cases[] = {
        {"con-programa", "--help", "Fallo en el Envio del Correo", 2},
        {"vacio", "ana@tavrin.test", "Fallo al Iniciar Session", 3},
    };
    for (const auto &[path, recipient, message, code] : cases) {
        SCOPED_TRACE(message);
        const ProgramRecorder program(QStringLiteral("xdg-email"));
        const QByteArray kept = qgetenv("PATH");
        if (QByteArrayView(path) == "vacio")
            qputenv("PATH", ScratchPath(QStringLiteral("vacio")).toLocal8Bit());
        TMapiControl mail;
        const Outcome outcome(mail);
        mail.profile = QStringLiteral("Correo");
        mail.password = QStringLiteral("clave");
        mail.recipients = {QString::fromLatin1(recipient)};
        {
            ExpectDialog shown("Aceptar");
            mail.Sendmail();
            EXPECT_THAT(shown.Text().toStdString(), testing::HasSubstr(message));
        }
        // The environment belongs to the whole process, so the old PATH is back before the next
        // case sets up its recorder.
        qputenv("PATH", kept);
        EXPECT_THAT(outcome.errors, ElementsAre(code));
        EXPECT_EQ(outcome.success, 0);
        EXPECT_TRUE(program.Runs().isEmpty());
    }
}

} // namespace
} // namespace tavrin
