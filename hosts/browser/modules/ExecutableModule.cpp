// The smallest executable module of the product: it writes its arguments into "modulos.log" of the product folder.
#include "platform/core/Paths.h"
#include "platform/core/VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

TAVRIN_VERSION_INFO("1.0.0.0", "Tavrin", "Módulo KEXEMODU", "Tavrin", "Tavrin");

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    QFile log(QDir(tavrin::TavrinHome()).filePath(QStringLiteral("modulos.log")));
    if (!log.open(QIODevice::Append))
        return 1;
    log.write(
        (QStringLiteral("KEXEMODU ejecutado ") + QCoreApplication::arguments().mid(1).join(u'|') + u'\n').toUtf8());
    return 0;
}
