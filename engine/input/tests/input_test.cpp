/*
 * Feeds raw device events and checks what the queries answer frame by frame. Events wait until
 * `Step` runs a frame, so several fed before one step test how they are merged or spread over
 * frames. The finger numbers fed in are the device's own, apart from the small ids that `GetTouch`
 * reports.
 */
#include "engine/input/input.h"

#include "engine/input/feed.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

using InputTest = EngineTest;

/// Button 0 in this frame: d(own), h(eld), u(p) or '-'.
char ButtonLetter() {
    // A press must also count as held; '?' marks a frame that breaks this.
    if (Input::GetMouseButtonDown(0)) return Input::GetMouseButton(0) ? 'd' : '?';
    return Input::GetMouseButtonUp(0) ? 'u' : Input::GetMouseButton(0) ? 'h' : '-';
}

TEST_F(InputTest, QuickTapsAreStretchedAndEachIsTheMouse) {
    // Both taps end before the first frame. They play out one after the other, and y tells whose
    // position is the mouse's.
    for (int finger : {7, 8}) {
        InputFeed::TouchDown(finger, Vector2(10, finger));
        InputFeed::TouchUp(finger, Vector2(20, finger));
    }
    EXPECT_EQ(Input::TouchCount(), 0);

    std::string letters;
    std::vector<Vector3> positions;
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        letters += ButtonLetter();
        positions.push_back(Input::MousePosition());
        EXPECT_FALSE(Input::IsRealMouseHeld());
    }
    EXPECT_EQ(letters, "dudu-");
    // The last position stays after the finger is gone.
    EXPECT_EQ(positions, (std::vector<Vector3>{{10, 7}, {20, 7}, {10, 8}, {20, 8}, {20, 8}}));
}

TEST_F(InputTest, APenTellsHowHardItPresses) {
    InputFeed::TouchDown(3, Vector2(10, 10));
    Step();
    EXPECT_EQ(Input::GetTouch(0).pressure, 1) << "a finger that does not measure it";
    // The same position with a new pressure, so only the pressure can have changed.
    InputFeed::TouchMove(3, Vector2(10, 10), 0.25f);
    Step();
    EXPECT_TRUE(Input::TouchPressureSupported());
    EXPECT_EQ(Input::GetTouch(0).pressure, 0.25f) << "even without moving";
    InputFeed::TouchMove(3, Vector2(12, 10), 3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).pressure, 1) << "held to the range";
    InputFeed::TouchUp(3, Vector2(12, 10));
    Step();
}

TEST_F(InputTest, TheLeftButtonIsATouchAndDoesNotHover) {
    InputFeed::MouseDown(kLeftButton, {5, 5});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::IsRealMouseHeld());
    EXPECT_TRUE(Input::AnyKeyDown());

    // Two moves in one frame add up: from (5, 5) to (9, 7) is (4, 2).
    InputFeed::MouseMove({6, 5});
    InputFeed::MouseMove({9, 7});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 2));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    InputFeed::MouseUp(kLeftButton, {9, 7});
    // Moving after the release shifts only the hover position.
    InputFeed::MouseMove({300, 300});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::MousePosition(), Vector3(9, 7));
    EXPECT_EQ(Input::HoverPosition(), Vector2(300, 300));
    Step();
    EXPECT_THROW(Input::GetTouch(0), RangeError);
}

TEST_F(InputTest, OnlyTheFirstFingerIsTheMouse) {
    // The finger fed first gets id 0, although its device number is higher.
    InputFeed::TouchDown(50, {1, 1});
    InputFeed::TouchDown(40, {2, 2});
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(2, 2));

    InputFeed::TouchUp(50, {1, 1});
    InputFeed::TouchMove(40, {3, 3});
    // The first frame still shows finger 0 as ended; in the second, finger 1 is alone and moves to
    // index 0.
    Step(2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(ButtonLetter(), '-');
    EXPECT_EQ(Input::MousePosition(), Vector3(1, 1));

    // Takes the free id 0, and with it the mouse and the first place in the list.
    InputFeed::TouchDown(60, {4, 4});
    Step();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 4));
    EXPECT_EQ(ButtonLetter(), 'd');
}

TEST_F(InputTest, WithoutMultiTouchASecondFingerIsIgnoredToItsEnd) {
    Input::SetMultiTouchEnabled(false);
    InputFeed::TouchDown(1, {1, 1});
    InputFeed::TouchDown(2, {2, 2});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    // The ignored finger's release must not lift the one that counts.
    InputFeed::TouchUp(2, {3, 3});
    Step();
    EXPECT_EQ(ButtonLetter(), 'h');
}

TEST_F(InputTest, ResettingHidesTheBackKey) {
    // Pressed and released before a frame, so the release shows one frame later.
    InputFeed::KeyDown(Key::Escape);
    InputFeed::KeyUp(Key::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    Input::ResetInputAxes();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));

    InputFeed::KeyDown(Key::Return);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_FALSE(Input::GetButtonDown("Unknown"));
}

TEST_F(InputTest, ArrowsDriveTheAxesAndTheTilt) {
    InputFeed::KeyDown(Key::LeftArrow);
    InputFeed::Wheel({0, 2});
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Getting to 1 in a third of a second is a pace of 3 a second, and 0.05 is that over 1/60 s.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));
    StepSeconds(0.5f);
    EXPECT_EQ(Input::Acceleration(), Vector3(-1, 0, 0));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2());

    InputFeed::KeyUp(Key::LeftArrow);
    StepSeconds(0.5f);
    EXPECT_EQ(Input::Acceleration(), Vector3());
}

TEST_F(InputTest, LosingTheFocusCancelsTouchesAndIsNoBackKey) {
    InputFeed::TouchDown(1, {1, 1});
    InputFeed::KeyDown(Key::Escape);
    InputFeed::CancelAll();
    // The press still gets its own frame, and the cancel shows in the second.
    Step(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

}  // namespace
}  // namespace Engine
