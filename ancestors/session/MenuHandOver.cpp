#include "ancestors/session/MenuHandOver.h"

#include "framework/controls/USSegur.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/core/WideString.h"

#include <QRegularExpression>

namespace tavrin::MenuHandOver {
namespace {

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

bool IsProgramCode(const QString &program)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]{1,20}$"));
    return valid.match(program).hasMatch();
}

QString ProgramKey(const QString &program, bool underProduct)
{
    return (underProduct ? QStringLiteral("\\SOFTWARE\\TAVRIN\\") : QStringLiteral("\\SOFTWARE\\")) + program;
}

ScreenArguments ScreenArguments::FromList(const QStringList &arguments)
{
    return {arguments.value(0), arguments.value(1), arguments.value(2)};
}

Launcher::Launcher()
{
    library_.Load(QStringLiteral("Ostravel.dll"));
}

Launcher::~Launcher() = default;

bool Launcher::Pending() const
{
    if (const auto get = library_.Resolve<void(TavrinWideString *)>("GetParams")) {
        WideText text;
        get(text.Out());
        if (!text.Text().isEmpty())
            return true;
    }
    Registry registry;
    return registry.OpenKey(Text(LaunchKey), false) && !registry.ReadString(Text(LaunchValue)).isEmpty();
}

void Launcher::Prepare(const QString &program, int taskNumber, qint64 taskWindow, const QString &password)
{
    if (!IsProgramCode(program))
        throw ResourceError(QStringLiteral("El código de programa «%1» no es válido.").arg(program));
    // The screen compares its key with what it reads on its command line, and finds the task window through it.
    Registry programKey;
    programKey.OpenKey(ProgramKey(program), true);
    programKey.WriteInteger(Text(TaskNumberValue), taskNumber);
    programKey.WriteInteger(Text(TaskWindowValue), int(taskWindow));

    // The store is readable by the user alone; the scrambled form is the one that every screen reads.
    Registry launch;
    launch.OpenKey(Text(LaunchKey), true);
    launch.WriteString(Text(PasswordValue), USSegur::EncriptaClave(password));
    const QString token = program + u':' + QString::number(taskNumber);
    launch.WriteString(Text(LaunchValue), token);
    if (const auto set = library_.Resolve<void(TavrinWideString)>("SetParams"))
        set(WideText(token).Get());
}

void Launcher::ForgetPassword()
{
    Registry launch;
    if (launch.OpenKey(Text(LaunchKey), false))
        launch.WriteString(Text(PasswordValue), QString());
}

QString ReadPassword()
{
    Registry launch;
    if (!launch.OpenKey(Text(LaunchKey), false))
        return {};
    try {
        return USSegur::DesencriptaClave(launch.ReadString(Text(PasswordValue)));
    } catch (const Error &) {
        return {};
    }
}

} // namespace tavrin::MenuHandOver
