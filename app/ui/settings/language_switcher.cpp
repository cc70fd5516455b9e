/*
 * Runs the language picker of the settings, a column of flags that slides in while the settings
 * panel moves aside. A press on a flag only changes the language in AppState; the change event
 * then leads back to SetActiveLanguage, which redraws the flags and moves the stroke. The window's
 * Initialize has to come first, as it stores the panel, puts the column in its closed place and
 * subscribes to that event.
 */
#include "app/ui/settings/language_switcher.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {

void LanguageButtonBehaviour::Describe(Type<LanguageButtonBehaviour>& type) {
    type.Field("Language", &LanguageButtonBehaviour::Language)
        .Field("ActiveFlagSceneObject", &LanguageButtonBehaviour::ActiveFlagSceneObject)
        .Field("PassiveFlagSceneObject", &LanguageButtonBehaviour::PassiveFlagSceneObject);
}

// A language that the project does not list is not offered.
void LanguageButtonBehaviour::Initialize() {
    const auto& languages = App::QuorvaneSettings().localizationSettings.ActiveLanguages;
    const auto found = std::ranges::find(languages, Language, &LanguageStatus::Lang);
    // A language that is listed but not enabled is hidden just like an unlisted one.
    if (found == languages.end() || !found->Enabled) sceneObject->SetActive(false);
}

void LanguageButtonBehaviour::SetStatus(bool active) {
    // When the fields are not set, the flags are taken by child order, the second child as the
    // active one and the third as the passive one. The counts are tested first because GetChild(2)
    // needs at least three children.
    if (!ActiveFlagSceneObject && transform->ChildCount() > 1)
        ActiveFlagSceneObject = transform->GetChild(1)->sceneObject;
    if (!PassiveFlagSceneObject && transform->ChildCount() > 2)
        PassiveFlagSceneObject = transform->GetChild(2)->sceneObject;
    if (ActiveFlagSceneObject) ActiveFlagSceneObject->SetActive(active);
    if (PassiveFlagSceneObject) PassiveFlagSceneObject->SetActive(!active);
}

void LanguageButtonBehaviour::SetBoxCollider(bool value) {
    if (const Ref<BoxCollider> collider = GetComponent<BoxCollider>()) collider->SetEnabled(value);
}

// The window is not told directly. It hears of the change through AppLanguageChanged, so a change
// made elsewhere updates the flags too.
void LanguageButtonBehaviour::OnPointerDown() { ToolKit::AppState::instance()->SetCurrentLang(Language); }

void LanguageSwitcherWindowBehaviour::Describe(Type<LanguageSwitcherWindowBehaviour>& type) {
    type.Field("LanguageSwitcherBody", &LanguageSwitcherWindowBehaviour::LanguageSwitcherBody)
        .Field("ActiveLanguageStroke", &LanguageSwitcherWindowBehaviour::ActiveLanguageStroke);
}

std::vector<Ref<LanguageButtonBehaviour>> LanguageSwitcherWindowBehaviour::Buttons() const {
    return GetComponentsInChildren<LanguageButtonBehaviour>(true);
}

void LanguageSwitcherWindowBehaviour::Initialize(Ref<SceneObject> body) {
    bufferedLanguage = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    settingsBody = body;
    for (const Ref<LanguageButtonBehaviour>& button : Buttons()) button->Initialize();
    // A duration of 0 puts the column in place without a slide. The panel must be stored before
    // this, since closing also sends it back to x 0.
    CloseWindow(0);
    SetActiveLanguage(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
    isOpened_ = false;
    // A nonzero id means that the handler is already there, so a repeated Initialize does not add
    // another.
    if (!languageSubscription_) {
        languageSubscription_ = ToolKit::AppState::instance()->AppLanguageChanged.Add(
            this, [this](const ToolKit::LanguageChangedEventArgs&) {
                SetActiveLanguage(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
            });
    }
}

void LanguageSwitcherWindowBehaviour::OnDestroyed() {
    // The handler captures this object, so it has to go before the object does. HasInstance is
    // asked first because AppState may already be gone at shutdown.
    if (ToolKit::AppState::HasInstance())
        ToolKit::AppState::instance()->AppLanguageChanged.Remove(languageSubscription_);
}

void LanguageSwitcherWindowBehaviour::OpenWindow(float duration) {
    isOpened_ = true;
    // The panel takes kPanelSeconds whatever the duration; that applies to the column alone.
    if (settingsBody) Tweens::LocalMoveX(settingsBody->transform, kPanelAsideX, kPanelSeconds);
    if (!LanguageSwitcherBody) return;
    // The flags take presses only after the slide, so one passing under a finger does not change
    // the language.
    Tweens::LocalMoveX(LanguageSwitcherBody->transform, kOpenX, duration).OnComplete([this] {
        SetInteractiveStatus(true);
    });
}

void LanguageSwitcherWindowBehaviour::CloseWindow(float duration) {
    isOpened_ = false;
    SetInteractiveStatus(false);
    if (settingsBody) Tweens::LocalMoveX(settingsBody->transform, 0, kPanelSeconds);
    if (!LanguageSwitcherBody) return;
    if (duration <= 0) {
        // A slide still running would carry the column away from the closed place set below.
        Tweens::Kill(LanguageSwitcherBody->transform);
        const Vector3 at = LanguageSwitcherBody->transform->LocalPosition();
        LanguageSwitcherBody->transform->SetLocalPosition({kClosedX, at.y, at.z});
        return;
    }
    Tweens::LocalMoveX(LanguageSwitcherBody->transform, kClosedX, duration);
}

// Changes only what is shown; the app's language is left as it is.
void LanguageSwitcherWindowBehaviour::SetActiveLanguage(TolvaneAppUILang language) {
    bufferedLanguage = language;
    for (const Ref<LanguageButtonBehaviour>& button : Buttons()) button->SetStatus(button->Language == language);
    SetStroke(language);
}

void LanguageSwitcherWindowBehaviour::SetStroke(TolvaneAppUILang language) {
    if (!ActiveLanguageStroke) return;
    for (const Ref<LanguageButtonBehaviour>& button : Buttons()) {
        if (button->Language != language) continue;
        // Only the height is taken from the button, in world space, so the two need not share a
        // parent. If no button has the language, the stroke stays where it was.
        const Vector3 at = ActiveLanguageStroke->transform->Position();
        ActiveLanguageStroke->transform->SetPosition({at.x, button->transform->Position().y, at.z});
        return;
    }
}

void LanguageSwitcherWindowBehaviour::SetInteractiveStatus(bool value) {
    for (const Ref<LanguageButtonBehaviour>& button : Buttons()) button->SetBoxCollider(value);
}

}  // namespace Zelk::Quorvane
