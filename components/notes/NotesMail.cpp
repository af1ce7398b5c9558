/*
 * Turns the current note into an e-mail and sends it over SMTP. `EnviarMail` drives the rest: it
 * reads the settings, asks the model for the sender, composes the body from the notes dataset,
 * adds the file rows and hands the message to `SendSmtpMail`. The two composing functions work on
 * whichever note the model's datasets stand on, so nothing may move the notes cursor in between.
 * Failures end in a message box instead of reaching the caller.
 */
#include "components/notes/NotesMail.h"

#include "components/notes/NoteModel.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/widgets/MessageBox.h"

#include <QFileInfo>

namespace tavrin {

// A switch is on only when its text is exactly "S"; a missing key reads as "N", and a lower-case
// "s" leaves it off too.
MailSettings MailSettings::Read()
{
    const Profile ini(LocalPath(QStringLiteral("C:\\TAVRIN\\Version\\Textos.ini")));
    MailSettings settings;
    settings.server = ini.ReadString(u"CORREO", u"SERVIDOR");
    settings.port = ini.ReadInteger(u"CORREO", u"PORT", 0);
    settings.useSsl = ini.ReadString(u"CORREO", u"USEASSL", QStringLiteral("N")) == u"S";
    settings.exchange = ini.ReadString(u"CORREO", u"USEAEXCHANGE", QStringLiteral("N")) == u"S";
    settings.useTls = ini.ReadString(u"CORREO", u"USETLS", QStringLiteral("N")) == u"S";
    return settings;
}

// `useTls` decides first: with both switches on the answer is `StartTls`, `useSsl` alone gives
// `Implicit`, and neither gives `None`.
SmtpSecurity MailSettings::Security() const
{
    if (useSsl)
        return useTls ? SmtpSecurity::StartTls : SmtpSecurity::Implicit;
    return useTls ? SmtpSecurity::StartTls : SmtpSecurity::None;
}

QString NoteMailBody(const TNoteModel &model, const QString &priority)
{
    const SClientDataSet &notes = model.QryGnNotas;
    QString body;
    // The carriage return goes before each piece, so the body itself starts with one and an empty
    // piece makes a blank line.
    const auto piece = [&body](const QString &text) { body += u'\r' + text; };
    if (const TField &date = notes[QStringLiteral("FEC_ALER")]; !date.IsNull())
        piece(QStringLiteral("Fecha: ") + DateTimeToText(date.AsDateTime()));
    if (!priority.isEmpty())
        piece(QStringLiteral("Prioridad: ") + priority);
    // Added even when date and priority are both absent, so the numbered lines always follow a
    // blank one.
    piece(QString());
    // Lines keep their own number when others are null: with only the first and third filled, the
    // text reads "1: ..." and then "3: ...".
    for (int line = 1; line <= 5; ++line) {
        const TField &text = notes[QStringLiteral("DES_NOT%1").arg(line)];
        if (!text.IsNull())
            piece(QStringLiteral("%1: ").arg(line) + text.AsString());
    }
    if (const TField &text = notes[QStringLiteral("LIT_NOTA")]; !text.IsNull()) {
        piece(QStringLiteral("Texto: "));
        piece(text.AsString());
    }
    return body;
}

QString AttachNoteFiles(TNoteModel &model, MailMessage &message)
{
    QString files;
    SClientDataSet &rows = model.QryGnNfile;
    if (rows.Active()) {
        // The walk moves the dataset's own cursor and leaves it at the end. A closed dataset gives
        // no attachments and an empty text.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString path = Trim(rows[QStringLiteral("RUT_FILE")].AsString());
            message.attachments.append(path);
            files += QStringLiteral("\rArchivo: ") + QFileInfo(path).fileName() + u'\r'
                     + rows[QStringLiteral("DES_FILE")].AsString();
        }
    }
    return files;
}

void EnviarMail(TNoteModel &model, const QString &priority, const QString &caption)
{
    try {
        const MailSettings settings = MailSettings::Read();
        SmtpSettings smtp;
        smtp.security = settings.Security();
        // A relay such as an Exchange server takes the mail without a login.
        smtp.authenticate = !settings.exchange;

        QString name;
        QString mailbox;
        QString password;
        // Without mail data for the user the function leaves quietly: nothing is sent and no
        // message appears.
        if (!model.DatosUsuario(model.FUsuario, name, mailbox, password))
            return;
        smtp.user = mailbox;
        smtp.password = password;
        smtp.host = settings.server;
        // Keeps the low 16 bits, the range of a TCP port: 587 stays 587, while 65561 would become
        // 25.
        smtp.port = settings.port & 0xffff;

        MailMessage message;
        message.subject = model.QryGnNotas[QStringLiteral("TEM_NOTA")].AsString();
        message.fromAddress = mailbox;
        message.fromName = name;
        message.body = NoteMailBody(model, priority);
        const QString files = AttachNoteFiles(model, message);
        // The file lines already begin with a carriage return, so this one sets them off with a
        // blank line.
        message.body += u'\r' + files;
        const QString recipient = Trim(model.GetMailUsuar(model.QryGnNotas[QStringLiteral("USU_ALTE")].AsString()));
        if (!recipient.isEmpty())
            message.to = {recipient};
        try {
            SendSmtpMail(smtp, message);
        } catch (const SmtpError &error) {
            // An exception thrown inside a handler skips the sibling handlers, so this one travels
            // to the outer catch and is shown there with the server's name.
            if (error.Where() == SmtpError::Stage::Connect)
                throw Error(QStringLiteral("Imposible conectar con el servidor \"") + settings.server
                            + QStringLiteral("\"\r") + error.Message());
            ShowMessageBox(QStringLiteral("Error enviando correo electrónico. \r\nSmtpError: ") + error.Message(),
                           MessageKind::Error, unsigned(MessageButton::Ok), caption);
        } catch (const MailAddressError &error) {
            ShowMessageBox(QStringLiteral("Error enviando correo electrónico. \r\nMailAddressError: ")
                               + error.Message(),
                           MessageKind::Error, unsigned(MessageButton::Ok), caption);
        }
    } catch (const std::exception &error) {
        // `OnNotePosted` calls this function between posting and applying the note, so an
        // exception that escaped here would break into the save.
        ShowMessage(MessageOf(error));
    }
}

} // namespace tavrin
