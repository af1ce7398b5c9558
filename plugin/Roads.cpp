// The roads that the page's triggers run: the module road, the product-module road, the login hand-over and the
// releases, with the download, the verification and the registration of what they fetch.
#include "plugin/ModuleContract.h"
#include "plugin/NetRegistration.h"
#include "plugin/SenvoraPluginAcx.h"

#include "framework/controls/USSegur.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/ItemList.h"
#include "platform/core/Registry.h"
#include "platform/core/VersionInfo.h"
#include "platform/desktop/CodeSignature.h"
#include "platform/desktop/HttpDownload.h"
#include "platform/desktop/Programs.h"
#include "platform/remoting/InProcess.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef FENWARL_NESTWOLD_TOKEN
#define FENWARL_NESTWOLD_TOKEN "0000000000000000"
#endif

namespace tavrin {
namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString NestwoldProgramId = QStringLiteral("Nestwold.INestwold");
const QString NestwoldClass = QStringLiteral("Nestwold.Nestwold");
const QUuid NestwoldClassId = QUuid::fromString(QStringLiteral("{871B894D-62AB-4B1B-BADB-37BDD19AD87E}"));
const QString LaunchKey = QStringLiteral("\\RaVivArazIvu");
const QList<int> LowestNestwold = {14, 0, 1, 0};
constexpr qint64 LongestCertificate = 64 * 1024;

const QStringList HandOverValues = {
    QStringLiteral("CusVerB"),   QStringLiteral("CusVerC"), QStringLiteral("CusVerD"), QStringLiteral("CusVerF"),
    QStringLiteral("CusVerG"),   QStringLiteral("CusVerH"), QStringLiteral("CusVerI"), QStringLiteral("CusVerJ"),
    QStringLiteral("CusVerM"),   QStringLiteral("CusVerN"), QStringLiteral("CusVerR"), QStringLiteral("CusVerS"),
    QStringLiteral("Protocolo"),
};

/// Ends the road with the message that the step prepared.
class Stop : public Error {
public:
    using Error::Error;
};

QString FileVersion(const QString &path)
{
    const auto info = ReadVersionInfo(path);
    return info ? info->fileVersion : QString();
}

/// The parts of a version, compared one by one: 14.0.10.0 is older than 15.0.0.0.
QList<int> VersionParts(const QString &version)
{
    QList<int> parts;
    for (const QString &part : version.split(u'.')) {
        bool ok = false;
        parts << part.trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    while (parts.size() < 4)
        parts << 0;
    return parts;
}

int CompareVersions(const QList<int> &a, const QList<int> &b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return a.value(i) < b.value(i) ? -1 : 1;
    }
    return 0;
}

/// A name that stays a plain file of the local folder.
bool PlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.]*$"));
    return plain.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

QString NewVersionMessage(const QString &name)
{
    return QStringLiteral("Existe una nueva versión de este programa(") + name + QStringLiteral(").") + CrLf + CrLf
           + QStringLiteral("Por favor cierre todas las sesiones abiertas de este programa y luego vuélvalo a abrir.");
}

/// A file of the local folder held open with a shared lock, so that nobody replaces it while it is examined and
/// loaded; "/proc/self/fd/N" names exactly the file that is held.
class HeldFile {
public:
    explicit HeldFile(const QString &path)
        : descriptor_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (descriptor_ >= 0)
            ::flock(descriptor_, LOCK_SH);
    }
    ~HeldFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    [[nodiscard]] bool Open() const { return descriptor_ >= 0; }
    [[nodiscard]] QString Name() const { return QStringLiteral("/proc/self/fd/%1").arg(descriptor_); }
    /// Hands the descriptor over to whoever keeps the lock from now on.
    [[nodiscard]] int Release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

template <typename Function>
Function *Export(const SharedLibrary &library, const char *name, const QString &missing)
{
    auto *function = library.Resolve<Function>(name);
    if (!function)
        throw ResourceError(missing);
    return function;
}

QString MissingIn(const char *name, const QString &file)
{
    return QStringLiteral("No se puede vincular a la función \"%1\" en el archivo \"%2\"")
               .arg(QLatin1String(name), file)
           + CrLf + QStringLiteral("El archivo no tiene esa función.");
}

QString MissingInDll(const char *name)
{
    return QStringLiteral("No se puede vincular a la función \"%1\" en DLL").arg(QLatin1String(name)) + CrLf
           + QStringLiteral("El archivo no tiene esa función.");
}

} // namespace

class TSenvoraPluginAcx::Roads {
public:
    explicit Roads(TSenvoraPluginAcx &control) : c_(control), local_(LocalFolder()) {}

    void Activo();
    void K(const QString &text);
    void O(const QString &text);
    void CerrarSesionMenu();

private:
    [[noreturn]] void StopWith(const QString &message)
    {
        c_.msg = message;
        throw Stop(message);
    }
    void Pump() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    [[nodiscard]] QString Address(const QString &path) const
    {
        return QStringLiteral("http://") + c_.servidorWeb + path;
    }
    [[nodiscard]] DownloadLimits Limits() const;
    [[nodiscard]] QByteArray TrustedCertificates();
    DownloadedFile Download(const QString &url);
    bool UrlExists(const QString &url);
    /// The served certificate, once it is known to be one that the workstation trusts, with its local copy.
    QByteArray FetchCertificate(const QString &shownName);
    void Verify(const QString &path, const QString &shownName);
    void UpdateLocator();
    void RequireNestwold(bool withEmptyLine);
    void LoadModule(const QString &path);
    void ProxyStep(const QString &serverFolder, const QString &proxyExtension, bool testInUse, bool nestwoldCheck);
    void KeepPellinor();

    TSenvoraPluginAcx &c_;
    QString local_;
    bool downloaded_ = false;
    QString certificatePath_;
};

DownloadLimits TSenvoraPluginAcx::Roads::Limits() const
{
    DownloadLimits limits;
    Registry settings(Registry::Root::LocalMachine);
    if (settings.OpenKey(fenwarl::SettingsKey, false) && settings.ValueExists(fenwarl::StallValue)) {
        const int stall = settings.ReadString(fenwarl::StallValue).toInt();
        if (stall > 0)
            limits.stallMilliseconds = stall;
    }
    return limits;
}

QByteArray TSenvoraPluginAcx::Roads::TrustedCertificates()
{
    Registry settings(Registry::Root::LocalMachine);
    QString path;
    if (settings.OpenKey(fenwarl::SettingsKey, false))
        path = settings.ReadString(fenwarl::TrustedCertificatesValue);
    QByteArray trusted;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        trusted = ReadFile(path, 1 << 20);
    if (!trusted.contains("-----BEGIN CERTIFICATE-----")) {
        StopWith(QStringLiteral("Este equipo no tiene instalado el certificado de confianza de los programas.") + CrLf
                 + QStringLiteral("No se ejecuta ningún programa descargado; consulte al administrador del sistema."));
    }
    return trusted;
}

bool TSenvoraPluginAcx::Roads::UrlExists(const QString &url)
{
    try {
        return HeadUrl(url, Limits()).status == QLatin1String("200");
    } catch (const DownloadError &) {
        return false;
    }
}

DownloadedFile TSenvoraPluginAcx::Roads::Download(const QString &url)
{
    const QString failed = QStringLiteral("Error al desacargar el archivo: ") + url;
    const auto progress = [&](qint64 received, qint64 total) {
        c_.ProgressBar->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        c_.ProgressBar->setValue(int(std::min<qint64>(received, INT_MAX)));
        c_.ProgressBar->show();
        Pump();
    };
    struct HideProgress {
        QProgressBar *bar;
        ~HideProgress() { bar->hide(); }
    } hide{c_.ProgressBar};
    for (int attempt = 1;; ++attempt) {
        try {
            c_.ProgressBar->setValue(0);
            return DownloadToFolder(url, local_, Limits(), progress);
        } catch (const DownloadError &error) {
            const QString head = QStringLiteral("TSenvoraPluginAcx.DescargarArchivo. ");
            switch (error.Why()) {
            case DownloadError::Cause::Status: {
                const QString &status = error.Status();
                QString text;
                if (status == QLatin1String("401"))
                    text = QStringLiteral("Error 401: No autorizado.");
                else if (status == QLatin1String("404"))
                    text = QStringLiteral("Error 404: Archivo no existe.");
                else if (status == QLatin1String("500"))
                    text = QStringLiteral("Error 500: Error interno del servidor.");
                else
                    text = QStringLiteral("Error ") + status + QStringLiteral(": Error desconicido.");
                throw ResourceError(head + text + CrLf + failed);
            }
            case DownloadError::Cause::WrongSize:
                if (attempt == 1) {
                    c_.ShowPhase(QStringLiteral("Intentando de nuevo. ") + c_.StatusText());
                    Pump();
                    continue;
                }
                throw ResourceError(QStringLiteral("El archivo ") + url
                                    + QStringLiteral(" no se descargó completamente.") + CrLf
                                    + QStringLiteral("Por favor vuelva a intentar cargar la página."));
            case DownloadError::Cause::NoLength:
                throw ResourceError(head + QStringLiteral("El servidor no indicó el tamaño del archivo.") + CrLf
                                    + failed);
            case DownloadError::Cause::File:
                throw ResourceError(error.Message());
            case DownloadError::Cause::NoConnection:
                throw ResourceError(
                    head + QStringLiteral("Es probable que no tenga conexión a Internet o este fuera de línea.") + CrLf
                    + failed);
            }
            throw;
        }
    }
}

QByteArray TSenvoraPluginAcx::Roads::FetchCertificate(const QString &shownName)
{
    const QString notCertified =
        QStringLiteral("El programa ") + shownName + QStringLiteral(" no está certificado por SCM de Tessaryn");
    const QByteArray trusted = TrustedCertificates();
    const QString address = Address(QStringLiteral("/Nolvo/ModGener/gn_gener/NolvoCertificate.cer"));
    if (!UrlExists(address))
        StopWith(notCertified);
    DownloadedFile fetched = Download(address);
    const QByteArray certificate = ReadFile(fetched.Path(), LongestCertificate);
    // Whoever serves the code could serve any certificate with it: only one that the workstation trusts counts.
    if (!CertificateTrusted(certificate, trusted))
        StopWith(notCertified);
    certificatePath_ = local_ + QStringLiteral("NolvoCertificate.cer");
    fetched.PutInPlace(certificatePath_);
    return certificate;
}

void TSenvoraPluginAcx::Roads::Verify(const QString &path, const QString &shownName)
{
    FetchCertificate(shownName);
    const QString nestwold = local_ + QStringLiteral("Nestwold.dll");
    if (!QFileInfo::exists(nestwold))
        UpdateLocator();
    if (!QFileInfo::exists(nestwold)) {
        StopWith(QStringLiteral("El archivo ") + nestwold + QStringLiteral(" no existe localmente.") + CrLf
                 + QStringLiteral("Verifique que esté en el servidor de presentación para ser descargado."));
    }
    QVariant answer;
    try {
        TLocalConnection connection;
        connection.SetProgramId(NestwoldProgramId);
        connection.SetClassId(NestwoldClassId);
        connection.SetConnected(true);
        answer = connection.AppServer().Call(QStringLiteral("VerificarArchivoFirmado2"), {path, certificatePath_});
        connection.SetConnected(false);
    } catch (const Stop &) {
        throw;
    } catch (const std::exception &error) {
        if (c_.msg.isEmpty())
            c_.msg = QStringLiteral("\"Nestwold.INestwold\"") + CrLf + MessageOf(error);
        throw Stop(c_.msg);
    }
    if (!answer.toBool())
        StopWith(QStringLiteral("El programa ") + shownName
                 + QStringLiteral(" no está certificado por SCM de Tessaryn"));
}

void TSenvoraPluginAcx::Roads::UpdateLocator()
{
    const QString address = Address(QStringLiteral("/Nolvo/ModGener/gn_gener/Nestwold.dll.vxnl"));
    if (!UrlExists(address))
        return;
    DownloadedFile fetched = Download(address);
    const QList<int> offered = VersionParts(FileVersion(fetched.Path()));
    const QString installed = local_ + QStringLiteral("Nestwold.dll");
    const QList<int> present = VersionParts(FileVersion(installed));
    if (offered.isEmpty() || CompareVersions(offered, LowestNestwold) < 0) {
        StopWith(QStringLiteral("El archivo Nestwold.dll está desactuaizado, debe utilizar la versión 14.0.1.0 o una "
                                "superior."));
    }
    if (!present.isEmpty() && CompareVersions(present, offered) >= 0)
        return;
    if (IsFileInUse(installed)) {
        StopWith(QStringLiteral("Existe una nueva versión del localizador de servicios \"Nestwold.dll\".") + CrLf + CrLf
                 + QStringLiteral("Por favor cierre todas las sesiones abiertas de Nolvo y luego vuelva a abrir este "
                                  "programa."));
    }
    // The verifier cannot vouch for itself: the control checks its signature before it takes its place.
    const QByteArray certificate = FetchCertificate(QStringLiteral("Nestwold.dll"));
    if (!VerifySignedFile(fetched.Path(), certificate))
        StopWith(QStringLiteral("El programa Nestwold.dll no está certificado por SCM de Tessaryn"));
    try {
        fetched.PutInPlace(installed);
    } catch (const std::exception &error) {
        StopWith(QStringLiteral("Error al copiar archivo Nestwold.dll") + CrLf + MessageOf(error));
    }
    fenwarl::RegistrarServidorNet(NestwoldProgramId, NestwoldClass, ClassIdText(NestwoldClassId),
                                  QStringLiteral(FENWARL_NESTWOLD_TOKEN), installed);
}

void TSenvoraPluginAcx::Roads::RequireNestwold(bool withEmptyLine)
{
    const QString nestwold = local_ + QStringLiteral("Nestwold.dll");
    if (!QFileInfo::exists(nestwold))
        UpdateLocator();
    if (!QFileInfo::exists(nestwold)) {
        StopWith(
            QStringLiteral("El archivo ") + nestwold + QStringLiteral(" no existe localmente.") + CrLf
            + (withEmptyLine ? CrLf : QString())
            + QStringLiteral("Verifique que dicho archivo esté en el servidor de presentación para ser descargado."));
    }
}

void TSenvoraPluginAcx::Roads::ProxyStep(const QString &serverFolder, const QString &proxyExtension, bool testInUse,
                                         bool nestwoldCheck)
{
    const QString shown = c_.ProgramaVXNL;
    const auto get = [&](const char *name) {
        return WideText::Adopt(Export<fenwarl::GetTextFunction>(c_.hDLL, name, MissingIn(name, shown))()).Text();
    };
    const QString guid = get("getServerGuidNet");
    const QString name = get("getServerNameNet");
    const QString token = get("getServerPublicT");
    if (nestwoldCheck)
        RequireNestwold(true);
    const QString prefix = name.left(name.indexOf(u'.') + 1);
    if (name.isEmpty())
        return;
    if (prefix.isEmpty() || !PlainName(prefix + QStringLiteral("dll")))
        StopWith(QStringLiteral("El nombre del servidor \"%1\" no es válido.").arg(name));
    const QString proxy = local_ + prefix + QStringLiteral("dll");
    if (QFileInfo::exists(proxy) && !downloaded_)
        return;
    if (testInUse && IsFileInUse(proxy))
        StopWith(NewVersionMessage(shown));
    DownloadedFile fetched = Download(Address(serverFolder + prefix + proxyExtension));
    Verify(fetched.Path(), prefix + QStringLiteral("dll"));
    fetched.PutInPlace(proxy);
    fenwarl::RegistrarServidorNet(name, name, guid, token, proxy);
}

void TSenvoraPluginAcx::Roads::LoadModule(const QString &path)
{
    HeldFile held(path);
    if (!held.Open()) {
        throw ResourceError(QStringLiteral("No se pudo cargar el archivo: ") + path + CrLf
                            + QStringLiteral("El archivo no existe."));
    }
    // What is verified is the file held open, and that very file is what gets loaded.
    Verify(held.Name(), c_.ProgramaVXNL);
    c_.ShowPhase(QStringLiteral("Abriendo programa..."));
    // A module loaded before and not released keeps running: its window is still in the panel.
    c_.KeepLoadedModule();
    if (!c_.hDLL.LoadFile(path, held.Release()))
        throw ResourceError(QStringLiteral("No se pudo cargar el archivo: ") + path + CrLf + c_.hDLL.Error());
    c_.loadedByK_ = false;
    auto *create = c_.hDLL.Resolve<fenwarl::FormaCreateFunction>("FormaCreate");
    if (!create) {
        throw ResourceError(QStringLiteral("No se puede vincular a la función \"FormaCreate\" en el archivo: \"") + path
                            + u'"' + CrLf + QStringLiteral("El archivo no tiene esa función."));
    }
    c_.ShowModuleWindow(create());
}

void TSenvoraPluginAcx::Roads::Activo()
{
    c_.ShowPhase(QStringLiteral("Inicializando..."));
    Pump();
    c_.msg.clear();
    c_.formaCargada_ = false;
    MakeFolder(local_);

    const QString item = SplitPageItems(c_.Parametros).value(2);
    const QString base = item.size() >= 12 ? item.right(12).left(8) : QString();
    QString name = base.toLower() + QStringLiteral(".vxnl");
    if (!PlainName(base) || base.size() != 8 || item.right(4).compare(QStringLiteral(".ocx"), Qt::CaseInsensitive) != 0)
        StopWith(QStringLiteral("La ruta del programa \"%1\" no es válida.").arg(item));
    for (const int upper : {0, 1, 3})
        name[upper] = name[upper].toUpper();
    c_.ProgramaVXNL = name;
    const QString path = local_ + name;
    QString serverPath = item;
    serverPath.replace(serverPath.indexOf(QStringLiteral(".ocx"), 0, Qt::CaseInsensitive), 4, QStringLiteral(".vxnl"));

    QString version = FileVersion(path);
    if (c_.VersionVXNL != version) {
        c_.ShowPhase(QStringLiteral("Descargando: ") + serverPath);
        Pump();
        downloaded_ = true;
        const QString companion = local_ + u'S' + name.mid(1, 7) + QStringLiteral("BD.dll");
        if (IsFileInUse(path) || IsFileInUse(companion))
            StopWith(NewVersionMessage(name));
        DownloadedFile fetched = Download(Address(serverPath));
        // The local copy is replaced only by a whole file that passed the verification.
        Verify(fetched.Path(), name);
        fetched.PutInPlace(path);
        version = FileVersion(path);
    }
    const QString kind = name.toUpper();
    const bool menu = kind == QLatin1String("ATRIOMOD.VXNL");
    const bool workflow = kind == QLatin1String("CAUCEMOD.VXNL");
    const bool order = kind == QLatin1String("PEDIDMOD.VXNL");
    if (menu || order)
        UpdateLocator();
    if (c_.protocolo.isEmpty()) {
        Registry registry;
        if (!registry.OpenKey(LaunchKey, true)) {
            StopWith(QStringLiteral(
                "No se pudo leer la entrada del registro de Windows: \"HKEY_CURRENT_USER\\RaVivArazIvu\\\""));
        }
        c_.protocolo = registry.ReadString(QStringLiteral("Protocolo"));
    }
    LoadModule(path);
    if (c_.protocolo == QLatin1String("TCP") || c_.protocolo == QLatin1String("HTTP"))
        ProxyStep(item.left(item.size() - 12), QStringLiteral("dll.vxnl"), true, true);

    const SharedLibrary &library = c_.hDLL;
    if (menu) {
        c_.inicio += QStringLiteral(",S");
        Export<fenwarl::ParametrosMenuFunction>(library, "ParametrosMenu", MissingIn("ParametrosMenu", name))(
            c_.servidorWeb, c_.servidorRpt, c_.servidorRpt1, c_.servidorRpt2, c_.servidorFTP, c_.servidor, c_.alias,
            c_.protocolo, c_.inicio);
    } else if (workflow) {
        c_.VerWfEditr += QStringLiteral(",S");
        const WideText server(c_.servidor), editor(c_.VerWfEditr);
        Export<fenwarl::ParametrosWorkFlowFunction>(library, "ParametrosWorkFlow",
                                                    MissingIn("ParametrosWorkFlow", name))(
            c_.Empresa, c_.Flujo, c_.Etapa, c_.Caso, c_.Seguimiento, server.Get(), editor.Get());
    } else {
        const auto set = [&](const char *exported, const QString &value, const QString &missing) {
            const WideText text(value);
            Export<fenwarl::SetTextFunction>(library, exported, missing)(text.Get());
        };
        set("Set_Params", c_.Params, MissingIn("Set_Params", name));
        set("Set_Parametros", c_.Parametros,
            QStringLiteral("No se puede vincular a la función \"Set_Parametros\" en el archivo \"") + name + u'"');
        set("Set_men_para", c_.men_para, MissingIn("Set_men_para", name));
        set("Set_VersionCli", version + u'S', MissingIn("Set_VersionCli", name));
        set("Set_UbicacionCli", path, MissingIn("Set_UbicacionCli", name));
        if (order) {
            set("Set_Alias", c_.alias, MissingIn("Set_Alias", name));
            set("Set_Protocolo", c_.protocolo, MissingIn("Set_Protocolo", name));
        }
    }
    Export<fenwarl::FormaShowFunction>(library, "FormaShow", MissingInDll("FormaShow"))();
    c_.formaCargada_ = true;
    c_.statusBar_->hide();
}

void TSenvoraPluginAcx::Roads::KeepPellinor()
{
    const QString installed = local_ + QStringLiteral("Pellinor.dll");
    const QList<int> present = VersionParts(FileVersion(installed));
    QList<int> expected = VersionParts(c_.VerTavrinDiscovery);
    if (expected.isEmpty())
        expected = {0, 0, 0, 0};
    if (!present.isEmpty() && CompareVersions(present, expected) >= 0)
        return;
    DownloadedFile fetched = Download(Address(QStringLiteral("/Tavrin/GGen/bin1/Pellinor.dll.vxtl")));
    Verify(fetched.Path(), QStringLiteral("Pellinor.dll"));
    if (IsFileInUse(installed)) {
        StopWith(QStringLiteral("Existe una nueva versión del localizador de servicios \"Pellinor.dll\".") + CrLf + CrLf
                 + QStringLiteral("Por favor cierre todas las sesiones abiertas de Tavrin y luego vuelva a abrir este "
                                  "programa."));
    }
    try {
        fetched.PutInPlace(installed);
    } catch (const std::exception &error) {
        StopWith(QStringLiteral("Error al copiar archivo Pellinor.dll") + CrLf + MessageOf(error));
    }
}

void TSenvoraPluginAcx::Roads::K(const QString &text)
{
    c_.msg.clear();
    c_.ShowPhase(QStringLiteral("Inicializando..."));
    Pump();
    QString plain;
    try {
        plain = USSegur::DesencriptaClave(text);
    } catch (const std::exception &) {
        plain.clear();
    }
    QStringList items = SplitAtAmpersands(plain);
    if (plain.isEmpty() || items.size() < 6)
        StopWith(QStringLiteral("K: Número de parámetros no válidos."));
    const QString item6 = items.size() == 7 ? items[6] : QString();
    MakeFolder(local_);

    const QString serverPath = SplitPageItems(c_.Parametros).value(1);
    QString fileName = serverPath.right(13).toLower();
    const bool library = fileName.endsWith(QStringLiteral(".vxtl"));
    if (serverPath.size() < 13 || !PlainName(fileName) || !(library || fileName.endsWith(QStringLiteral(".vxte"))))
        StopWith(QStringLiteral("La ruta del programa \"%1\" no es válida.").arg(serverPath));
    if (!library)
        fileName.replace(fileName.indexOf(QStringLiteral(".vxte")), 5, QStringLiteral(".exe"));
    c_.ProgramaVXNL = fileName;
    const QString path = local_ + fileName;

    if (c_.VersionVXNL != FileVersion(path)) {
        c_.ShowPhase(QStringLiteral("Descargando: ") + serverPath);
        Pump();
        downloaded_ = true;
        if (IsFileInUse(path))
            StopWith(NewVersionMessage(fileName));
        DownloadedFile fetched = Download(Address(serverPath));
        Verify(fetched.Path(), fileName);
        if (!library)
            QFile::setPermissions(fetched.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fetched.PutInPlace(path);
    }
    if (!library) {
        HeldFile held(path);
        if (!held.Open()) {
            throw ResourceError(QStringLiteral("No se pudo iniciar el programa: ") + path + CrLf
                                + QStringLiteral("El archivo no existe."));
        }
        Verify(held.Name(), fileName);
        // The program that starts is the very file that was verified, whatever has been put at its path since; its
        // arguments are the page's items as they are, never through a shell.
        StartProgram(held.Name(), {items[0], items[1], items[2]});
        return;
    }
    c_.ShowPhase(QStringLiteral("Abriendo programa..."));
    HeldFile held(path);
    if (!held.Open())
        throw ResourceError(QStringLiteral("No se pudo cargar el archivo: ") + path + CrLf
                            + QStringLiteral("El archivo no existe."));
    Verify(held.Name(), fileName);
    // A module loaded before and not released keeps running: its window is still in the panel.
    c_.KeepLoadedModule();
    if (!c_.hDLL.LoadFile(path, held.Release()))
        throw ResourceError(QStringLiteral("No se pudo cargar el archivo: ") + path + CrLf + c_.hDLL.Error());
    c_.loadedByK_ = true;
    if (items[5] == QLatin1String("TCP") || items[5] == QLatin1String("HTTP")) {
        const QString guid =
            WideText::Adopt(Export<fenwarl::GetTextFunction>(c_.hDLL, "getServerGuidNet",
                                                             MissingIn("getServerGuidNet", fileName))())
                .Text();
        if (!guid.isEmpty())
            KeepPellinor();
        ProxyStep(serverPath.left(serverPath.size() - 13), QStringLiteral("dll.vxtl"), false, false);
    }
    const QFileInfo info(path);
    const QLocale locale;
    c_.VersionVXNL += u';' + locale.toString(info.lastModified().date(), QLocale::ShortFormat) + u' '
                      + locale.toString(info.lastModified().time(), QLocale::LongFormat);
    auto *load = Export<fenwarl::TSvLoadDllFunction>(c_.hDLL, "TSvLoadDll", MissingIn("TSvLoadDll", fileName));
    const WideText i5(items[5]), i4(items[4]), i3(items[3]), i0(items[0]), i1(items[1]), i2(items[2]), i6(item6),
        version(c_.VersionVXNL);
    c_.ShowModuleWindow(load(&c_, i5.Get(), i4.Get(), i3.Get(), i0.Get(), i1.Get(), i2.Get(), i6.Get(), version.Get()));
    c_.statusBar_->hide();
}

void TSenvoraPluginAcx::Roads::O(const QString &text)
{
    c_.msg.clear();
    if (text.isEmpty())
        return;
    QString plain;
    try {
        plain = USSegur::DesencriptaClave(text);
    } catch (const std::exception &) {
        plain.clear();
    }
    const QStringList items = SplitPageItems(plain);
    if (items.size() != HandOverValues.size())
        StopWith(QStringLiteral("O: Número de parámetros no válidos."));
    Registry registry;
    if (!registry.OpenKey(LaunchKey, true))
        StopWith(
            QStringLiteral("No se pudo leer la entrada del registro de Windows: \"HKEY_CURRENT_USER\\RaVivArazIvu\""));
    for (qsizetype i = 0; i < items.size(); ++i)
        registry.WriteString(HandOverValues[i], i == 4 ? USSegur::EncriptaClave(items[i]) : items[i]);
}

void TSenvoraPluginAcx::Roads::CerrarSesionMenu()
{
    c_.msg.clear();
    Registry registry;
    if (!registry.OpenKey(LaunchKey, true))
        return;
    registry.WriteString(QStringLiteral("CusVerG"), {});
    registry.WriteString(QStringLiteral("CusVerS"), {});
}

void TSenvoraPluginAcx::Set_Activo(int)
{
    Guard(QStringLiteral("Set_Activo"), true, [this] { Roads(*this).Activo(); });
}

void TSenvoraPluginAcx::Set_K(const QString &text)
{
    Guard(QStringLiteral("Set_K"), true, [&] { Roads(*this).K(text); });
}

void TSenvoraPluginAcx::Set_O(const QString &text)
{
    if (!Guard(QStringLiteral("Set_O"), true, [&] { Roads(*this).O(text); }))
        throw ResourceError(msg);
}

void TSenvoraPluginAcx::CerrarSesionMenu()
{
    if (!Guard(QStringLiteral("CerrarSesionMenu"), true, [this] { Roads(*this).CerrarSesionMenu(); }))
        throw ResourceError(msg);
}

void TSenvoraPluginAcx::Set_Inactivo(int)
{
    Guard(QStringLiteral("Set_Inactivo"), false, [this] {
        msg.clear();
        if (!hDLL.Loaded() || !formaCargada_)
            return;
        Export<fenwarl::FormaFreeFunction>(hDLL, "FormaFree", MissingInDll("FormaFree"))();
        hDLL.Unload();
        formaCargada_ = false;
    });
}

void TSenvoraPluginAcx::Set_LiberarK(int)
{
    Guard(QStringLiteral("Set_LiberarK"), false, [this] {
        msg.clear();
        if (!hDLL.Loaded())
            return;
        Export<fenwarl::TSvUnLoadDllFunction>(hDLL, "TSvUnLoadDll", MissingInDll("TSvUnLoadDll"))();
        hDLL.Unload();
        loadedByK_ = false;
    });
}

namespace {

template <typename Function>
Function *Forwarded(const SharedLibrary &library, const char *name, const QString &module)
{
    return Export<Function>(library, name, MissingIn(name, module));
}

} // namespace

void TSenvoraPluginAcx::EjecutarMetodo(const QString &metodo, const QString &parametros)
{
    Forwarded<fenwarl::EjecutarMetodoFunction>(hDLL, "EjecutarMetodo", ProgramaVXNL)(metodo, parametros);
}

void TSenvoraPluginAcx::AsignarVariable(const QString &variable, const QString &valor)
{
    Forwarded<fenwarl::AsignarVariableFunction>(hDLL, "AsignarVariable", ProgramaVXNL)(variable, valor);
}

QString TSenvoraPluginAcx::LeerVariable(const QString &variable)
{
    return Forwarded<fenwarl::LeerVariableFunction>(hDLL, "LeerVariable", ProgramaVXNL)(variable);
}

int TSenvoraPluginAcx::TerminarSeguimiento()
{
    return Forwarded<fenwarl::SeguimientoFunction>(hDLL, "TerminarSeguimiento", ProgramaVXNL)();
}

int TSenvoraPluginAcx::InvalidarSeguimiento()
{
    return Forwarded<fenwarl::SeguimientoFunction>(hDLL, "InvalidarSeguimiento", ProgramaVXNL)();
}

int TSenvoraPluginAcx::WorkFlowConfig(int plaCont, const QString &frmCodi, const QString &modificar)
{
    const WideText code(frmCodi), modify(modificar);
    return Forwarded<fenwarl::WorkFlowConfigFunction>(hDLL, "WorkFlowConfig", ProgramaVXNL)(plaCont, code.Get(),
                                                                                            modify.Get());
}

void TSenvoraPluginAcx::CambiarAltura(int altura)
{
    if (auto *change = hDLL.Resolve<fenwarl::CambiarAlturaFunction>("CambiarAltura"))
        change(altura);
}

} // namespace tavrin
