#include "utilities/update/VersionText.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/VersionInfo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

namespace tavrin {

QString VersionText(const QString &path, const QString &name)
{
    const std::optional<VersionInfo> version = ReadVersionInfo(path);
    if (!version)
        return {};
    const struct {
        const char *name;
        const QString &value;
    } fields[] = {
        {"FileVersion", version->fileVersion},  {"FileDescription", version->description},
        {"ProductName", version->productName},  {"CompanyName", version->company},
        {"LegalCopyright", version->copyright},
    };
    QString value;
    for (const auto &field : fields) {
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            value = field.value;
    }
    if (value.isEmpty())
        throw ResourceError(QStringLiteral("No existe esa informacion en este ejecutable\r"
                                           "There are not this info in this executable"));
    return value.left(261);
}

QString FixedVersionText(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    QList<int> numbers;
    if (const std::optional<VersionInfo> version = ReadVersionInfo(path))
        numbers = version->Numbers();
    numbers.resize(4);
    QStringList parts;
    for (const int number : numbers)
        parts.append(QString::number(number));
    return parts.join(u'.');
}

QString ModificationText(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    const QDateTime modified = file.lastModified();
    return DateTimeToText(DateTime(modified.date(), modified.time()));
}

} // namespace tavrin
