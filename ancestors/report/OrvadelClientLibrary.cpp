#include "ancestors/report/OrvadelClientLibrary.h"

#include "ancestors/report/SKWsOrvadel.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Value.h"

#include <QFileInfo>

namespace tavrin {

namespace {

std::optional<QVariantList> ArrayOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (!HasValue(value))
        return QVariantList();
    return QVariantList{value};
}

template <typename Call>
int Guard(QString &pStError, Call &&call)
{
    try {
        return call();
    } catch (const Error &error) {
        pStError = error.Message();
        return 1;
    }
}

} // namespace

TOrvadelClientObject::TOrvadelClientObject(QObject *owner) : QObject(owner), Timeout(ConfiguredTimeout()) {}

int TOrvadelClientObject::ConfiguredTimeout()
{
    const QString path = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
    if (!QFileInfo::exists(path))
        return 8000;
    bool ok = false;
    const int value = Profile(path).ReadString(u"ORVADEL", u"Espera").toInt(&ok);
    return ok && value > 0 ? value : 8000;
}

int TOrvadelClientObject::Traducir(const QVariant &pDataIN, QVariant &pDataOUT, QString &pStError) const
{
    pDataOUT = QVariant();
    pStError.clear();
    return Guard(pStError, [&] {
        const TArrayResponse response = GetIKWsOrvadel(false, FURL, Timeout)->Translate(ArrayOf(pDataIN));
        pDataOUT = response.pDataOUT.value_or(QVariantList());
        pStError = response.pStError.value_or(QString());
        return response.Result;
    });
}

int TOrvadelClientObject::Diccionario(const QVariant &pDataIN, QVariant &pDataOUT, QString &pStError) const
{
    pDataOUT = QVariant();
    pStError.clear();
    return Guard(pStError, [&] {
        const TArrayResponse response = GetIKWsOrvadel(false, FURL, Timeout)->Diccionario(ArrayOf(pDataIN));
        pDataOUT = response.pDataOUT.value_or(QVariantList());
        pStError = response.pStError.value_or(QString());
        return response.Result;
    });
}

int TOrvadelClientObject::Especificacion(const QVariant &pDataIN, QVariant &pDataOUT, QString &pStError) const
{
    pDataOUT = QVariantList{QVariant()};
    pStError.clear();
    return Guard(pStError, [&] {
        const QVariantList input = pDataIN.toList();
        if (input.size() < 2)
            throw Error(QStringLiteral("Índice de la lista fuera de los límites (%1)").arg(input.size()));
        const TServiceResponse2 response =
            GetIKWsOrvadel(false, FURL, Timeout)->GetEspecificactionByLenguage(ToText(input[0]), ToText(input[1]));
        if (response.ExitCode != 0)
            return response.ExitCode;
        pDataOUT = QVariantList{response.Especification.value_or(QString())};
        return 0;
    });
}

} // namespace tavrin
