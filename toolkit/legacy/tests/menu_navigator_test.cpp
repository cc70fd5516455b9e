/*
 * Checks how arrow keys and submit move through the buttons of a menu and press them. Each test
 * sets a menu of three buttons in a row, sends keys through the input feed, and steps frames so
 * that the navigator can act. Results are read from three places: the menu's selection, a log of
 * the messages the buttons heard, and a log of the steps the navigator announced. The fixture
 * comes in two kinds, for a television and for other devices, because submit behaves differently
 * on them.
 */
#include "toolkit/legacy/input/menu_navigator.h"

#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::ToolKit {
namespace {

/// Writes down the messages that a button hears.
class Listener final : public Behaviour {
public:
    // Points to a string owned by the fixture and must be set before the first message, as Note
    // writes through it unchecked. The buttons share one string, so the order of messages between
    // them is kept as well.
    std::string* heard = nullptr;

    // The input sends its messages by name, and this table ties each name to a method.
    static void Describe(Type<Listener>& type) {
        type.Method("OnMouseEnterMT", &Listener::Enter)
            .Method("OnMouseExitMT", &Listener::Exit)
            .Method("OnMouseDownMT", &Listener::Down)
            .Method("OnMouseUpAsButtonMT", &Listener::Click)
            .Method("OnMouseNavigateLeftMT", &Listener::Left)
            .Method("OnMouseNavigateRightMT", &Listener::Right);
    }

private:
    void Note(const char* message) { *heard += Name() + "." + message + " "; }
    void Enter() { Note("enter"); }
    void Exit() { Note("exit"); }
    void Down() { Note("down"); }
    void Click() { Note("click"); }
    void Left() { Note("left"); }
    void Right() { Note("right"); }
};

/// The device is a television or not from the first question on.
template <bool kTv>
class MenuFixture : public EngineTest {
protected:
    MenuFixture() {
        const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->transform->SetPosition({0, 0, -10});
        InputMT::Instance();
        menu_->EmulateMouse = true;
        // Records each step announced, even one that finds no button to move to, so the log can be
        // longer than the path of the selection.
        InputMT::Navigator().OnNavigation.Add(Owner::RunLong(), [this](Ref<SceneObject>, int x, int y) {
            steps_ += std::to_string(x) + "," + std::to_string(y) + " ";
        });
        // The first refresh came when the menu was added, and the next waits for the input's first frame to end.
        Step(2);
    }

    Ref<SceneObject> AddButton(std::string name, Vector2 position, Ref<Transform> parent = {}) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent ? parent : menu_->transform);
        object->transform->SetPosition(Vector3(position.x, position.y, 0));
        object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad();
        object->AddComponent<BoxCollider>();
        object->AddComponent<InputMTButton>();
        // Only the address is taken. The member buttons are built before heard_ itself, since it
        // is declared after them, so no message may be written until the members are complete.
        object->AddComponent<Listener>()->heard = &heard_;
        return object;
    }

    /// Then waits out the least time between two steps.
    static void Tap(Key key) {
        Fingers::Press(key);
        Step(3);
    }

    // Empties the log as it reads it, so each check sees only what came after the previous one.
    // Steps works the same way.
    std::string Heard() { return std::exchange(heard_, {}); }
    std::string Steps() { return std::exchange(steps_, {}); }
    std::string SelectedName() const { return menu_->Selected ? menu_->Selected->name : ""; }

    static bool SetTv() {
        Services::LocalSettings::Current().device.tv = kTv;
        return kTv;
    }

    // Must stay declared before menu_. Members are initialised in order of declaration, and the
    // kind of device has to be settled before the menu and its buttons are made.
    bool tv_ = SetTv();
    Ref<InputMTMenu> menu_ = SceneObject::Create("Menu")->AddComponent<InputMTMenu>();
    Ref<SceneObject> left_ = AddButton("L", {-3, 0});
    Ref<SceneObject> middle_ = AddButton("M", {0, 0});
    Ref<SceneObject> right_ = AddButton("R", {3, 0});

private:
    std::string heard_;
    std::string steps_;
};

using MenuNavigatorTest = MenuFixture<false>;
using TvMenuTest = MenuFixture<true>;

TEST_F(MenuNavigatorTest, ArrowsMoveTheSelectionAndSubmitPressesIt) {
    Step();
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "R") << "from the middle of the menu";
    EXPECT_EQ(Heard(), "R.enter ");
    Tap(Key::LeftArrow);
    Tap(Key::LeftArrow);
    EXPECT_EQ(SelectedName(), "L");
    // The button being left first hears the direction, then the exit, and then the new one hears
    // the enter. The first tap sent no direction because nothing was selected yet.
    EXPECT_EQ(Heard(), "R.left R.exit M.enter M.left M.exit L.enter ");
    Tap(Key::LeftArrow);
    EXPECT_EQ(SelectedName(), "L") << "nothing lies further left";

    Tap(Key::Return);
    // The L.left is left over from the tap that found nothing further on: the button hears the
    // direction even when the selection stays.
    EXPECT_EQ(Heard(), "L.left L.down L.click ");
    EXPECT_EQ(Steps(), "1,0 -1,0 -1,0 -1,0 ");
}

TEST_F(MenuNavigatorTest, ExplicitTransitionsComeFirstUnlessInactive) {
    // Links right to a button that lies on the left, so only the explicit transition can explain L
    // being selected.
    middle_->GetComponent<InputMTButton>()->TransitionRight = left_;
    menu_->Selected = middle_;
    Step();
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "L");

    menu_->Selected = middle_;
    // An inactive target is passed over, and the search by position finds R.
    left_->SetActive(false);
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "R");
}

TEST_F(MenuNavigatorTest, ALoopingMenuWrapsAround) {
    // Both ends are tried: right from the last button gives the first, and left from the first
    // gives the last.
    menu_->LoopX = true;
    menu_->Selected = right_;
    Step();
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "L");
    Tap(Key::LeftArrow);
    EXPECT_EQ(SelectedName(), "R");
}

TEST_F(MenuNavigatorTest, TheFirstItemIsSelectedFirstOrSilently) {
    // Without this the first press would go to R, as in the test of the arrows above.
    menu_->FistItem = left_;
    Step();
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "L");

    menu_->Selected = nullptr;
    // Now the first item counts as selected without using up the press, so the same key moves on
    // from L to M.
    menu_->FirstImplicit = true;
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "M");
}

TEST_F(MenuNavigatorTest, AHeldDirectionRepeatsAfterADelay) {
    menu_->LoopX = true;
    Step();
    InputFeed::KeyDown(Key::RightArrow);
    // Steps fall at 0, 0.35 and 0.5 seconds. The next would be due at 0.65, after the key is up,
    // so exactly three are expected.
    StepSeconds(0.6f);
    InputFeed::KeyUp(Key::RightArrow);
    Step(3);
    // At once, after 0.35 s, then every 0.15 s.
    EXPECT_EQ(Steps(), "1,0 1,0 1,0 ");

    // Zero turns repeating off: a full second of holding still gives one step.
    menu_->RepeatTime = 0;
    InputFeed::KeyDown(Key::RightArrow);
    StepSeconds(1);
    InputFeed::KeyUp(Key::RightArrow);
    Step();
    EXPECT_EQ(Steps(), "1,0 ");
}

TEST_F(MenuNavigatorTest, PressesCloserThanTheDelayAreDropped) {
    Step();
    InputFeed::KeyDown(Key::RightArrow);
    Step();
    InputFeed::KeyUp(Key::RightArrow);
    // The right arrow is already up when this one goes down, so only the least time between steps
    // can hold it back.
    InputFeed::KeyDown(Key::UpArrow);
    Step();
    EXPECT_EQ(Steps(), "1,0 ") << "the second came 1/60 s later";
}

TEST_F(MenuNavigatorTest, TheAngleLimitBoundsTheCandidates) {
    // Seen from the middle, one button lies 45 degrees up to the right and another just beyond that.
    const Ref<Camera> camera = Camera::Main();
    // The size of one screen pixel in world units: the view is twice orthographicSize high, so
    // with a size of 5 and 720 pixels it would be 10 / 720, about 0.014.
    const float pixel = 1.f / (camera->PixelHeight() / (2 * camera->orthographicSize));
    // Removed at once and not at the end of the frame; R lies straight to the right and would be
    // chosen before the diagonal button.
    DestroyImmediate(left_);
    DestroyImmediate(right_);
    const Ref<SceneObject> diagonal = AddButton("D", {2, 2});
    menu_->Selected = middle_;
    Step();
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "D");

    menu_->Selected = middle_;
    // Eight pixels higher, the button is past 45 degrees. It is the only one on that side, so the
    // selection has nowhere to go.
    diagonal->transform->SetPosition({2, 2 + 8 * pixel, 0});
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "M");
}

TEST_F(MenuNavigatorTest, ConnectionListsLimitTheReach) {
    menu_->Selected = middle_;
    // The list bounds both horizontal directions. R is not in it and cannot be reached although it
    // lies straight to the right, while L can.
    middle_->GetComponent<InputMTButton>()->HorizontalConnections = {left_};
    Step();
    Tap(Key::RightArrow);
    EXPECT_EQ(SelectedName(), "M");
    Tap(Key::LeftArrow);
    EXPECT_EQ(SelectedName(), "L");
}

TEST_F(MenuNavigatorTest, WhileSomethingIsDraggedTheSelectionStays) {
    Step();
    // The pointer stays down on M during the tap. The step is not even announced, which is why the
    // log is checked and not just the selection.
    Fingers::Down(Fingers::ScreenPoint(middle_));
    Tap(Key::RightArrow);
    EXPECT_EQ(Steps(), "");
    Fingers::Up();
    Tap(Key::RightArrow);
    EXPECT_EQ(Steps(), "1,0 ");
}

TEST_F(MenuNavigatorTest, NestedMenusKeepTheirButtonsAndThePriorityChooses) {
    const Ref<SceneObject> inner = SceneObject::Create("Inner", menu_->transform);
    const Ref<InputMTMenu> nested = inner->AddComponent<InputMTMenu>();
    AddButton("N", {6, 0}, inner->transform);
    std::vector<std::string> names;
    // N lies below the outer menu in the tree too, but belongs to the nearer one, so it must not
    // turn up here.
    menu_->Process([&](InputMTButton& button) { names.push_back(button.Name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"L", "M", "R"}));

    // The nested menu wins by its higher priority, and once disabled it no longer counts, which
    // leaves the outer one.
    nested->Priority = 1;
    EXPECT_EQ(InputMT::Navigator().FindMenu(), nested);
    nested->SetEnabled(false);
    EXPECT_EQ(InputMT::Navigator().FindMenu(), menu_);
    EXPECT_EQ(right_->GetComponent<InputMTButton>()->Menu(), menu_);
}

TEST_F(MenuNavigatorTest, ASelectionThatReactsIsPressedAndReleasedAtOnce) {
    right_->GetComponent<InputMTButton>()->ReactToSelection = true;
    menu_->Selected = middle_;
    Step();
    // Drops whatever the selection made by hand has sent, so the next check starts from an empty
    // log.
    Heard();
    InputFeed::KeyDown(Key::RightArrow);
    Step();
    // The press comes in the same frame as the enter, with no submit key involved; the click
    // follows one frame later.
    EXPECT_EQ(Heard(), "M.right M.exit R.enter R.down ");
    InputFeed::KeyUp(Key::RightArrow);
    Step();
    EXPECT_EQ(Heard(), "R.click ");
}

TEST_F(TvMenuTest, AHeldSubmitPressesOnceAndReleasesInTheNextRefresh) {
    menu_->Selected = middle_;
    Step();
    Heard();
    InputFeed::KeyDown(Key::Return);
    Step();
    EXPECT_EQ(Heard(), "M.down ");
    Step();
    EXPECT_EQ(Heard(), "M.click ");
    // The click came while the key was still down, so neither holding it longer nor letting go may
    // add another message.
    StepSeconds(0.5f);
    InputFeed::KeyUp(Key::Return);
    Step(2);
    EXPECT_EQ(Heard(), "");

    // Only the frame in which a key goes down counts, so another key held meanwhile hides nothing.
    InputFeed::KeyDown(Key::Shift);
    Step(3);
    InputFeed::KeyDown(Key::Return);
    Step(2);
    EXPECT_EQ(Heard(), "M.down M.click ");
}

TEST_F(MenuNavigatorTest, AwayFromATelevisionAKeyAlreadyHeldHidesSubmit) {
    menu_->Selected = middle_;
    Step();
    Heard();
    // The same keys in the same order as at the end of the television test above, but here the
    // Shift held beforehand keeps submit from being noticed.
    InputFeed::KeyDown(Key::Shift);
    Step(3);
    InputFeed::KeyDown(Key::Return);
    Step(2);
    EXPECT_EQ(Heard(), "");
}

}  // namespace
}  // namespace Zelk::ToolKit
