#pragma once

#include "platform/core/Export.h"
#include "platform/remoting/ServerConnection.h"

#include <QStringList>

#include <memory>

namespace tavrin {

/// Where the menu reaches the server and finds the screens' programs.
struct MenuOptions {
    /// The server's computer, with ":port" when it is not the usual one.
    QString server = QStringLiteral("localhost");
    /// The certificate that the server must present; empty keeps what the settings of the computer say.
    QString certificate;
    /// The folder of the screens' programs; the menu's own folder when empty.
    QString screens;
};

/// One screen of the list.
struct MenuScreen {
    QString code;
    QString name;
};

/// The user's session in the menu: signed on to the server, with the screens the user may start.
class TAVRIN_API MenuSession {
public:
    explicit MenuSession(MenuOptions options);
    ~MenuSession();
    Q_DISABLE_COPY_MOVE(MenuSession)

    /// Raises the server's refusal as "Error al iniciar sesión: " + its message, or the connection's error.
    void SignOn(const QString &user, const QString &password, int company);
    void SignOff();

    [[nodiscard]] bool SignedOn() const { return !permissionText_.isEmpty(); }
    [[nodiscard]] const QString &User() const { return user_; }
    /// The password, for the hand-over to the screens only.
    [[nodiscard]] const QString &Password() const { return password_; }
    [[nodiscard]] const QString &Computer() const { return computer_; }
    /// The permission text that the sign-on gave, company and type letter first.
    [[nodiscard]] const QString &PermissionText() const { return permissionText_; }
    [[nodiscard]] const MenuOptions &Options() const { return options_; }

    /// The screens of the server's program table, by code.
    [[nodiscard]] std::vector<MenuScreen> Screens();
    /// The program file of a screen, or empty when it is not installed.
    [[nodiscard]] QString ProgramOf(const QString &code) const;

private:
    MenuOptions options_;
    QString computer_;
    std::unique_ptr<TServerConnection> connection_;
    QString user_;
    QString password_;
    QString permissionText_;
};

} // namespace tavrin
