#pragma once

// How the letters walk, pause, look about, jump into puddles and leave them, and what their contacts do: patches'
// triggers, drops at the feet, bouncing puddles and rattling barrels.

#include "app/world/letters/animation_feature.h"
#include "app/world/letters/animator_feature.h"
#include "app/world/letters/move_feature.h"
#include "app/world/letters/scale_rotate_features.h"
#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"
#include "games/splash/extensions.h"
#include "games/splash/features/delays.h"

namespace Zelk::Quorvane::Games::Splash {

/// The splash game's copy of the letter systems: a mover without its way point is a fault, arrival is read from
/// `Position`, and a letter of the couple walks on until both are washed.
struct SplashTraits : Vantorin::LetterSystemsTraits {
    static constexpr bool kMissingWayPointFails = true;
    static constexpr bool kArrivesByPosition = true;
    template <class E>
    static bool IsWashed(E& letter) {
        return SplashGameExtensions::IsCleaned(letter);
    }
};

using CommonSplashMoveFeature = Vantorin::BasicMoveFeature<SplashGameContext, SplashTraits>;
/// A letter that stops with its way point taken is given a new one.
using SplashCheckOccupiedWayPointsSystem = Vantorin::CheckOccupiedWayPointsSystem<SplashGameContext, SplashTraits>;
using CommonSplashRotateFeature = Vantorin::BasicRotateFeature<SplashGameContext>;
using CommonSplashScaleFeature = Vantorin::BasicScaleFeature<SplashGameContext>;
using CommonSplashAnimatorFeature = Vantorin::BasicAnimatorFeature<SplashGameContext>;
using CommonSplashAnimationFeature = Vantorin::BasicAnimationFeature<SplashGameContext>;

class SplashAnimationFeature final : public Feature {
public:
    explicit SplashAnimationFeature(SplashGameContext& game);
};

/// Pauses at way points, keeps the points' availability and sends letters on to free points of their row; the
/// couple's hands meet between them.
class SplashMoveFeature final : public Feature {
public:
    explicit SplashMoveFeature(SplashGameContext& game);
};

class SplashTriggerFeature final : public Feature {
public:
    explicit SplashTriggerFeature(SplashGameContext& game);
};

class SplashDropsFeature final : public Feature {
public:
    explicit SplashDropsFeature(SplashGameContext& game);
};

class SplashBouncingFeature final : public Feature {
public:
    explicit SplashBouncingFeature(SplashGameContext& game);
};

/// Barrels rattle under the finger.
class SplashInteractiveFeature final : public Feature {
public:
    explicit SplashInteractiveFeature(SplashGameContext& game);
};

/// Now and then a letter that steps into a puddle jumps or falls in and sits there a while.
class SplashJumpIntoPuddleFeature final : public Feature {
public:
    explicit SplashJumpIntoPuddleFeature(SplashGameContext& game);
};

// A way of ending the game in which every letter, once ready, cheers, dances and hears the word; the letters' tree
// leaves these systems out and cheers through the final actions instead.

/// When every letter is ready, all of them cheer and dance, and the word follows.
class SplashSetJoyfullAnimationForAllLettersSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetJoyfullAnimationForAllLettersSystem(SplashGameContext& game);

private:
    bool Filter(SplashGameEntity* letter) override;
    void React(const std::vector<SplashGameEntity*>& letters) override;

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_, ready_;
};

/// Before a group cheers, every letter stops idling and drops its landing and pleased looks.
class SplashSetPreJoyfullAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetPreJoyfullAnimationSystem(SplashGameContext& game);

private:
    bool Filter(SplashGameEntity* letter) override;
    void React(const std::vector<SplashGameEntity*>& letters) override;

    const Vantorin::Components::SplashAnimationSettings& animationSettings_;
    Group<SplashGameEntity> letters_;
};

/// After the cheer every letter calms down and is ready for the word.
class SplashSetIdleAfterJoyfullAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetIdleAfterJoyfullAnimationSystem(SplashGameContext& game);

private:
    bool Filter(SplashGameEntity* letter) override;
    void React(const std::vector<SplashGameEntity*>& letters) override;

    Group<SplashGameEntity> letters_;
};

SPLASH_DELAY(SplashWaitForAfterJoyDelaySystem, AfterJoyDelay, afterJoyDelay);

/// A triggered entity with particles of its own plays them; the puddles' drops are played by the drops feature instead.
class TriggerParticlesSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit TriggerParticlesSystem(SplashGameContext& game);

private:
    bool Filter(SplashGameEntity* entity) override;
    void React(const std::vector<SplashGameEntity*>& entities) override;
};

}  // namespace Zelk::Quorvane::Games::Splash
