#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/minigame_executor.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/background.h"
#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "games/shared/animation.h"
#include "games/shared/factories.h"
#include "games/shared/levels.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// A letter's place on the screen, the point above the view it falls from, and that point mirrored below, where a
/// wrong letter goes at the end.
struct LetterPositions {
    LetterPositions(Vector3 target, Vector3 outside)
        : targetPosition(target), awayPosition(outside.x, -outside.y, outside.z), outsidePosition(outside) {}

    Vector3 targetPosition;
    Vector3 awayPosition;
    Vector3 outsidePosition;
};

/// The five places of a level's letters, across the screen from left to right, each nearer than the one before.
class IGetRandPosService {
public:
    virtual ~IGetRandPosService() = default;
    /// Makes five places when none is left; the arguments change nothing.
    virtual void InitializePositionList(int index, int count) = 0;
    /// Takes a random one of the free places.
    virtual LetterPositions GetNextRandPosition() = 0;
    virtual int GetCountOfEmptyPositions() const = 0;
};

class GetRandPosService final : public IGetRandPosService {
public:
    void InitializePositionList(int index, int count) override;
    LetterPositions GetNextRandPosition() override;
    int GetCountOfEmptyPositions() const override { return static_cast<int>(_lettersPositions.size()); }
    /// The start point above the view: 2.05 camera sizes up.
    Vector3 CalculateEndPosition(Vector3 target) const;

    float zPosition = -1500;
    const std::vector<LetterPositions>& positions() const { return _lettersPositions; }

private:
    std::vector<LetterPositions> _lettersPositions;
};

/// Makes the level objects, each named "Level", off.
class LevelFactory {
public:
    static LevelFactory& Instance();
    Ref<ILevel> InstantiateObject() const;
};

/// The level of the scene's syllable and its object.
class RocketLevelFeature final : public Feature {
public:
    RocketLevelFeature(LevelsContext& levels, const LevelFactory& levelFactory);
};

/// The rocket, its speed systems and the silhouettes' fade.
class RocketOtherFeature final : public Feature {
public:
    RocketOtherFeature(GameContext& game, LevelsContext& levels, const ObjectFactory& objectFactory);
};

/// The camera's eased moves to the sizes and heights that the game asks for.
class RocketCameraFeature final : public Feature {
public:
    explicit RocketCameraFeature(GameContext& game);
};

/// The level into play and out: the rocket's rise and deploy, the letters' places, the silhouettes' fade-in.
class RocketLevelTransitionFeature final : public Feature {
public:
    RocketLevelTransitionFeature(GameContext& game, LevelsContext& levels, IGetRandPosService& posGenerator,
                                 IEntityIdGenerator& idGenerator);
};

/// When the capsule is full, the wrong letters fall away and the rocket is told to read.
class ThrowAwayIncorrectLettersOnLevelFinishFeature final : public Feature {
public:
    ThrowAwayIncorrectLettersOnLevelFinishFeature(GameContext& game, LevelsContext& levels);
};

/// The final flight and, 8 s after it began, the end of the game.
class RocketEndGameCutSceneFeature final : public Feature {
public:
    RocketEndGameCutSceneFeature(GameContext& game, LevelsContext& levels, BackgroundContext& background,
                                 MinigameExecutor* minigameExecutor);
};

/// The letters, the wrong letters and the capsule's silhouettes, their places and motion in space.
class RocketGameplayFeature final : public Feature {
public:
    RocketGameplayFeature(GameContext& game, LevelsContext& levels, const LetterFactory& letterFactory,
                          IEntityIdGenerator& idGenerator, const SceneObjectFactory& sceneObjectFactory,
                          const AnimationService& animationService, const AnimatorFactory& animatorFactory);
};

/// Dragging letters into the capsule's silhouettes.
class GeneralSilhouetteGameplayFeature final : public Feature {
public:
    GeneralSilhouetteGameplayFeature(GameContext& game, LevelsContext& levels,
                                     const AnimationService& animationService);
};

/// The capsule read aloud, letter by letter, then the syllable and the dance.
class RocketReadingFeature final : public Feature {
public:
    RocketReadingFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene,
                         const AnimationService& animationService);
};

/// The sound controller, the sound requests and a right letter's name as its silhouette accepts it.
class RocketSoundsFeature final : public Feature {
public:
    RocketSoundsFeature(GameContext& game, LevelsContext& levels);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
