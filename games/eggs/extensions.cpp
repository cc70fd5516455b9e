/*
 * Builds the numbered points the claw travels along and turns a movement vector into a left or
 * right swing, while hint queries that the eggs' game does not support throw.
 */
#include <algorithm>
#include <cmath>

#include "app/world/components/eggs.h"
#include "games/eggs/hand_helper.h"
#include "games/eggs/systems.h"

namespace Zelk::Quorvane::Games::Eggs {

namespace EggsExtensions {

EggsGameEntity* NextPointAt(EggsGameContext& context, float x, float y) {
    EggsGameEntity* point = context.CreateEntity();
    point->AddPosition({x, y, 0});
    point->AddWayPoint(-1);
    int highest = -1;
    for (const EggsGameEntity* other : context.GetGroup(EggsGameMatcher::WayPointId).GetEntities()) {
        highest = std::max(highest, other->wayPointId().value);
    }
    // The new point has no id during the scan, so only older ones count: with a highest id of 4 it
    // gets id 5 and links to 6, the id the next call will give out.
    point->AddWayPointId(highest + 1);
    point->AddWayPointLink(highest + 2);
    return point;
}

SwingDirection Swing(Vector2 v) {
    // Ties count as vertical: (2, 2) gives None, (-3, 1) gives Left.
    if (std::abs(v.x) <= std::abs(v.y)) return SwingDirection::None;
    if (v.x < 0) return SwingDirection::Left;
    return v.x > 0 ? SwingDirection::Right : SwingDirection::None;
}

}  // namespace EggsExtensions

bool HandHelperMemberEggs::Exists() { throw NotSupportedError("The eggs' hint never asks whether an egg exists"); }
Vector3 HandHelperMemberEggs::GetShiftToCenter() {
    throw NotSupportedError("The eggs' hint never asks for an egg's shift to its centre");
}
bool HandHelperTargetEggs::Exists() { throw NotSupportedError("The eggs' hint never asks whether an egg exists"); }

}  // namespace Zelk::Quorvane::Games::Eggs
