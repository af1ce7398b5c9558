// The container of the workstation's web pages with the browser control:
//   tavrin-navegador [--origen URL] [--servidor COMPUTADOR:PUERTO --certificado ARCHIVO] [--confianza ARCHIVO]
//   DIRECCIÓN
// The options record the workstation's settings before the page opens: the one origin whose pages reach the control,
// where the screens find the application server, and the certificates that downloaded programs must chain to.
#include "hosts/browser/PageView.h"
#include "platform/core/Registry.h"
#include "platform/remoting/ServerConnection.h"
#include "platform/widgets/Application.h"
#include "plugin/SenvoraPluginAcx.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

/// "computer:port" and the certificate, as the menu records them for the screens it starts.
bool RecordServer(const QString &server, const QString &certificate)
{
    const qsizetype colon = server.lastIndexOf(u':');
    bool isNumber = colon > 0;
    const int port = isNumber ? server.mid(colon + 1).toInt(&isNumber) : 0;
    if (!isNumber || port <= 0 || port > 65535) {
        std::fprintf(stderr, "El servidor debe escribirse computador:puerto, no «%s».\n", qUtf8Printable(server));
        return false;
    }
    const QString computer = server.left(colon);
    tavrin::ServerSettings settings = tavrin::ReadServerSettings(computer);
    settings.port = port;
    if (!certificate.isEmpty())
        settings.certificate = QFileInfo(certificate).absoluteFilePath();
    tavrin::WriteServerSettings(computer, settings);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    tavrin::navegador::PrepareEngine();
    tavrin::TApplication application(argc, argv);
    application.setApplicationDisplayName(QStringLiteral("Tavrin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Páginas de Tavrin con el control de programas."));
    const QCommandLineOption origin(QStringLiteral("origen"),
                                    QStringLiteral("Único sitio cuyas páginas usan el control (http://equipo:puerto)."),
                                    QStringLiteral("url"));
    const QCommandLineOption server(QStringLiteral("servidor"),
                                    QStringLiteral("Servidor de aplicaciones de las pantallas."),
                                    QStringLiteral("computador:puerto"));
    const QCommandLineOption certificate(QStringLiteral("certificado"),
                                         QStringLiteral("Certificado que el servidor debe presentar (PEM)."),
                                         QStringLiteral("archivo"));
    const QCommandLineOption trust(QStringLiteral("confianza"),
                                   QStringLiteral("Certificados de confianza de los programas descargados (PEM)."),
                                   QStringLiteral("archivo"));
    parser.addOptions({origin, server, certificate, trust});
    parser.addPositionalArgument(QStringLiteral("dirección"), QStringLiteral("La página que se abre."));
    parser.addHelpOption();
    parser.process(application);

    if (parser.isSet(origin))
        tavrin::navegador::SetConfiguredOrigin(QUrl(parser.value(origin)));
    if (parser.isSet(server) && !RecordServer(parser.value(server), parser.value(certificate)))
        return 2;
    if (parser.isSet(trust)) {
        tavrin::Registry settings(tavrin::Registry::Root::LocalMachine);
        settings.OpenKey(tavrin::fenwarl::SettingsKey, true);
        settings.WriteString(tavrin::fenwarl::TrustedCertificatesValue,
                             QFileInfo(parser.value(trust)).absoluteFilePath());
    }
    const QStringList addresses = parser.positionalArguments();
    if (addresses.size() != 1) {
        std::fprintf(stderr, "Indique la dirección de la página.\n");
        return 2;
    }
    const QUrl allowed = tavrin::navegador::ConfiguredOrigin();
    if (allowed.isEmpty())
        std::fprintf(stderr, "No hay sitio autorizado (--origen): ninguna página usará el control.\n");

    tavrin::PageView view(allowed);
    view.resize(1100, 760);
    view.load(QUrl::fromUserInput(addresses.front()));
    view.show();
    return QApplication::exec();
}
