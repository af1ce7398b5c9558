#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace tavrin {

class PageView;

/// What the page's script reaches of the control through the web channel, under the name "control". Every call
/// answers {"valor": ...} or, when the control raised an error, {"error": text}; the page's wrapper turns the latter
/// into a refused promise. A page of another origin than the configured one reaches nothing.
///
/// Reads answer through methods: the channel's copies of properties would be stale.
class PageBridge : public QObject {
    Q_OBJECT

public:
    explicit PageBridge(PageView &view);

    /// Assigns the member of that name, a trigger included.
    Q_INVOKABLE QVariantMap asignar(const QString &nombre, const QVariant &valor);
    /// Reads the member of that name.
    Q_INVOKABLE QVariantMap leer(const QString &nombre);
    /// Calls the method of that name.
    Q_INVOKABLE QVariantMap llamar(const QString &nombre, const QVariantList &argumentos);
    /// Where the page's placeholder element stands now, in the page's own pixels from the top left of its view.
    Q_INVOKABLE void colocar(double x, double y, double ancho, double alto);

Q_SIGNALS:
    /// An event of the control, by name.
    void evento(const QString &nombre, const QVariantList &argumentos);

private:
    QVariantMap Answer(const std::function<QVariant()> &call);

    PageView &view_;
};

} // namespace tavrin
