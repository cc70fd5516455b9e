#pragma once

// Pools of expensive things, such as textures and pixel grids, reused rather than made again, and the manager that
// tunes them by name and shrinks them as they go unused.

#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/type_name.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Coloring {

class PoolManager;

/// What every pool has: the manager reaches pools by this.
class Pool {
public:
    virtual ~Pool() = default;
    float decayingMaximum = 1;
    float decayThreshold = 0.75f;
    int requiredCapacity = 0;
    std::string name;
    /// Emptied when the manager goes.
    bool autoClear = true;
    /// Emptied and forgotten when the manager goes.
    bool autoUnregister = false;

    virtual int capacity() const = 0;
    virtual void setCapacity(int value) = 0;
    virtual float decay() const = 0;
    virtual void setDecay(float value) = 0;
    virtual int count() const = 0;
    virtual int countActive() const = 0;
    /// Destroys free items, so many or all when negative; then all taken ones when `activeCount` is negative.
    virtual void Clear(int inactiveCount, int activeCount) = 0;

    void RequiredCapacity_Update() { requiredCapacity = std::max(requiredCapacity, countActive()); }
    void RequiredCapacity_Reset() { requiredCapacity = 0; }
    void RequiredCapacity_Log(bool reset = false) {}
};

/// Hands out free items or makes new ones through its gate, and takes them back.
template <class T>
class TypedPool final : public Pool {
public:
    using Item = std::shared_ptr<T>;
    using Args = std::optional<std::vector<int>>;
    /// The hooks of one kind of item.
    struct Gate {
        virtual ~Gate() = default;
        virtual Item Create(const Args& args) = 0;
        /// The item when it suits the arguments; without `force`, none when it does not; with `force`, one that suits.
        virtual Item Show(Item item, const Args& args, bool force) { return item; }
        virtual void Destroy(const Item& item) {}
        virtual void Hide(const Item& item) {}
    };

    /// Without a name the pool is named after its item type. A negative capacity sets it without making items.
    explicit TypedPool(std::shared_ptr<Gate> gate, std::string poolName = {}, int capacity = 0, float decay = 0,
                       bool clear = true, bool fast = false, float threshold = 0.75f);
    ~TypedPool() override;

    Item Take(const Args& args = std::nullopt);
    /// None when the item was this pool's, else the item itself.
    Item Release(Item item);
    void Preallocate(int n);

    int capacity() const override;
    void setCapacity(int value) override;
    float decay() const override { return _decay; }
    void setDecay(float value) override;
    int count() const override;
    int countActive() const override;
    void Clear(int inactiveCount, int activeCount) override;

    /// Whether a release finds its item through a map rather than by walking the taken ones.
    bool fastSearch() const;
    void setFastSearch(bool on);
    /// The taken items, oldest first; the pool stays locked from the first step until the walk ends or is dropped.
    LazySequence<Item> Taken();

private:
    using Node = typename std::list<Item>::iterator;
    static Generator<Item> WalkTaken(TypedPool* pool);
    void Activate(Node node);
    Node FindActive(const Item& item);

    mutable std::recursive_mutex lock_;
    std::shared_ptr<Gate> gate_;
    int _capacity = 0;
    float _decay = 0;
    std::list<Item> active;
    std::list<Item> inactive;
    std::optional<std::map<const T*, Node>> active_map;
};

/// A pool's settings from a line of `Hints`: only those that the line sets.
struct PoolHint {
    int Capacity = 0;
    bool CapacityIsSet = false;
    float Decay = 0;
    bool DecayIsSet = false;
    bool Clear = false;
    bool ClearIsSet = false;
    /// "capacity=3, decay=1.5, clear=true", any case and spacing; a value that does not parse unsets its setting.
    void Parse(std::string_view text);
    std::string ToString() const;
};

/// Tunes pools by their names from `Hints` ("name: capacity=2, decay=3, clear=false"; a line without a name sets the
/// defaults of the named lines after it), and every frame shrinks the pools that are larger than they need to be.
class PoolManager final : public Behaviour {
public:
    using Hint = PoolHint;

    std::vector<std::string> Hints;

    static void Describe(Type<PoolManager>& type);
    /// The active one, made when there is none.
    static Ref<PoolManager> Instance();
    static void Register(Pool& pool);
    static void Unregister(Pool& pool);
    static void RegisterDecay(Pool& pool);
    /// Every pool there is, and those that shrink over time.
    static const std::vector<Pool*>& Pools();
    static const std::vector<Pool*>& DecayingPools();
    /// The pools of that name.
    static std::vector<Pool*> FindPools(const std::string& name);

    PoolHint ParseHint(std::string_view text, std::string& name);
    /// Parses every line of `Hints`.
    void ParseHints();
    void AddHint(std::string_view text);
    PoolHint GetHint(const std::string& name);
    static void ApplyHint(Pool& pool, const PoolHint& hint);
    /// One decay step of so many seconds over the decaying pools.
    static void Decay(float seconds);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void Update() override;
    void InitHintsMap();

    PoolHint default_hint;
    std::optional<std::map<std::string, PoolHint>> hints_map;
};

template <class T>
TypedPool<T>::TypedPool(std::shared_ptr<Gate> gate, std::string poolName, int capacity, float decay, bool clear,
                        bool fast, float threshold)
    : gate_(std::move(gate)) {
    name = poolName.empty() ? QualifiedName(typeid(T)) : std::move(poolName);
    setDecay(decay);
    setCapacity(capacity);
    autoClear = clear;
    setFastSearch(fast);
    decayThreshold = threshold;
    PoolManager::Register(*this);
}

template <class T>
TypedPool<T>::~TypedPool() {
    PoolManager::Unregister(*this);
}

template <class T>
typename TypedPool<T>::Item TypedPool<T>::Take(const Args& args) {
    PoolManager::Instance();
    const std::scoped_lock guard(lock_);
    Item item;
    if (!inactive.empty()) {
        auto chosen = inactive.begin();
        if (args) {
            chosen = inactive.end();
            for (auto it = inactive.begin(); it != inactive.end(); ++it) {
                if (gate_->Show(*it, args, false)) {
                    chosen = it;
                    break;
                }
            }
            if (chosen == inactive.end()) {
                chosen = inactive.begin();
                *chosen = gate_->Show(*chosen, args, true);
            }
        } else {
            gate_->Show(*chosen, args, false);
        }
        item = *chosen;
        Activate(chosen);
    } else {
        item = gate_->Create(args);
        Activate(inactive.insert(inactive.end(), item));
        gate_->Show(item, args, args.has_value());
    }
    RequiredCapacity_Update();
    return item;
}

template <class T>
typename TypedPool<T>::Item TypedPool<T>::Release(Item item) {
    if (!item) return nullptr;
    PoolManager::Instance();
    const std::scoped_lock guard(lock_);
    const Node found = FindActive(item);
    if (found == active.end()) return item;
    if (active_map) active_map->erase(item.get());
    if (_decay <= 0 && count() > _capacity) {
        gate_->Destroy(item);
        active.erase(found);
    } else {
        gate_->Hide(item);
        inactive.splice(inactive.end(), active, found);
    }
    return nullptr;
}

template <class T>
void TypedPool<T>::Preallocate(int n) {
    const std::scoped_lock guard(lock_);
    for (int i = 0; i < n; ++i) inactive.push_back(gate_->Create(std::nullopt));
}

template <class T>
int TypedPool<T>::capacity() const {
    const std::scoped_lock guard(lock_);
    return _capacity;
}

template <class T>
void TypedPool<T>::setCapacity(int value) {
    const std::scoped_lock guard(lock_);
    _capacity = std::abs(value);
    const int d = _capacity - count();
    if (d >= 1 && value > 0) Preallocate(d);
    if (d < 0 && _decay <= 0) Clear(-d, 0);
}

template <class T>
void TypedPool<T>::setDecay(float value) {
    _decay = value;
    PoolManager::RegisterDecay(*this);
}

template <class T>
int TypedPool<T>::count() const {
    const std::scoped_lock guard(lock_);
    return static_cast<int>(active.size() + inactive.size());
}

template <class T>
int TypedPool<T>::countActive() const {
    const std::scoped_lock guard(lock_);
    return static_cast<int>(active.size());
}

template <class T>
void TypedPool<T>::Clear(int inactiveCount, int activeCount) {
    const std::scoped_lock guard(lock_);
    for (int n = 0; !inactive.empty() && (inactiveCount < 0 || n < inactiveCount); ++n) {
        gate_->Destroy(inactive.back());
        inactive.pop_back();
    }
    if (activeCount < 0) {
        while (!active.empty()) {
            if (active_map) active_map->erase(active.back().get());
            gate_->Destroy(active.back());
            active.pop_back();
        }
    }
}

template <class T>
bool TypedPool<T>::fastSearch() const {
    const std::scoped_lock guard(lock_);
    return active_map.has_value();
}

template <class T>
void TypedPool<T>::setFastSearch(bool on) {
    const std::scoped_lock guard(lock_);
    if (!on) {
        active_map.reset();
        return;
    }
    if (active_map) return;
    active_map.emplace();
    for (auto node = active.begin(); node != active.end(); ++node) active_map->emplace(node->get(), node);
}

template <class T>
LazySequence<typename TypedPool<T>::Item> TypedPool<T>::Taken() {
    return LazySequence<Item>([this] { return WalkTaken(this); });
}

template <class T>
Generator<typename TypedPool<T>::Item> TypedPool<T>::WalkTaken(TypedPool* pool) {
    const std::scoped_lock guard(pool->lock_);
    for (const Item& item : pool->active) co_yield item;
}

template <class T>
void TypedPool<T>::Activate(Node node) {
    active.splice(active.end(), inactive, node);
    if (active_map) active_map->insert_or_assign(active.back().get(), std::prev(active.end()));
}

template <class T>
typename TypedPool<T>::Node TypedPool<T>::FindActive(const Item& item) {
    if (active_map) {
        const auto found = active_map->find(item.get());
        return found == active_map->end() ? active.end() : found->second;
    }
    for (auto node = active.end(); node != active.begin();) {
        if (*--node == item) return node;
    }
    return active.end();
}

}  // namespace Zelk::ToolKit::Coloring
