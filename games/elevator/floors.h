#pragma once

#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class IHelperParamsService;
}
namespace Zelk::Quorvane::GameSources::OmbrastResources {
class AnimationService;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// The eased glide of the camera to a size and height; the progress grows with the frame's time.
class CameraMoveSystem final : public IExecuteSystem {
public:
    explicit CameraMoveSystem(GameContext& game);
    void Execute() override;
    /// Quadratic in and out.
    static float Ease(float t);

private:
    Group<GameEntity> _camera;
};

/// A full floor's cheer, syllable and dance, the spins of the shafts and the camera's move; after the last floor the
/// replay of the floors, the overview, the finale and the letters' dance.
class ElevatorCutsceneFeature final : public Feature {
public:
    ElevatorCutsceneFeature(GameContext& game, LevelsContext& levels, IHelperParamsService& handParams,
                            const AnimationService& animationService);
};

/// Finds the full floor and moves on to the next.
class LevelsFeature final : public Feature {
public:
    LevelsFeature(GameContext& game, LevelsContext& levels);
};

/// The silhouettes of a new floor fade in one after another; those of a held letter's name pulse green.
class ShadowsFeature final : public Feature {
public:
    ShadowsFeature(GameContext& game, LevelsContext& levels);
};

/// The letters' animations, their idle life in the cabins, and the game's timers.
class ElevatorAnimationFeature final : public Feature {
public:
    ElevatorAnimationFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene,
                             const AnimationService& animationService);
};

/// The letters' voices.
class ElevatorSoundsSystemsFeature final : public Feature {
public:
    ElevatorSoundsSystemsFeature(GameContext& game, LevelsContext& levels);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
