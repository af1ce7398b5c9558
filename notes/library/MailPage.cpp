#include "notes/library/MailPage.h"

#include "components/lookups/KPField.h"
#include "components/notes/NoteEditor.h"
#include "components/notes/NoteModel.h"
#include "components/notes/NotesMail.h"
#include "framework/controls/SDBNavigator.h"
#include "notes/library/Captura.h"
#include "platform/core/Text.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace tavrin {

NoteMailPage::NoteMailPage(TNoteModel &model, TCaptura &capture, const QString &caption, QWidget *parent)
    : QWidget(parent), model_(model), capture_(capture), caption_(caption)
{
    auto *layout = new QVBoxLayout(this);
    KPFieldEmpleado = nullptr;
    // The editor of the employee code carries the button that opens the employee pick.
    DBGrdCorreo = new EllipsisGrid(
        QStringLiteral("COD_EMPL"), QStringLiteral("Lista de Empleados"),
        [this](QLineEdit &) {
            if (KPFieldEmpleado)
                KPFieldEmpleado->click();
        },
        this);
    DBGrdCorreo->SetDataSource(&model.DtsGnConot);
    DBGrdCorreo->SetColumns({{QStringLiteral("COD_EMPL"), QStringLiteral("Identificación"), {}, 74},
                             {QStringLiteral("DtfNmbEmpleado"), QStringLiteral("Nombre Empleado"), {}, 229}});
    layout->addWidget(DBGrdCorreo, 1);
    auto *row = new QHBoxLayout;
    KNavegador1 = new SDBNavigator(this);
    KNavegador1->SetDataSource(&model.DtsGnConot);
    for (const auto button :
         {TDBNavigator::Button::Refresh, TDBNavigator::Button::ApplyUpdates, TDBNavigator::Button::CancelUpdates})
        KNavegador1->SetButtonVisible(button, false);
    row->addWidget(KNavegador1);
    row->addStretch();
    enviar = new QPushButton(QStringLiteral("Enviar"), this);
    row->addWidget(enviar);
    layout->addLayout(row);

    KPFieldEmpleado = new TKPField(this);
    KPFieldEmpleado->setObjectName(QStringLiteral("KPFieldEmpleado"));
    KPFieldEmpleado->Tag = 1;
    KPFieldEmpleado->SetVariables({QStringLiteral("COD_EMPR"), QStringLiteral("COD_EMPL")});
    KPFieldEmpleado->SetDestino({QStringLiteral("COD_EMPR"), QStringLiteral("COD_EMPL")});
    KPFieldEmpleado->Titulo = QStringLiteral(" Lista de Empleados");
    KPFieldEmpleado->SetTitulos({QStringLiteral("Empresa"), QStringLiteral("Identificación"),
                                 QStringLiteral("Apellidos"), QStringLiteral("Nombres"),
                                 QStringLiteral("Nro. Contrato")});
    KPFieldEmpleado->SetDataSet(&model.QryGnConot);
    KPFieldEmpleado->DataBaseName = QStringLiteral("TavrinNotas");
    KPFieldEmpleado->setVisible(false);

    connect(enviar, &QPushButton::clicked, this, [this] { Guarded([this] { EnviarMail(); }); });
    connect(KPFieldEmpleado, &QToolButton::clicked, this, [this] { Guarded([this] { PickEmployee(); }); });
}

void NoteMailPage::PickEmployee()
{
    if (!model_.QryGnConot.Active() || !model_.QryGnConot.Editing())
        return;
    KPFieldEmpleado->SetServidor(model_.QryGnConot.RemoteServer());
    KPFieldEmpleado->SetSQL({QStringLiteral(" SELECT B.COD_EMPR, B.COD_EMPL, B.APE_EMPL, B.NOM_EMPL, C.NRO_CONT  FROM "
                                            "BI_EMPLE B, NM_CONTR C  WHERE (B.COD_EMPR = C.COD_EMPR) AND  (B.COD_EMPL "
                                            "= C.COD_EMPL) AND  (C.IND_ACTI <> 'I') ")});
    (void)capture_.CapturarValores(*KPFieldEmpleado);
}

void NoteMailPage::EnviarMail()
{
    SClientDataSet &recipients = model_.QryGnConot;
    if (!recipients.Active() || recipients.IsEmpty())
        throw Error(QStringLiteral("No insertado ningún destinatario de correo."));
    const MailSettings settings = MailSettings::Read();
    SmtpSettings smtp;
    smtp.security = settings.Security();
    smtp.host = settings.server;
    smtp.port = settings.port & 0xffff;
    // Here the switch asks for the login with the user's mailbox.
    smtp.authenticate = settings.exchange;
    smtp.user = model_.GetMailUsuar(model_.FUsuario);
    smtp.password = model_.GetPassUsuar(model_.FUsuario);
    // The password serves this login only; it is blanked however the sending ends.
    const auto blank = qScopeGuard([&smtp] { smtp.password.fill(u'\0'); });

    MailMessage message;
    message.subject = model_.QryGnNotas[QStringLiteral("TEM_NOTA")].AsString();
    message.fromAddress = Trim(smtp.user);
    message.fromName = model_.GetNomUsuar(model_.FUsuario);
    message.body = model_.QryGnNotas[QStringLiteral("LIT_NOTA")].AsString();
    const QString files = AttachNoteFiles(model_, message);
    if (!message.body.isEmpty() && !message.body.endsWith(u'\n') && !message.body.endsWith(u'\r'))
        message.body += QStringLiteral("\r\n");
    message.body += u'\r' + files;

    QStringList failed;
    bool reached = false;
    for (recipients.First(); !recipients.Eof(); recipients.Next()) {
        SClientDataSet &employee = model_.QryBiEmple;
        employee.Close();
        employee.ParamByName(QStringLiteral("P_COD_EMPR"))
            .SetAsSmallInt(recipients[QStringLiteral("COD_EMPR")].AsInteger());
        employee.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(recipients[QStringLiteral("COD_EMPL")].AsFloat());
        employee.Open();
        const QString mailbox = employee.IsEmpty() ? QString() : Trim(employee[QStringLiteral("BOX_MAIL")].AsString());
        employee.Close();
        if (mailbox.isEmpty())
            continue;
        message.to = {mailbox};
        try {
            SendSmtpMail(smtp, message);
            reached = true;
        } catch (const SmtpError &error) {
            // Until one mail has gone out, a server that cannot be reached is the answer for every recipient.
            if (error.Where() == SmtpError::Stage::Connect && !reached)
                throw Error(QStringLiteral("Imposible conectar con el servidor \"") + settings.server
                            + QStringLiteral("\"\r") + error.Message());
            failed.append(mailbox + QStringLiteral(": ") + error.Message());
        } catch (const std::exception &error) {
            failed.append(mailbox + QStringLiteral(": ") + MessageOf(error));
        }
    }
    // Every recipient that could be reached has the mail; those that could not are told together at the end.
    if (!failed.isEmpty())
        ShowMessageBox(QStringLiteral("No se pudo enviar el correo a:\r\n") + failed.join(QStringLiteral("\r\n")),
                       MessageKind::Error, unsigned(MessageButton::Ok), caption_);
}

} // namespace tavrin
