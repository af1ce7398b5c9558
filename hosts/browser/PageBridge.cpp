#include "hosts/browser/PageBridge.h"

#include "hosts/browser/PageView.h"
#include "platform/core/Errors.h"
#include "plugin/SenvoraPluginAcx.h"

namespace tavrin {

PageBridge::PageBridge(PageView &view) : QObject(&view), view_(view)
{
    setObjectName(QStringLiteral("control"));
}

QVariantMap PageBridge::Answer(const std::function<QVariant()> &call)
{
    QVariantMap answer;
    try {
        answer.insert(QStringLiteral("valor"), call());
    } catch (const std::exception &error) {
        answer.insert(QStringLiteral("error"), MessageOf(error));
    }
    return answer;
}

QVariantMap PageBridge::asignar(const QString &nombre, const QVariant &valor)
{
    return Answer([&] {
        QVariantList arguments{valor};
        view_.RequireControl().InvokeId(view_.MemberId(nombre), fenwarl::Access::Put, arguments);
        return QVariant();
    });
}

QVariantMap PageBridge::leer(const QString &nombre)
{
    return Answer([&] {
        QVariantList none;
        return view_.RequireControl().InvokeId(view_.MemberId(nombre), fenwarl::Access::Get, none);
    });
}

QVariantMap PageBridge::llamar(const QString &nombre, const QVariantList &argumentos)
{
    return Answer([&] {
        QVariantList arguments = argumentos;
        return view_.RequireControl().InvokeId(view_.MemberId(nombre), fenwarl::Access::Method, arguments);
    });
}

void PageBridge::colocar(double x, double y, double ancho, double alto)
{
    if (view_.Allowed())
        view_.PlaceControl(QRectF(x, y, ancho, alto));
}

} // namespace tavrin
