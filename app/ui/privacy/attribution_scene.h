#pragma once

#include <string>

#include "app/core/app_event.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class AudioClip;
class AudioSource;
class BoxCollider2D;
class TextLabel;
}  // namespace Engine

namespace Zelk::Quorvane {

/// Whether the app shows its own window before the system asks about tracking, and which texts it shows.
struct CustomAttributionWindowSettings {
    bool Enabled = false;
    int DescriptionVariant = 0;

    static void Describe(Type<CustomAttributionWindowSettings>& type);
};

/// The continue button of the window: it works once.
class CustomButtonTouchBehaviour final : public Behaviour {
public:
    AppEvent<> OnContinueButtonClick;
    Vector3 clickScale{0.9f, 0.9f, 1};
    Vector3 defaultScale = Vector3::One();
    std::shared_ptr<AudioClip> clickSound;
    Ref<AudioSource> audioSource;
    Ref<BoxCollider2D> boxCollider2D;

    static void Describe(Type<CustomButtonTouchBehaviour>& type);

private:
    void OnCreated() override;
    void OnPointerDown() override;
    void OnPointerExit() override;
    void OnPointerUpAsButton() override;
};

/// The veil around the window: a tap on it continues like the button.
class CustomFaderTouchBehavior final : public Behaviour {
public:
    AppEvent<> OnFaderClick;
    std::shared_ptr<AudioClip> clickSound;
    Ref<AudioSource> audioSource;
    Ref<BoxCollider2D> boxCollider2D;

    static void Describe(Type<CustomFaderTouchBehavior>& type);

private:
    void OnCreated() override;
    void OnPointerUpAsButton() override;
};

/// The app's own explanation before the system's question about tracking.
class CustomAttributionWindowBehaviour final : public Behaviour {
public:
    AppEvent<CustomAttributionWindowBehaviour&> Approved;
    Ref<CustomButtonTouchBehaviour> touchBehaviour;
    Ref<CustomFaderTouchBehavior> faderBehaviour;
    Ref<SceneObject> menuSceneObject;
    Ref<Camera> sceneCamera;
    Color color = Color::White();
    Ref<TextLabel> titleText;
    Ref<TextLabel> descriptionText;

    static void Describe(Type<CustomAttributionWindowBehaviour>& type);
    void ShowMenu(const CustomAttributionWindowSettings& settings);

private:
    void OnCreated() override;
    void Continue();
};

/// Stands in front of the scene it hands on to. Where the system asks about tracking it may first explain; elsewhere,
/// as here, it passes straight on to the next scene of the build's list.
class AttributionSceneBootstrap final : public Behaviour {
public:
    static constexpr const char* kConfigPath = "/zelk-quorvane/Configs/Configs/ATT/AppTrackingMenuConfig.json";

    Ref<CustomAttributionWindowBehaviour> customAttributionWindow;
    std::string attributionWindowPreviouslyShowStatus = "QuorvaneGlobals/ATT/CustomWindowShowSatus";

    static void Describe(Type<AttributionSceneBootstrap>& type);

    bool CustomWindowWasAlreadyShowed() const;
    /// Only a system that asks about tracking allows the window; this one does not.
    bool VersionConditionAvailable() const { return false; }
    CustomAttributionWindowSettings WindowSettings() const;

private:
    void Start() override;
    void Continue();
    void Approved(CustomAttributionWindowBehaviour&);
};

}  // namespace Zelk::Quorvane
