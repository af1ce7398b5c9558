#include "hosts/browser/PageView.h"

#include "hosts/browser/ControlEvents.h"
#include "hosts/browser/PageBridge.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "plugin/SenvoraPluginAcx.h"

#include <QFile>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <unistd.h>

namespace tavrin {
namespace navegador {

QUrl ConfiguredOrigin()
{
    Registry settings(Registry::Root::LocalMachine);
    if (!settings.OpenKey(fenwarl::SettingsKey, false) || !settings.ValueExists(OriginValue))
        return {};
    const QUrl origin(settings.ReadString(OriginValue).trimmed());
    return origin.isValid() && !origin.host().isEmpty() ? origin : QUrl();
}

void SetConfiguredOrigin(const QUrl &origin)
{
    Registry settings(Registry::Root::LocalMachine);
    settings.OpenKey(fenwarl::SettingsKey, true);
    settings.WriteString(OriginValue, origin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                                      | QUrl::RemoveUserInfo));
}

bool SameOrigin(const QUrl &address, const QUrl &origin)
{
    if (address.isEmpty() || origin.isEmpty())
        return false;
    const auto port = [](const QUrl &url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    return address.scheme().compare(origin.scheme(), Qt::CaseInsensitive) == 0
           && address.host().compare(origin.host(), Qt::CaseInsensitive) == 0 && port(address) == port(origin);
}

void PrepareEngine()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace navegador

namespace {

// Gives the page's script a promise of the control once the channel is up, and reports where the placeholder stands
// at every frame in which it moved.
const char *const Bootstrap = R"JS(
(function () {
    if (!window.qt || !qt.webChannelTransport || window.fenwarlListo)
        return;
    window.fenwarlListo = new Promise(function (listo) {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            var puente = channel.objects.control;
            function pedir(metodo, argumentos) {
                return new Promise(function (bien, mal) {
                    puente[metodo].apply(puente, argumentos.concat([function (respuesta) {
                        if (respuesta && respuesta.error !== undefined)
                            mal(new Error(respuesta.error));
                        else
                            bien(respuesta ? respuesta.valor : undefined);
                    }]));
                });
            }
            var ultimo = '';
            function seguir() {
                var lugar = document.getElementById('Fenwarl');
                var r = lugar ? lugar.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 };
                var ahora = [r.left, r.top, r.width, r.height].join(',');
                if (ahora !== ultimo) {
                    ultimo = ahora;
                    puente.colocar(r.left, r.top, r.width, r.height);
                }
                requestAnimationFrame(seguir);
            }
            requestAnimationFrame(seguir);
            listo({
                asignar: function (nombre, valor) { return pedir('asignar', [nombre, valor]); },
                leer: function (nombre) { return pedir('leer', [nombre]); },
                llamar: function (nombre, argumentos) { return pedir('llamar', [nombre, argumentos || []]); },
                alEvento: function (oyente) { puente.evento.connect(oyente); }
            });
        });
    });
})();
)JS";

/// Decides before each document of the main frame whether it gets the channel.
class Page : public QWebEnginePage {
public:
    Page(std::function<void(const QUrl &)> decide, QObject *parent) : QWebEnginePage(parent), decide_(std::move(decide))
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            decide_(url);
        return true;
    }

private:
    std::function<void(const QUrl &)> decide_;
};

} // namespace

PageView::PageView(QUrl origin, QWidget *parent) : QWidget(parent), origin_(std::move(origin))
{
    navegador::PrepareEngine();
    web_ = new QWebEngineView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(web_);
    auto *page = new Page([this](const QUrl &address) { ChannelFor(address); }, web_);
    web_->setPage(page);
    connect(web_, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    channel_ = new QWebChannel(this);
    auto *bridge = new PageBridge(*this);
    channel_->registerObject(QStringLiteral("control"), bridge);
    events_ = new ControlEvents(this);
    connect(events_, &ControlEvents::Raised, bridge, &PageBridge::evento);

    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QByteArray source;
    if (library.open(QIODevice::ReadOnly))
        source = library.readAll();
    QWebEngineScript script;
    script.setName(QStringLiteral("fenwarl"));
    script.setSourceCode(QString::fromUtf8(source) + QString::fromUtf8(Bootstrap));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
    connect(page, &QWebEnginePage::loadStarted, this, &PageView::EndControl);
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &address) {
        if (!navegador::SameOrigin(address, origin_))
            EndControl();
        ChannelFor(address);
    });
}

PageView::~PageView()
{
    EndControl();
}

void PageView::load(const QUrl &address)
{
    web_->load(address);
}

void PageView::ChannelFor(const QUrl &address)
{
    // Another origin's page finds no transport at all, so nothing of it reaches the control.
    QWebChannel *wanted = navegador::SameOrigin(address, origin_) ? channel_ : nullptr;
    if (web_->page()->webChannel() != wanted)
        web_->page()->setWebChannel(wanted, QWebEngineScript::MainWorld);
}

bool PageView::Allowed() const
{
    return navegador::SameOrigin(web_->page()->url(), origin_);
}

TSenvoraPluginAcx &PageView::RequireControl()
{
    if (!Allowed()) {
        throw ResourceError(QStringLiteral("Esta página no puede usar el control: no es del sitio autorizado (%1).")
                                .arg(origin_.toString()));
    }
    if (!control_) {
        // Made through the library's class object, as any container makes it, so that the library knows it lives.
        const void *factory = nullptr;
        const std::u16string classId = fenwarl::ClassId.toString(QUuid::WithBraces).toUpper().toStdU16String();
        if (DllGetClassObject(classId.c_str(), nullptr, &factory) != 0 || !factory)
            throw ResourceError(QStringLiteral("No se pudo crear el control de la página."));
        control_ = static_cast<const fenwarl::ClassObject *>(factory)->CreateInstance(this);
        control_->EventSinkChanged(events_);
        control_->hide();
        LayControl();
    }
    return *control_;
}

int PageView::MemberId(const QString &name) const
{
    const fenwarl::Member *member = fenwarl::FindMember(name);
    if (!member)
        throw ResourceError(QStringLiteral("El control no tiene el miembro %1").arg(name));
    return member->dispatchId;
}

void PageView::PlaceControl(const QRectF &pageRectangle)
{
    placeholder_ = pageRectangle;
    LayControl();
}

void PageView::LayControl()
{
    if (!control_)
        return;
    const qreal zoom = web_->zoomFactor();
    const QRect place = QRectF(placeholder_.topLeft() * zoom, placeholder_.size() * zoom)
                            .toAlignedRect()
                            .translated(web_->geometry().topLeft());
    if (place.isEmpty()) {
        control_->hide();
        return;
    }
    control_->setGeometry(place);
    control_->show();
    control_->raise();
}

void PageView::EndControl()
{
    placeholder_ = QRectF();
    if (!control_)
        return;
    control_->EventSinkChanged(nullptr);
    control_->hide();
    // It may be inside one of its own calls, which then ends first.
    control_->deleteLater();
    control_ = nullptr;
}

} // namespace tavrin
