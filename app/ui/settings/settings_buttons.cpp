/*
 * Gives the settings panel its press buttons and switches. A press button shrinks, clicks and
 * raises its event when pressed, and runs DoAction when released over itself, which in many cases
 * calls the SettingsMenuManager. A switch keeps a state and slides its knob to match, and the
 * sound and music switches also tie that state to a stored setting. InitializeParams has to run
 * before a press, since it finds the collider that is turned off during the animations.
 */
#include "app/ui/settings/settings_buttons.h"

#include "app/core/settings/globals_manager.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/ui/settings/language_switcher.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kReleaseSeconds = 0.2f;
constexpr float kToggleSeconds = 0.3f;
constexpr Vector3 kPressed{0.9f, 0.9f, 1};
// Added to the top left corner of the view, so it moves the button 150 units right and 150 down.
constexpr Vector3 kExitInset{150, -150, 0};
constexpr Vector3 kExitColliderSize{200, 200, 1};

}  // namespace

// --- Press buttons ---

void SettingsMenuButton::Describe(Type<SettingsMenuButton>& type) {
    type.Field("buttonSceneObject", &SettingsMenuButton::buttonSceneObject)
        .Field("typeButton", &SettingsMenuButton::typeButton);
}

void SettingsMenuButton::InitializeParams(Ref<SettingsMenuManager> menu) {
    settingsMenu = menu;
    boxCollider = GetComponent<BoxCollider>();
}

// The event goes out on the press itself, while DoAction waits for the release. A press dragged
// off the button is therefore reported but does nothing more.
void SettingsMenuButton::OnPointerDown() {
    ButtonPush();
    Sounds::PlayClick();
    pushed = true;
    eventClickButton.Raise(typeButton);
}

void SettingsMenuButton::OnPointerExit() {
    // A pointer that crosses the button without having pressed it must not start the release
    // animation.
    if (!pushed) return;
    ButtonRelease();
    pushed = false;
}

void SettingsMenuButton::OnPointerUpAsButton() {
    ButtonRelease();
    DoAction();
}

void SettingsMenuButton::ButtonPush() {
    if (buttonSceneObject) buttonSceneObject->transform->SetLocalScale(kPressed);
}

void SettingsMenuButton::ButtonRelease() {
    // Leaves before the collider is turned off, because without a tween nothing would turn it on
    // again.
    if (!buttonSceneObject) return;
    if (boxCollider) boxCollider->SetEnabled(false);
    // The callback holds the collider itself rather than this button, and tests it in case it has
    // gone by the time the 0.2 seconds are over.
    const Ref<BoxCollider> collider = boxCollider;
    Tweens::Scale(buttonSceneObject->transform, Vector3::One(), kReleaseSeconds)
        .SetEase(Ease::OutBack)
        .OnComplete([collider] {
            if (collider) collider->SetEnabled(true);
        });
}

// --- Switches ---

void SettingsMenuToggle::Describe(Type<SettingsMenuToggle>& type) {
    type.Field("toggleSceneObject", &SettingsMenuToggle::toggleSceneObject)
        .Field("onButton", &SettingsMenuToggle::onButton)
        .Field("offButton", &SettingsMenuToggle::offButton)
        .Field("toggleStatus", &SettingsMenuToggle::toggleStatus);
}

// Expects the knob at its on end, since that position is measured as the on place and the off
// place lies kSlide to the left of it. It is therefore to be called before the knob has moved, and
// after toggleStatus has been set.
void SettingsMenuToggle::InitializeParams() {
    if (toggleSceneObject) {
        onTogglePosition = toggleSceneObject->transform->LocalPosition();
        offTogglePosition = onTogglePosition - Vector3(kSlide, 0, 0);
    }
    boxCollider = GetComponent<BoxCollider>();
    // The on look is taken to be how the object is already laid out, so only the off state needs
    // changes.
    if (toggleStatus != SettingsMenuToggleStates::Off) return;
    if (onButton) onButton->SetActive(false);
    if (offButton) offButton->SetActive(true);
    if (toggleSceneObject) toggleSceneObject->transform->SetLocalPosition(offTogglePosition);
}

void SettingsMenuToggle::ChangeToggleState() {
    if (toggleStatus == SettingsMenuToggleStates::On) {
        TurnToggleOff();
    } else {
        TurnToggleOn();
    }
}

// Only x is animated, so the knob keeps its height and depth. OutBack carries it slightly past the
// end before it settles.
void SettingsMenuToggle::Slide(float x) {
    if (boxCollider) boxCollider->SetEnabled(false);
    if (!toggleSceneObject) return;
    Tweens::Kill(toggleSceneObject->transform, true);
    const Ref<BoxCollider> collider = boxCollider;
    Tweens::LocalMoveX(toggleSceneObject->transform, x, kToggleSeconds).SetEase(Ease::OutBack).OnComplete([collider] {
        if (collider) collider->SetEnabled(true);
    });
}

void SettingsMenuToggle::TurnToggleOff() {
    if (onButton) onButton->SetActive(false);
    if (offButton) offButton->SetActive(true);
    Slide(offTogglePosition.x);
    toggleStatus = SettingsMenuToggleStates::Off;
}

void SettingsMenuToggle::TurnToggleOn() {
    if (onButton) onButton->SetActive(true);
    if (offButton) offButton->SetActive(false);
    Slide(onTogglePosition.x);
    toggleStatus = SettingsMenuToggleStates::On;
}

namespace {

/// A switch of a stored setting: it starts as stored and applies that at once; a tap flips, applies and stores it.
struct StoredSwitch {
    // Plain function pointers let both switches below be compile-time constants that share Start
    // and Flip.
    bool (*stored)();
    void (*store)(bool);
    void (*turnOn)();
    void (*turnOff)();

    void Start(SettingsMenuToggle& toggle) const {
        const bool on = stored();
        // Only the state is set here, not the look; InitializeParams draws it afterwards.
        toggle.toggleStatus = on ? SettingsMenuToggleStates::On : SettingsMenuToggleStates::Off;
        on ? turnOn() : turnOff();
    }
    void Flip(SettingsMenuToggle& toggle) const {
        // The switch is flipped first, and its new state is what gets applied and stored: from On
        // it goes to Off, so turnOff runs and false is stored.
        toggle.ChangeToggleState();
        const bool on = toggle.toggleStatus == SettingsMenuToggleStates::On;
        on ? turnOn() : turnOff();
        store(on);
    }
};

// The functions are matched to the fields by position. The last two have the same type, so
// swapping them would compile and reverse the switch.
constexpr StoredSwitch kSound{QrvSettings::GetSoundStatus, QrvSettings::SetSoundStatus, Sounds::TurnOn,
                              Sounds::TurnOff};
constexpr StoredSwitch kMusic{QrvSettings::GetMusicStatus, QrvSettings::SetMusicStatus, Music::TurnOn, Music::TurnOff};

}  // namespace

void SettingsMenuSoundToggle::Initialize(Ref<SettingsMenuManager>) {
    // Has to come before InitializeParams, which reads toggleStatus to choose the look.
    kSound.Start(*this);
    InitializeParams();
}

void SettingsMenuSoundToggle::Toggled() { kSound.Flip(*this); }

void SettingsMenuMusicToggle::Initialize(Ref<SettingsMenuManager>) {
    kMusic.Start(*this);
    InitializeParams();
}

void SettingsMenuMusicToggle::Toggled() { kMusic.Flip(*this); }

void SettingsMenuToggleUniversal::Initialize(Ref<SettingsMenuManager>, SettingsMenuToggleStates status,
                                             const std::string& text) {
    // The state comes from the caller and is not stored here; ClickOn and ClickOff are how the
    // caller learns of a change.
    toggleStatus = status;
    textLabel = GetComponentInChildren<TextLabel>(true);
    if (textLabel) textLabel->text = text;
    InitializeParams();
}

void SettingsMenuToggleUniversal::Toggled() {
    // Flipped before the events are raised, so a handler that reads toggleStatus finds the new
    // state.
    ChangeToggleState();
    if (toggleStatus == SettingsMenuToggleStates::Off) {
        ClickOff.Raise();
        ::Engine::Log::Info("ClickOff");
    } else {
        ClickOn.Raise();
        ::Engine::Log::Info("ClickOn");
    }
}

void SettingsMenuButtonUniversal::Describe(Type<SettingsMenuButtonUniversal>& type) {
    type.Field("normalScale", &SettingsMenuButtonUniversal::normalScale);
}

void SettingsMenuButtonUniversal::Initialize(const std::string& text) {
    if (const Ref<TextLabel> label = GetComponentInChildren<TextLabel>(true)) label->text = text;
    // Taken as the size to return to after a tap, so the button must be at rest when this is
    // called.
    normalScale = transform->LocalScale();
}

void SettingsMenuButtonUniversal::Scale(float x, float y, float z, float time) {
    Tweens::Scale(transform, Vector3(x, y, z), time);
}

void SettingsMenuButtonUniversal::OnPointerUpAsButton() {
    Click.Raise();
    const Vector3 rest = normalScale;
    // Each Call only starts a tween, so the Wait is what lets the shrinking finish before the
    // growing begins. At a resting scale of 2 the button goes to 1.8 in 0.15 seconds and back to 2
    // in another 0.15. Both targets come from the resting scale, not the current one, so quick
    // taps do not make it smaller and smaller.
    Tweens::NewSequence()
        .Call([this, rest] { Scale(rest.x * 0.9f, rest.y * 0.9f, rest.z * 0.9f, 0.15f); })
        .Wait(0.15f)
        .Call([this, rest] { Scale(rest.x, rest.y, rest.z, 0.15f); })
        .SetTarget(this);
}

// --- The panel's buttons ---

void SettingsMenuExitButton::Initialize(Ref<SettingsMenuManager> menu) {
    InitializeParams(menu);
    // The press effect scales the whole button, while ShowButton and HideButton scale its first
    // child, so the two animations work on different transforms.
    buttonSceneObject = sceneObject;
    buttonBody = transform->ChildCount() > 0 ? transform->GetChild(0)->sceneObject : Ref<SceneObject>();
}

void SettingsMenuExitButton::DoAction() {
    if (settingsMenu) settingsMenu->ProcessHidingMenu();
}

void SettingsMenuExitButton::ShowButton() {
    if (const Ref<Camera> camera = Camera::Main()) {
        // Screen y is counted from the bottom, so x 0 with the full height is the top left corner.
        const Vector3 corner =
            camera->ScreenToWorldPoint({0, static_cast<float>(Screen::Height()), camera->transform->Position().z});
        transform->SetPosition(corner + kExitInset);
        const Vector3 local = transform->LocalPosition();
        // The world position set above also changes the depth; this puts the button back into its
        // parent's plane.
        transform->SetLocalPosition({local.x, local.y, 0});
    }
    if (buttonBody) {
        buttonBody->transform->SetLocalScale({0, 0, 1});
        // Drops a growth left from an earlier showing, which would work on the same scale as the
        // new one. The new one waits 0.25 seconds and takes as long again, so the button is full
        // size after half a second.
        Tweens::Kill(buttonBody->transform);
        Tweens::Scale(buttonBody->transform, Vector3::One(), 0.25f).SetDelay(0.25f);
    }
    if (boxCollider) boxCollider->size = kExitColliderSize;
}

void SettingsMenuExitButton::HideButton() {
    if (buttonBody) buttonBody->transform->SetLocalScale({0, 0, 1});
    // The size is set to zero instead of disabling the collider, because the end of a release
    // animation enables it again and would make the hidden button pressable.
    if (boxCollider) boxCollider->size = Vector3::Zero();
}

void SettingsReadingModeButton::Describe(Type<SettingsReadingModeButton>& type) {
    type.Base<SettingsMenuButton>()
        .Field("disabledColorButton", &SettingsReadingModeButton::disabledColorButton)
        .Field("disabledTextButton", &SettingsReadingModeButton::disabledTextButton);
}

// Only the languages named here lack reading modes. Any other value counts as having them, so a
// new language without them has to be added to this list.
bool SettingsReadingModeButton::HasReadingModes(TolvaneAppUILang language) {
    using enum TolvaneAppUILang;
    return language != es && language != it && language != pt && language != tr;
}

void SettingsReadingModeButton::Initialize(Ref<SettingsMenuManager> menu) {
    InitializeParams(menu);
    isEnabled = true;
    // The event below reports only later changes, so the present language is applied here.
    SetEnabledStatus(HasReadingModes(QuorvaneGlobalsManager::GetCurrentLaunguage(true)));
    ToolKit::AppState::instance()->AppLanguageChanged.Add(this, [this](const ToolKit::LanguageChangedEventArgs& args) {
        SetEnabledStatus(HasReadingModes(args.CurrentLanguage));
    });
}

void SettingsReadingModeButton::OnDestroyed() {
    // The handler captures this button, so it must not outlive it.
    if (ToolKit::AppState::HasInstance()) ToolKit::AppState::instance()->AppLanguageChanged.RemoveAll(this);
}

void SettingsReadingModeButton::SetEnabledStatus(bool value) {
    isEnabled = value;
    Ref<Renderer> button;
    Ref<Renderer> plate;
    // The two parts are found by their place in the hierarchy. The child counts are tested at each
    // step, so a different layout leaves a part unpainted instead of reaching for a child that is
    // not there.
    if (transform->ChildCount() > 0 && transform->GetChild(0)->ChildCount() > 0) {
        const Ref<Transform> inner = transform->GetChild(0)->GetChild(0);
        if (const Ref<Transform> found = inner->FindDeep("READING_BUTTON")) button = found->GetComponent<Renderer>();
        if (inner->ChildCount() > 2 && inner->GetChild(2)->ChildCount() > 0) {
            plate = inner->GetChild(2)->GetChild(0)->GetComponent<Renderer>();
        }
    }
    for (const Ref<Renderer>& renderer : {button, plate}) {
        // Set in both directions, since a change of language can enable the button again.
        if (renderer) renderer->OwnMaterial()->SetShader(value ? "SVG/Complex/Default" : "SVG/Color");
    }
    if (const Ref<TextLabel> text = GetComponentInChildren<TextLabel>(true)) {
        text->color = value ? Color::White() : disabledTextButton;
    }
    // The tints belong to the disabled look alone, and are given after the shader has been
    // changed.
    if (value) return;
    if (button) button->OwnMaterial()->SetColor("_Color", disabledColorButton);
    if (plate) plate->OwnMaterial()->SetColor("_Color", disabledTextButton);
}

void SettingsReadingModeButton::ButtonPush() {
    // A disabled button does not shrink, though OnPointerDown still plays the click and raises the
    // event.
    if (isEnabled) SettingsMenuButton::ButtonPush();
}

void SettingsReadingModeButton::DoAction() {
    if (isEnabled && settingsMenu) settingsMenu->ShowSelectModeMenu();
}

void ReadingModeMenuButton::Describe(Type<ReadingModeMenuButton>& type) {
    type.Base<SettingsMenuButton>().Field("readingMode", &ReadingModeMenuButton::readingMode);
}

void ReadingModeMenuButton::DoAction() {
    if (settingsMenu) settingsMenu->ChangeReadingMode(readingMode);
}

// Replaces the shrinking of the base class, and the override below also leaves out the collider's
// pause, so these buttons can be pressed again at once.
void ReadingModeMenuButton::ButtonPush() { ::Engine::Log::Info("Pushed"); }
void ReadingModeMenuButton::ButtonRelease() { ::Engine::Log::Info("Released"); }

void SettingsSelectLanguageButton::Describe(Type<SettingsSelectLanguageButton>& type) {
    type.Base<SettingsMenuButton>()
        .Field("MenuBody", &SettingsSelectLanguageButton::MenuBody)
        .Field("LanguageSwitcherBody", &SettingsSelectLanguageButton::LanguageSwitcherBody);
}

void SettingsSelectLanguageButton::Initialize(Ref<SettingsMenuManager> menu) {
    InitializeParams(menu);
    if (MenuBody) {
        const Vector3 at = MenuBody->transform->LocalPosition();
        // This is the panel's place while the column is closed, the same x that CloseWindow slides
        // it back to.
        MenuBody->transform->SetLocalPosition({0, at.y, 0});
    }
    if (LanguageSwitcherBody) LanguageSwitcherBody->Initialize(MenuBody);
}

void SettingsSelectLanguageButton::DoAction() {
    if (!LanguageSwitcherBody) return;
    // The flag changes when a slide starts, not when it ends, so a tap during a slide turns it
    // round.
    if (LanguageSwitcherBody->isOpened()) {
        LanguageSwitcherBody->CloseWindow(0.5f);
    } else {
        LanguageSwitcherBody->OpenWindow(0.5f);
    }
}

void SettingsRateAppButton::Initialize(Ref<SettingsMenuManager> menu) {
    InitializeParams(menu);
    // Set in code so that eventClickButton carries this type whatever the described field held.
    typeButton = TypeSettingsMenuButton::RateUs;
}

void SettingsRateAppButton::DoAction() {
    if (settingsMenu) settingsMenu->ShowRateAppMenu();
}

void SettingsTutorialButton::DoAction() {
    if (settingsMenu) settingsMenu->ShowTutorialMenu();
}

void SettingsMenuSiteButton::Initialize(Ref<SettingsMenuManager> menu) {
    InitializeParams(menu);
    typeButton = TypeSettingsMenuButton::Site;
}

// Only the touch setting is changed here; the press itself has already been reported through
// eventClickButton with the type Site.
void SettingsMenuSiteButton::DoAction() { Input::SetSimulateMouseWithTouches(true); }

void SettingsMenuSupportButton::Initialize(Ref<SettingsMenuManager> menu) {
    InitializeParams(menu);
    typeButton = TypeSettingsMenuButton::Support;
}

}  // namespace Zelk::Quorvane
