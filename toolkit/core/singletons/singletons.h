#pragma once

// Three bases that give a behaviour one instance for the whole process. Each is derived from over the class itself:
// `class Music : public GlobalSingletonBehaviour<Music>`. They hand out scene objects, so use them on the main thread.

#include <atomic>
#include <concepts>
#include <mutex>
#include <typeinfo>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

struct ObjectDisposedError : InvalidOperationError {
    using InvalidOperationError::InvalidOperationError;
};

/// The options of a `BehaviourSingleton`. A class declares its own as `static constexpr ... kSingleton`.
struct BehaviourSingletonAttribute {
    /// Search active objects only.
    bool OnlyActive = false;
    /// Make the instance when none is found.
    bool AutoCreate = false;
    /// Let an instance that was made outlive scene loads.
    bool KeepAcrossSceneLoads = false;
};

namespace SingletonDetail {

Ref<Component> LoadGlobal(const TypeInfo& type);
Ref<Component> FindOrMakePersistent(const TypeInfo& type);
[[noreturn]] void ThrowDisposed(const std::type_info& type);

/// What a `BehaviourSingleton` keeps for its class.
struct Registration {
    /// Held while the instance is found, made or set, so that a reading on another thread does not race with it.
    std::recursive_mutex lockObject;
    Ref<Component> instance;
    bool wasSearched = false;

    Ref<Component> Get(const TypeInfo& type, BehaviourSingletonAttribute attribute);
    void Set(Ref<Component> value, const std::type_info& type);
};

}  // namespace SingletonDetail

/// The base of app-wide services. The instance is found in the scenes or made under a shared persistent parent, and a
/// second object of the class destroys itself.
template <class T>
class GlobalSingletonBehaviour : public Behaviour {
public:
    static Ref<T> instance() {
        if (instance_ || destroyed_) return instance_;
        const Ref<T> loaded = SingletonDetail::LoadGlobal(TypeOf<T>()).template As<T>();
        static_cast<GlobalSingletonBehaviour&>(*loaded).Register();
        return loaded;
    }
    static void SetInstance(Ref<T> value) { instance_ = value; }
    /// Whether there is one already. Unlike `instance` this makes none, so it suits hooks that run at quit.
    static bool HasInstance() { return static_cast<bool>(instance_); }

    using Behaviour::Run;
    /// Makes sure of the instance, and gives whether there is one.
    template <std::same_as<bool> Flag = bool>
    static bool Run(Flag forceActivateObject = false) {
        const Ref<T> current = instance();
        if (current && forceActivateObject) current->sceneObject->SetActive(true);
        return static_cast<bool>(current);
    }

    /// Destroys the instance's scene object, or only the component. The next `instance` after that makes a new one.
    static void Release(bool justComponent = false) {
        if (!instance_ || destroyed_) return;
        Destroy(justComponent ? Handle(instance_) : Handle(instance_->sceneObject));
    }

protected:
    /// Once, when this object becomes the instance; and when the instance is destroyed. Neither runs for a duplicate.
    virtual void DoAwake() {}
    virtual void DoDestroy() {}

private:
    void OnCreated() final { Register(); }

    void OnDestroyed() final {
        if (destroyed_ || !instance_.SameAs(Handle(this))) return;
        destroyed_ = true;
        Guard([this] { return Path(); }, [this] { DoDestroy(); });
        instance_ = nullptr;
        destroyed_ = false;
    }

    void Register() {
        if (std::exchange(awaken_, true)) return;
        if (instance_ && !instance_.SameAs(Handle(this))) return Destroy(sceneObject);
        instance_ = static_cast<T*>(this);
        DoAwake();
    }

    static inline Ref<T> instance_;
    /// True only while `DoDestroy` runs.
    static inline bool destroyed_ = false;
    bool awaken_ = false;
};

/// The instance is found or made on first use. Once any object of the class has been destroyed, asking for it throws.
/// A class that overrides `OnDestroyed` calls this one too.
template <class T>
class SingletonBehaviour : public Behaviour {
public:
    static Ref<T> Instance() {
        if (applicationIsQuitting_) SingletonDetail::ThrowDisposed(typeid(T));
        const std::scoped_lock lock(lock_);
        if (!instance_) instance_ = SingletonDetail::FindOrMakePersistent(TypeOf<T>()).template As<T>();
        return instance_;
    }

protected:
    void OnDestroyed() override { applicationIsQuitting_ = true; }

private:
    static inline std::recursive_mutex lock_;
    static inline Ref<T> instance_;
    static inline std::atomic<bool> applicationIsQuitting_ = false;
};

/// The first object of the class that is created or enabled becomes the instance; a later one is reported and ignored.
/// A class that overrides `OnCreated` or `OnEnabled` calls these too.
template <class T>
class BehaviourSingleton : public Behaviour {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{};

    /// None when the options find and make none, and once the app has begun to quit.
    static Ref<T> Instance() { return registration_.Get(TypeOf<T>(), T::kSingleton).template As<T>(); }

protected:
    static void SetInstance(Ref<T> value) { registration_.Set(value, typeid(T)); }

    void OnCreated() override { SetInstance(static_cast<T*>(this)); }
    void OnEnabled() override { SetInstance(static_cast<T*>(this)); }

private:
    static inline SingletonDetail::Registration registration_;
};

}  // namespace Zelk::ToolKit
