/*
 * Carries a report form through the steps of its start-up, from reading the parameters to
 * switching company. One flag fixed at construction chooses the older or the newer behaviour, and
 * many steps use it to hand over to the base class or take their own path. The steps share the
 * session and the sign-on reply: the permission step copies parts of the reply into session fields
 * and derives the user's access from them. The query step reads the auditor flag and the selected
 * company, so both must be in place before it runs.
 */
#include "ancestors/report/ReportStartUp.h"

#include "ancestors/report/UPARAREP.h"
#include "ancestors/session/PermissionText.h"
#include "companions/mordrel/Mordrel.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/desktop/Machine.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>

namespace tavrin {

ReportStartUp::ReportStartUp(TfrmFormaReporte &form, bool older)
    : SessionStartUp(form.Session(), *form.DCOMCnction, form), form_(form), older_(older)
{}

// `typePosition` counts from 1. A position outside the text leaves the type a null character,
// which matches no letter and so gives no access.
ReportStartUp::Access ReportStartUp::ReportAccess(const QString &permissionText, qsizetype typePosition)
{
    const QChar type =
        typePosition >= 1 && typePosition <= permissionText.size() ? permissionText[typePosition - 1] : QChar();
    // As an index from 0 this is the fifth letter after the type letter. With position 1 and
    // "CNNNNS" the type is "C" at index 0 and the letter read is "S" at index 5, so the screen
    // opens; a text that ends earlier does not open it.
    const qsizetype fifth = typePosition + 4;
    if (type == u'A')
        return {true, true};
    if (type == u'D')
        return {true, false};
    if (type == u'C')
        return {fifth < permissionText.size() && permissionText[fifth] == u'S', false};
    return {};
}

void ReportStartUp::ReadParameters()
{
    QApplication::setApplicationDisplayName(form_.ApplicationTitle());
    form_.AsignarIconos();
    SessionStartUp::ReadParameters();
    if (older_)
        return;
    // The report screens show the desktop's user name as it comes.
    Session().gStCodiUsuaSys = UserName();
    // Shown as system user, colon, application user; with no application user the form is left as
    // it is.
    if (!Session().gStCodiUsua.isEmpty())
        form_.ShowUser(Session().gStCodiUsuaSys + u':' + Session().gStCodiUsua);
}

void ReportStartUp::BindComponents()
{
    // The older build tells its components the connection before it connects; the newer one after the permissions.
    if (older_)
        AsignarServidor();
}

void ReportStartUp::Connect()
{
    // The older build does this in `SetUpForm`, after the sign-on, once the company record is
    // open.
    if (!older_)
        form_.SetupEventosForma();
    SessionStartUp::Connect();
}

QVariantList ReportStartUp::SignOnParameters() const
{
    if (older_)
        return SessionStartUp::SignOnParameters();
    return SessionStartUp::SignOnParameters() << Session().gStDirIPCli << Session().gStProtocolo;
}

// In the newer build 1 fails even without a message, while other codes fail only when a message
// comes with them: 3 with a blank text passes. 2 passes here even with a message, because
// `RequireLaunchFromMenu` looks at it later.
void ReportStartUp::CheckSignOnResult(int code, const QString &message)
{
    if (older_)
        return SessionStartUp::CheckSignOnResult(code, message);
    // 2 is a sign-on that the menu did not prepare: the launch check decides.
    if (code == 1 || (code != 0 && code != 2 && !IsBlank(message)))
        throw Error(QStringLiteral("Error al iniciar sesión: ") + message);
}

void ReportStartUp::SetUpForm()
{
    if (older_) {
        // The older build reads the company record once, right after the sign-on; the status line shows it.
        form_.CdsGnEmpre->Close();
        form_.CdsGnEmpre->Open();
        form_.SetupEventosForma();
    }
    // An unset variable reads as an empty string, so both cases fall back to the system's own
    // name.
    const QString name = qEnvironmentVariable("COMPUTERNAME");
    Session().gStMaquina = name.isEmpty() ? ComputerName() : name;
}

void ReportStartUp::RequireLaunchFromMenu()
{
    if (older_)
        return SessionStartUp::RequireLaunchFromMenu();
    // Static, so the library object outlives this call and stays until the process ends.
    static SharedLibrary library;
    const LaunchHandOver handOver = LaunchHandOver::Take(library);
    // Both conditions are needed to refuse: a start outside the menu goes on when the sign-on
    // answered something other than 2.
    if (!handOver.FromMenu() && SignOnCode() == 2)
        throw Error(QStringLiteral("No ha ejecutado el programa a través del Menú TAVRIN HCM o el tiempo de sesión ha "
                                   "sido superado."));
}

bool ReportStartUp::AdmitUser()
{
    if (older_)
        return SessionStartUp::AdmitUser();
    // A missing user is reported before the reply is looked at, so that message wins over any
    // refusal in the reply.
    if (Session().gStCodiUsua.isEmpty()) {
        form_.ShowError(QStringLiteral("Tavrin\rNo Existe Usuario de Conexión a Tavrin!!"));
        return false;
    }
    if (!Reply().refused)
        return true;
    form_.ShowError(QStringLiteral("Tavrin\r")
                    + (Reply().refusal.isEmpty()
                           ? QStringLiteral("Verifique Permisos de Usuarios y Empresas. Bloqueado Acceso!")
                           : Reply().refusal));
    return false;
}

void ReportStartUp::ApplyPermissions()
{
    QApplication::setApplicationDisplayName(form_.ApplicationTitle());
    Session().gStDriver = Reply().driver;
    Session().gStParEmp = Reply().permissionText;
    // The permission text must already be in the session, together with the position of the type
    // letter within it.
    const Access access = ReportAccess(Session().gStParEmp, Session().gSmPosTipUs);
    Session().gBoUsuaAudi = access.auditor;
    Session().gpStPerRep = Permissions::Letter(access.opens);
    Session().gpStPerCon = Permissions::Letter(access.opens);
    if (!access.opens) {
        form_.ShowError(QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
        form_.Terminate();
        // Nothing more is read for a user who may not be here.
        throw Abort();
    }
    if (!older_)
        AsignarServidor();
    // Tracing stays off when the reply does not mention it.
    form_.gBoTraza = !older_ && Reply().trace.value_or(false);
    form_.InformacionBDE(Reply().driver, Reply().database, Reply().server);
    Session().gStSvrVersion = Reply().serverVersion;
    Session().gStSvrDate = Reply().serverDate;
}

// The search goes through all levels of child objects, so controls inside panels are found too.
// User and program codes are taken from the session, which must hold them by then.
void ReportStartUp::AsignarServidor()
{
    for (TKPField *lookup : form_.findChildren<TKPField *>())
        lookup->SetServidor(form_.DCOMCnction);
    for (TKPQuery *lookup : form_.findChildren<TKPQuery *>()) {
        lookup->SetServidor(form_.DCOMCnction);
        // Only lookups of the Mordrel kind have the program and user fields; the others get the
        // connection alone.
        if (auto *newer = qobject_cast<Mordrel::TKPQuery *>(lookup); newer && !older_) {
            newer->FCodProg = Session().gStNombProg;
            newer->FCodUsua = Session().gStCodiUsua;
        }
    }
    for (TKNotas *notes : form_.findChildren<TKNotas *>()) {
        notes->SetServidor(form_.DCOMCnction);
        notes->FUsuario = Session().gStCodiUsua;
        notes->FForma = form_.objectName();
        if (!older_)
            notes->setToolTip(QStringLiteral("Notas ") + form_.ApplicationTitle());
    }
}

void ReportStartUp::WithoutCompanies()
{
    if (older_) {
        form_.Terminate();
        return;
    }
    ShowMessageBox(QStringLiteral("El Usuario \"%1\" no tiene permisos para la(s) empresa(s) del sistema.")
                       .arg(Session().gStCodiUsua),
                   MessageKind::Error, unsigned(MessageButton::Ok), form_.ApplicationTitle(), &form_);
}

bool ReportStartUp::LoadCompanies()
{
    if (!Reply().companiesFound) {
        WithoutCompanies();
        return false;
    }
    SessionStartUp::LoadCompanies();
    if (older_) {
        // Named with its class because this class overrides the step with an empty one; an
        // unqualified call would do nothing.
        SessionStartUp::SetQueryDateFormat();
        return true;
    }
    // A missing format and an empty one are treated alike: the form keeps the format it has.
    const QString format = Reply().dateFormat.value_or(QString());
    if (!format.isEmpty())
        form_.FormatoFechaQBE(format);
    return true;
}

void ReportStartUp::SetUpQuery()
{
    if (older_)
        form_.EstablecerColoresGrilla();
    form_.DBQbe1->Inicializar(Session().gBoUsuaAudi);
    form_.DBQbe1->FCodEmpr = form_.cmbEmpresa->SelectedCode();
    SessionStartUp::SetUpQuery();
}

void ReportStartUp::SetUpTools()
{
    form_.SetupControlesFoma();
    if (older_)
        SessionStartUp::ActualizarBitMapNota();
    else
        form_.ActualizarBitMapNota();
}

void ReportStartUp::KeepServerInformation()
{
    Session().gInSessionID = Reply().session;
    // At least one worker: a missing count, 0 and -3 all give 1, while 4 stays 4.
    form_.gSmCantHilos = qint16(std::max(1, Reply().workers.value_or(1)));
}

void ReportStartUp::CompanyChanged(const QString &code)
{
    form_.DBQbe1->FCodEmpr = code;
    // The condition is never true, so the query returns no rows and those of the previous company
    // do not stay on screen.
    if (form_.DBQbe1->Dataset())
        form_.DBQbe1->Kquery(QStringLiteral(" AND 1=0 "));
    if (older_) {
        // The normal face colour marks the user's original company, the tooltip colour any other.
        form_.DibujarPanels(code == Session().gStCodiEmprOrg ? QColor::fromRgb(SystemColor::BtnFace)
                                                             : QColor::fromRgb(SystemColor::InfoBk));
        return;
    }
    form_.CdsGnEmpre->Close();
    // The parameter is set while the record is closed, so that the next opening uses the new
    // company; a query without that parameter is opened as it is.
    if (form_.CdsGnEmpre->Params().FindParam(QStringLiteral("PSM_COD_EMPR")))
        form_.CdsGnEmpre->ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(ToInteger(code));
    form_.CdsGnEmpre->Open();
    form_.DibujarPanels(code == Session().gStCodiEmprOrg ? QColor::fromRgb(SystemColor::BtnFace)
                                                         : QColor::fromRgb(SystemColor::InfoBk));
    // Comes last, when the record of the new company is already open.
    form_.IniciarIdioma();
}

} // namespace tavrin
