/*
 * Checks the object that follows the pointer through the world and reports its buttons, and that a
 * script can drive instead. A small reader polls the emulator in every frame and writes what it
 * saw as letters, so a test can compare whole sequences of frames. Tests move a finger or set the
 * emulator directly, then read the log, the position or the button fields.
 */
#include "toolkit/legacy/input/mouse_emulator.h"

#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::ToolKit {
namespace {

/// What a reader of the emulator saw in its frame hook.
class Reader final : public Behaviour {
public:
    // One group for each frame, closed by a space, with one letter for each read.
    std::string seen;

private:
    void Update() override {
        const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
        // Twice, to show that a frame samples once.
        for (int read = 0; read < 2; ++read) {
            // The order of the questions matters: down and up are asked before held, so a button
            // that is held in its first frame is written as d and not as h.
            seen += mouse->GetButtonDown(0) ? "d" : mouse->GetButtonUp(0) ? "u" : mouse->GetButton(0) ? "h" : "-";
        }
        seen += " ";
    }
};

class MouseEmulatorTest : public EngineTest {
protected:
    MouseEmulatorTest() {
        const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->transform->SetPosition({0, 0, -10});
        InputMT::Instance();
    }

    std::string Seen() { return std::exchange(reader_->seen, {}); }

    Ref<MouseEmulator> mouse_ = MouseEmulator::Instance();
    Ref<Reader> reader_ = SceneObject::Create("Reader")->AddComponent<Reader>();
};

TEST_F(MouseEmulatorTest, FollowsTheHeldPointerInTheWorld) {
    Step();
    Seen();
    // Runs a frame by itself, as Move and Up do, so the log already holds one group without a
    // Step.
    Fingers::Down(Fingers::ScreenPoint(Vector3(1, 2, 0)));
    EXPECT_EQ(Seen(), "dd ");
    EXPECT_NEAR(mouse_->GetPos().x, 1, 1e-3);
    EXPECT_NEAR(mouse_->GetPos().y, 2, 1e-3);
    Fingers::Move(Fingers::ScreenPoint(Vector3(-3, 1, 0)));
    EXPECT_EQ(Seen(), "hh ");
    EXPECT_NEAR(mouse_->transform->Position().x, -3, 1e-3);
    Fingers::Up();
    EXPECT_EQ(Seen(), "uu ");
    Step();
    EXPECT_EQ(Seen(), "-- ");
    EXPECT_NEAR(mouse_->transform->Position().x, -3, 1e-3) << "it stays where the finger left it";
}

TEST_F(MouseEmulatorTest, OnlyTheFirstTwoButtonsMoveIt) {
    mouse_->SetPos({5, 5, 0});
    // The middle button is noted in Button2 but does not move the emulator, which stays at (5, 5).
    // The right one then does move it.
    InputFeed::MouseDown(kMiddleButton, Fingers::ScreenPoint(Vector3(1, 1, 0)));
    Step();
    EXPECT_TRUE(mouse_->Button2);
    EXPECT_EQ(mouse_->transform->Position(), Vector3(5, 5, 0));
    InputFeed::MouseDown(kRightButton, Fingers::ScreenPoint(Vector3(1, 1, 0)));
    Step();
    EXPECT_NEAR(mouse_->transform->Position().x, 1, 1e-3);
}

TEST_F(MouseEmulatorTest, AScriptDrivesItWhileUserInputIsOff) {
    mouse_->UserInput = false;
    mouse_->SetButton(0, true);
    mouse_->SetButtonDelta(0, 1);
    mouse_->SetPos({7, 0, 0});
    // A real tap while user input is off. Its three frames show up as three groups, all still with
    // the script's values, and the position stays at 7.
    Fingers::Tap(Fingers::ScreenPoint(Vector3(1, 1, 0)));
    EXPECT_EQ(Seen(), "dd dd dd ") << "the delta holds until a script changes it";
    EXPECT_EQ(mouse_->GetPos(), Vector3(7, 0, 0));

    // Deltas are limited to the range from -1 to 1, so -5 is stored as -1.
    mouse_->SetButtonDelta(1, -5);
    EXPECT_EQ(mouse_->Button1_Delta, -1);
    // Button numbers outside the known ones are ignored when set and read as not pressed.
    mouse_->SetButton(7, true);
    mouse_->SetButtonDelta(-1, 1);
    EXPECT_FALSE(mouse_->GetButton(7));
    EXPECT_FALSE(mouse_->GetButtonDown(-1));
}

TEST_F(MouseEmulatorTest, AButtonSetWhileUserInputIsOnIsReleasedByTheNextSampling) {
    Step();
    Seen();
    // Nothing is pressed on the real device, so the next sampling sees a held button that is now
    // up and reports a release for one frame.
    mouse_->ButtonOn(0);
    Step();
    EXPECT_EQ(Seen(), "uu ");
    Step();
    EXPECT_EQ(Seen(), "-- ");
}

TEST_F(MouseEmulatorTest, EachSceneGetsAFreshOne) {
    // Changed from its default so that the fresh emulator can be told from the old one.
    mouse_->UserInput = false;
    LoadScene("Next");
    EXPECT_FALSE(mouse_);
    EXPECT_TRUE(MouseEmulator::Instance()->UserInput);
}

}  // namespace
}  // namespace Zelk::ToolKit
