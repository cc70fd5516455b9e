/*
 * Joins the bathyscaphe scene to its entity systems. InitSystems prepares sound and input,
 * describes the entities and builds the features on the shared context; StartSystems initialises
 * them, Update runs them each frame, and OnDestroyed takes them down. The behaviours on fish and
 * letters find their entity by transform in that same context, and a tap reaches the systems as a
 * flag on the entity.
 */
#include "games/bathyscaphe/bootstrap.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/sound/sounds.h"
#include "app/core/sound/state_with_sound.h"
#include "app/core/startup/fading.h"
#include "app/maps/island/map_manager.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

void GameBootStrap::InitSystems() {
    MuteSoundsWithAnimations::Instance().SetMuteSoundsInScene({"SPACE_2_FULL"});
    Sounds::Initialize();
    Fading::Stop();
    Input::SetSimulateMouseWithTouches(true);
    const Ref<AudioSource> source = sceneObject->AddComponent<AudioSource>();
    source->autoPlay = false;
    // Set before the features are built, as several of them are handed inputData and the start of
    // the game takes the source from it.
    if (inputData) inputData->audioSource = source;
    gameContext_ = &Contexts::sharedInstance().bathyscapheGame;
    BathyscapheGameContext& context = *gameContext_;
    DescribeEntities(context);

    systems_ = std::make_unique<Feature>();
    // Built ahead of the other features but added fourth, after the start, the letters and the
    // environment.
    auto featureBat =
        std::make_unique<FeatureBathyscaphe>(context, templateBathyscaphe, inputData, parentPositionLetter);
    // Null when the scene's parameters are missing or of another kind; FeatureStartGame is given
    // them uncast.
    std::shared_ptr<MinigameSceneParameters> parameters =
        std::dynamic_pointer_cast<MinigameSceneParameters>(SceneParameters());
    systems_->Add<FeatureStartGame>(context, inputData, SceneParameters());
    systems_->Add<FeatureLetters>(context, inputData, parameters, App::Assets());
    systems_->Add<FeatureEnvironment>(context, templates, backgroundFone);
    systems_->Add(std::move(featureBat));
    systems_->Add<FeatureTentacles>(context, realTentacles, tentaclesTarget);
    systems_->Add<FeatureAnimator>(context, animatorBathyscaphe);
    systems_->Add<FeatureSounds>(context, audioClips);
}

void GameBootStrap::StartSystems() {
    if (systems_) systems_->Initialize();
}

void GameBootStrap::Update() {
    if (!systems_) return;
    systems_->Execute();
    systems_->Cleanup();
}

// The systems are torn down and their reactive parts deactivated while the context still holds its
// entities; the resets and the destruction of the systems follow. inputData is shared and can
// outlive the scene, so it lets go of this object's source.
void GameBootStrap::OnDestroyed() {
    Tweens::KillAll(false);
    if (systems_) {
        systems_->TearDown();
        systems_->DeactivateReactiveSystems();
    }
    if (gameContext_) gameContext_->Reset();
    Contexts::sharedInstance().Reset();
    systems_.reset();
    if (inputData) inputData->audioSource = {};
}

void GameBootStrap::Restart() {
    Tweens::KillAll(false);
    Scenes::Load(sceneObject->SceneName());
    MapMain::SceneLoadTimer::SaveTime();
}

void SceneObjectsOnScene::Start() {
    entity = Contexts::sharedInstance().bathyscapheGame.GetEntityWithTransformObject(transform);
}

void SceneObjectsOnScene::OnMouseUpAsButtonMT() {
    // Start may have run before the entity existed, so a tap looks once more; if there is still
    // none, the tap is dropped.
    if (!entity) entity = Contexts::sharedInstance().bathyscapheGame.GetEntityWithTransformObject(transform);
    if (entity) entity->isClickSceneObject(true);
}

void LetterOnScene::OnCreated() {
    entity = Contexts::sharedInstance().bathyscapheGame.GetEntityWithTransformObject(transform);
    // The animator is looked for on the first child; without children it stays null and OnEnabled
    // does nothing.
    if (transform->ChildCount() > 0) animator = transform->GetChild(0)->sceneObject->GetComponent<Animator>();
}

void LetterOnScene::OnEnabled() {
    if (animator) animator->SetBool("SPACE_2", true);
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
