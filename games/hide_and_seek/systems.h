#pragma once

// The hide-and-seek game's systems tree, and its features in the order in which they run.

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/ecs/systems.h"
#include "games/hide_and_seek/level.h"
#include "games/hide_and_seek/services.h"

namespace Zelk::Quorvane {
class MinigameExecutor;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources {
class LetterFactory;
}

namespace Zelk::Quorvane::Games::HideAndSeek {

using GameSources::OmbrastResources::LetterFactory;

/// The game-logic, messenger and sound entities, the shuffle bags, the character entities and their templates.
class BasicInitializationFeature final : public Feature {
public:
    BasicInitializationFeature(GameContext& game, int correctCharactersCount, IPositionsShowUp& positions,
                               const SceneObjectFactory& factory, const ColorsContainer& colors,
                               const HideAndSeekInfo& info);
};

/// The letter runs in, greets and waves; then play begins.
class StartingGameFeature final : public Feature {
public:
    StartingGameFeature(GameContext& game, LetterFactory& letterFactory,
                        std::shared_ptr<ISceneParameters> sceneParameters);
};

/// The banner check, the silhouettes' preset and its containers, and a baked shadow in each once play begins.
class SpawnSilhouettesFeature final : public Feature {
public:
    SpawnSilhouettesFeature(GameContext& game, int correctCharactersCount, const SceneObjectFactory& factory,
                            const TextureBakerService& baker, const ShadowSetter& painter, const HideAndSeekInfo& info);
};

/// The playing characters copied from the templates, their sides, and the pairing of the right ones with containers.
class SpawnCharactersFeature final : public Feature {
public:
    SpawnCharactersFeature(GameContext& game, const SceneObjectFactory& factory, IPositionsShowUp& positions,
                           const HideAndSeekInfo& info);
};

/// Characters peek out, act and hide again, right and wrong ones in turn.
class HideAndShowFeature final : public Feature {
public:
    HideAndShowFeature(GameContext& game, const HideAndSeekInfo& info, IPositionsShowUp& positions, int showingUpTime);
};

/// What a held character does to its shadow, and the slide away of one let go.
class DragAndDropRelatedFeature final : public Feature {
public:
    explicit DragAndDropRelatedFeature(GameContext& game);
};

/// The letter is glad, sad, or dances when touched.
class LetterGladOrSadFeature final : public Feature {
public:
    LetterGladOrSadFeature(GameContext& game, const HideAndSeekInfo& info,
                           std::shared_ptr<ISceneParameters> sceneParameters);
};

/// The letter is bored after a while without a touch.
class LetterBoredFeature final : public Feature {
public:
    LetterBoredFeature(GameContext& game, float letterBorredTiming);
};

/// Seats the attached characters, plays the final and ends the game.
class FinishHideAndSeekGameFeature final : public Feature {
public:
    FinishHideAndSeekGameFeature(GameContext& game, int correctCharactersCount, Feature& systems,
                                 MinigameExecutor* minigameExecutor);
};

/// Marks the right characters and the containers for the hint hand, a pair while its character is out.
class HandHelperHideAndSeekSystem final : public Feature {
public:
    explicit HandHelperHideAndSeekSystem(GameContext& game);
};

/// A character says its name when touched; a right one, attached, sticks with a pop, a ring and stars.
void AddCharacterSoundSystems(Feature& feature, GameContext& game, const HideAndSeekInfo& info);

/// All of the game's own features.
class HideAndSeekFeature final : public Feature {
public:
    HideAndSeekFeature(GameContext& game, const SceneObjectFactory& factory, const TextureBakerService& bakerService,
                       const ShadowSetter& painter, int correctCharactersCount,
                       IPositionsShowUp& positionsToShowUpService, int showingUpTime,
                       IHelperParamsService& helperParamsService, IHelperInitService& helperInitServiceHideAndSeek,
                       const ColorsContainer& colorsContainer, const HideAndSeekInfo& hideAndSeekInfo,
                       LetterFactory& letterFactory, float letterBorredTiming,
                       const std::shared_ptr<ISceneParameters>& sceneParameters);
};

/// The whole tree: the game's features, then the shared ones.
class HideAndSeekSystems final : public Feature {
public:
    HideAndSeekSystems(GameContext& game, const SceneObjectFactory& factory, const TextureBakerService& bakerService,
                       const ShadowSetter& painter, int correctCharactersCount,
                       IPositionsShowUp& positionsToShowUpService, int showingUpTime,
                       IHelperParamsService& helperParamsService, IHelperInitService& helperInitServiceHideAndSeek,
                       const ColorsContainer& colorsContainer, const HideAndSeekInfo& hideAndSeekInfo,
                       LetterFactory& letterFactory, float letterBorredTiming,
                       const std::shared_ptr<ISceneParameters>& sceneParameters);
};

/// A message to the letter, sent only while something listens for it.
void SendToLetter(const char* message);
/// Whether the app's ad engine shows a banner now.
bool BannerIsShowing();

/// The hiding point, far off screen to the left.
inline const Vector3 kHidingPoint{-20000, 0, 0};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
