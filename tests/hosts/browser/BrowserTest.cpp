/*
 * Drives the product's site in a web engine view and checks the native control that its pages
 * bring up: sign-on, downloads, placement, failures, release and the limits of origin. The fixture
 * starts a demo server, a portal over a scratch copy of the site and a view given the portal's
 * origin. Tests act on the page through scripts, read its status line, and look at the native
 * screen through the view's control. The page answers asynchronously, so the helpers wait with the
 * event loop running. The portal's request counts tell a download from a file already in place.
 */
#include "hosts/browser/PageView.h"
#include "hosts/browser/portal/Portal.h"
#include "hosts/screens/Empleados.h"
#include "platform/core/Registry.h"
#include "platform/core/VersionInfo.h"
#include "platform/remoting/InProcess.h"
#include "plugin/SenvoraPluginAcx.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/server/DemoServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gmock/gmock.h>

// Read by the address sanitizer, when the tests are built with it. The web engine's own code frees one of its objects
// through a type of another size, and it and the libraries it starts keep a few allocations to the end of the
// process: no code of ours can change either, and leaks that pass through ours are still found.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the address sanitizer looks up
extern "C" [[gnu::visibility("default"), gnu::used]] const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak sanitizer looks up
extern "C" [[gnu::visibility("default"), gnu::used]] const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libudev.so\n";
}

namespace tavrin {
namespace {

using testing::HasSubstr;

// The web engine wants these before the application exists; it speaks the language of the default locale, which the
// product's application sets.
const bool engineSetUp = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    navegador::PrepareEngine();
    return true;
}();

const QString Built = QStringLiteral(TAVRIN_BUILD_FOLDER);
// A path of the site serves two ways: as the request that the portal counts and, put after the
// site's folder, as the file on disk.
const QString ModulePath = QStringLiteral("/Tavrin/Modulos/KBIEMPLE.vxnl");
const QString ProxyPath = QStringLiteral("/Tavrin/Modulos/TavrinNet.dll.vxnl");
// In milliseconds, so two minutes for the page to leave its preparing message.
constexpr int SignOnPatience = 120'000;

/// A copy of the built site, which a test may change.
QString CopySite()
{
    const QDir from(Built + QStringLiteral("/site"));
    const QString to = ScratchPath(QStringLiteral("sitio"));
    QDirIterator files(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The path below the source is kept, so site/Tavrin/entrar.html becomes
        // sitio/Tavrin/entrar.html. The folder is made first, as QFile::copy does not create it.
        const QString target = to + u'/' + from.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
    return to;
}

// Gives the text as a quoted literal that can be put into a script, with quotes and backslashes
// escaped. A QJsonDocument holds an array or an object, so the text goes into an array and the
// brackets are cut off: ["director"] has 12 characters, and the 10 after the first are the
// literal.
QString Json(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Each test gets its own server, site copy, portal and view, so request counts start from zero and
// a changed site file does not reach the next test.
class BrowserPage : public testing::Test {
protected:
    void SetUp() override
    {
        // The members have already started by now; their results are checked here because a member
        // initialiser cannot stop a test with an assertion.
        ASSERT_NE(server_.Port(), 0);
        ASSERT_TRUE(listening_) << portal_.Error().toStdString();
        Registry settings(Registry::Root::LocalMachine);
        settings.OpenKey(fenwarl::SettingsKey, true);
        // Names the root certificate that the control requires before it runs a module. The test
        // of the failure message takes this value away again.
        settings.WriteString(fenwarl::TrustedCertificatesValue, Built + QStringLiteral("/keys/raiz.cer"));
        view_.resize(1100, 760);
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    }

    QUrl Address(const QString &path) const { return QUrl(QStringLiteral("http://") + portal_.Host() + path); }

    // True only when the page finished well within 30 seconds. The signal is connected before the
    // load begins, so it cannot be missed, and disconnected afterwards because the lambda writes
    // to a local variable.
    bool Load(const QUrl &address)
    {
        std::optional<bool> finished;
        const auto connection =
            QObject::connect(&view_.Web(), &QWebEngineView::loadFinished, [&](bool ok) { finished = ok; });
        view_.load(address);
        const bool loaded = QTest::qWaitFor([&] { return finished.has_value(); }, 30'000) && *finished;
        QObject::disconnect(connection);
        return loaded;
    }

    // runJavaScript hands its result to a callback, so the wait turns it into an ordinary return
    // value. The optional tells a result that is itself empty from one that has not come yet.
    QVariant Evaluate(const QString &script)
    {
        std::optional<QVariant> result;
        view_.Web().page()->runJavaScript(script, [&](const QVariant &value) { result = value; });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 10'000);
        return result.value_or(QVariant());
    }

    QString Estado() { return Evaluate(QStringLiteral("document.getElementById('estado').textContent")).toString(); }

    /// Signs on in the site's form as a person does, and waits for the page of the employee screen to settle.
    QString SignOn(const QString &protocol, const QString &user = QStringLiteral("director"))
    {
        // A form that does not load is reported as a text, like the page's own states, so the
        // caller's comparison prints it.
        if (!Load(Address(QStringLiteral("/Tavrin/entrar.html"))))
            return QStringLiteral("la página de entrada no cargó");
        std::optional<bool> finished;
        // Connected before the click, since the click is what starts the next page's load.
        const auto connection =
            QObject::connect(&view_.Web(), &QWebEngineView::loadFinished, [&](bool ok) { finished = ok; });
        Evaluate(QStringLiteral("document.getElementById('usuario').value = %1;"
                                "document.getElementById('clave').value = %2;"
                                "document.getElementById('protocolo').value = %3;"
                                "document.getElementById('entrar').click();")
                     .arg(Json(user), Json(DemoPassword), Json(protocol)));
        (void)QTest::qWaitFor([&] { return finished.has_value(); }, 30'000);
        QObject::disconnect(connection);
        (void)QTest::qWaitFor([&] { return Estado() != u"Preparando el programa..."; }, SignOnPatience);
        // The state is returned even if the wait ran out, so a failed comparison shows where the
        // page stopped.
        return Estado();
    }

    // Looked up afresh on each call, because the screen goes when its module is unloaded. Null
    // when there is no control, no module window, or no such screen inside it.
    TFrmEmpleados *Screen() const
    {
        TSenvoraPluginAcx *control = view_.Control();
        QWidget *window = control ? control->ModuleWindow() : nullptr;
        return window ? window->findChild<TFrmEmpleados *>() : nullptr;
    }

    // The placeholder's rectangle in the page's own pixels, measured from the viewport. It crosses
    // from the script as JSON text. QJsonValue::toInt gives 0 for a number with a fraction, so the
    // comparisons count on whole pixels.
    QRect Placeholder()
    {
        const QJsonObject place =
            QJsonDocument::fromJson(
                Evaluate(QStringLiteral("JSON.stringify(document.getElementById('Fenwarl').getBoundingClientRect())"))
                    .toString()
                    .toUtf8())
                .object();
        return QRect(place[u"left"].toInt(), place[u"top"].toInt(), place[u"width"].toInt(), place[u"height"].toInt());
    }

    // The order of these members matters, as they are initialised from top to bottom: the site is
    // copied before the portal is given it, and the portal listens before the view asks for its
    // host. They are destroyed in reverse, the view first.
    DemoServer server_{10, QStringLiteral("localhost")};
    QString site_ = CopySite();
    Portal portal_{site_};
    bool listening_ = portal_.Listen();
    PageView view_{QUrl(QStringLiteral("http://") + portal_.Host())};
};

TEST_F(BrowserPage, TheEmployeeScreenSignsOnInsideThePageAndIsReleasedAndReplaced)
{
    const QString estado = SignOn(QStringLiteral("DCOM"));
    ASSERT_THAT(estado.toStdString(), HasSubstr("Empleados de la empresa: "));
    TFrmEmpleados *screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Started());
    // The page read the count through the forwarded methods; it is what the screen's grid shows.
    const int rows = screen->CdsEmpleados->RecordCount();
    // Without this, an empty grid and a page that counted zero would agree and prove nothing.
    EXPECT_GT(rows, 0);
    EXPECT_EQ(estado, QStringLiteral("Empleados de la empresa: %1").arg(rows));
    EXPECT_TRUE(Evaluate(QStringLiteral("document.getElementById('entrega') === null")).toBool())
        << "the hand-over stays in the page";
    // The control lies exactly over the page's placeholder, and follows it when the page moves it.
    EXPECT_EQ(view_.Control()->geometry(), Placeholder());
    // Padding on the main element pushes the placeholder down, which the control has to follow
    // without a new load.
    Evaluate(QStringLiteral("document.querySelector('main').style.paddingTop = '60px'"));
    (void)QTest::qWaitFor([&] { return view_.Control()->geometry() == Placeholder(); }, 5000);
    EXPECT_EQ(view_.Control()->geometry(), Placeholder());
    // A zoomed page has larger pixels than the window's.
    view_.Web().setZoomFactor(1.25);
    // The placeholder is read again on each try, as the page may lay itself out anew. The factor
    // must match the zoom set above. toAlignedRect rounds outwards: left 10 and width 101 scale to
    // 12.5 and 138.75 at the edges, giving 12 to 139.
    const auto zoomed = [&] {
        const QRect place = Placeholder();
        return QRectF(QPointF(place.topLeft()) * 1.25, QSizeF(place.size()) * 1.25).toAlignedRect();
    };
    (void)QTest::qWaitFor([&] { return view_.Control()->geometry() == zoomed(); }, 5000);
    EXPECT_EQ(view_.Control()->geometry(), zoomed());
    view_.Web().setZoomFactor(1);
    EXPECT_EQ(portal_.Requests(ModulePath), 1);
    // Over DCOM the screen needs no proxy, so none is fetched.
    EXPECT_EQ(portal_.Requests(ProxyPath), 0);
    QTest::qWait(200);
    Screenshot(view_, QStringLiteral("navegador-empleados"));

    Evaluate(QStringLiteral("document.getElementById('cerrar').click()"));
    (void)QTest::qWaitFor([&] { return Estado() == u"Programa cerrado."; }, 10'000);
    // From here the pointer taken at the start is not to be used, as the module that made the
    // screen is unloaded.
    EXPECT_FALSE(view_.Control()->ModuleLoaded());
    EXPECT_EQ(Screen(), nullptr);

    // A second visit finds the module current.
    EXPECT_THAT(SignOn(QStringLiteral("DCOM")).toStdString(), HasSubstr("Empleados de la empresa: "));
    EXPECT_EQ(portal_.Requests(ModulePath), 1);
    Evaluate(QStringLiteral("document.getElementById('cerrar').click()"));
    (void)QTest::qWaitFor([&] { return Estado() == u"Programa cerrado."; }, 10'000);

    // The site offers a new version: the page announces it and the control replaces the local copy.
    const QString offered = site_ + ModulePath;
    // QFile::copy does not overwrite, so the old module has to go first. Only the test's copy of
    // the site changes.
    ASSERT_TRUE(QFile::remove(offered));
    ASSERT_TRUE(QFile::copy(Built + QStringLiteral("/modules/KBIEMPLE-2.vxnl"), offered));
    EXPECT_THAT(SignOn(QStringLiteral("DCOM")).toStdString(), HasSubstr("Empleados de la empresa: "));
    EXPECT_EQ(portal_.Requests(ModulePath), 2);
    // The local file is spelled KBiEmple, unlike the site's KBIEMPLE, which matters where file
    // names are case-sensitive.
    const auto local = ReadVersionInfo(TSenvoraPluginAcx::LocalFolder() + QStringLiteral("KBiEmple.vxnl"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->fileVersion, QStringLiteral("2.0.0.0"));
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->Started());
}

TEST_F(BrowserPage, OnTheHttpRoadTheScreenReachesTheServerThroughTheDownloadedProxy)
{
    const QString estado = SignOn(QStringLiteral("HTTP"));
    ASSERT_THAT(estado.toStdString(), HasSubstr("Empleados de la empresa: "));
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->Started());
    EXPECT_GT(Screen()->CdsEmpleados->RecordCount(), 0);
    // One request here against none in the DCOM test: the protocol chosen in the form decides
    // whether the proxy is downloaded.
    EXPECT_EQ(portal_.Requests(ProxyPath), 1);
    const QString proxy = TSenvoraPluginAcx::LocalFolder() + QStringLiteral("TavrinNet.dll");
    EXPECT_TRUE(QFileInfo::exists(proxy));
    // The screen's connection made its class in this process, from the proxy that the control registered.
    EXPECT_EQ(Screen()->DCOMCnction->ComputerName(), QString());
    EXPECT_EQ(LibraryOf(ClassIdOf(QStringLiteral("TavrinNet.IMaestro"))), proxy);
    EXPECT_TRUE(ClassIdOf(QStringLiteral("TavrinServidor.Maestro")).isNull()) << "the server's own class is shadowed";
    // The control's events reach the page's listeners by name.
    Evaluate(QStringLiteral("window.oidos = []; fenwarlListo.then(c => c.alEvento(n => oidos.push(n)))"));
    // Asks for a repaint, which should raise the OnPaint event that the listener records by name.
    view_.Control()->update();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Evaluate(QStringLiteral("oidos.join(',')")).toString().contains(QStringLiteral("OnPaint")); },
        5000));
    Evaluate(QStringLiteral("document.getElementById('cerrar').click()"));
    (void)QTest::qWaitFor([&] { return Estado() == u"Programa cerrado."; }, 10'000);
    EXPECT_FALSE(view_.Control()->ModuleLoaded());

    // The next visit finds both the module and its proxy in place.
    EXPECT_THAT(SignOn(QStringLiteral("HTTP")).toStdString(), HasSubstr("Empleados de la empresa: "));
    EXPECT_EQ(portal_.Requests(ModulePath), 1);
    EXPECT_EQ(portal_.Requests(ProxyPath), 1);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->Started());
}

TEST_F(BrowserPage, AFailureShowsTheControlsMessageAndThePageCarriesOn)
{
    Registry settings(Registry::Root::LocalMachine);
    settings.OpenKey(fenwarl::SettingsKey, true);
    // Undoes what SetUp stored, before the first sign-on, so the control finds no trusted
    // certificate.
    settings.DeleteValue(fenwarl::TrustedCertificatesValue);
    QString said;
    {
        // In place before the sign-on that raises the dialog. The text is copied to a variable
        // outside the block, as the window is gone once the button is pressed.
        ExpectDialog dialog([&](QWidget &window) {
            said = WindowText(window);
            Press(window, QStringLiteral("Aceptar"));
        });
        EXPECT_EQ(SignOn(QStringLiteral("DCOM")), QStringLiteral("El programa no inició sesión."));
    }
    EXPECT_THAT(said.toStdString(), HasSubstr("ERROR TSenvoraPluginAcx.Set_Activo"));
    EXPECT_THAT(said.toStdString(), HasSubstr("no tiene instalado el certificado de confianza"));
    EXPECT_FALSE(view_.Control()->ModuleLoaded());
}

TEST_F(BrowserPage, AUserTheScreenTurnsAwayEndsTheScreenNotTheBrowser)
{
    {
        // The inner block ends the database handle and the query before removeDatabase, which
        // wants no open use of the connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        database.setDatabaseName(ScratchPath(QStringLiteral("tavrin.db")));
        ASSERT_TRUE(database.open());
        QSqlQuery remove(database);
        ASSERT_TRUE(
            remove.exec(QStringLiteral("DELETE FROM GN_UPROG WHERE COD_USUA = 'ANALISTA' AND COD_PROG = 'KBiEmple'")));
        // A DELETE that matches no row still succeeds, so the count shows that the user did have
        // the permission until now.
        ASSERT_GT(remove.numRowsAffected(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    QString said;
    {
        ExpectDialog dialog([&](QWidget &window) {
            said = WindowText(window);
            Press(window, QStringLiteral("Aceptar"));
        });
        EXPECT_EQ(SignOn(QStringLiteral("DCOM"), QStringLiteral("analista")),
                  QStringLiteral("El programa no inició sesión."));
    }
    EXPECT_THAT(said.toStdString(), HasSubstr("no tiene permisos en el programa KBiEmple"));
    // Unlike the missing certificate, this refusal comes from the screen itself: it was created
    // and is still found, but has to become hidden.
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Screen()->isVisible(); }, 5000)) << "the screen stays in the page";
    EXPECT_EQ(Estado(), QStringLiteral("El programa no inició sesión."));
}

TEST_F(BrowserPage, APageOfAnotherOriginDoesNotReachTheControl)
{
    // Serves the same files as the fixture's portal, so only the origin differs.
    Portal other(site_);
    ASSERT_TRUE(other.Listen());
    ASSERT_TRUE(Load(QUrl(QStringLiteral("http://") + other.Host() + QStringLiteral("/Tavrin/empleados.html"))));
    // typeof gives "undefined" for a missing property, so the script yields a text whether or not
    // the objects exist.
    EXPECT_EQ(Evaluate(QStringLiteral("typeof window.fenwarlListo + ' ' + typeof window.qt")).toString(),
              QStringLiteral("undefined undefined"));
    EXPECT_EQ(view_.Control(), nullptr);
    EXPECT_EQ(other.Requests(ModulePath), 0);
    EXPECT_EQ(portal_.Requests(ModulePath), 0);

    // Nor does a frame of another origin inside a page of the configured one.
    QFile probe(site_ + QStringLiteral("/sonda.html"));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    // The frame must report by message, since the outer page may not read the window of a frame of
    // another origin.
    probe.write("<script>parent.postMessage(typeof window.qt + ' ' + typeof window.fenwarlListo, '*')</script>");
    probe.close();
    QFile frame(site_ + QStringLiteral("/marco.html"));
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    // The listener is written ahead of the frame, so it is registered before the frame can post.
    frame.write(QStringLiteral("<script>addEventListener('message', e => { window.sonda = e.data; });</script>"
                               "<iframe src=\"http://%1/sonda.html\"></iframe>")
                    .arg(other.Host())
                    .toUtf8());
    frame.close();
    ASSERT_TRUE(Load(Address(QStringLiteral("/marco.html"))));
    // The message may come after the page has loaded, so the wait is for the variable to become a
    // string.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Evaluate(QStringLiteral("typeof window.sonda")).toString() == u"string"; },
                                10'000));
    EXPECT_EQ(Evaluate(QStringLiteral("window.sonda")).toString(), QStringLiteral("undefined undefined"));
    // The counter-proof: the outer page, of the configured origin, does have the object that its
    // frame lacks.
    EXPECT_EQ(Evaluate(QStringLiteral("typeof window.fenwarlListo")).toString(), QStringLiteral("object"));
    EXPECT_EQ(view_.Control(), nullptr) << "a page that asks nothing of the control gets none";
}

} // namespace
} // namespace tavrin
