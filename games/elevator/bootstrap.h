#pragma once

#include <memory>

#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"
#include "games/shared/animation.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

class ElevatorLetterRunToBuildingSystem;

/// The game's whole tree of systems.
class ElevatorGlobalFeature final : public Feature {
public:
    ElevatorGlobalFeature(IHelperParamsService& handParams, IHelperInitService& handInit,
                          const AnimationService& animationService, std::shared_ptr<SeededSymbolPool> pool);

private:
    EntityIdGenerator ids_;
    AnimatorFactory animators_;
    SceneObjectFactory objects_;
};

/// The entry of the elevator scene: it puts the settings on the settings entity, builds the systems, runs them every
/// frame while the settings entity lives, plays the opening, and resets the entity world with the scene.
class ElevatorBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    ElevatorSettings startSettings;

    static void Describe(Type<ElevatorBootstrap>& type);

    void InitSystems() override;
    void StartSystems() override;
    /// Resets the entity world, then loads that scene at once.
    void LoadScene(const std::string& name);
    void ResetEntityWorld();

    Feature* Systems() const { return _globalFeature.get(); }
    Ref<ElevatorLetterRunToBuildingSystem> RunIn() const { return _runInBuildingSystem; }

private:
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<Feature> _globalFeature;
    Ref<ElevatorLetterRunToBuildingSystem> _runInBuildingSystem;
    std::unique_ptr<HelperParamsServiceElevators> handParams_;
    std::unique_ptr<HelperInitServiceElevator> handInit_;
    std::unique_ptr<AnimationService> animations_;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
