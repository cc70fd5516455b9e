/*
 * Moves the background scenery: an item gets a random place, size and angle, sinks a little each
 * frame, and returns to a high spawn point after passing the lower limit. The kind set on the item
 * selects the ranges, so kind and points have to be set before SetTransform. Turning items add a
 * small rotation to the same fall.
 */
#include "games/space/environment/space_items.h"

#include <algorithm>

#include "engine/base/math/random.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

constexpr float kBottom = -3000;       // below this an item respawns
constexpr float kTurnDegrees = 0.01f;  // a frame
constexpr float kSlowestRotation = 0.1f;

/// How each kind is drawn at its set-up, and the lowest point it respawns on.
struct Kind {
    float smallest;
    float largest;
    int fromDegrees;
    int toDegrees;  // excluded
    float respawnAbove;
};

Kind KindOf(TypeSpaceItem type) {
    switch (type) {
        case TypeSpaceItem::Star: return {0.35f, 1, 0, 360, 3200};
        case TypeSpaceItem::Planet: return {0.18f, 1, 0, 360, 3200};
        case TypeSpaceItem::Meteor: return {0.15f, 0.6f, -360, 360, 3000};
        // Only the last number counts for a fog, since SetTransform returns before it uses the
        // others.
        case TypeSpaceItem::Fog: return {1, 1, 0, 0, 2700};
    }
    return {};
}

}  // namespace

void SpaceItem::SetTransform() {
    if (spawnPosition_ && !spawnPosition_->empty()) {
        transform->SetLocalPosition((*spawnPosition_)[Random::Range(0, static_cast<int>(spawnPosition_->size()))]);
    }
    if (typeItem_ == TypeSpaceItem::Fog) return;  // a fog keeps its template's size and angle
    const Kind kind = KindOf(typeItem_);
    // One draw serves both x and y, which keeps the picture's proportions.
    const float size = Random::Range(kind.smallest, kind.largest);
    transform->SetLocalScale({size, size, 1});
    const auto degrees = static_cast<float>(Random::Range(kind.fromDegrees, kind.toDegrees));
    transform->SetLocalEulerAngles({0, 0, degrees});
}

void SpaceItem::MovementDown() {
    transform->SetPosition(transform->Position() + Vector3(0, -1, 0) * (Time::Delta() * speed_));
    if (transform->Position().y < kBottom) Respawn();
}

void SpaceItem::Respawn() {
    if (!spawnPosition_) return;
    const float lowest = KindOf(typeItem_).respawnAbove;
    std::vector<Vector3> tops;
    // A star with points at heights 2500, 3200 and 3650 has the last two to choose from.
    std::ranges::copy_if(*spawnPosition_, std::back_inserter(tops),
                         [lowest](Vector3 point) { return point.y >= lowest; });
    if (tops.empty()) return;
    transform->SetLocalPosition(tops[Random::Range(0, static_cast<int>(tops.size()))]);
}

void TurningSpaceItem::Start() {
    inverseRotation = Random::Range(0, 2) == 1 ? 1 : -1;
    rotationSpeed = Random::Range(kSlowestRotation, fastestRotation_);
}

void TurningSpaceItem::Update() {
    // This Update replaces the base's, so the fall has to be called here.
    MovementDown();
    // turnFor_ starts empty, so the first frame builds the turn; after that only a changed sign or
    // speed does.
    if (const std::pair<int, float> turnFor{inverseRotation, rotationSpeed}; turnFor_ != turnFor) {
        // The axis only gives the direction, so every item turns equally fast.
        turn_ = Quaternion::AngleAxis(static_cast<float>(inverseRotation) * kTurnDegrees, {0, 0, rotationSpeed});
        turnFor_ = turnFor;
    }
    transform->SetRotation(transform->Rotation() * turn_);
}

}  // namespace Zelk::Quorvane::Games::Space
