#pragma once

// The small features of the fireworks tree: the screen's size, the sound controller, the release of a letter, the
// letters' voices and the background sound, the sound requests, and the moves and copies onto the scene objects.

#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "games/shared/scene_parts.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

/// The Screen entity and the view's size at the start.
class ScreenSizeFeature final : public Feature {
public:
    explicit ScreenSizeFeature(GameContext& game);
};

/// The view's size again, after a station has resized the camera.
class RecalculateScreenSizeSystem final : public IInitializeSystem {
public:
    explicit RecalculateScreenSizeSystem(GameContext& game);
    void Initialize() override;

private:
    Group<GameEntity> _screens;
};

class InitSoundControllerFeature final : public Feature {
public:
    explicit InitSoundControllerFeature(GameContext& game);
};

class InputTapFeature final : public Feature {
public:
    explicit InputTapFeature(GameContext& game);
};

/// The background sound, the letters' names as they are touched and seated, and the sound delays.
class FireworkStartSoundsFeature final : public Feature {
public:
    FireworkStartSoundsFeature(GameContext& game, LevelsContext& levels);
};

/// The one-shot and delayed sound requests.
class PlaySoundFeature final : public Feature {
public:
    explicit PlaySoundFeature(GameContext& game);
};

/// Scales to a value, moves towards `MoveToValue`, and shows positions and sizes on the scene objects: letters,
/// silhouettes, the camera rig and the buttons under the letters.
class TransformFeature final : public Feature {
public:
    TransformFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene);
};

/// Moves an entity straight towards its `MoveToValue` by at most its `Speed` a frame, and drops the target once it is
/// less than a unit away.
class MoveToValueSystem final : public IExecuteSystem {
public:
    explicit MoveToValueSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> _group;
};

/// When a level becomes current its background sound plays.
class ActivateBackgroundSoundsOnNewLevelSystem final : public ReactiveSystem<LevelsEntity> {
public:
    ActivateBackgroundSoundsOnNewLevelSystem(LevelsContext& levels, GameContext& game);

private:
    void React(const std::vector<LevelsEntity*>& entities) override;

    GameContext& _game;
};

/// Each time the background sound's delay ends, it takes another name of its list: the syllable games' own.
using ChangeBackgroundSoundSystem = ChangeBackgroundAnimationSystem;

/// Letters of the elevator game seated on the level before the current one say their names in order of x. No
/// fireworks letter is one, so here it finds none.
class AddFinalLetterSoundSystem final : public ReactiveSystem<LevelsEntity> {
public:
    AddFinalLetterSoundSystem(LevelsContext& levels, GameContext& game);

private:
    void React(const std::vector<LevelsEntity*>& entities) override;

    LevelsContext& _levels;
    Group<GameEntity> _letters;
};

/// The camera rig follows the camera entity while it glides.
class SynchronizeCameraPositionSystem final : public IExecuteSystem {
public:
    explicit SynchronizeCameraPositionSystem(CutsceneContext& cutscene);
    void Execute() override;

private:
    Group<CutsceneEntity> _group;
};

/// Each letter in its button presses the button down to 50 units below its legs.
class SynchronizeButtonScaleSystem final : public IExecuteSystem {
public:
    SynchronizeButtonScaleSystem(GameContext& game, LevelsContext& levels);
    void Execute() override;
    /// The button's y scale for legs at `legs` over a button at `button`.
    static float ButtonScale(float legs, float button, float scaleKof);

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _letters;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
