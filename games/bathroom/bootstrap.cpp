/*
 * Sets the bathroom scene up, drives its systems from frame to frame and takes them down.
 * InitSystems has to come first: StartSystems and Update do nothing until it has built the
 * systems. Input settings follow the behaviour being switched on and off, apart from the systems'
 * life.
 */
#include "games/bathroom/bootstrap.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/state_with_sound.h"
#include "app/ui/overlay/app_ui_button.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "games/bathroom/settings.h"
#include "games/bathroom/systems.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

/// The systems start once the scene has shown for this long.
constexpr float kSettleSeconds = 0.5f;

}  // namespace

BathroomBootstrap::BathroomBootstrap() = default;
BathroomBootstrap::~BathroomBootstrap() = default;

void BathroomBootstrap::InitSystems() {
    MuteSoundsWithAnimations::Instance().SetMuteSoundsInScene({"IDLE_1_FULL", "IDLE_3_FULL"});
    contexts = &Contexts::sharedInstance();
    BathroomGameContext& game = contexts->bathroomGame;
    // The settings entity is made and filled before the systems are built, because the helpers
    // Settings() and Level() dereference it without a test.
    BathroomGameEntity* settings = game.CreateEntity();
    settings->isSettings(true);
    std::vector<AssetRequest> requests;
    if (const std::shared_ptr<ISceneParameters> parameters = SceneParameters()) {
        if (const auto& provider = parameters->AssetRequestProvider()) requests = provider->Requests();
    }
    AddSettings(*settings, requests, App::Assets());
    systems = std::make_unique<BathroomSystems>(game, App::Assets(), StartTimeline, SpawnFoamObject,
                                                QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters()));
}

void BathroomBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void BathroomBootstrap::Update() {
    if (!systems || Time::SinceSceneLoad() < kSettleSeconds) return;
    systems->Execute();
    systems->Cleanup();
}

void BathroomBootstrap::OnEnabled() {
    Input::SetMultiTouchEnabled(false);
    // The callback looks the settings entity up at each call and captures nothing, so a call with
    // no entity in place is simply ignored.
    AppUIInputShield::Register(kBathroomScene, [](bool blocked) {
        if (BathroomGameEntity* settings = Contexts::sharedInstance().bathroomGame.settingsEntity()) {
            settings->isBathroomBlockInput(blocked);
        }
    });
}

void BathroomBootstrap::OnDisabled() {
    Input::SetMultiTouchEnabled(true);
    AppUIInputShield::Unregister(kBathroomScene);
}

void BathroomBootstrap::OnDestroyed() {
    Input::SetMultiTouchEnabled(true);
    // The systems leave before the entities they work on, and are freed last. If InitSystems never
    // ran, the shared context is reset instead.
    if (systems) {
        systems->TearDown();
        systems->DeactivateReactiveSystems();
    }
    // The game's delayed calls and tweens belong to its entities, which go now.
    if (systems) systems->KillTweens();
    (contexts ? *contexts : Contexts::sharedInstance()).bathroomGame.Reset();
    systems.reset();
}

}  // namespace Zelk::Quorvane::Games::Bathroom
