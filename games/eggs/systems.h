#pragma once

// The eggs game's systems tree and the pieces of it that are worth reaching from outside: the way points, the rules of
// the platforms' places and of the camera's zoom, and the elements that a launch asks for.

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/eggs_game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class Assets;
}

namespace Zelk::Quorvane::Games::Eggs {

class EggData;
class EggGameSounds;

enum class SwingDirection { None = 0, Left = 1, Right = 2 };

namespace EggsExtensions {

/// A new way point at (x, y, 0) whose id follows the highest so far and which links to the id of the next one made.
EggsGameEntity* NextPointAt(EggsGameContext& context, float x, float y);
/// Sideways when the move is more across than up or down.
SwingDirection Swing(Vector2 v);

}  // namespace EggsExtensions

/// Where the row of n platforms stands: centred on x 3000, alternately right and left of it, at least `spacing` apart.
std::vector<Vector3> PlatformPlaces(int count, float spacing = 0);
/// The camera's size for the platforms, by the screen's aspect and the number of letters.
float MagnifiedSize(float aspect, int letters);

/// What hatches: one element a letter of a syllable, or the whole number as one; and the word they make. A learning
/// type other than letters, syllables and numbers throws `RangeError`.
struct LevelElements {
    std::vector<std::string> elements;
    std::string word;
};
LevelElements GetListElements(const MinigameSceneParameters& parameters);
LevelElements ElementsOf(SceneLearningType type, const std::string& syllable, const std::string& number);
/// The family's letters when it has two of them, else empty: a family of one letter makes no couple.
std::string CoupleOf(const std::string& family);

/// The whole game, in the order in which its systems run.
class EggsSystems final : public Feature {
public:
    EggsSystems(EggsGameContext& context, Assets& assets, std::shared_ptr<EggData> data,
                std::shared_ptr<EggGameSounds> sounds, std::shared_ptr<MinigameSceneParameters> parameters);
    ~EggsSystems() override;

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

/// The makers of the systems, by the file that holds them.
namespace Make {

using System = std::unique_ptr<ISystem>;

// Eggs.
System EggsSpawnSystem(EggsGameContext& context);
System EnableEggGrabSystem(EggsGameContext& context);
System EggLaunchSystem(EggsGameContext& context);
System RandomEggIdle(EggsGameContext& context);
System IdleInBasketSystem(EggsGameContext& context);
System IdleInBasketDelaySystem(EggsGameContext& context);
System DisableInnerColliderSystem(EggsGameContext& context);
System MarkEggTappableSystem(EggsGameContext& context);
System MarkEggIdling(EggsGameContext& context);
System ShakeEggSystem(EggsGameContext& context);
System SpawnEggParticles(EggsGameContext& context, std::shared_ptr<EggData> data);
System FinalTapSystem(EggsGameContext& context);

// Platforms.
System ColorizePlatformsSystem(EggsGameContext& context);
System CreatePlatformsSystem(EggsGameContext& context);
System BringPlatformsTogetherSystem(EggsGameContext& context);
System BounceSystem(EggsGameContext& context);
System BounceUnderEggSystem(EggsGameContext& context);
System StretchUnderCoupleSystem(EggsGameContext& context);

// The level's layout and input.
System HandInitializeSystem(EggsGameContext& context);
System PlaceInvisibleBasket(EggsGameContext& context);
System CreateMainCameraSystem(EggsGameContext& context);
System MatchEggsPositionSystem(EggsGameContext& context);
System MoveToEmptyTapSystem(EggsGameContext& context);

// The claw and the camera.
System HandAppearanceSystem(EggsGameContext& context);
System MoveToChosenEgg(EggsGameContext& context);
System GrabSystem(EggsGameContext& context);
System AscendSystem(EggsGameContext& context);
System ReleaseEggSystem(EggsGameContext& context);
System SlowDownSystem(EggsGameContext& context);
System HandIntentionSystem(EggsGameContext& context);
System ReturnToStartSystem(EggsGameContext& context);
System PlayAnimationOnPoint(EggsGameContext& context);
System HandAngrySystem(EggsGameContext& context);
System HandIdleSystem(EggsGameContext& context);
System CameraFollowSystem(EggsGameContext& context);
System AnimateHandSystem(EggsGameContext& context);

// The letters.
System SpawnLettersSystem(EggsGameContext& context, Assets& assets, std::shared_ptr<ISceneParameters> parameters);
System LetterJumpOutSystem(EggsGameContext& context);
System LinkLetterToPlatformSystem(EggsGameContext& context);
System ParentLetterToPlatform(EggsGameContext& context);
System WaitForPlatformDelay(EggsGameContext& context);
System MatchPlatformColorsSystem(EggsGameContext& context);
System LetterDisableIdleSystem(EggsGameContext& context);
System LetterIntroductionSystem(EggsGameContext& context);
System WaitForIntroDelaySystem(EggsGameContext& context);
System LettersIdleSystem(EggsGameContext& context);
System GameFinal(EggsGameContext& context, std::shared_ptr<MinigameSceneParameters> parameters);

// Sounds and voices.
System DubFeature(EggsGameContext& context, std::shared_ptr<MinigameSceneParameters> parameters);
System SoundsFeature(EggsGameContext& context, std::shared_ptr<EggGameSounds> sounds);

}  // namespace Make
}  // namespace Zelk::Quorvane::Games::Eggs
