/*
 * Declares the controls that a settings panel is built from: press buttons with an action, and
 * two-state switches. The menu manager searches its panel for SettingsMenuUnit and hands itself to
 * what it finds through Initialize; until then a control has no menu to work with. After that a
 * tap arrives through the pointer handlers and ends in a subclass's DoAction or Toggled. Buttons
 * also announce their kind through an event, from which the analytics observer builds its closing
 * report.
 */
#pragma once

#include "app/ui/settings/settings_menu.h"
#include "engine/tween/tween.h"

namespace Engine {
class TextLabel;
}

namespace Zelk::Quorvane {

/// A control of the settings panel, set up by the panel when it is built.
class SettingsMenuUnit : public Behaviour {
public:
    // The manager calls this while it is still building the panel, when the panel is inactive. Its
    // animator, veil and reading-mode panel are already looked up, but exitButton, languageMenu
    // and the testing switch are looked up afterwards, so an override must not count on them.
    virtual void Initialize(Ref<SettingsMenuManager> menu) = 0;
};

/// A press button: it shrinks while pressed, clicks, reports its kind, and acts on a tap.
class SettingsMenuButton : public SettingsMenuUnit {
public:
    Ref<SettingsMenuManager> settingsMenu;
    Ref<SceneObject> buttonSceneObject;
    Ref<BoxCollider> boxCollider;
    AppEvent<TypeSettingsMenuButton> eventClickButton;
    bool pushed = false;
    // The observer ignores None, so a button left at this value adds nothing to the closing
    // report.
    TypeSettingsMenuButton typeButton = TypeSettingsMenuButton::None;

    static void Describe(Type<SettingsMenuButton>& type);
    // An override takes the place of this call, so it has to call InitializeParams itself if it
    // needs the common set-up.
    void Initialize(Ref<SettingsMenuManager> menu) override { InitializeParams(menu); }
    virtual void DoAction() = 0;
    virtual void ButtonPush();
    virtual void ButtonRelease();

protected:
    void InitializeParams(Ref<SettingsMenuManager> menu);
    void OnPointerDown() override;
    void OnPointerExit() override;
    void OnPointerUpAsButton() override;
};

// On is the zero value, so a value-initialized state reads as on, in agreement with the default of
// toggleStatus.
enum class SettingsMenuToggleStates { On = 0, Off = 1 };

/// A switch whose knob slides between on and off.
class SettingsMenuToggle : public SettingsMenuUnit {
public:
    static constexpr float kSlide = 70;

    Ref<SceneObject> toggleSceneObject;
    Ref<SceneObject> onButton;
    Ref<SceneObject> offButton;
    Vector3 onTogglePosition;
    Vector3 offTogglePosition;
    Ref<BoxCollider> boxCollider;
    SettingsMenuToggleStates toggleStatus = SettingsMenuToggleStates::On;

    static void Describe(Type<SettingsMenuToggle>& type);
    void ChangeToggleState();
    void TurnToggleOff();
    void TurnToggleOn();

protected:
    // Unlike the button's version this takes no menu, and the base keeps no reference to one. A
    // switch that needs the menu has to store what its Initialize receives.
    void InitializeParams();
    // The tap itself changes no state: Toggled decides what follows, so a new switch has to move
    // its knob as well as apply its setting.
    void OnPointerUpAsButton() override { Toggled(); }
    virtual void Toggled() = 0;

private:
    void Slide(float x);
};

class SettingsMenuSoundToggle final : public SettingsMenuToggle {
public:
    static void Describe(Type<SettingsMenuSoundToggle>& type) { type.Base<SettingsMenuToggle>(); }
    void Initialize(Ref<SettingsMenuManager> menu) override;

protected:
    void Toggled() override;
};

class SettingsMenuMusicToggle final : public SettingsMenuToggle {
public:
    static void Describe(Type<SettingsMenuMusicToggle>& type) { type.Base<SettingsMenuToggle>(); }
    void Initialize(Ref<SettingsMenuManager> menu) override;

protected:
    void Toggled() override;
};

/// A switch with a label, for panels of switches built in code.
class SettingsMenuToggleUniversal final : public SettingsMenuToggle {
public:
    AppEvent<> ClickOn;
    AppEvent<> ClickOff;
    Ref<TextLabel> textLabel;

    static void Describe(Type<SettingsMenuToggleUniversal>& type) { type.Base<SettingsMenuToggle>(); }
    // The manager's search also reaches switches of this type and calls this overload. It is empty
    // because the state and text come from the code that builds the switch, through the overload
    // below.
    void Initialize(Ref<SettingsMenuManager> menu) override {}
    void Initialize(Ref<SettingsMenuManager> menu, SettingsMenuToggleStates status, const std::string& text);

protected:
    void Toggled() override;
};

/// A button with a label that is not part of the panel's set.
class SettingsMenuButtonUniversal final : public Behaviour {
public:
    AppEvent<> Click;
    Vector3 normalScale{1, 1, 1};

    static void Describe(Type<SettingsMenuButtonUniversal>& type);
    // The class is neither a SettingsMenuUnit nor a SettingsMenuButton, so the manager's set-up
    // and the observer's subscription both pass it by. Its creator has to call this and listen to
    // Click.
    void Initialize(const std::string& text);
    void Scale(float x, float y, float z, float time);

private:
    void OnPointerUpAsButton() override;
};

class SettingsMenuExitButton final : public SettingsMenuButton {
public:
    Ref<SceneObject> buttonBody;

    static void Describe(Type<SettingsMenuExitButton>& type) { type.Base<SettingsMenuButton>(); }
    void Initialize(Ref<SettingsMenuManager> menu) override;
    void DoAction() override;
    // The manager calls this on each opening that gets past its guard, and HideButton on closing,
    // so the two must stay safe to repeat in turn.
    void ShowButton();
    void HideButton();
};

/// Opens the reading-mode panel; in languages that have only spelling it is greyed and does nothing.
class SettingsReadingModeButton final : public SettingsMenuButton {
public:
    Color disabledColorButton{0.6f, 0.6f, 0.65f, 1};
    Color disabledTextButton{0.8f, 0.8f, 0.82f, 1};
    bool isEnabled = true;

    static void Describe(Type<SettingsReadingModeButton>& type);
    void Initialize(Ref<SettingsMenuManager> menu) override;
    void DoAction() override;
    void ButtonPush() override;
    void SetEnabledStatus(bool value);
    // Static, so the question can be asked of a language without having a button at hand.
    static bool HasReadingModes(TolvaneAppUILang language);

private:
    void OnDestroyed() override;
};

class ReadingModeMenuButton final : public SettingsMenuButton {
public:
    WordsReadingMode readingMode = WordsReadingMode::Phonics;

    static void Describe(Type<ReadingModeMenuButton>& type);
    void DoAction() override;
    void ButtonPush() override;
    void ButtonRelease() override;
};

class SettingsSelectLanguageButton final : public SettingsMenuButton {
public:
    Ref<SceneObject> MenuBody;
    Ref<LanguageSwitcherWindowBehaviour> LanguageSwitcherBody;

    static void Describe(Type<SettingsSelectLanguageButton>& type);
    void Initialize(Ref<SettingsMenuManager> menu) override;
    void DoAction() override;
};

class SettingsRateAppButton final : public SettingsMenuButton {
public:
    static void Describe(Type<SettingsRateAppButton>& type) { type.Base<SettingsMenuButton>(); }
    void Initialize(Ref<SettingsMenuManager> menu) override;
    void DoAction() override;
};

class SettingsTutorialButton final : public SettingsMenuButton {
public:
    static void Describe(Type<SettingsTutorialButton>& type) { type.Base<SettingsMenuButton>(); }
    void DoAction() override;
};

/// Reports its press; what it opens is the link button beside it.
class SettingsMenuSiteButton final : public SettingsMenuButton {
public:
    static void Describe(Type<SettingsMenuSiteButton>& type) { type.Base<SettingsMenuButton>(); }
    void Initialize(Ref<SettingsMenuManager> menu) override;
    void DoAction() override;
};

class SettingsMenuSupportButton final : public SettingsMenuButton {
public:
    static void Describe(Type<SettingsMenuSupportButton>& type) { type.Base<SettingsMenuButton>(); }
    void Initialize(Ref<SettingsMenuManager> menu) override;
    // The base leaves DoAction pure, so a body is needed for the class to be created, though this
    // button has no action of its own here.
    void DoAction() override {}
};

}  // namespace Zelk::Quorvane
