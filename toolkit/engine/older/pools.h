#pragma once

#include <any>
#include <cmath>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/type_name.h"
#include "toolkit/engine/older/behaviour_singleton.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

template <class T = void>
class Pool;

/// What all pools share: the numbers that the manager's hints and its decay step work with.
template <>
class Pool<void> {
public:
    /// The decaying peak of the share of the surplus in use, and the peak at which the unused surplus is cut.
    float decayingMaximum = 0;
    float decayThreshold = 0;
    /// The most objects taken at once since the last reset.
    int requiredCapacity = 0;
    std::string name;
    /// Destroy all objects when the manager goes, and forget the pool then too.
    bool autoClear = false;
    bool autoUnregister = false;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    virtual ~Pool();

    virtual int capacity() const = 0;
    virtual void set_capacity(int value) = 0;
    /// Seconds in which the surplus peak halves; 0 or less for none.
    virtual float decay() const = 0;
    virtual void set_decay(float value) = 0;
    /// A negative number is all of them.
    virtual void Clear(int n_inactive, int n_active) = 0;
    virtual int count() const = 0;
    virtual int countActive() const = 0;

    void RequiredCapacity_Update() { requiredCapacity = std::max(requiredCapacity, countActive()); }
    void RequiredCapacity_Reset() { requiredCapacity = 0; }
    void RequiredCapacity_Log(bool reset) {}
};

/// Registers every pool, applies the hints to pools by name and lets the surplus of decaying pools shrink away. It
/// belongs to its scene; the next pool that needs it makes another.
class PoolManager final : public BehaviourSingleton<PoolManager> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{.OnlyActive = true, .AutoCreate = true};

    struct Hint {
        int Capacity = 0;
        bool CapacityIsSet = false;
        float Decay = 0;
        bool DecayIsSet = false;
        bool Clear = false;
        bool ClearIsSet = false;

        /// "capacity=16, decay=2, clear=true": keys in any case, a value that does not parse unsets its key.
        void Parse(std::string_view s);
        std::string ToString() const;
        static void Describe(Type<Hint>& type);
    };

    /// Lines of "name: key=value, ..." or, without a name, of what every named line starts from.
    std::vector<std::string> Hints;
    /// For pools without a hint of their own.
    Hint global_hint;

    static void Describe(Type<PoolManager>& type);

    static void Register(Pool<>& pool);
    static void Unregister(Pool<>& pool);
    static void RegisterDecay(Pool<>& pool);
    static const std::unordered_set<Pool<>*>& Pools();
    static const std::unordered_set<Pool<>*>& DecayingPools();
    /// Makes sure there is a manager in the current scene.
    static void Ensure();

    void AddHint(std::string_view s);
    Hint GetHint(const std::string& poolName);
    void ApplyHint(Pool<>& pool);
    static void ApplyHint(Pool<>& pool, const Hint& hint);
    std::vector<Pool<>*> FindPools(const std::string& poolName) const;
    Hint ParseHint(std::string_view s, std::optional<std::string>& hintName);

    /// The decay step, which runs every frame.
    static void Decay(float deltaTime);

private:
    void OnCreated() override;
    void Update() override { Decay(Time::Delta()); }
    void OnDestroyed() override;
    void InitHintsMap();

    Hint default_hint_;
    std::optional<std::unordered_map<std::string, Hint>> hints_map_;
};

/// A pool of reusable objects, made, prepared, put away and destroyed by its owner's gate. `T` is a handle that tests
/// false for none. Every operation holds the pool's lock, and the gate is called inside it.
template <class T>
class Pool final : public Pool<> {
public:
    class Gate {
    public:
        virtual ~Gate() = default;
        /// A plain take and preallocation pass no arguments.
        virtual T Create(const std::any& args) = 0;
        /// Readies an object. Unless forced it may decline with none, as the object does not suit the arguments;
        /// forced, it gives a usable object, this one or its replacement.
        virtual T Show(T obj, const std::any& args, bool force) = 0;
        virtual void Destroy(T obj) {}
        virtual void Hide(T obj) {}
    };

    /// A negative `capacity` sets it without making objects. The name is the type's without one.
    Pool(Gate& gate, std::string poolName = {}, int capacity = 0, float decay = 0, bool clear = false,
         bool fast = false, float threshold = 0)
        : gate_(gate) {
        name = poolName.empty() ? QualifiedName(typeid(T)) : std::move(poolName);
        set_decay(decay);
        set_capacity(capacity);
        autoClear = clear;
        set_fastSearch(fast);
        decayThreshold = threshold;
        PoolManager::Register(*this);
    }

    int capacity() const override { return capacity_; }
    void set_capacity(int value) override {
        const std::scoped_lock lock(lock_);
        capacity_ = std::abs(value);
        const int missing = capacity_ - count();
        if (missing >= 1 && value > 0) Preallocate(missing);
        if (missing < 0 && decay() <= 0) Clear(-missing, 0);
    }
    float decay() const override { return decay_; }
    void set_decay(float value) override {
        decay_ = value;
        PoolManager::RegisterDecay(*this);
    }
    int count() const override {
        const std::scoped_lock lock(lock_);
        return static_cast<int>(active_.size() + inactive_.size());
    }
    int countActive() const override {
        const std::scoped_lock lock(lock_);
        return static_cast<int>(active_.size());
    }

    bool fastSearch() const {
        const std::scoped_lock lock(lock_);
        return activeMap_.has_value();
    }
    void set_fastSearch(bool on) {
        const std::scoped_lock lock(lock_);
        if (!on) {
            activeMap_.reset();
        } else if (!activeMap_) {
            activeMap_.emplace();
            for (auto node = active_.begin(); node != active_.end(); ++node) activeMap_->emplace(*node, node);
        }
    }

    void Preallocate(int n) {
        const std::scoped_lock lock(lock_);
        for (; n > 0; --n) inactive_.push_back(gate_.Create({}));
    }

    /// The object that has waited longest.
    T Take() {
        PoolManager::Ensure();
        const std::scoped_lock lock(lock_);
        if (inactive_.empty()) {
            Activate(inactive_.emplace(inactive_.end(), gate_.Create({})));
        } else {
            Activate(inactive_.begin());
        }
        const T& taken = active_.back();
        gate_.Show(taken, {}, false);
        return taken;
    }

    /// The first waiting object that suits the arguments, else the longest waiting one made to suit them.
    T Take(const std::any& args) {
        PoolManager::Ensure();
        const std::scoped_lock lock(lock_);
        if (inactive_.empty()) {
            Activate(inactive_.emplace(inactive_.end(), gate_.Create(args)));
            gate_.Show(active_.back(), args, true);
            return active_.back();
        }
        for (auto node = inactive_.begin(); node != inactive_.end(); ++node) {
            if (gate_.Show(*node, args, false)) {
                Activate(node);
                return active_.back();
            }
        }
        const auto first = inactive_.begin();
        *first = gate_.Show(*first, args, true);
        Activate(first);
        return active_.back();
    }

    /// None once the pool has it back; the object itself if the pool never gave it out.
    T Release(T obj) {
        if (!obj) return {};
        PoolManager::Ensure();
        const std::scoped_lock lock(lock_);
        const auto node = FindActive(obj);
        if (node == active_.end()) return obj;
        Forget(node);
        if (decay() <= 0 && capacity_ < count()) {
            gate_.Destroy(obj);
            active_.erase(node);
        } else {
            gate_.Hide(obj);
            inactive_.splice(inactive_.end(), active_, node);
        }
        return {};
    }

    /// The most recently returned go first.
    void Clear(int n_inactive, int n_active) override {
        const std::scoped_lock lock(lock_);
        for (; !inactive_.empty() && n_inactive != 0; --n_inactive) {
            gate_.Destroy(inactive_.back());
            inactive_.pop_back();
        }
        if (n_active >= 0) return;
        while (!active_.empty()) {
            Forget(std::prev(active_.end()));
            gate_.Destroy(active_.back());
            active_.pop_back();
        }
    }

    /// The taken objects, oldest first, with the lock held throughout.
    template <class Visit>
    void Taken(const Visit& visit) const {
        const std::scoped_lock lock(lock_);
        for (const T& obj : active_) visit(obj);
    }

private:
    using Node = typename std::list<T>::iterator;

    void Activate(Node node) {
        active_.splice(active_.end(), inactive_, node);
        if (activeMap_) activeMap_->emplace(active_.back(), std::prev(active_.end()));
    }
    void Forget(Node node) {
        if (activeMap_) activeMap_->erase(*node);
    }
    Node FindActive(const T& obj) {
        if (activeMap_) {
            const auto found = activeMap_->find(obj);
            return found == activeMap_->end() ? active_.end() : found->second;
        }
        for (auto node = active_.end(); node != active_.begin();) {
            if (*--node == obj) return node;
        }
        return active_.end();
    }

    Gate& gate_;
    int capacity_ = 0;
    float decay_ = 0;
    std::list<T> active_;
    std::list<T> inactive_;
    std::optional<std::unordered_map<T, Node>> activeMap_;
    mutable std::recursive_mutex lock_;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
