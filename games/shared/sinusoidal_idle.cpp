/*
 * Sways an object by adding each frame's change in a cosine offset to its local position, and
 * brings it back once the sway is switched off. While enabled, `Update` advances the two phase
 * clocks, turns the rotation helper and then moves the object. While disabled, it glides until
 * position and rotation both report that they are done, and then does nothing. The second class
 * hands out sway settings from one shared pool that refills itself when empty.
 */
#include "games/shared/sinusoidal_idle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr float kPi = 3.1415927f;
// The glide is counted in frames, not seconds: from 100 units away it needs about 459 frames to
// come within one unit.
constexpr float kGlideBack = 0.99f;  // of the local position, a frame

}  // namespace

void SinusoidalIdle::isEnable(bool value) {
    _isEnable = value;
    // Switching off starts both halves of the glide, and each later clears its own flag.
    _isMoveToCenter = _isRotation = _isMoving = !value;
}

void SinusoidalIdle::InitializeRotationComponent(const std::shared_ptr<IRotationHelper>& rotationHelper) {
    if (!rotationHelper) return;
    rotationHelper->SetTransform(transform);
    _rotationComponent = rotationHelper->CopyObject();
}

bool SinusoidalIdle::MoveToCenter() {
    const Vector3 position = transform->LocalPosition() * kGlideBack;
    // Scaling alone would never reach zero, so the last unit is a jump to the origin.
    if (position.Magnitude() < 1) {
        transform->SetLocalPosition({});
        return false;
    }
    transform->SetLocalPosition(position);
    return true;
}

void SinusoidalIdle::UpdateTime() {
    _xTime += Time::Delta();
    // A full period is twice `deltaX`, so taking it off leaves the cosine unchanged.
    if (_xTime >= 2 * deltaX) _xTime -= 2 * deltaX;
    _yTime += Time::Delta();
    if (_yTime >= 2 * deltaY) _yTime -= 2 * deltaY;
}

Vector3 SinusoidalIdle::OffsetAt(float xTime, float yTime) const {
    // Starts at 0 and swings to one side only: with a maximum of 30 and a delta of 2 it is 0 at 0
    // s, -30 at 1 s and -60 at 2 s. Both deltas must be non-zero.
    return {xMaxOffset * std::cos(kPi * xTime / deltaX) - xMaxOffset,
            yMaxOffset * std::cos(kPi * yTime / deltaY) - yMaxOffset, 0};
}

void SinusoidalIdle::Move() {
    const Vector3 offset = OffsetAt(_xTime, _yTime);
    _bufferVector = offset;
    // Only the change since the last frame is added, so a move made by other code is kept.
    _currentDifference = Vector3(offset.x - _sinusOffsets.x, offset.y - _sinusOffsets.y, 0);
    _sinusOffsets = offset;
    transform->SetLocalPosition(transform->LocalPosition() + _currentDifference);
}

Vector3 SinusoidalIdle::GetDifferenceOffsets(float period) const { return OffsetAt(_xTime + period, _yTime + period); }

void SinusoidalIdle::Update() {
    if (_isEnable) {
        UpdateTime();
        if (_rotationComponent) _rotationComponent->Rotation(isCheckBorders);
        Move();
        return;
    }
    if (!_isMoveToCenter) return;
    if (_isMoving) _isMoving = MoveToCenter();
    // Without a helper the rotation counts as finished.
    if (_isRotation) _isRotation = _rotationComponent && _rotationComponent->RotationToZero();
    if (!_isMoving && !_isRotation) _isMoveToCenter = false;
}

SinusoidalParamsContainer& SinusoidalParamsContainer::Instance() {
    static SinusoidalParamsContainer instance;
    return instance;
}

SinusoidalParamsContainer::SinusoidalParams SinusoidalParamsContainer::GetRandomParams() {
    if (list.empty()) FillList();
    const SinusoidalParams picked = list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
    list.erase(std::ranges::find(list, picked));
    return picked;
}

void SinusoidalParamsContainer::FillList() {
    const float sets[6][4] = {{30, 40, 2, 2}, {30, 60, 2, 2}, {40, 60, 3, 3},
                              {40, 40, 4, 3}, {50, 60, 5, 3}, {60, 50, 4, 4}};
    for (const auto& set : sets) list.push_back({set[0] * xCoef, set[1] * yCoef, set[2] * tParam, set[3] * tParam});
}

// The factors are read only while filling, so entries left in the list would keep the old scaling.
void SinusoidalParamsContainer::Reset() {
    list.clear();
    tParam = xCoef = yCoef = 1;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
