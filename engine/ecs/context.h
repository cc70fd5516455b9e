#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/group.h"

namespace Engine {

namespace Detail {
struct ContextState;
}

/// The entities of one kind with their groups, indices and pooled records: all that does not depend on the entity
/// class.
class ContextBase : public Tracked {
public:
    ContextBase(const ContextBase&) = delete;
    ContextBase& operator=(const ContextBase&) = delete;
    ~ContextBase() override;

    const ContextInfo& Info() const { return info_; }
    std::string ToString() const { return info_.name; }
    /// How many entities live.
    int Count() const;

    void DestroyAllEntities();
    /// Lets go of whatever removed records still hold. Their memory stays valid.
    void ClearComponentPools();
    /// Destroys all entities and counts them from 0 again; groups and indices stay. Throws afterwards if a collector
    /// was left holding an entity, so deactivate the reactive systems first.
    void Reset();

    /// Builds every entity index that the table declares. Each bears the name of its key component.
    void AddEntityIndices();
    std::vector<std::string_view> EntityIndexNames() const;

    /// In every context, frees the entities that were already destroyed at the previous call. Each scene load calls it.
    /// A context with no living entity then lets go of all that it pooled for reuse: the entities, their storage and
    /// the removed records, which a game's context grows to its largest scene's count and the next game need not have.
    static void RecycleDestroyedEntities();

protected:
    ContextBase(const ContextInfo& info, std::unique_ptr<Entity> (*makeEntity)());

    Entity* NewEntity();
    const std::vector<Entity*>& AllEntities() const;
    Detail::GroupCore& GroupOf(const Detail::MatcherTerms& terms);
    Detail::GroupCore& GroupOf(int index);
    void SetDescriber(std::function<std::string(const Entity&)> describe);

    Entity* FindByKey(int index, const IndexKey& key) const;
    const std::vector<Entity*>& FindAllByKey(int index, const IndexKey& key);

    // What the accessors of a unique component are built from.
    Entity* Holder(int index) { return GroupOf(index).Single(); }
    Entity* RequireHolder(int index);
    Entity* NewHolder(int index);
    Entity* HolderOrNew(int index) { return Holder(index) ? Holder(index) : NewEntity(); }
    void SetUniqueFlag(int index, bool value);

private:
    friend class Entity;
    friend class Detail::CollectorCore;

    /// Puts `record`, or with null nothing, in the place of what the entity has at the index.
    void Change(Entity& entity, int index, void* record);
    /// Files a filled record, and gives it back to the pool if its key is taken.
    void Install(Entity& entity, int index, void* record);
    void* TakeRecord(int index, const Detail::RecordOps& ops);
    void Retire(Entity& entity);
    void Recycle();
    void LetGoOfPools();

    const ContextInfo info_;
    const std::unique_ptr<Detail::ContextState> state_;
};

/// A context of the entity class `E`. The classes made from the tables derive from it; see docs/entities.md.
template <class E>
class Context : public ContextBase {
public:
    explicit Context(const ContextInfo& info)
        : ContextBase(info, []() -> std::unique_ptr<::Engine::Entity> { return std::make_unique<E>(); }) {}

    E* CreateEntity() { return Cast(NewEntity()); }
    /// A copy, in creation order.
    EntityList<E> GetEntities() const { return EntityList<E>(AllEntities()); }
    EntityList<E> GetEntities(const Matcher<E>& matcher) { return GetGroup(matcher).GetEntities(); }

    /// Equal matchers share one group. A new group begins with the matching entities in creation order.
    Group<E> GetGroup(const Matcher<E>& matcher) { return Group<E>(GroupOf(matcher.Terms())); }
    Group<E> GetGroup(ComponentMatcher<E> component) { return Group<E>(GroupOf(component.index)); }

    /// Gives entities another text form. Where `describe` answers with an empty text, the usual one holds.
    void DescribeEntitiesWith(std::function<std::string(const E&)> describe) {
        SetDescriber([describe](const ::Engine::Entity& entity) { return describe(static_cast<const E&>(entity)); });
    }

protected:
    static E* Cast(::Engine::Entity* entity) { return static_cast<E*>(entity); }
};

}  // namespace Engine
