#include "plugin/SenvoraPluginAcx.h"

#include "framework/tools/DlgMessage.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tavrin {
namespace {

using fenwarl::Access;
using fenwarl::Member;

const fenwarl::Member *Find(const std::function<bool(const Member &)> &match)
{
    for (const Member &member : fenwarl::Members()) {
        if (match(member))
            return &member;
    }
    return nullptr;
}

QVariant Boolean(bool value)
{
    return value ? -1 : 0;
}

QString Argument(const QVariantList &arguments, qsizetype index)
{
    return arguments.value(index).toString();
}

int IntegerArgument(const QVariantList &arguments, qsizetype index)
{
    return arguments.value(index).toInt();
}

const QString Prefix = QStringLiteral("Se presentó un error en el método \"TSenvoraPluginAcx.%1\"\r\n");
const QString Title = QStringLiteral("ERROR TSenvoraPluginAcx.%1");

} // namespace

TSenvoraPluginAcx::TSenvoraPluginAcx(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SenvoraPluginAcx"));
    setWindowTitle(QStringLiteral("SenvoraPluginAcx"));
    resize(347, 240);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlBase_ = new QWidget(this);
    pnlBase_->setObjectName(QStringLiteral("PnlBase"));
    layout->addWidget(pnlBase_);
    auto *panel = new QVBoxLayout(pnlBase_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);

    statusBar_ = new QStatusBar(pnlBase_);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setFixedHeight(19);
    phase_ = new QLabel(statusBar_);
    phase_->setMinimumWidth(200);
    statusBar_->addWidget(phase_, 1);
    ProgressBar = new QProgressBar(statusBar_);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedSize(150, 17);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    statusBar_->addPermanentWidget(ProgressBar);
    panel->addWidget(statusBar_);
    panel->addStretch(1);
    setFocusProxy(nullptr);
    Fire("OnCreate");
}

TSenvoraPluginAcx::~TSenvoraPluginAcx()
{
    Fire("OnDestroy");
    // A module stays loaded until the page releases it or the process ends; its window goes with the panel.
    KeepLoadedModule();
}

void TSenvoraPluginAcx::KeepLoadedModule()
{
    if (!hDLL.Loaded())
        return;
    static auto *kept = new std::vector<SharedLibrary>; // never unloaded, not even at exit
    kept->push_back(std::move(hDLL));
}

QString TSenvoraPluginAcx::LocalFolder()
{
    return QDir(TavrinHome()).filePath(QStringLiteral("Senvora")) + u'/';
}

QString TSenvoraPluginAcx::StatusText() const
{
    return phase_->text();
}

void TSenvoraPluginAcx::EventSinkChanged(Dispatch *sink)
{
    FEvents = sink;
}

void TSenvoraPluginAcx::Fire(const char *event, QVariantList arguments)
{
    if (!FEvents)
        return;
    Guarded([&] { FEvents->Invoke(QString::fromLatin1(event), arguments); });
}

QVariant TSenvoraPluginAcx::Invoke(const QString &name, QVariantList &arguments)
{
    const Member *member = fenwarl::FindMember(name);
    if (!member)
        throw ResourceError(QStringLiteral("El control no tiene el miembro %1").arg(name));
    Access access = Access::Method;
    if (!member->method)
        access = arguments.isEmpty() ? Access::Get : Access::Put;
    return InvokeId(member->dispatchId, access, arguments);
}

QVariant TSenvoraPluginAcx::InvokeId(int dispatchId, Access access, QVariantList &arguments)
{
    const Member *member = Find([&](const Member &m) { return m.dispatchId == dispatchId; });
    if (!member)
        throw ResourceError(QStringLiteral("El control no tiene el miembro %1").arg(dispatchId));
    switch (access) {
    case Access::Get:
        if (!member->get)
            break;
        return Property(*member);
    case Access::PutRef:
        if (dispatchId != -512)
            break;
        [[fallthrough]];
    case Access::Put:
        if (!member->put || arguments.isEmpty())
            break;
        SetProperty(*member, arguments.first());
        return {};
    case Access::Method:
        if (!member->method)
            break;
        return CallMethod(*member, arguments);
    }
    throw ResourceError(
        QStringLiteral("El miembro %1 del control no se usa así").arg(QString::fromLatin1(member->name)));
}

QVariant TSenvoraPluginAcx::Property(const Member &member)
{
    switch (member.dispatchId) {
    case 0xC9:
        return Boolean(isVisible());
    case 0xCD:
        return contentsMargins().left();
    case -518:
        return windowTitle();
    case -501: {
        // An OLE colour keeps red in its lowest byte.
        const QColor colour = palette().color(backgroundRole());
        return uint(colour.red()) | uint(colour.green()) << 8 | uint(colour.blue()) << 16;
    }
    case -512:
        return font();
    case 0xCF:
        return logicalDpiY();
    case 0xD2:
        return Boolean(isActiveWindow());
    case 0xDA:
        return Boolean(false);
    case 0xDB:
        return Boolean(underMouse());
    case 0xDC:
        return 0;
    case -514:
        return Boolean(isEnabled());
    case 0xDF:
        return x();
    case 0xE0:
        return y();
    case 0xE1:
        return width();
    case 0xE2:
        return height();
    case 0xFF:
        return Accion;
    case 0x106:
        return VerWfEditr;
    default:
        break;
    }
    const auto stored = stored_.find(member.dispatchId);
    if (stored != stored_.end())
        return stored->second;
    // Booleans start as false, enumerations and numbers as 0, texts empty.
    return member.dispatchId == 0xD4 ? QVariant(QString()) : QVariant(0);
}

void TSenvoraPluginAcx::SetProperty(const Member &member, const QVariant &value)
{
    const QString text = value.toString();
    const int number = value.toInt();
    switch (member.dispatchId) {
    case 0xC9:
        setVisible(number != 0);
        return;
    case 0xCD:
        setContentsMargins(number, number, number, number);
        return;
    case -518:
        setWindowTitle(text);
        return;
    case -501: {
        QPalette colours = palette();
        const uint ole = value.toUInt();
        colours.setColor(backgroundRole(), QColor(int(ole & 0xFF), int(ole >> 8 & 0xFF), int(ole >> 16 & 0xFF)));
        setPalette(colours);
        setAutoFillBackground(true);
        return;
    }
    case -512:
        if (value.canConvert<QFont>())
            setFont(value.value<QFont>());
        return;
    case -514:
        setEnabled(number != 0);
        return;
    case 0xE5:
        Parametros = text;
        return;
    case 0xE6:
        Params = text;
        return;
    case 0xE7:
        men_para = text;
        return;
    case 0xE8:
        Set_Activo(number);
        return;
    case 0xE9:
        servidor = text;
        return;
    case 0xEA:
        VersionVXNL = text;
        return;
    case 0xEE:
        servidorWeb = text;
        return;
    case 0xEF:
        servidorRpt = text;
        return;
    case 0xF0:
        servidorRpt1 = text;
        return;
    case 0xF1:
        servidorFTP = text;
        return;
    case 0xF2:
        alias = text;
        return;
    case 0xF3:
        protocolo = text;
        return;
    case 0xF4:
        inicio = text;
        return;
    case 0xF5:
        Empresa = number;
        return;
    case 0xF6:
        Flujo = number;
        return;
    case 0xF7:
        Etapa = number;
        return;
    case 0xF8:
        Caso = number;
        return;
    case 0xF9:
        Seguimiento = number;
        return;
    case 0xFD:
        servidorRpt2 = text;
        return;
    case 0xFF:
        Accion = number;
        return;
    case 0xFA:
        Set_O(text);
        return;
    case 0x101:
        Set_K(text);
        return;
    case 0x102:
        VerTavrinDiscovery = text;
        return;
    case 0x103:
        Set_Inactivo(number);
        return;
    case 0x104:
        Set_LiberarK(number);
        return;
    case 0x106:
        VerWfEditr = text;
        return;
    default:
        stored_[member.dispatchId] = value;
        return;
    }
}

QVariant TSenvoraPluginAcx::CallMethod(const Member &member, QVariantList &arguments)
{
    switch (member.dispatchId) {
    case 0xEB:
        EjecutarMetodo(Argument(arguments, 0), Argument(arguments, 1));
        return {};
    case 0xEC:
        AsignarVariable(Argument(arguments, 0), Argument(arguments, 1));
        return {};
    case 0xED:
        return LeerVariable(Argument(arguments, 0));
    case 0xFB:
        return TerminarSeguimiento();
    case 0xFC:
        return InvalidarSeguimiento();
    case 0xFE:
        return WorkFlowConfig(IntegerArgument(arguments, 0), Argument(arguments, 1), Argument(arguments, 2));
    case 0x100:
        CerrarSesionMenu();
        return {};
    case 0x105:
        CambiarAltura(IntegerArgument(arguments, 0));
        return {};
    default:
        return {};
    }
}

void TSenvoraPluginAcx::MostrarError(const QString &titulo, const QString &mensaje)
{
    TDlgMessage dialog;
    dialog.MostrarMensaje(titulo, mensaje, QStringLiteral("Error"));
}

bool TSenvoraPluginAcx::Guard(const QString &operation, bool withPrefix, const std::function<void()> &road)
{
    if (running_) {
        throw ResourceError(
            QStringLiteral("El control está ocupado con otra operación; vuelva a intentarlo cuando termine."));
    }
    running_ = true;
    bool ended = true;
    try {
        road();
    } catch (const std::exception &error) {
        ended = false;
        if (msg.isEmpty())
            msg = (withPrefix ? Prefix.arg(operation) : QString()) + MessageOf(error);
        const QString shown = msg;
        MostrarError(Title.arg(operation), shown);
    }
    running_ = false;
    if (deleteWhenDone_)
        deleteLater();
    return ended;
}

void TSenvoraPluginAcx::ShowPhase(const QString &text)
{
    phase_->setText(text);
    statusBar_->show();
}

void TSenvoraPluginAcx::ShowModuleWindow(QWidget *window)
{
    WinHndl = window;
    if (!window)
        return;
    window->setParent(pnlBase_, Qt::Widget);
    pnlBase_->layout()->addWidget(window);
    static_cast<QVBoxLayout *>(pnlBase_->layout())->setStretchFactor(window, 100);
    window->show();
}

void TSenvoraPluginAcx::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    Fire("OnClick");
}

void TSenvoraPluginAcx::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    Fire("OnDblClick");
}

void TSenvoraPluginAcx::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint() || !FEvents) {
        QWidget::keyPressEvent(event);
        return;
    }
    QVariantList arguments{int(qint16(typed[0].unicode()))};
    Guarded([&] { FEvents->Invoke(QStringLiteral("OnKeyPress"), arguments); });
    const auto key = char16_t(quint16(arguments.value(0).toInt()));
    if (key == typed[0].unicode()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The sink's character replaces the typed one; zero swallows it.
    if (key != 0 && focusWidget() && focusWidget() != this) {
        QKeyEvent replaced(QEvent::KeyPress, 0, event->modifiers(), QString(QChar(key)));
        QApplication::sendEvent(focusWidget(), &replaced);
    }
    event->accept();
}

void TSenvoraPluginAcx::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Fire("OnMouseEnter");
}

void TSenvoraPluginAcx::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Fire("OnMouseLeave");
}

void TSenvoraPluginAcx::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    Fire("OnPaint");
}

void TSenvoraPluginAcx::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        Fire(isActiveWindow() ? "OnActivate" : "OnDeactivate");
}

bool TSenvoraPluginAcx::event(QEvent *event)
{
    // A page that goes away while a road waits on the server lets go of the control; the road ends first.
    if (event->type() == QEvent::DeferredDelete && running_) {
        deleteWhenDone_ = true;
        return true;
    }
    return QWidget::event(event);
}

} // namespace tavrin
