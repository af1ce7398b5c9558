/*
 * Finds a component's owning form through its parent links, and keeps a process-wide design flag
 * beside a per-thread loading count.
 */
#include "platform/core/Component.h"

#include <QVariant>

#include <atomic>

namespace tavrin {
namespace {

constexpr char ownerMark[] = "_tavrin_owner";

std::atomic<bool> designing = false;
// A count, not a flag, so a nested load ending (2 to 1) leaves the outer one active.
thread_local int formsLoading = 0;

} // namespace

QObject *OwnerOf(const QObject &component)
{
    // The search starts at the parent, so a marked form is not its own owner while it has a
    // parent.
    QObject *topmost = const_cast<QObject *>(&component);
    for (QObject *ancestor = component.parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->property(ownerMark).toBool())
            return ancestor;
        topmost = ancestor;
    }
    return topmost;
}

void MarkAsOwner(QObject &form)
{
    form.setProperty(ownerMark, true);
}

bool IsDesignTime()
{
    return designing.load(std::memory_order_relaxed);
}

void SetDesignTime(bool value)
{
    designing.store(value, std::memory_order_relaxed);
}

FormLoading::FormLoading()
{
    ++formsLoading;
}

FormLoading::~FormLoading()
{
    --formsLoading;
}

bool FormLoading::Active()
{
    return formsLoading > 0;
}

} // namespace tavrin
