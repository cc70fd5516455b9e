/*
 * Builds, runs and takes down the systems of the space scene. InitSystems has to come before
 * StartSystems, which uses the feature it creates; Update then executes that feature until
 * UnloadGame drops it. The camera is fitted to the banner once, during InitSystems.
 */
#include "games/space/behaviours/bootstrap.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/fading.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "games/space/banner.h"
#include "games/space/behaviours/space_sound.h"
#include "games/space/components.h"
#include "games/space/features/cut_scene_features.h"
#include "games/space/features/letters_feature.h"
#include "games/space/features/rocket_feature.h"
#include "games/space/features/silhouettes_feature.h"
#include "games/space/features/sounds_feature.h"
#include "games/space/features/word_feature.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

constexpr int kReloadSceneIndex = 1;

}  // namespace

void Bootstrap::InitSystems() {
    Fading::Stop();
    Sounds::Initialize();
    context_ = &Contexts::sharedInstance().spaceGame;
    Assets& assets = App::Assets();
    // The temporary is enough: its constructor adjusts the camera, and nothing needs the object
    // afterwards.
    CameraAdapter{Camera::Main()};
    const std::shared_ptr<MinigameDesigner> designer =
        QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters())->Designer;

    systems_ = std::make_unique<Feature>();
    systems_->Add<SoundsFeature>(*context_, spaceSound);
    systems_->Add<FeatureWord>(*context_, SceneParameters());
    systems_->Add<FeatureOther>(*context_);
    systems_->Add<FeatureInput>(*context_);
    systems_->Add<FeatureLetters>(*context_, SceneParameters(), assets);
    systems_->Add<FeatureRocket>(*context_, rocket);
    systems_->Add<FeatureSilhouettes>(*context_, designer, assets);
    systems_->Add<FeatureCamera>(*context_);
    systems_->Add<FeatureStartCutScene>(*context_);
    systems_->Add<FeatureEndCutScene>(*context_, SceneParameters());
}

void Bootstrap::StartSystems() { systems_->Initialize(); }

void Bootstrap::Update() {
    // Frames before InitSystems or after UnloadGame find no systems and do nothing.
    if (systems_) systems_->Execute();
}

void Bootstrap::UnloadGame() {
    if (context_) {
        for (SpaceGameEntity* entity : context_->GetEntities()) {
            // The wait is killed while its entity still exists, so it cannot outlive the entity
            // that holds it.
            if (entity->hasWaitTween()) entity->waitTween().value.Kill();
            entity->Destroy();
        }
    }
    Input::SetMultiTouchEnabled(true);
    if (systems_) {
        systems_->TearDown();
        systems_->DeactivateReactiveSystems();
        // Dropping the feature stops Update and lets a second call, such as the one from
        // OnDestroyed after ReloadLevel, skip this block.
        systems_.reset();
    }
    // This is the shared Game context, separate from the SpaceGame one emptied above.
    Contexts::sharedInstance().game.Reset();
}

void Bootstrap::ReloadLevel() {
    UnloadGame();
    Scenes::Load(kReloadSceneIndex);
}

void CameraAdapter::Adapting() const {
    const std::optional<BannerCamera> banner = Banner::Camera();
    if (!banner || !camera) return;
    camera->orthographicSize = banner->orthographicSize;
    const Vector3 position = camera->transform->Position();
    // Only the height follows the banner; x and z keep their values.
    camera->transform->SetPosition({position.x, banner->offsetY, position.z});
}

}  // namespace Zelk::Quorvane::Games::Space
