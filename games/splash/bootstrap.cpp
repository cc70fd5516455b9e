/*
 * Sets up the splash scene, drives its systems and takes it down again. InitSystems must run
 * first: it fills the settings entity, then builds the pool, the factory and the systems, each
 * relying on what came before. StartSystems and Update do nothing until the systems exist. The
 * loaded resources live in a static cache that outlasts the scene, so a reload reuses them while
 * Back drops them. Music volume and multi-touch are changed for the length of the game and
 * restored when it is disabled.
 */
#include "games/splash/bootstrap.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/state_with_sound.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/splash/settings.h"
#include "games/splash/systems.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

constexpr float kMusicShare = 1.f / 3;
constexpr float kHoseDown = -840;
constexpr float kHoseDownSeconds = 1;
constexpr float kBannerBackgroundScale = 1.7f;
constexpr Vector3 kBannerBackground{0, -500, 0};
constexpr Vector3 kBackground{0, -25, 0};
constexpr int kPatchesPerLetterShare = 3;

/// Loaded once a run, and again after Back.
std::shared_ptr<SplashResources>& Cache() {
    static std::shared_ptr<SplashResources> splashResources;
    return splashResources;
}

SplashGameContext& Game() { return Contexts::sharedInstance().splashGame; }

}  // namespace

SplashBootstrap::SplashBootstrap() = default;
SplashBootstrap::~SplashBootstrap() = default;

void SplashBootstrap::InitSystems() {
    MuteSoundsWithAnimations::Instance().SetMuteSoundsInScene({"IDLE_1_FULL", "IDLE_3_FULL", "FALL_INTO_WATER_LEFT"});
    if (const Ref<AppUIController> overlay =
            (AppUIController::HasInstance() ? AppUIController::instance() : Ref<AppUIController>())) {
        music = overlay->GetComponentInChildren<AudioSource>(true);
        if (music) {
            // The full volume is remembered before it is lowered, because OnDisabled restores it
            // and OnEnabled works out the share from it again. A volume of 0.9 thus returns to 0.3
            // after each pause and does not sink to 0.1.
            musicVolume = music->Volume();
            music->SetVolume(musicVolume * kMusicShare);
        }
    }
    contexts = &Contexts::sharedInstance();
    SplashGameContext& game = contexts->splashGame;
    SplashGameEntity* settings = game.CreateEntity();
    settings->isSettings(true);
    // The temporary does its whole work in its constructor, so nothing needs to be kept.
    GameAdapterForBanner{Backround};
    AddLevelSettings(*settings);
    // Loads just when the cache is empty: on the first splash scene, or after Back has cleared it.
    if (!Cache()) Cache() = LoadSplashResources();
    Vantorin::Components::SplashResourcesSettings kept;
    // The component builds on SplashResources, so this assignment fills that base part from the
    // cache and leaves the rest of the component alone.
    static_cast<SplashResources&>(kept) = *Cache();
    settings->AddSplashResourcesSettings(kept);
    AddOtherSettings(*settings);
    const auto& level = settings->splashLevelSettings();
    // The number of patches made ahead, not a limit: 4 letters with up to 5 patches each give 4 *
    // 5 * 3 = 60, and the pool clones more if these run out.
    const int size = level.lettersCount * level.maxDirtyPartsCountPerLetter * kPatchesPerLetterShare;
    pool_ = std::make_unique<DirtyPartsPool>(Resources::LoadAllTemplates("prefabs/DirtyParts"), size);
    // The factory reads the level settings from the settings entity in its constructor, so
    // AddLevelSettings must have run by now.
    factory_ = std::make_unique<DirtyPartsFactory>(*pool_, game);
    systems = std::make_unique<SplashSystems>(game, *factory_, *pool_, DirtyPartsCamera, LeftBarrel, RightBarrel,
                                              SceneParameters(), App::Assets());
}

void SplashBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void SplashBootstrap::Update() {
    if (!systems) return;
    // Cleanup follows Execute in the same frame, once all systems have had their turn.
    systems->Execute();
    systems->Cleanup();
}

void SplashBootstrap::OnEnabled() {
    if (music) music->SetVolume(musicVolume * kMusicShare);
    // The game follows a single touch entity, so further fingers are switched off while it is
    // enabled.
    Input::SetMultiTouchEnabled(false);
    if (const Ref<AppUIController> overlay =
            (AppUIController::HasInstance() ? AppUIController::instance() : Ref<AppUIController>())) {
        overlay->ButtonClicked.Add(this, &SplashBootstrap::AppUIButtonClicked);
    }
}

void SplashBootstrap::OnDisabled() {
    if (music) music->SetVolume(musicVolume);
    Input::SetMultiTouchEnabled(true);
    if (const Ref<AppUIController> overlay =
            (AppUIController::HasInstance() ? AppUIController::instance() : Ref<AppUIController>()))
        overlay->ButtonClicked.Remove(this, &SplashBootstrap::AppUIButtonClicked);
}

void SplashBootstrap::AppUIButtonClicked(IAppUIButtonSource&, const AppUIButtonClickedEventArgs& e) {
    switch (e.ButtonType) {
        case AppUIButtonType::Back:
            // Back leaves the game, so the cache goes too. Reload plays the same scene again and
            // keeps it.
            UnloadResources();
            MoveHoseDown();
            break;
        case AppUIButtonType::Reload: MoveHoseDown(); break;
        default: break;
    }
}

void SplashBootstrap::MoveHoseDown() {
    const SplashGameEntity* hose = Game().hoseEntity();
    // A hose that does not exist yet, or has no transform, is simply not moved.
    if (hose && hose->hasTransform()) Tweens::MoveY(hose->transform().value, kHoseDown, kHoseDownSeconds);
}

void SplashBootstrap::UnloadResources() {
    Resources::UnloadUnusedAssets();
    Cache().reset();
}

void SplashBootstrap::OnApplicationFocus(bool focused) {
    if (focused) return;
    // The release of a finger may not arrive once the app is in the background, so the touch is
    // marked destroyed here. Gaining focus changes nothing.
    if (SplashGameEntity* touch = Game().mouseTouchEntity()) touch->isDestroyed(true);
}

void SplashBootstrap::StopTween() {
    for (SplashGameEntity* entity : Game().GetEntities()) {
        if (entity->hasWaitTween()) entity->waitTween().value.Kill();
    }
}

void SplashBootstrap::OnDestroyed() {
    // The delayed tweens hang on entities, so they are killed while those can still be listed,
    // before the context is reset.
    StopTween();
    Input::SetMultiTouchEnabled(true);
    if (systems) {
        systems->TearDown();
        systems->DeactivateReactiveSystems();
    }
    (contexts ? *contexts : Contexts::sharedInstance()).Reset();
    // The systems were given references to the factory and the pool, and the factory to the pool,
    // so they go in the reverse order of their making.
    systems.reset();
    factory_.reset();
    pool_.reset();
}

void GameAdapterForBanner::Adapting() const {
    const Ref<Camera> camera = Camera::Main();
    const bool showing = App::AdService().AdEngine().BannerIsShowing();
    const BannerConfiguration configuration = App::AdService().AdEngine().BannerConfiguration();
    if (camera) {
        // The camera's size changes just for a banner that brings settings. Its height is written
        // in both cases, so without a banner it returns to 0.
        if (showing && configuration.Settings)
            camera->orthographicSize = configuration.Settings->CameraOrthographicSize;
        const Vector3 local = camera->transform->LocalPosition();
        const float y = showing && configuration.Settings ? configuration.Settings->OffsetYCamera : 0;
        camera->transform->SetLocalPosition({local.x, y, local.z});
    }
    if (!background) return;
    // With a banner the backdrop grows to 1.7 and moves down to y -500; without one it has its
    // plain size at y -25. A missing backdrop leaves just the camera adapted.
    background->transform->SetLocalScale(Vector3::One() * (showing ? kBannerBackgroundScale : 1.f));
    background->transform->SetLocalPosition(showing ? kBannerBackground : kBackground);
}

}  // namespace Zelk::Quorvane::Games::Splash
