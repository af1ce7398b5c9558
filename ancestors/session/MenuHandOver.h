#pragma once

#include "platform/core/Export.h"
#include "platform/core/Library.h"
#include "platform/desktop/TaskWindow.h"

#include <QStringList>

namespace tavrin {

/// What the menu program hands to a screen it starts, and how the screen takes it: a launch text in the shared
/// block, the per-user registry values of key "RaVivArazIvu" (`CusVerK`, the launch value; `CusVerG`, the password,
/// scrambled), the screen's program key "\SOFTWARE\TAVRIN\<program>" with the task number (`HANDLE`) and the menu's
/// task window (`ADMON`), and three arguments on the screen's command line. The password never stands on the command
/// line.
namespace MenuHandOver {

inline constexpr auto LaunchKey = u"\\RaVivArazIvu";
inline constexpr auto LaunchValue = u"CusVerK";
inline constexpr auto PasswordValue = u"CusVerG";
inline constexpr auto LinksKey = u"\\SOFTWARE\\TAVRIN";
inline constexpr auto LinksValue = u"VINCULOS";
inline constexpr auto TaskNumberValue = u"HANDLE";
inline constexpr auto TaskWindowValue = u"ADMON";
/// The class of the menu's task window.
inline constexpr auto TaskWindowClass = u"TFrmAdmon";
/// A screen that the menu started is up; wParam is the screen's window.
inline constexpr int ScreenStarted = WM_USER + 5;
/// A screen that a link started is up; wParam is the screen's window.
inline constexpr int ScreenStartedByLink = WM_USER + 6;
/// A screen asks the menu's task window to come back from the task bar and take the focus, as the system's restore
/// command does: this message with `RestoreCommand` in wParam.
inline constexpr int SystemCommand = 0x0112;
inline constexpr int RestoreCommand = 0xF120;

/// Program codes name registry keys and program files, so only letters, digits and "_" are taken.
[[nodiscard]] TAVRIN_API bool IsProgramCode(const QString &program);
/// "\SOFTWARE\TAVRIN\" + the program; with `underProduct` false, "\SOFTWARE\" + the program.
[[nodiscard]] TAVRIN_API QString ProgramKey(const QString &program, bool underProduct = true);

/// The command line of a screen: the application server's computer, the user code, and the permission text that
/// carries the task number.
struct TAVRIN_API ScreenArguments {
    QString server;
    QString user;
    QString permissionText;

    [[nodiscard]] QStringList ToList() const { return {server, user, permissionText}; }
    /// The arguments after the program's own name; missing ones are empty.
    [[nodiscard]] static ScreenArguments FromList(const QStringList &arguments);
};

/// The menu's side. It keeps the launch library loaded, so that the launch text outlives the write until the
/// screen has read it.
class TAVRIN_API Launcher {
public:
    Launcher();
    ~Launcher();
    Q_DISABLE_COPY_MOVE(Launcher)

    /// Whether a launch text or value is still waiting for a screen to take it.
    [[nodiscard]] bool Pending() const;

    /// Writes everything that a screen of `program` reads at its start, just before it is started. Raises a
    /// resource error for a program code that is not one.
    void Prepare(const QString &program, int taskNumber, qint64 taskWindow, const QString &password);
    /// Blanks the password, when the user's session in the menu ends.
    static void ForgetPassword();

private:
    SharedLibrary library_;
};

/// The screen's side: the user's password as the menu left it; empty when there is none or it is damaged.
[[nodiscard]] TAVRIN_API QString ReadPassword();

} // namespace MenuHandOver

} // namespace tavrin
