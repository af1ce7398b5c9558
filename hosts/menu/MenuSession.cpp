/*
 * Keeps one sign-on to the server and answers what the menu asks of it. The constructor records
 * port and certificate in the computer's settings before a connection is made; `SignOn` then
 * connects and logs in, and `Screens` reads the program table over that same connection.
 * Connection, password and permission text are set together on success and dropped together by
 * `SignOff`. `ProgramOf` looks only at the disk and needs no sign-on.
 */
#include "hosts/menu/MenuSession.h"

#include "ancestors/session/MenuHandOver.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin {
namespace {

const QString MenuProgram = QStringLiteral("KGnMenu");

} // namespace

MenuSession::MenuSession(MenuOptions options) : options_(std::move(options))
{
    // "computer:port" records the port for that computer, where the screens' connections look for it too.
    const qsizetype colon = options_.server.lastIndexOf(u':');
    // Cut at the last colon: "PC1:5000" gives computer "PC1" and port 5000. Without a colon the
    // recorded port stays as it is.
    computer_ = colon < 0 ? options_.server : options_.server.left(colon);
    ServerSettings settings = ReadServerSettings(computer_);
    bool changed = false;
    if (colon >= 0) {
        bool isNumber = false;
        const int port = options_.server.mid(colon + 1).toInt(&isNumber);
        // Raised before anything is written, so a bad port leaves the recorded settings untouched.
        if (!isNumber || port <= 0 || port > 65535)
            throw ResourceError(QStringLiteral("El puerto de «%1» no es válido.").arg(options_.server));
        changed = settings.port != port;
        settings.port = port;
    }
    if (!options_.certificate.isEmpty() && settings.certificate != options_.certificate) {
        settings.certificate = options_.certificate;
        changed = true;
    }
    if (changed)
        WriteServerSettings(computer_, settings);
}

MenuSession::~MenuSession()
{
    SignOff();
}

void MenuSession::SignOn(const QString &user, const QString &password, int company)
{
    SignOff();
    // User codes are kept in capitals; people type them as they please.
    const QString userCode = Trim(user).toUpper();
    // Held locally until the reply has been checked: a refusal or a short reply destroys it, and
    // the session stays signed off, since the former one was ended above.
    auto connection = std::make_unique<TServerConnection>();
    connection->SetComputerName(computer_);
    connection->SetServerName(QStringLiteral("TavrinServidor.Maestro"));
    connection->SetConnected(true);
    // The call also answers through this list: element 1 is read back as the reply, element 2 as
    // the message when the code is not 0.
    QVariantList arguments{
        QVariantList{QStringLiteral("TAVRIN"), userCode, password, QStringLiteral("C"), company, MenuProgram},
        QVariantList(), QString()};
    const int code = ToInteger(connection->AppServer().Invoke(QStringLiteral("ProgramLogin"), arguments));
    if (code != 0)
        throw Error(QStringLiteral("Error al iniciar sesión: ") + ToText(arguments[2]));
    const QVariantList reply = arguments[1].toList();
    if (reply.size() < 13)
        throw ConversionError(QStringLiteral("La respuesta del inicio de sesión está incompleta."));
    connection_ = std::move(connection);
    user_ = userCode;
    password_ = password;
    permissionText_ = ToText(reply[11]);
}

void MenuSession::SignOff()
{
    if (!SignedOn())
        return;
    MenuHandOver::Launcher::ForgetPassword();
    connection_.reset();
    password_.clear();
    // `SignedOn` goes by this text, so clearing it ends the session for callers; `user_` keeps the
    // last code.
    permissionText_.clear();
}

std::vector<MenuScreen> MenuSession::Screens()
{
    std::vector<MenuScreen> screens;
    if (!connection_)
        return screens;
    TClientDataSet programs;
    programs.SetRemoteServer(connection_.get());
    programs.SetProviderName(QStringLiteral("PrGeneral"));
    programs.Open();
    for (programs.First(); !programs.Eof(); programs.Next()) {
        const QString code = Trim(programs.FieldByName(QStringLiteral("COD_PROG")).AsString());
        // A code that is no program code cannot name a registry key nor a program file.
        if (MenuHandOver::IsProgramCode(code))
            screens.push_back({code, Trim(programs.FieldByName(QStringLiteral("NOM_PROG")).AsString())});
    }
    programs.Close();
    // Codes compare character by character, so "B10" comes before "B2".
    std::sort(screens.begin(), screens.end(), [](const MenuScreen &a, const MenuScreen &b) { return a.code < b.code; });
    return screens;
}

QString MenuSession::ProgramOf(const QString &code) const
{
    // Checked before the code becomes part of a path.
    if (!MenuHandOver::IsProgramCode(code))
        return {};
    const QDir folder(options_.screens.isEmpty() ? QCoreApplication::applicationDirPath() : options_.screens);
    // File names here may be case-sensitive: for "KBI" the file "KBI" is tried first, then "kbi".
    // A folder of that name is passed over.
    for (const QString &name : {code, code.toLower()}) {
        const QFileInfo file(folder.filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace tavrin
