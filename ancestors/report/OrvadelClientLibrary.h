#pragma once

#include "platform/core/Export.h"

#include <QObject>
#include <QVariant>

namespace tavrin {

/// The translation service as the screens call it: each call binds the service at `URL`, makes one request and turns
/// every failure into a result code and a Spanish text, so that nothing a service does stops a screen.
///
/// Results: 0 done; 1 the call failed (the text says why: unreachable, no answer in time, a fault, an answer that is
/// not XML or not the operation's); any other value is the service's own refusal.
class TAVRIN_API TOrvadelClientObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString URL MEMBER FURL)

public:
    explicit TOrvadelClientObject(QObject *owner = nullptr);

    QString FURL;
    /// How long a call may wait for the service, in milliseconds: key "Espera" of section "ORVADEL" of textos.ini,
    /// 8 seconds when it is not set.
    int Timeout;

    /// The input's items go out as they are; the output is the service's array.
    int Traducir(const QVariant &pDataIN, QVariant &pDataOUT, QString &pStError) const;
    int Diccionario(const QVariant &pDataIN, QVariant &pDataOUT, QString &pStError) const;
    /// Input [language code, program code]; output [the program's texts in that language, as JSON].
    int Especificacion(const QVariant &pDataIN, QVariant &pDataOUT, QString &pStError) const;

    [[nodiscard]] static int ConfiguredTimeout();
};

} // namespace tavrin
