/*
 * Connects the UI to the core without the core naming the UI's classes. `RegisterTypes` makes the
 * behaviours and settings known to the type system, then fills the `AppUI` table and the
 * `AppHooks` with functions from here. The core later calls those to start the menus, clean them
 * up, reach the overlay or the win menu, prompt for a rating and count games. The functions keep
 * no state of their own and go through `QuorvaneMenuManager` or the overlay's single instance.
 */
#include "app/ui/module.h"

#include "app/core/startup/app_hooks.h"
#include "app/core/ui/app_ui.h"
#include "app/ui/fader/cross_scene_fader.h"
#include "app/ui/guide/manual.h"
#include "app/ui/helpers/puzzle_hand.h"
#include "app/ui/helpers/scene_helpers.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/onboarding/onboarding.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/ui/privacy/attribution_scene.h"
#include "app/ui/privacy/privacy_banner.h"
#include "app/ui/rate_app/rate_app_menu_manager.h"
#include "app/ui/settings/language_switcher.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/survey/question.h"
#include "app/ui/survey/survey_flow.h"
#include "app/ui/testing/extended_testing.h"
#include "app/ui/win/you_win_menu.h"

namespace Zelk::Quorvane::UI {
namespace {

void InitializeMenus(std::shared_ptr<QuorvaneMenuSettings> settings) {
    // Has to come first: `MenuSettings` below returns what is stored here, or a fallback if
    // `settings` is null. The overlay thus gets its template from the same settings as the menus.
    QuorvaneMenuManager::Initialize(settings);
    const std::shared_ptr<QuorvaneMenuSettings> menus = QuorvaneMenuManager::MenuSettings();
    AppUIController::instance()->Initialize(menus ? menus->AppUIController : Ref<SceneObject>());
    PrivacyBannerOpener::Initialize();
}

void CleanUpMenus() {
    // Asked first, so that cleaning up does not create an overlay only to tear it down.
    if (AppUIController::HasInstance()) AppUIController::instance()->CleanUp();
    QuorvaneMenuManager::CleanUp();
}

IApplicationFader& CreateCrossSceneFader() {
    // Each call makes a new object, and the scene object owns the fader. The reference is valid
    // only as long as that object lives.
    return *SceneObject::Create("CrossSceneFader")->AddComponent<DefaultCrossSceneFader>();
}

/// The service scene's prompt between games: it hears once of the end of the flow it opened.
bool ShowRateUs(std::function<void(bool skipped)> onClosed) {
    // The id is known only after `Add` has returned, yet the handler needs it to unsubscribe. Both
    // share it through the pointer; an id captured by value would still be 0 inside the handler.
    const Ref<RateAppMenuManager> menu = QuorvaneMenuManager::RateUs();
    auto subscription = std::make_shared<SubscriptionId>(0);
    *subscription = menu->WindowClosed.Add(
        menu, [menu, subscription, onClosed](RateAppMenuManager&, const RateAppCloseEventArgs& args) {
            // Unsubscribes before calling back, so a later flow, which may be opened from
            // elsewhere, does not reach this caller again.
            menu->WindowClosed.Remove(*subscription);
            if (onClosed) onClosed(args.Skipped);
        });
    const bool shown = menu->ShowMenu(false);
    // Nothing was opened, so the handler is withdrawn; otherwise it would answer the close of some
    // later flow. The caller learns of this from the false result, not through `onClosed`.
    if (!shown) menu->WindowClosed.Remove(*subscription);
    return shown;
}

void CountGame(bool finished) {
    // The rating menu does the counting, so it is made here if need be, even when no prompt has
    // been shown yet.
    const Ref<RateAppMenuManager> menu = QuorvaneMenuManager::RateUs();
    finished ? menu->UpdateTotalPlayedGames() : menu->UpdateTotalSkippedGames();
}

}  // namespace

// Reads nothing from the menu registry, so it can run before the menus are initialised.
void ReadAheadMenus() { QuorvaneMenuManager::ReadAhead(); }

void RegisterTypes() {
    // A behaviour or settings type added to the UI needs its entry in these lists. Nested types
    // such as `PuzzlesPersesData::PersData` are listed separately from the type that holds them.
    Types::Register<QuorvaneMenuSettings, DefaultCrossSceneFader>();
    Types::Register<AppUIController, AppUIFader, AppUIReloadButton, AppUIBackButton, AppUIForwardButton,
                    AppUIExitButton, AppUIAnchorForDrawing>();
    Types::Register<YouWinMenuManager, YouWinScoreComponent, YouWinConstructor, YouWinNextButton, YouWinReloadButton,
                    YouWinHomeButton, ParticlesActivation>();
    Types::Register<SettingsMenuManager, SettingsFaderBehaviour, CloseMenuSettingsAnalyticsObserver,
                    SettingsMenuSoundToggle, SettingsMenuMusicToggle, SettingsMenuToggleUniversal,
                    SettingsMenuButtonUniversal, SettingsMenuExitButton, SettingsReadingModeButton,
                    ReadingModeMenuButton, SettingsSelectLanguageButton, SettingsRateAppButton, SettingsTutorialButton,
                    SettingsMenuSiteButton, SettingsMenuSupportButton>();
    Types::Register<LanguageButtonBehaviour, LanguageSwitcherWindowBehaviour>();
    Types::Register<ManualManager, ManualController, ManualController::ManualIdleSlides,
                    ManualController::ManualAudioSettings, ManualController::ManualAudioSettings::SlideAudio,
                    ManualController::ManualVideoShowStatusConfig, ManualButton, RuntimeTextureCreator,
                    ManualTextScreenAdaptation>();
    Types::Register<OnboardMenuManager, OnboardBehaviour, OnboardButtonBehaviour>();
    Types::Register<QuestionnaireServiceSettings, Answer, Question, QuestionaireBuilder, QuestionnaireView,
                    QuestionnaireButton, AnswerButtonCheckBox, AnswerButtonTrigger, AnswerButtonSubmit, ContinueButton,
                    BackButton, SkipButton, QuestionarieCloseButton, TextSizeAdapter, QuestionnaireMenuManager,
                    QuestionnaireInitializer, QuestionnaireNavigation>();
    Types::Register<SettingsExtendedTesting, ViewButtons, ControllerButtonsExtensionSettings>();
    Types::Register<PrivacyBannerMenuBehaviour, PrivacyBannerButtonBehaviour, PrivacyButtonActivator,
                    PrivacyBannerLinkedText, ShowPrivacyBanner>();
    Types::Register<CustomAttributionWindowSettings, AttributionSceneBootstrap, CustomAttributionWindowBehaviour,
                    CustomButtonTouchBehaviour, CustomFaderTouchBehavior>();
    Types::Register<RateAppButton, RateAppMenuManager>();
    Types::Register<TextSetOutline, SetPreferedSizeForText, CameraSizeController, StrawbberyFix, WaterSwitcher,
                    RandomBackground, SwimAndCatchAddStartAnimation, PuzzlesPersesData, PuzzlesPersesData::PersData,
                    UIRenderSettings, TestCopyCurves, CustomMinigameLoader, ServicesHelperInstance, HandBehaviour>();
    // The designated initialisers must follow the order in which the struct declares its members.
    // `Controller` and `YouWin` look up their target at each call, so a win menu whose object has
    // gone is made again instead of being reached through an old reference.
    AppUI::Register({.Initialize = InitializeMenus,
                     .CleanUp = CleanUpMenus,
                     .Controller = []() -> IAppUIController& { return *AppUIController::instance(); },
                     .YouWin = []() -> IYouWinMenu& { return *QuorvaneMenuManager::YouWin(); },
                     .CreateCrossSceneFader = CreateCrossSceneFader});
    AppHooks::Get().ShowRateUs = ShowRateUs;
    AppHooks::Get().CountGame = CountGame;
    AppHooks::Get().IsParentsWindowOpen = QuorvaneMenuManager::IsParentsWindowOpen;
}

}  // namespace Zelk::Quorvane::UI
