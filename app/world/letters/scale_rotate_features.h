/*
 * Scaling and rotation each run as a cycle over components: a target and a rate are put on an
 * entity, a step system moves the transform and raises a flag, a check system clears the flag on
 * arrival, and a reactive system takes the cleared flag as its cue to remove target and rate. The
 * flags `Scaling` and `Rotating` are thus the link between arrival and teardown. The order in
 * which the features add the systems follows that cycle, and scaling can also be held back by a
 * delay.
 */
#pragma once

// Turn a transform's scale or rotation towards a target at a fixed rate, and tear the request down on arrival.

#include "app/world/components/letters.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"
#include "engine/scene/transform.h"

namespace Zelk::Quorvane::Vantorin {

namespace ScaleSystems {

/// The entity's transform, or null.
template <class E>
Transform* TransformOf(E* entity) {
    return entity->hasTransform() ? entity->transform().value.Get() : nullptr;
}

template <class Context>
class ScaleSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit ScaleSystem(Context& context)
        : GroupSystem<E>(context, AllOf(M::NeedScaling, M::Transform, M::ScalingDuration).NoneOf(M::ScaleDelay)) {}

private:
    void Process(E* entity) override {
        Transform* transform = TransformOf(entity);
        // An entity whose transform is null is passed over and not marked as scaling, so its
        // request stays in place.
        if (!transform) return;
        // The step is a length along the straight line between the two scales, not an amount per
        // axis: at a rate of 2 and a frame of 0.02 s it is 0.04, so going from (0, 0, 0) to (1, 1,
        // 1), about 1.73 long, takes 44 frames. A larger `ScalingDuration` is therefore faster.
        transform->SetLocalScale(Vector3::MoveTowards(transform->LocalScale(), entity->needScaling().target,
                                                      entity->scalingDuration().value * Time::Delta()));
        // Raised even when the step had nothing left to do, so that a request already at its
        // target still gets cleared and torn down.
        entity->isScaling(true);
    }
};

template <class Context>
class WaitForScaleDelaySystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit WaitForScaleDelaySystem(Context& context) : GroupSystem<E>(context, AllOf(Context::Matcher::ScaleDelay)) {}

private:
    void Process(E* entity) override {
        // Counted down in place through the reference, and removed on the pass that finds it
        // spent, not on the one that spends it: 0.05 at 0.02 s a frame goes to 0.03, 0.01 and
        // -0.01, and is removed on the fourth pass.
        float& delay = entity->scaleDelay().value;
        if (delay <= 0) {
            entity->RemoveScaleDelay();
        } else {
            delay -= Time::Delta();
        }
    }
};

/// Compares lengths, not vectors.
template <class Context>
class CheckScaleSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit CheckScaleSystem(Context& context)
        : GroupSystem<E>(context, AllOf(M::NeedScaling, M::Transform, M::ScalingDuration)) {}

private:
    void Process(E* entity) override {
        Transform* transform = TransformOf(entity);
        if (!transform) return;
        // Exact equality can be met because `MoveTowards` returns the target itself once the
        // remaining distance fits in one step.
        if (entity->needScaling().target.SqrMagnitude() == transform->LocalScale().SqrMagnitude()) {
            entity->isScaling(false);
        }
    }
};

template <class Context>
class DestroyScaleSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit DestroyScaleSystem(Context& context) : ReactiveSystem<E>(context, Context::Matcher::Scaling.Removed()) {}

private:
    // React removes both components, so an entity that no longer has them, or is disabled, must be
    // left out.
    bool Filter(E* entity) override {
        return entity->isEnabled() && entity->hasNeedScaling() && entity->hasScalingDuration();
    }
    void React(const std::vector<E*>& entities) override {
        for (E* entity : entities) {
            entity->RemoveNeedScaling();
            entity->RemoveScalingDuration();
        }
    }
};

}  // namespace ScaleSystems

namespace RotateSystems {

using ScaleSystems::TransformOf;

template <class Context>
class RotateSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit RotateSystem(Context& context) : GroupSystem<E>(context, AllOf(M::NeedRotation, M::RotationSpeed)) {}

private:
    void Process(E* entity) override {
        Transform* transform = TransformOf(entity);
        if (!transform) return;
        // As a quaternion the target is reached the shorter way round: from 0 to 350 degrees about
        // one axis the turn goes back by 10.
        const Quaternion target = Quaternion::Euler(entity->needRotation().target);
        transform->SetLocalRotation(
            Quaternion::RotateTowards(transform->Rotation(), target, entity->rotationSpeed().value * Time::Delta()));
        entity->isRotating(true);
    }
};

/// By the world Euler angles, each from 0 up to 360 degrees.
template <class Context>
class CheckRotateSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit CheckRotateSystem(Context& context)
        : GroupSystem<E>(context, AllOf(Context::Matcher::Rotating)), context_(context) {}

private:
    void Process(E* entity) override {
        Transform* transform = TransformOf(entity);
        const E* settings = context_.settingsEntity();
        // Without `RotationSettings` on the settings entity no arrival is noticed, and the request
        // stays.
        if (!transform || !entity->hasNeedRotation() || !settings || !settings->hasRotationSettings()) return;
        // A plain distance between angle triples, so targets have to be given in the same range:
        // -10 would be measured against a reading of 350, which is 360 away.
        const float distance = Vector3::Distance(transform->EulerAngles(), entity->needRotation().target);
        if (distance <= settings->rotationSettings().minDistance) entity->isRotating(false);
    }

    Context& context_;
};

template <class Context>
class DestroyRotateSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit DestroyRotateSystem(Context& context) : ReactiveSystem<E>(context, Context::Matcher::Rotating.Removed()) {}

private:
    bool Filter(E* entity) override {
        return entity->isEnabled() && entity->hasNeedRotation() && entity->hasRotationSpeed();
    }
    void React(const std::vector<E*>& entities) override {
        for (E* entity : entities) {
            entity->RemoveNeedRotation();
            entity->RemoveRotationSpeed();
        }
    }
};

}  // namespace RotateSystems

/// Scales towards `NeedScaling` by at most `ScalingDuration` a second, once `ScaleDelay` has run out.
template <class Context>
class BasicScaleFeature final : public Feature {
public:
    explicit BasicScaleFeature(Context& context) {
        using namespace ScaleSystems;
        // The step comes before the wait, so an entity whose delay is removed in this pass starts
        // scaling in the next one.
        Add<ScaleSystem<Context>>(context);
        Add<WaitForScaleDelaySystem<Context>>(context);
        Add<CheckScaleSystem<Context>>(context);
        Add<DestroyScaleSystem<Context>>(context);
    }
};

/// Turns towards the Euler angles of `NeedRotation` by at most `RotationSpeed` degrees a second.
template <class Context>
class BasicRotateFeature final : public Feature {
public:
    explicit BasicRotateFeature(Context& context) {
        using namespace RotateSystems;
        Add<RotateSystem<Context>>(context);
        Add<CheckRotateSystem<Context>>(context);
        Add<DestroyRotateSystem<Context>>(context);
    }
};

}  // namespace Zelk::Quorvane::Vantorin
