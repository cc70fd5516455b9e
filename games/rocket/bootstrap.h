#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/scene/behaviour.h"
#include "games/rocket/systems.h"
#include "games/shared/animation.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane {
class Contexts;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// The rocket game's systems, in the order in which each step of a frame walks them.
class RocketGameSystems final : public Feature {
public:
    RocketGameSystems(Contexts& contexts, IEntityIdGenerator& idGenerator, IGetRandPosService& posGenerator,
                      IHelperParamsService& helperParamsService, IHelperInitService& helperInitService,
                      const SceneObjectFactory& sceneObjectFactory, const AnimationService& animationService,
                      const AnimatorFactory& animatorFactory, MinigameExecutor* minigameExecutor);
};

/// The entry of the rocket game's scene: the default values, the systems, and every frame their run.
class RocketBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static void Describe(Type<RocketBootstrap>&) {}
    /// The default-values entity of the game.
    static void Setup(Contexts& contexts);

    void InitSystems() override;
    void StartSystems() override;

    bool Started() const { return started_; }

private:
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<EntityIdGenerator> idGenerator_;
    std::unique_ptr<GetRandPosService> posGenerator_;
    std::unique_ptr<HelperParamsService> helperParams_;
    std::unique_ptr<HelperInitServiceSpace> helperInit_;
    SceneObjectFactory sceneObjectFactory_;
    AnimationService animationService_;
    AnimatorFactory animatorFactory_;
    std::unique_ptr<RocketGameSystems> system;
    bool started_ = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
