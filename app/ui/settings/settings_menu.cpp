/*
 * Builds the settings panel from a template, shows and hides it, and carries a changed language
 * into the running app. Initialize has to succeed before ShowMenu does anything; ShowMenu then
 * places the panel before the camera, starts the veil and the idle animation, and notes the
 * current language. A tap on the veil goes through ProcessHidingMenu to the reading-mode panel or
 * to HideMenu. HideMenu starts the veil's fade, whose end raises the closing events, and applies
 * the language if it differs from the noted one. The observer at the end gathers button presses
 * between those events and sends them as one report.
 */
#include "app/ui/settings/settings_menu.h"

#include <optional>
#include <utility>

#include "app/ui/menus/menu_manager.h"
#include "app/ui/rate_app/rate_app_menu_manager.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/qrv_resources.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/startup/app_hooks.h"
#include "app/ui/guide/manual.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/ui/settings/language_switcher.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/testing/extended_testing.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kFaderDelay = 1;
constexpr float kIdleDelay = 0.35f;
// The shortest and longest wait, in seconds, between two LAVA triggers of the idle animation.
constexpr float kLavaLeast = 4;
constexpr float kLavaMost = 6;
/// In front of the camera: nearer in the hub, whose scenery stands close.
constexpr float kDepthInHub = 30;
constexpr float kDepth = 80;
/// Lower when no banner takes the bottom of the screen, and higher still above a screen's cut-out. These centre the
/// panel on a camera that stands at the height 0. The island map's camera may stand elsewhere, and the map hides its
/// level bar while the panel is up: there the panel is centred on the camera, wherever it is.
constexpr float kY = -600;
constexpr float kAboveBannerY = -500;
constexpr float kAboveBannerAndCurtainY = -350;
constexpr float kOkY = -309.8f;
constexpr float kOkPhonicsX = 284;
constexpr float kOkSpellingX = -244;
constexpr float kLanguageWindowClose = 0.1f;
/// How wide the panel is with its language column open beside it: the panel, 1100 wide, stands aside to 300 left of
/// the middle and the column, 420 wide, 671 right of it; with a margin.
constexpr float kWidestOpen = 1800;
/// The sister apps that the promotion offers in the new language.
constexpr int kPromotionsPerLanguage = 25;

// An empty root gives an empty result, the same as a name that is not found, so callers need a
// single test.
Ref<Transform> Named(const Ref<SceneObject>& root, std::string_view name) {
    return root ? root->transform->FindDeep(name) : Ref<Transform>();
}

}  // namespace

// --- The veil ---

void SettingsFaderBehaviour::Describe(Type<SettingsFaderBehaviour>& type) {
    type.Field("settingsMenu", &SettingsFaderBehaviour::settingsMenu);
}

void SettingsFaderBehaviour::Initialize(Ref<SettingsMenuManager> manager) {
    settingsMenu = manager;
    boxCollider = GetComponent<BoxCollider>();
    const Ref<Transform> grandparent = transform->Parent() ? transform->Parent()->Parent() : Ref<Transform>();
    // The fade clips play two levels above the veil. If that object or its player is absent the
    // fades are skipped, but the routine keeps its timing and the closing is still announced.
    if (grandparent) animationController = grandparent->GetComponent<ClipPlayer>();
}

void SettingsFaderBehaviour::SetActive(bool value, float delay) {
    // A new request replaces the one still waiting. If the panel is opened again 0.2 s after
    // closing, the pending OnMenuDisabled, due at 0.35 s, is dropped, so listeners are not told of
    // a closing while the panel is up.
    activatorRoutine.Stop();
    activatorRoutine = Run(faderBoxColliderActivator(value, delay));
}

Task SettingsFaderBehaviour::faderBoxColliderActivator(bool value, float delay) {
    // Switched before the first wait, so on closing the veil stops taking taps while it is still
    // fading, and a second tap cannot ask for another closing.
    if (boxCollider) boxCollider->SetEnabled(value);
    if (animationController) {
        animationController->Stop();
        animationController->Play(value ? "BLACK_FADE_IN" : "BLACK_FADE_OUT");
    }
    co_await Seconds(delay);
    // Opening ends here. Closing goes on to wait kCloseDelay: HideMenu passes a delay of 0, so the
    // menu counts as closed after 0 + 0.35 s.
    if (value) co_return;
    co_await Seconds(kCloseDelay);
    // Tested after the waits, because the menu may have gone in the meantime.
    if (settingsMenu) settingsMenu->OnMenuDisabled();
}

void SettingsFaderBehaviour::OnPointerUpAsButton() {
    if (settingsMenu) settingsMenu->ProcessHidingMenu();
}

// --- The menu ---

SettingsMenuManager::MapHooks& SettingsMenuManager::Map() {
    // One set of hooks serves all menus and outlives any scene, because it is a function-local
    // static. Whatever the functions capture must live as long, or the hooks must be replaced
    // before it goes.
    static MapHooks hooks;
    return hooks;
}

void SettingsMenuManager::Describe(Type<SettingsMenuManager>& type) {
    type.Field("settingsAssetSceneObject", &SettingsMenuManager::settingsAssetSceneObject)
        .Field("menuStatus", &SettingsMenuManager::menuStatus);
}

void SettingsMenuManager::Initialize(Ref<SceneObject> menuTemplate) {
    if (!menuTemplate) {
        // ShowMenu checks this flag, so without a template a request to open does nothing rather
        // than reach for a panel that was not built.
        Initialized = false;
        return;
    }
    settingsAssetSceneObject = menuTemplate;
    Initialize();
}

void SettingsMenuManager::Initialize() {
    // For a project type other than Standalone no panel is built and Initialized is left as it
    // was.
    if (App::QuorvaneSettings().modulesSettings.SettingsMenuType != QuorvaneProjectStatus::Standalone) return;
    InitializeDefaultMenu();
}

void SettingsMenuManager::InitializeDefaultMenu() {
    settingsMenuSceneObject = Instantiate(settingsAssetSceneObject);
    // The panel stays hidden until ShowMenu. This is why the component searches below pass true:
    // they have to find children of an inactive object.
    settingsMenuSceneObject->SetActive(false);
    settingsMenuSceneObject->transform->SetParent(transform, true);
    if (settingsMenuSceneObject->transform->ChildCount() > 0) {
        // The animator belongs to the first child, not to the root. ShowMenu relies on this split:
        // it places the root and shrinks the child.
        animator = settingsMenuSceneObject->transform->GetChild(0)->GetComponent<Animator>();
    }
    if (const Ref<Transform> bubbles = Named(settingsMenuSceneObject, "BUBBLES")) {
        bubblesSystem = bubbles->GetComponent<ParticleSystem>();
    }
    fader = settingsMenuSceneObject->GetComponentInChildren<SettingsFaderBehaviour>(true);
    if (fader) fader->Initialize(this);
    if (const Ref<Transform> select = Named(settingsMenuSceneObject, "SELECT_MODE_MENU")) {
        selectModeSceneObject = select->sceneObject;
    }
    // Covers units in the hidden reading-mode panel too, so they are ready before that panel is
    // first shown.
    for (const Ref<SettingsMenuUnit>& unit : settingsMenuSceneObject->GetComponentsInChildren<SettingsMenuUnit>(true)) {
        unit->Initialize(this);
    }
    exitButton = settingsMenuSceneObject->GetComponentInChildren<SettingsMenuExitButton>(true);
    languageMenu = settingsMenuSceneObject->GetComponentInChildren<LanguageSwitcherWindowBehaviour>(true);
    settingsMenuToggleUniversal = settingsMenuSceneObject->GetComponentInChildren<SettingsExtendedTesting>(true);
    // Set last, so that the flag stands for a panel whose parts have been looked up and
    // initialized. Parts that the template lacks stay empty and are tested where they are used.
    Initialized = true;
}

void SettingsMenuManager::ShowMenu() {
    if (!Initialized) return;
    Input::SetSimulateMouseWithTouches(true);
    // ApplyLanguageChange compares with this value on closing. Going from one language to another
    // and back again before closing therefore causes no reload.
    bufferedLanguage = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    const Scene& scene = Scenes::Active();
    const bool onMainMap =
        QuorvaneSceneUtilities::GetSceneNameFromSceneAssetName(scene.name) == SceneName::DefaultMainMap;
    if (onMainMap) {
        const MapHooks& map = Map();
        // The hooks are optional, and calling an empty std::function throws, so each is tested
        // first.
        if (map.LockInput) map.LockInput();
        if (map.HideButtons) map.HideButtons();
        if (map.HidePagination) map.HidePagination();
    }
    // Without a main camera the panel still opens, at the place and size it had before.
    if (const Ref<Camera> camera = Camera::Main()) {
        const Vector3 at = camera->transform->Position();
        const float depth = QuorvaneSceneUtilities::GetSceneType(scene) == SceneType::Select ? kDepthInHub : kDepth;
        const bool banner = App::AdService().AdEngine().BannerIsShowing();
        // The main map is tested first, so a banner makes no difference there: with the camera at
        // height 200 the panel goes to 200 - 600 = -400. Elsewhere the height is -600 without a
        // banner, -500 with one, and -350 with both a banner and a cut-out.
        const float y = onMainMap ? at.y + kY
                        : banner  ? (App::IsDeviceHaveCurtain() ? kAboveBannerAndCurtainY : kAboveBannerY)
                                  : kY;
        settingsMenuSceneObject->transform->SetPosition({at.x, y, at.z + depth});
        // Where less is seen across, as in a tall window, the panel is made smaller, about its middle, rather than
        // cut at the sides with its language column off the screen.
        const float seen =
            2 * camera->orthographicSize * camera->Aspect() / settingsMenuSceneObject->transform->WorldScale().x;
        // Dividing by the root's world scale above gives the visible width in the panel's own
        // units. With an orthographic size of 960, an aspect of 0.5625 and a scale of 1, 1080
        // units are seen, so the factor is 1080 / 1800 = 0.6. The cap at 1 keeps wide windows from
        // enlarging the panel.
        const float fit = Math::Min(seen / kWidestOpen, 1.f);
        // The factor goes on the child while the measurement uses the root, so a second opening
        // computes it afresh instead of shrinking an already shrunken panel.
        if (animator) animator->transform->SetLocalScale({fit, fit, 1});
    }
    const Vector3 scale = settingsMenuSceneObject->transform->LocalScale();
    settingsMenuSceneObject->transform->SetLocalScale({scale.x, scale.y, 1});

    settingsMenuSceneObject->SetActive(true);
    if (animator) animator->SetTrigger("APPEAR");
    if (fader) fader->SetActive(true, kFaderDelay);
    if (exitButton) exitButton->ShowButton();
    // The overlay's Back of a theme map or the game room stands nearer than the panel, over its close button: a tap
    // there would leave the scene rather than close the panel. It steps aside until the panel closes.
    if (const Ref<AppUIBackButton> back =
            AppUIController::HasInstance() ? AppUIController::instance()->backButton : Ref<AppUIBackButton>()) {
        // Remembered so that HideMenu brings back just the button that was hidden here. One that
        // was not idle is left alone both times.
        overlayBackAside = back->isIdle;
        if (overlayBackAside) back->HideButton(0);
    }
    IdleBehaviourRoutine = Run(settingsIdleBehaviour(kIdleDelay));
    // Reset on opening, so that the first tap on the veil closes the menu even if the status was
    // left at ReadingMode.
    menuStatus = SettingsMenuStatus::Settings;
    // Listeners of WindowOpened run before isActive is set by this call, those of EventShowMenu
    // after it. Moving these lines changes what the listeners see.
    WindowOpened.Raise(*this);
    isActive = true;
    QuorvaneAnalyticsManager::SettingsOpeningEvent().SendEvent(
        QuorvaneGlobalsManager::GetCurrentLaunguage(true), QrvSettings::ReadingMode(), QrvSettings::GetMusicStatus(),
        QrvSettings::GetSoundStatus());
    EventShowMenu.Raise();
}

Task SettingsMenuManager::settingsIdleBehaviour(float delay) {
    co_await Seconds(delay);
    if (bubblesSystem) bubblesSystem->Play();
    // The loop has no end of its own; HideMenu stops the routine. The first LAVA comes with the
    // bubbles, 0.35 s after opening, and the next ones follow at random gaps of 4 to 6 s, also
    // while the reading-mode panel is in front.
    while (true) {
        if (animator) animator->SetTrigger("LAVA");
        co_await Seconds(Random::Range(kLavaLeast, kLavaMost));
    }
}

void SettingsMenuManager::ProcessHidingMenu() {
    // Closing the sub-panel sets the status back to Settings, so one tap leaves the reading modes
    // and the next closes the whole menu.
    if (menuStatus == SettingsMenuStatus::ReadingMode) return HideSelectModeMenu();
    QuorvaneMenuManager::SettingsMenu()->HideMenu();
}

void SettingsMenuManager::PlaceOk(WordsReadingMode mode) const {
    if (!selectModeSceneObject || selectModeSceneObject->transform->ChildCount() == 0) return;
    // The mark is looked up by name beneath the sub-panel's first child on each call; if it is
    // missing the call does nothing.
    const Ref<Transform> ok = selectModeSceneObject->transform->GetChild(0)->Find("OK");
    // Phonics puts the mark at x = 284, and every other mode at x = -244. The height is the same
    // for both.
    if (ok) ok->SetLocalPosition({mode == WordsReadingMode::Phonics ? kOkPhonicsX : kOkSpellingX, kOkY, 0});
}

void SettingsMenuManager::ShowSelectModeMenu() {
    if (!selectModeSceneObject) return;
    // Changed before the animation starts, so a tap on the veil during the half second of growth
    // already closes this panel and not the menu.
    menuStatus = SettingsMenuStatus::ReadingMode;
    if (animator) animator->SetTrigger("DISAPPEAR");
    // Starts from nothing whatever scale the last closing left, and before activation, so the
    // panel is not shown at full size first.
    selectModeSceneObject->transform->SetLocalScale(Vector3::Zero());
    selectModeSceneObject->SetActive(true);
    PlaceOk(QrvSettings::ReadingMode());
    Tweens::Scale(selectModeSceneObject->transform, Vector3::One(), 0.5f).SetEase(Ease::OutBack);
    if (bubblesSystem) bubblesSystem->Stop();
}

void SettingsMenuManager::ChangeReadingMode(WordsReadingMode mode) {
    // The setting changes even if the sub-panel or its mark is missing; what follows is display
    // alone.
    QrvSettings::ChangeReadingMode(mode);
    PlaceOk(mode);
    if (!selectModeSceneObject || selectModeSceneObject->transform->ChildCount() == 0) return;
    if (const Ref<Transform> ok = selectModeSceneObject->transform->GetChild(0)->Find("OK")) {
        // Finishes a punch that is still running before starting another. Otherwise quick taps
        // would punch from a half-changed scale, and the mark could settle at the wrong size.
        Tweens::Kill(ok, true);
        Tweens::PunchScale(ok, {0.5f, 0.5f, 1}, 0.25f, 0, 0);
    }
}

void SettingsMenuManager::HideSelectModeMenu() {
    if (!selectModeSceneObject) return;
    menuStatus = SettingsMenuStatus::Settings;
    if (animator) animator->SetTrigger("APPEAR");
    // The callback holds the panel itself rather than this menu, so it does not depend on the menu
    // being alive 0.25 s later. It still tests the panel, which may have been destroyed by then.
    const Ref<SceneObject> panel = selectModeSceneObject;
    Tweens::Scale(panel->transform, Vector3::Zero(), 0.25f).SetEase(Ease::InBack).OnComplete([panel] {
        if (panel) panel->SetActive(false);
    });
    if (bubblesSystem) bubblesSystem->Play();
}

void SettingsMenuManager::ShowRateAppMenu() { QuorvaneMenuManager::RateUs()->ShowMenu(true); }

void SettingsMenuManager::ShowTutorialMenu() {
    const Ref<ManualManager> guide = QuorvaneMenuManager::Manual();
    // The panel steps back before the guide is shown, so the guide does not appear cut by it.
    StepBehindGuide(guide);
    guide->ShowMenu(AnalyticsShowSource::info);
}

// The guide hangs at one depth before the camera, which lies behind the panel only where the panel stands close, as in
// the hub; there the panel would cut through the guide, so it steps back as far as it stands elsewhere until the guide
// closes.
void SettingsMenuManager::StepBehindGuide(const Ref<ManualManager>& guide) {
    const Ref<Camera> camera = Camera::Main();
    // A depth already stored means that the panel has stepped back. Storing again would take the
    // moved position for the original, and the panel would not return to its place.
    if (!guide || !camera || !settingsMenuSceneObject || depthBeforeGuide) return;
    const Ref<Transform> panel = settingsMenuSceneObject->transform;
    const Vector3 at = panel->Position();
    const float behind = camera->transform->Position().z + kDepth;
    // With the camera at z = -10 the limit is 70. A hub panel at 20 moves back to 70; a panel
    // placed at the usual depth is already at 70 and stays, with no depth stored.
    if (at.z >= behind) return;
    depthBeforeGuide = at.z;
    panel->SetPosition({at.x, at.y, behind});
    // Removing first leaves one subscription however many times the guide is opened from here.
    guide->WindowClosed.RemoveAll(this);
    guide->WindowClosed.Add(this, &SettingsMenuManager::GuideClosed);
}

void SettingsMenuManager::GuideClosed(MenuBehaviour&) {
    if (!depthBeforeGuide || !settingsMenuSceneObject) return;
    const Vector3 at = settingsMenuSceneObject->transform->Position();
    // Restores the depth alone, keeping the present x and y, and empties the stored value in the
    // same step. Later closings of the guide then return early, and the next opening can step back
    // again.
    settingsMenuSceneObject->transform->SetPosition({at.x, at.y, *std::exchange(depthBeforeGuide, std::nullopt)});
}

void SettingsMenuManager::HideMenu() {
    isActive = false;
    if (animator) animator->SetTrigger("DISAPPEAR");
    if (languageMenu) languageMenu->CloseWindow(kLanguageWindowClose);
    if (settingsMenuToggleUniversal) settingsMenuToggleUniversal->HidePanel();
    // The closing events are not raised here but by the veil's routine, after its fade. They
    // therefore come later than the language check at the end of this method.
    if (fader) fader->SetActive(false, 0);
    IdleBehaviourRoutine.Stop();
    if (bubblesSystem) bubblesSystem->Stop();
    if (exitButton) exitButton->HideButton();
    // Clearing the flag while reading it keeps a repeated HideMenu from showing Back again. The
    // overlay is looked up anew, since it may have gone while the panel was up.
    if (std::exchange(overlayBackAside, false) && AppUIController::HasInstance()) {
        if (const Ref<AppUIBackButton> back = AppUIController::instance()->backButton) back->ShowButton(0);
    }
    // Comes last because it may load a scene, and the overlay and animations have to be put back
    // before that.
    ApplyLanguageChange();
}

void SettingsMenuManager::ApplyLanguageChange() {
    if (QuorvaneGlobalsManager::GetCurrentLaunguage(true) == bufferedLanguage) return;
    // Updated before the work starts, so a second closing finds no difference and does not reload.
    // The promotion hooks below also receive this new value.
    bufferedLanguage = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    // A scene opened without the logo has no asset cache; the reload below still brings the new language.
    if (App::HasAssets()) {
        Assets& assets = App::Assets();
        assets.IsChangeLanguage = true;
        // The old caches are marked and released before the new ones are built. In the reverse
        // order the fresh caches would be marked old as well.
        assets.MarkAllCachesAsOld().ReleaseAllOldCaches();
        assets.BuildLocalizedCaches<BundleName>().BuildLocalizedCaches<MirrowinBundles>();
        // The resources are set up again when the caches report that they are filled, not here,
        // where the building has merely been requested.
        assets.OnCachedAll.Add(Owner::RunLong(), [] { QrvResources::Reinitialize(); });
    }
    App::Navigator().ReinitializeGameFlow();
    App::Initialize();
    PhonicsVoiceSystemVantorin::Initialize();
    if (std::shared_ptr<ISceneParameters> parameters = QuorvaneSceneUtilities::ActiveSceneParameters()) {
        // The parameters learn of the change before they are handed over, because the move in the
        // next line leaves this pointer empty. With no parameters the current scene stays open and
        // just a warning is logged.
        parameters->ChangeLanguage();
        App::Navigator().LoadScene(std::move(parameters));
    } else {
        ::Engine::Log::Warning("The language changed, but the scene has no parameters to be opened again with");
    }
    // Runs whether or not the scene could be opened again. With no hooks registered the loop does
    // nothing.
    for (const auto& initialize : AppHooks::Get().InitializeCrossPromo)
        initialize(bufferedLanguage, kPromotionsPerLanguage, false);
}

void SettingsMenuManager::OnMenuDisabled() {
    // Called by the veil's routine once its waits are over. WindowClosed goes first; the analytics
    // observer listens to the second event.
    WindowClosed.Raise(*this);
    EventCloseMenu.Raise();
}

void SettingsMenuManager::DisableMenuButtons() {
    // Reaches all colliders beneath the panel, those of hidden parts and of the veil included, so
    // a tap on the veil does not close the menu until they are enabled again.
    for (const Ref<Collider>& collider : settingsMenuSceneObject->GetComponentsInChildren<Collider>(true)) {
        collider->SetEnabled(false);
    }
}

void SettingsMenuManager::EnableMenuButtons() {
    for (const Ref<Collider>& collider : settingsMenuSceneObject->GetComponentsInChildren<Collider>(true)) {
        // No record is kept of which colliders were off before, so this turns on every one of
        // them, the veil's too.
        collider->SetEnabled(true);
    }
}

// The panel hangs beneath this object, so it is destroyed along with it.
void SettingsMenuManager::CleanUp() { Destroy(sceneObject); }

// --- The report ---

void CloseMenuSettingsAnalyticsObserver::SetSettingsMenuManager(Ref<SettingsMenuManager> manager) {
    settingsMenuManager = manager;
    manager->EventShowMenu.Add(this, &CloseMenuSettingsAnalyticsObserver::ShowMenu);
    manager->EventCloseMenu.Add(this, &CloseMenuSettingsAnalyticsObserver::CloseMenu);
    // Finds buttons that exist at this moment, so the manager must be given after its panel is
    // built. Call it once for a manager: a second call would subscribe again and handle each press
    // twice.
    for (const Ref<SettingsMenuButton>& button : manager->GetComponentsInChildren<SettingsMenuButton>(true)) {
        button->eventClickButton.Add(this, &CloseMenuSettingsAnalyticsObserver::ClickButton);
    }
}

// A fresh record for each opening, so presses from an earlier visit do not enter the next report.
void CloseMenuSettingsAnalyticsObserver::ShowMenu() { menuSettingsStatus = MenuSettingButtonsStatus(); }

void CloseMenuSettingsAnalyticsObserver::ClickButton(TypeSettingsMenuButton type) {
    // A press before the first opening has no record to go into and is dropped.
    if (!menuSettingsStatus) return;
    switch (type) {
        case TypeSettingsMenuButton::Support: menuSettingsStatus->ClickOpenSupport(); return;
        case TypeSettingsMenuButton::Site: menuSettingsStatus->ClickOpenSite(); return;
        case TypeSettingsMenuButton::RateUs: menuSettingsStatus->ClickOpenRateUs(); return;
        case TypeSettingsMenuButton::None: return;
    }
}

// The report reads the settings as they are once the panel has gone, and the buttons pressed since it opened.
void CloseMenuSettingsAnalyticsObserver::CloseMenu() {
    if (!menuSettingsStatus) return;
    // The settings are filled into a copy, so the record itself holds just the presses and stays
    // until the next opening replaces it.
    MenuSettingButtonsStatus status = *menuSettingsStatus;
    status.CurrentLanguage = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    status.ReadingMode = QrvSettings::ReadingMode();
    status.MusicStatus = QrvSettings::GetMusicStatus();
    status.SoundStatus = QrvSettings::GetSoundStatus();
    QuorvaneAnalyticsManager::SettingsClosingEvent().SendEvent(status);
}

void CloseMenuSettingsAnalyticsObserver::OnDestroyed() {
    // If the manager went first there is nothing left to unsubscribe from. Otherwise the handlers
    // are removed from the menu and its buttons, which may outlive this observer and would go on
    // calling it.
    if (!settingsMenuManager) return;
    settingsMenuManager->EventShowMenu.RemoveAll(this);
    settingsMenuManager->EventCloseMenu.RemoveAll(this);
    for (const Ref<SettingsMenuButton>& button :
         settingsMenuManager->GetComponentsInChildren<SettingsMenuButton>(true)) {
        button->eventClickButton.RemoveAll(this);
    }
}

}  // namespace Zelk::Quorvane
