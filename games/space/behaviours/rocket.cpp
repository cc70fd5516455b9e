/*
 * Stretches the rocket to fit a word. ResizeContainer works out the distance between the two end
 * sections, moves them and the lamps apart, scales the middle and then places nozzles and flames.
 * Its steps read the scene's present positions, so their order matters.
 */
#include "games/space/behaviours/rocket.h"

#include <algorithm>

namespace Zelk::Quorvane::Games::Space {
namespace {

constexpr float kNozzleShift = 100;  // units to the left of each nozzle's share of the hull

void PlaceAt(const Ref<SceneObject>& object, float x) {
    const Vector3 position = object->transform->Position();
    object->transform->SetPosition({x, position.y, position.z});
    object->SetActive(true);
}

}  // namespace

void Rocket::ResizeContainer(int countLetter, float sizeAllLetters) {
    // Four letters 800 wide in all, with margins of 100 and 200: (300 + 800 + 400) * 0.5 = 750.
    spawnDistance_ =
        (marginBetweenLetters * static_cast<float>(countLetter - 1) + sizeAllLetters + 2 * marginToEdge) * 0.5f;
    const float distance = Vector3::Distance(leftBody->transform->Position(), rightBody->transform->Position());
    const float difference = spawnDistance_ - distance;
    ChangePosition(leftBody, rightBody, difference);
    ChangePosition(leftLamp, rightLamp, difference);
    // Read after the move, so that it is the left section's new place.
    startSpawnPosition_ = leftBody->transform->Position();

    Vector3 scale = midBody->transform->LocalScale();
    // Two letters keep the present width, four double it.
    scale.x *= static_cast<float>(countLetter) * 0.5f;
    midBody->transform->SetLocalScale(scale);
    ActivateSoplosAndFires(countLetter, spawnDistance_);
}

void Rocket::ChangePosition(const Ref<SceneObject>& left, const Ref<SceneObject>& right, float differenceDistance) {
    const Vector3 leftPosition = left->transform->Position();
    const Vector3 rightPosition = right->transform->Position();
    left->transform->SetPosition({leftPosition.x - differenceDistance / 2, leftPosition.y, leftPosition.z});
    right->transform->SetPosition({rightPosition.x + differenceDistance / 2, rightPosition.y, rightPosition.z});
}

void Rocket::ActivateSoplosAndFires(int countLetter, float distanceBetweenBody) {
    // One nozzle more than there are letters, up to six; the minimum below also keeps the index
    // inside both lists.
    const int slots = countLetter >= kMostNozzles - 1 ? kMostNozzles : countLetter + 1;
    // Three letters over a distance of 800 give shares of 200, so x runs through left + 100, 300,
    // 500 and 700.
    const float step = distanceBetweenBody / static_cast<float>(countLetter + 1);
    const float left = leftBody->transform->Position().x;
    const int placed = std::min({slots, static_cast<int>(soplos.size()), static_cast<int>(fires.size())});
    for (int slot = 0; slot < placed; ++slot) {
        const float x = left + step * static_cast<float>(slot + 1) - kNozzleShift;
        PlaceAt(soplos[slot], x);
        PlaceAt(fires[slot], x);
    }
}

}  // namespace Zelk::Quorvane::Games::Space
