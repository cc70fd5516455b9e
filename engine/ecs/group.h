#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/immortal.h"
#include "engine/ecs/matcher.h"

namespace Engine {

/// A copy of some entities, free to be sorted, shuffled or cut. It is a vector whose memory is reused, so that taking
/// one every frame allocates nothing.
template <class E>
class EntityList : public std::vector<E*> {
public:
    EntityList() = default;
    explicit EntityList(const std::vector<Entity*>& entities) {
        if (entities.empty()) return;
        if (auto& spare = Spare(); !spare.empty()) {
            this->swap(spare.back());
            spare.pop_back();
        }
        this->resize(entities.size());
        std::ranges::transform(entities, this->begin(), [](Entity* entity) { return static_cast<E*>(entity); });
    }
    EntityList(const EntityList&) = default;
    EntityList(EntityList&&) noexcept = default;
    EntityList& operator=(const EntityList&) = default;
    EntityList& operator=(EntityList&&) noexcept = default;
    ~EntityList() {
        if (this->capacity() > 0 && Spare().size() < kMaxSpare) Spare().emplace_back().swap(*this);
    }

private:
    static constexpr std::size_t kMaxSpare = 16;

    static std::vector<std::vector<E*>>& Spare() {
        static Immortal<std::vector<std::vector<E*>>> spare;
        return *spare;
    }
};

/// A live view of entities that a context keeps current: those of a group, or those under one key of an index.
/// They stand in the order in which they joined.
template <class E>
class EntitySet {
public:
    explicit EntitySet(const std::vector<Entity*>& entities) : entities_(&entities) {}

    int Count() const { return static_cast<int>(entities_->size()); }
    bool IsEmpty() const { return entities_->empty(); }
    bool Contains(const E* entity) const { return std::ranges::find(*entities_, entity) != entities_->end(); }
    /// The one that has been here longest, or null.
    E* First() const { return IsEmpty() ? nullptr : static_cast<E*>(entities_->front()); }

    /// A copy, so entities may be changed or destroyed while it is walked.
    EntityList<E> GetEntities() const { return EntityList<E>(*entities_); }
    /// Empties the caller's list and fills it.
    std::vector<E*>& GetEntities(std::vector<E*>& buffer) const { return buffer = GetEntities(); }

private:
    const std::vector<Entity*>* entities_;
};

namespace Detail {

struct GroupCore {
    struct Listener {
        CollectorCore* collector;
        GroupEvent event;
    };

    const ContextInfo* info;
    std::size_t id;
    MatcherTerms terms;
    std::vector<Entity*> entities;
    std::vector<Listener> listeners;

    Entity* Single() const;
};

}  // namespace Detail

/// The entities of a context that match one matcher, updated at once on every change. Replacing a component or the
/// leaving of others keeps an entity's place. This is a cheap handle, valid as long as its context.
template <class E>
class Group : public EntitySet<E> {
public:
    explicit Group(const Detail::GroupCore& core) : EntitySet<E>(core.entities), core_(&core) {}

    /// Null for an empty group; throws if it holds more than one.
    E* GetSingleEntity() const { return static_cast<E*>(core_->Single()); }
    std::string ToString() const { return core_->terms.ToString(*core_->info); }
    bool operator==(const Group& other) const { return core_ == other.core_; }

private:
    const Detail::GroupCore* core_;
};

}  // namespace Engine
