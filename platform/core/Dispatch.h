#pragma once

#include "platform/core/Export.h"

#include <QVariant>

namespace tavrin {

/// An object whose methods are called by name, in this process or in another.
class TAVRIN_API Dispatch {
public:
    virtual ~Dispatch() = default;

    /// Names are compared without regard to case. Every argument is passed by reference: the method may replace it.
    virtual QVariant Invoke(const QString &method, QVariantList &arguments) = 0;

    /// For a method whose arguments bring nothing back.
    QVariant Call(const QString &method, QVariantList arguments = {}) { return Invoke(method, arguments); }
};

} // namespace tavrin
