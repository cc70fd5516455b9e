/*
 * Declares the scene's entry object and the two nested features it runs: GameSystems is the whole
 * tree, and GamePlaySystems is the branch of it that holds the play itself. FireworksBootstrap
 * owns the tree and the services that the tree refers to, so their lifetimes are tied together
 * here. The scene calls InitSystems, then StartSystems, and the per-frame Update works only after
 * both.
 */
#pragma once

#include <memory>

#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/world/contexts/contexts.h"
#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"
#include "games/shared/animation.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

/// The gameplay: the level's set-up, the round dance, dragging, the silhouettes, waypoints, the level's end and the
/// sounds.
class GamePlaySystems final : public Feature {
public:
    GamePlaySystems(GameContext& game, LevelsContext& levels, const LetterFactory& letterFactory,
                    IEntityIdGenerator& generator, CutsceneContext& cutscene, const ObjectFactory& objectFactory,
                    const SceneObjectFactory& sceneObjectFactory, const AnimationService& animationService,
                    const AnimatorFactory& animatorFactory, MinigameExecutor* minigameExecutor);
};

/// The whole tree of the fireworks game.
class GameSystems final : public Feature {
public:
    GameSystems(Contexts& contexts, const LetterFactory& letterFactory, IEntityIdGenerator& generator,
                const ObjectFactory& objectFactory, const SceneObjectFactory& sceneObjectFactory,
                const AnimationService& animationService, const AnimatorFactory& animatorFactory,
                MinigameExecutor* minigameExecutor);

private:
    // Kept as members because the hand helper feature is handed these very objects in the
    // constructor.
    HelperParamsService _handParams;
    HelperInitService _handInit;
};

/// The fireworks scene's entry: it builds the tree on the shared entity world and runs it every frame.
class FireworksBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static void Describe(Type<FireworksBootstrap>& type) {}

    void InitSystems() override;
    void StartSystems() override;

    bool Started() const { return _started; }
    // A borrowed pointer, null until InitSystems has built the tree; the bootstrap keeps
    // ownership.
    Feature* Systems() const { return gameSystems.get(); }

private:
    void Update() override;
    void OnDestroyed() override;

    // The order of these members matters: they are destroyed from the last to the first, so
    // gameSystems goes while the services it refers to still exist.
    std::unique_ptr<EntityIdGenerator> _generator;
    std::unique_ptr<SceneObjectFactory> _sceneObjectFactory;
    std::unique_ptr<AnimationService> _animationService;
    std::unique_ptr<AnimatorFactory> _animatorFactory;
    std::unique_ptr<Feature> gameSystems;
    // True only after StartSystems has found and initialized a tree, so it also tells Update that
    // gameSystems is not null.
    bool _started = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
