#pragma once

#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class AnimationService;

/// Runs down the `AnimationDelay` of a letter that waits to start an animation.
class ReplaceAnimationDelaySystem final : public ICleanupSystem {
public:
    explicit ReplaceAnimationDelaySystem(GameContext& game);
    void Cleanup() override;

private:
    Group<GameEntity> group_;
};

/// Plays a letter's `AnimationStart` through its letter character, once its delay is over, and remembers its name.
class StartAnimationSystem final : public ICleanupSystem {
public:
    explicit StartAnimationSystem(GameContext& game);
    void Cleanup() override;

private:
    Group<GameEntity> group_;
};

/// The two, in the clean-up step.
class FireworksAnimationFeature final : public Feature {
public:
    explicit FireworksAnimationFeature(GameContext& game);
};

/// Runs down the `Delay` of the Game (but for disabled entities), Levels and Cutscene contexts, and the letters'
/// `AnimationDelayBackground`; `IgnoreDelay` ends a delay at once.
class IncreaseDelaySystem final : public IExecuteSystem {
public:
    IncreaseDelaySystem(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene);
    void Execute() override;

private:
    Group<GameEntity> gameDelays_;
    Group<LevelsEntity> levelDelays_;
    Group<CutsceneEntity> cutsceneDelays_;
    Group<GameEntity> backgroundDelays_;
};

/// The countdowns of the fireworks game: only `IncreaseDelaySystem`.
class TimeoutFeatureFeature final : public Feature {
public:
    TimeoutFeatureFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene);
};

/// At the end of the rocket's reading, each level from the last down dances and its syllable is heard.
class PlayDanceAnimWithSyllableSystem final : public IExecuteSystem {
public:
    static constexpr const char* letterDanceAnim = "LETTER_dance_{0}";
    static constexpr const char* letterSoundPath = "Sounds/Letters/en/syllables/{0}";

    PlayDanceAnimWithSyllableSystem(GameContext& game, LevelsContext& levels, const AnimationService& animationService);
    void Execute() override;
    void PlayDanceAnimation(int currentLevelIndex);
    void ReadSyllable(int currentLevelIndex);

    int CurrentLevelIndex() const { return _currentLevelIndex; }

private:
    Group<GameEntity> _endGameEntities;
    LevelsContext& _levels;
    GameContext& _game;
    const AnimationService& _animationService;
    int _currentLevelIndex = 0;
};

/// Eases an entity's uniform scale towards its `InterpolationScale`, a step a frame, and keeps a letter's feet where
/// they were when it has a `SaveInterpolationHeight`.
class ScaleToValueSystem final : public IExecuteSystem {
public:
    explicit ScaleToValueSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
