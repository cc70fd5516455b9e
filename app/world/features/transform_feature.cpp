/*
 * Turns and moves entities frame by frame and copies the result to their scene objects. Most of
 * the systems work on components such as `Position` and `EulerAngles`, while the two that spin an
 * object turn its transform directly. A move or turn with a goal ends by removing the goal
 * component, which takes the entity out of the system's group. The synchronizing systems are added
 * last, so that the scene shows the values of this frame and not of the one before.
 */
#include "app/world/features/transform_feature.h"

#include "app/world/features/feature_extensions.h"
#include "app/world/tools/bezier.h"
#include "contexts/game.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

constexpr float kAngleTolerance = 1;   // degrees
constexpr float kSnapDistance = 10;    // a move at constant speed jumps the last of its way
constexpr float kArrivalDistance = 1;  // for eased and Bezier moves
constexpr float kLerpSpeedUnit = 10;
// Speed 50 adds 0.5 to a Bezier move's progress per second, so the move takes about 2 s however
// long the curve is.
constexpr float kPercent = 100;

/// How far something goes in this frame at a speed given per 1/60 s.
float FrameStep(float speed) { return speed * Time::Delta() * 60; }

// Puts the entity exactly on the target, since the callers stop a little short of it, and ends the
// move.
void Arrive(GameEntity* entity, Vector3 target) {
    entity->ReplacePosition(target);
    entity->RemoveMoveToPosition();
}

struct RotateObjectsSystem final : GroupSystem<GameEntity> {
    explicit RotateObjectsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Rotate, M::Position, M::TransformReplacer)) {}

    void Process(GameEntity* entity) override {
        // The angle is applied whole per frame, without `Time::Delta()`: an angle of 2 at 60
        // frames a second turns 120 degrees a second.
        entity->transformReplacer().value->Rotate(entity->rotate().axis, entity->rotate().angle);
    }
};

struct SinusoidalRotateObjectsSystem final : GroupSystem<GameEntity> {
    explicit SinusoidalRotateObjectsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::SinusoidalRotate, M::TransformReplacer)) {}

    void Process(GameEntity* entity) override {
        const auto swing = entity->sinusoidalRotate();
        const auto angleAt = [&](float t) { return swing.amplitude * Math::Sin(t * (2 * Math::kPi) / swing.period); };
        // The first frame has no timer and starts from 0; the `ReplaceSinusoidalTimer` below
        // creates it.
        const float before = entity->hasSinusoidalTimer() ? entity->sinusoidalTimer().value : 0;
        const float now = before + Time::Delta();
        // Only the change since the last frame is applied, so the swing adds to whatever turn the
        // object already has. With amplitude 10 and period 4 the steps of the first second add up
        // to 10 degrees, and those of a full period to 0. The period must not be 0.
        entity->transformReplacer().value->Rotate(Vector3::Forward(), angleAt(now) - angleAt(before));
        entity->ReplaceSinusoidalTimer(now);
    }
};

struct RotateToAnglesTowardsSystem final : GroupSystem<GameEntity> {
    explicit RotateToAnglesTowardsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::EulerAngles, M::RotateToAngles, M::TransformReplacer, M::RotationSpeed)) {}

    void Process(GameEntity* entity) override {
        const Vector3 target = entity->rotateToAngles().value;
        const float step = FrameStep(entity->rotationSpeed().value);
        // The angles move as a plain vector, not by the shortest turn: from 350 to 10 they go back
        // through 180. The step is the length of the whole change, shared among the axes.
        entity->ReplaceEulerAngles(Vector3::MoveTowards(entity->eulerAngles().value, target, step));
        if (Vector3::Distance(entity->eulerAngles().value, target) < kAngleTolerance) entity->RemoveRotateToAngles();
    }
};

struct MoveToPositionTowardsSystem final : GroupSystem<GameEntity> {
    explicit MoveToPositionTowardsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Position, M::MoveToPosition, M::Speed, M::TowardsMove)) {}

    void Process(GameEntity* entity) override {
        const Vector3 from = entity->position().value;
        // The move is flat: the entity keeps its own z, and the goal's z is ignored, on arrival
        // too.
        const Vector3 target = entity->moveToPosition().value.WithZ(from.z);
        const Vector3 next = Vector3::MoveTowards(from, target, FrameStep(entity->speed().value));
        entity->ReplacePosition(next);
        // A pendulum move keeps its `MoveToPosition` even at the target, so this system does not
        // end it.
        if (Vector2::Distance(next.XY(), target.XY()) < kSnapDistance && !entity->isPendulumMove()) {
            Arrive(entity, target);
        }
    }
};

struct MoveToPositionLerpSystem final : GroupSystem<GameEntity> {
    explicit MoveToPositionLerpSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Position, M::MoveToPosition, M::Speed, M::LerpMove)) {}

    void Process(GameEntity* entity) override {
        const Vector3 target = entity->moveToPosition().value;
        // The share is of the way left, so the move slows down as it nears: at speed 50 and 0.02
        // s, 100 units become 90, then 81. It would not quite get there by itself, hence the
        // arrival distance.
        const float share = entity->speed().value / kLerpSpeedUnit * Time::Delta();
        entity->ReplacePosition(Vector3::Lerp(entity->position().value, target, share));
        if (Vector3::Distance(entity->position().value, target) < kArrivalDistance) Arrive(entity, target);
    }
};

struct MoveToPositionBezierSystem final : GroupSystem<GameEntity> {
    explicit MoveToPositionBezierSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Position, M::MoveToPosition, M::Speed, M::BezierMove, M::BezierMoveOffset,
                                  M::BezierMovePassedDistance, M::BezierStartPosition)
                                .NoneOf(M::Timeout)) {}

    void Process(GameEntity* entity) override {
        const Vector3 start = entity->bezierStartPosition().value;
        const Vector3 target = entity->moveToPosition().value;
        const Vector3 offset = entity->bezierMoveOffset().value;
        // Progress along the curve from 0 to 1, not a length, whatever the component is called.
        const float t = entity->bezierMovePassedDistance().value + entity->speed().value / kPercent * Time::Delta();
        entity->ReplaceBezierMovePassedDistance(t);
        // Both inner control points are the ends moved by the same offset: from (0, 0) to (100, 0)
        // with offset (0, 40) they are (0, 40) and (100, 40).
        entity->ReplacePosition(FloatExtensions::GetBezier(t, start, start + offset, target + offset, target));

        if (t >= 1 || Vector3::Distance(entity->position().value, target) < kArrivalDistance) {
            entity->RemoveMoveToPosition();
            // Set to 0 and not removed, because the group asks for this component. The next move
            // then needs just a new `MoveToPosition` and `BezierStartPosition`.
            entity->ReplaceBezierMovePassedDistance(0);
            entity->RemoveBezierStartPosition();
        }
    }
};

struct DirectionMoveSystem final : GroupSystem<GameEntity> {
    explicit DirectionMoveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Position, M::Speed, M::DirectionMove, M::DirectionAxis).NoneOf(M::Timeout)) {}

    // In place, so that a steady drift wakes no reactive system.
    void Process(GameEntity* entity) override {
        // `SynchronizePositionSystem` still shows the change, as it reads the position itself and
        // does not wait for a replacement.
        entity->position().value += entity->directionAxis().Value * FrameStep(entity->speed().value);
    }
};

struct SinusoidalMoveSystem final : GroupSystem<GameEntity> {
    explicit SinusoidalMoveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::SinusoidalMove, M::Position, M::Time, M::Amplitude, M::SinusoidalAxis)) {}

    void Process(GameEntity* entity) override {
        entity->time().value += Time::Delta();
        const float wave = Math::Sin(entity->sinusoidalMove().speed * entity->time().value);
        // The wave is a step per frame that adds up, so the amplitude is not the reach. With
        // amplitude 2, speed pi and 60 frames a second, the entity drifts about 76 units to one
        // side in the first second and comes back in the next.
        const Vector3 step = entity->sinusoidalAxis().Value * entity->amplitude().value * wave;
        entity->ReplacePosition(entity->position().value + step);
    }
};

struct SynchronizePositionSystem final : GroupSystem<GameEntity> {
    explicit SynchronizePositionSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::TransformReplacer, M::Position)) {}

    void Process(GameEntity* entity) override {
        // Overwrites the local position, so an entity with a `Position` has to be moved through
        // that component; a change made on the transform itself is lost here.
        entity->transformReplacer().value->ReplacePosition(entity->position().value);
    }
};

struct SynchronizeEulerAnglesSystem final : GroupSystem<GameEntity> {
    explicit SynchronizeEulerAnglesSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::TransformReplacer, M::EulerAngles)) {}

    void Process(GameEntity* entity) override {
        entity->transformReplacer().value->SetLocalEulerAngles(entity->eulerAngles().value);
    }
};

struct SynchronizeScaleSystem final : GroupSystem<GameEntity> {
    explicit SynchronizeScaleSystem(GameContext& game) : GroupSystem(game, AllOf(M::TransformReplacer, M::Scale)) {}

    void Process(GameEntity* entity) override {
        entity->transformReplacer().value->ReplaceScale(entity->scale().value);
    }
};

}  // namespace

TransformFeature::TransformFeature(GameContext& game) {
    using FeatureExtensions::AddExecuteSystems;
    AddExecuteSystems<RotateObjectsSystem, SinusoidalRotateObjectsSystem, RotateToAnglesTowardsSystem>(*this, game);
    AddExecuteSystems<MoveToPositionTowardsSystem, MoveToPositionLerpSystem, MoveToPositionBezierSystem,
                      DirectionMoveSystem, SinusoidalMoveSystem>(*this, game);
    // The angles are written after the spins above, so on an entity that also has `EulerAngles`
    // they replace what `Rotate` did in this frame.
    AddExecuteSystems<SynchronizePositionSystem, SynchronizeEulerAnglesSystem, SynchronizeScaleSystem>(*this, game);
}

}  // namespace Zelk::Quorvane
