#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class Tracked;

namespace Detail {

/// What handles point at. Slots are never released, only reused under a new generation.
struct Slot {
    union {
        Tracked* object = nullptr;
        /// While no object holds the slot: the next slot that none holds. No handle reads it, since every handle
        /// to the slot's last object has an older generation.
        Slot* nextUnused;
    };
    std::uint32_t generation = 0;
    bool destroyed = false;
};

[[noreturn]] void ThrowEmptyHandle(bool freed);

}  // namespace Detail

/// A liveness token: whatever derives from it can be held through a `Ref` and can own subscriptions, tasks and
/// tweens, which are dropped once it is freed. A copy has an identity of its own.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    /// True for a husk: destroyed, but not yet freed.
    bool IsDestroyed() const { return slot_->destroyed; }

protected:
    /// From now on handles test false, though they can still be followed.
    void MarkDestroyed() { slot_->destroyed = true; }
    /// For pooled objects: every handle so far behaves as if the object had been freed, and it lives again.
    void RenewIdentity() {
        ++slot_->generation;
        slot_->destroyed = false;
    }

private:
    friend class Handle;
    Detail::Slot* slot_;
};

/// The untyped part of a `Ref`.
class Handle {
public:
    constexpr Handle() = default;
    explicit Handle(const Tracked* object)
        : slot_(object ? object->slot_ : nullptr), generation_(slot_ ? slot_->generation : 0) {}

    /// True while the object is neither destroyed nor freed.
    explicit operator bool() const { return slot_ && slot_->generation == generation_ && !slot_->destroyed; }
    /// True if it never pointed at anything.
    bool IsEmpty() const { return !slot_; }
    /// True if it pointed at an object whose memory is gone.
    bool IsFreed() const { return slot_ && slot_->generation != generation_; }
    /// The object or its husk; null if empty or freed.
    Tracked* Target() const { return slot_ && slot_->generation == generation_ ? slot_->object : nullptr; }

    /// Asks the processor for the slot that following the handle reads, ahead of that.
    void Prefetch() const { __builtin_prefetch(slot_); }

    bool SameAs(const Handle& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
    std::size_t Hash() const { return std::hash<const void*>{}(slot_) ^ generation_; }

private:
    Detail::Slot* slot_ = nullptr;
    std::uint32_t generation_ = 0;
};

/// A copyable handle to a `Tracked` object. It tests false once the object is destroyed, compares and hashes by
/// identity and keeps nothing alive. `->` works on a husk, and throws on an empty or freed handle.
/// `T` may be an interface that the object implements, and may be incomplete where the handle is only stored.
template <class T>
class Ref : public Handle {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* object) : Handle(AsTracked(object)) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& object) : Handle(AsTracked(&object)) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : Handle(other) {}

    /// The object while it lives, else null.
    T* Get() const { return *this ? Cast(Target()) : nullptr; }

    T* operator->() const {
        Tracked* target = Target();
        if (!target) Detail::ThrowEmptyHandle(IsFreed());
        return Cast(target);
    }
    T& operator*() const { return *operator->(); }

    /// The same object as another type; empty if it is none.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Target()));
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return SameAs(other);
    }
    template <class U>
    bool operator==(const U* object) const {
        return SameAs(Handle(AsTracked(object)));
    }
    /// Like `!ref`: a destroyed object equals none.
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class U>
    static const Tracked* AsTracked(const U* object) {
        if constexpr (std::convertible_to<const U*, const Tracked*>) {
            return object;
        } else {
            return dynamic_cast<const Tracked*>(object);
        }
    }

    static T* Cast(Tracked* target) {
        if constexpr (requires { static_cast<T*>(target); }) {
            return static_cast<T*>(target);
        } else {
            return dynamic_cast<T*>(target);
        }
    }
};

template <class T>
Ref(T*) -> Ref<T>;
template <std::derived_from<Tracked> T>
Ref(T&) -> Ref<T>;

/// Names who a callback belongs to. The callback is dropped once that object is freed.
class Owner {
public:
    Owner(const Tracked* object) : handle_(object) {}
    Owner(const Tracked& object) : handle_(&object) {}
    template <class T>
    Owner(const Ref<T>& object) : handle_(object) {}
    Owner(std::nullptr_t) = delete;

    /// For services that live as long as the process, and for tests.
    static Owner RunLong() { return Owner(); }

    bool IsGone() const { return handle_.IsFreed(); }
    bool IsRunLong() const { return handle_.IsEmpty(); }
    Tracked* Target() const { return handle_.Target(); }
    bool operator==(const Owner& other) const { return handle_.SameAs(other.handle_); }

private:
    Owner() = default;
    Handle handle_;
};

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const { return ref.Hash(); }
};
