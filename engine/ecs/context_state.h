#pragma once

// The inside of a context, shared by the source files of this module only.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ecs/context.h"
#include "engine/ecs/entity_index.h"

namespace Engine::Detail {

/// The bulk of a living entity. It passes to the next entity at once, so that a destroyed one stays small.
struct EntityStorage {
    std::vector<void*> records;
    /// By group id.
    std::vector<std::uint8_t> inGroup;
    /// By index id.
    std::vector<EntityIndex::Place*> places;
    /// By index id, for an index not yet filed: the key that the entity's record has had since `keyedAt`, a count of
    /// the context's changes of such keys. None without the component.
    std::vector<IndexKey> keys;
    std::vector<std::uint64_t> keyedAt;
    /// The living entity that has it, or null.
    Entity* owner = nullptr;
};

/// What a context keeps for one component.
struct Column {
    const RecordOps* ops = nullptr;
    std::vector<std::shared_ptr<void>> records;
    std::vector<void*> pool;
    /// The groups whose matcher names this component, and the one that names no other.
    std::vector<GroupCore*> groups;
    GroupCore* ownGroup = nullptr;
    std::unique_ptr<EntityIndex> index;
    std::size_t indexId = 0;
};

struct ContextState {
    std::unique_ptr<Entity> (*makeEntity)();
    std::function<std::string(const Entity&)> describe;
    int nextCreationIndex = 0;

    std::vector<Column> columns;
    std::size_t indexCount = 0;
    std::uint64_t keyChanges = 0;
    std::map<MatcherTerms, GroupCore> groups;
    std::vector<CollectorCore*> activeCollectors;

    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<Entity*> living;
    /// Destroyed since the last recycling, destroyed before it, and free for reuse.
    std::vector<Entity*> destroyed;
    std::vector<Entity*> aged;
    std::vector<Entity*> spare;

    std::deque<EntityStorage> storages;
    std::vector<EntityStorage*> spareStorages;
    std::vector<void*> noRecords;
};

/// Stands in for the record of every flag.
inline constinit char flagRecord = 0;

}  // namespace Engine::Detail
