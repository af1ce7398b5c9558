#include "ancestors/session/SessionStartUp.h"

#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/PermissionText.h"
#include "notes/library/Delmire.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Provider.h"
#include "platform/desktop/Machine.h"
#include "platform/desktop/TaskWindow.h"

#include <QFileInfo>
#include <QMetaProperty>

namespace tavrin {
namespace {

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString Dcom = QStringLiteral("DCOM");

/// Writes a published property of the connection when it has one; a connection that reaches its server otherwise
/// has nothing to learn from it.
void WriteProperty(QObject &object, const char *name, const QString &value)
{
    const int index = object.metaObject()->indexOfProperty(name);
    if (index >= 0)
        object.metaObject()->property(index).write(&object, value);
}

qint64 TaskNumberValue(const QString &text)
{
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    if (!isNumber)
        throw ConversionError(QStringLiteral("'%1' no es un número de tarea válido").arg(text));
    return number;
}

} // namespace

ConnectionTarget ConnectionTarget::Of(const SessionVariables &session)
{
    ConnectionTarget target;
    if (session.gStProtocolo == Dcom) {
        target.computerName = session.gStParSrv;
        target.serverGuid = session.gStServerGUID;
        target.serverName = session.gStServerName;
    } else {
        target.serverGuid = target.serverGuidNet = session.gStServerGUIDNet;
        target.serverName = target.serverNameNet = session.gStServerNameNet;
        target.publicKeyToken = session.gStPublicKeyToken;
    }
    return target;
}

DatabaseInformation DatabaseInformation::Of(const QString &driver, const QString &database, const QString &server)
{
    DatabaseInformation information;
    // Oracle names its database where the others name their server.
    if (driver == u"ORA")
        information.caption = QStringLiteral("    Motor :ORA  Base :  Servidor : ") + database;
    else
        information.caption = QStringLiteral("    Motor :") + driver + QStringLiteral("  Base :") + database
                              + QStringLiteral("  Servidor : ") + server;
    if (driver == u"ORA")
        information.colour = QColor(0xFF, 0x00, 0x00);
    else if (driver == u"MSSQL")
        information.colour = QColor(0x00, 0x00, 0xFF);
    else if (driver == u"PG")
        information.colour = QColor(0x00, 0x80, 0x00);
    return information;
}

LaunchHandOver LaunchHandOver::Take(SharedLibrary &library)
{
    LaunchHandOver handOver;
    if (!library.Loaded())
        library.Load(QStringLiteral("Ostravel.dll"));
    const auto get = library.Resolve<void(TavrinWideString *)>("GetParams");
    const auto set = library.Resolve<void(TavrinWideString)>("SetParams");
    if (get && set) {
        WideText text;
        get(text.Out());
        set(WideText(QString()).Get());
        handOver.text = text.Text();
    }
    Registry registry;
    if (registry.OpenKey(Text(MenuHandOver::LaunchKey), false)) {
        handOver.value = registry.ReadString(Text(MenuHandOver::LaunchValue));
        registry.WriteString(Text(MenuHandOver::LaunchValue), QString());
    }
    return handOver;
}

SessionStartUp::SessionStartUp(SessionVariables &session, TRemoteServer &connection, SessionForm &form)
    : session_(session), connection_(&connection), form_(form)
{}

SessionStartUp::~SessionStartUp() = default;

SessionStartUp::Outcome SessionStartUp::Start()
{
    // The launch library goes when the start-up ends, on every path, unless the edition keeps it.
    struct ReleaseLaunchLibrary {
        SessionStartUp &startUp;
        ~ReleaseLaunchLibrary()
        {
            if (!startUp.KeepsLaunchLibrary())
                startUp.launchLibrary_.Unload();
        }
    } const release{*this};

    ReadLocalAddress();
    ReadParameters();
    SetConnectionTarget();
    BindComponents();
    Connect();
    SignOn();
    SetUpForm();
    RequireLaunchFromMenu();
    if (!AdmitUser()) {
        form_.Terminate();
        return Outcome::Terminated;
    }
    ApplyPermissions();
    if (!LoadCompanies())
        return Outcome::WithoutCompanies;
    SetUpQuery();
    SetQueryDateFormat();
    SetUpTools();
    ShowDatabaseInformation();
    KeepServerInformation();
    return Outcome::Ready;
}

void SessionStartUp::ReadLocalAddress()
{
    const QStringList addresses = LocalIPv4Addresses();
    if (!addresses.isEmpty())
        session_.gStDirIPCli = addresses.front();
}

void SessionStartUp::ReadParameters()
{
    session_.gStCodiUsuaSys = Trim(UserName());
    FindHyperlinkField();

    session_.gStCodiUsua.clear();
    session_.gStPassUsua.clear();
    session_.gStCodiEmpr.clear();
    if (!session_.gStParUsu.isEmpty()) {
        session_.gStCodiUsua = session_.gStParUsu;
        form_.ShowUser(session_.gStCodiUsuaSys + u':' + session_.gStCodiUsua);
    }
    if (!session_.gStParPas.isEmpty())
        session_.gStPassUsua = session_.gStParPas;

    handedOver_ = session_.gStParEmp;
    if (!session_.gStParEmp.isEmpty()) {
        const PermissionText text = PermissionText::Parse(session_.gStParEmp);
        session_.gSmPosTipUs = qint16(text.typePosition);
        session_.gStCodiEmpr = session_.gStCodiEmprOrg = text.companyCode;
        session_.gStTipoUsuario = text.type;
    }
}

void SessionStartUp::FindHyperlinkField()
{
    session_.gBoParametro = session_.gBoHipervinculo = false;
    const QString filter = Trim(session_.gStParHpv).toUpper();
    if (filter.isEmpty())
        return;
    for (const QString &field : form_.QueryFieldNames()) {
        if (filter.contains(field.toUpper())) {
            session_.gBoParametro = session_.gBoHipervinculo = true;
            return;
        }
    }
}

void SessionStartUp::SetConnectionTarget()
{
    const ConnectionTarget target = ConnectionTarget::Of(session_);
    // In this order: a new identifier of the local class looks its name up, which the name given then replaces.
    WriteProperty(*connection_, "ComputerName", target.computerName);
    WriteProperty(*connection_, "ServerGUID", target.serverGuid);
    WriteProperty(*connection_, "ServerName", target.serverName);
    WriteProperty(*connection_, "ServerGUIDNet", target.serverGuidNet);
    WriteProperty(*connection_, "ServerNameNet", target.serverNameNet);
    WriteProperty(*connection_, "PublicKeyToken", target.publicKeyToken);
}

void SessionStartUp::Connect()
{
    connection_->SetConnected(true);
    if (session_.gStProtocolo != Dcom)
        connection_->AppServer().Call(QStringLiteral("Set_Appserver"), {session_.gStProtocolo, session_.gStParSrv});
}

QVariantList SessionStartUp::SignOnParameters() const
{
    return {session_.gStAliasCnx,
            session_.gStCodiUsua,
            session_.gStPassUsua,
            session_.gStTipoUsuario,
            ToInteger(session_.gStCodiEmpr),
            session_.gStNombProg};
}

void SessionStartUp::CheckSignOnResult(int code, const QString &message)
{
    if (code != 0)
        throw Error(QStringLiteral("Error al iniciar sesión: ") + message);
}

void SessionStartUp::SignOn()
{
    QVariantList arguments{SignOnParameters(), QVariantList(), QString()};
    signOnCode_ = ToInteger(connection_->AppServer().Invoke(QStringLiteral("ProgramLogin"), arguments));
    CheckSignOnResult(signOnCode_, ToText(arguments[2]));
    // An edition that goes on after a refusal has no reply to read; what it checks next finds nothing granted.
    if (signOnCode_ == 0 || (arguments[1].typeId() == QMetaType::QVariantList && !arguments[1].toList().isEmpty()))
        reply_ = SignOnInfo::Read(arguments[1]);
}

void SessionStartUp::SetUpForm()
{
    session_.gStMaquina = ComputerName();
}

void SessionStartUp::RequireLaunchFromMenu()
{
    if (!LaunchHandOver::Take(launchLibrary_).FromMenu())
        throw Error(QStringLiteral("Por favor ejecutar el programa a través del Menú de Tavrin."));
}

QString SessionStartUp::TaskNumber() const
{
    return PermissionText::TaskNumber(handedOver_, session_.gSmPosTipUs);
}

TaskKeys SessionStartUp::ProgramKeys() const
{
    const QString key = MenuHandOver::ProgramKey(session_.gStNombProg);
    return {Registry::Root::CurrentUser, key, key};
}

void SessionStartUp::LinkStarted()
{
    Registry links;
    links.OpenKey(Text(MenuHandOver::LinksKey), true);
    links.WriteString(Text(MenuHandOver::LinksValue), form_.ApplicationTitle());
    session_.gHandleTareas = FindTaskWindow(Text(MenuHandOver::TaskWindowClass));
    TellTaskWindow(MenuHandOver::ScreenStartedByLink, session_.gHandleTareas);
}

void SessionStartUp::TellTaskWindow(int message, qint64 window)
{
    (void)SendTaskMessage(window, message, form_.WindowHandle(), 0);
}

bool SessionStartUp::AdmitUser()
{
    if (session_.gStCodiUsua.isEmpty()) {
        form_.ShowError(QStringLiteral("Tavrin\rNo Existe Usuario de Conexión a Tavrin!!"));
        return false;
    }

    const TaskKeys keys = ProgramKeys();
    bool matches = false;
    {
        Registry registry(keys.root);
        if (registry.OpenKey(keys.taskNumberKey, false)) {
            matches = registry.ReadInteger(Text(MenuHandOver::TaskNumberValue)) == TaskNumberValue(TaskNumber());
            if (matches || ReadsTaskWindowAlways()) {
                Registry windowKey(keys.root);
                session_.gHandleTareas = windowKey.OpenKey(keys.taskWindowKey, false)
                                             ? windowKey.ReadInteger(Text(MenuHandOver::TaskWindowValue))
                                             : 0;
            }
        }
    }

    bool admitted = true;
    // The server's refusal stands however the screen was started: a task number on a command line proves nothing
    // about the user's rights in this program.
    if (reply_.refused) {
        try {
            form_.ShowError(QStringLiteral("Tavrin\r") + reply_.refusal);
        } catch (const std::exception &) {
            form_.ShowError(QStringLiteral("Tavrin\rVerifique Permisos de Usuarios y Empresas. Bloqueado Acceso!"));
        }
        admitted = false;
    } else if (matches) {
        TellTaskWindow(MenuHandOver::ScreenStarted, session_.gHandleTareas);
    } else if (session_.gBoHipervinculo) {
        LinkStarted();
    }

    // The key lives only from the launch to here.
    Registry registry(keys.root);
    registry.DeleteKey(keys.taskNumberKey);
    return admitted;
}

void SessionStartUp::ApplyPermissions()
{
    session_.gStDriver = reply_.driver;
    session_.gStParEmp = reply_.permissionText;
    const Permissions decoded = Permissions::Decode(session_.gStParEmp, session_.gSmPosTipUs);
    session_.gBoUsuaAudi = decoded.auditor;
    const Permissions effective = decoded.Effective();
    form_.ApplyAccess(ScreenAccess::Of(effective));
    session_.gpStPerBor = Permissions::Letter(effective.remove);
    session_.gpStPerMod = Permissions::Letter(effective.modify);
    session_.gpStPerIns = Permissions::Letter(effective.insert);
    session_.gpStPerCon = Permissions::Letter(effective.query);
    session_.gpStPerRep = Permissions::Letter(effective.report);
}

bool SessionStartUp::LoadCompanies()
{
    if (!reply_.companiesFound) {
        form_.ShowError(QStringLiteral("No encontró el archivo del sistema de empresas. Verifique!!!"));
        return false;
    }
    QStringList names = reply_.companyNames;
    while (names.size() < reply_.companyCodes.size())
        names.append(QString());
    names.resize(reply_.companyCodes.size());
    form_.LoadCompanies(reply_.companyCodes, names);
    if (reply_.companyCodes.isEmpty())
        return true;
    const qsizetype found = reply_.companyCodes.indexOf(session_.gStCodiEmpr);
    const qsizetype index = found < 0 ? 0 : found;
    form_.SelectCompany(index);
    selectedCompany_ = reply_.companyCodes[index];
    session_.applicationTag = ToInteger(selectedCompany_);
    return true;
}

void SessionStartUp::SetUpQuery()
{
    if (!selectedCompany_.isEmpty())
        ChangeCompany(selectedCompany_);
}

void SessionStartUp::SetQueryDateFormat()
{
    QString format = QStringLiteral("yyyy/mm/dd");
    const QString path = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
    if (QFileInfo::exists(path)) {
        const QString configured = Profile(path).ReadString(u"FechaQBE", reply_.driver);
        if (!configured.isEmpty())
            format = configured;
    }
    form_.SetQueryDateFormat(format);
}

void SessionStartUp::SetUpTools()
{
    // The cubes and mail merges work on the signed-on connection and the company; until here their buttons stay off.
    for (const SessionTool tool : {SessionTool::Cubes, SessionTool::MailMerge})
        form_.SetToolEnabled(tool, true);
    ActualizarBitMapNota();
}

void SessionStartUp::ActualizarBitMapNota()
{
    // The library is loaded by name: a screen works without it, with the notes button as it was made.
    SharedLibrary notes;
    if (!notes.Load(QStringLiteral("Delmire.dll")))
        return;
    const auto exist = notes.Resolve<decltype(PExistenNotas)>("PExistenNotas");
    if (!exist)
        return;
    const WideText user(session_.gStCodiUsua);
    const WideText form(form_.NotesFormKey());
    const WideText none;
    form_.ShowNotesPicture(
        exist(nullptr, connection_.data(), user.Get(), form.Get(), none.Get(), none.Get(), none.Get()));
}

void SessionStartUp::ShowDatabaseInformation()
{
    const DatabaseInformation information = DatabaseInformation::Of(reply_.driver, reply_.database, reply_.server);
    session_.gStSrvDB = reply_.server;
    session_.gStNomDB = reply_.database;
    form_.ShowDatabaseInformation(information.caption, information.colour);
}

void SessionStartUp::KeepServerInformation()
{
    session_.gStSvrVersion = reply_.serverVersion;
    session_.gStSvrDate = reply_.serverDate;
    session_.gInSessionID = reply_.session;
}

void SessionStartUp::ChangeCompany(const QString &code)
{
    // A hyperlink start keeps the company of its filter until the filter has been applied.
    if (session_.gBoParametro)
        return;
    if (code != u"0") {
        session_.gStCodiEmpr = code;
        session_.applicationTag = ToInteger(code);
    } else {
        session_.applicationTag = 0;
    }
    CompanyChanged(code);
    connection_->AppServer().Call(QStringLiteral("AsignaEmpresa"), {QVariantList{session_.applicationTag}});
}

void SessionStartUp::Close() noexcept
{
    try {
        if (connection_ && connection_->Connected())
            connection_->AppServer().Call(QStringLiteral("ActualizarSalidas"), {session_.gStNombProg});
    } catch (const std::exception &) {
        // The screen is closing; there is nobody left to tell.
    }
}

} // namespace tavrin
