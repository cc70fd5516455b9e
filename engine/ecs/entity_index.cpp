/*
 * Files entities in buckets by key and moves them as their keys change. Refile takes an entity out
 * of its old bucket and appends it to the new one, so a bucket keeps the order of joining. Emptied
 * buckets go to a spare list, from which PlaceOf takes before it allocates.
 */
#include "engine/ecs/entity_index.h"

namespace Engine::Detail {

Entity* EntityIndex::First(const IndexKey& key) const {
    if (buckets_.empty()) return nullptr;
    const auto found = buckets_.find(key);
    return found == buckets_.end() || found->second.entities.empty() ? nullptr : found->second.entities.front();
}

// An unknown key gets an empty bucket, marked so that Refile never recycles it and the returned
// reference stays valid.
const std::vector<Entity*>& EntityIndex::All(const IndexKey& key) {
    Bucket& bucket = PlaceOf(key).second;
    bucket.handedOut = true;
    return bucket.entities;
}

EntityIndex::Place* EntityIndex::Refile(Entity& entity, Place* place, const IndexKey& key) {
    if (place) {
        if (place->first == key) return place;
        Bucket& bucket = place->second;
        std::erase(bucket.entities, &entity);
        // Done before PlaceOf below, so an entity alone under its key can take its own bucket
        // along to a new key.
        if (bucket.entities.empty() && !bucket.handedOut) spare_.push_back(buckets_.extract(place->first));
    }
    if (key.IsNone()) return nullptr;
    Place& newPlace = PlaceOf(key);
    newPlace.second.entities.push_back(&entity);
    return &newPlace;
}

void EntityIndex::LetGoOfSpares() {
    spare_.clear();
    spare_.shrink_to_fit();
    // Places stay where they are as the table's slots are made fewer.
    buckets_.rehash(0);
}

EntityIndex::Place& EntityIndex::PlaceOf(const IndexKey& key) {
    if (const auto found = buckets_.find(key); found != buckets_.end()) return *found;
    if (spare_.empty()) return *buckets_.try_emplace(key).first;
    Buckets::node_type node = std::move(spare_.back());
    spare_.pop_back();
    // A node outside the table may change its key, and its vector keeps its capacity.
    node.key() = key;
    return *buckets_.insert(std::move(node)).position;
}

}  // namespace Engine::Detail
