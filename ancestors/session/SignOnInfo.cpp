/*
 * Turns the positional reply of a sign-on into named fields in one pass, after checking its length
 * so that no index runs past the end.
 */
#include "ancestors/session/SignOnInfo.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace tavrin {
namespace {

// One more than the highest index read unconditionally in `Read`, which is 12; the two must change
// together.
constexpr qsizetype Required = 13;

} // namespace

SignOnInfo SignOnInfo::Read(const QVariant &reply)
{
    // A reply that is not a list converts to an empty one and so fails the length check, reported
    // as 0 of 13.
    const QVariantList values = reply.toList();
    if (values.size() < Required)
        throw ConversionError(
            QStringLiteral("La respuesta del inicio de sesión está incompleta: tiene %1 elementos de %2.")
                .arg(values.size())
                .arg(Required));
    SignOnInfo info;
    info.driver = ToText(values[0]);
    info.database = ToText(values[1]);
    info.server = ToText(values[2]);
    info.refusal = ToText(values[3]);
    info.refused = ToBoolean(values[4]);
    info.changePassword = ToBoolean(values[5]);
    info.companiesFound = ToBoolean(values[6]);
    info.companyCodes = SplitCommaText(ToText(values[7]));
    info.companyNames = SplitCommaText(ToText(values[8]));
    info.serverVersion = ToText(values[9]);
    info.serverDate = ToText(values[10]);
    info.permissionText = ToText(values[11]);
    info.session = ToInteger(values[12]);
    // Each optional element has its own size test: a reply of 14 sets the date format and leaves
    // the workers and the trace unset, not 0 or false.
    if (values.size() > 13)
        info.dateFormat = ToText(values[13]);
    if (values.size() > 14)
        info.workers = ToInteger(values[14]);
    if (values.size() > 15)
        info.trace = ToBoolean(values[15]);
    return info;
}

} // namespace tavrin
