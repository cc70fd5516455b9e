#pragma once

// The pointer of the older toolkit layers. Once a frame it reads the mouse or one chosen finger into a small
// mouse-like state, finds the object under it through the cameras, and tells objects what the pointer does to them by
// messages such as "OnMouseDownMT". A behaviour hears one by describing a method of that name.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/legacy/input/menu_navigator.h"

namespace Zelk::ToolKit {

/// Which finger the pointer follows.
enum class TrackingMode {
    /// The engine's own mouse, which stands for the first finger.
    Engine = 0,
    /// A finger that is down already, else a new one.
    Any = 1,
    /// The newest finger when tracking starts, until it lifts.
    First = 2,
    /// Like `First`, but a finger that begins later takes over.
    Last = 3,
};

/// When the `Last` mode may switch fingers.
enum class SwitchingCondition { Always = 0, NotWhileDrag = 1, OnCollider = 2 };

enum class RaycastPreference { Closest = 0, Collider2D = 1, Collider3D = 2 };

/// One button of the pointer during one refresh.
struct MouseButtonState {
    std::string Name;
    bool IsHeld = false;
    /// Went down, or up, in this refresh.
    bool IsDown = false;
    bool IsUp = false;

    /// Copies that mouse button of the device.
    void Read(int button);
    void Press();
    void Unpress();
};

/// Finds the object under a screen point, trying the cameras from the one drawn last.
class RaycastUtility {
public:
    /// Answer none while the pointer or a finger is over an interface element.
    bool CheckTouchOverUI = false;
    RaycastPreference Preference = RaycastPreference::Closest;

    Ref<SceneObject> Raycast(Vector3 screenPosition);

private:
    Ref<SceneObject> CastThrough(const Camera& camera, Vector3 screenPosition) const;

    /// Kept between casts, so that a cast allocates nothing.
    std::vector<Ref<Camera>> cameras_;
};

/// Sends the pointer's messages.
namespace MessageUtility {

/// Calls the method of that name on every behaviour of that one object, if it is alive. Nobody need answer.
void Send(Ref<SceneObject> target, std::string_view message);
/// On the message bus, to whoever listens under the name.
void Broadcast(std::string_view eventType, Ref<SceneObject> first, Ref<SceneObject> second);

}  // namespace MessageUtility

/// The one instance only receives the frame's calls; all state is static and lives as long as the process. Whichever
/// comes first in a frame (its fixed or frame hook, or any accessor that refreshes) does that frame's work.
class InputMT final : public BehaviourSingleton<InputMT> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{
        .OnlyActive = true, .AutoCreate = true, .KeepAcrossSceneLoads = true};

    static constexpr const char* MouseEnterName = "OnMouseEnterMT";
    static constexpr const char* MouseOverName = "OnMouseOverMT";
    static constexpr const char* MouseExitName = "OnMouseExitMT";
    static constexpr const char* MouseDownName = "OnMouseDownMT";
    static constexpr const char* MouseDragName = "OnMouseDragMT";
    static constexpr const char* MouseUpAsButtonName = "OnMouseUpAsButtonMT";
    static constexpr const char* MouseUpName = "OnMouseUpMT";
    static constexpr const char* MouseNavigateLeftName = "OnMouseNavigateLeftMT";
    static constexpr const char* MouseNavigateRightName = "OnMouseNavigateRightMT";
    static constexpr const char* MouseNavigateDownName = "OnMouseNavigateDownMT";
    static constexpr const char* MouseNavigateUpName = "OnMouseNavigateUpMT";
    /// Both go on the bus at every change of the highlighted object, the misspelt one first, which older listeners
    /// still use.
    static constexpr const char* HighlightChangeNameOld = "OnHightlightChange";
    static constexpr const char* HighlightChangeName = "OnHighlightChange";

    /// Radians.
    static constexpr float kDefaultTouchAltitude = 1.5707964f;

    static void Describe(Type<InputMT>& type);

    // These refresh first.

    /// In screen pixels from the bottom left; z is 0.
    static Vector3 mousePosition();
    static float touchPressure();
    /// Whether the device tells how hard a touch presses.
    static bool TouchPressureSupported();
    static float touchAltitude();
    static float touchAzimuth();
    /// False for a button other than 0, 1 and 2.
    static bool GetMouseButton(int buttonIndex);
    static bool GetMouseButtonDown(int buttonIndex);
    static bool GetMouseButtonUp(int buttonIndex);

    /// Any of the three; refreshing only when asked to.
    static bool GetMouseButton(bool update);
    /// Only when no button was held before.
    static bool GetMouseButtonDown(bool update);
    /// Only when none is held now.
    static bool GetMouseButtonUp(bool update);
    [[deprecated("Use GetMouseButton(false) instead")]] static bool _GetMouseButton() { return GetMouseButton(false); }
    [[deprecated("Use GetMouseButtonDown(false) instead")]] static bool _GetMouseButtonDown() {
        return GetMouseButtonDown(false);
    }
    [[deprecated("Use GetMouseButtonUp(false) instead")]] static bool _GetMouseButtonUp() {
        return GetMouseButtonUp(false);
    }

    static void AddMenu(Ref<InputMTMenu> menu);

    // These do not refresh.

    static void RemoveMenu(Ref<InputMTMenu> menu);
    /// The object that took the last press; it gets the drag and release messages. Clearing it while a button is held
    /// stops them, so the pressed object gets no up message.
    static Ref<SceneObject> DragObject() { return state().dragObject; }
    static void SetDragObject(Ref<SceneObject> object) { state().dragObject = object; }
    static TrackingMode trackingMode() { return state().trackingMode; }
    static void SetTrackingMode(TrackingMode mode) { state().trackingMode = mode; }
    static SwitchingCondition switchingCondition() { return state().switchingCondition; }
    static void SetSwitchingCondition(SwitchingCondition condition) { state().switchingCondition = condition; }
    static RaycastPreference raycastPreference() { return state().raycastUtility.Preference; }
    static void SetRaycastPreference(RaycastPreference preference) { state().raycastUtility.Preference = preference; }
    static bool IsCheckTouchOverUI() { return state().raycastUtility.CheckTouchOverUI; }
    static void SetIsCheckTouchOverUI(bool check) { state().raycastUtility.CheckTouchOverUI = check; }
    /// The object under the pointer after the last refresh.
    static Ref<SceneObject> HighlightedObject() { return state().previousHitObject; }
    static MenuNavigator& Navigator() { return state().menuNavigator; }

    /// Has the instance made whenever the app state starts the touch input. The module runs it once, after the first
    /// scene has loaded.
    static void AddToInitialization();

private:
    struct State {
        int frameCount = 0;
        int lastFrame = -1;
        bool isTracking = false;
        int trackingID = -1;
        Ref<SceneObject> previousHitObject;
        Ref<SceneObject> dragObject;
        Vector3 currentMousePosition;
        std::array<MouseButtonState, 3> mouseButtonStates{{{"Left"}, {"Right"}, {"Middle"}}};
        float defaultTouchPressure = 1;
        float defaultTouchAltitude = kDefaultTouchAltitude;
        float defaultTouchAzimuth = 0;
        float currentTouchPressure = 1;
        float currentTouchAltitude = kDefaultTouchAltitude;
        float currentTouchAzimuth = 0;
        int heldButtonsCount = 0;
        int previousHeldButtonsCount = 0;
        bool resetTracking = false;
        bool mouseActivityDetected = false;
        RaycastUtility raycastUtility;
        MenuNavigator menuNavigator;
        bool isInitialized = false;
        TrackingMode trackingMode = TrackingMode::Last;
        SwitchingCondition switchingCondition = SwitchingCondition::OnCollider;
    };
    static State& state();

    /// Before every other behaviour's hook, so that all of them see this frame's pointer.
    int ExecutionOrder() const override { return -32000; }
    void Start() override;
    void FixedUpdate() override { RefreshFromHook(); }
    void Update() override;
    Task EndFrameRoutine();
    void RefreshFromHook();

    static void Initialize();
    static void Refresh();
    static void RefreshMouseState();
    static void ProcessMouse();
    static void ProcessTouches();
    static void StartTracking();
    /// The last finger that began, and the first that is down already.
    static void FindTouches(const Touch*& newest, const Touch*& resting);
    static void TrackLastTouch();
    static void TrackTouches();
    static bool TrackTouch(const Touch& touch);
    static void ResetTrackingState();
    static void RefreshMouseEvents(Ref<SceneObject> hit);
    static int CountHeldButtons();
    static void OnMenuInteraction(Ref<SceneObject> button, const Bounds& bounds, bool isPressed, bool isReleased);
    static void OnMenuNavigation(Ref<SceneObject> button, int xDirection, int yDirection);
    /// For desktop debug builds: the wheel with Control changes the pressure, with Shift the altitude.
    static void EmulatePressureAndAngle();
};

}  // namespace Zelk::ToolKit
