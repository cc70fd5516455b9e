#pragma once

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// An entity's hold on the pose of its scene object.
class ITransformReplacer {
public:
    virtual ~ITransformReplacer() = default;

    /// Position, scale and angles are local.
    virtual void ReplacePosition(Vector3 value) = 0;
    virtual void ReplaceScale(Vector3 value) = 0;
    virtual void Rotate(Vector3 axis, float angle) = 0;
    /// Keeps the world pose.
    virtual void SetParent(Ref<Transform> parent) = 0;
    virtual Ref<Transform> GetParent() const = 0;
    virtual Ref<Transform> GetTransform() const = 0;
    virtual void SetLocalEulerAngles(Vector3 value) = 0;
    virtual Vector3 GetWorldPosition() const = 0;
};

class TransformReplacerBehaviour : public Behaviour, public ITransformReplacer {
public:
    void ReplacePosition(Vector3 value) override { transform->SetLocalPosition(value); }
    void ReplaceScale(Vector3 value) override { transform->SetLocalScale(value); }
    void Rotate(Vector3 axis, float angle) override { transform->Rotate(axis, angle); }
    void SetParent(Ref<Transform> parent) override { transform->SetParent(parent); }
    Ref<Transform> GetParent() const override { return transform->Parent(); }
    Ref<Transform> GetTransform() const override { return transform; }
    void SetLocalEulerAngles(Vector3 value) override { transform->SetLocalEulerAngles(value); }
    Vector3 GetWorldPosition() const override { return transform->Position(); }

    Vector3 GetLocalEulerAngles() const { return transform->LocalEulerAngles(); }
    Vector3 GetWorldEulerAngles() const { return transform->EulerAngles(); }
};

/// Spins, turns and moves entities, and shows their `Position`, `EulerAngles` and `Scale` in the same frame. A move
/// needs `Speed` and one of `TowardsMove`, `LerpMove` and `BezierMove`; it lasts while there is a `MoveToPosition`.
class TransformFeature final : public Feature {
public:
    explicit TransformFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane
