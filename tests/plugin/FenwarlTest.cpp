#include "plugin/SenvoraPluginAcx.h"
#include "tests/plugin/SiteServer.h"

#include "framework/controls/USSegur.h"
#include "platform/core/ItemList.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/VersionInfo.h"
#include "platform/remoting/InProcess.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrin {
namespace {

using testing::HasSubstr;
using testing::Not;

const QString Modules = QStringLiteral(TAVRIN_BUILD_FOLDER "/modules/");
const QString Keys = QStringLiteral(TAVRIN_BUILD_FOLDER "/keys/");
const QString ModulePath = QStringLiteral("/Tavrin/Modulos/ABCDEFGH.vxnl");
const QString CertificatePath = QStringLiteral("/Nolvo/ModGener/gn_gener/NolvoCertificate.cer");
const QString NestwoldPath = QStringLiteral("/Nolvo/ModGener/gn_gener/Nestwold.dll.vxnl");

QString Log()
{
    QFile log(QDir(TavrinHome()).filePath(QStringLiteral("modulos.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void ClearLog()
{
    QFile::remove(QDir(TavrinHome()).filePath(QStringLiteral("modulos.log")));
}

QString LocalVersion(const QString &name)
{
    const auto info = ReadVersionInfo(TSenvoraPluginAcx::LocalFolder() + name);
    return info ? info->fileVersion : QString();
}

/// A copy of a file with one byte changed in its middle.
QString Altered(const QString &file)
{
    QFile original(file);
    EXPECT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    const QString path = ScratchPath(QFileInfo(file).fileName() + QStringLiteral(".alterado"));
    QFile copy(path);
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    return path;
}

class Fenwarl : public testing::Test {
protected:
    void SetUp() override
    {
        Registry settings(Registry::Root::LocalMachine);
        settings.OpenKey(fenwarl::SettingsKey, true);
        settings.WriteString(fenwarl::TrustedCertificatesValue, Keys + QStringLiteral("raiz.cer"));
        settings.WriteString(fenwarl::StallValue, QStringLiteral("1500"));
        site.Serve(CertificatePath, Keys + QStringLiteral("firma.cer"));
        site.Serve(NestwoldPath, Modules + QStringLiteral("Nestwold.dll.vxnl"));
        site.Serve(ModulePath, Modules + QStringLiteral("ABCDEFGH-1.vxnl"));
        Put("servidorWeb", site.Host());
        Put("Parametros", QStringLiteral("KBiEmple&localhost&/Tavrin/Modulos/ABCDEFGH.ocx"));
        Put("Params", QStringLiteral("p"));
        Put("men_para", QStringLiteral("m"));
        Put("protocolo", QStringLiteral("DCOM"));
        Put("VersionVXNL", QStringLiteral("1.0.0.0"));
    }

    void Put(const char *name, const QVariant &value)
    {
        QVariantList arguments{value};
        control.Invoke(QString::fromLatin1(name), arguments);
    }

    /// Assigns a trigger that must succeed without a word.
    void Quietly(const char *trigger) { Put(trigger, 0); }

    /// Assigns a trigger whose failure the user reads; answers what the dialog said.
    QString Failing(const char *trigger, const QVariant &value = 0)
    {
        QString said;
        {
            ExpectDialog dialog([&](QWidget &window) {
                said = WindowText(window);
                Press(window, QStringLiteral("Aceptar"));
            });
            Put(trigger, value);
        }
        return said;
    }

    SiteServer site;
    TSenvoraPluginAcx control;
};

TEST(PageItems, SplitAsThePageWritesThem)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {QStringLiteral("a b&c"), {"a", "b", "c"}},
        {QStringLiteral("a&&c"), {"a", "", "c"}},
        {QStringLiteral("a&"), {"a", ""}},
        {QStringLiteral("  \t a & b"), {"a", "b"}},
        {QStringLiteral("\"x & \"\"y\"\"\"&z"), {"x & \"y\"", "z"}},
    };
    for (const auto &[text, items] : cases)
        EXPECT_EQ(SplitPageItems(text), items) << text.toStdString();
}

TEST(Members, AreReachedByNameAndByDispatchIdentifier)
{
    TSenvoraPluginAcx control;
    QVariantList none;
    EXPECT_EQ(control.InvokeId(0xFF, fenwarl::Access::Get, none).toInt(), 0);
    QVariantList five{5};
    control.Invoke(QStringLiteral("accion"), five);
    EXPECT_EQ(control.InvokeId(0xFF, fenwarl::Access::Get, none).toInt(), 5);
    QVariantList editor{QStringLiteral("E1")};
    control.InvokeId(0x106, fenwarl::Access::Put, editor);
    EXPECT_EQ(control.Invoke(QStringLiteral("VerWfEditr"), none).toString(), QStringLiteral("E1"));
    QVariantList caption{QStringLiteral("Empleados")};
    control.InvokeId(-518, fenwarl::Access::Put, caption);
    EXPECT_EQ(control.windowTitle(), QStringLiteral("Empleados"));
    QVariantList red{0x0000FF}; // red, as an OLE colour writes it
    control.InvokeId(-501, fenwarl::Access::Put, red);
    EXPECT_EQ(control.palette().color(control.backgroundRole()), QColor(Qt::red));
    EXPECT_EQ(control.InvokeId(-501, fenwarl::Access::Get, none).toUInt(), 0x0000FFu);
    EXPECT_EQ(control.Invoke(QStringLiteral("Enabled"), none).toInt(), -1);
    EXPECT_THROW(control.InvokeId(0xE5, fenwarl::Access::Get, none), ResourceError); // Parametros is write-only
    EXPECT_THROW(control.Invoke(QStringLiteral("NoExiste"), none), ResourceError);
    EXPECT_EQ(fenwarl::Members().size(), size_t(66));
}

TEST(EntryPoints, RegisterTheControlHandOutItsClassObjectAndUnregisterIt)
{
    ASSERT_EQ(DllInstall(1, u""), 0);
    EXPECT_EQ(ClassIdOf(fenwarl::ProgramId), fenwarl::ClassId);
    Registry registry;
    const QString control = QStringLiteral("\\Software\\Classes\\CLSID\\") + ClassIdText(fenwarl::ClassId);
    ASSERT_TRUE(registry.OpenKey(control, false));
    EXPECT_EQ(registry.ReadString({}), QStringLiteral("SenvoraPluginAcx Control"));
    ASSERT_TRUE(registry.OpenKey(control + QStringLiteral("\\MiscStatus"), false));
    EXPECT_EQ(registry.ReadString({}), QStringLiteral("73728")); // 0x12000
    const QString library = QStringLiteral("\\Software\\Classes\\TypeLib\\") + ClassIdText(fenwarl::TypeLibraryId);
    EXPECT_TRUE(registry.OpenKey(library + QStringLiteral("\\1.0"), false));

    const void *object = nullptr;
    const std::u16string otherId = ClassIdText(fenwarl::InterfaceId).toStdU16String();
    EXPECT_EQ(DllGetClassObject(otherId.c_str(), nullptr, &object), int32_t(0x80040111));
    EXPECT_EQ(object, nullptr);
    const std::u16string classId = ClassIdText(fenwarl::ClassId).toStdU16String();
    ASSERT_EQ(DllGetClassObject(classId.c_str(), nullptr, &object), 0);
    ASSERT_NE(object, nullptr);
    QWidget page;
    TSenvoraPluginAcx *made = static_cast<const fenwarl::ClassObject *>(object)->CreateInstance(&page);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), &page);
    EXPECT_EQ(DllCanUnloadNow(), 1); // a control lives
    delete made;
    EXPECT_EQ(DllCanUnloadNow(), 0);

    EXPECT_EQ(DllInstall(0, u""), 0);
    EXPECT_TRUE(ClassIdOf(fenwarl::ProgramId).isNull());
    EXPECT_FALSE(Registry().OpenKey(library, false));
}

TEST(Events, ReachTheSinkOnlyWhenOneIsConnectedAndItsKeyReplacesTheTypedOne)
{
    struct Sink : Dispatch {
        QStringList fired;
        QVariant Invoke(const QString &event, QVariantList &arguments) override
        {
            fired << event;
            if (event == QLatin1String("OnKeyPress")) {
                fired << QString(QChar(char16_t(arguments.value(0).toInt())));
                arguments[0] = int(u'X');
            }
            return {};
        }
    } sink;
    TSenvoraPluginAcx control;
    auto *editor = new QLineEdit(control.PnlBase());
    control.show();
    editor->setFocus();
    QTest::keyClick(&control, Qt::Key_A);
    EXPECT_EQ(editor->text(), QString()); // no sink: the typed key is left alone

    control.EventSinkChanged(&sink);
    QTest::mouseClick(&control, Qt::LeftButton);
    QTest::mouseDClick(&control, Qt::LeftButton);
    QTest::keyClick(&control, Qt::Key_A);
    EXPECT_THAT(sink.fired.join(u' ').toStdString(), testing::ContainsRegex("OnClick.*OnDblClick.*OnKeyPress a"));
    EXPECT_EQ(editor->text(), QString()); // the control itself holds the focus after the clicks

    // A key that reaches the control while a field of the module has the focus arrives there as the sink left it.
    editor->setFocus();
    QTest::keyClick(&control, Qt::Key_A);
    EXPECT_EQ(editor->text(), QStringLiteral("X"));
    control.EventSinkChanged(nullptr);
}

TEST_F(Fenwarl, ActivoLoadsTheVerifiedModuleHandsItOverAndShowsItUntilInactivo)
{
    Quietly("Activo");
    ASSERT_TRUE(control.FormaCargada()) << control.StatusText().toStdString();
    const QString local = TSenvoraPluginAcx::LocalFolder() + QStringLiteral("ABcDefgh.vxnl");
    EXPECT_EQ(Log(), QStringLiteral("ABCDEFGH cargado 1.0.0.0\nABCDEFGH FormaCreate\nABCDEFGH Set_Params p\n"
                                    "ABCDEFGH Set_Parametros KBiEmple&localhost&/Tavrin/Modulos/ABCDEFGH.ocx\n"
                                    "ABCDEFGH Set_men_para m\nABCDEFGH Set_VersionCli 1.0.0.0S\n"
                                    "ABCDEFGH Set_UbicacionCli %1\n"
                                    "ABCDEFGH FormaShow\n")
                         .arg(local));
    ASSERT_NE(control.ModuleWindow(), nullptr);
    EXPECT_EQ(control.ModuleWindow()->parentWidget(), control.PnlBase());
    EXPECT_TRUE(control.StatusBar()->isHidden());

    QVariantList call{QStringLiteral("Refrescar"), QStringLiteral("1")};
    control.Invoke(QStringLiteral("EjecutarMetodo"), call);
    QVariantList assign{QStringLiteral("Codigo"), QStringLiteral("42")};
    control.Invoke(QStringLiteral("AsignarVariable"), assign);
    QVariantList read{QStringLiteral("Codigo")};
    EXPECT_EQ(control.Invoke(QStringLiteral("LeerVariable"), read).toString(), QStringLiteral("42"));
    QVariantList none;
    EXPECT_EQ(control.Invoke(QStringLiteral("TerminarSeguimiento"), none).toInt(), 7);
    QVariantList config{4, QStringLiteral("F"), QStringLiteral("S")};
    EXPECT_EQ(control.Invoke(QStringLiteral("WorkFlowConfig"), config).toInt(), 5);
    QVariantList height{300};
    control.Invoke(QStringLiteral("CambiarAltura"), height); // the module has no such export: nothing happens

    Quietly("Inactivo");
    EXPECT_FALSE(control.ModuleLoaded());
    EXPECT_THAT(Log().toStdString(), HasSubstr("ABCDEFGH FormaFree\n"));
    EXPECT_THROW(control.Invoke(QStringLiteral("LeerVariable"), read), ResourceError);
    EXPECT_EQ(site.Requests(ModulePath), 1);

    // A second visit finds the module current and downloads nothing; a new version replaces it.
    Quietly("Activo");
    EXPECT_TRUE(control.FormaCargada());
    EXPECT_EQ(site.Requests(ModulePath), 1);
    Quietly("Inactivo");
    site.Serve(ModulePath, Modules + QStringLiteral("ABCDEFGH-2.vxnl"));
    Put("VersionVXNL", QStringLiteral("2.0.0.0"));
    Quietly("Activo");
    EXPECT_EQ(site.Requests(ModulePath), 2);
    EXPECT_EQ(LocalVersion(QStringLiteral("ABcDefgh.vxnl")), QStringLiteral("2.0.0.0"));
    EXPECT_THAT(Log().toStdString(), HasSubstr("ABCDEFGH Set_VersionCli 2.0.0.0S\n"));
    Quietly("Inactivo");
}

TEST_F(Fenwarl, ASecondActivoWithoutInactivoKeepsTheEarlierModuleLoaded)
{
    Quietly("Activo");
    site.Serve(QStringLiteral("/Tavrin/Modulos/PEDIDMOD.vxnl"), Modules + QStringLiteral("PEDIDMOD.vxnl"));
    Put("Parametros", QStringLiteral("a&b&/Tavrin/Modulos/PEDIDMOD.ocx"));
    Quietly("Activo");
    ASSERT_TRUE(control.FormaCargada());
    QApplication::processEvents();
    // The first module's window still stands in the panel, so its code must stay where it is.
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("liberado")));
    Quietly("Inactivo");
    EXPECT_THAT(Log().toStdString(), HasSubstr("PEDIDMOD liberado 1.0.0.0\n"));
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("ABCDEFGH liberado")));
}

TEST_F(Fenwarl, NoBadOrIncompleteDownloadRunsOrReplacesTheEarlierCopy)
{
    Quietly("Activo");
    Quietly("Inactivo");
    ASSERT_EQ(LocalVersion(QStringLiteral("ABcDefgh.vxnl")), QStringLiteral("1.0.0.0"));
    const QString notCertified = QStringLiteral("El programa ABcDefgh.vxnl no está certificado por SCM de Tessaryn");
    const QString incomplete = QStringLiteral("no se descargó completamente.");
    const QString newer = Modules + QStringLiteral("ABCDEFGH-2.vxnl");
    const struct {
        const char *what;
        std::function<void(SiteServer &)> serve;
        QString said;
    } cases[] = {
        {"altered module", [&](SiteServer &s) { s.Serve(ModulePath, Altered(newer)); }, notCertified},
        {"unsigned module",
         [&](SiteServer &s) { s.Serve(ModulePath, Modules + QStringLiteral("plain/abcdefgh-2.so")); }, notCertified},
        {"another key with its own certificate served",
         [&](SiteServer &s) {
             s.Serve(ModulePath, Modules + QStringLiteral("ABCDEFGH-ajena.vxnl"));
             s.Serve(CertificatePath, Keys + QStringLiteral("ajena.cer"));
         },
         notCertified},
        {"no certificate served",
         [&](SiteServer &s) {
             s.Serve(ModulePath, newer);
             s.Answer(CertificatePath, 404);
         },
         notCertified},
        {"cut body", [&](SiteServer &s) { s.Break(ModulePath, newer, SiteServer::Fault::CutBody); }, incomplete},
        {"body longer than announced",
         [&](SiteServer &s) { s.Break(ModulePath, newer, SiteServer::Fault::LongerBody); }, incomplete},
        {"endless body", [&](SiteServer &s) { s.Break(ModulePath, newer, SiteServer::Fault::EndlessBody); },
         incomplete},
        {"no length", [&](SiteServer &s) { s.Break(ModulePath, newer, SiteServer::Fault::NoLength); },
         QStringLiteral("no indicó el tamaño")},
        {"stalled server", [&](SiteServer &s) { s.Break(ModulePath, newer, SiteServer::Fault::Stall); },
         QStringLiteral("Es probable que no tenga conexión a Internet")},
        {"401", [&](SiteServer &s) { s.Answer(ModulePath, 401); }, QStringLiteral("Error 401: No autorizado.")},
        {"403", [&](SiteServer &s) { s.Answer(ModulePath, 403); }, QStringLiteral("Error 403: Error desconicido.")},
        {"404", [&](SiteServer &s) { s.Answer(ModulePath, 404); }, QStringLiteral("Error 404: Archivo no existe.")},
        {"500", [&](SiteServer &s) { s.Answer(ModulePath, 500); },
         QStringLiteral("Error 500: Error interno del servidor.")},
    };
    Put("VersionVXNL", QStringLiteral("2.0.0.0"));
    for (const auto &[what, serve, said] : cases) {
        ClearLog();
        site.Serve(CertificatePath, Keys + QStringLiteral("firma.cer"));
        serve(site);
        const QString shown = Failing("Activo");
        EXPECT_THAT(shown.toStdString(), HasSubstr(said.toStdString())) << what;
        EXPECT_THAT(shown.toStdString(), HasSubstr("ERROR TSenvoraPluginAcx.Set_Activo")) << what;
        EXPECT_THAT(Log().toStdString(), Not(HasSubstr("cargado"))) << what;
        EXPECT_EQ(LocalVersion(QStringLiteral("ABcDefgh.vxnl")), QStringLiteral("1.0.0.0")) << what;
        EXPECT_FALSE(control.ModuleLoaded()) << what;
        const QStringList leftOver = QDir(TSenvoraPluginAcx::LocalFolder())
                                         .entryList({QStringLiteral(".descarga-*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(leftOver.isEmpty()) << what;
    }

    // A body cut short is asked for once more, and the user sees that it was.
    site.Break(ModulePath, newer, SiteServer::Fault::CutBody);
    const int before = site.Requests(ModulePath);
    Failing("Activo");
    EXPECT_EQ(site.Requests(ModulePath) - before, 2);
    EXPECT_EQ(control.StatusText(), QStringLiteral("Intentando de nuevo. Descargando: /Tavrin/Modulos/ABCDEFGH.vxnl"));
    EXPECT_FALSE(control.StatusBar()->isHidden());
}

TEST_F(Fenwarl, AModuleInUseIsNotReplaced)
{
    Quietly("Activo");
    Quietly("Inactivo");
    const int held =
        ::open(QFile::encodeName(TSenvoraPluginAcx::LocalFolder() + "ABcDefgh.vxnl").constData(), O_RDONLY);
    ::flock(held, LOCK_SH);
    site.Serve(ModulePath, Modules + QStringLiteral("ABCDEFGH-2.vxnl"));
    Put("VersionVXNL", QStringLiteral("2.0.0.0"));
    EXPECT_THAT(Failing("Activo").toStdString(),
                HasSubstr("Existe una nueva versión de este programa(ABcDefgh.vxnl)."));
    ::close(held);
    EXPECT_EQ(site.Requests(ModulePath), 1);
    EXPECT_EQ(LocalVersion(QStringLiteral("ABcDefgh.vxnl")), QStringLiteral("1.0.0.0"));
}

TEST_F(Fenwarl, NamesFromThePageStayInTheLocalFolder)
{
    for (const char *path : {"/Tavrin/../../x/../ABCDE.ocx", "/Tavrin/Modulos/AB/CDEFG.ocx", "/x/..\\..\\abcd.ocx"}) {
        Put("Parametros", QStringLiteral("a&b&%1").arg(QLatin1String(path)));
        EXPECT_THAT(Failing("Activo").toStdString(), HasSubstr("no es válida")) << path;
    }
    EXPECT_FALSE(QFileInfo::exists(TavrinHome() + QStringLiteral("/x")));
}

TEST_F(Fenwarl, WithoutATrustedCertificateNothingRuns)
{
    Registry settings(Registry::Root::LocalMachine);
    settings.OpenKey(fenwarl::SettingsKey, true);
    settings.DeleteValue(fenwarl::TrustedCertificatesValue);
    EXPECT_THAT(Failing("Activo").toStdString(), HasSubstr("no tiene instalado el certificado de confianza"));
    EXPECT_EQ(Log(), QString());
    EXPECT_FALSE(control.ModuleLoaded());
}

TEST_F(Fenwarl, TheLocatorIsInstalledOnlyWhenItsOwnSignatureHolds)
{
    const struct {
        const char *what;
        QString file;
        QString said;
    } cases[] = {
        {"altered", Altered(Modules + QStringLiteral("Nestwold.dll.vxnl")),
         QStringLiteral("El programa Nestwold.dll no está certificado")},
        {"another key", Modules + QStringLiteral("Nestwold-ajeno.dll.vxnl"),
         QStringLiteral("El programa Nestwold.dll no está certificado")},
        {"outdated", Modules + QStringLiteral("Nestwold-viejo.dll.vxnl"),
         QStringLiteral("El archivo Nestwold.dll está desactuaizado")},
    };
    for (const auto &[what, file, said] : cases) {
        site.Serve(NestwoldPath, file);
        EXPECT_THAT(Failing("Activo").toStdString(), HasSubstr(said.toStdString())) << what;
        EXPECT_FALSE(QFileInfo::exists(TSenvoraPluginAcx::LocalFolder() + QStringLiteral("Nestwold.dll"))) << what;
        EXPECT_EQ(Log(), QString()) << what;
    }
}

TEST_F(Fenwarl, AnAlteredNewerLocatorLeavesTheEarlierOneInPlace)
{
    // The locator in place is an earlier one, installed and registered.
    Quietly("Activo");
    Quietly("Inactivo");
    const QString local = TSenvoraPluginAcx::LocalFolder() + QStringLiteral("Nestwold.dll");
    ASSERT_TRUE(QFile::remove(local));
    ASSERT_TRUE(QFile::copy(Modules + QStringLiteral("plain/nestwold-anterior.so"), local));
    ClearLog();
    site.Serve(NestwoldPath, Altered(Modules + QStringLiteral("Nestwold.dll.vxnl")));
    site.Serve(QStringLiteral("/Tavrin/Modulos/ATRIOMOD.vxnl"), Modules + QStringLiteral("ATRIOMOD.vxnl"));
    Put("Parametros", QStringLiteral("a&b&/Tavrin/Modulos/ATRIOMOD.ocx"));
    EXPECT_THAT(Failing("Activo").toStdString(), HasSubstr("El programa Nestwold.dll no está certificado"));
    EXPECT_EQ(LocalVersion(QStringLiteral("Nestwold.dll")), QStringLiteral("14.0.1.0"));
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("ATRIOMOD cargado")));
}

TEST_F(Fenwarl, TheHttpRoadFetchesVerifiesAndRegistersTheModulesProxy)
{
    site.Serve(QStringLiteral("/Tavrin/Modulos/PruebaNet.dll.vxnl"),
               Altered(Modules + QStringLiteral("PruebaNet.dll.vxnl")));
    Put("protocolo", QStringLiteral("HTTP"));
    EXPECT_THAT(Failing("Activo").toStdString(), HasSubstr("El programa PruebaNet.dll no está certificado"));
    EXPECT_FALSE(QFileInfo::exists(TSenvoraPluginAcx::LocalFolder() + QStringLiteral("PruebaNet.dll")));
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("PRUEBANE")));
    EXPECT_FALSE(control.FormaCargada());
    EXPECT_TRUE(control.ModuleLoaded()); // the module stays loaded and is not released by Inactivo
    Quietly("Inactivo");
    EXPECT_TRUE(control.ModuleLoaded());
}

TEST(FenwarlHttp, RegistersTheProxyUnderItsOwnNameForTheRuntimeHost)
{
    SiteServer site;
    Registry settings(Registry::Root::LocalMachine);
    settings.OpenKey(fenwarl::SettingsKey, true);
    settings.WriteString(fenwarl::TrustedCertificatesValue, Keys + QStringLiteral("raiz.cer"));
    site.Serve(CertificatePath, Keys + QStringLiteral("firma.cer"));
    site.Serve(NestwoldPath, Modules + QStringLiteral("Nestwold.dll.vxnl"));
    site.Serve(ModulePath, Modules + QStringLiteral("ABCDEFGH-1.vxnl"));
    site.Serve(QStringLiteral("/Tavrin/Modulos/PruebaNet.dll.vxnl"), Modules + QStringLiteral("PruebaNet.dll.vxnl"));
    TSenvoraPluginAcx control;
    control.servidorWeb = site.Host();
    control.Parametros = QStringLiteral("a&b&/Tavrin/Modulos/ABCDEFGH.ocx");
    control.VersionVXNL = QStringLiteral("1.0.0.0");
    Registry user;
    user.OpenKey(QStringLiteral("\\RaVivArazIvu"), true);
    user.WriteString(QStringLiteral("Protocolo"), QStringLiteral("HTTP")); // the page left the protocol empty
    control.Set_Activo(0);
    ASSERT_TRUE(control.FormaCargada());
    const QString proxy = TSenvoraPluginAcx::LocalFolder() + QStringLiteral("PruebaNet.dll");
    EXPECT_TRUE(QFileInfo::exists(proxy));
    Registry classes;
    ASSERT_TRUE(classes.OpenKey(
        QStringLiteral("\\Software\\Classes\\CLSID\\{3F2A9C41-7D15-4E8B-A0C6-51B9E2D7F803}\\InprocServer32"), false));
    EXPECT_EQ(classes.ReadString({}), QStringLiteral("mscoree.dll"));
    EXPECT_EQ(classes.ReadString(QStringLiteral("CodeBase")), QStringLiteral("file:///") + proxy);
    EXPECT_EQ(classes.ReadString(QStringLiteral("Assembly")),
              QStringLiteral("PruebaNet, Version=1.0.0.0, Culture=neutral, PublicKeyToken=5c1e7a0d93b24f68"));
    EXPECT_EQ(site.Requests(QStringLiteral("/Tavrin/Modulos/PruebaNet.dll.vxnl")), 1);
    control.Set_Inactivo(0);
}

TEST_F(Fenwarl, OWritesTheHandOverAndCerrarSesionMenuBlanksThePassword)
{
    QStringList items;
    for (int i = 0; i < 13; ++i)
        items << QStringLiteral("v%1").arg(i);
    items[4] = QStringLiteral("clave");
    Put("O", USSegur::EncriptaClave(items.join(u'&')));
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\RaVivArazIvu"), false));
    EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerB")), QStringLiteral("v0"));
    EXPECT_EQ(USSegur::DesencriptaClave(registry.ReadString(QStringLiteral("CusVerG"))), QStringLiteral("clave"));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Protocolo")), QStringLiteral("v12"));

    QVariantList none;
    control.Invoke(QStringLiteral("CerrarSesionMenu"), none);
    EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerG")), QString());
    EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerS")), QString());
    EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerR")), QStringLiteral("v10"));

    QStringList blank = items;
    blank[0] = QStringLiteral("con blanco"); // a blank splits an item as "&" does: fourteen items
    blank[4] = QStringLiteral("otra");
    for (const QString &list :
         {items.mid(0, 12).join(u'&'), items.mid(0, 12).join(u'&') + QStringLiteral("&&"), blank.join(u'&')}) {
        QString said;
        ExpectDialog dialog([&](QWidget &window) {
            said = WindowText(window);
            Press(window, QStringLiteral("Aceptar"));
        });
        EXPECT_THROW(Put("O", USSegur::EncriptaClave(list)), ResourceError) << list.toStdString();
        EXPECT_THAT(said.toStdString(), HasSubstr("O: Número de parámetros no válidos.")) << list.toStdString();
        EXPECT_EQ(registry.ReadString(QStringLiteral("CusVerB")), QStringLiteral("v0")) << list.toStdString();
    }
}

TEST_F(Fenwarl, KLoadsALibraryModuleWithThePagesItemsUntilLiberarK)
{
    site.Serve(QStringLiteral("/Tavrin/Mod/klibmodu.vxtl"), Modules + QStringLiteral("klibmodu.vxtl"));
    Put("Parametros", QStringLiteral("x&/Tavrin/Mod/klibmodu.vxtl"));
    Put("K", USSegur::EncriptaClave(QStringLiteral("i0&i1&i2&i3&i4&DCOM&i6")));
    ASSERT_TRUE(control.ModuleLoaded()) << control.StatusText().toStdString();
    EXPECT_THAT(Log().toStdString(), HasSubstr("KLIBMODU TSvLoadDll DCOM|i4|i3|i0|i1|i2|i6|1.0.0.0;"));
    EXPECT_EQ(control.ModuleWindow()->parentWidget(), control.PnlBase());
    Quietly("Inactivo");
    EXPECT_TRUE(control.ModuleLoaded());
    Quietly("LiberarK");
    EXPECT_FALSE(control.ModuleLoaded());
    EXPECT_THAT(Log().toStdString(), HasSubstr("KLIBMODU TSvUnLoadDll"));

    // The version now carries the file's date, so a second K fetches the module again; item 6 counts only in a
    // list of exactly seven.
    EXPECT_THAT(control.VersionVXNL.toStdString(), testing::StartsWith("1.0.0.0;"));
    Put("K", USSegur::EncriptaClave(QStringLiteral("i0&i1&i2&i3&i4&DCOM&i6&i7")));
    EXPECT_EQ(site.Requests(QStringLiteral("/Tavrin/Mod/klibmodu.vxtl")), 2);
    EXPECT_THAT(Log().toStdString(), HasSubstr("KLIBMODU TSvLoadDll DCOM|i4|i3|i0|i1|i2||1.0.0.0;"));
    Quietly("LiberarK");
}

TEST_F(Fenwarl, KStartsTheVerifiedExecutableModuleWithThreeOfItsItems)
{
    const QString served = QStringLiteral("/Tavrin/Mod/kexemodu.vxte");
    site.Serve(served, Modules + QStringLiteral("kexemodu.vxte"));
    Put("Parametros", QStringLiteral("x&") + served);
    Put("K", USSegur::EncriptaClave(QStringLiteral("uno&dos tres&cuatro&i3&i4&DCOM")));
    ASSERT_TRUE(QTest::qWaitFor([] { return Log().contains(QStringLiteral("KEXEMODU ejecutado")); }, 10'000));
    EXPECT_EQ(Log(), QStringLiteral("KEXEMODU ejecutado uno|dos tres|cuatro\n"));
    EXPECT_TRUE(QFileInfo(TSenvoraPluginAcx::LocalFolder() + QStringLiteral("kexemodu.exe")).isExecutable());

    // A second K finds the program current; a local copy that is no longer the signed one does not start.
    ClearLog();
    site.Forget(served);
    QFile::remove(TSenvoraPluginAcx::LocalFolder() + QStringLiteral("kexemodu.exe"));
    QFile::copy(Modules + QStringLiteral("plain/kexemodu"),
                TSenvoraPluginAcx::LocalFolder() + QStringLiteral("kexemodu.exe"));
    Put("VersionVXNL", QStringLiteral("1.0.0.0"));
    EXPECT_THAT(Failing("K", USSegur::EncriptaClave(QStringLiteral("uno&dos&tres&i3&i4&DCOM"))).toStdString(),
                HasSubstr("El programa kexemodu.exe no está certificado"));
    QTest::qWait(300);
    EXPECT_EQ(Log(), QString());
    EXPECT_EQ(site.Requests(served), 1);
}

TEST_F(Fenwarl, KRefusesTooFewItems)
{
    EXPECT_THAT(Failing("K", USSegur::EncriptaClave(QStringLiteral("a&b&c&d&e"))).toStdString(),
                HasSubstr("K: Número de parámetros no válidos."));
}

TEST_F(Fenwarl, EachKindOfModuleGetsItsOwnHandOverWithTheVerificationMark)
{
    Put("servidor", QStringLiteral("srv"));
    Put("servidorRpt", QStringLiteral("r"));
    Put("servidorRpt1", QStringLiteral("r1"));
    Put("servidorRpt2", QStringLiteral("r2"));
    Put("servidorFTP", QStringLiteral("ftp"));
    Put("alias", QStringLiteral("al"));
    Put("inicio", QStringLiteral("ini"));
    Put("VerWfEditr", QStringLiteral("E"));
    Put("Empresa", 1);
    Put("Flujo", 2);
    Put("Etapa", 3);
    Put("Caso", 4);
    Put("Seguimiento", 5);
    const struct {
        const char *module;
        QString said;
    } cases[] = {
        {"ATRIOMOD", QStringLiteral("ATRIOMOD ParametrosMenu %1|r|r1|r2|ftp|srv|al|DCOM|ini,S\nATRIOMOD FormaShow\n")
                         .arg(site.Host())},
        {"CAUCEMOD", QStringLiteral("CAUCEMOD ParametrosWorkFlow 1|2|3|4|5|srv|E,S\nCAUCEMOD FormaShow\n")},
        {"PEDIDMOD", QStringLiteral("PEDIDMOD Set_UbicacionCli %1PEdIdmod.vxnl\nPEDIDMOD Set_Alias al\n"
                                    "PEDIDMOD Set_Protocolo DCOM\nPEDIDMOD FormaShow\n")
                         .arg(TSenvoraPluginAcx::LocalFolder())},
    };
    for (const auto &[module, said] : cases) {
        ClearLog();
        site.Serve(QStringLiteral("/Tavrin/Modulos/%1.vxnl").arg(QLatin1String(module)),
                   Modules + QLatin1String(module) + QStringLiteral(".vxnl"));
        Put("Parametros", QStringLiteral("a&b&/Tavrin/Modulos/%1.ocx").arg(QLatin1String(module)));
        Quietly("Activo");
        EXPECT_TRUE(control.FormaCargada()) << module;
        EXPECT_THAT(Log().toStdString(), HasSubstr(said.toStdString())) << module;
        Quietly("Inactivo");
    }
    QVariantList none;
    EXPECT_EQ(control.Invoke(QStringLiteral("VerWfEditr"), none).toString(), QStringLiteral("E,S"));

    // Every further visit marks the fields once more.
    Put("Parametros", QStringLiteral("a&b&/Tavrin/Modulos/ATRIOMOD.ocx"));
    Quietly("Activo");
    EXPECT_THAT(Log().toStdString(), HasSubstr("|DCOM|ini,S,S\n"));
    Quietly("Inactivo");
}

TEST_F(Fenwarl, AModuleWithoutSetParametrosStaysLoadedButIsNotShown)
{
    site.Serve(ModulePath, Modules + QStringLiteral("SINPARAM.vxnl"));
    const QString shown = Failing("Activo");
    EXPECT_THAT(shown.toStdString(),
                HasSubstr("No se puede vincular a la función \"Set_Parametros\" en el archivo \"ABcDefgh.vxnl\""));
    EXPECT_THAT(shown.toStdString(), Not(HasSubstr("no tiene esa función")));
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("FormaShow")));
    EXPECT_FALSE(control.FormaCargada());
    Quietly("Inactivo");
    EXPECT_TRUE(control.ModuleLoaded());
}

TEST_F(Fenwarl, AProxyIsFetchedOnlyForAModuleThatNamesOneInsideTheLocalFolder)
{
    const QString proxyPath = QStringLiteral("/Tavrin/Modulos/PruebaNet.dll.vxnl");
    site.Serve(proxyPath, Modules + QStringLiteral("PruebaNet.dll.vxnl"));

    // Only "TCP" and "HTTP", as written, choose the proxy, and only a module that names one gets it.
    const struct {
        const char *protocol, *module, *version;
    } cases[] = {{"tcp", "ABCDEFGH-1", "1.0.0.0"}, {"HTTP", "SINPROXY", "1.0.0.2"}};
    for (const auto &[protocol, module, version] : cases) {
        Put("protocolo", QString::fromLatin1(protocol));
        site.Serve(ModulePath, Modules + QLatin1String(module) + QStringLiteral(".vxnl"));
        Put("VersionVXNL", QString::fromLatin1(version));
        Quietly("Activo");
        EXPECT_TRUE(control.FormaCargada()) << protocol;
        EXPECT_EQ(site.Requests(proxyPath), 0) << protocol;
        Quietly("Inactivo");
    }

    // The name comes from a downloaded module: one that climbs out of the folder is refused before any fetch.
    site.Serve(ModulePath, Modules + QStringLiteral("FUERAPRX.vxnl"));
    Put("VersionVXNL", QStringLiteral("1.0.0.1")); // differs from the local copy, so the module is fetched again
    EXPECT_THAT(Failing("Activo").toStdString(),
                HasSubstr("El nombre del servidor \"../../Fuera.IPrueba\" no es válido."));
    EXPECT_FALSE(control.FormaCargada());
    EXPECT_EQ(site.Requests(proxyPath), 0);
    EXPECT_FALSE(QFileInfo::exists(TavrinHome() + QStringLiteral("/Fuera.dll")));
}

TEST_F(Fenwarl, KKeepsThePellinorLocatorAtTheExpectedVersionPartByPart)
{
    const QString pellinorPath = QStringLiteral("/Tavrin/GGen/bin1/Pellinor.dll.vxtl");
    const QString local = TSenvoraPluginAcx::LocalFolder();
    site.Serve(QStringLiteral("/Tavrin/Mod/klibmodu.vxtl"), Modules + QStringLiteral("klibmodu.vxtl"));
    site.Serve(QStringLiteral("/Tavrin/Mod/PruebaNet.dll.vxtl"), Modules + QStringLiteral("PruebaNet.dll.vxnl"));
    Put("Parametros", QStringLiteral("x&/Tavrin/Mod/klibmodu.vxtl"));
    const QString k = USSegur::EncriptaClave(QStringLiteral("i0&i1&i2&i3&i4&TCP"));

    // An altered locator is neither installed nor run, and the road stops before the module is bound.
    site.Serve(pellinorPath, Altered(Modules + QStringLiteral("Pellinor.dll.vxtl")));
    Put("VerTavrinDiscovery", QStringLiteral("14.0.2.0"));
    EXPECT_THAT(Failing("K", k).toStdString(), HasSubstr("El programa Pellinor.dll no está certificado"));
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("Pellinor.dll")));
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("PELLINOR")));
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("TSvLoadDll")));
    Quietly("LiberarK");

    // The signed one takes its place; the module's proxy comes with it and the module is bound.
    site.Serve(pellinorPath, Modules + QStringLiteral("Pellinor.dll.vxtl"));
    Put("VersionVXNL", QStringLiteral("1.0.0.0"));
    Put("K", k);
    EXPECT_EQ(LocalVersion(QStringLiteral("Pellinor.dll")), QStringLiteral("14.0.2.0"));
    EXPECT_TRUE(QFileInfo::exists(local + QStringLiteral("PruebaNet.dll")));
    EXPECT_THAT(Log().toStdString(), HasSubstr("KLIBMODU TSvLoadDll TCP|i4|i3|i0|i1|i2||1.0.0.0;"));
    Quietly("LiberarK");

    // 14.0.10.0 is older than 15.0.0.0 and newer than 14.0.9.0, whatever the digits say when run together.
    const struct {
        const char *expected;
        int requests;
    } cases[] = {{"14.0.9.0", 0}, {"15.0.0.0", 1}};
    for (const auto &[expected, requests] : cases) {
        QFile::remove(local + QStringLiteral("Pellinor.dll"));
        ASSERT_TRUE(
            QFile::copy(Modules + QStringLiteral("plain/pellinor-10.so"), local + QStringLiteral("Pellinor.dll")));
        const int before = site.Requests(pellinorPath);
        Put("VerTavrinDiscovery", QString::fromLatin1(expected));
        Put("VersionVXNL", QStringLiteral("1.0.0.0"));
        Put("K", k);
        EXPECT_EQ(site.Requests(pellinorPath) - before, requests) << expected;
        EXPECT_TRUE(control.ModuleLoaded()) << expected;
        Quietly("LiberarK");
    }
    // Its version was read time and again, and it never ran.
    EXPECT_THAT(Log().toStdString(), Not(HasSubstr("PELLINOR")));
}

TEST_F(Fenwarl, AControlThatThePageLetsGoOfWhileItRunsEndsItsRoadFirst)
{
    auto *running = new TSenvoraPluginAcx;
    QPointer<TSenvoraPluginAcx> alive(running);
    QVariantList web{site.Host()}, parametros{control.Parametros}, version{QStringLiteral("1.0.0.0")};
    running->Invoke(QStringLiteral("servidorWeb"), web);
    running->Invoke(QStringLiteral("Parametros"), parametros);
    running->Invoke(QStringLiteral("VersionVXNL"), version);
    bool stillThere = false;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { running->deleteLater(); });
        running->Set_Activo(0);
        stillThere = bool(alive) && running->FormaCargada();
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(stillThere);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(Fenwarl, ATriggerAssignedWhileAnotherRunsIsRefused)
{
    QString refused;
    QTimer::singleShot(0, &control, [&] {
        try {
            Put("Inactivo", 0);
        } catch (const Error &error) {
            refused = error.Message();
        }
    });
    Quietly("Activo");
    EXPECT_THAT(refused.toStdString(), HasSubstr("ocupado"));
    EXPECT_TRUE(control.FormaCargada());
    Quietly("Inactivo");
}

} // namespace
} // namespace tavrin
