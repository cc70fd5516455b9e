/*
 * Keeps each overlay button pinned to a top corner of the camera's view while its body slides in
 * and out beneath that fixed root. LateUpdate refits the scale, collider and place to the camera,
 * and the show and hide tweens move only the body and switch the collider. The several input
 * routes meet in SetState for the look and Press for the action. Around this stand a map of
 * callbacks by scene name that tells raw-touch games when to ignore a finger, a pointer test for
 * such games, and a link from the drawing panel to the overlay's controller.
 */
#include "app/ui/overlay/app_ui_button.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/core/app.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

/// Wider than this, the buttons move towards the middle.
constexpr float kWideAspect = 2;
// Added to both side offsets, so the left goes from 25 to 155 and the right from -220 to -350.
constexpr float kWideInset = 130;
// Repeats the x of kRightOffset, as kLeftOffsetX does that of kLeftOffset. ScreenArea reads the
// header's pair and the live button this one, so they must change together.
constexpr float kRightOffsetX = -220;
constexpr float kLeftOffsetX = 25;
/// The body parks this far beyond the corner, before scaling.
constexpr Vector3 kLeftHidePosition{-500, 700, 0};
constexpr Vector3 kRightHidePosition{500, 700, 0};
/// The puzzles scene has a bar at its top, behind which the body parks.
constexpr float kPuzzlesHideRise = 500;
/// The letters gallery draws its own things in front of the usual depth of the buttons.
constexpr float kGalleryDepth = 20;
constexpr float kShowOvershoot = 0.7f;
constexpr float kPanelSeconds = 0.5f;
constexpr float kPanelWideShift = 100;
/// A button's face (UI/OverlayButton) before its scale: 166 high, and the round face with its shadow below it is 220
/// wide for 232 high.
constexpr Vector2 kFaceSize{166.f * 220 / 232, 166};

bool ActiveSceneNameHas(std::string_view part) {
    // An empty part is refused first because find would match it at position 0 in every name.
    return !part.empty() && Scenes::Active().name.find(part) != std::string::npos;
}

// Built on first use, so a caller that registers during static initialisation still finds a live
// map.
std::map<std::string, std::function<void(bool)>, std::less<>>& Shields() {
    static std::map<std::string, std::function<void(bool)>, std::less<>> shields;
    return shields;
}

}  // namespace

// The MT methods override nothing, unlike the pointer hooks, so they are registered here by name.
void AppUIButton::Describe(Type<AppUIButton>& type) {
    type.Field("buttonType", &AppUIButton::buttonType)
        .Field("buttonPosition", &AppUIButton::buttonPosition)
        .Field("isInCenter", &AppUIButton::isInCenter)
        .Method("OnMouseDownMT", &AppUIButton::OnMouseDownMT)
        .Method("OnMouseUpMT", &AppUIButton::OnMouseUpMT)
        .Method("OnMouseExitMT", &AppUIButton::OnMouseExitMT)
        .Method("OnMouseUpAsButtonMT", &AppUIButton::OnMouseUpAsButtonMT);
}

// Expects the first child to be the body and the body's first child to carry the mesh; the later
// steps skip whichever is absent.
void AppUIButton::OnCreated() {
    const Ref<Camera> camera = Camera::Main();
    KeepClearOfWideSides(camera);
    transform->SetLocalScale(Vector3::One());
    startScale = {1, 1, 0.01f};
    buttonUIController = sceneObject;
    boxCollider = GetComponent<BoxCollider>();
    buttonBody = transform->ChildCount() > 0 ? transform->GetChild(0)->sceneObject : Ref<SceneObject>();
    if (buttonBody && buttonBody->transform->ChildCount() > 0) {
        buttonRenderer = buttonBody->transform->GetChild(0)->GetComponent<MeshRenderer>();
    }
    isIdle = false;
    const float cameraZ = camera ? camera->transform->Position().z : 0;
    const bool left = buttonPosition == ButtonPosition::TopLeft;
    screenAnchor =
        left ? Vector3{0, static_cast<float>(Screen::Height()), cameraZ}
             : Vector3{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), cameraZ + 10};
    buttonDefaultHidePosition = left ? kLeftHidePosition : kRightHidePosition;
    // Set before RemoveButtonFromScreen, because without a default camera the recalculation there
    // returns early and this unscaled position is the one used.
    buttonBodyHidePosition = buttonDefaultHidePosition;
    buttonBodyDefaultPosition = Vector3::Zero();
    RemoveButtonFromScreen();
    isAutoBehavior = true;
}

// Mirrors RecalculateDefaultPosition in pixels; the camera's size cancels out. On a 2048 by 1536
// screen unit is 1, so the left button starts at x 25 and the right at 1828, each about 181 wide
// and 191 high with its top at 1511. It assumes kScaleCoefficient, not a changed
// buttonScaleCoefficient. A screen without height gives an empty area.
Rect AppUIButton::ScreenArea(ButtonPosition corner, Vector2 screen) {
    if (screen.y <= 0) return {};
    // The offsets and the face are in units of a view kReferenceHeight high, which spans half the screen's height.
    const float unit = screen.y / (2 * kReferenceHeight);
    const bool wide = screen.x / screen.y > kWideAspect;
    const bool left = corner == ButtonPosition::TopLeft;
    const Vector3 offset = left ? kLeftOffset : kRightOffset;
    const float inset = wide ? kWideInset : 0;
    const Vector2 face = kFaceSize * (kScaleCoefficient * unit);
    const float x = (left ? offset.x + inset : offset.x - inset) * unit + (left ? 0 : screen.x);
    const float top = screen.y + offset.y * unit;
    return {x, top - face.y, face.x, face.y};
}

Ref<Camera> AppUIButton::CameraOrMain() const { return defaultCamera ? defaultCamera : Camera::Main(); }

// The overlay lives for the whole run, and a window can change its shape under it: the scene then opens again, or a
// game plays on, at the new shape, and the map's own corner buttons follow it. So the side inset follows the camera
// of the moment, not the one that the button was made under.
void AppUIButton::KeepClearOfWideSides(const Ref<Camera>& camera) {
    const bool wide = camera && camera->Aspect() > kWideAspect;
    // Computed from the constants rather than adjusted in place, so calling this every frame does
    // not pile up insets. No camera counts as narrow.
    defaultRightOffset.x = kRightOffsetX - (wide ? kWideInset : 0);
    defaultLeftOffset.x = kLeftOffsetX + (wide ? kWideInset : 0);
}

void AppUIButton::RecalculateDefaultPosition() {
    const Ref<Camera> camera = defaultCamera;
    // Without a camera the last computed positions stay as they are.
    if (!camera) return;
    KeepClearOfWideSides(camera);
    const float k = camera->orthographicSize / kReferenceHeight;
    const Vector3 corner = buttonPosition == ButtonPosition::TopRight ? defaultRightOffset : defaultLeftOffset;
    const bool gallery = App::HasQuorvaneSettings() &&
                         ActiveSceneNameHas(App::QuorvaneSettings().scenesSettings.LettersGallerySceneName);
    // The depth is left unscaled. As z is later subtracted, -50 puts the button 50 beyond the
    // camera's z, and the gallery's -30 puts it 30 beyond.
    offset = {corner.x * k, corner.y * k, corner.z + (gallery ? kGalleryDepth : 0)};
    // With an orthographic size of 384, k is 0.5 and the right body parks at 500, 700. The puzzles
    // rise is added after this scaling, so it stays 500 at any camera size.
    buttonBodyHidePosition = {2 * buttonDefaultHidePosition.x * k, 2 * buttonDefaultHidePosition.y * k, 0};
    const SceneInfo* puzzles = QuorvaneSceneUtilities::QuorvaneScenes().Find(SceneName::Puzzles);
    if (puzzles && Scenes::Active().name == puzzles->SceneAssetName) buttonBodyHidePosition.y += kPuzzlesHideRise;
    // The anchor's own width and height are screen pixels; the screen may have changed since creation.
    const bool left = buttonPosition == ButtonPosition::TopLeft;
    screenAnchor.x = left ? 0 : static_cast<float>(Screen::Width());
    screenAnchor.y = static_cast<float>(Screen::Height());
    const Vector3 world = camera->ScreenToWorldPoint(screenAnchor);
    buttonUIControllerDefaultPosition = {world.x + offset.x, world.y + offset.y,
                                         camera->transform->Position().z - offset.z};
}

void AppUIButton::RemoveButtonFromScreen() {
    RecalculateDefaultPosition();
    // The collider sits on the root, which does not move with the body, so left enabled it would
    // still take touches at the empty corner.
    if (boxCollider) boxCollider->SetEnabled(false);
    if (buttonBody) buttonBody->transform->SetLocalPosition(buttonBodyHidePosition);
}

void AppUIButton::LateUpdate() {
    if (!Camera::Main() || !isAutoBehavior) return;
    // The main camera is adopted only when none was set, and then kept.
    if (!defaultCamera) defaultCamera = Camera::Main();
    const float k = defaultCamera->orthographicSize / kReferenceHeight;
    if (buttonBody) buttonBody->transform->SetLocalScale({buttonScaleCoefficient * k, buttonScaleCoefficient * k, 1});
    if (boxCollider && buttonRenderer) {
        const Vector3 size = buttonRenderer->WorldBounds().Size();
        boxCollider->size = {size.x, size.y, 1};
        // The root marks the face's top left corner, so the box is centred half a width right and
        // half a height down: 180 by 190 gives 90, -95.
        boxCollider->center = {size.x / 2, -size.y / 2, 0};
    }
    RecalculateDefaultPosition();
    transform->SetPosition(buttonUIControllerDefaultPosition);
}

// Parks the body at once, then again when the delay ends, since the camera may have changed
// meanwhile. The button is idle and touchable only after the slide completes.
void AppUIButton::ShowButton(float delay) {
    RemoveButtonFromScreen();
    isIdle = false;
    if (!buttonBody) return;
    Tweens::LocalMove(buttonBody->transform, buttonBodyDefaultPosition, kShowSeconds)
        .SetDelay(delay)
        .SetEase(Ease::OutBack, kShowOvershoot)
        .OnStart([this] { RemoveButtonFromScreen(); })
        .OnComplete([this] {
            isIdle = true;
            if (boxCollider) boxCollider->SetEnabled(true);
        });
}

// The button stays touchable through the delay and loses its collider as the slide starts. On
// completion the body is parked afresh for the camera of that moment.
void AppUIButton::HideButton(float delay) {
    if (!buttonBody) return;
    Tweens::LocalMove(buttonBody->transform, buttonBodyHidePosition, kHideSeconds)
        .SetDelay(delay)
        .SetEase(Ease::InCirc)
        .OnStart([this] {
            isIdle = false;
            if (boxCollider) boxCollider->SetEnabled(false);
        })
        .OnComplete([this] { RemoveButtonFromScreen(); });
}

// Measured from the pinned place, not the current one, so repeated calls do not add up. On a wide
// main camera -300 moves it by -200. LateUpdate rewrites this same position while isAutoBehavior
// is on, so the move lasts only with that off.
void AppUIButton::ButtonToCustomOffset(float xOffset) {
    RecalculateDefaultPosition();
    const Ref<Camera> camera = Camera::Main();
    const float wide = camera && camera->Aspect() >= kWideAspect ? kPanelWideShift : 0;
    const Vector3 to{buttonUIControllerDefaultPosition.x + xOffset + wide, buttonUIControllerDefaultPosition.y,
                     buttonUIControllerDefaultPosition.z};
    Tweens::Move(transform, to, kPanelSeconds);
}

void AppUIButton::SetState(buttonState state) {
    const bool pressed = state == buttonState::pressed;
    if (pressed) Sounds::PlayClick();
    // Multiplies startScale, never the current scale, so repeated presses do not shrink the button
    // further.
    const float factor = pressed ? (isInCenter ? 1.4f : 0.9f) : (isInCenter ? 1.5f : 1);
    transform->SetLocalScale({startScale.x * factor, startScale.y * factor, startScale.z});
}

void AppUIButton::Press() {
    // Listeners hear of the click before the button's own hook runs.
    Clicked.Raise(*this, AppUIButtonClickedEventArgs(buttonType));
    ButtonPressed();
}

void AppUIButton::OnUiPointerClick(const PointerEvent&) {
    Press();
    // The interface events handled here include no pointer up, so the click itself must restore
    // the look.
    SetState(buttonState::unpressed);
}

void AppUIShieldingButton::OnPointerEnter() { AppUIInputShield::Block(true); }
void AppUIShieldingButton::OnPointerExit() { AppUIInputShield::Block(false); }

namespace AppUIInputShield {

void Register(std::string sceneName, std::function<void(bool blocked)> block) {
    // A second registration under the same scene name replaces the first.
    Shields()[std::move(sceneName)] = std::move(block);
}

void Unregister(const std::string& sceneName) { Shields().erase(sceneName); }

void Block(bool blocked) {
    const auto shield = Shields().find(Scenes::Active().name);
    // Calling an empty std::function throws, so an entry registered with one is passed over.
    if (shield != Shields().end() && shield->second) shield->second(blocked);
}

}  // namespace AppUIInputShield

void AppUIAnchorForDrawing::Describe(Type<AppUIAnchorForDrawing>& type) {
    type.Field("drawContainerRect", &AppUIAnchorForDrawing::drawContainerRect)
        .Field("guiCamera", &AppUIAnchorForDrawing::guiCamera)
        .Field("isPalletShowed", &AppUIAnchorForDrawing::isPalletShowed)
        .Method("ShowPanel", &AppUIAnchorForDrawing::ShowPanel)
        .Method("HidePanel", &AppUIAnchorForDrawing::HidePanel);
}

void AppUIAnchorForDrawing::Start() {
    // With no overlay running, this and the panel calls below skip the controller; the panel flag
    // still changes.
    if (AppUIController::HasInstance()) AppUIController::instance()->ChangeDefaultCamera(guiCamera);
}

void AppUIAnchorForDrawing::ShowPanel() {
    if (AppUIController::HasInstance()) AppUIController::instance()->DrawAbcPalletteShowed();
    ::Engine::Log::Info("SHOWPANEL");
    isPalletShowed = true;
}

void AppUIAnchorForDrawing::HidePanel() {
    if (AppUIController::HasInstance()) AppUIController::instance()->DrawAbcPalleteHided();
    ::Engine::Log::Info("HIDEPANEL");
    isPalletShowed = false;
}

bool IsPointerOnAppUIButton(const Camera& camera) {
    const auto onButton = [](const Ref<Transform>& hit) {
        return hit && hit->sceneObject->GetComponentInChildren<AppUIButton>(true);
    };
    const Ray ray = camera.ScreenPointToRay(Input::MousePosition());
    const Vector3 back = -ray.direction;
    // This cast yields a single hit, so when it is no button the search goes on in space, where
    // every object along the ray is tried and a button behind another object still counts.
    if (const auto hit = Physics2D::Raycast(Vector2(ray.origin.x, ray.origin.y), Vector2(back.x, back.y))) {
        if (onButton(hit->transform)) return true;
    }
    return std::ranges::any_of(Physics::RaycastAll(ray),
                               [&](const RaycastHit& hit) { return onButton(hit.transform); });
}

}  // namespace Zelk::Quorvane
