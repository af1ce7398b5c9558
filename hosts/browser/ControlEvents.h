#pragma once

#include "platform/core/Dispatch.h"

#include <QObject>

namespace tavrin {

/// The container's sink of the control's events: each one becomes a signal that the page hears by name.
class ControlEvents : public QObject, public Dispatch {
    Q_OBJECT

public:
    using QObject::QObject;
    QVariant Invoke(const QString &name, QVariantList &arguments) override;

Q_SIGNALS:
    void Raised(const QString &name, const QVariantList &arguments);
};

} // namespace tavrin
