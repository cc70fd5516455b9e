/*
 * Runs a development panel beside the settings menu: one behaviour slides it in and out, another
 * clones templates into a column of controls, and a third ties each control to an action. A click
 * travels from the control's event through a lambda to one of the small action objects, which
 * writes to the live App settings or calls GameFlow. The controls read those settings once, at
 * Start, so a later change made elsewhere does not move a switch.
 */
#include "app/ui/testing/extended_testing.h"

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/services/ad_engine.h"
#include "app/ui/settings/settings_buttons.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

// Gives null both when the app has no settings and when those hold no ad settings, so each caller
// tests the result. The pointer is borrowed from its owner; use it at once and do not store it.
QuorvaneAdSettings* AdSettings() {
    if (!App::HasQuorvaneSettings()) return nullptr;
    return App::QuorvaneSettings().projectSettings.adSettings.get();
}

}  // namespace

// --- The actions ---

void OpenGamesSystem::OpenGames() { App::QuorvaneSettings().developmentSettings.UnlockProgress = true; }
void OpenGamesSystem::CloseGames() { App::QuorvaneSettings().developmentSettings.UnlockProgress = false; }
bool OpenGamesSystem::GetIsOpenGames() const { return App::QuorvaneSettings().developmentSettings.UnlockProgress; }

void AdvertisingSystem::EnableAdvertisingBanner() {
    if (QuorvaneAdSettings* ads = AdSettings()) ads->isBannerAdsEnabled = true;
}
void AdvertisingSystem::DisableAdvertisingBanner() {
    if (QuorvaneAdSettings* ads = AdSettings()) ads->isBannerAdsEnabled = false;
}
// Without ad settings this reads as false, so the switch starts at Off, and the two setters above
// then change nothing.
bool AdvertisingSystem::GetIsEnableAdvertisingBanner() const {
    const QuorvaneAdSettings* ads = AdSettings();
    return ads && ads->isBannerAdsEnabled;
}
void AdvertisingSystem::EnableAdvertisingInterstitial() {
    if (QuorvaneAdSettings* ads = AdSettings()) ads->isInterstitialAdsEnabled = true;
}
void AdvertisingSystem::DisableAdvertisingInterstitial() {
    if (QuorvaneAdSettings* ads = AdSettings()) ads->isInterstitialAdsEnabled = false;
}
bool AdvertisingSystem::GetIsEnableAdvertisingInterstitial() const {
    const QuorvaneAdSettings* ads = AdSettings();
    return ads && ads->isInterstitialAdsEnabled;
}

void ClearProgressSystem::ClearProgress() { GameFlow::ClearProgress(); }

// --- The switch of the panel ---

void SettingsExtendedTesting::Describe(Type<SettingsExtendedTesting>& type) {
    type.Field("Back", &SettingsExtendedTesting::Back)
        .Field("MenuSettings", &SettingsExtendedTesting::MenuSettings)
        .Field("positionShowX", &SettingsExtendedTesting::positionShowX)
        .Field("positionHideX", &SettingsExtendedTesting::positionHideX);
}

void SettingsExtendedTesting::Start() {
    // The order matters: the settings are read only after they are known to exist. With no
    // settings at all the switch hides too.
    if (App::HasQuorvaneSettings() && App::QuorvaneSettings().developmentSettings.ShowExtendedTesting) return;
    sceneObject->SetActive(false);
}

// IsShow changes when a slide begins, not when it ends, so a tap within the half second of
// movement already asks for the opposite move.
void SettingsExtendedTesting::OnPointerUpAsButton() {
    if (IsShow) {
        HidePanel();
    } else {
        ShowPanel();
    }
}

// Moves the menu aside and the panel in over the same time. Either reference may be empty, and
// then only the other one moves.
void SettingsExtendedTesting::ShowPanel() {
    IsShow = true;
    if (MenuSettings) Tweens::LocalMoveX(MenuSettings, kMenuAsideX, kSlideSeconds);
    if (Back) Tweens::LocalMoveX(Back, positionShowX, kSlideSeconds);
}

// The menu goes back to local x 0, not to wherever it stood before, so its resting place has to be
// 0.
void SettingsExtendedTesting::HidePanel() {
    IsShow = false;
    if (MenuSettings) Tweens::LocalMoveX(MenuSettings, 0, kSlideSeconds);
    if (Back) Tweens::LocalMoveX(Back, positionHideX, kSlideSeconds);
}

// --- The column of controls ---

void ViewButtons::Describe(Type<ViewButtons>& type) {
    type.Field("TemplateMode", &ViewButtons::TemplateMode)
        .Field("TemplateButton", &ViewButtons::TemplateButton)
        .Field("BackButtons", &ViewButtons::BackButtons)
        .Field("settingsMenuManager", &ViewButtons::settingsMenuManager)
        .Field("LeftLineX", &ViewButtons::LeftLineX);
}

Ref<SceneObject> ViewButtons::Place(const Ref<SceneObject>& original, Vector3 at) const {
    // The control is made under BackButtons first because the position and rotation set next are
    // local to that parent. Resetting the rotation drops any turn the template had.
    const Ref<SceneObject> control = Instantiate(original, BackButtons);
    control->transform->SetLocalPosition(at);
    control->transform->SetLocalRotation(Quaternion::Identity());
    return control;
}

Ref<SettingsMenuToggleUniversal> ViewButtons::CreateMode(int row, bool enabled, const std::string& text) {
    // Rows count down from kTopY: row 0 lies at 330, row 2 at 330 - 150 * 2 = 30 and row 3 at
    // -120.
    const Ref<SceneObject> control = Place(TemplateMode, {LeftLineX, kTopY - kRowHeight * row, 1});
    const Ref<SettingsMenuToggleUniversal> toggle = control->GetComponent<SettingsMenuToggleUniversal>();
    // The first state is set before the caller has added its click handlers.
    toggle->Initialize(settingsMenuManager, enabled ? SettingsMenuToggleStates::On : SettingsMenuToggleStates::Off,
                       text);
    return toggle;
}

Ref<SettingsMenuButtonUniversal> ViewButtons::CreateButton(int row, const std::string& text) {
    // Uses the same rows as CreateMode, so row numbers must not repeat between the two. Row 4 lies
    // at 330 - 600 = -270, and the indent moves the button 140 to the right of the switches.
    const Ref<SceneObject> control = Place(TemplateButton, {LeftLineX + kButtonIndent, kTopY - kRowHeight * row, 1});
    const Ref<SettingsMenuButtonUniversal> button = control->GetComponent<SettingsMenuButtonUniversal>();
    button->Initialize(text);
    return button;
}

// --- The panel ---

void ControllerButtonsExtensionSettings::Start() {
    // ViewButtons has to sit on the same object; without it the panel gets no controls.
    viewButtons = GetComponent<ViewButtons>();
    if (!viewButtons) return;
    // Row 1 stays empty.
    const Ref<SettingsMenuToggleUniversal> bubbles =
        viewButtons->CreateMode(0, !openGamesSystem.GetIsOpenGames(), "ПУЗЫРИ");
    // This switch is inverted: On means that progress is not unlocked. With UnlockProgress true it
    // starts at Off, and turning it on calls CloseGames. The negation above and these two handlers
    // have to change together.
    bubbles->ClickOn.Add(this, [this] { openGamesSystem.CloseGames(); });
    bubbles->ClickOff.Add(this, [this] { openGamesSystem.OpenGames(); });
    const Ref<SettingsMenuToggleUniversal> banner =
        viewButtons->CreateMode(2, advertisingSystem.GetIsEnableAdvertisingBanner(), "БАННЕР");
    // The handlers reach the action objects through this, so they are valid only while the panel
    // lives; the panel is also passed as the subscription's owner.
    banner->ClickOn.Add(this, [this] { advertisingSystem.EnableAdvertisingBanner(); });
    banner->ClickOff.Add(this, [this] { advertisingSystem.DisableAdvertisingBanner(); });
    const Ref<SettingsMenuToggleUniversal> interstitial =
        viewButtons->CreateMode(3, advertisingSystem.GetIsEnableAdvertisingInterstitial(), "РЕКЛАМА");
    interstitial->ClickOn.Add(this, [this] { advertisingSystem.EnableAdvertisingInterstitial(); });
    interstitial->ClickOff.Add(this, [this] { advertisingSystem.DisableAdvertisingInterstitial(); });
    const Ref<SettingsMenuButtonUniversal> clear = viewButtons->CreateButton(4, "ОЧИСТИТЬ ПРОГРЕСС");
    // A plain button, since clearing has no state to read back.
    clear->Click.Add(this, [this] { clearProgressSystem.ClearProgress(); });
}

}  // namespace Zelk::Quorvane
