#pragma once

#include <memory>
#include <vector>

#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The floating of a waiting letter: a slow cosine sway on two axes from where it rests, and a rocking; switched off,
/// it glides back to its parent's origin and upright.
class SinusoidalIdle final : public Behaviour {
public:
    bool isCheckBorders = true;
    /// Half the sway's span, in units.
    float xMaxOffset = 0;
    float yMaxOffset = 0;
    /// Half a period, in seconds.
    float deltaX = 0;
    float deltaY = 0;

    bool isEnable() const { return _isEnable; }
    /// Off starts the glide back; on cancels it.
    void isEnable(bool value);

    /// Turns a copy of the helper, on this object.
    void InitializeRotationComponent(const std::shared_ptr<IRotationHelper>& rotationHelper);
    /// One step of the glide back; false once at the origin.
    bool MoveToCenter();
    void UpdateTime();
    void Move();
    void ResetFieldsValue() { _sinusOffsets = {}; }
    /// The sway's offset `period` seconds from now.
    Vector3 GetDifferenceOffsets(float period) const;

    bool IsGlidingBack() const { return _isMoveToCenter; }

private:
    void Update() override;
    Vector3 OffsetAt(float xTime, float yTime) const;

    std::shared_ptr<IRotationHelper> _rotationComponent;
    Vector3 _bufferVector;
    Vector3 _currentDifference;
    Vector3 _sinusOffsets;
    float _xTime = 0;
    float _yTime = 0;
    bool _isMoving = false;
    bool _isRotation = false;
    bool _isEnable = false;
    bool _isMoveToCenter = false;
};

/// A pool of six sway settings, drawn without repeating until all six are out.
class SinusoidalParamsContainer {
public:
    struct SinusoidalParams {
        float xMaxOffset = 0;
        float yMaxOffset = 0;
        float TX = 0;
        float TY = 0;
        bool operator==(const SinusoidalParams&) const = default;
    };

    std::vector<SinusoidalParams> list;
    float tParam = 1;
    float xCoef = 1;
    float yCoef = 1;

    static SinusoidalParamsContainer& Instance();

    SinusoidalParams GetRandomParams();
    void FillList();
    void Reset();
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
