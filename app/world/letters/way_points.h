#pragma once

// Way points that the letter games make as they go: one for a single walk, numbered after those that exist.

#include <algorithm>

#include "app/world/components/letters.h"
#include "engine/ecs/matcher.h"

namespace Zelk::Quorvane::WayPoints {

/// The path of the way points that no path owns.
inline constexpr int kTempPath = -1;

/// A way point numbered `id` of the path numbered `pathId`.
template <class Context>
typename Context::Entity* NewWayPoint(Context& game, int pathId, int id) {
    typename Context::Entity* point = game.CreateEntity();
    point->AddWayPoint(pathId);
    point->AddWayPointId(id);
    return point;
}

/// A way point of no path, numbered `id`, at `position`.
template <class Context>
typename Context::Entity* NewTempWayPoint(Context& game, int id, Vector3 position) {
    typename Context::Entity* point = NewWayPoint(game, kTempPath, id);
    point->AddPosition(position);
    return point;
}

/// One more than the largest `id` of all the matcher's entities when any of them passes `predicate`, else 0. Every
/// entity of the group must have what `id` reads.
template <class Context, class Predicate, class Id>
int Next(Context& game, const Matcher<typename Context::Entity>& matcher, Predicate predicate, Id id) {
    const auto entities = game.GetGroup(matcher).GetEntities();
    if (std::ranges::none_of(entities, predicate)) return 0;
    int highest = id(entities.front());
    for (auto* entity : entities) highest = std::max(highest, id(entity));
    return highest + 1;
}

}  // namespace Zelk::Quorvane::WayPoints
