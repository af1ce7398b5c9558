#pragma once

#include "platform/core/Export.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tavrin {

/// Keeps a handler chained onto an event for as long as it lives. It may die before or after the event.
class EventHook {
public:
    EventHook() = default;
    explicit EventHook(std::shared_ptr<void> link) : link_(std::move(link)) {}
    EventHook(EventHook &&) = default;
    EventHook &operator=(EventHook &&) = default;

    void Release() { link_.reset(); }
    explicit operator bool() const { return link_ != nullptr; }

private:
    std::shared_ptr<void> link_;
};

/// An assignable handler, which may throw to veto what is being announced, and the hooks chained onto it.
/// Assigning replaces the handler only; the hooks stay. A handler may leave out all the arguments.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Receives what was installed before it, and decides whether and when that runs.
    using Wrapper = std::function<void(const Handler &earlier, Args...)>;

    Event() = default;
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    template <typename Callable>
    Event &operator=(Callable handler)
    {
        handler_ = Adapt(std::move(handler));
        return *this;
    }

    /// The assigned handler, without the hooks.
    [[nodiscard]] const Handler &Assigned() const { return handler_; }

    /// Chains a handler that runs after everything installed so far.
    template <typename Callable>
    [[nodiscard]] EventHook Hook(Callable handler)
    {
        return Wrap([own = Adapt(std::move(handler))](const Handler &earlier, Args... args) {
            earlier(args...);
            own(args...);
        });
    }

    [[nodiscard]] EventHook Wrap(Wrapper wrapper)
    {
        std::erase_if(links_, [](const Link &link) { return link.expired(); });
        auto link = std::make_shared<Wrapper>(std::move(wrapper));
        links_.push_back(link);
        return EventHook(std::move(link));
    }

    /// Whether anybody listens.
    explicit operator bool() const
    {
        for (const Link &link : links_) {
            if (!link.expired())
                return true;
        }
        return handler_ != nullptr;
    }

    void operator()(Args... args) const
    {
        if (!handler_ && links_.empty())
            return;
        // A handler may reassign, unhook or destroy this event while it runs.
        const Handler handler = handler_;
        const std::vector<Link> links = links_;
        Run(handler, links, links.size(), args...);
    }

private:
    using Link = std::weak_ptr<Wrapper>;

    template <typename Callable>
    static Handler Adapt(Callable handler)
    {
        if constexpr (std::is_constructible_v<Handler, Callable>)
            return handler;
        else
            return [own = std::move(handler)](Args...) mutable { own(); };
    }

    static void Run(const Handler &handler, const std::vector<Link> &links, std::size_t count, Args... args)
    {
        for (; count > 0; --count) {
            if (const auto wrapper = links[count - 1].lock())
                return (*wrapper)([&](Args... passed) { Run(handler, links, count - 1, passed...); }, args...);
        }
        if (handler)
            handler(args...);
    }

    Handler handler_;
    std::vector<Link> links_;
};

} // namespace tavrin
