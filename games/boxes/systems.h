#pragma once

// The systems tree of the character boxes game and its features, in the order in which they run.

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class SceneObjectFactory;
class IHelperParamsService;
class IHelperInitService;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::GameSources::OmbrastResources {
class AnimatorFactory;
}

namespace Zelk::Quorvane::Games::ZelkBoxes {

class LettersService;
class BoxCreateService;
class PositionsService;
class CharactersService;
class AnimationService;
class SoundsService;
class BoxesAssetsPreparer;
using GameSources::OmbrastResources::AnimatorFactory;

/// The word's entities: info, boxes, marks, symbols, letters, silhouettes, the character and the background.
class InitializeBoxesFeature final : public Feature {
public:
    InitializeBoxesFeature(GameContext& game, LettersService& letters, BoxCreateService& boxes,
                           PositionsService& positions);
};

/// The entities' scene objects, the letters and silhouettes in the marks' slots, and the character's parts.
class ExecuteSpawnFeature final : public Feature {
public:
    ExecuteSpawnFeature(GameContext& game, const SceneObjectFactory& factory, LettersService& letters,
                        BoxCreateService& boxes, CharactersService& characters, BoxesAssetsPreparer& preparer,
                        AnimatorFactory& animatorFactory, AnimationService& animations);
};

/// The rules of the game, from the boxes' arrival to the win.
class BoxesGameFeature final : public Feature {
public:
    BoxesGameFeature(GameContext& game, const SceneObjectFactory& factory, LettersService& letters,
                     BoxCreateService& boxes, PositionsService& positions, CharactersService& characters,
                     AnimationService& animations, SoundsService& sounds, BoxesAssetsPreparer& preparer,
                     const std::shared_ptr<ISceneParameters>& sceneParameters);
};

/// Letters that peek in at the edges of the screen, or run across it, until they are caught.
class HideAndSeekFeature final : public Feature {
public:
    HideAndSeekFeature(GameContext& game, PositionsService& positions, AnimationService& animations,
                       SoundsService& sounds);
};

/// Eased scales, the parts' flights, queued and late animations, the game's countdown and the dashes between marks.
class BoxesAdditionalFeature final : public Feature {
public:
    BoxesAdditionalFeature(GameContext& game, BoxCreateService& boxes);
};

/// Plays the one-shot sounds that the rules ask for.
class BoxesSoundFeature final : public Feature {
public:
    explicit BoxesSoundFeature(GameContext& game);
};

/// A held letter says its name again every 1.2 s.
class RepeatLetterNameFeature final : public Feature {
public:
    RepeatLetterNameFeature(GameContext& game, SoundsService& sounds);
};

/// The hint hand hides quickly once the letter that it follows has run off the screen.
class ReactionForOutOfScreenTargetActionSystem final : public IExecuteSystem {
public:
    explicit ReactionForOutOfScreenTargetActionSystem(GameContext& game);
    void Execute() override;

private:
    GameContext& game_;
    Group<GameEntity> hands_;
};

/// The whole tree.
class BoxesSystems final : public Feature {
public:
    BoxesSystems(GameContext& game, const SceneObjectFactory& factory, LettersService& letters, BoxCreateService& boxes,
                 PositionsService& positions, CharactersService& characters, AnimationService& animations,
                 SoundsService& sounds, BoxesAssetsPreparer& preparer, AnimatorFactory& animatorFactory,
                 IHelperParamsService& helperParams, IHelperInitService& helperInit,
                 const std::shared_ptr<ISceneParameters>& sceneParameters);
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
