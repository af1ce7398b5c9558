#include "ancestors/session/PermissionText.h"

#include "platform/core/Errors.h"

namespace tavrin {
namespace {

constexpr qsizetype Letters = 9;
constexpr qsizetype TaskDigits = 20;

} // namespace

PermissionText PermissionText::Parse(QStringView text)
{
    for (const QChar type : {u'C', u'D', u'A'}) {
        const qsizetype index = text.indexOf(type);
        if (index >= 0)
            return {text.left(index).toString(), type, index + 1};
    }
    throw Error(QStringLiteral("Tipo de Usuario Invalido"));
}

QString PermissionText::TaskNumber(QStringView text, qsizetype typePosition)
{
    const qsizetype start = typePosition + Letters;
    const QString number = start < text.size() ? text.mid(start, TaskDigits).toString() : QString();
    return number.isEmpty() ? QStringLiteral("0") : number;
}

QString PermissionText::WithTaskNumber(QStringView text, qsizetype typePosition, const QString &taskNumber)
{
    QString result = text.left(typePosition + Letters).toString();
    while (result.size() < typePosition + Letters)
        result += u'N';
    return result + taskNumber;
}

} // namespace tavrin
