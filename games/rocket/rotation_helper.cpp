/*
 * Swings a transform to and fro, or turns it back to the camera's rotation around the pointer's
 * position. RotationToZero prepares the turn and RotationToZeroPos continues it; both return true
 * while there is more to turn.
 */
#include "games/rocket/rotation_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

// In degrees. The absolute value makes q and -q, which are the same rotation, compare as equal.
float RotationHelper::AngleBetween(Quaternion a, Quaternion b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot > 1 - 0.000001f) return 0;
    return 2 * std::acos(std::min(std::abs(dot), 1.f)) * 57.29578f;
}

void RotationHelper::Rotation(bool isCheckBorders) {
    if (!_transform) return;
    // A quaternion component, not an angle: a tilt of 30 degrees gives about 25.9.
    const float z = _transform->Rotation().z * 100;
    if (isCheckBorders && (z < -_rotationBorder || z > _rotationBorder)) _direction = -_direction;
    _transform->Rotate(Vector3(0, 0, 1), _direction);
}

bool RotationHelper::RotationToZero() {
    if (!_camera) {
        _camera = Camera::Main();
        return true;
    }
    if (!_transform) return false;
    // Takes the short way: 350 degrees turns up to 360, 10 turns down to 0.
    _sideToRotate = _transform->EulerAngles().z > 180 ? Vector3(0, 0, 1) : Vector3(0, 0, -1);
    _lastAngle = AngleBetween(_transform->Rotation(), _camera->transform->Rotation());
    RotateOneStep();
    return CheckLastAngle();
}

// Relies on the side and last angle set by RotationToZero.
bool RotationHelper::RotationToZeroPos() {
    RotateOneStep();
    return CheckLastAngle();
}

void RotationHelper::RotateOneStep() {
    if (!_transform || !_camera) return;
    const Vector3 finger = _camera->ScreenToWorldPoint(ToolKit::InputMT::mousePosition());
    _transform->RotateAround({finger.x, finger.y, _transform->Position().z}, _sideToRotate,
                             _rotationSpeed * Time::Delta());
}

bool RotationHelper::CheckLastAngle() {
    if (!_transform || !_camera) return false;
    const float angle = AngleBetween(_transform->Rotation(), _camera->transform->Rotation());
    // An angle that grows, say from 1 to 2, means the step went past the target, so the rotation
    // snaps to it.
    if (_lastAngle - angle < -0.1f) {
        _transform->SetRotation(_camera->transform->Rotation());
        return false;
    }
    _lastAngle = angle;
    return true;
}

std::shared_ptr<RotationHelper> RotationHelper::Clone() const {
    auto copy = std::make_shared<RotationHelper>(*this);
    const float sign = Random::Range(0, 2) == 0 ? -1.f : 1.f;
    copy->_direction = _direction * sign * Random::Range(0.3f, 1.f);
    copy->_rotationBorder = _rotationBorder * Random::Range(0.3f, 1.f);
    // Makes the copy's first RotationToZero fetch the camera anew.
    copy->_camera = {};
    return copy;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
