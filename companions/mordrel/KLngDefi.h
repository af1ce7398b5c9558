#pragma once

#include "platform/core/Export.h"

#include <QJsonObject>
#include <QObject>

namespace tavrin {

/// The language component: it holds the texts of one language and puts its texts on a form or a data module.
///
/// The texts are a JSON object {"textos": {"<object name>": "text", "<object name>.hint": "hint", ...}}: a form
/// or window named there takes the text as its title, a button, label, action, menu or group box as its caption.
/// The first translation of an object keeps the texts it was designed with, so that later texts that do not name it,
/// or empty ones, put them back.
class TAVRIN_API TKLngDefi : public QObject {
    Q_OBJECT

public:
    explicit TKLngDefi(QObject *owner = nullptr);

    /// Loads the texts of a language; an empty text is the design's own language. Raises a conversion error for a text
    /// that is not such an object, and keeps the texts it had.
    void SetJsonText(const QString &text);
    [[nodiscard]] const QString &JsonText() const { return json_; }

    /// The form, or the data module, and every object it owns.
    void Translate(QObject &target) const;

private:
    void Apply(QObject &object) const;

    QString json_;
    QJsonObject texts_;
};

} // namespace tavrin
