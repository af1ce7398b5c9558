// The service locator that verifies downloaded files: a class of the current user whose one method tells whether a
// file carries a signature made by the key of a certificate.
#include "platform/core/Files.h"
#include "platform/core/VersionInfo.h"
#include "platform/desktop/CodeSignature.h"
#include "platform/remoting/InProcess.h"

TAVRIN_VERSION_INFO(NESTWOLD_VERSION, "Tavrin", "Localizador de servicios", "Tavrin", "Tavrin");

namespace {

class Locator : public tavrin::RemoteModule {
public:
    QVariant Invoke(const QString &method, QVariantList &arguments) override
    {
        if (method.compare(QLatin1String("VerificarArchivoFirmado2"), Qt::CaseInsensitive) != 0)
            throw tavrin::ResourceError(QStringLiteral("El localizador no tiene el método %1").arg(method));
        const QByteArray certificate = tavrin::ReadFile(arguments.value(1).toString(), 64 * 1024);
        return tavrin::VerifySignedFile(arguments.value(0).toString(), certificate);
    }
    tavrin::DataProvider &Provider(const QString &name) override
    {
        throw tavrin::DatabaseError(QStringLiteral("El localizador no tiene el proveedor %1").arg(name));
    }
};

} // namespace

TAVRIN_EXPORT tavrin::RemoteModule *TavrinCreateModule(const char16_t *)
{
    return new Locator;
}
