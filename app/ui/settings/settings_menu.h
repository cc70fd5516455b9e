#pragma once

#include <memory>

#include <optional>

#include "app/core/services/analytics_events.h"
#include "app/core/settings/qrv_settings.h"
#include "app/ui/menus/menu_behaviour.h"
#include "toolkit/core/enums/app_enums.h"

namespace Engine {
class Animator;
class BoxCollider;
class ClipPlayer;
class ParticleSystem;
}  // namespace Engine

namespace Zelk::Quorvane {

class ManualManager;
class LanguageSwitcherWindowBehaviour;
class SettingsExtendedTesting;
class SettingsMenuExitButton;
class SettingsMenuManager;

/// Which panel is in front.
enum class SettingsMenuStatus { Settings = 0, ReadingMode = 1 };
/// What a settings button reports when pressed.
enum class TypeSettingsMenuButton { None = 0, Support = 1, Site = 2, RateUs = 3 };

/// The dark veil behind the panel; a tap on it closes the panel in front.
class SettingsFaderBehaviour final : public Behaviour {
public:
    /// After the veil fades out, the menu counts as closed.
    static constexpr float kCloseDelay = 0.35f;

    Ref<SettingsMenuManager> settingsMenu;
    Ref<BoxCollider> boxCollider;
    Routine activatorRoutine;
    Ref<ClipPlayer> animationController;

    static void Describe(Type<SettingsFaderBehaviour>& type);
    void Initialize(Ref<SettingsMenuManager> manager);
    void SetActive(bool value, float delay);

private:
    void OnPointerUpAsButton() override;
    Task faderBoxColliderActivator(bool value, float delay);
};

/// The parents' panel: sound, music, reading mode, language and the ways to the maker. It is rebuilt in each scene
/// under the main camera; a new language is applied to the content when it closes.
class SettingsMenuManager final : public MenuBehaviour {
public:
    Ref<SceneObject> settingsMenuSceneObject;
    Ref<SceneObject> settingsAssetSceneObject;
    Ref<Animator> animator;
    Ref<SettingsFaderBehaviour> fader;
    Routine IdleBehaviourRoutine;
    Ref<ParticleSystem> bubblesSystem;
    Ref<SceneObject> selectModeSceneObject;
    SettingsMenuStatus menuStatus = SettingsMenuStatus::Settings;
    Ref<SettingsMenuExitButton> exitButton;
    Ref<LanguageSwitcherWindowBehaviour> languageMenu;
    /// The testing panel's switch; the panel is hidden whenever the menu closes.
    Ref<SettingsExtendedTesting> settingsMenuToggleUniversal;
    TolvaneAppUILang bufferedLanguage = TolvaneAppUILang::none;
    /// Where the panel stood before it stepped back behind the guide, while the guide is open.
    std::optional<float> depthBeforeGuide;
    /// Whether the overlay's Back, which shows in the corner of the close button, stepped aside while the panel is up.
    bool overlayBackAside = false;
    AppEvent<> EventShowMenu;
    AppEvent<> EventCloseMenu;

    /// The map's own buttons and input, which the panel takes while it is up on the main map.
    struct MapHooks {
        std::function<void()> LockInput;
        std::function<void()> HideButtons;
        std::function<void()> HidePagination;
    };
    static MapHooks& Map();

    static void Describe(Type<SettingsMenuManager>& type);

    void Initialize(Ref<SceneObject> menuTemplate);
    void Initialize() override;
    void ShowMenu() override;
    using MenuBehaviour::ShowMenu;
    void HideMenu() override;
    void CleanUp() override;

    /// The fader's and the close button's request: the sub-panel first, then the menu.
    void ProcessHidingMenu();
    void ShowSelectModeMenu();
    void ChangeReadingMode(WordsReadingMode mode);
    void HideSelectModeMenu();
    void ShowRateAppMenu();
    void ShowTutorialMenu();
    void OnMenuDisabled();
    void DisableMenuButtons();
    void EnableMenuButtons();
    void ChangeMenuStatus(SettingsMenuStatus status) { menuStatus = status; }

private:
    void InitializeDefaultMenu();
    void StepBehindGuide(const Ref<ManualManager>& guide);
    void GuideClosed(MenuBehaviour& guide);
    Task settingsIdleBehaviour(float delay);
    void PlaceOk(WordsReadingMode mode) const;
    void ApplyLanguageChange();
};

/// Notes the buttons pressed between an opening and a closing of the panel.
class CloseMenuSettingsAnalyticsObserver final : public Behaviour {
public:
    Ref<SettingsMenuManager> settingsMenuManager;
    /// None until the panel first opens.
    std::optional<MenuSettingButtonsStatus> menuSettingsStatus;

    static void Describe(Type<CloseMenuSettingsAnalyticsObserver>&) {}
    void SetSettingsMenuManager(Ref<SettingsMenuManager> manager);

private:
    void ShowMenu();
    void CloseMenu();
    void ClickButton(TypeSettingsMenuButton type);
    void OnDestroyed() override;
};

}  // namespace Zelk::Quorvane
