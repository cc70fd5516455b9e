#pragma once

#include <functional>
#include <string>

#include "app/core/ui/app_ui.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_system.h"

namespace Engine {
class BoxCollider;
class MeshRenderer;
}  // namespace Engine

namespace Zelk::Quorvane {

/// A button of the in-game overlay, pinned to a top corner at a size that follows the camera. Its body slides in and
/// out; it answers the touch dispatcher's messages, the engine's pointer hooks and interface pointer events alike.
class AppUIButton : public Behaviour, public IPointerHandler {
public:
    enum class ButtonPosition { TopLeft = 0, TopRight = 1 };
    enum class buttonState { pressed = 0, unpressed = 1 };

    /// The screen height that the offsets are given for.
    static constexpr float kReferenceHeight = 768;
    static constexpr float kShowSeconds = 1;
    static constexpr float kHideSeconds = 0.5f;
    /// Where each corner's button is pinned from its corner, and how much larger than its face it is drawn.
    static constexpr Vector3 kLeftOffset{25, -25, -50};
    static constexpr Vector3 kRightOffset{-220, -25, -50};
    static constexpr float kScaleCoefficient = 1.15f;

    AppUIButtonType buttonType = AppUIButtonType::Reload;
    ButtonPosition buttonPosition = ButtonPosition::TopLeft;
    AppEvent<AppUIButton&, const AppUIButtonClickedEventArgs&> Clicked;
    Vector3 buttonUIControllerDefaultPosition;
    float buttonScaleCoefficient = kScaleCoefficient;
    Vector3 startScale{1, 1, 0.01f};
    Ref<SceneObject> buttonUIController;
    bool isInCenter = false;
    bool isIdle = false;
    Ref<BoxCollider> boxCollider;
    bool isAutoBehavior = false;
    Ref<SceneObject> buttonBody;
    Vector3 defaultRightOffset = kRightOffset;
    Vector3 defaultLeftOffset = kLeftOffset;
    Vector3 buttonBodyHidePosition;
    Vector3 buttonBodyDefaultPosition;
    Vector3 screenAnchor;
    Vector3 offset;
    Vector3 buttonDefaultHidePosition;
    Ref<MeshRenderer> buttonRenderer;
    Ref<Camera> defaultCamera;

    static void Describe(Type<AppUIButton>& type);

    /// Where a corner's button stands while shown, in screen pixels from the bottom left, on a screen of that size (the
    /// camera's view): a game keeps out of it what a child must touch.
    static Rect ScreenArea(ButtonPosition corner, Vector2 screen);

    void RemoveButtonFromScreen();
    void ShowButton(float delay);
    void HideButton(float delay);
    void RecalculateDefaultPosition();
    void SetDefaultCamera(Ref<Camera> camera) { defaultCamera = camera; }
    /// Moves it sideways by `xOffset` from its place, over half a second.
    void ButtonToCustomOffset(float xOffset);

    /// A hook run after every press.
    virtual void ButtonPressed() {}

    // The touch dispatcher's messages.
    void OnMouseDownMT() { SetState(buttonState::pressed); }
    void OnMouseUpMT() { SetState(buttonState::unpressed); }
    void OnMouseExitMT() { SetState(buttonState::unpressed); }
    void OnMouseUpAsButtonMT() { Press(); }

    void OnUiPointerClick(const PointerEvent& event) override;
    void OnUiPointerDown(const PointerEvent& event) override { SetState(buttonState::pressed); }
    void OnUiPointerExit(const PointerEvent& event) override { SetState(buttonState::unpressed); }

protected:
    void OnCreated() override;
    void LateUpdate() override;
    void OnPointerDown() override { SetState(buttonState::pressed); }
    void OnPointerUp() override { SetState(buttonState::unpressed); }
    void OnPointerExit() override { SetState(buttonState::unpressed); }
    void OnPointerUpAsButton() override { Press(); }

    void SetState(buttonState state);
    /// Moves the corner offsets in from the sides on a screen wider than 2:1, and back out on a narrower one.
    void KeepClearOfWideSides(const Ref<Camera>& camera);
    void Press();

private:
    Ref<Camera> CameraOrMain() const;
};

/// The buttons that the games which read raw touches must not see touched.
class AppUIShieldingButton : public AppUIButton {
protected:
    void OnPointerEnter() override;
    /// In place of the base's: leaving blocks no more, and releasing restores the look.
    void OnPointerExit() override;
};

class AppUIReloadButton final : public AppUIShieldingButton {
public:
    static void Describe(Type<AppUIReloadButton>& type) { type.Base<AppUIButton>(); }
};
class AppUIBackButton final : public AppUIShieldingButton {
public:
    static void Describe(Type<AppUIBackButton>& type) { type.Base<AppUIButton>(); }
};
class AppUIForwardButton final : public AppUIShieldingButton {
public:
    static void Describe(Type<AppUIForwardButton>& type) { type.Base<AppUIButton>(); }
};
class AppUIExitButton final : public AppUIButton {
public:
    static void Describe(Type<AppUIExitButton>& type) { type.Base<AppUIButton>(); }
};

/// Whether the pointer lies on an overlay button, as a game that reads raw touches asks: a 2D ray cast from the
/// camera's ray through the pointer, back along it, or that ray itself meets an object that holds an `AppUIButton` in
/// itself or below. The overlay's buttons have colliders in space before the camera, which only its own ray meets.
bool IsPointerOnAppUIButton(const Camera& camera);

/// How a game that reads raw touches is told that a finger is on an overlay button. The bathroom and splash games
/// register theirs under their scene's name.
namespace AppUIInputShield {

void Register(std::string sceneName, std::function<void(bool blocked)> block);
void Unregister(const std::string& sceneName);
/// Calls that of the active scene, if it has one.
void Block(bool blocked);

}  // namespace AppUIInputShield

/// Moves the right-hand buttons aside while the drawing game's colour panel is open.
class AppUIAnchorForDrawing final : public Behaviour {
public:
    Ref<SceneObject> drawContainerRect;
    Ref<Camera> guiCamera;
    bool isPalletShowed = false;

    static void Describe(Type<AppUIAnchorForDrawing>& type);
    void ShowPanel();
    void HidePanel();

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane
