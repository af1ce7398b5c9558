#pragma once

#include "platform/core/Dispatch.h"
#include "platform/core/Export.h"
#include "platform/core/Library.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <map>

class QLabel;
class QProgressBar;
class QStatusBar;

namespace tavrin {

class TSenvoraPluginAcx;

namespace fenwarl {

inline const QUuid TypeLibraryId = QUuid::fromString(QStringLiteral("{2044F91D-3668-4E15-BB44-5056175A4B3B}"));
inline const QUuid ClassId = QUuid::fromString(QStringLiteral("{789D521B-5884-4CCD-A464-3683F314CB73}"));
inline const QUuid InterfaceId = QUuid::fromString(QStringLiteral("{55076660-BF89-4E9B-B2A3-8945CCBA241C}"));
inline const QUuid EventsId = QUuid::fromString(QStringLiteral("{CDE01F27-53D2-4702-9D6B-3DA8BEC07D01}"));
inline const QString ProgramId = QStringLiteral("Fenwarl.SenvoraPluginAcx");

/// How a member is reached: read, assigned, assigned by reference, or called.
enum class Access { Get, Put, PutRef, Method };

struct Member {
    int dispatchId;
    const char *name;
    bool get;
    bool put;
    bool method;
    bool hidden;
};

/// Every member of the control's interface, in its slot order.
[[nodiscard]] TAVRIN_API const std::vector<Member> &Members();
/// The member of that name, in any case; null when the control has none.
[[nodiscard]] TAVRIN_API const Member *FindMember(QStringView name);
/// The events, with their identifiers.
[[nodiscard]] TAVRIN_API const std::vector<std::pair<int, const char *>> &Events();

/// What DllGetClassObject hands out: it makes controls, each owned by the parent it is given.
struct ClassObject {
    TSenvoraPluginAcx *(*CreateInstance)(QWidget *parent);
};

/// Where the workstation keeps the control's settings, under the machine's registry root.
inline const QString SettingsKey = QStringLiteral("\\SOFTWARE\\TAVRIN\\Fenwarl");
/// The PEM file of the certificates that a served certificate must be or chain to.
inline const QString TrustedCertificatesValue = QStringLiteral("Certificados");
/// How long, in milliseconds, a server may stay silent during a download.
inline const QString StallValue = QStringLiteral("EsperaMaxima");

} // namespace fenwarl

/// The browser control: a web page assigns its parameter properties and then a trigger; the control downloads,
/// verifies and loads a program module and shows the module's window in its panel. The page reaches every member by
/// name or by dispatch identifier; events go to the sink that the container hands over.
///
/// A failure that the page must see is an error raised by the call. A trigger assigned while another runs is
/// refused with such an error.
class TAVRIN_API TSenvoraPluginAcx : public QWidget, public Dispatch {
    Q_OBJECT

public:
    explicit TSenvoraPluginAcx(QWidget *parent = nullptr);
    ~TSenvoraPluginAcx() override;

    /// By name: a property is read with no argument and assigned with one; a method takes its arguments.
    QVariant Invoke(const QString &name, QVariantList &arguments) override;
    QVariant InvokeId(int dispatchId, fenwarl::Access access, QVariantList &arguments);

    /// The container's sink of the events, or null. It is called by event name.
    void EventSinkChanged(Dispatch *sink);

    // The members of the page, under their own names.
    void Set_Activo(int);
    void Set_Inactivo(int);
    void Set_O(const QString &text);
    void CerrarSesionMenu();
    void Set_K(const QString &text);
    void Set_LiberarK(int);
    void EjecutarMetodo(const QString &metodo, const QString &parametros);
    void AsignarVariable(const QString &variable, const QString &valor);
    [[nodiscard]] QString LeerVariable(const QString &variable);
    int TerminarSeguimiento();
    int InvalidarSeguimiento();
    int WorkFlowConfig(int plaCont, const QString &frmCodi, const QString &modificar);
    void CambiarAltura(int altura);

    [[nodiscard]] QWidget *PnlBase() const { return pnlBase_; }
    [[nodiscard]] QStatusBar *StatusBar() const { return statusBar_; }
    [[nodiscard]] QString StatusText() const;
    /// The window of the loaded module, when there is one.
    [[nodiscard]] QWidget *ModuleWindow() const { return WinHndl; }
    [[nodiscard]] bool FormaCargada() const { return formaCargada_; }
    [[nodiscard]] bool ModuleLoaded() const { return hDLL.Loaded(); }
    /// The per-user folder of the modules.
    [[nodiscard]] static QString LocalFolder();

    // The parameter fields, as the page set them.
    QString Parametros, Params, men_para;
    QString servidorWeb, servidorRpt, servidorRpt1, servidorRpt2, servidorFTP, servidor, alias, protocolo, inicio;
    QString VersionVXNL, VerTavrinDiscovery, VerWfEditr;
    int Empresa = 0, Flujo = 0, Etapa = 0, Caso = 0, Seguimiento = 0, Accion = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Roads;
    friend class Roads;

    QVariant Property(const fenwarl::Member &member);
    void SetProperty(const fenwarl::Member &member, const QVariant &value);
    QVariant CallMethod(const fenwarl::Member &member, QVariantList &arguments);
    void Fire(const char *event, QVariantList arguments = {});
    void ShowPhase(const QString &text);
    void ShowModuleWindow(QWidget *window);
    void MostrarError(const QString &titulo, const QString &mensaje);
    /// Lets go of the loaded module without unloading it: its window may still stand in the panel.
    void KeepLoadedModule();
    /// Runs a trigger inside the error guard; answers whether it ended normally.
    bool Guard(const QString &operation, bool withPrefix, const std::function<void()> &road);

    QWidget *pnlBase_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QLabel *phase_ = nullptr;
    QProgressBar *ProgressBar = nullptr;
    SharedLibrary hDLL;
    QPointer<QWidget> WinHndl;
    QString ProgramaVXNL;
    QString msg;
    bool formaCargada_ = false;
    bool running_ = false;
    bool deleteWhenDone_ = false;
    bool loadedByK_ = false;
    Dispatch *FEvents = nullptr;
    std::map<int, QVariant> stored_;
};

} // namespace tavrin

// The entry points of the library, as a container of in-process controls calls them. The class object of the
// control's class identifier is a fenwarl::ClassObject.
TAVRIN_EXPORT int32_t DllGetClassObject(const char16_t *classId, const char16_t *interfaceId, const void **object);
TAVRIN_EXPORT int32_t DllCanUnloadNow();
TAVRIN_EXPORT int32_t DllRegisterServer();
TAVRIN_EXPORT int32_t DllUnregisterServer();
TAVRIN_EXPORT int32_t DllInstall(int32_t install, const char16_t *commandLine);
