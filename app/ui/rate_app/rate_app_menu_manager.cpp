/*
 * Puts the toolkit's rate-the-app engine behind a menu of this app. ShowMenu asks the engine for a
 * prompt, Update keeps the open windows fitted to the main camera, and the engine's Closed event
 * ends the flow through RateAppSuccess. Initialize has to run first: it reads the remote settings
 * that ShowMenu turns into the two hide flags, and it subscribes to Closed. The skipped flag is
 * set at the start of a flow, cleared by a press on a marked answer button, and sent out with
 * WindowClosed.
 */
#include "app/ui/rate_app/rate_app_menu_manager.h"

#include <string_view>

#include "app/core/settings/remote_manager.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/text/localization.h"
#include "toolkit/menus/contact_us/contact_us.h"
#include "toolkit/menus/rate_app/rate_app_engine.h"
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "toolkit/menus/rate_app/review_request.h"
#include "toolkit/menus/share/share_menu.h"
#include "toolkit/menus/views/ui_views.h"

namespace Zelk::Quorvane {
namespace {

using namespace ToolKit::StandardMenus;

/// The pixels of the screen height that the windows are drawn for.
constexpr float kDesignHalfHeight = 768;
/// How wide the widest of the windows is in those pixels, with its close button and a margin: the five stars'.
constexpr float kWidestWindow = 1560;

/// The older font terms of the windows, and those of this app.
constexpr std::pair<std::string_view, std::string_view> kFontTerms[] = {
    {"fonts/LackistFont", "fonts/LuckiestGuy"},
    {"fonts/ZelkFont", "fonts/ZELK_ROUND_BOLD"},
};

// Gives an empty reference when there is no main camera, so callers need to test only the result.
template <class T>
Ref<T> UnderMainCamera() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->sceneObject->GetComponentInChildren<T>(true) : Ref<T>();
}

}  // namespace

void RateAppButton::Describe(Type<RateAppButton>& type) {
    type.Base<Behaviour>()
        .Field("rateAppButtonType", &RateAppButton::rateAppButtonType)
        .Method("OnMouseDownMT", &RateAppButton::OnMouseDownMT);
}

void RateAppButton::OnMouseDownMT() { OnButtonClicked.Raise(*this, {.RateAppButtonType = rateAppButtonType}); }

void RateAppMenuManager::Describe(Type<RateAppMenuManager>& type) {
    type.Base<Behaviour>()
        .Field("simulateMouseWithTouches", &RateAppMenuManager::simulateMouseWithTouches)
        .Field("rateUsUIViewSceneObject", &RateAppMenuManager::rateUsUIViewSceneObject)
        .Field("needToHideMainWindowFromSettings", &RateAppMenuManager::needToHideMainWindowFromSettings)
        .Field("needToHideMainWindowFromBanner", &RateAppMenuManager::needToHideMainWindowFromBanner)
        .Field("forcedFromSettings", &RateAppMenuManager::forcedFromSettings)
        .Field("skipped", &RateAppMenuManager::skipped);
}

void RateAppMenuManager::Initialize() {
    needToHideMainWindowFromSettings = false;
    needToHideMainWindowFromBanner = false;
    rateAppSettings = QuorvaneRemoteManager::GetRateAppPreferences();
    // The exchange sets the flag and gives its old value, so a repeated Initialize refreshes the
    // settings without adding a second handler, which would end each flow twice. CleanUp clears
    // the flag, so a later Initialize subscribes again.
    if (!std::exchange(subscribed_, true)) {
        RateApp::RateAppEngine::Closed().Add(this, &RateAppMenuManager::OnEngineClosed);
    }
    Initialized = true;
}

bool RateAppMenuManager::ShowMenu(bool forceShow) {
    skipped = true;
    forcedFromSettings = forceShow;
    // Both flags are the reverse of a remote setting: MenuShowing false means that an unforced
    // flow passes over the first window, InfoShowing false the same for a forced one. They are
    // worked out on each call because Update clears the one it has used.
    needToHideMainWindowFromBanner = !rateAppSettings.Settings.MenuShowing;
    needToHideMainWindowFromSettings = !rateAppSettings.Settings.InfoShowing;
    // A scene with "Drawing" in its name gets no prompt, not even a forced one.
    if (Scenes::Active().name.find("Drawing") != std::string::npos) return false;
    // The engine's ordinary rule is tried first even for a forced call; ForceShow is asked only
    // after that has declined.
    if (!RateApp::RateAppEngine::TryShow()) {
        // A forced prompt that cannot be shown has already ended the flow.
        if (!forceShow || !RateApp::RateAppEngine::ForceShow()) return false;
    }
    // Kept so that RateAppSuccess can put the setting back when the flow ends.
    simulateMouseWithTouches = Input::SimulateMouseWithTouches();
    MenuBehaviour::WindowOpened.Raise(*this);
    isActive = true;
    const Ref<RateApp::Legacy::RateUsControllerUni> window = UnderMainCamera<RateApp::Legacy::RateUsControllerUni>();
    if (window) {
        rateUsUIViewSceneObject = window->sceneObject;
        rateUsUIViewSceneObject->transform->SetParent(Camera::Main()->transform);
        // A window that is to be skipped is hidden before it is ever drawn; it is pressed once it has started.
        if (forceShow ? needToHideMainWindowFromSettings : needToHideMainWindowFromBanner) HideWindow();
    }
    return true;
}

void RateAppMenuManager::CleanUp() {
    RateApp::RateAppEngine::Closed().RemoveAll(this);
    subscribed_ = false;
    Destroy(sceneObject);
}

// Covers an object destroyed without CleanUp, whose handler would otherwise stay in the engine's
// event.
void RateAppMenuManager::OnDestroyed() {
    RateApp::RateAppEngine::Closed().RemoveAll(this);
    MenuBehaviour::OnDestroyed();
}

void RateAppMenuManager::UpdateTotalPlayedGames() { RateApp::RateAppEngine::IncrementGameFinished(); }
void RateAppMenuManager::UpdateTotalSkippedGames() { RateApp::RateAppEngine::IncrementGameNotFinished(); }

void RateAppMenuManager::Update() {
    // AdaptWindow uses the main camera without a check of its own, so nothing may be fitted while
    // there is none.
    if (!isActive || !Camera::Main()) return;
    // The share and contact windows are looked up on each update, so one that appears later in the
    // flow is fitted as soon as it is found.
    shareMenu = UnderMainCamera<ShareMenu::ShareMenuStandardUIView>();
    if (shareMenu) AdaptWindow(shareMenu->sceneObject, false);
    contactUsMenu = UnderMainCamera<ContactUs::ContactUsStandardUIView>();
    if (contactUsMenu) AdaptWindow(contactUsMenu->sceneObject, true);
    if (rateUsUIViewSceneObject) {
        AdaptWindow(rateUsUIViewSceneObject, false);
        // An empty list means that no answer button has been marked yet. Once one is found the
        // search stops until RateAppSuccess clears the list, which keeps the handler from being
        // added again on every update.
        if (rateAppCustomButtons.empty()) {
            for (const Ref<Widgets::UIView::CloseUIView>& close :
                 rateUsUIViewSceneObject->GetComponentsInChildren<Widgets::UIView::CloseUIView>(false)) {
                // A closing control without the mark in its name is passed over, so pressing it
                // leaves skipped true.
                if (close->sceneObject->name.find(kAnswerButtonMark) == std::string::npos) continue;
                const Ref<RateAppButton> button = close->sceneObject->GetOrAddComponent<RateAppButton>();
                button->Initialize(RateAppButtonType::Close);
                button->OnButtonClicked.Add(this, &RateAppMenuManager::OnCustomButtonClicked);
                rateAppCustomButtons.push_back(button);
            }
        }
    }
    // Taken by reference, so that clearing it below clears the member and the first window is
    // pressed only once for a ShowMenu.
    bool& hideFirst = forcedFromSettings ? needToHideMainWindowFromSettings : needToHideMainWindowFromBanner;
    if (hideFirst) {
        DisableVisionAndShowNext();
        hideFirst = false;
    }
}

void RateAppMenuManager::AdaptWindow(Ref<SceneObject> window, bool makeFlat) const {
    const Ref<AppUIController> overlay = AppUIController::HasInstance() ? AppUIController::instance() : nullptr;
    window->transform->SetParent(Camera::Main()->transform);
    AdaptMenuForCamera(overlay ? overlay->CurrentDefaultCamera() : Ref<Camera>(), window, makeFlat);
    FixLocalize(window);
}

void RateAppMenuManager::AdaptMenuForCamera(Ref<Camera> camera, Ref<SceneObject> target, bool makeFlat) {
    if (!camera) camera = Camera::Main();
    if (!camera || !target) return;
    // On a screen too narrow for the widest window, as a tall one, the windows are made as much smaller as lets it
    // be seen whole, rather than cut at the sides with their close button off the screen.
    const float across = 2 * kDesignHalfHeight * camera->Aspect();
    // For an aspect of 4:3 across is 2048, more than 1560, so the factor stays 1 and an
    // orthographic size of 768 gives scale 1. For an aspect of 0.75 across is 1152, and the scale
    // drops to about 0.74.
    const float scale = camera->orthographicSize / kDesignHalfHeight * Math::Min(across / kWidestWindow, 1.f);
    const Ref<Transform> parent = target->transform->Parent();
    const Vector3 parentScale = parent ? parent->LocalScale() : Vector3::One();
    // The direct parent's scale is divided out, so that it does not change the size seen: a scale
    // of 0.5 under a parent scaled by 2 becomes a local 0.25.
    target->transform->SetLocalScale({scale / parentScale.x, scale / parentScale.y, makeFlat ? 0.1f : 1.0f});
    target->transform->SetLocalPosition({0, 0, target->transform->LocalPosition().z});
}

void RateAppMenuManager::FixLocalize(Ref<SceneObject> target) {
    for (const Ref<Localize>& localize : target->GetComponentsInChildren<Localize>(true)) {
        for (const auto& [older, ours] : kFontTerms) {
            // The text's own term is passed on unchanged and only the font is replaced. No
            // replacement is itself an older term, so one match cannot lead to another.
            if (localize->fontTerm == older) localize->SetTerm(localize->term, std::string(ours));
        }
    }
}

void RateAppMenuManager::DisableVisionAndShowNext() {
    if (!rateUsUIViewSceneObject) return;
    HideWindow();
    const Ref<RateApp::RateAppStandardUIView> view =
        rateUsUIViewSceneObject->GetComponent<RateApp::RateAppStandardUIView>();
    if (!view || !view->rateButton) return;
    // Both settings must be in place before the message below: the button has to react to a mouse
    // down, and without a sound, since nobody touched it.
    view->rateButton->widgetSettings.useMouseDown = true;
    view->rateButton->widgetSettings.isAudioEffect = false;
    view->rateButton->sceneObject->SendMessage("OnMouseDownMT", Receiver::Optional);
}

// Texts are drawn by renderers of their own, so every renderer goes, not only those of meshes.
void RateAppMenuManager::HideWindow() {
    for (const Ref<Renderer>& renderer : rateUsUIViewSceneObject->GetComponentsInChildren<Renderer>(true)) {
        renderer->SetEnabled(false);
    }
}

void RateAppMenuManager::OnEngineClosed() { RateAppSuccess(); }

void RateAppMenuManager::RateAppSuccess() {
    for (const Ref<RateAppButton>& button : rateAppCustomButtons) {
        // A button may have gone together with its window, so the reference is tested first.
        if (button) button->OnButtonClicked.RemoveAll(this);
    }
    rateAppCustomButtons.clear();
    const RateAppCloseEventArgs args{.Skipped = skipped};
    // Both events are raised while isActive is still set, and the touch setting is restored after
    // them, so a value that a handler gives it is overwritten.
    WindowClosed.Raise(*this, args);
    MenuBehaviour::WindowClosed.Raise(*this);
    isActive = false;
    Input::SetSimulateMouseWithTouches(simulateMouseWithTouches);
}

}  // namespace Zelk::Quorvane
