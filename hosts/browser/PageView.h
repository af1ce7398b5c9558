#pragma once

#include "platform/core/Export.h"
#include "plugin/SenvoraPluginAcx.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QWebChannel;
class QWebEngineView;

namespace tavrin {

class ControlEvents;

namespace navegador {

/// The workstation's settings of the container, under the control's own key of the machine.
/// The one origin ("http://host:port") whose pages reach the control.
inline const QString OriginValue = QStringLiteral("Origen");

/// The origin of the settings; empty when none is set, and then no page reaches the control.
[[nodiscard]] TAVRIN_API QUrl ConfiguredOrigin();
TAVRIN_API void SetConfiguredOrigin(const QUrl &origin);
/// Whether the address is of that origin: same scheme, host and port.
[[nodiscard]] TAVRIN_API bool SameOrigin(const QUrl &address, const QUrl &origin);
/// What the web engine needs before its first page: its sandbox cannot start for the superuser, and only then is it
/// turned off.
TAVRIN_API void PrepareEngine();

} // namespace navegador

/// A web page with the browser control: pages of the configured origin find the promise `fenwarlListo`, which gives
/// the script the control's members (`asignar`, `leer`, `llamar`, `alEvento`), and the control's widget lies exactly
/// over the page's element "Fenwarl" and follows it. Each page gets a control of its own, made at its first call;
/// leaving the page ends it, but not the module it loaded, which the page releases itself.
///
/// The control is the page's neighbour on the window, not a child of the web view, so that what a screen reader
/// tells of the window includes the screen inside the page.
class TAVRIN_API PageView : public QWidget {
    Q_OBJECT

public:
    explicit PageView(QUrl origin, QWidget *parent = nullptr);
    ~PageView() override;

    [[nodiscard]] QWebEngineView &Web() const { return *web_; }
    void load(const QUrl &address);

    /// The control of the page shown, or null while there is none.
    [[nodiscard]] TSenvoraPluginAcx *Control() const { return control_; }
    /// The control of the page, made when there is none yet; raises when the page is of another origin.
    TSenvoraPluginAcx &RequireControl();
    /// The dispatch identifier of the member named by the page; raises for a name the control does not have.
    [[nodiscard]] int MemberId(const QString &name) const;
    /// Whether the page shown is of the configured origin.
    [[nodiscard]] bool Allowed() const;
    /// Where the page's element stands; the control lies over it, now or once it is made.
    void PlaceControl(const QRectF &pageRectangle);

private:
    void ChannelFor(const QUrl &address);
    void EndControl();
    void LayControl();

    QUrl origin_;
    QWebEngineView *web_ = nullptr;
    QWebChannel *channel_ = nullptr;
    ControlEvents *events_ = nullptr;
    QPointer<TSenvoraPluginAcx> control_;
    QRectF placeholder_;
};

} // namespace tavrin
