// A screen in miniature, started by the menu under the name of its program. It writes what it was handed and how its
// start-up ended, one "name: value" line each, to the file named by TAVRIN_PANTALLA_INFORME, then ends shortly after.

#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/SessionStartUp.h"
#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/core/Errors.h"
#include "platform/core/Library.h"
#include "platform/core/Registry.h"
#include "platform/core/WideString.h"
#include "platform/desktop/TaskWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

using namespace tavrin;

// The form SessionStartUp talks to, without any controls. Errors are collected for the report
// instead of opening a box that nobody would close, and the steps that would fill controls do
// nothing.
class ScreenForm : public QWidget, public SessionForm {
public:
    [[nodiscard]] qint64 WindowHandle() const override { return window.Handle(); }
    [[nodiscard]] QString ApplicationTitle() const override { return QStringLiteral("Pantalla de prueba"); }
    void ShowError(const QString &text) override { errors.append(text); }
    void Terminate() override {}
    void ApplyAccess(const ScreenAccess &) override {}
    void LoadCompanies(const QStringList &, const QStringList &) override {}
    void SelectCompany(qsizetype) override {}

    // Supplies the handle that WindowHandle() returns, so start-up has a task window to work with
    // although the widget itself is never shown.
    TaskWindow window{QStringLiteral("TFrmPantalla")};
    QStringList errors;
};

// Copies the text held by the launch library. If GetParams cannot be resolved the result stays
// empty, which the menu's test reports as a failure.
QString Peek(const SharedLibrary &library)
{
    WideText text;
    if (const auto get = library.Resolve<void(TavrinWideString *)>("GetParams"))
        get(text.Out());
    return text.Text();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStringList report;
    const auto note = [&](const char *name, const QString &value) {
        report.append(QString::fromUtf8(name) + QStringLiteral(": ") + value);
    };
    // The name the program was started under, so a link called KBiEmple makes this process
    // KBiEmple. It selects the registry key read below and is handed to the session.
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const auto arguments = MenuHandOver::ScreenArguments::FromList(QApplication::arguments().mid(1));
    note("argumentos", QApplication::arguments().mid(1).join(u'|'));

    // What the menu left, looked at without taking it.
    SharedLibrary launch;
    launch.Load(QStringLiteral("Ostravel.dll"));
    note("texto", Peek(launch));
    Registry registry;
    registry.OpenKey(QString::fromUtf16(MenuHandOver::LaunchKey), false);
    note("valor", registry.ReadString(QString::fromUtf16(MenuHandOver::LaunchValue)));
    // Taken before ReadPassword() runs, so the report can compare the text as stored with the
    // password read from it.
    const QString stored = registry.ReadString(QString::fromUtf16(MenuHandOver::PasswordValue));
    Registry programKey;
    // Without the key neither line is written, and the reader finds them missing rather than zero.
    if (programKey.OpenKey(MenuHandOver::ProgramKey(program), false)) {
        note("tarea", QString::number(programKey.ReadInteger(QString::fromUtf16(MenuHandOver::TaskNumberValue))));
        note("ventana", QString::number(programKey.ReadInteger(QString::fromUtf16(MenuHandOver::TaskWindowValue))));
    }

    SessionVariables session;
    session.gStNombProg = program;
    session.gStParSrv = arguments.server;
    session.gStParUsu = arguments.user;
    session.gStParPas = MenuHandOver::ReadPassword();
    session.gStParEmp = arguments.permissionText;
    session.gStAliasCnx = QStringLiteral("TAVRIN");
    session.gStProtocolo = QStringLiteral("DCOM");
    session.gStServerName = QStringLiteral("TavrinServidor.Maestro");
    // The empty case has to come first: contains() is true for an empty string, so a missing
    // password would otherwise be reported as stored in plain sight.
    note("clave", session.gStParPas.isEmpty()          ? QStringLiteral("ninguna")
                  : stored.contains(session.gStParPas) ? QStringLiteral("a la vista")
                                                       : QStringLiteral("revuelta"));

    // The connection and the form are declared outside the try block because start-up works on
    // them and form.errors is still read after a failure.
    SDCOMConnection connection;
    ScreenForm form;
    try {
        SessionStartUp startUp(session, connection, form);
        const auto outcome = startUp.Start();
        note("resultado", outcome == SessionStartUp::Outcome::Ready ? QStringLiteral("lista") : QStringLiteral("no"));
        // Read after Start(), since the session gets its number during sign-on.
        note("sesion", QString::number(session.gInSessionID));
        startUp.Close();
    } catch (const std::exception &error) {
        // A failed start becomes the result line, so the report is still written and tells the
        // reason.
        note("resultado", MessageOf(error));
    }
    note("mensajes", form.errors.join(u'|'));

    QFile file(qEnvironmentVariable("TAVRIN_PANTALLA_INFORME"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(report.join(u'\n').toUtf8() + '\n');
    file.close();
    // Staying open for 1.5 seconds gives the menu time to show the task as open before it closes;
    // the waiting test looks about every 20 ms.
    QTimer::singleShot(1500, &application, &QApplication::quit);
    return QApplication::exec();
}
