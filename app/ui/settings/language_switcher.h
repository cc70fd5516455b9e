#pragma once

#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class BoxCollider;
}

namespace Zelk::Quorvane {

/// A flag of the language window. A press makes its language the app's at once.
class LanguageButtonBehaviour final : public Behaviour {
public:
    TolvaneAppUILang Language = TolvaneAppUILang::en;
    Ref<SceneObject> ActiveFlagSceneObject;
    Ref<SceneObject> PassiveFlagSceneObject;

    static void Describe(Type<LanguageButtonBehaviour>& type);
    /// Hides the button when the project does not offer its language.
    void Initialize();
    void SetStatus(bool active);
    void SetBoxCollider(bool value);

private:
    void OnPointerDown() override;
};

/// The column of flags that slides in beside the settings panel.
class LanguageSwitcherWindowBehaviour final : public Behaviour {
public:
    static constexpr float kOpenX = 671;
    static constexpr float kClosedX = 47;
    static constexpr float kPanelAsideX = -300;
    static constexpr float kPanelSeconds = 0.5f;

    Ref<SceneObject> LanguageSwitcherBody;
    Ref<SceneObject> ActiveLanguageStroke;
    Ref<SceneObject> settingsBody;
    TolvaneAppUILang bufferedLanguage = TolvaneAppUILang::none;

    static void Describe(Type<LanguageSwitcherWindowBehaviour>& type);
    bool isOpened() const { return isOpened_; }

    void Initialize(Ref<SceneObject> settingsBody);
    void OpenWindow(float duration);
    void CloseWindow(float duration);
    void SetActiveLanguage(TolvaneAppUILang language);
    void SetStroke(TolvaneAppUILang language);
    void SetInteractiveStatus(bool value);

private:
    void OnDestroyed() override;
    std::vector<Ref<LanguageButtonBehaviour>> Buttons() const;

    bool isOpened_ = false;
    SubscriptionId languageSubscription_ = 0;
};

}  // namespace Zelk::Quorvane
