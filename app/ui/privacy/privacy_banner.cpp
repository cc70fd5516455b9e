/*
 * Shows a privacy window once, closes it on the player's agreement and reports both steps to
 * analytics. PrivacyBannerOpener listens for scene loads and calls ShowMenu when the settings and
 * a stored flag allow it. ShowMenu clears that flag and lets PrivacyBannerState build the window;
 * Agree later closes it, raising WindowClosed while the analytics still listen. A countdown holds
 * the agree button inactive at first. ShowPrivacyBanner is a separate way in, with a remote switch
 * and a preference key of its own.
 */
#include "app/ui/privacy/privacy_banner.h"

#include <fmt/format.h>

#include "app/core/app.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/analytics_events.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/assets/preferences.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/ui/round_rect.h"
#include "toolkit/legacy/input/scroll_widget.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";
constexpr std::string_view kClickSound = "_SYSTEM_SingleClick";
constexpr std::string_view kTimerFormat = "({})";
constexpr float kWindowDepth = 10;

}  // namespace

// --- Whether to show ---

bool PrivacyBannerConditions::IsAvailable() {
    // A missing key reads as "True", so the banner is available on a fresh install. Any stored
    // text other than exactly "True" turns it off.
    return Preferences::GetString(PrivacyBannerShowStatusPref, kTrue) == kTrue;
}

void PrivacyBannerConditions::SetIsAvailable(bool value) {
    Preferences::SetString(PrivacyBannerShowStatusPref, value ? kTrue : kFalse);
    Preferences::SaveInBackground();
}

// --- The agree button ---

void PrivacyBannerButtonBehaviour::Describe(Type<PrivacyBannerButtonBehaviour>& type) {
    type.Field("isActive", &PrivacyBannerButtonBehaviour::isActive)
        .Method("OnMouseDownMT", &PrivacyBannerButtonBehaviour::OnMouseDownMT)
        .Method("OnMouseUpMT", &PrivacyBannerButtonBehaviour::OnMouseUpMT)
        .Method("OnMouseUpAsButtonMT", &PrivacyBannerButtonBehaviour::OnMouseUpAsButtonMT);
}

void PrivacyBannerButtonBehaviour::OnMouseDownMT() {
    ToolKit::Audio::PlaySound(kClickSound, 1, 1, false, false);
    transform->SetLocalScale(Vector3::One() * kPressedScale);
}

void PrivacyBannerButtonBehaviour::OnMouseUpMT() { transform->SetLocalScale(Vector3::One()); }

void PrivacyBannerButtonBehaviour::OnMouseUpAsButtonMT() {
    // The size is restored before the event, because the handler may destroy the window that this
    // button belongs to.
    transform->SetLocalScale(Vector3::One());
    if (OnClick.HasHandlers()) OnClick.Raise(*this);
}

// --- The countdown ---

void PrivacyButtonActivator::Describe(Type<PrivacyButtonActivator>& type) {
    type.Field("check", &PrivacyButtonActivator::check)
        .Field("timerText", &PrivacyButtonActivator::timerText)
        .Field("activateGradientUpColor", &PrivacyButtonActivator::activateGradientUpColor)
        .Field("activateGradientDownColor", &PrivacyButtonActivator::activateGradientDownColor)
        .Field("activateBorderColor", &PrivacyButtonActivator::activateBorderColor)
        .Field("delayActivate", &PrivacyButtonActivator::delayActivate);
}

// The button is marked inactive here and stays so until the countdown calls Activate.
void PrivacyButtonActivator::Start() {
    privacyButton = GetComponent<PrivacyBannerButtonBehaviour>();
    buttonMesh = GetComponent<ToolKit::RoundRectMesh>();
    if (privacyButton) privacyButton->isActive = false;
    Run(CountDown());
}

Task PrivacyButtonActivator::CountDown() {
    float timer = delayActivate;
    // The loop ends at 1, not at 0, so a delay of 5 waits about four seconds. The cast cuts off
    // the fraction: 4.98 shows as "(4)". A delay of 1 or less activates at once, without waiting a
    // frame.
    while (timer > 1) {
        co_await NextFrame();
        timer -= Time::Delta();
        if (timerText) timerText->text = fmt::format(kTimerFormat, static_cast<int>(timer));
    }
    Activate();
}

void PrivacyButtonActivator::Activate() {
    if (timerText) timerText->sceneObject->SetActive(false);
    // The check mark is brought into view by moving it to its parent's origin, not by switching it
    // on.
    if (check) check->transform->SetLocalPosition(Vector3::Zero());
    if (buttonMesh) {
        buttonMesh->roundRect.gradientColor0 = activateGradientUpColor;
        buttonMesh->roundRect.gradientColor1 = activateGradientDownColor;
        buttonMesh->roundRect.borderColor = activateBorderColor;
        // Called once after the three colours are set, so that they are taken over together.
        buttonMesh->UpdateMat();
    }
    if (privacyButton) privacyButton->isActive = true;
}

// --- Links ---

void PrivacyBannerLinkedText::OnCreated() {
    textComponent = GetComponent<TextLabel>();
    mainCamera = Camera::Main();
    const TolvaneAppUILang language = App::GameplayLanguage();
    // Other languages keep the line spacing that the label came with.
    if (textComponent && (language == TolvaneAppUILang::zh || language == TolvaneAppUILang::zhTW)) {
        textComponent->lineSpacing = kChineseLineSpacing;
    }
}

// True means that a link lay under the point, not that it was opened: the outcome of OpenUri is
// not looked at.
bool PrivacyBannerLinkedText::ClickAt(Vector2 screenPoint) {
    if (!textComponent) return false;
    const std::optional<std::string> link = textComponent->FindLinkAt(screenPoint, mainCamera.Get());
    if (!link) return false;
    Log::Info("Link clicked : " + *link);
    // The addresses are part of the shipped text; only web, store and mail addresses are opened.
    ToolKit::UriUtilities::OpenUri(*link);
    return true;
}

void PrivacyBannerLinkedText::OnPointerUpAsButton() {
    const Vector3 pointer = Input::MousePosition();
    ClickAt({pointer.x, pointer.y});
}

// --- The window ---

PrivacyBannerState::PrivacyBannerState(Ref<PrivacyBannerMenuBehaviour> controller, Ref<SceneObject> menuOriginal)
    : controller(controller), menuOriginal(menuOriginal) {}

void PrivacyBannerState::ActivateMenu() {
    // Goes out before the window is built; the analytics module answers it with "open".
    controller->WindowOpened.Raise(*controller);
    controller->SetIsActive(true);
    if (!menuOriginal) {
        Log::Warning("The privacy banner has no window template");
        return;
    }
    menuInstance = Instantiate(menuOriginal);
    // At the scene's root, just before the camera, as the toolkit's windows stand.
    if (const Ref<Camera> camera = Camera::Main()) {
        menuInstance->transform->SetPosition(camera->transform->Position() + Vector3(0, 0, kWindowDepth));
    }
    buttonBehaviour = menuInstance->GetComponentInChildren<PrivacyBannerButtonBehaviour>(true);
    if (buttonBehaviour) buttonBehaviour->OnClick.Add(this, &PrivacyBannerState::Agree);
}

void PrivacyBannerState::Agree(PrivacyBannerButtonBehaviour& button) {
    // Taken off first, so a second tap on the same button cannot close the menu twice.
    button.OnClick.Remove(this, &PrivacyBannerState::Agree);
    // The menu's clean-up destroys this object, so keep what the last step needs.
    const Ref<PrivacyBannerMenuBehaviour> menu = controller;
    const Ref<SceneObject> window = menuInstance;
    menu->SetIsActive(false);
    // Has to come before CleanUp, which removes the analytics handlers; the other way round,
    // "agree" would not be sent.
    menu->WindowClosed.Raise(*menu);
    menu->CleanUp();
    if (window) Destroy(window);
}

// --- Analytics ---

PrivacyBannerAnalytics::PrivacyBannerAnalytics(Ref<PrivacyBannerMenuBehaviour> privacyBanner)
    : privacyBanner(privacyBanner) {
    privacyBanner->WindowOpened.Add(this, &PrivacyBannerAnalytics::Opened);
    privacyBanner->WindowClosed.Add(this, &PrivacyBannerAnalytics::Closed);
}

PrivacyBannerAnalytics::~PrivacyBannerAnalytics() { CleanUp(); }

// Runs from the menu's CleanUp and again from the destructor, where the second pass finds no
// handlers left. The check covers a menu that is already gone.
void PrivacyBannerAnalytics::CleanUp() {
    if (!privacyBanner) return;
    privacyBanner->WindowOpened.RemoveAll(this);
    privacyBanner->WindowClosed.RemoveAll(this);
}

void PrivacyBannerAnalytics::Opened(MenuBehaviour&) {
    QuorvaneAnalyticsManager::PrivacyPolicyMenuEvent().SendEvent("open");
}

void PrivacyBannerAnalytics::Closed(MenuBehaviour&) {
    QuorvaneAnalyticsManager::PrivacyPolicyMenuEvent().SendEvent("agree");
}

// --- The menu ---

void PrivacyBannerMenuBehaviour::Initialize(Ref<SceneObject> menu) {
    if (Initialized) return;
    stateBehaviourModule = std::make_unique<PrivacyBannerState>(this, menu);
    // After a CleanUp this replaces the earlier module. The new one subscribes before the old one
    // is destroyed, which works because each removes only the handlers registered under its own
    // address.
    analyticsModule = std::make_unique<PrivacyBannerAnalytics>(this);
    Initialized = true;
}

bool PrivacyBannerMenuBehaviour::NeedToShowCondition() { return PrivacyBannerConditions::IsAvailable(); }

void PrivacyBannerMenuBehaviour::ShowMenu() {
    // Cleared as the window opens, not on agreement, so a player who quits without agreeing does
    // not get it again.
    PrivacyBannerConditions::SetIsAvailable(false);
    if (stateBehaviourModule) stateBehaviourModule->ActivateMenu();
}

// Allows a new Initialize and ends the analytics. The two modules themselves stay alive until they
// are replaced or the menu is destroyed.
void PrivacyBannerMenuBehaviour::CleanUp() {
    Initialized = false;
    if (analyticsModule) analyticsModule->CleanUp();
}

// --- The older scene banner ---

void ShowPrivacyBanner::Describe(Type<ShowPrivacyBanner>& type) {
    type.Field("privacyBanner", &ShowPrivacyBanner::privacyBanner)
        .Field("ScrollObject", &ShowPrivacyBanner::ScrollObject);
}

bool ShowPrivacyBanner::IsEnabled() {
    return ToolKit::RemoteConfig::GetBool(ToolKit::AppAnalyticsKey("pu", "enablePrivacyBanner", true), false, true);
}

void ShowPrivacyBanner::Start() {
    if (!IsEnabled() || Preferences::HasKey(kPassPreference)) return;
    const Ref<SceneObject> container = ToolKit::AppState::instance()->uiContainer();
    // Without a container the banner is created with an empty parent.
    Instantiate(privacyBanner, container ? container->transform : Ref<Transform>());
    ToolKit::AnalyticsService::TrackEvent(ToolKit::VexaAnalyticsKey("pu", "terms", true).ToString(), "action",
                                          std::string("open"));
}

void ShowPrivacyBanner::Update() {
    if (!ScrollObject) return;
    // Read again in each frame, so scrolling comes back as soon as the preference turns nonzero,
    // with no event needed. It is also free whenever the remote switch is off.
    ScrollObject->SetEnabled(Preferences::GetInt(kPassPreference) != 0 || !IsEnabled());
}

// --- Where it opens ---

namespace PrivacyBannerOpener {
namespace {

void OnSceneLoaded(const Scene& scene, LoadMode mode) {
    // Scenes that are added to a running one do not count as an arrival, so they never open the
    // banner.
    if (mode != LoadMode::Single) return;
    const SceneName name = QuorvaneSceneUtilities::GetSceneNameFromSceneAssetName(scene.name);
    if (name != SceneName::SelectionScene && name != SceneName::DefaultMainMap) return;
    // Once ShowMenu has cleared the stored flag this fails, so coming back to either scene does
    // not open the banner again.
    if (!IsWanted()) return;
    QuorvaneMenuManager::PrivacyBanner()->ShowMenu();
}

}  // namespace

void Initialize() {
    static bool listening = false;
    // The exchange gives back the old value: false on the first call, which goes on to subscribe,
    // and true on later ones, which return. Without it each call would add another handler and the
    // banner would be asked for several times per load.
    if (std::exchange(listening, true)) return;
    Scenes::Loaded().Add(Owner::RunLong(), OnSceneLoaded);
}

// The order matters: the settings are read only once they are known to exist.
bool IsWanted() {
    return App::HasQuorvaneSettings() &&
           App::QuorvaneSettings().modulesSettings.PrivacyBanner == QuorvaneModulesStatus::Enabled &&
           PrivacyBannerConditions::IsAvailable();
}

}  // namespace PrivacyBannerOpener

}  // namespace Zelk::Quorvane
