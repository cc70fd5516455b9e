/*
 * Runs the buttons that lie over the scenes and the full-screen veil that fades in and out.
 * Initialize builds both from a template and subscribes to scene loads, button presses and the win
 * menu. A scene load takes the old buttons away, waits for the end of the frame, then shows those
 * that suit the scene's type and parameters. A press on a button raises ButtonClicked and hides
 * the buttons, and busy drops further presses until the next load clears it. LateUpdate keeps the
 * overlay on the main camera, then sets the veil's depth in front of it.
 */
#include "app/ui/overlay/app_ui_controller.h"

#include <algorithm>
#include <utility>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

constexpr const char* kAlpha = "_Alpha";
/// This game's scene shows its own things first, so the buttons come later.
constexpr const char* kLateButtonsScene = "BATHROOM";
constexpr float kLateButtonsDelay = 1;

// Without settings the answer is false, so callers take their general case: Escape in a game room
// then means Back, not Exit.
bool IsForGirls() {
    return App::HasQuorvaneSettings() &&
           App::QuorvaneSettings().projectSettings.ProjectTarget == QuorvaneProjectStatus::ForGirls;
}

// Gives null when the active scene has no bootstrap. Callers may pass that straight to
// dynamic_cast, which turns a null pointer into null, so each type test simply fails.
std::shared_ptr<ISceneParameters> ActiveParameters() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    return bootstrap ? bootstrap->SceneParameters() : nullptr;
}

}  // namespace

// --- The veil ---

void AppUIFader::Describe(Type<AppUIFader>& type) {
    type.Field("defaultCamera", &AppUIFader::defaultCamera)
        .Field("ignoreButtons", &AppUIFader::ignoreButtons)
        .Field("isfading", &AppUIFader::isfading);
}

// The material is looked up on first use and kept. A search that finds no renderer is not
// remembered, so the next call tries again.
std::shared_ptr<Material> AppUIFader::VeilMaterial() {
    if (!material_) {
        const Ref<MeshRenderer> renderer = GetComponentInChildren<MeshRenderer>(true);
        if (renderer) material_ = renderer->OwnMaterial();
    }
    return material_;
}

float AppUIFader::Alpha() const { return material_ ? material_->GetFloat(kAlpha) : 0; }

void AppUIFader::FadeIn(float duration, float delay, bool ignore) { Fade(1, duration, delay, ignore); }
void AppUIFader::FadeOut(float duration, float delay, bool ignore) { Fade(0, duration, delay, ignore); }

// A clear veil is not drawn at all: it would cost a blended pass over the whole screen in every frame.
void AppUIFader::OnCreated() {
    if (const std::shared_ptr<Material> material = VeilMaterial()) ShowVeil(material->GetFloat(kAlpha) > 0);
}

// Switches the renderer alone and leaves the scene object as it is, so a clear veil can still take
// the next fade.
void AppUIFader::ShowVeil(bool shown) {
    if (const Ref<MeshRenderer> renderer = GetComponentInChildren<MeshRenderer>(true)) renderer->SetEnabled(shown);
}

// The target is 1 for a fade in and 0 for a fade out. While a fade runs, a request that ignores
// the buttons is dropped, but one that covers them takes over.
void AppUIFader::Fade(float to, float duration, float delay, bool ignore) {
    if (isfading && ignore) return;
    ignoreButtons = ignore;
    const std::shared_ptr<Material> material = VeilMaterial();
    if (!material) return;
    ShowVeil(true);
    // A takeover leaves the alpha where the running fade had brought it, so the veil does not
    // jump. A fresh fade starts from the opposite end: a fade in, with a target of 1, first sets
    // the alpha to 0.
    if (isfading) {
        tween_.Kill();
    } else {
        material->SetFloat(kAlpha, 1 - to);
    }
    tween_ = Tweens::MaterialFloat(material, kAlpha, to, duration)
                 .SetDelay(delay)
                 .SetTarget(this)
                 .OnUpdate([this] { isfading = true; })
                 .OnComplete([this, material, to] {
                     isfading = false;
                     // Sets the exact target whatever the last tween step left. At 0 the renderer
                     // then goes off; at 1 the veil stays drawn until a later fade out.
                     material->SetFloat(kAlpha, to);
                     ShowVeil(to > 0);
                 });
}

// The depth follows the latest accepted fade. With the camera at z = -10 the veil lies at 42 when
// it ignores the buttons and at -5 when it covers them. Without a camera it stays where it was.
void AppUIFader::RecalculateDefaultPosition() {
    if (!defaultCamera) return;
    const Vector3 camera = defaultCamera->transform->Position();
    transform->SetPosition({camera.x, camera.y, camera.z + (ignoreButtons ? kDepthBehindButtons : kDepthOverButtons)});
}

// --- The overlay ---

std::function<void()>& AppUIController::HidePathMapButtons() {
    // One function is shared by the whole program and handed out by reference, so a path map sets
    // its hook by assigning to the result. It is empty until then, and callers must test it before
    // the call.
    static std::function<void()> hide;
    return hide;
}

void AppUIController::Describe(Type<AppUIController>& type) {
    type.Field("reloadButton", &AppUIController::reloadButton)
        .Field("backButton", &AppUIController::backButton)
        .Field("forwardButton", &AppUIController::forwardButton)
        .Field("exitButton", &AppUIController::exitButton)
        .Field("fader", &AppUIController::fader)
        .Field("busy", &AppUIController::busy)
        .Field("isAutoBehaviour", &AppUIController::isAutoBehaviour);
}

// Leaves out buttons that the template does not have, so callers need no null check. The raw
// pointers own nothing and are meant for use at once; the list is built anew on each call.
std::vector<AppUIButton*> AppUIController::Buttons() const {
    std::vector<AppUIButton*> buttons;
    for (AppUIButton* button : std::initializer_list<AppUIButton*>{reloadButton.Get(), backButton.Get(),
                                                                   forwardButton.Get(), exitButton.Get()}) {
        if (button) buttons.push_back(button);
    }
    return buttons;
}

// Without a template the subscriptions are still made and the overlay runs with no buttons and no
// veil. That is why each later use of a button or the fader checks for null first.
void AppUIController::Initialize(Ref<SceneObject> assetSceneObject) {
    if (isInitialized) return;
    if (assetSceneObject) {
        instance_ = Instantiate(assetSceneObject, transform, true);
        reloadButton = instance_->GetComponentInChildren<AppUIReloadButton>(true);
        backButton = instance_->GetComponentInChildren<AppUIBackButton>(true);
        forwardButton = instance_->GetComponentInChildren<AppUIForwardButton>(true);
        exitButton = instance_->GetComponentInChildren<AppUIExitButton>(true);
        fader = instance_->GetComponentInChildren<AppUIFader>(true);
    } else {
        ::Engine::Log::Warning("The overlay has no template");
    }
    // Starts as busy, so presses are dropped until the first scene load clears the flag.
    busy = true;
    isAutoBehaviour = true;
    loadedSubscription_ = Scenes::Loaded().Add(this, &AppUIController::OnSceneLoaded);
    unloadedSubscription_ = Scenes::Unloaded().Add(this, &AppUIController::OnSceneUnloaded);
    for (AppUIButton* button : std::initializer_list<AppUIButton*>{reloadButton.Get(), forwardButton.Get(),
                                                                   exitButton.Get(), backButton.Get()}) {
        if (button) button->Clicked.Add(this, &AppUIController::OnButtonClicked);
    }
    winMenu_ = QuorvaneMenuManager::YouWin();
    winMenu_->WindowOpened.Add(this, &AppUIController::OnWinMenuOpened);
    winMenu_->ButtonClicked.Add(this, &AppUIController::OnWinMenuClicked);
    isInitialized = true;
}

// With isInitialized cleared, Update stops answering Escape and Initialize may run again. The
// handlers are removed before the scene object is destroyed, so that no event reaches an overlay
// that is gone.
void AppUIController::CleanUp() {
    isInitialized = false;
    Scenes::Loaded().Remove(std::exchange(loadedSubscription_, 0));
    Scenes::Unloaded().Remove(std::exchange(unloadedSubscription_, 0));
    for (AppUIButton* button : Buttons()) button->Clicked.RemoveAll(this);
    // The menu that it listened to, not one made anew for the asking.
    if (winMenu_) {
        winMenu_->WindowOpened.RemoveAll(this);
        winMenu_->ButtonClicked.RemoveAll(this);
    }
    Destroy(sceneObject);
}

void AppUIController::ForceFadeIn(float duration, float delay, bool ignoreButtons) {
    if (fader) fader->FadeIn(duration, delay, ignoreButtons);
}

void AppUIController::ForceFadeOut(float duration, float delay, bool ignoreButtons) {
    if (fader) fader->FadeOut(duration, delay, ignoreButtons);
}

void AppUIController::ChangeDefaultCamera(Ref<Camera> camera) {
    currentDefaultCamera_ = camera;
    for (AppUIButton* button : Buttons()) button->SetDefaultCamera(camera);
    if (fader) fader->SetDefaultCamera(camera);
}

// The overlay and its buttons each hold their own copy of this flag, so both are set together
// here. LateUpdate reads the overlay's copy.
void AppUIController::SetAutoBehaviour(bool value) {
    isAutoBehaviour = value;
    for (AppUIButton* button : Buttons()) button->isAutoBehavior = value;
}

// With the automatic behaviour off, LateUpdate no longer moves the overlay with the camera.
// Closing the panel only takes the offsets back; the next scene load turns the behaviour on again.
void AppUIController::DrawAbcPalletteShowed() {
    SetAutoBehaviour(false);
    if (reloadButton) reloadButton->ButtonToCustomOffset(-350);
    if (forwardButton) forwardButton->ButtonToCustomOffset(-350);
}

void AppUIController::DrawAbcPalleteHided() {
    if (reloadButton) reloadButton->ButtonToCustomOffset(0);
    if (forwardButton) forwardButton->ButtonToCustomOffset(0);
}

void AppUIController::OnSceneLoaded(const Scene& scene, LoadMode) {
    SetAutoBehaviour(true);
    // Must come before RestartButtons, which places the veil by the camera that the fader was
    // given here.
    ChangeDefaultCamera(Camera::Main());
    busy = false;
    Run(RestartButtons(scene.name));
    Input::SetSimulateMouseWithTouches(true);
}

void AppUIController::OnSceneUnloaded(const Scene&) { Input::SetSimulateMouseWithTouches(true); }

// The name is taken by value because it is read again after the wait, when the scene reference
// that it came from may no longer be valid.
Task AppUIController::RestartButtons(std::string sceneName) {
    Input::SetSimulateMouseWithTouches(true);
    // A slide that the last scene began would otherwise bring its button into this one.
    for (AppUIButton* button : Buttons()) {
        if (button->buttonBody) Tweens::Kill(button->buttonBody->transform);
        button->RemoveButtonFromScreen();
    }
    if (fader) fader->RecalculateDefaultPosition();
    co_await EndOfFrame();

    const SceneType type = QuorvaneSceneUtilities::GetSceneType(Scenes::Active());
    if (type != SceneType::MiniGame && type != SceneType::Gallery && type != SceneType::GameRoom &&
        type != SceneType::Theme) {
        co_return;
    }
    const float delay = sceneName == kLateButtonsScene ? kLateButtonsDelay : 0;
    // Back needs the platform in the map and the edition in that platform's list. ForGirls gets it
    // here on ios but not on android, and a platform without an entry gets none.
    if (backButton && App::HasQuorvaneSettings()) {
        const auto rule = targetPlatformAndProjectWhenNeedShowBackButton.find(App::TargetPlatform());
        if (rule != targetPlatformAndProjectWhenNeedShowBackButton.end() &&
            std::ranges::find(rule->second, App::QuorvaneSettings().projectSettings.ProjectTarget) !=
                rule->second.end()) {
            backButton->ShowButton(delay);
        }
    }
    // From here on only minigames are left. Forward belongs to the game flow and Reload to the
    // other kinds; HideAllButtons makes the same split, so a new kind must be added with both in
    // mind.
    if (type != SceneType::MiniGame) co_return;
    const std::shared_ptr<ISceneParameters> parameters = ActiveParameters();
    if (!parameters) co_return;
    if (dynamic_cast<GameFlowMinigameSceneParameters*>(parameters.get())) {
        if (forwardButton && !QuorvaneGlobalsManager::GetOnBoardingNeedToShowStatus(OnboardType::YouWinBackButtonTip)) {
            forwardButton->ShowButton(delay);
        }
    } else if (dynamic_cast<GameRoomMinigameSceneParameters*>(parameters.get())) {
        if (reloadButton) reloadButton->ShowButton(delay);
        // This shows Back for the girls' edition on every platform, also on android, where the map
        // above leaves it out.
        if (backButton && IsForGirls()) backButton->ShowButton(delay);
    } else if (dynamic_cast<AbcSongSceneParameters*>(parameters.get())) {
        if (reloadButton) reloadButton->ShowButton(delay);
    } else if (const auto* custom = dynamic_cast<CustomMinigameSceneParameters*>(parameters.get())) {
        if (reloadButton && !custom->IsDemoMinigame) reloadButton->ShowButton(delay);
    }
}

void AppUIController::OnButtonClicked(AppUIButton&, const AppUIButtonClickedEventArgs& args) {
    if (busy) return;
    // Set before the event is raised, so a press that arrives while the handlers run is already
    // dropped.
    busy = true;
    ButtonClicked.Raise(*this, args);
    HideAllButtons(0);
}

// The win menu announces its own presses to the navigator; here they only end the overlay's part in the scene.
void AppUIController::OnWinMenuClicked(IAppUIButtonSource&, const AppUIButtonClickedEventArgs&) {
    if (busy) return;
    busy = true;
    HideAllButtons(0);
}

// Leaves busy alone, so the press that follows in the win menu still gets through
// OnWinMenuClicked.
void AppUIController::OnWinMenuOpened(MenuBehaviour&) { HideAllButtons(0); }

// The delay applies to Back only; Forward and Reload go at once. The path map's hook is tested
// first because calling an empty std::function throws.
void AppUIController::HideAllButtons(float delay) {
    if (QuorvaneSceneUtilities::IsMapPath(Scenes::Active()) && HidePathMapButtons()) HidePathMapButtons()();
    if (backButton) backButton->HideButton(delay);
    const std::shared_ptr<ISceneParameters> parameters = ActiveParameters();
    if (dynamic_cast<GameFlowMinigameSceneParameters*>(parameters.get())) {
        if (forwardButton) forwardButton->HideButton(0);
    } else if (reloadButton) {
        reloadButton->HideButton(0);
    }
}

void AppUIController::Update() {
    Input::SetSimulateMouseWithTouches(true);
    if (!isInitialized || !Input::GetKeyUp(Key::Escape)) return;
    // While the gate, the settings or the guide is up, the key is theirs: the gate closes on it by itself, and the
    // scene behind them stays.
    if (QuorvaneMenuManager::IsParentsWindowOpen()) return;
    // The key raises the same event as a press on the matching button. Path scenes are answered
    // too, although RestartButtons shows no button there.
    switch (QuorvaneSceneUtilities::GetSceneType(Scenes::Active())) {
        case SceneType::Path:
        case SceneType::Gallery:
        case SceneType::MiniGame:
        case SceneType::Theme: ButtonClicked.Raise(*this, AppUIButtonClickedEventArgs(AppUIButtonType::Back)); break;
        case SceneType::GameRoom:
            ButtonClicked.Raise(
                *this, AppUIButtonClickedEventArgs(IsForGirls() ? AppUIButtonType::Exit : AppUIButtonType::Back));
            break;
        default: break;
    }
}

void AppUIController::LateUpdate() {
    const Ref<Camera> camera = Camera::Main();
    if (isAutoBehaviour && camera) {
        const Vector3 at = camera->transform->Position();
        transform->SetPosition({at.x, at.y, 0});
    }
    // Comes after the overlay has moved, because the veil is below it in the hierarchy and would
    // be carried along. It also runs with the automatic behaviour off, so the veil still follows
    // its camera.
    if (fader) fader->RecalculateDefaultPosition();
}

}  // namespace Zelk::Quorvane
