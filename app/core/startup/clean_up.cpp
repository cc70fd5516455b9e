/*
 * Carries the app through opening and closing and tears its services down. `Close` loads the
 * clean-up scene, whose `Start` releases the services and, inside a host app, confirms the
 * closing, which loads the host's scene. The tray manager separately turns a pause and the
 * following resume into one pending return, held until `SetPauseProcessed` or `CleanUp` clears it.
 */
#include "app/core/startup/clean_up.h"

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/navigation/navigation.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/qrv_resources.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/app_hooks.h"
#include "app/core/ui/app_ui.h"
#include "engine/base/log.h"
#include "engine/base/text/date_time.h"

namespace Zelk::Quorvane {

void QuorvaneLifeCycle::Describe(Type<QuorvaneLifeCycle>& type) {
    type.Field("platformMainScene", &QuorvaneLifeCycle::platformMainScene);
}

void QuorvaneLifeCycle::Open() {
    // A call while opening, opened or closing does nothing, so the initialisation scene is not
    // loaded twice.
    if (state_ != ContributorLifeCycleState::Closed) return;
    SetState(ContributorLifeCycleState::Opening);
    Scenes::Load(InitializationSceneName);
}

void QuorvaneLifeCycle::Close() {
    SetState(ContributorLifeCycleState::Closing);
    App::Navigator().LoadScene(std::make_shared<CleanUpSceneParameters>());
}

void QuorvaneLifeCycle::ConfirmClosing() {
    Scenes::Load(platformMainScene);
    SetState(ContributorLifeCycleState::Closed);
}

void QuorvaneLifeCycle::SetState(ContributorLifeCycleState state) {
    if (state == state_) return;
    // Stored before the event is raised, so a listener that asks for `State` already gets the new
    // value.
    state_ = state;
    OnStateChanged.Raise(state);
}

void CleanUpBootstrap::Describe(Type<CleanUpBootstrap>& type) {
    type.Base<Behaviour>().Field("lifeCycle", &CleanUpBootstrap::lifeCycle);
}

void CleanUpBootstrap::Start() {
    // The clean-up empties the project settings, so the edition is read first.
    const bool insideHost = App::HasQuorvaneSettings() &&
                            App::QuorvaneSettings().projectSettings.ProjectTarget == QuorvaneProjectStatus::Platform;
    QuorvaneCleanUpManager::DeinitializeProject();
    if (insideHost) lifeCycle.ConfirmClosing();
}

void CleanUpBootstrap::StartQuorvane() { Scenes::Load(QuorvaneLifeCycle::InitializationSceneName); }

namespace QuorvaneCleanUpManager {

void DeinitializeProject() { DeitinializeAppUI(); }

// `App::CleanUp` empties the project settings, so whatever still needs them has to run before it.
// The lent steps are skipped when nobody filled their slot.
void DeitinializeAppUI() {
    if (const auto& cleanUpMenus = AppUI::Slot().CleanUp) cleanUpMenus();
    AppHooks::Run(AppHooks::Get().CleanUpUserCharacter);
    ApplicationTrayManager::instance()->CleanUp();
    App::CleanUp();
    GameFlow::CleanUp();
    QrvResources::CleanUp();
    AppHooks::Run(AppHooks::Get().CleanUpSceneSounds);
    Music::CleanUp();
    Sounds::CleanUp();
}

}  // namespace QuorvaneCleanUpManager

void ApplicationTrayManager::Describe(Type<ApplicationTrayManager>& type) {
    type.Base<Behaviour>()
        .Field("wasPaused", &ApplicationTrayManager::wasPaused)
        .Field("hasUnprocessedPause", &ApplicationTrayManager::hasUnprocessedPause)
        .Field("needToShowTrayTutorial", &ApplicationTrayManager::needToShowTrayTutorial)
        .Field("trayType", &ApplicationTrayManager::trayType);
}

void ApplicationTrayManager::SetPauseProcessed() {
    hasUnprocessedPause = false;
    needToShowTrayTutorial = false;
    trayType = TrayType::None;
}

// A new manager gives "longTray", its initial value; after `SetPauseProcessed` it gives "none".
std::string ApplicationTrayManager::GetTrayType() const {
    switch (trayType) {
        case TrayType::LongTray: return "longTray";
        case TrayType::ShortTray: return "shortTray";
        default: return "none";
    }
}

void ApplicationTrayManager::CleanUp() {
    wasPaused = false;
    hasUnprocessedPause = false;
    needToShowTrayTutorial = false;
    trayType = TrayType::None;
    Release();
}

void ApplicationTrayManager::OnApplicationPause(bool paused) {
    // `HasQuorvaneSettings` is asked first because pauses can also arrive while no settings are
    // set, such as after the clean-up.
    if (!App::HasQuorvaneSettings() || !App::QuorvaneSettings().modulesSettings.ProcessTrayBarrage) return;
    const auto& manualIsActive = AppHooks::Get().IsManualActive;
    // While a return is pending, further pauses are not recorded, so the stored time stays that of
    // the pause that led to it. A pause under the open guide leaves `wasPaused` unset, and the
    // resume after it counts as no return.
    if (!hasUnprocessedPause && !(manualIsActive && manualIsActive())) {
        if (paused) {
            wasPaused = true;
            QuorvaneGlobalsManager::SetApplicationPauseTime(DateTime::Now().ToString("MM/dd/yyyy HH:mm:ss"));
        } else if (wasPaused) {
            wasPaused = false;
            hasUnprocessedPause = true;
        }
    }
    Log::Info(fmt::format("APPLICATION PAUSED: {}", paused ? "True" : "False"));
}

void ApplicationTrayManager::OnApplicationFocus(bool focused) {
    Log::Info(fmt::format("APPLICATION IN FOCUS: {}", focused ? "True" : "False"));
}

void ApplicationTrayManager::DoDestroy() {
    if (sceneObject) Destroy(sceneObject);
}

}  // namespace Zelk::Quorvane
