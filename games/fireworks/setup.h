#pragma once

// The level's set-up: its object, its firework station with the buttons, a silhouette over each button, the letter
// characters of the letters list, all under the level's object; and the silhouettes' fade-in, prepared each frame.

#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "games/shared/animation.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

class InitFireworksGameFeature final : public Feature {
public:
    InitFireworksGameFeature(GameContext& game, LevelsContext& levels, const ObjectFactory& objectFactory,
                             const LetterFactory& letterFactory, const SceneObjectFactory& sceneObjectFactory,
                             const AnimatorFactory& animatorFactory);
};

/// The level's firework station: its entity, its scene object and its buttons.
class InitFireworkStationsFeature final : public Feature {
public:
    InitFireworkStationsFeature(GameContext& game, LevelsContext& levels, const ObjectFactory& objectFactory);
};

/// A silhouette over each button of the station, and its fade-in.
class InitSilhouettesFeature final : public Feature {
public:
    InitSilhouettesFeature(GameContext& game, LevelsContext& levels, const SceneObjectFactory& sceneObjectFactory);
};

/// The letters of the letters list, with their characters.
class InitLettersFeature final : public Feature {
public:
    InitLettersFeature(GameContext& game, LevelsContext& levels, const LetterFactory& letterFactory,
                       const SceneObjectFactory& sceneObjectFactory, const AnimatorFactory& animatorFactory);
};

/// Gives each silhouette that has lost its colour, delay and time a transparent colour and a delay before it fades
/// in: 2 s for the leftmost, half a second more for each to its right.
class AddSilhouetteChangeColorSystem final : public IExecuteSystem {
public:
    explicit AddSilhouetteChangeColorSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> _group;
};

/// Makes a letter character into a member of the game: its hint-hand member, its animator and the fireworks'
/// animator controller. Letters that the pool makes when it runs dry get the same.
void EquipLetter(GameEntity* letter, const Ref<ILetter>& character, const SceneObjectFactory& sceneObjectFactory,
                 const AnimatorFactory& animatorFactory);

inline constexpr const char* kAnimatorController = "Animators/AnimationController_fireworks";
inline constexpr const char* kStationsFolder = "Platforms/";

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
