/*
 * Runs a context: it makes and recycles entities, stores their component records, and keeps
 * groups, collectors and entity indices in step with them. Component changes pass through Change,
 * which swaps the record, then updates the index, then the groups, which notify their collectors.
 * A destroyed entity is retired at once but reused only after two recyclings, while its storage is
 * free for another entity immediately. Groups are made when first asked for, and an index that
 * allows several entities to a key is filled at its first lookup.
 */
#include "engine/ecs/context.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/ecs/collector.h"
#include "engine/ecs/context_state.h"

namespace Engine {
namespace {

using Detail::Column;
using Detail::GroupCore;

std::vector<ContextBase*>& AllContexts() {
    static Immortal<std::vector<ContextBase*>> contexts;
    return *contexts;
}

template <class T>
T* Pop(std::vector<T*>& stack) {
    T* top = stack.back();
    stack.pop_back();
    return top;
}

// Keeps the order of the rest. The entity must be in the list, since erasing at the end iterator
// is undefined.
void Remove(std::vector<Entity*>& entities, Entity& entity) { entities.erase(std::ranges::find(entities, &entity)); }

/// The entry for `id` of a list that grows as groups and indices are added to the context.
template <class T>
T& EntryOf(std::vector<T>& list, std::size_t id) {
    // New entries start at their default: not in the group, no key noted. The reference holds only
    // until the list grows again.
    if (id >= list.size()) list.resize(id + 1);
    return list[id];
}

void Notify(const GroupCore& group, Entity& entity, GroupEvent event) {
    for (const GroupCore::Listener& listener : group.listeners) {
        // A replaced record is announced as AddedOrRemoved and reaches every listener, even one
        // that waits for Removed alone.
        const bool wanted = listener.event == event || listener.event == GroupEvent::AddedOrRemoved ||
                            event == GroupEvent::AddedOrRemoved;
        if (wanted) listener.collector->Collect(entity);
    }
}

std::string LowerFirst(std::string name) {
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

Detail::EntityIndex& IndexOf(const Column& column, const ContextInfo& info, int index) {
    if (column.index) return *column.index;
    throw EntityError(fmt::format("{} has no entity index \"{}\".", info.name, info.components[index].name),
                      "A context that stands alone needs AddEntityIndices().");
}

/// Files the entities that have the component under the keys that their records were given, each key's in the order in
/// which they came to it: the order that filing them all along would have given.
void File(Detail::EntityIndex& entityIndex, Detail::ContextState& state, std::size_t indexId) {
    std::vector<std::pair<std::uint64_t, Detail::EntityStorage*>> noted;
    for (Detail::EntityStorage& storage : state.storages) {
        if (storage.owner && indexId < storage.keys.size() && !storage.keys[indexId].IsNone()) {
            noted.emplace_back(storage.keyedAt[indexId], &storage);
        }
    }
    // The numbers come from one counter of the context and never repeat, so they alone decide the
    // order. Keys noted at 7, 3 and 5 are filed as 3, 5, 7.
    std::ranges::sort(noted);
    for (const auto& [at, storage] : noted) {
        EntryOf(storage->places, indexId) = entityIndex.Refile(*storage->owner, nullptr, storage->keys[indexId]);
        // From here on the place in the index stands for the key, and Change no longer notes keys
        // for this index.
        storage->keys[indexId] = IndexKey();
    }
    entityIndex.filed = true;
}

Detail::EntityIndex& FiledIndexOf(const Column& column, const ContextInfo& info, int index,
                                  Detail::ContextState& state) {
    Detail::EntityIndex& entityIndex = IndexOf(column, info, index);
    if (!entityIndex.filed) File(entityIndex, state, column.indexId);
    return entityIndex;
}

}  // namespace

Entity* GroupCore::Single() const {
    if (entities.size() <= 1) return entities.empty() ? nullptr : entities.front();
    throw EntityError(fmt::format("Cannot get the single entity of {} in {}: there are {}.", terms.ToString(*info),
                                  info->name, entities.size()),
                      fmt::format("The first two are {} and {}.", entities[0]->ToString(), entities[1]->ToString()));
}

ContextBase::ContextBase(const ContextInfo& info, std::unique_ptr<Entity> (*makeEntity)())
    : info_(info), state_(std::make_unique<Detail::ContextState>()) {
    // `noRecords` is a row of nulls, one for each component. New storages start as a copy of it,
    // and retired entities read from it.
    state_->makeEntity = makeEntity;
    state_->columns.resize(info.components.size());
    state_->noRecords.resize(info.components.size());
    AllContexts().push_back(this);
}

// Each Deactivate takes the collector off the list, which ends the loop. It must run while the
// context can still be reached, because collectors follow their handle to it.
ContextBase::~ContextBase() {
    while (!state_->activeCollectors.empty()) state_->activeCollectors.back()->Deactivate();
    std::erase(AllContexts(), this);
}

int ContextBase::Count() const { return static_cast<int>(state_->living.size()); }

const std::vector<Entity*>& ContextBase::AllEntities() const { return state_->living; }

void ContextBase::SetDescriber(std::function<std::string(const Entity&)> describe) {
    state_->describe = std::move(describe);
}

// Entities

Entity* ContextBase::NewEntity() {
    Detail::ContextState& state = *state_;
    Entity* entity = state.spare.empty() ? state.entities.emplace_back(state.makeEntity()).get() : Pop(state.spare);
    // Entities and storages are pooled apart, so a new entity may get the storage of one destroyed
    // a moment ago, whose own object still has to wait.
    if (state.spareStorages.empty()) {
        state.spareStorages.push_back(&state.storages.emplace_back(Detail::EntityStorage{.records = state.noRecords}));
    }
    entity->context_ = this;
    entity->storage_ = Pop(state.spareStorages);
    entity->storage_->owner = entity;
    entity->records_ = entity->storage_->records.data();
    entity->creationIndex_ = state.nextCreationIndex++;
    state.living.push_back(entity);
    return entity;
}

void ContextBase::Retire(Entity& entity) {
    Remove(state_->living, entity);
    state_->destroyed.push_back(&entity);
    entity.storage_->owner = nullptr;
    state_->spareStorages.push_back(std::exchange(entity.storage_, nullptr));
    // Whoever still points at the husk finds no components, rather than those of the storage's
    // next owner.
    entity.records_ = state_->noRecords.data();
    entity.MarkDestroyed();
}

void ContextBase::RecycleDestroyedEntities() {
    for (ContextBase* context : AllContexts()) context->Recycle();
}

void ContextBase::Recycle() {
    // An entity destroyed now moves to `aged` at the next recycling and to `spare` at the one
    // after, so a plain pointer to it stays good through one recycling.
    for (Entity* entity : state_->aged) {
        // Collectors must let go before the entity can be reused, or its next life would appear in
        // their lists as already collected.
        for (Detail::CollectorCore* collector : state_->activeCollectors) collector->Forget(*entity);
        entity->RenewIdentity();
        state_->spare.push_back(entity);
    }
    // The swap leaves the entities just made spare in `destroyed`, which is then emptied for the
    // next round.
    state_->aged.swap(state_->destroyed);
    state_->destroyed.clear();
    if (state_->living.empty()) LetGoOfPools();
}

void ContextBase::LetGoOfPools() {
    Detail::ContextState& state = *state_;
    // Only the entities destroyed since the last two recyclings may still be pointed at.
    const std::unordered_set<const Entity*> spare(state.spare.begin(), state.spare.end());
    // Entities in `aged` are not in the set and so outlive this; they become spare at the next
    // recycling.
    std::erase_if(state.entities, [&](const std::unique_ptr<Entity>& entity) { return spare.contains(entity.get()); });
    state.spare = {};
    state.living = {};
    // With no entity living, every storage is spare and every record is in its pool.
    state.spareStorages = {};
    state.storages = {};
    for (Column& column : state.columns) {
        column.pool = {};
        column.records = {};
        if (column.index) column.index->LetGoOfSpares();
    }
}

void ContextBase::DestroyAllEntities() {
    // Walks a copy, since retiring an entity takes it out of `living`.
    for (Entity* entity : std::vector(state_->living)) entity->Destroy();
}

void ContextBase::Reset() {
    DestroyAllEntities();
    ClearComponentPools();
    state_->nextCreationIndex = 0;

    std::string holders;
    for (Detail::CollectorCore* collector : state_->activeCollectors) {
        if (collector->Entities().empty()) continue;
        holders += (holders.empty() ? "" : "; ") + collector->ToString();
        // Cleared before the throw, so the reset is complete even when it reports an error.
        collector->Clear();
    }
    if (!holders.empty()) {
        throw EntityError(fmt::format("{} was reset while collectors held its entities: {}.", info_.name, holders),
                          "Call DeactivateReactiveSystems() first.");
    }
}

// Components

void* ContextBase::TakeRecord(int index, const Detail::RecordOps& ops) {
    Column& column = state_->columns[index];
    // Noted at each typed add, so that later steps can move, clear or key the record without
    // knowing its type.
    column.ops = &ops;
    // A pooled record still holds its last values unless ClearComponentPools has run since; the
    // caller has to fill it.
    return column.pool.empty() ? column.records.emplace_back(ops.make()).get() : Pop(column.pool);
}

void ContextBase::ClearComponentPools() {
    for (Column& column : state_->columns) {
        for (void* record : column.pool) column.ops->clear(record);
    }
}

void ContextBase::Install(Entity& entity, int index, void* record) {
    Column& column = state_->columns[index];
    if (column.index && info_.components[index].index == IndexKind::Primary) {
        const IndexKey key = column.ops->key(record);
        // Checked before anything changes: on a clash the entity keeps its old record and the new
        // one goes back to the pool. An entity may replace its record under the key it already
        // has.
        if (const Entity* other = column.index->First(key); other && other != &entity) {
            column.pool.push_back(record);
            throw EntityError(fmt::format("Entity for key '{}' already exists!", key.ToString()),
                              "Only one entity for a primary key is allowed.");
        }
    }
    Change(entity, index, record);
}

void ContextBase::Change(Entity& entity, int index, void* record) {
    Column& column = state_->columns[index];
    Detail::EntityStorage& storage = *entity.storage_;
    // The swap comes first because the groups below test the entity as it is after the change.
    void* const previous = std::exchange(storage.records[index], record);
    if (previous && column.ops) column.pool.push_back(previous);

    if (column.index) {
        const IndexKey key = record ? column.ops->key(record) : IndexKey();
        if (column.index->filed) {
            auto& place = EntryOf(storage.places, column.indexId);
            // A removed component gives the none key, which takes the entity out of the index.
            place = column.index->Refile(entity, place, key);
        } else if (IndexKey& noted = EntryOf(storage.keys, column.indexId); !(noted == key)) {
            // Only a key that differs gets a new number, so replacing a record under the same key
            // keeps the entity's turn in the order.
            noted = key;
            EntryOf(storage.keyedAt, column.indexId) = ++state_->keyChanges;
        }
    }

    // Replacing leaves the set of components as it was, so no group gains or loses the entity and
    // its terms need no test.
    const bool replaced = previous && record;
    for (GroupCore* group : column.groups) {
        std::uint8_t& inGroup = EntryOf(storage.inGroup, group->id);
        if (replaced) {
            // Groups that the entity is not in hear nothing of the replacement.
            if (inGroup) Notify(*group, entity, GroupEvent::AddedOrRemoved);
        } else if (group->terms.Matches(entity) != static_cast<bool>(inGroup)) {
            inGroup = !inGroup;
            inGroup ? group->entities.push_back(&entity) : Remove(group->entities, entity);
            Notify(*group, entity, inGroup ? GroupEvent::Added : GroupEvent::Removed);
        }
    }
}

// Groups

GroupCore& ContextBase::GroupOf(const Detail::MatcherTerms& terms) {
    if (const auto found = state_->groups.find(terms); found != state_->groups.end()) return found->second;

    std::vector<int> named = terms.allOf;
    Detail::MatcherTerms::Insert(named, terms.anyOf);
    // Tested before `noneOf` is merged in. NewEntity looks at no group, so one that only refuses
    // components would miss entities that have none yet.
    if (named.empty()) throw ArgumentError("A matcher must ask for at least one component");
    Detail::MatcherTerms::Insert(named, terms.noneOf);
    // Looking at the two ends is enough only because `named` is in ascending order. With 5
    // components, 0 to 4 pass.
    if (named.front() < 0 || named.back() >= std::ssize(info_.components)) {
        throw RangeError(fmt::format("A matcher names a component that {} does not have", info_.name));
    }

    const std::size_t id = state_->groups.size();
    GroupCore& group = state_->groups.emplace(terms, GroupCore{.info = &info_, .id = id, .terms = terms}).first->second;
    // Columns and collectors keep pointers to the group, so it must stay at its address for the
    // life of the context. Refused components count too, since adding one can end a membership.
    for (const int index : named) state_->columns[index].groups.push_back(&group);
    // Entities that already match join in order of creation, and no collector is told.
    for (Entity* entity : state_->living) {
        if (!terms.Matches(*entity)) continue;
        EntryOf(entity->storage_->inGroup, id) = true;
        group.entities.push_back(entity);
    }
    return group;
}

GroupCore& ContextBase::GroupOf(int index) {
    // Keeps the group of a single component at hand, which spares building terms and searching for
    // them on later calls.
    GroupCore*& group = state_->columns[index].ownGroup;
    if (!group) group = &GroupOf(Detail::MatcherTerms{.allOf = {index}});
    return *group;
}

// Unique components

Entity* ContextBase::RequireHolder(int index) {
    if (Entity* holder = Holder(index)) return holder;
    const char* name = info_.components[index].name;
    throw EntityError(fmt::format("{} has no entity with {}.", info_.name, name),
                      fmt::format("Test has{}() first.", name));
}

Entity* ContextBase::NewHolder(int index) {
    if (!Holder(index)) return NewEntity();
    const ComponentInfo& component = info_.components[index];
    throw EntityError(
        fmt::format("Could not set {}!\n{} already has an entity with {}!", component.name, info_.name,
                    component.typeName),
        fmt::format(
            "You should check if the context already has a {}Entity before setting it or use context.Replace{}().",
            LowerFirst(component.name), component.name));
}

// Nothing happens if the flag is already as asked. Clearing it destroys the whole holder, with any
// other components it has.
void ContextBase::SetUniqueFlag(int index, bool value) {
    Entity* holder = Holder(index);
    if (value && !holder) NewEntity()->AddComponent(index);
    if (!value && holder) holder->Destroy();
}

// Indices

void ContextBase::AddEntityIndices() {
    // Entities that were already there would never have had their keys filed or noted.
    if (state_->indexCount > 0 || Count() > 0) {
        throw EntityError(fmt::format("Cannot add the entity indices of {} now.", info_.name),
                          "They are added once, while the context is empty.");
    }
    for (std::size_t index = 0; index < info_.components.size(); ++index) {
        if (info_.components[index].index == IndexKind::None) continue;
        state_->columns[index].index = std::make_unique<Detail::EntityIndex>();
        // A primary index is filed from the start, because Install asks it for duplicates at each
        // add. The other kind only notes keys until its first lookup.
        state_->columns[index].index->filed = info_.components[index].index == IndexKind::Primary;
        // Ids count indexed components alone, which keeps the lists in each storage short: if only
        // components 1 and 3 have an index, they get ids 0 and 1.
        state_->columns[index].indexId = state_->indexCount++;
    }
}

std::vector<std::string_view> ContextBase::EntityIndexNames() const {
    std::vector<std::string_view> names;
    for (std::size_t index = 0; index < info_.components.size(); ++index) {
        if (state_->columns[index].index) names.emplace_back(info_.components[index].name);
    }
    return names;
}

Entity* ContextBase::FindByKey(int index, const IndexKey& key) const {
    // Although const, the first lookup may file the index, which changes the state behind the
    // pointer.
    return FiledIndexOf(state_->columns[index], info_, index, *state_).First(key);
}

const std::vector<Entity*>& ContextBase::FindAllByKey(int index, const IndexKey& key) {
    return FiledIndexOf(state_->columns[index], info_, index, *state_).All(key);
}

}  // namespace Engine
