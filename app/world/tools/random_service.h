#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// A shuffle bag: every item comes out once before any comes out again. `T{}` also stands for "no last result".
template <class T>
class RandomPackage {
public:
    explicit RandomPackage(std::vector<T> items) : _packageOfObjects(std::move(items)) {}

    /// `withoutRepeat` holds the last result back, also across a refill. `repeatChance`, in percent, hands it out
    /// again.
    T GetRandomObject(bool withoutRepeat, int repeatChance) {
        if (_packageOfObjects.empty()) {
            Log::Info("error 1");
            return T{};
        }
        if (_packageInUse.empty()) _packageInUse = _packageOfObjects;
        if (FullStackSource(repeatChance)) return _lastResult = GetLastObject();
        return _lastResult = withoutRepeat ? RandomWithoutRepeat() : SimpleRandom();
    }

    /// Swaps the set but goes on with the cycle: items that left the set leave the bag, new ones wait for the refill.
    void MergeCollections(std::vector<T> secondCollection) {
        _packageOfObjects = std::move(secondCollection);
        std::erase_if(_packageInUse, [this](const T& item) {
            return item == T{} || std::ranges::count(_packageOfObjects, item) == 0;
        });
    }

    /// Ends the cycle and forgets the last result.
    void ClearRandomQueue() {
        _packageInUse.clear();
        _lastResult = T{};
    }

private:
    static bool FullStackSource(int repeatChance) { return Random::Range(0, 100) < repeatChance; }

    T GetLastObject() { return _lastResult == T{} ? SimpleRandom() : _lastResult; }

    T SimpleRandom() {
        const T result = Random::Pick(_packageInUse);
        _packageInUse.erase(std::ranges::find(_packageInUse, result));
        return result;
    }

    T RandomWithoutRepeat() {
        const auto heldBack = std::ranges::find(_packageInUse, _lastResult);
        if (_packageInUse.size() == 1 || heldBack == _packageInUse.end()) return SimpleRandom();
        _packageInUse.erase(heldBack);
        const T result = SimpleRandom();
        _packageInUse.push_back(_lastResult);
        return result;
    }

    std::vector<T> _packageOfObjects;
    std::vector<T> _packageInUse;
    T _lastResult{};
};

/// The shuffle bags of one item type, by key. They last for the whole run.
template <class T>
class RandomService {
public:
    /// Under a key that is taken, the items are merged into that bag.
    static void AddCollection(std::vector<T> items, std::string_view key) {
        if (key.empty()) return InnerDebug("Key is null or empty!");
        if (RandomPackage<T>* package = Find(key)) return package->MergeCollections(std::move(items));
        Packages().emplace(key, RandomPackage<T>(std::move(items)));
    }
    static void AddCollection(const std::ranges::common_range auto& items, std::string_view key) {
        AddCollection(std::vector<T>(std::ranges::begin(items), std::ranges::end(items)), key);
    }

    /// `T{}` for an unknown key.
    static T GetRandomObject(std::string_view key, bool withoutRepeat = false, int repeatChance = 0) {
        if (RandomPackage<T>* package = Find(key)) return package->GetRandomObject(withoutRepeat, repeatChance);
        InnerDebug("Key not found!");
        return T{};
    }

    static bool HasCollection(std::string_view key) { return Find(key) != nullptr; }
    static void DeleteCollection(std::string_view key) { Packages().erase(std::string(key)); }
    static void Reset() { Packages().clear(); }

    static void ResetQueuesInCollection(std::string_view key) {
        if (RandomPackage<T>* package = Find(key)) return package->ClearRandomQueue();
        InnerDebug("Key not found! :" + std::string(key));
    }
    static void ResetAllQueues() {
        for (auto& [key, package] : Packages()) package.ClearRandomQueue();
    }

private:
    using Map = std::map<std::string, RandomPackage<T>, std::less<>>;

    static Map& Packages() {
        static Immortal<Map> packages;
        return *packages;
    }
    static RandomPackage<T>* Find(std::string_view key) {
        const auto found = Packages().find(key);
        return found == Packages().end() ? nullptr : &found->second;
    }
    /// These slips are harmless and stay out of the log; this is the place for a breakpoint.
    static void InnerDebug(std::string_view message) {}
};

}  // namespace Zelk::Quorvane
