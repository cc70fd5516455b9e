#pragma once

#include <unordered_map>
#include <vector>

#include "engine/ecs/component.h"

namespace Engine {

class Entity;

namespace Detail {

/// Finds entities by the key that they were filed under, which an in-place write of the record does not change.
class EntityIndex {
public:
    struct Bucket {
        std::vector<Entity*> entities;
        /// Someone may hold this set, so it stays even when empty.
        bool handedOut = false;
    };
    /// Where an entity is filed; it stays valid until the entity is taken out.
    using Place = std::pair<const IndexKey, Bucket>;

    Entity* First(const IndexKey& key) const;
    const std::vector<Entity*>& All(const IndexKey& key);

    /// Moves the entity from `place`, which may be null, to `key`, which may be none. Gives its new place.
    Place* Refile(Entity& entity, Place* place, const IndexKey& key);
    /// Frees the emptied buckets kept for reuse, and the room for the keys that are gone.
    void LetGoOfSpares();

    /// Whether entities are filed here as their keys change. An index of many entities a key is filed only once it is
    /// first asked, from the keys that its context noted until then: a key that changes in every frame, such as a
    /// place, is then only noted, until anyone looks entities up by it. One of one entity a key is filed from the
    /// start, as it refuses a second entity.
    bool filed = true;

private:
    struct KeyHash {
        std::size_t operator()(const IndexKey& key) const { return key.Hash(); }
    };
    using Buckets = std::unordered_map<IndexKey, Bucket, KeyHash>;

    Place& PlaceOf(const IndexKey& key);

    Buckets buckets_;
    /// Emptied buckets, kept so that a key which changes every frame allocates nothing.
    std::vector<Buckets::node_type> spare_;
};

}  // namespace Detail
}  // namespace Engine
