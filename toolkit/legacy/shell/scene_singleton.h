#pragma once

// The singleton bases of the older toolkit layers.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/core/extensions/string_extensions.h"

namespace Zelk::ToolKit {

/// A scene behaviour of which the first created object is the instance; one is made on demand, in the current scene,
/// when none is found. Derive over the class itself: `class Music : public SceneSingleton<Music>`. Main thread only.
template <class T>
class SceneSingleton : public Behaviour {
public:
    static Ref<T> Instance() {
        if (instance_) return instance_;
        instance_ = FindObjectOfType<T>();
        if (instance_) return instance_;
        const std::string& name = TypeOf<T>().name;
        Log::Warning(StringExtensions::WithTime("No instance of " + name + ", a temporary one is created."));
        instance_ = SceneObject::Create("Temp Instance of " + name)->template AddComponent<T>();
        if (!instance_) Log::Error(StringExtensions::WithTime("Problem during the creation of " + name));
        return instance_;
    }

    /// Forgets the instance; the next `Instance` looks again.
    virtual void Release() { instance_ = nullptr; }

protected:
    /// Runs once, when this object becomes the instance. A later object of the class is left alone.
    virtual void Init() {}

    /// A class that overrides these calls them too.
    void OnCreated() override {
        if (instance_) return;
        instance_ = static_cast<T*>(this);
        Init();
    }
    void OnApplicationQuit() override { instance_ = nullptr; }

private:
    static inline Ref<T> instance_;
};

/// A plain object made on first use, from any thread.
template <class T>
class TolvObjectSingleton {
public:
    static T& Instance() {
        T* current = instance_.load(std::memory_order_seq_cst);
        if (current) return *current;
        const std::lock_guard lock(syncRoot_);
        if (!holder_) {
            holder_ = std::make_unique<T>();
            instance_.store(holder_.get(), std::memory_order_seq_cst);
        }
        return *holder_;
    }
    /// The next `Instance` makes a new one. The old one is kept, since a caller may still hold it.
    static void Release() {
        const std::lock_guard lock(syncRoot_);
        instance_.store(nullptr, std::memory_order_seq_cst);
        if (holder_) retired_.push_back(std::move(holder_));
    }

protected:
    TolvObjectSingleton() = default;

private:
    static inline std::mutex syncRoot_;
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::unique_ptr<T> holder_;
    static inline std::vector<std::unique_ptr<T>> retired_;
};

}  // namespace Zelk::ToolKit
