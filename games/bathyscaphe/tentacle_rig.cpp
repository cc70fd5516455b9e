/*
 * Lays the arm along a quadratic curve from the rig's own transform to the target, then sets the
 * claw on its end and opens the jaws. It keeps no state between calls, so each frame follows
 * wherever the target has been moved.
 */
#include "games/bathyscaphe/tentacle_rig.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/math/scalar.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

constexpr float kJawDegrees = 28;

Vector2 Quadratic(Vector2 a, Vector2 b, Vector2 c, float t) {
    const float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

void PlaceXY(const Ref<Transform>& object, Vector2 at, float degrees) {
    const Vector3 was = object->Position();
    object->SetPosition({at.x, at.y, was.z});
    object->SetEulerAngles({0, 0, degrees});
}

}  // namespace

void TentacleRig::Shape() {
    if (!target) return;
    const Vector2 root = transform->Position().XY();
    const Vector2 tip = target->Position().XY();
    const Vector2 way = tip - root;
    const float length = way.Magnitude();
    // The arm bows downwards, away from the body, as a soft hose would.
    const Vector2 middle = (root + tip) * 0.5f + Vector2{0, -sag * length};
    const int count = static_cast<int>(segments.size());
    for (int i = 0; i < count; ++i) {
        if (!segments[i]) continue;
        // Takes the middle of each segment's share: four segments sit at 0.125, 0.375, 0.625 and
        // 0.875.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const Vector2 at = Quadratic(root, middle, tip, t);
        const Vector2 ahead = Quadratic(root, middle, tip, std::min(1.f, t + 0.02f)) - at;
        PlaceXY(segments[i], at, std::atan2(ahead.y, ahead.x) * Math::kRad2Deg);
    }
    const Vector2 end = tip - Quadratic(root, middle, tip, 0.95f);
    // An arm shorter than one unit gives no reliable direction, so the claw points straight down.
    const float heading = length > 1 ? std::atan2(end.y, end.x) * Math::kRad2Deg : -90;
    if (claw) PlaceXY(claw, tip, heading);
    if (centre) PlaceXY(centre, tip, heading);
    // A missing animator or name keeps the jaws shut. A reach of 0.5 turns them 14 degrees each,
    // in opposite directions.
    const float open = animator && !reach.empty() ? std::clamp(animator->GetFloat(reach), 0.f, 1.f) : 0;
    if (upperJaw) upperJaw->SetLocalEulerAngles({0, 0, kJawDegrees * open});
    if (lowerJaw) lowerJaw->SetLocalEulerAngles({0, 0, -kJawDegrees * open});
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
