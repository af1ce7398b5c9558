// The translation service stand-in: it listens on loopback and answers the language texts of a file.
#include "companions/orvadel/LanguageService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servicio de traducción de demostración."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("puerto"), QStringLiteral("Puerto en 127.0.0.1 (8731 si no se indica)."),
                      QStringLiteral("puerto"), QStringLiteral("8731")});
    parser.addOption({QStringLiteral("idiomas"),
                      QStringLiteral("Archivo JSON con las especificaciones por idioma y programa."),
                      QStringLiteral("archivo")});
    parser.process(application);
    QTextStream error(stderr);
    QFile file(parser.value(QStringLiteral("idiomas")));
    // Without the option the file name is empty and open fails, so the option is in effect
    // required. A file of exactly 16 MiB still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024) {
        error << "No se pudo leer el archivo de idiomas " << file.fileName() << Qt::endl;
        return 1;
    }
    QJsonParseError problem{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &problem);
    // One test covers both invalid JSON, for which fromJson returns a null document, and valid
    // JSON whose top level is an array.
    if (!document.isObject()) {
        error << "El archivo de idiomas no es un objeto JSON: " << problem.errorString() << Qt::endl;
        return 1;
    }
    // The handler below captures this object by reference, so it has to be declared before the
    // service and thus outlive it.
    const tavrin::LanguageService languages(document.object());
    tavrin::HttpService service([&](const tavrin::HttpRequest &request) { return languages.Answer(request); });
    if (!service.Listen(QHostAddress::LocalHost, quint16(parser.value(QStringLiteral("puerto")).toUInt()))) {
        error << "El puerto " << parser.value(QStringLiteral("puerto")) << " no está libre." << Qt::endl;
        return 1;
    }
    // Qt::endl flushes the line before the event loop blocks, so whoever started the program can
    // read the address at once.
    QTextStream(stdout) << "Servicio de traducción escuchando en " << service.Address(QString()) << Qt::endl;
    return QCoreApplication::exec();
}
