// The employee screen as a program module of a web page: the control loads it, takes its window into the page,
// hands it the page's texts and asks it to show itself; the screen then starts as it does when the menu starts it.
//
// What the page hands over:
//   Parametros  "<program>&<application server's computer>&<module path>"
//   Params      the company and the user's type letter that begin the permission text, as "1D"
//   the login hand-over that the page wrote before (key "RaVivArazIvu"): CusVerB the user, CusVerG the password,
//   Protocolo "DCOM" for the socket connection, "TCP" or "HTTP" for the module's proxy
#include "ancestors/session/MenuHandOver.h"
#include "hosts/screens/Empleados.h"
#include "platform/core/ItemList.h"
#include "platform/core/Registry.h"
#include "platform/core/VersionInfo.h"
#include "platform/core/WideString.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "plugin/ModuleContract.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <map>
#include <memory>

#include <unistd.h>

TAVRIN_VERSION_INFO(MODULE_VERSION, "Tavrin", "Empleados en la página", "Tavrin", "Tavrin");

namespace tavrin {
namespace {

// The proxy through which the screen reaches the server on the protocols other than the product's own.
const QString ProxyName = QStringLiteral("TavrinNet.IMaestro");
const QString ProxyGuid = QStringLiteral("{5B0F3C2E-8A61-4D97-B3E4-1C7D2A9F6E05}");
const QString ProxyToken = QStringLiteral("5c1e7a0d93b24f68");

/// The employee screen inside a page: a user whom the screen turns away ends the screen, not the browser around it.
class PageScreen : public TFrmEmpleados {
public:
    using TFrmEmpleados::TFrmEmpleados;

    void Terminate() override
    {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    }
};

struct Module {
    QPointer<QWidget> holder;
    QPointer<TFrmEmpleados> screen;
    QString parametros;
    QString params;
    QString version;
    std::map<QString, QString> variables;
    std::unique_ptr<MenuHandOver::Launcher> launcher;
};

Module &State()
{
    static Module module;
    return module;
}

QString HandOver(const QString &value)
{
    Registry registry;
    if (!registry.OpenKey(QString::fromUtf16(MenuHandOver::LaunchKey), false))
        return {};
    return registry.ReadString(value);
}

/// The session of the screen, as the menu would have handed it over, and the launch that the screen requires.
void PrepareSession(Module &module)
{
    const QStringList items = SplitPageItems(module.parametros);
    SessionVariables &session = Ugnnorma::Session;
    session = SessionVariables();
    session.gStNombProg = QStringLiteral("KBiEmple");
    session.gStParSrv = items.value(1);
    session.gStParUsu = HandOver(QStringLiteral("CusVerB"));
    session.gStParPas = MenuHandOver::ReadPassword();
    // A task number of this process, so that the screen knows the launch as the one it was started for.
    const int taskNumber = int(::getpid() % 90000) + 10000;
    session.gStParEmp = module.params.left(2) + QStringLiteral("NNNNNNNNN") + QString::number(taskNumber);
    session.gStAliasCnx = QStringLiteral("TAVRIN");
    session.gStVersionCliente = module.version;
    const QString protocol = HandOver(QStringLiteral("Protocolo"));
    session.gStProtocolo = protocol.isEmpty() ? QStringLiteral("DCOM") : protocol;
    if (session.gStProtocolo == u"DCOM") {
        session.gStServerName = QStringLiteral("TavrinServidor.Maestro");
    } else {
        session.gStServerNameNet = ProxyName;
        session.gStServerGUIDNet = ProxyGuid;
        session.gStPublicKeyToken = ProxyToken;
    }
    module.launcher = std::make_unique<MenuHandOver::Launcher>();
    module.launcher->Prepare(session.gStNombProg, taskNumber, 0, session.gStParPas);
}

TDataSet *Rows()
{
    Module &module = State();
    return module.screen ? module.screen->CdsEmpleados : nullptr;
}

} // namespace
} // namespace tavrin

using tavrin::State;

TAVRIN_EXPORT QWidget *FormaCreate()
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("KBiEmple"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    State().holder = holder;
    return holder;
}

TAVRIN_EXPORT void FormaShow()
{
    tavrin::Module &module = State();
    if (!module.holder || module.screen)
        return;
    tavrin::PrepareSession(module);
    auto *screen = new tavrin::PageScreen(module.holder);
    screen->setWindowFlags(Qt::Widget);
    module.holder->layout()->addWidget(screen);
    module.screen = screen;
    screen->show();
    // The start-up runs now, inside the page's assignment, so that the page finds the screen signed on.
    (void)screen->FormCreate();
}

TAVRIN_EXPORT void FormaFree()
{
    tavrin::Module &module = State();
    delete module.holder;
    module.launcher.reset();
    module.variables.clear();
}

#define TEXT_SETTER(name, field)                                                                                       \
    TAVRIN_EXPORT void name(TavrinWideString value)                                                                    \
    {                                                                                                                  \
        State().field = tavrin::FromWide(value);                                                                       \
    }
TEXT_SETTER(Set_Parametros, parametros)
TEXT_SETTER(Set_Params, params)
TEXT_SETTER(Set_VersionCli, version)

TAVRIN_EXPORT void Set_men_para(TavrinWideString) {}
TAVRIN_EXPORT void Set_UbicacionCli(TavrinWideString) {}

/// "Consultar" lists every employee of the company; "Primero" and "Siguiente" move through them.
TAVRIN_EXPORT void EjecutarMetodo(const QString &metodo, const QString &)
{
    tavrin::Module &module = State();
    if (!module.screen || !module.screen->Started())
        throw tavrin::ResourceError(QStringLiteral("La pantalla de empleados no ha iniciado sesión."));
    if (metodo.compare(QLatin1String("Consultar"), Qt::CaseInsensitive) == 0)
        module.screen->DBQbe1->Kquery(QString());
    else if (metodo.compare(QLatin1String("Primero"), Qt::CaseInsensitive) == 0)
        module.screen->CdsEmpleados->First();
    else if (metodo.compare(QLatin1String("Siguiente"), Qt::CaseInsensitive) == 0)
        module.screen->CdsEmpleados->Next();
    else
        throw tavrin::ResourceError(QStringLiteral("La pantalla de empleados no tiene el método %1").arg(metodo));
}

TAVRIN_EXPORT void AsignarVariable(const QString &variable, const QString &valor)
{
    State().variables[variable] = valor;
}

/// "Registros" is the number of employees listed, "Iniciada" "S" once the screen signed on, and a field name the
/// value of that field for the employee in view; any other name is what the page assigned.
// The host looks it up by name and calls it from C++, so the string crosses no C boundary.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
TAVRIN_EXPORT QString LeerVariable(const QString &variable)
{
    tavrin::Module &module = State();
    if (variable.compare(QLatin1String("Iniciada"), Qt::CaseInsensitive) == 0)
        return module.screen && module.screen->Started() ? QStringLiteral("S") : QStringLiteral("N");
    if (tavrin::TDataSet *rows = tavrin::Rows(); rows && rows->Active()) {
        if (variable.compare(QLatin1String("Registros"), Qt::CaseInsensitive) == 0)
            return QString::number(rows->RecordCount());
        if (tavrin::TField *field = rows->FindField(variable))
            return field->DisplayText();
    }
    const auto found = module.variables.find(variable);
    return found == module.variables.end() ? QString() : found->second;
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

TAVRIN_EXPORT int32_t TerminarSeguimiento()
{
    return 0;
}

TAVRIN_EXPORT int32_t InvalidarSeguimiento()
{
    return 0;
}

TAVRIN_EXPORT int32_t WorkFlowConfig(int32_t, TavrinWideString, TavrinWideString)
{
    return 0;
}

TAVRIN_EXPORT TavrinWideString getServerGuidNet()
{
    return tavrin::ToWide(tavrin::ProxyGuid);
}

TAVRIN_EXPORT TavrinWideString getServerNameNet()
{
    return tavrin::ToWide(tavrin::ProxyName);
}

TAVRIN_EXPORT TavrinWideString getServerPublicT()
{
    return tavrin::ToWide(tavrin::ProxyToken);
}
