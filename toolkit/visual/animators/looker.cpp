/*
 * Turns a pointer or object position into a small, eased shift of a transform. `Start` fixes the
 * neutral point and the axis matrices; after that each update picks a target in the parent's
 * space, limits its offset through the response curve and the ellipse, and blends the result with
 * the previous position. Changes to the axes or to `initialOffset` after `Start` therefore have no
 * effect.
 */
#include "toolkit/visual/animators/looker.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace Zelk::ToolKit::AnimatorsTools {
namespace {

// Without a parent, local space is world space, so the vector passes unchanged; the same holds for
// points below.
Vector3 TransformDirection(const Ref<Transform>& transform, Vector3 direction) {
    return transform ? transform->TransformVector(direction) : direction;
}

Vector3 InverseTransformPoint(const Ref<Transform>& transform, Vector3 point) {
    return transform ? transform->WorldToLocal().MultiplyPoint(point) : point;
}

}  // namespace

void Looker::Describe(Type<Looker>& type) {
    type.Field("reactionRange", &Looker::reactionRange)
        .Field("initialOffset", &Looker::initialOffset)
        .Field("axisX", &Looker::axisX)
        .Field("axisY", &Looker::axisY)
        .Field("offsetDependency", &Looker::offsetDependency)
        .Field("lookMode", &Looker::lookMode)
        .Field("lookObject", &Looker::lookObject)
        .Field("lookPosition", &Looker::lookPosition)
        .Field("lookLag", &Looker::lookLag)
        .Field("UseMouseEmulator", &Looker::UseMouseEmulator)
        .Field("residualTime", &Looker::residualTime);
}

void Looker::Start() {
    const Vector3 start = cachedTransform_->LocalPosition();
    startingPosition_ = lastTargetPosition_ = previousPosition_ = start;
    // The neutral point, round which the ellipse lies, may differ from the starting position, to
    // which the object returns when idle.
    zeroPosition_ = {start.x + initialOffset.x, start.y + initialOffset.y, start.z};
    EnsureOffsetDependency();
    CalculateMatrices();
}

void Looker::EnsureOffsetDependency() {
    if (offsetDependency.Empty()) offsetDependency = Curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
}

// The columns are the ellipse's half axes, so the matrix takes the unit circle to the ellipse and
// its inverse takes it back. The axes must not be parallel or zero, or no inverse exists.
void Looker::CalculateMatrices() {
    axesMatrix_ = Matrix4x4::Identity();
    axesMatrix_.SetColumn(0, {axisX.x, axisX.y, 0, 0});
    axesMatrix_.SetColumn(1, {axisY.x, axisY.y, 0, 0});
    axesMatrixInverse_ = axesMatrix_.Inverse();
}

// The result tells whether the button is held; `point` may be filled even when it is false. If the
// emulator is asked for but absent, real input is not used instead.
bool Looker::GetMousePosition(Vector3& point) {
    if (UseMouseEmulator) {
        if (!mouseEmulator_) mouseEmulator_ = MouseEmulator::Instance();
        if (!mouseEmulator_) return false;
        point = mouseEmulator_->ActualMousePos3D();
        return mouseEmulator_->GetButton(0);
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    Vector3 screen = Input::MousePosition();
    screen.z = 0;
    point = camera->ScreenToWorldPoint(screen);
    return Input::GetMouseButton(0);
}

bool Looker::GetObjectPosition(Vector3& point) const {
    if (!lookObject) return false;
    point = lookObject->TransformPoint(lookPosition);
    return true;
}

Vector3 Looker::CalculateTargetPosition() {
    shouldReturnToStartingPosition_ = false;
    Vector3 point;
    // The pointer is tried first, so in the combined mode a press wins over the object.
    bool observed = lookMode != LookModes::Object && GetMousePosition(point);
    if (!observed && lookMode != LookModes::Mouse) observed = GetObjectPosition(point);
    Vector3 target;
    if (observed) {
        target = InverseTransformPoint(cachedTransform_->Parent(), point);
        lastObservationTime_ = Time::Now();
    } else if (lastObservationTime_ < 0 || Time::Now() > lastObservationTime_ + residualTime) {
        target = startingPosition_;
        shouldReturnToStartingPosition_ = true;
    } else {
        target = lastTargetPosition_;
    }
    lastTargetPosition_ = target;
    return target;
}

void Looker::Update() {
    const Vector3 target = CalculateTargetPosition();
    Vector3 d(target.x - zeroPosition_.x, target.y - zeroPosition_.y, 0);
    if (shouldReturnToStartingPosition_) {
        // Skips the curve and the ellipse, which would otherwise keep the object from reaching its
        // exact starting position.
        d = {startingPosition_.x - zeroPosition_.x, startingPosition_.y - zeroPosition_.y, 0};
    } else {
        // `reactionRange` is in world units, so the distance is measured there, while the offset
        // itself stays in the parent's space.
        const Vector3 world = TransformDirection(cachedTransform_->Parent(), d);
        const float t = Math::Clamp01(world.Magnitude() / reactionRange);
        const float k = offsetDependency.Evaluate(t);
        const Vector3 u = axesMatrixInverse_.MultiplyVector(d.Normalized() * t);
        // Only the direction of `u` is kept; the curve sets the length. With half axes 2 and 1, a
        // far target along x gives k = 1 and an offset of 2, one along y an offset of 1.
        d = axesMatrix_.MultiplyVector(u.Normalized() * k);
    }
    const Vector3 wanted = zeroPosition_ + d;
    // A weighted mean: with a lag of 5, a gap of 6 closes by 1 in the first frame.
    previousPosition_ = (wanted + previousPosition_ * lookLag) / (lookLag + 1);
    cachedTransform_->SetLocalPosition(previousPosition_);
}

}  // namespace Zelk::ToolKit::AnimatorsTools
