#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

template <class T>
class IRandomizer {
public:
    virtual ~IRandomizer() = default;
    virtual T Pop() = 0;
};

/// A shuffle bag. Each loop gives every member once, and never begins with the one that ended the loop before.
template <class T>
class Randomizer final : public IRandomizer<T> {
public:
    explicit Randomizer(std::vector<T> members) { Initialize(std::move(members)); }
    Randomizer(std::initializer_list<T> members) { Initialize(members); }

    void Initialize(std::vector<T> members) {
        leftItems_ = std::move(members);
        usedItems_.clear();
        lastItem_.reset();
        if (leftItems_.size() <= 1) Log::Error("FFS this collection contains 1 element!");
    }

    /// A single member comes out again and again; with none this throws `RangeError`.
    T Pop() override {
        if (lastItem_) return leftItems_.empty() ? *lastItem_ : PopFirstOfLoop();
        return leftItems_.size() == 1 ? PopLastOfLoop() : PopAny();
    }

private:
    T PopAny() {
        const auto place = leftItems_.begin() + static_cast<std::ptrdiff_t>(systemRandomizer.Index(leftItems_.size()));
        usedItems_.push_back(std::move(*place));
        leftItems_.erase(place);
        return usedItems_.back();
    }

    T PopLastOfLoop() {
        lastItem_ = std::move(leftItems_.front());
        leftItems_ = std::exchange(usedItems_, {});
        return *lastItem_;
    }

    T PopFirstOfLoop() {
        T item = PopAny();
        leftItems_.push_back(*std::exchange(lastItem_, std::nullopt));
        return item;
    }

    std::vector<T> usedItems_;
    std::vector<T> leftItems_;
    /// Held back from the first pop of a loop.
    std::optional<T> lastItem_;
    RandomGenerator systemRandomizer;
};

/// Keeps randomizers by their item type and a key.
class IRandomLocator {
public:
    virtual ~IRandomLocator() = default;

    /// Replaces what the key held.
    template <class T>
    void Register(std::string key, std::shared_ptr<IRandomizer<T>> randomizer) {
        Store({typeid(T), std::move(key)}, std::move(randomizer));
    }
    template <class T>
    void Register(std::string key, std::vector<T> members) {
        Register<T>(std::move(key), std::make_shared<Randomizer<T>>(std::move(members)));
    }
    virtual void CleanUp() = 0;
    template <class T>
    bool Contains(std::string key) const {
        return GetRandomizer<T>(std::move(key)) != nullptr;
    }
    /// Null for an unknown key.
    template <class T>
    std::shared_ptr<IRandomizer<T>> GetRandomizer(std::string key) const {
        return std::static_pointer_cast<IRandomizer<T>>(Find({typeid(T), std::move(key)}));
    }

protected:
    using Slot = std::pair<std::type_index, std::string>;

    virtual void Store(Slot slot, std::shared_ptr<void> randomizer) = 0;
    virtual std::shared_ptr<void> Find(const Slot& slot) const = 0;
};

class RandomLocator final : public IRandomLocator {
public:
    void CleanUp() override { randomizers_.clear(); }

private:
    void Store(Slot slot, std::shared_ptr<void> randomizer) override {
        randomizers_[std::move(slot)] = std::move(randomizer);
    }
    std::shared_ptr<void> Find(const Slot& slot) const override {
        const auto found = randomizers_.find(slot);
        return found == randomizers_.end() ? nullptr : found->second;
    }

    std::map<Slot, std::shared_ptr<void>> randomizers_;
};

}  // namespace Zelk::Quorvane
