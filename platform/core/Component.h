#pragma once

#include "platform/core/Export.h"

#include <QList>
#include <QObject>

namespace tavrin {

// A component is any QObject; its name is its object name.

/// The form or module that a component belongs to: its nearest ancestor marked as an owner, else its topmost one.
[[nodiscard]] TAVRIN_API QObject *OwnerOf(const QObject &component);
TAVRIN_API void MarkAsOwner(QObject &form);

/// The components of one type that belong to `owner`, however deep in its panels, but not those of its dialogs.
template <typename Type>
[[nodiscard]] QList<Type *> ComponentsOf(const QObject &owner)
{
    QList<Type *> found;
    for (QObject *child : owner.findChildren<QObject *>()) {
        if (auto *component = dynamic_cast<Type *>(child); component && OwnerOf(*child) == &owner)
            found.append(component);
    }
    return found;
}

/// A new component with its name set, owned by `parent`.
template <typename Type, typename Parent>
Type *Named(const QString &name, Parent *parent)
{
    auto *component = new Type(parent);
    component->setObjectName(name);
    return component;
}

/// Whether this process is the form designer, where components show themselves but do no work.
[[nodiscard]] TAVRIN_API bool IsDesignTime();
TAVRIN_API void SetDesignTime(bool designing);

/// Lives while a stored form is read. Setters then only store, since the other properties may not be set yet.
class TAVRIN_API FormLoading {
public:
    FormLoading();
    ~FormLoading();
    Q_DISABLE_COPY_MOVE(FormLoading)

    [[nodiscard]] static bool Active();
};

} // namespace tavrin
