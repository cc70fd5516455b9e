#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/tracked.h"

namespace Engine {

/// Names one subscription, for those made with a lambda.
using SubscriptionId = std::uint64_t;

/// A list of handlers, called in the order added. A raise walks a snapshot, so handlers may add and remove others.
/// A handler whose owner has been freed is dropped. An exception leaves the raise and reaches the raiser.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    template <std::derived_from<Tracked> T, class Method>
        requires std::is_member_function_pointer_v<Method>
    SubscriptionId Add(T* owner, Method method) {
        return Append(owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }
    SubscriptionId Add(Owner owner, Handler handler) { return Append(owner, {}, std::move(handler)); }

    /// Removes the latest subscription of that owner and method, if there is one.
    template <std::derived_from<Tracked> T, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(T* owner, Method method) {
        if (!entries_) return;
        const auto found = std::find_if(entries_->rbegin(), entries_->rend(), [&](const Entry& entry) {
            return entry.owner == Owner(owner) && entry.method == KeyOf(method);
        });
        if (found != entries_->rend()) Remove(found->id);
    }
    void Remove(SubscriptionId id) {
        if (entries_) std::erase_if(Edit(), [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAll(Owner owner) {
        if (entries_) std::erase_if(Edit(), [&](const Entry& entry) { return entry.owner == owner; });
    }
    void Clear() { entries_.reset(); }

    bool HasHandlers() const {
        return entries_ && std::ranges::any_of(*entries_, [](const Entry& entry) { return !entry.owner.IsGone(); });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const Entries> snapshot = entries_;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) {
            if (!entry.owner.IsGone()) entry.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Raises it with each handler called through `call`, which may catch what one throws so that the rest still run.
    template <class Call>
    void RaiseEach(Call&& call, Args... args) const {
        const std::shared_ptr<const Entries> snapshot = entries_;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) {
            if (!entry.owner.IsGone()) call([&] { entry.handler(args...); });
        }
    }

private:
    using MethodKey = std::array<std::uintptr_t, 2>;
    struct Entry {
        SubscriptionId id;
        Owner owner;
        MethodKey method;
        Handler handler;
    };
    using Entries = std::vector<Entry>;

    template <class Method>
    static MethodKey KeyOf(Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    SubscriptionId Append(Owner owner, MethodKey method, Handler handler) {
        Entries& entries = Edit();
        std::erase_if(entries, [](const Entry& entry) { return entry.owner.IsGone(); });
        entries.push_back({++lastId_, owner, method, std::move(handler)});
        return lastId_;
    }

    /// The list, copied first if a raise is walking it.
    Entries& Edit() {
        if (!entries_) {
            entries_ = std::make_shared<Entries>();
        } else if (entries_.use_count() > 1) {
            entries_ = std::make_shared<Entries>(*entries_);
        }
        return *entries_;
    }

    std::shared_ptr<Entries> entries_;
    SubscriptionId lastId_ = 0;
};

}  // namespace Engine
