/*
 * Presents a remote server as an in-process module: calls come in through the module interface and
 * go out over a socket connection. Set_Appserver has to come first, because it opens the
 * connection that later method and provider calls share; until then they raise a ResourceError.
 * The exported factory makes one module per call.
 */
#include "platform/remoting/enlace/Enlace.h"

#include "platform/core/Text.h"
#include "platform/remoting/InProcess.h"
#include "platform/remoting/ServerConnection.h"

namespace tavrin {
namespace {

class EnlaceModule : public RemoteModule {
public:
    explicit EnlaceModule(QString programId) : programId_(std::move(programId)) {}

    QVariant Invoke(const QString &method, QVariantList &arguments) override
    {
        // Answered here and not forwarded, since no server is known before it. The server is
        // argument 1; argument 0 is not read.
        if (SameText(method, u"Set_Appserver")) {
            Connect(ToText(arguments.value(1)));
            return {};
        }
        return Server().AppServer().Invoke(method, arguments);
    }

    DataProvider &Provider(const QString &name) override { return Server().Provider(name); }

private:
    // Whatever the protocol is called, the server is reached over the wire.
    void Connect(const QString &server)
    {
        // The new connection is set up and opened apart from the member, so when opening raises,
        // an earlier connection stays in use.
        auto connection = std::make_unique<TSocketConnection>();
        const ServerSettings settings = ReadServerSettings(server);
        connection->SetHost(IsBlank(server) ? QStringLiteral("localhost") : Trim(server));
        connection->SetPort(settings.port);
        connection->SetTrustedCertificate(settings.certificate);
        connection->SetTimeout(settings.timeout);
        connection->SetClassName(settings.className.isEmpty() ? programId_ : settings.className);
        connection->SetConnected(true);
        connection_ = std::move(connection);
    }

    TSocketConnection &Server()
    {
        if (!connection_) {
            throw ResourceError(
                QStringLiteral("El enlace %1 no sabe a qué servidor llamar: falta Set_Appserver").arg(programId_));
        }
        return *connection_;
    }

    QString programId_;
    std::unique_ptr<TSocketConnection> connection_;
};

} // namespace
} // namespace tavrin

tavrin::RemoteModule *tavrin::enlace::CreateModule(const char16_t *programId)
{
    return new EnlaceModule(QString::fromUtf16(programId));
}

TAVRIN_EXPORT tavrin::RemoteModule *TavrinCreateModule(const char16_t *programId)
{
    // The same library may be registered under any program identifier that the product's sessions name.
    return tavrin::enlace::CreateModule(programId);
}

// A signature that drifts from ModuleFactory stops the build here.
static_assert(std::is_same_v<decltype(TavrinCreateModule), tavrin::ModuleFactory>);
