#pragma once

#include <memory>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/dashvale_game.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/math/curve.h"
#include "engine/scene/behaviour.h"
#include "games/running/helper_hand/services.h"
#include "games/running/services.h"
#include "games/running/systems.h"

namespace Zelk::Quorvane::Games::Dashvale {

/// The entry of the running scene: writes the settings, makes the services, builds the game's systems and the hint
/// hand's over their two contexts, runs them every frame, and takes the game down with the scene.
class DashvaleBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    Curve RoadCurve;
    std::vector<Ref<SceneObject>> PathObstacles;
    std::vector<Ref<SceneObject>> PathPuddles;
    std::vector<Ref<SceneObject>> PathAdditions;
    Ref<SceneObject> cloud;
    Ref<SceneObject> particleHider;
    Ref<SceneObject> particleBushHider;
    std::shared_ptr<AudioClip> bushClip;
    std::shared_ptr<AudioClip> stoneClip;
    std::shared_ptr<AudioClip> mushroomClip;
    std::shared_ptr<AudioClip> lettersGreeting;
    std::shared_ptr<AudioClip> finalApplause;
    std::shared_ptr<AudioClip> wrongMove;
    std::shared_ptr<AudioClip> crashStone;
    std::shared_ptr<AudioClip> crashAbbys;

    DashvaleBootstrap();
    ~DashvaleBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;
    /// The settings of a run, on an entity of their own.
    static Vantorin::Components::DashvaleGameSettings& AddGameSettings(DashvaleGameContext& context);
    /// Kills the stored sequences of the letters and of the game, without completing them.
    void KillTweenSequences();

    static void Describe(Type<DashvaleBootstrap>& type);

private:
    void Update() override;
    void OnDestroyed() override;

    std::shared_ptr<MinigameSceneParameters> minigameSceneParameters;
    std::unique_ptr<Group<DashvaleGameEntity>> sequences;
    std::unique_ptr<Dashvale_WordService> wordService;
    std::unique_ptr<Dashvale_RoadService> roadService;
    std::unique_ptr<Dashvale_ScreenService> screenService;
    std::unique_ptr<Dashvale_InputService> inputService;
    std::unique_ptr<JumpService> jumpService;
    std::unique_ptr<HelperHandInstantiateDefault> handInstantiate;
    EcoSystemParamsDefault ecoParams;
    TouchHelperHandParamsDefault touchParams;
    SwipeHelperHandParamsDefault swipeParams;
    CloneBodyDefault cloneBody;
    std::unique_ptr<DragAndDropHelperHandParamsDefault> dragAndDropParams;
    Dashvale_SceneData sceneData;
    Dashvale_Tweens tweens;
    std::unique_ptr<Feature> systems;
};

}  // namespace Zelk::Quorvane::Games::Dashvale
