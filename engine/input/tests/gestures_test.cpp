/*
 * Checks each recogniser through simulated fingers, with distances in centimetres and counts of
 * the events raised. `Watch` joins a recogniser to both counters and puts it to work, so the
 * counters add up over all that a test watches.
 */
#include "engine/input/gestures.h"

#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

class GesturesTest : public EngineTest {
protected:
    static Vector2 Cm(float x, float y) { return Vector2(x, y) * Gestures::ScreenPixelsPerCm(); }

    void Watch(GestureRecognizer& recognizer) {
        recognizer.recognized.Add(Owner::RunLong(), [this] { ++recognized_; });
        recognizer.completed.Add(Owner::RunLong(), [this] { ++completed_; });
        Gestures::Add(recognizer);
    }

    int recognized_ = 0;
    int completed_ = 0;
};

TEST_F(GesturesTest, ATapIsBriefStillAndInItsFrame) {
    TapRecognizer tap;
    tap.boundaryFrame = Rect(Cm(0, 0), Cm(5, 5));
    Watch(tap);
    // Three failures: 0.6 s is over the limit of 0.5, 1.5 cm is over 1, and the last begins
    // outside the frame.
    Fingers::Hold(Cm(1, 1), 0.6f);
    Fingers::Drag(Cm(1, 1), Cm(2.5f, 1), 0.1f);
    Fingers::Tap(Cm(6, 1));
    EXPECT_EQ(recognized_, 0);

    Fingers::Drag(Cm(1, 1), Cm(1.5f, 1), 0.1f);
    EXPECT_EQ(tap.TouchLocation(), Cm(1.5f, 1));
    Fingers::Tap(Cm(2, 2));
    EXPECT_EQ(recognized_, 2);
    EXPECT_EQ(completed_, 0);
}

TEST_F(GesturesTest, ASwipeIsQuickStraightAndKnownBeforeTheFingerLifts) {
    SwipeRecognizer swipe;
    swipe.directions = SwipeDirection::Horizontal;
    Watch(swipe);
    // Too slow at 2 s, then in a direction not asked for, then 3.8 cm off to the side where 1.5 is
    // allowed.
    Fingers::Drag(Cm(8, 4), Cm(4, 4), 2);
    Fingers::Drag(Cm(8, 4), Cm(8, 0), 0.2f);
    Fingers::Drag(Cm(8, 4), Cm(4, 0.2f), 0.2f);
    EXPECT_EQ(recognized_, 0);

    Fingers::Down(Cm(8, 4));
    // 6 cm in 0.3 s make 20 cm a second.
    Fingers::Slide(Cm(2, 4), 0.3f);
    EXPECT_EQ(recognized_, 1);
    EXPECT_EQ(swipe.CompletedDirection(), SwipeDirection::Left);
    EXPECT_NEAR(swipe.Speed(), 20, 0.1f);
}

TEST_F(GesturesTest, ATwoFingerPanIgnoresOneFinger) {
    PanRecognizer pan;
    pan.minimumTouches = 2;
    Watch(pan);
    Fingers::Drag(Cm(1, 8), Cm(1, 2));
    EXPECT_EQ(recognized_, 0);

    Fingers::Down(Cm(1, 8), 0);
    Fingers::Down(Cm(5, 8), 1);
    for (float y : {7.7f, 7.4f, 7.1f}) {
        // Fed without a frame, so that the step inside `Fingers::Move` brings both fingers'
        // movement at once.
        InputFeed::TouchMove(0, Cm(1, y));
        Fingers::Move(Cm(5, y), 1);
    }
    Step(3);
    // Travel is 0.3, 0.6 and 0.9 cm against a minimum of 0.5, so two moves count; the still frames
    // add none.
    EXPECT_EQ(recognized_, 2);
    EXPECT_TRUE(Vector2::Approximately(pan.DeltaTranslation(), Cm(0, -0.3f), 0.01f));
    EXPECT_EQ(completed_, 0);
    Fingers::Up(1);
    Fingers::Up(0);
    EXPECT_EQ(completed_, 1);
}

TEST_F(GesturesTest, ALongPressCompletesWhenLiftedOrSwitchedOff) {
    LongPressRecognizer press;
    Watch(press);
    Fingers::Hold(Cm(1, 1), 0.4f);
    EXPECT_EQ(recognized_, 0);
    Fingers::Hold(Cm(1, 1), 1);
    EXPECT_EQ(recognized_, 1);
    EXPECT_EQ(completed_, 1);

    Fingers::Down(Cm(1, 1));
    StepSeconds(1);
    Gestures::SetAllEnabled(false);
    Step();
    EXPECT_EQ(completed_, 2);
    Fingers::Up();

    TapRecognizer later;
    Watch(later);
    Fingers::Hold(Cm(1, 1), 1);
    Fingers::Tap(Cm(1, 1));
    // Two long presses and the tap; the hold is too long for a tap, and the press recogniser is
    // off.
    EXPECT_EQ(recognized_, 3);
}

TEST_F(GesturesTest, AHandlerMayRemoveOrFreeLaterRecognizers) {
    TapRecognizer first, removed;
    auto freed = std::make_unique<TapRecognizer>();
    first.recognized.Add(Owner::RunLong(), [&] {
        Gestures::Remove(removed);
        freed.reset();
    });
    // The order matters: the handler of `first` must run while the other two are still to come.
    for (TapRecognizer* tap : {&first, &removed, freed.get()}) Watch(*tap);
    Fingers::Tap(Cm(1, 1));
    EXPECT_EQ(recognized_, 1);
}

}  // namespace
}  // namespace Engine
