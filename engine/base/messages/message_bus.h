#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/base/event.h"

/// Named messages between parts of the app that do not know each other. Main thread only.
///
/// A listener hears a message only when the number and types of the arguments are its own. Any text counts as a
/// `std::string` and a pointer to a tracked object as a `Ref`. Listeners are called in the order added, and dropped
/// once their owner is freed.
///
///     MessageBus::AddListener("LevelWon", this, &Score::OnLevelWon);
///     MessageBus::Broadcast("LevelWon", stars);
namespace Engine::MessageBus {

/// The listeners that one name has for one list of argument types.
class Channel {
public:
    virtual ~Channel() = default;
    virtual bool HasListener() const = 0;
    virtual void Remove(SubscriptionId id) = 0;
    virtual void Clear() = 0;
};

/// Names one listener, for those added with a lambda. An empty or stale one is harmless.
struct Subscription {
    Channel* channel = nullptr;
    SubscriptionId id = 0;
};

namespace Internal {

template <class T>
struct Canonical {
    using Type = std::conditional_t<std::is_convertible_v<T, std::string_view>, std::string, T>;
};
template <std::derived_from<Tracked> T>
struct Canonical<T*> {
    using Type = Ref<T>;
};

/// The type under which an argument travels.
template <class T>
using Carried = typename Canonical<std::decay_t<T>>::Type;

template <class... Args>
struct TypedChannel final : Channel {
    Event<const Args&...> listeners;

    bool HasListener() const override { return listeners.HasHandlers(); }
    void Remove(SubscriptionId id) override { listeners.Remove(id); }
    void Clear() override { listeners.Clear(); }
};

/// Channels are never freed, so that a listener may remove its entry while it is being called.
Channel* FindChannel(std::string_view name, std::type_index type);
Channel& AddChannel(std::string_view name, std::type_index type, std::unique_ptr<Channel> channel);

template <class... Args>
auto* Find(std::string_view name) {
    using Typed = TypedChannel<Carried<Args>...>;
    return static_cast<Typed*>(FindChannel(name, typeid(Typed)));
}

template <class... Args>
auto& Open(std::string_view name) {
    using Typed = TypedChannel<Carried<Args>...>;
    Typed* found = Find<Args...>(name);
    return found ? *found : static_cast<Typed&>(AddChannel(name, typeid(Typed), std::make_unique<Typed>()));
}

}  // namespace Internal

template <std::derived_from<Tracked> T, class Class, class... Args>
Subscription AddListener(std::string_view name, T* owner, void (Class::*method)(Args...)) {
    auto& channel = Internal::Open<Args...>(name);
    return {&channel, channel.listeners.Add(owner, method)};
}

/// The argument types are spelled out: `AddListener<int>("LevelWon", this, [](int stars) { ... })`.
template <class... Args, std::invocable<const Internal::Carried<Args>&...> Handler>
Subscription AddListener(std::string_view name, Owner owner, Handler handler) {
    auto& channel = Internal::Open<Args...>(name);
    return {&channel, channel.listeners.Add(owner, std::move(handler))};
}

template <std::derived_from<Tracked> T, class Class, class... Args>
void RemoveListener(std::string_view name, T* owner, void (Class::*method)(Args...)) {
    if (auto* channel = Internal::Find<Args...>(name)) channel->listeners.Remove(owner, method);
}
void RemoveListener(const Subscription& subscription);

/// Removes every listener of the name.
void RemoveEntry(std::string_view name);

/// Whether anybody listens under the name, whatever the arguments.
bool HasListener(std::string_view name);

/// Does nothing when nobody listens. A listener's exception reaches the sender.
template <class... Args>
void Broadcast(std::string_view name, const Args&... args) {
    if (auto* channel = Internal::Find<const Args&...>(name)) {
        channel->listeners.Raise(Internal::Carried<const Args&>(args)...);
    }
}

}  // namespace Engine::MessageBus
