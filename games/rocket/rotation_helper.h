#pragma once

#include <memory>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// Rocks a floating letter about its own axis, or spins it on later levels, and brings it back upright around the
/// finger when the child takes it. The game keeps one a level; each letter turns a copy of its own.
class RotationHelper final : public IRotationHelper {
public:
    /// `direction` in degrees a frame, `rotationBorder` against 100 times the rotation's z, `rotationSpeed` in degrees
    /// a second.
    RotationHelper(float direction, float rotationBorder, float rotationSpeed)
        : _direction(direction), _rotationBorder(rotationBorder), _rotationSpeed(rotationSpeed) {}

    void SetTransform(Ref<Transform> neededTransform) override { _transform = neededTransform; }
    void Rotation(bool isCheckBorders) override;
    bool RotationToZero() override;
    /// One step back upright and the end test, without the set-up of `RotationToZero`.
    bool RotationToZeroPos();
    void RotateOneStep();
    /// False once the last step went past upright, which it then sets exactly.
    bool CheckLastAngle();
    /// The same with its own direction, of either sign and 0.3 to 1 times as fast, and 0.3 to 1 times the border.
    std::shared_ptr<RotationHelper> Clone() const;
    std::shared_ptr<IRotationHelper> CopyObject() const override { return Clone(); }

    float direction() const { return _direction; }
    float rotationBorder() const { return _rotationBorder; }
    float rotationSpeed() const { return _rotationSpeed; }
    Vector3 sideToRotate() const { return _sideToRotate; }

    /// The engine's angle between two rotations, in degrees.
    static float AngleBetween(Quaternion a, Quaternion b);

private:
    float _direction = 0;
    Vector3 _sideToRotate{0, 0, 1};
    Ref<Camera> _camera;
    float _lastAngle = 0;
    Ref<Transform> _transform;
    float _rotationBorder = 0;
    float _rotationSpeed = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
