/*
 * Turns the mouse or one followed finger into a three-button pointer and reports what it does to
 * scene objects. Refresh does the work once per frame count: it reads the device, lets the current
 * menu act, picks the object under the pointer and sends the messages. Hooks and most accessors
 * all go through Refresh, and the first to arrive does the frame's work while the rest read its
 * result from one static state. The count moves on at the end of each frame, in a routine that
 * Start sets going. In that state, the previous hit object drives enter and exit, and the drag
 * object ties a press to its drags and release.
 */
#include "toolkit/legacy/input/input_mt.h"

#include <algorithm>

#include "engine/base/math/scalar.h"
#include "engine/base/messages/message_bus.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "engine/services/device.h"
#include "engine/ui/event_system.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

// Must equal the size of mouseButtonStates in State, since this bound guards the indexing into
// that array.
constexpr int kButtonCount = 3;
constexpr float kMaxTouchPressure = 2;
/// Of a notch of the wheel, for the debug aid.
constexpr float kWheelStep = 0.1f;

bool IsValidButton(int index) { return index >= 0 && index < kButtonCount; }

/// Engine identity, where a destroyed object counts as none.
bool SameObject(const Ref<SceneObject>& first, const Ref<SceneObject>& second) {
    // Once either side is none, the two are equal only if both are; SameAs is asked only about two
    // live objects.
    if (!first || !second) return !first && !second;
    return first.SameAs(second);
}

// Id 0 is asked about even when no finger is down; after that one finger over the interface is
// enough.
bool PointerOverUi() {
    if (EventSystem::IsPointerOverUi(0)) return true;
    return std::ranges::any_of(Input::Touches(),
                               [](const Touch& touch) { return EventSystem::IsPointerOverUi(touch.fingerId); });
}

}  // namespace

void MouseButtonState::Read(int button) {
    IsHeld = Input::GetMouseButton(button);
    IsDown = Input::GetMouseButtonDown(button);
    IsUp = Input::GetMouseButtonUp(button);
}

// IsDown has to be worked out before IsHeld is overwritten. Called in two refreshes running, it
// gives down and held in the first and only held in the second.
void MouseButtonState::Press() {
    IsDown = !IsHeld;
    IsHeld = true;
    IsUp = false;
}

// The mirror of Press: IsUp is true just in the first call after a held state, so calling this in
// every idle refresh does no harm.
void MouseButtonState::Unpress() {
    IsUp = IsHeld;
    IsHeld = false;
    IsDown = false;
}

Ref<SceneObject> RaycastUtility::Raycast(Vector3 screenPosition) {
    if (CheckTouchOverUI && PointerOverUi()) return nullptr;

    Camera::All(cameras_);
    // Drops cameras that cannot have drawn the pixel under the pointer: disabled ones, those that
    // render into a texture, and those whose screen area lies elsewhere.
    std::erase_if(cameras_, [screenPosition](const Ref<Camera>& camera) {
        return !camera->IsActiveAndEnabled() || camera->targetTexture ||
               !camera->PixelRect().Contains(screenPosition.XY());
    });
    // By rising depth, so from the back; equal depths may come in any order.
    for (auto each = cameras_.rbegin(); each != cameras_.rend(); ++each) {
        const Camera& camera = **each;
        if (const Ref<SceneObject> hit = CastThrough(camera, screenPosition)) return hit;
        // A camera that clears its picture hides those drawn before it.
        if (camera.clearMode == ClearMode::SolidColor) return nullptr;
    }
    return nullptr;
}

Ref<SceneObject> RaycastUtility::CastThrough(const Camera& camera, Vector3 screenPosition) const {
    const Ray ray = camera.ScreenPointToRay(screenPosition);
    // Only layers that this camera draws and the default physics mask allows can be hit, so an
    // object the camera leaves out does not catch the pointer through it.
    const int mask = camera.cullingMask & Physics::kDefaultMask;
    const std::optional<RaycastHit> hit3D = Physics::Raycast(ray, Math::kInfinity, mask);
    const std::optional<RaycastHit> hit2D = Physics2D::GetRayIntersection(ray, Math::kInfinity, mask);
    const Ref<SceneObject> object3D = hit3D ? hit3D->sceneObject : nullptr;
    const Ref<SceneObject> object2D = hit2D ? hit2D->sceneObject : nullptr;
    // A lone hit wins whatever the Preference says; the preference only settles a case where both
    // kinds were hit.
    if (!object2D) return object3D;
    if (!object3D) return object2D;
    switch (Preference) {
        case RaycastPreference::Collider2D: return object2D;
        case RaycastPreference::Collider3D: return object3D;
        case RaycastPreference::Closest: break;
    }
    // At equal distances the 3D object wins, because the comparison is strict.
    return hit2D->distance < hit3D->distance ? object2D : object3D;
}

void MessageUtility::Send(Ref<SceneObject> target, std::string_view message) {
    if (target) target->SendMessage(message, Receiver::Optional);
}

void MessageUtility::Broadcast(std::string_view eventType, Ref<SceneObject> first, Ref<SceneObject> second) {
    MessageBus::Broadcast(eventType, first, second);
}

void InputMT::Describe(Type<InputMT>& type) {}

// The state is built on first use, so the static accessors work before an instance exists.
InputMT::State& InputMT::state() {
    static State instance;
    return instance;
}

Vector3 InputMT::mousePosition() {
    Refresh();
    return state().currentMousePosition;
}

float InputMT::touchPressure() {
    Refresh();
    return state().currentTouchPressure;
}

bool InputMT::TouchPressureSupported() { return Input::TouchPressureSupported(); }

float InputMT::touchAltitude() {
    Refresh();
    return state().currentTouchAltitude;
}

float InputMT::touchAzimuth() {
    Refresh();
    return state().currentTouchAzimuth;
}

bool InputMT::GetMouseButton(int buttonIndex) {
    Refresh();
    return IsValidButton(buttonIndex) && state().mouseButtonStates[buttonIndex].IsHeld;
}

bool InputMT::GetMouseButtonDown(int buttonIndex) {
    Refresh();
    return IsValidButton(buttonIndex) && state().mouseButtonStates[buttonIndex].IsDown;
}

bool InputMT::GetMouseButtonUp(int buttonIndex) {
    Refresh();
    return IsValidButton(buttonIndex) && state().mouseButtonStates[buttonIndex].IsUp;
}

// The argument type picks the overload: GetMouseButton(0) asks for button 0, while
// GetMouseButton(false) asks for any button without refreshing.
bool InputMT::GetMouseButton(bool update) {
    if (update) Refresh();
    return std::ranges::any_of(state().mouseButtonStates, &MouseButtonState::IsHeld);
}

bool InputMT::GetMouseButtonDown(bool update) {
    if (update) Refresh();
    // The three buttons count as one press: if the left is held already and the right goes down,
    // this stays false.
    if (state().previousHeldButtonsCount != 0) return false;
    return std::ranges::any_of(state().mouseButtonStates, &MouseButtonState::IsDown);
}

bool InputMT::GetMouseButtonUp(bool update) {
    if (update) Refresh();
    // Counts the buttons as they are now instead of using heldButtonsCount, since a menu can
    // change button 0 after that number was taken.
    if (CountHeldButtons() != 0) return false;
    return std::ranges::any_of(state().mouseButtonStates, &MouseButtonState::IsUp);
}

void InputMT::AddMenu(Ref<InputMTMenu> menu) {
    // The frame's pointer work is done first, with the menus known so far, before the new one
    // joins.
    Refresh();
    state().menuNavigator.AddMenu(menu);
}

void InputMT::RemoveMenu(Ref<InputMTMenu> menu) { state().menuNavigator.RemoveMenu(menu); }

void InputMT::AddToInitialization() {
    AppState::InputMTInitialization().Add(Owner::RunLong(), [] { Instance(); });
}

void InputMT::Start() {
    // Without this routine frameCount would stay put, and Refresh would return early for good
    // after its first run.
    Run(EndFrameRoutine());
    // Until a mouse or finger gives a position, the pointer sits mid-screen, at (960, 540) on a
    // 1920 by 1080 screen.
    state().currentMousePosition = Vector3(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0);
    state().menuNavigator.Initialize();
}

void InputMT::Update() {
    // Comes before the refresh so that a default changed by the wheel can already count in this
    // frame.
    if (Services::Device().IsDebugBuild()) EmulatePressureAndAngle();
    RefreshFromHook();
}

Task InputMT::EndFrameRoutine() {
    while (true) {
        co_await EndOfFrame();
        ++state().frameCount;
    }
}

void InputMT::RefreshFromHook() {
    // Only the singleton's own hooks drive the pointer; a second instance does nothing here.
    if (Instance().SameAs(Handle(this))) Refresh();
}

void InputMT::Initialize() {
    State& s = state();
    s.isInitialized = true;
    s.menuNavigator.OnInteraction.Add(Owner::RunLong(), &InputMT::OnMenuInteraction);
    s.menuNavigator.OnNavigation.Add(Owner::RunLong(), &InputMT::OnMenuNavigation);
}

void InputMT::Refresh() {
    State& s = state();
    if (s.frameCount == s.lastFrame) return;
    // Marked before the work begins, because the messages sent below may reach code that asks for
    // the pointer again. Such a nested call then returns at once instead of starting a second
    // round.
    s.lastFrame = s.frameCount;
    if (!s.isInitialized) Initialize();

    RefreshMouseState();

    const Ref<InputMTMenu> menu = s.menuNavigator.FindMenu();
    // Follows the device reading, so that a press the menu reports here through OnMenuInteraction
    // overrides what the fingers left in button 0.
    s.menuNavigator.RefreshMenu(menu, s.dragObject);

    Ref<SceneObject> hit;
    // A pointer in use is looked up through the cameras. Without one the menu's selection counts
    // as hit, and with no menu either the last object stays highlighted, for instance after a
    // finger has lifted.
    if (s.mouseActivityDetected) {
        hit = s.raycastUtility.Raycast(s.currentMousePosition);
    } else if (menu) {
        hit = menu->Selected;
    } else {
        hit = s.previousHitObject;
    }
    // Keeps the menu's selection in step with the pointer; a cast that hits nothing clears it.
    if (menu) menu->Selected = hit;
    RefreshMouseEvents(hit);
}

void InputMT::RefreshMouseState() {
    State& s = state();
    Input::SetSimulateMouseWithTouches(s.trackingMode == TrackingMode::Engine);
    s.resetTracking = false;
    s.mouseActivityDetected = false;
    // The engine shows a real mouse's left button as a finger too; only a real mouse takes the mouse path.
    if (Input::IsRealMouseHeld() || s.trackingMode == TrackingMode::Engine) {
        ProcessMouse();
    } else {
        ProcessTouches();
    }
    // The old count has to move over before the new one is taken, as GetMouseButtonDown relies on
    // it to tell a first press from an added one.
    s.previousHeldButtonsCount = s.heldButtonsCount;
    s.heldButtonsCount = CountHeldButtons();
}

void InputMT::ProcessMouse() {
    State& s = state();
    s.currentMousePosition = Input::MousePosition();
    s.mouseActivityDetected = true;
    for (int button = 0; button < kButtonCount; ++button) s.mouseButtonStates[button].Read(button);
    s.currentTouchPressure = s.defaultTouchPressure;
    s.currentTouchAltitude = s.defaultTouchAltitude;
    s.currentTouchAzimuth = s.defaultTouchAzimuth;
    // Forgets the followed finger, so that touch input begins with a new choice once the mouse
    // path is left.
    s.isTracking = false;
    s.trackingID = -1;
}

void InputMT::ProcessTouches() {
    State& s = state();
    if (Input::TouchCount() == 0) {
        s.isTracking = false;
        s.trackingID = -1;
    } else if (!s.isTracking) {
        StartTracking();
    } else if (s.trackingMode == TrackingMode::Last) {
        TrackLastTouch();
    }
    if (s.isTracking && !s.resetTracking) TrackTouches();
    // A second test rather than an else, since TrackTouches may just have dropped a lifted finger.
    // The button then goes up in the same refresh, not one later.
    if (!s.isTracking || s.resetTracking) ResetTrackingState();
    // Fingers drive button 0 alone.
    s.mouseButtonStates[1].Unpress();
    s.mouseButtonStates[2].Unpress();
}

// Lifted fingers are skipped. Of several that began together the last in the list is newest, while
// the first one already down is resting; either may stay null.
void InputMT::FindTouches(const Touch*& newest, const Touch*& resting) {
    newest = nullptr;
    resting = nullptr;
    for (const Touch& touch : Input::Touches()) {
        if (touch.IsLifted()) continue;
        if (touch.phase == TouchPhase::Began) {
            newest = &touch;
        } else if (!resting) {
            resting = &touch;
        }
    }
}

void InputMT::StartTracking() {
    State& s = state();
    const Touch* newest = nullptr;
    const Touch* resting = nullptr;
    FindTouches(newest, resting);
    // Only the any mode takes up a finger that is down already.
    const Touch* followed = s.trackingMode == TrackingMode::Any && resting ? resting : newest;
    if (!followed) return;
    s.isTracking = true;
    s.trackingID = followed->fingerId;
}

void InputMT::TrackLastTouch() {
    State& s = state();
    if (s.switchingCondition == SwitchingCondition::NotWhileDrag && s.dragObject) return;
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // A new finger over empty space does not take the pointer from the one being followed.
        if (s.switchingCondition == SwitchingCondition::OnCollider &&
            !s.raycastUtility.Raycast(Vector3(touch.position.x, touch.position.y, 0))) {
            continue;
        }
        s.isTracking = true;
        s.trackingID = touch.fingerId;
        // Button 0 goes up in this refresh and is pressed by the new finger in the next, so the
        // old press is closed before another begins. With several new fingers the last that
        // qualifies wins.
        s.resetTracking = true;
    }
}

void InputMT::TrackTouches() {
    State& s = state();
    for (const Touch& touch : Input::Touches()) {
        if (touch.fingerId != s.trackingID) continue;
        // Set for a lifting finger too, so that the object under the point of release is looked up
        // and a click can be told from a drag away.
        s.mouseActivityDetected = true;
        if (!TrackTouch(touch)) {
            s.isTracking = false;
            s.trackingID = -1;
            break;
        }
    }
    if (s.isTracking) s.mouseButtonStates[0].Press();
}

bool InputMT::TrackTouch(const Touch& touch) {
    State& s = state();
    s.currentMousePosition = Vector3(touch.position.x, touch.position.y, 0);
    // A device that measures pressure gives it; the angle of a finger is not known.
    s.currentTouchPressure = Input::TouchPressureSupported() ? touch.pressure : s.defaultTouchPressure;
    s.currentTouchAltitude = s.defaultTouchAltitude;
    s.currentTouchAzimuth = s.defaultTouchAzimuth;
    return !touch.IsLifted();
}

// The position is left alone, so the pointer stays where the finger was last seen.
void InputMT::ResetTrackingState() {
    State& s = state();
    s.mouseButtonStates[0].Unpress();
    s.currentTouchPressure = s.defaultTouchPressure;
    s.currentTouchAltitude = s.defaultTouchAltitude;
    s.currentTouchAzimuth = s.defaultTouchAzimuth;
}

void InputMT::RefreshMouseEvents(Ref<SceneObject> hit) {
    State& s = state();
    // A handle to a destroyed object is swapped for a plain none before it can be stored or
    // compared.
    if (!hit) hit = nullptr;

    if (!SameObject(s.previousHitObject, hit)) {
        MessageUtility::Send(s.previousHitObject, MouseExitName);
        MessageUtility::Send(hit, MouseEnterName);
        MessageUtility::Broadcast(HighlightChangeNameOld, s.previousHitObject, hit);
        MessageUtility::Broadcast(HighlightChangeName, s.previousHitObject, hit);
        // Stored after the messages, so a receiver that reads HighlightedObject during them still
        // sees the old object.
        s.previousHitObject = hit;
    }

    if (hit) {
        MessageUtility::Send(hit, MouseOverName);
        // A press over empty space sets no drag object, so nothing gets drag or release messages
        // for it.
        if (GetMouseButtonDown(false)) {
            s.dragObject = hit;
            MessageUtility::Send(s.dragObject, MouseDownName);
        }
    }

    if (!s.dragObject) {
        s.dragObject = nullptr;
        return;
    }
    // Also true in the refresh of the press itself, so the down message is followed at once by a
    // first drag message.
    if (!GetMouseButtonUp(false) && GetMouseButton(false)) {
        MessageUtility::Send(s.dragObject, MouseDragName);
        return;
    }
    // The release: a click only if it ends where it began, and not on a finger that took over.
    const Ref<SceneObject> released = std::exchange(s.dragObject, nullptr);
    if (SameObject(released, hit) && !s.resetTracking) MessageUtility::Send(released, MouseUpAsButtonName);
    MessageUtility::Send(released, MouseUpName);
}

int InputMT::CountHeldButtons() {
    return static_cast<int>(std::ranges::count_if(state().mouseButtonStates, &MouseButtonState::IsHeld));
}

void InputMT::OnMenuInteraction(Ref<SceneObject> button, const Bounds& bounds, bool isPressed, bool isReleased) {
    State& s = state();
    // Makes Refresh take the menu's selected object instead of casting through the cameras at the
    // button's centre.
    s.mouseActivityDetected = false;
    s.currentMousePosition = Vector3(bounds.center.x, bounds.center.y, 0);
    MouseButtonState& left = s.mouseButtonStates[0];
    if (isPressed && isReleased) {
        // A tap within one refresh. As the button still counts as held, GetMouseButtonUp(false) is
        // false and only down and drag go out now; with no finger down, the next Unpress turns it
        // into the release.
        left.IsDown = true;
        left.IsHeld = true;
        left.IsUp = true;
    } else if (isPressed) {
        left.Press();
    } else if (isReleased) {
        left.Unpress();
    }
}

// The axes are independent: (-1, 1) sends left and then up, and a 0 sends nothing for its axis.
void InputMT::OnMenuNavigation(Ref<SceneObject> button, int xDirection, int yDirection) {
    if (xDirection < 0) MessageUtility::Send(button, MouseNavigateLeftName);
    if (xDirection > 0) MessageUtility::Send(button, MouseNavigateRightName);
    if (yDirection < 0) MessageUtility::Send(button, MouseNavigateDownName);
    if (yDirection > 0) MessageUtility::Send(button, MouseNavigateUpName);
}

void InputMT::EmulatePressureAndAngle() {
    State& s = state();
    const float wheel = Input::MouseScrollDelta().y;
    if (wheel == 0) return;
    const float step = wheel * kWheelStep;
    if (Input::GetKey(Key::Control)) {
        // Changes the default, which the pointer takes over when it is next read or reset. From 1,
        // a wheel movement of 3 gives 1.3, and the value stops at 2.
        s.defaultTouchPressure = Math::Clamp(s.defaultTouchPressure + step, 0.f, kMaxTouchPressure);
        Log::Info("touchPressure = " + std::to_string(s.defaultTouchPressure));
    }
    if (Input::GetKey(Key::Shift)) {
        // The upper limit is also the starting value, so the altitude can only be lowered from
        // there and brought back.
        s.defaultTouchAltitude = Math::Clamp(s.defaultTouchAltitude + step, 0.f, kDefaultTouchAltitude);
        Log::Info("touchAltitude = " + std::to_string(s.defaultTouchAltitude));
    }
}

}  // namespace Zelk::ToolKit
