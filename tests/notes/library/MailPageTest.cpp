/*
 * Sends one note with its attachment from the mail page to a recording SMTP server and compares
 * what arrives with what was entered. The note, its file and its recipients are stored through the
 * model, on which the page works. The connection settings sit in an ini file that is rewritten
 * between sends, and the same page follows the new values on its next send. Three rounds run on
 * the same data: login accepted, login not tried, no server there.
 */
#include "notes/library/MailPage.h"
#include "components/notes/NoteModel.h"
#include "notes/library/Captura.h"
#include "platform/core/Paths.h"
#include "platform/core/Value.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/platform/desktop/mail/SmtpRecorder.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

const QString Form = QStringLiteral("FrmEmpleados");

void WriteMailSettings(int port, bool login)
{
    const QString path = LocalPath(QStringLiteral("C:\\TAVRIN\\Version\\Textos.ini"));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The whole file is replaced at each call. With `login` true the last line reads
    // USEAEXCHANGE=S, otherwise N, and that switch decides whether a login is tried.
    file.write(QStringLiteral("[CORREO]\r\nSERVIDOR=localhost\r\nPORT=%1\r\nUSEASSL=N\r\nUSEAEXCHANGE=%2\r\n")
                   .arg(port)
                   .arg(QChar(login ? u'S' : u'N'))
                   .toLatin1());
}

/// The employees of the demonstration data, by their place in it: company, code.
struct Employee {
    int company;
    double code;
};
/// The recipient whose mailbox cannot be written comes first, by its key and by its order of entry.
constexpr Employee Unreachable{1, 10'000'000.0};
// The company counts before the code, so 1/10015838 stands ahead of 2/10007919 though its code is
// the larger.
constexpr Employee WithMailbox{1, 10'015'838.0};
constexpr Employee WithoutMailbox{2, 10'007'919.0};

class MailPageOnBothEngines : public testing::TestWithParam<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, MailPageOnBothEngines, BothEngines(), EngineName);

TEST_P(MailPageOnBothEngines, MailsEachRecipientAndTellsAfterwardsWhoCouldNotBeReached)
{
    NotesServer server(GetParam());
    const SmtpRecorder smtp(SmtpRecorder::Mode::Login);
    // The recorder's login goes into the row of the user who sends, because the page logs in with
    // that user's mailbox and password. The accented name has to survive in the sender line.
    server.Sql().ExecSQL(QStringLiteral("UPDATE GN_USUAR SET NOM_USUA = 'Analista Núñez', USU_MBOX = :MBOX, PAS_MBOX = "
                                        ":CLAVE WHERE COD_USUA = 'ANALISTA'"),
                         TParams{{"MBOX", SmtpRecorder::User}, {"CLAVE", SmtpRecorder::Password}});
    const auto setMailbox = [&server](const Employee &employee, const QVariant &mailbox) {
        server.Sql().ExecSQL(
            QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = :MBOX WHERE COD_EMPR = :EMPR AND COD_EMPL = :EMPL"),
            TParams{{"MBOX", mailbox}, {"EMPR", employee.company}, {"EMPL", employee.code}});
    };
    setMailbox(Unreachable, QStringLiteral("buzón sin arroba"));
    setMailbox(WithMailbox, QStringLiteral("empleado@tavrin.test"));
    setMailbox(WithoutMailbox, QVariant());
    QFile attachment(ScratchPath(QStringLiteral("acta ñ.bin")));
    ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
    // The length is given because the first byte is a zero, which would end a C string at once:
    // one zero, one high byte, two for the line break, one space and seven letters make 12. Such
    // bytes show whether the file travels unchanged.
    attachment.write(QByteArray("\x00\xff\r\n binario", 12));
    attachment.close();

    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
    TNoteModel model(NotesEdition::Library());
    model.AsignarRSvr(connection.get());
    model.FUsuario = QStringLiteral("ANALISTA");
    model.FNombreForma = Form;
    TCaptura capture;
    // The page works with the model and the capture it is given, so both are declared before it
    // and outlive it.
    NoteMailPage page(model, capture, QStringLiteral("Notas Tavrin HCM"));
    // The window keeps the page hidden; its button works all the same.

    model.GenerarSqlForma(model.FUsuario, Form, {}, {});
    SClientDataSet &notes = model.QryGnNotas;
    notes.Append();
    notes[QStringLiteral("TEM_NOTA")].SetAsString(QStringLiteral("Revisión de nómina"));
    notes[QStringLiteral("LIT_NOTA")].SetAsString(QStringLiteral("Texto con acentos: año"));
    notes.Post();
    // No change is pending, so Post has already stored the note on the server, and its file and
    // recipients can follow.
    ASSERT_EQ(notes.ChangeCount(), 0);
    model.QryGnNfile.Append();
    model.QryGnNfile[QStringLiteral("RUT_FILE")].SetAsString(attachment.fileName());
    model.QryGnNfile[QStringLiteral("DES_FILE")].SetAsString(QStringLiteral("Acta firmada"));
    model.QryGnNfile.Post();
    SClientDataSet &recipients = model.QryGnConot;
    // Entered with the failing one first, so that a send which stopped at the first error would
    // reach nobody.
    for (const Employee &employee : {Unreachable, WithMailbox, WithoutMailbox}) {
        recipients.Append();
        recipients[QStringLiteral("COD_EMPL")].SetAsFloat(employee.code);
        recipients[QStringLiteral("COD_EMPR")].SetAsInteger(employee.company);
        recipients.Post();
    }
    ASSERT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_CONOT")), 3);
    page.resize(375, 220);
    page.show();
    Screenshot(page, QStringLiteral("notas-correo"));
    page.hide();

    // The switch asks for the login here: the server that requires it takes the mail.
    WriteMailSettings(smtp.Port(), true);
    // Filled inside the handler, while the message is still open: a count taken after the click
    // could not tell whether the mail went out before the user was told.
    int reachedWhenTold = -1;
    {
        ExpectDialog told([&](QWidget &dialog) {
            reachedWhenTold = int(smtp.Mails(1).size());
            const QString text = WindowText(dialog);
            EXPECT_TRUE(text.contains(QStringLiteral("buzón sin arroba"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("empleado@tavrin.test"))) << text.toStdString();
            EXPECT_FALSE(text.contains(SmtpRecorder::Password));
            Press(dialog, QStringLiteral("Aceptar"));
        });
        page.enviar->click();
    }
    EXPECT_EQ(reachedWhenTold, 1) << "the recipient after the failed one has the mail when the user is told";
    const QList<QJsonObject> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray(), QJsonArray{"empleado@tavrin.test"});
    EXPECT_EQ(mails[0]["login"].toString(), SmtpRecorder::User);
    EXPECT_EQ(mails[0]["from"].toString(), QStringLiteral("Analista Núñez <remite@tavrin.test>"));
    EXPECT_EQ(mails[0]["subject"].toString(), QStringLiteral("Revisión de nómina"));
    // The note's text comes first, then the name of the file without its folder, then its
    // description.
    EXPECT_EQ(mails[0]["body"].toString(),
              QStringLiteral("Texto con acentos: año\r\n\r\n\r\nArchivo: acta ñ.bin\r\nActa firmada"));
    const QJsonArray files = mails[0]["attachments"].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toObject()["name"].toString(), QStringLiteral("acta ñ.bin"));
    EXPECT_EQ(
        files[0].toObject()["sha256"].toString(),
        QString::fromLatin1(
            QCryptographicHash::hash(QByteArray("\x00\xff\r\n binario", 12), QCryptographicHash::Sha256).toHex()));

    // Without the switch no login is tried, so the server that requires one refuses every recipient.
    WriteMailSettings(smtp.Port(), false);
    {
        ExpectDialog refused([](QWidget &dialog) {
            EXPECT_TRUE(WindowText(dialog).contains(QStringLiteral("empleado@tavrin.test")));
            EXPECT_FALSE(WindowText(dialog).contains(SmtpRecorder::Password));
            Press(dialog, QStringLiteral("Aceptar"));
        });
        page.enviar->click();
    }
    // Still the one mail from the first round: the refused send added none.
    EXPECT_EQ(smtp.Mails(2, 300).size(), 1);

    // A server that is not there: the connection message, whatever the recipient before could not take.
    WriteMailSettings(1, true);
    try {
        // Called directly instead of through the button, so that the exception comes straight to
        // this try block.
        page.EnviarMail();
        ADD_FAILURE() << "no connection message";
    } catch (const Error &error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Imposible conectar con el servidor \"localhost\"\r")))
            << error.Message().toStdString();
        EXPECT_FALSE(error.Message().contains(SmtpRecorder::Password));
    }
    // Sending leaves the recipients stored, those that failed as well as the one that was reached.
    EXPECT_EQ(server.Count(QStringLiteral("SELECT COUNT(*) FROM GN_CONOT")), 3);
}

} // namespace
} // namespace tavrin
