#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/shared/animation.h"
#include "games/shared/factories.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The scene that shows the shared parts at work on one syllable: the syllable's letters and two wrong ones stand on
/// the meadow, its silhouettes fade in above; a letter dragged near its silhouette takes its place, any other goes
/// home, and once all are placed the letters dance and the syllable is heard.
class SyllablesSharedBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    /// The family and syllable when no game parameters are given.
    std::string family = "AT";
    std::string syllable;

    static void Describe(Type<SyllablesSharedBootstrap>& type);

    void InitSystems() override;
    void StartSystems() override;

    /// The syllable in play; empty until the systems are built.
    const std::string& Syllable() const { return syllable_; }
    bool Started() const { return started_; }

private:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
    Task PrepareAndStart();

    std::shared_ptr<MinigameSceneParameters> Parameters();

    std::string syllable_;
    SceneObjectFactory factory_;
    AnimationService animations_;
    EntityIdGenerator ids_;
    HelperParamsService handParams_;
    HelperInitService handInit_;
    std::unique_ptr<Feature> systems_;
    bool started_ = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
