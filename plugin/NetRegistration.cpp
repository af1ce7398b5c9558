#include "plugin/NetRegistration.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

namespace tavrin::fenwarl {

void RegistrarServidorNet(const QString &progId, const QString &className, const QString &classId,
                          const QString &publicKeyToken, const QString &filePath)
{
    // The identifiers come from downloaded modules: none may reach another key of the store.
    for (const QString &name : {progId, className, classId}) {
        if (name.isEmpty() || name.contains(u'\\') || name.contains(u'/')) {
            throw ResourceError(QStringLiteral("Se presentó un error al acceder a la clave del registro de Windows: "
                                               "\"HKEY_CURRENT_USER\\Software\\Classes\\%1\r%2")
                                    .arg(className, QStringLiteral("El nombre no es válido.")));
        }
    }
    const QString classes = QStringLiteral("\\Software\\Classes\\");
    const QString assembly = className.left(className.indexOf(u'.') < 0 ? className.size() : className.indexOf(u'.'))
                             + QStringLiteral(", Version=1.0.0.0, Culture=neutral, PublicKeyToken=") + publicKeyToken;
    QString codeBase = filePath;
    codeBase.replace(u'\\', u'/');
    codeBase.prepend(QStringLiteral("file:///"));
    const QString server = classes + QStringLiteral("CLSID\\") + classId + QStringLiteral("\\InprocServer32");
    const auto write = [&](const QString &key, const QList<std::pair<QString, QString>> &values) {
        try {
            Registry registry;
            if (!registry.OpenKey(key, true))
                return;
            for (const auto &[name, value] : values)
                registry.WriteString(name, value);
        } catch (const std::exception &error) {
            throw ResourceError(QStringLiteral("Se presentó un error al acceder a la clave del registro de Windows: "
                                               "\"HKEY_CURRENT_USER\\Software\\Classes\\")
                                + className + u'\r' + MessageOf(error));
        }
    };
    const QList<std::pair<QString, QString>> common = {
        {QStringLiteral("Assembly"), assembly},
        {QStringLiteral("Class"), className},
        {QStringLiteral("CodeBase"), codeBase},
        {QStringLiteral("RuntimeVersion"), QStringLiteral("v4.0.30319")},
    };
    write(classes + progId, {{QString(), className}});
    write(classes + progId + QStringLiteral("\\CLSID"), {{QString(), classId}});
    write(classes + QStringLiteral("CLSID\\") + classId, {{QString(), className}});
    write(server, QList<std::pair<QString, QString>>{{QString(), QStringLiteral("mscoree.dll")}} + common
                      + QList<std::pair<QString, QString>>{{QStringLiteral("ThreadingModel"), QStringLiteral("Both")}});
    write(server + QStringLiteral("\\1.0.0.0"), common);
    write(classes + QStringLiteral("CLSID\\") + classId + QStringLiteral("\\ProgId"), {{QString(), className}});
}

} // namespace tavrin::fenwarl
