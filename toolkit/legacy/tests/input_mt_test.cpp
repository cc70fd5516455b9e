/*
 * Checks the pointer input that turns fingers and mouse buttons into messages for the object under
 * the pointer. Most steps feed some input, let a frame run and compare what the witnesses on the
 * targets wrote down, in its exact order. A probe reads the accessors during the frame and keeps
 * what it saw, since those values belong to that frame. The tests go from a plain click through
 * the rules for several fingers to the mouse, the bus, the choice among cameras and colliders, and
 * the start of the input itself.
 */
#include "toolkit/legacy/input/input_mt.h"

#include <array>

#include "engine/base/messages/message_bus.h"
#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

/// Writes down the pointer messages that its object hears.
class Witness final : public Behaviour {
public:
    std::string* heard = nullptr;

    static void Describe(Type<Witness>& type) {
        type.Method("OnMouseEnterMT", &Witness::Enter)
            .Method("OnMouseOverMT", &Witness::Over)
            .Method("OnMouseExitMT", &Witness::Exit)
            .Method("OnMouseDownMT", &Witness::Down)
            .Method("OnMouseDragMT", &Witness::Drag)
            .Method("OnMouseUpAsButtonMT", &Witness::Click)
            .Method("OnMouseUpMT", &Witness::Up);
    }

private:
    // Dereferences heard, so it must be set before the first message. A press on A adds "A.down ",
    // with a closing space that the expected texts carry too.
    void Note(const char* message) { *heard += Name() + "." + message + " "; }
    void Enter() { Note("enter"); }
    void Over() { Note("over"); }
    void Exit() { Note("exit"); }
    void Down() { Note("down"); }
    void Drag() { Note("drag"); }
    void Click() { Note("click"); }
    void Up() { Note("up"); }
};

/// What behaviours saw of the pointer in the last frame. Reading it between frames would be a refresh of its own.
struct Seen {
    Vector3 position;
    std::array<bool, 3> held{};
    std::array<bool, 3> down{};
    std::array<bool, 3> up{};
    bool anyDown = false;
};

/// Reads each accessor in every frame, many of them refreshing, after the input's own hook.
class Probe final : public Behaviour {
public:
    Seen seen;

private:
    void Update() override {
        seen.position = InputMT::mousePosition();
        for (int button = 0; button < 3; ++button) {
            seen.held[button] = InputMT::GetMouseButton(button);
            seen.down[button] = InputMT::GetMouseButtonDown(button);
            seen.up[button] = InputMT::GetMouseButtonUp(button);
        }
        seen.anyDown = InputMT::GetMouseButtonDown(true);
    }
};

class InputMTTest : public EngineTest {
protected:
    InputMTTest() { InputMT::Instance(); }

    const Seen& Saw() const { return probe_->seen; }
    static Vector3 Flat(Vector2 point) { return {point.x, point.y, 0}; }

    static Ref<Camera> AddCamera(std::string name = "Camera") {
        const Ref<Camera> camera = SceneObject::Create(std::move(name))->AddComponent<Camera>();
        camera->transform->SetPosition({0, 0, -10});
        return camera;
    }

    template <class Shape = BoxCollider>
    Ref<SceneObject> AddTarget(std::string name, Vector3 position) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->transform->SetPosition(position);
        object->AddComponent<Shape>();
        object->AddComponent<Witness>()->heard = &heard_;
        return object;
    }

    // Returns what was heard and empties it, so an expectation covers only what came since the
    // last call. A bare call throws away what a test does not look at.
    std::string Heard() { return std::exchange(heard_, {}); }
    static Vector2 At(float x, float y = 0) { return Fingers::ScreenPoint(Vector3(x, y)); }

    Ref<Camera> camera_ = AddCamera();
    Ref<SceneObject> a_ = AddTarget("A", {0, 0, 0});
    Ref<SceneObject> b_ = AddTarget<CircleCollider2D>("B", {3, 0, 0});
    /// Nothing lies there.
    Vector2 empty_ = At(-4);
    Ref<Probe> probe_ = SceneObject::Create("Probe")->AddComponent<Probe>();

private:
    // Declared last, so it is constructed after the targets that were given its address. Until
    // then they may only keep the pointer, not write through it.
    std::string heard_;
};

// The probe reads the refreshing accessors a dozen times a frame; the messages still go out once.
TEST_F(InputMTTest, AClickSendsEachMessageOnceInItsFrame) {
    // Fingers::Down runs a frame itself, as the messages heard right after it show.
    Fingers::Down(At(0));
    EXPECT_EQ(Heard(), "A.enter A.over A.down A.drag ");
    EXPECT_TRUE(Saw().down[0] && Saw().held[0] && Saw().anyDown);
    EXPECT_EQ(InputMT::DragObject(), a_);
    Step();
    EXPECT_EQ(Heard(), "A.over A.drag ");
    EXPECT_FALSE(Saw().down[0]);
    Fingers::Up();
    // The release frame sends no drag, and the click goes out before the up.
    EXPECT_EQ(Heard(), "A.over A.click A.up ");
    EXPECT_TRUE(Saw().up[0] && !Saw().held[0]);
    EXPECT_FALSE(InputMT::DragObject());

    // The object last under the finger stays highlighted.
    Step(3);
    EXPECT_EQ(Heard(), "A.over A.over A.over ");
    EXPECT_EQ(InputMT::HighlightedObject(), a_);
    EXPECT_EQ(Saw().position, Flat(At(0)));
}

TEST_F(InputMTTest, ReleasingElsewhereIsNoClick) {
    Fingers::Down(At(0));
    Heard();
    Fingers::Move(At(3));
    // The drag stays with A, where the press was, while enter and over follow the pointer to B.
    EXPECT_EQ(Heard(), "A.exit B.enter B.over A.drag ");
    Fingers::Up();
    EXPECT_EQ(Heard(), "B.over A.up ");
    Fingers::Down(empty_);
    EXPECT_EQ(Heard(), "B.exit ");
    EXPECT_FALSE(InputMT::DragObject());
}

TEST_F(InputMTTest, ASecondFingerOnAColliderTakesOverInTheLastMode) {
    Fingers::Down(At(0), 0);
    Heard();
    // No tracking mode is set, so this takeover is the default behaviour.
    Fingers::Down(At(3), 1);
    // The takeover releases without moving the pointer, and the next refresh presses at the new finger.
    EXPECT_EQ(Heard(), "A.over A.up ");
    Step();
    EXPECT_EQ(Heard(), "A.exit B.enter B.over B.down B.drag ");
    Fingers::Up(1);
    EXPECT_EQ(Heard(), "B.over B.click B.up ");

    // The first finger is still down, but it began long ago and is not followed again.
    Fingers::Move(At(0.2f), 0);
    EXPECT_EQ(Heard(), "B.over ");
}

TEST_F(InputMTTest, TheSwitchingConditionLimitsTheTakeover) {
    Fingers::Down(At(0), 0);
    Heard();
    Fingers::Down(empty_, 1);
    EXPECT_EQ(Heard(), "A.over A.drag ") << "empty space takes nothing over";
    Fingers::Up(1);
    Heard();

    InputMT::SetSwitchingCondition(SwitchingCondition::NotWhileDrag);
    Fingers::Down(At(3), 2);
    EXPECT_EQ(Heard(), "A.over A.drag ") << "no switch while something is dragged";
    Fingers::Up(2);
    Heard();

    InputMT::SetSwitchingCondition(SwitchingCondition::Always);
    // An empty spot now does take over: A gets its up without a click, and its exit one frame
    // later.
    Fingers::Down(empty_, 3);
    EXPECT_EQ(Heard(), "A.over A.up ");
    Step();
    EXPECT_EQ(Heard(), "A.exit ");
}

TEST_F(InputMTTest, TheFirstModeKeepsItsFingerUntilItLifts) {
    InputMT::SetTrackingMode(TrackingMode::First);
    Fingers::Down(At(0), 0);
    Fingers::Down(At(3), 1);
    Heard();
    Fingers::Move(At(3.2f), 1);
    EXPECT_EQ(Heard(), "A.over A.drag ");

    // The followed finger lifts while the other stays: that one is not taken up, only a new one is.
    Fingers::Up(0);
    EXPECT_EQ(Heard(), "A.over A.click A.up ");
    Step();
    EXPECT_EQ(Heard(), "A.over ");
    Fingers::Down(At(3), 2);
    EXPECT_EQ(Heard(), "A.exit B.enter B.over B.down B.drag ");
}

TEST_F(InputMTTest, TheAnyModePrefersAFingerThatIsAlreadyDown) {
    // The engine's mode follows no finger of its own, so one is down while nothing is tracked.
    InputMT::SetTrackingMode(TrackingMode::Engine);
    Fingers::Down(At(0), 0);
    Heard();
    InputMT::SetTrackingMode(TrackingMode::Any);
    // Both changes are fed before one step, so a single refresh sees an old finger that moved and
    // a new one on B. The position 0.3 tells that the old one was chosen.
    InputFeed::TouchMove(0, At(0.3f));
    InputFeed::TouchDown(1, At(3));
    Step();
    EXPECT_EQ(Saw().position, Flat(At(0.3f)));
    EXPECT_EQ(Heard(), "A.over A.drag ");
}

TEST_F(InputMTTest, InTheAnyModeARemainingFingerIsFollowedWithAFreshPress) {
    InputMT::SetTrackingMode(TrackingMode::Any);
    Fingers::Down(At(0), 0);
    Fingers::Down(At(3), 1);
    Heard();
    Fingers::Up(0);
    EXPECT_EQ(Heard(), "A.over A.click A.up ");
    Step();
    // Finger 1 went down earlier, yet B gets a down and the button reads as pressed in this frame,
    // where the first mode would have waited for a new finger.
    EXPECT_EQ(Heard(), "A.exit B.enter B.over B.down B.drag ");
    EXPECT_TRUE(Saw().down[0]);
}

TEST_F(InputMTTest, SettingTheDragObjectStartsOrStopsItsMessages) {
    Fingers::Down(At(0));
    Heard();
    InputMT::SetDragObject(nullptr);
    Step();
    EXPECT_EQ(Heard(), "A.over ");
    Fingers::Up();
    EXPECT_EQ(Heard(), "A.over ") << "no up for a cleared drag";

    // No button is held, so the next refresh treats the object as released: A lies under the
    // pointer and gets click and up, B does not and gets only the up.
    InputMT::SetDragObject(a_);
    Step();
    EXPECT_EQ(Heard(), "A.over A.click A.up ");
    InputMT::SetDragObject(b_);
    Step();
    EXPECT_EQ(Heard(), "A.over B.up ") << "no click away from the pointer";
}

TEST_F(InputMTTest, ARealMouseTakesItsOwnPathAndASecondButtonPressesNothing) {
    // Unlike the Fingers calls, a feed call needs a step of its own before anything is heard.
    InputFeed::MouseDown(kLeftButton, At(3));
    Step();
    EXPECT_EQ(Heard(), "B.enter B.over B.down B.drag ");
    // Button 1 counts as down, but the press that began with the left button goes on, so there is
    // no second B.down.
    InputFeed::MouseDown(kRightButton, At(3));
    Step();
    EXPECT_TRUE(Saw().down[1]);
    EXPECT_FALSE(Saw().anyDown);
    EXPECT_EQ(Heard(), "B.over B.drag ");
    InputFeed::MouseUp(kLeftButton, At(3));
    Step();
    EXPECT_TRUE(Saw().held[1] && Saw().up[0]);
    EXPECT_EQ(Heard(), "B.over B.drag ") << "still held by the other button";
    // The last button to lift ends the press. It counts as a click because the pointer never left
    // B.
    InputFeed::MouseUp(kRightButton, At(3));
    Step();
    EXPECT_EQ(Heard(), "B.over B.click B.up ");
}

TEST_F(InputMTTest, ButtonsOutsideTheThreeAnswerFalse) {
    // All three are held, so a false for -1 or 3 comes from the range and not from an idle mouse.
    InputFeed::MouseDown(kLeftButton, At(0));
    InputFeed::MouseDown(kRightButton, At(0));
    InputFeed::MouseDown(kMiddleButton, At(0));
    Step();
    for (const int button : {-1, 3}) {
        EXPECT_FALSE(InputMT::GetMouseButton(button));
        EXPECT_FALSE(InputMT::GetMouseButtonDown(button));
        EXPECT_FALSE(InputMT::GetMouseButtonUp(button));
    }
    EXPECT_TRUE(InputMT::GetMouseButton(0));
}

TEST_F(InputMTTest, HighlightChangesGoOnTheBusUnderBothNames) {
    std::string bus;
    // Each change is announced under the old name first, with the object before and the object
    // now; "-" stands for none.
    for (const char* name : {InputMT::HighlightChangeNameOld, InputMT::HighlightChangeName}) {
        MessageBus::AddListener<Ref<SceneObject>, Ref<SceneObject>>(
            name, Owner::RunLong(), [&bus, name](const Ref<SceneObject>& before, const Ref<SceneObject>& now) {
                bus += std::string(name) + ":" + (before ? before->name : "-") + ">" + (now ? now->name : "-") + " ";
            });
    }
    Fingers::Down(At(0));
    Fingers::Move(At(3));
    EXPECT_EQ(bus, "OnHightlightChange:->A OnHighlightChange:->A OnHightlightChange:A>B OnHighlightChange:A>B ");
}

TEST_F(InputMTTest, CamerasAreTriedFromTheFrontUntilOneHidesTheRest) {
    const Ref<Camera> overlay = AddCamera("Overlay");
    // The greater depth puts the overlay in front. It sees only the UI layer, and clearing depth
    // alone lets what is behind show through.
    overlay->depth = 1;
    overlay->cullingMask = Layers::Bit(Layers::kUi);
    overlay->clearMode = ClearMode::Depth;
    // At the same place as B, so the name tells which of the two was hit.
    AddTarget("Button", {3, 0, 0})->layer = Layers::kUi;

    Fingers::Down(At(0));
    EXPECT_EQ(Heard(), "A.enter A.over A.down A.drag ") << "the overlay misses and lets the camera behind try";
    Fingers::Up();
    Fingers::Down(At(3));
    Heard();
    EXPECT_EQ(InputMT::HighlightedObject()->name, "Button");
    Fingers::Up();

    overlay->clearMode = ClearMode::SolidColor;
    Fingers::Down(At(0));
    EXPECT_FALSE(InputMT::HighlightedObject()) << "an opaque camera that misses hides the rest";
}

TEST_F(InputMTTest, ThePreferenceChoosesBetweenA2DAndA3DHit) {
    // Both faces lie at z 0: a box of depth 0 and a 2D circle.
    AddTarget<CircleCollider2D>("Flat", {0, 3, 0});
    const Ref<SceneObject> deep = AddTarget("Deep", {0, 3, 0.5f});
    const auto pickedAt = [&](RaycastPreference preference) {
        InputMT::SetRaycastPreference(preference);
        Fingers::Down(At(0, 3));
        const std::string name = InputMT::HighlightedObject() ? InputMT::HighlightedObject()->name : "";
        Fingers::Up();
        return name;
    };
    EXPECT_EQ(pickedAt(RaycastPreference::Collider2D), "Flat");
    EXPECT_EQ(pickedAt(RaycastPreference::Collider3D), "Deep");
    EXPECT_EQ(pickedAt(RaycastPreference::Closest), "Deep") << "the box's face is at the same distance";
    // The box reaches half a unit towards the camera, so its face moves from z 0 to 0.5. It is
    // then 10.5 away from the camera at -10, and the circle stays at 10.
    deep->transform->SetPosition({0, 3, 1});
    EXPECT_EQ(pickedAt(RaycastPreference::Closest), "Flat");
}

TEST_F(InputMTTest, AnInterfaceElementCanHideWhatLiesBehindIt) {
    const Ref<SceneObject> low = AddTarget("Low", {0, -4.8f, 0});
    low->transform->SetLocalScale({4, 1, 1});
    Spawn(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 30]},
        {"type": "Image"}]}]})");
    // The bar is 30 high along the lower edge, so a point 10 above the edge lies on it, with Low
    // behind.
    const Vector2 onTheBar(640, 10);
    Fingers::Tap(onTheBar);
    EXPECT_NE(Heard().find("Low.click"), std::string::npos);
    InputMT::SetIsCheckTouchOverUI(true);
    Fingers::Tap(onTheBar);
    // The covered tap counts as over nothing: Low only loses the highlight it kept from the first
    // tap.
    EXPECT_EQ(Heard(), "Low.exit ");
}

TEST_F(InputMTTest, TheInstanceOutlivesSceneLoads) {
    // Loading replaces the fixture's scene, so a camera and a target are made anew, while the
    // input is not.
    LoadScene("Next");
    AddCamera();
    const Ref<SceneObject> c = AddTarget("C", {0, 0, 0});
    Fingers::Tap(c);
    // Three frames of a tap: enter, over, down, drag; then over, drag; then over, click, up.
    EXPECT_EQ(Heard(), "C.enter C.over C.down C.drag C.over C.drag C.over C.click C.up ");
}

// Does without the InputMTTest fixture, whose constructor would already have made the instance.
TEST(InputMTStartTest, TheAppStateStartsTheInput) {
    // Only registers for the event; no input exists until it is raised.
    InputMT::AddToInitialization();
    EXPECT_FALSE(FindObjectOfType<InputMT>());
    AppState::InputMTInitialization().Raise();
    const Ref<InputMT> made = FindObjectOfType<InputMT>();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->sceneObject->IsPersistent());
    AppState::InputMTInitialization().Raise();
    EXPECT_EQ(FindObjectsOfType<InputMT>().size(), 1u);
}

}  // namespace
}  // namespace Zelk::ToolKit
