#pragma once

#include "ancestors/session/SessionForm.h"
#include "ancestors/session/SessionVariables.h"
#include "ancestors/session/SignOnInfo.h"
#include "platform/core/Export.h"
#include "platform/core/Library.h"
#include "platform/core/Registry.h"
#include "platform/data/Provider.h"

#include <QPointer>

namespace tavrin {

class TRemoteServer;

/// Where the connection should reach the application server, as the session variables name it.
struct TAVRIN_API ConnectionTarget {
    QString computerName;
    QString serverGuid;
    QString serverName;
    QString serverGuidNet;
    QString serverNameNet;
    QString publicKeyToken;

    /// "DCOM" (exactly so) names the remote class on the server's computer; any other protocol the class registered
    /// on this computer, with its public key token.
    [[nodiscard]] static ConnectionTarget Of(const SessionVariables &session);
};

/// The database information line of the master forms and the colour of the engine's panel.
struct TAVRIN_API DatabaseInformation {
    QString caption;
    QColor colour;

    [[nodiscard]] static DatabaseInformation Of(const QString &driver, const QString &database, const QString &server);
};

/// Where the menu left the task number and its task window for a program.
struct TaskKeys {
    Registry::Root root = Registry::Root::CurrentUser;
    QString taskNumberKey;
    QString taskWindowKey;
};

/// The start-up that every ancestor form performs when its host shows it: it reads the session variables, connects
/// and signs on, makes sure that the menu started the screen, tells the menu's task window, applies the permissions
/// and loads the companies. Each ancestor derives its own and overrides the steps where it differs; the steps that
/// touch the form's own controls are the derived start-up's, or reach the form through `SessionForm`.
///
/// Errors leave `Start` as exceptions and stop it where it got; the host decides whether to close the form.
class TAVRIN_API SessionStartUp {
public:
    enum class Outcome {
        /// The user can work.
        Ready,
        /// The user may not work here; the application has been told to end.
        Terminated,
        /// The user has no companies: the form stays open without a company, query set-up or tools.
        WithoutCompanies,
    };

    SessionStartUp(SessionVariables &session, TRemoteServer &connection, SessionForm &form);
    virtual ~SessionStartUp();
    Q_DISABLE_COPY_MOVE(SessionStartUp)

    Outcome Start();

    /// The user picked another company ("0" is all of them). The server hears of it.
    void ChangeCompany(const QString &code);
    /// When the form closes: the server hears that the program ended; its errors are of no concern to the user.
    void Close() noexcept;

    [[nodiscard]] const SignOnInfo &Reply() const { return reply_; }

protected:
    virtual void ReadLocalAddress();
    virtual void ReadParameters();
    virtual void FindHyperlinkField();
    virtual void SetConnectionTarget();
    /// Binds the form's lookup, notes and attachment components to the connection; the form's own.
    virtual void BindComponents() {}
    virtual void Connect();
    [[nodiscard]] virtual QVariantList SignOnParameters() const;
    /// Raises the refusal of a sign-on that did not succeed.
    virtual void CheckSignOnResult(int code, const QString &message);
    /// The form's lists, event hooks and the computer's name.
    virtual void SetUpForm();
    virtual void RequireLaunchFromMenu();
    /// Answers false when the user may not work here, after telling why.
    virtual bool AdmitUser();
    [[nodiscard]] virtual QString TaskNumber() const;
    [[nodiscard]] virtual TaskKeys ProgramKeys() const;
    /// Whether the menu's task window is read from the program's keys also when the task number does not match.
    [[nodiscard]] virtual bool ReadsTaskWindowAlways() const { return false; }
    /// A screen that a link started, neither refused nor matching its task number: the menu's task window hears of
    /// it, and the links value keeps the application's title.
    virtual void LinkStarted();
    /// The answer says nothing the screen needs; a menu that went away is no reason to stop.
    void TellTaskWindow(int message, qint64 window);
    virtual void ApplyPermissions();
    /// Answers false when the user has no companies, after telling so.
    virtual bool LoadCompanies();
    /// The query by example and its first opening; fires the company change once.
    virtual void SetUpQuery();
    virtual void SetQueryDateFormat();
    /// The audit trail, the tool menus of stored reports, cubes and mail merges, and the notes picture.
    virtual void SetUpTools();
    /// Asks the notes library whether the screen has notes the user can see, and shows the answer on the notes
    /// button. Without the library, or without its entry, the button keeps its picture.
    virtual void ActualizarBitMapNota();
    virtual void ShowDatabaseInformation();
    virtual void KeepServerInformation();
    /// The form's part of a company change: the query reopened empty, the panels, the company record.
    virtual void CompanyChanged(const QString &) {}
    /// The master forms free the launch library when they are up; the process and report forms keep it.
    [[nodiscard]] virtual bool KeepsLaunchLibrary() const { return false; }

    [[nodiscard]] SessionVariables &Session() const { return session_; }
    [[nodiscard]] TRemoteServer &Connection() const { return *connection_; }
    [[nodiscard]] SessionForm &Form() const { return form_; }
    /// The permission text as the host handed it over, before the sign-on replaced it.
    [[nodiscard]] const QString &HandedOverPermissions() const { return handedOver_; }
    [[nodiscard]] int SignOnCode() const { return signOnCode_; }

private:
    void SignOn();

    SessionVariables &session_;
    QPointer<TRemoteServer> connection_;
    SessionForm &form_;
    SignOnInfo reply_;
    int signOnCode_ = 0;
    QString handedOver_;
    QString selectedCompany_;
    SharedLibrary launchLibrary_;
};

/// The launch text and the registry's launch value, each read once and emptied at once, whatever follows. Both
/// empty mean that the screen was not started from the menu. The launch library stays loaded in `library`.
struct TAVRIN_API LaunchHandOver {
    QString text;
    QString value;

    [[nodiscard]] bool FromMenu() const { return !text.isEmpty() || !value.isEmpty(); }
    [[nodiscard]] static LaunchHandOver Take(SharedLibrary &library);
};

} // namespace tavrin
