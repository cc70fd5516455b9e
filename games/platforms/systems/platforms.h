/*
 * Drives platforms from hidden to playing, mostly through flags and components on shared entities.
 * Setting Activated is the starting signal: reactive systems answer it by showing a cube or
 * balloon or by launching a saucer. Movement is then requested by writing MoveToPosition, and its
 * removal counts as the end of a move. The sway writes the same component, adding small
 * differences to the current position. Saucers go round in a cycle in which leaving the screen
 * clears Activated, so that a timer can launch them again.
 */
#pragma once

// The three kinds of platform: jelly cubes that rise into view and dip under the letter, balloons that inflate and
// sway, and flying saucers launched across the view in turn; the sway that balloons and saucers share.

#include <cmath>
#include <vector>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "games/platforms/systems/common.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Platforms {

/// Sets `Activated` on the first level when the systems start.
class ActivateFirstLevelSystem : public IInitializeSystem {
public:
    explicit ActivateFirstLevelSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        // Platforms must already have their level when this runs, since later arrivals on level 0
        // are not picked up. Every platform of the level is activated, right or wrong.
        for (GameEntity* platform : game.GetEntitiesWithPlatformLevel(0).GetEntities()) platform->isActivated(true);
    }

private:
    GameContext& game;
};

// Takes its whole behaviour from the base, as the balloon version does, so a change there reaches
// both.
class ActivateFirstCubeSystem final : public ActivateFirstLevelSystem {
public:
    using ActivateFirstLevelSystem::ActivateFirstLevelSystem;
};

class ActivateFirstBalloonSystem final : public ActivateFirstLevelSystem {
public:
    using ActivateFirstLevelSystem::ActivateFirstLevelSystem;
};

// -- Cubes -------------------------------------------------------------------------------------------------------

class MakeCubeVisibleAfterActivateSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit MakeCubeVisibleAfterActivateSystem(GameContext& game) : ReactiveSystem(game, M::Activated.Added()) {}

private:
    // React reads position, level and scale, so unplaced cubes are held back here. A cube with an
    // animation waiting to start is skipped as well, and stays at zero scale.
    bool Filter(GameEntity* cube) override {
        return cube->isActivated() && cube->isPlatformCube() && cube->hasPosition() && cube->hasScale() &&
               !cube->hasAnimationStart();
    }
    void React(const std::vector<GameEntity*>& cubes) override {
        for (GameEntity* cube : cubes) {
            // Copied before the position changes: the cube is moved away and then travels back to
            // this place. Read after ReplacePosition, the target would be the shifted point and
            // the cube would not move.
            const Vector3 place = cube->position().value;
            // First-level cubes start two and a half times as far off as the rest: with place y at
            // 100, they begin at 100 plus 2.5 times CubesOffset, the others at 100 plus
            // CubesOffset.
            const float below = cube->platformLevel().value == 0 ? 2.5f : 1.f;
            cube->ReplaceScale(Vector3::One());
            cube->ReplaceMoveToPosition(place);
            cube->ReplacePosition(place + Vector3(0, below * PlatformsGameParams::CubesOffset, 0));
            cube->ReplaceHandHelperPairIndex(0);
            // Only right platforms may be pointed out by the helper hand; for wrong ones the flag
            // is cleared.
            cube->isHandHelperElementActive(cube->isRightPlatform());
        }
    }
};

// Makes the second half of a dip: when a move ends on a cube marked for it, the cube is sent back
// up.
class CubePingPongMoveSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit CubePingPongMoveSystem(GameContext& game) : ReactiveSystem(game, M::MoveToPosition.Removed()) {}

private:
    bool Filter(GameEntity* cube) override { return cube->isCubePingPongMove() && cube->hasPosition(); }
    void React(const std::vector<GameEntity*>& cubes) override {
        for (GameEntity* cube : cubes) {
            // Cleared before the new move is requested, so the dip has a single return. Left set,
            // the end of that move would send the cube up by another 100, and so on.
            cube->isCubePingPongMove(false);
            // Counts from where the cube stands now, so the way down has to be 100 as well for it
            // to end where it began: from y -50 it returns to 50.
            cube->ReplaceMoveToPosition(cube->position().value + Vector3(0, 100, 0));
        }
    }
};

class PlayCubeAnimationAfterMoveFinishSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit PlayCubeAnimationAfterMoveFinishSystem(GameContext& game)
        : ReactiveSystem(game, M::MoveToPosition.Removed()) {}

private:
    // Leaves out cubes still due to return from a dip and the platform currently in use, so the
    // rebound marks a cube that has arrived. AnimatorTrigger exists only once the scene object has
    // been made.
    bool Filter(GameEntity* cube) override {
        return cube->isPlatformCube() && !cube->isCubePingPongMove() && !cube->isCurrentPlatform() &&
               cube->hasAnimatorTrigger();
    }
    void React(const std::vector<GameEntity*>& cubes) override {
        for (GameEntity* cube : cubes) cube->ReplaceAnimationStart("JELLY_REBOUND", 1.5f, WrapMode::Once);
    }
};

// -- Balloons ----------------------------------------------------------------------------------------------------

class MakeBalloonVisibleAfterActivateSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit MakeBalloonVisibleAfterActivateSystem(GameContext& game) : ReactiveSystem(game, M::Activated.Added()) {}

private:
    // The check for AnimationStart is what allows React to add that component without replacing
    // one.
    bool Filter(GameEntity* balloon) override {
        return balloon->isActivated() && balloon->isPlatformBalloon() && balloon->hasScale() &&
               !balloon->hasAnimationStart();
    }
    void React(const std::vector<GameEntity*>& balloons) override {
        for (GameEntity* balloon : balloons) {
            balloon->ReplaceScale(Vector3::One());
            balloon->AddAnimationStart("BALLOON_INFLATION", 1, WrapMode::Once);
            // Keeps the timeout given at creation; the random one serves a balloon that no longer
            // has any.
            if (!balloon->hasAnimationTimeout()) balloon->AddAnimationTimeout(Random::Range(0.5f, 1.5f));
            balloon->ReplaceHandHelperPairIndex(0);
            balloon->isHandHelperElementActive(balloon->isRightPlatform());
        }
    }
};

// Starts the idle loop as soon as a visible balloon has no animation waiting or playing. The
// inflation sets AnimationStart on activation, so it goes first and the idle follows it.
class StartRotationBalloonAnimationSystem final : public GroupSystem<GameEntity> {
public:
    explicit StartRotationBalloonAnimationSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlatformBalloon, M::Activated, M::AnimatorTrigger)
                                .NoneOf(M::AnimationStart, M::AnimationPlaying)) {}

private:
    void Process(GameEntity* balloon) override {
        balloon->AddAnimationStart("BALLOON_IDLE", Random::Range(0.2f, 0.4f), WrapMode::Loop);
    }
};

// -- The sway ----------------------------------------------------------------------------------------------------

class AddSinusoidalIdleTempComponentsSystem final : public GroupSystem<GameEntity> {
public:
    // SinusoidalIdleTime doubles as the mark that a platform is prepared: adding it takes the
    // entity out of the group, so the sway's state is zeroed once and not on every run.
    explicit AddSinusoidalIdleTempComponentsSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::PlatformSinusoidalIdle, M::SinusoidalIdleMaxOffsets).NoneOf(M::SinusoidalIdleTime)) {}

private:
    void Process(GameEntity* platform) override {
        platform->AddSinusoidalIdleTime(0, 0);
        // Zeros match the sway at time 0, where the cosine minus one is 0, so the first step
        // starts without a jump.
        platform->ReplaceSinusoidalIdleBufferVector(Vector3::Zero());
        platform->ReplaceSinusoidalIdleSinusOffsets(Vector3::Zero());
        platform->ReplaceSinusoidalIdleCurrentDifference(Vector3::Zero());
    }
};

class SinusoidalIdleSystem final : public GroupSystem<GameEntity> {
public:
    explicit SinusoidalIdleSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlatformSinusoidalIdle, M::SinusoidalIdleMaxOffsets, M::SinusoidalIdleSpeed,
                                  M::SinusoidalIdleTime, M::SinusoidalIdleBufferVector, M::SinusoidalIdleSinusOffsets,
                                  M::SinusoidalIdleCurrentDifference, M::Position)) {}

    /// The time one step on, wrapped at a whole period of twice the half period.
    static float Advance(float time, float dt, float halfPeriod) {
        // With a half period of 2, time 3.9 and a step of 0.2 give 4.1, which wraps to 0.1. At
        // most one period is taken off per call; a longer step leaves a larger time, but the
        // cosine comes out the same.
        const float next = time + dt;
        return next >= 2 * halfPeriod ? next - 2 * halfPeriod : next;
    }

private:
    void Process(GameEntity* platform) override {
        constexpr float kPi = 3.1415927f;
        const auto amplitude = platform->sinusoidalIdleMaxOffsets();
        // Half periods, despite the name. They are divided by below, so neither may be zero.
        const auto half = platform->sinusoidalIdleSpeed();
        const auto time = platform->sinusoidalIdleTime();
        const float dt = Time::Delta();
        const float tx = Advance(time.x, dt, half.x);
        const float ty = Advance(time.y, dt, half.y);
        platform->ReplaceSinusoidalIdleTime(tx, ty);
        // Swings from 0 to minus twice the amplitude and back. With amplitude -50 and half period
        // 2, time 1 gives 50, time 2 gives 100 and time 4 is back at 0.
        const Vector3 offset(amplitude.x * (std::cos(kPi * tx / half.x) - 1),
                             amplitude.y * (std::cos(kPi * ty / half.y) - 1), 0);
        platform->ReplaceSinusoidalIdleBufferVector(offset);
        // Must be read before the new offset is stored below, or the difference would always be
        // zero.
        const Vector3 previous = platform->sinusoidalIdleSinusOffsets().value;
        const Vector3 difference(offset.x - previous.x, offset.y - previous.y,
                                 platform->sinusoidalIdleCurrentDifference().value.z);
        platform->ReplaceSinusoidalIdleSinusOffsets(offset);
        platform->ReplaceSinusoidalIdleCurrentDifference(difference);
        // Adds only the change since the last step, so the sway rides on top of flight or other
        // movement and needs no stored rest position. Adding the full offset each time would carry
        // the platform away.
        platform->ReplaceMoveToPosition(platform->position().value + difference);
    }
};

// -- Flying platforms --------------------------------------------------------------------------------------------

class ActivateFirstFlyingPlatformsSystem final : public IInitializeSystem {
public:
    // Needs the right platforms to be chosen before Initialize; with none, nothing is launched at
    // the start.
    explicit ActivateFirstFlyingPlatformsSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::FlyingPlatform, M::RightPlatform))) {}
    void Initialize() override {
        if (GameEntity* first = platforms.First()) first->isActivated(true);
    }

private:
    Group<GameEntity> platforms;
};

// Launches a saucer each time it is activated: new place, direction, speed and sway. The platform
// with the carriage is left out, so activating it does not move it off.
class SetFlyParametersFlyingPlatformsSystem final : public ReactiveSystem<GameEntity> {
public:
    SetFlyParametersFlyingPlatformsSystem(GameContext& game, Services::PlatformPositionService& positions)
        : ReactiveSystem(game, M::Activated.Added()),
          game(game),
          positions(positions),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::Position))) {}

private:
    bool Filter(GameEntity* platform) override {
        return platform->isFlyingPlatform() && !platform->isPlatformWithCarriage();
    }
    void React(const std::vector<GameEntity*>& platforms) override {
        const Vector2 screen = ScreenSizeOf(game);
        Each(cameras, [&](GameEntity* camera) {
            const Vector3 c = camera->position().value;
            for (GameEntity* platform : platforms) {
                // An entity may have been destroyed between being collected and being handled
                // here.
                if (!platform->isEnabled()) continue;
                platform->isDirectionMove(true);
                platform->isHandHelperElementActive(platform->isRightPlatform());
                platform->ReplaceSpeed(Random::Range(6.6666665f, PlatformsGameParams::FlyingPlatformSpeed));
                platform->isPlatformSinusoidalIdle(true);
                const int ax = Random::Range(-100, -200);
                const int ay = Random::Range(100, 200);
                platform->ReplaceSinusoidalIdleMaxOffsets(static_cast<float>(ax), static_cast<float>(ay));
                platform->ReplaceSinusoidalIdleSpeed(Random::Range(1.8f, 2.5f), Random::Range(1.8f, 2.5f));
                const Vector2 start = positions.GetFlyingPlatformRandomPosition(screen, c);
                // Must come before the direction, which is computed from this position. The z of 0
                // is provisional: SetLayerSystem sets it from the layer index.
                platform->ReplacePosition({start.x, start.y, 0});
                platform->ReplaceDirectionAxis(
                    positions.GetFlyingPlatformDirectionByPosition(screen, platform->position().value, c));
                platform->ReplaceEulerAngles(Vector3::Zero());
            }
        });
    }

    GameContext& game;
    Services::PlatformPositionService& positions;
    Group<GameEntity> cameras;
};

// Unlike the balloon idle this does not ask for Activated, so saucers animate while parked too.
class StartFlyingPlatformFlyAnimationSystem final : public GroupSystem<GameEntity> {
public:
    explicit StartFlyingPlatformFlyAnimationSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::FlyingPlatform, M::AnimatorTrigger).NoneOf(M::AnimationPlaying, M::AnimationStart)) {}

private:
    void Process(GameEntity* platform) override { platform->AddAnimationStart("UFO_IDLE", 1, WrapMode::Loop); }
};

class ActivateFlyingPlatformAfterTimeout final : public IExecuteSystem {
public:
    // Candidates are saucers out of view and free: not flying already, and not the letter's
    // current, target or last platform.
    explicit ActivateFlyingPlatformAfterTimeout(GameContext& game)
        : activators(game.GetGroup(AllOf(M::FlyingPlatformsActivator).NoneOf(M::Timeout))),
          candidates(game.GetGroup(AllOf(M::FlyingPlatform, M::OutOfScreen)
                                       .NoneOf(M::Activated, M::CurrentPlatform, M::PlatformTarget, M::PlatformLast))),
          current(game.GetGroup(M::CurrentPlatform)),
          withCarriage(game.GetGroup(M::PlatformWithCarriage)) {}

    void Execute() override {
        Each(activators, [&](GameEntity* activator) {
            LaunchNext();
            // Takes the activator out of the group until the timeout is removed, which spaces the
            // launches. It is set even when LaunchNext found nothing to launch.
            activator->AddTimeout(Random::Range(PlatformsGameParams::FlyingPlatformsTimeout, 3.f));
        });
    }

    // Whether the last saucer launched, and the one before it, were right. Only launches made
    // while there is a current platform are recorded.
    bool lastPlatformRight = false;
    bool preLastPlatformRight = false;

private:
    void LaunchNext() {
        std::vector<GameEntity*> all = candidates.GetEntities();
        // With no current platform yet, only right saucers are sent, so the letter has something
        // to jump to; the history is left untouched.
        if (current.IsEmpty()) {
            std::vector<GameEntity*> right;
            for (GameEntity* platform : all) {
                if (platform->isRightPlatform()) right.push_back(platform);
            }
            ListExtesions::Shuffle(right);
            if (!right.empty()) right.front()->isActivated(true);
            return;
        }
        // Looks two launches back, so with both kinds available the order is right, right, wrong,
        // wrong and then over again: the third launch sees the first was right and sends a wrong
        // one. Once a platform has the carriage, only wrong ones follow.
        const bool wantRight = withCarriage.IsEmpty() && !preLastPlatformRight;
        ListExtesions::Shuffle(all);
        for (GameEntity* platform : all) {
            if (platform->isRightPlatform() != wantRight) continue;
            platform->isActivated(true);
            // The older value must be shifted first, or the previous launch would be lost. If no
            // candidate of the wanted kind is found, both stay as they are.
            preLastPlatformRight = lastPlatformRight;
            lastPlatformRight = platform->isRightPlatform();
            return;
        }
    }

    Group<GameEntity> activators, candidates, current, withCarriage;
};

// Retires saucers that are out of view with y at or below zero, which makes them candidates for a
// new launch.
class MakePlatformNotActivatedAfterOutScreenSystem final : public IExecuteSystem {
public:
    explicit MakePlatformNotActivatedAfterOutScreenSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::FlyingPlatform, M::Activated, M::OutOfScreen, M::Position))) {}

    void Execute() override {
        for (GameEntity* platform : platforms.GetEntities()) {
            if (!platform->isEnabled()) continue;
            if (platform->position().value.y > 0) return;
            // Clearing the flag also matters for later: the launch reacts to Activated being
            // added, so it has to be off before it can be set again.
            platform->isActivated(false);
            platform->isHandHelperElementActive(false);
            // Undoes the lowering done by CurrentPlatformMoveOutSystem, so the index does not sink
            // further with every flight.
            if (platform->hasLastLayerIndex()) platform->ReplaceLayerIndex(platform->lastLayerIndex().value);
        }
    }

private:
    Group<GameEntity> platforms;
};

// Stops a right saucer when it becomes the jump target and lets it hover with a calmer sway.
class PlatformMoveToCornerAfterJumpSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit PlatformMoveToCornerAfterJumpSystem(GameContext& game)
        : ReactiveSystem(game, M::PlatformTarget.Added()),
          levels(game.GetGroup(AllOf(M::FlyingPlatform, M::PlatformLevel))) {}

private:
    bool Filter(GameEntity* platform) override {
        return platform->isPlatformTarget() && platform->isRightPlatform() && !platform->hasMoveToPosition();
    }
    void React(const std::vector<GameEntity*>& platforms) override {
        for (GameEntity* platform : platforms) {
            // Only a platform caught in flight counts: one that hovers already was counted when it was caught.
            if (platform->isDirectionMove()) {
                // Raises every flying platform by one, not just the caught one, so they all stay
                // on the same level.
                Each(levels, [](GameEntity* each) { each->ReplacePlatformLevel(each->platformLevel().value + 1); });
            }
            // Cleared only after the test above, which depends on it. Without DirectionMove the
            // saucer can also be found by CurrentPlatformMoveOutSystem.
            platform->isDirectionMove(false);
            // A half period of 4 makes a full sway last 8, and amplitudes of 40 give a path 80
            // wide and 80 high. The sway's clock is not reset, so the next step covers the change
            // from the old offset to the new one.
            platform->ReplaceSinusoidalIdleSpeed(4, 4);
            platform->ReplaceSinusoidalIdleMaxOffsets(-40, 40);
        }
    }

    Group<GameEntity> levels;
};

// Sends hovering saucers off again once a right platform is both the target and the current one,
// which means the letter has moved on.
class CurrentPlatformMoveOutSystem final : public IExecuteSystem {
public:
    explicit CurrentPlatformMoveOutSystem(GameContext& game)
        : going(game.GetGroup(AllOf(M::PlatformTarget, M::RightPlatform, M::CurrentPlatform))),
          hovering(game.GetGroup(AllOf(M::FlyingPlatform, M::LayerIndex)
                                     .NoneOf(M::DirectionMove, M::CurrentPlatform, M::PlatformWithCarriage))) {}

    void Execute() override {
        if (going.IsEmpty()) return;
        Each(hovering, [](GameEntity* platform) {
            // Also takes the saucer out of the hovering group, so its layer is lowered once per
            // departure and not on every run.
            platform->isDirectionMove(true);
            // A lower index means a greater z: going from 4 to 1 moves the saucer from z -400 to
            // -100. The random step spreads out saucers that leave together.
            platform->ReplaceLayerIndex(platform->layerIndex().value - Random::Range(1, 10));
        });
    }

private:
    Group<GameEntity> going, hovering;
};

}  // namespace Zelk::Quorvane::Games::Platforms
