/*
 * Traces one straight stroke with simulated fingers and checks when a touch is accepted, kept or
 * dropped. touchIndex is the finger being followed, or -1 for none. A touch must begin near the
 * start, or near the last point of an existing drawing, and is dropped when it leaves the corridor
 * or goes back too far, while the drawing stays. Progress, the warning blink, the sounds, the pen
 * and the erasing of an abandoned stroke all follow from that state. The last test looks at the
 * touch list itself.
 */
#include "toolkit/visual/tracing/drawing_curve.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tests/tracing/tracing_fixture.h"
#include "toolkit/visual/tracing/effects.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

class DrawingCurveTest : public TracingFixture {
protected:
    /// A stroke 1000 long along x; the corridor is 125 to each side.
    Ref<DrawingCurve> ShowLine() {
        // Half the width is 100, and the corridor adds a margin of 25 on either side. Warnings
        // rise across that margin.
        letter_ = Show(Letter({Curve({Straight({0, 0}, {1000, 0})})}));
        return letter_->currentCurve;
    }

    Ref<DrawingCharacter> letter_;
};

TEST_F(DrawingCurveTest, AStrokeStartsOnlyAtItsStart) {
    const Ref<DrawingCurve> stroke = ShowLine();
    // The three places fail in different ways: to the side of the start, behind it, and on the
    // stroke but far along. The second is only 120 away, so the reach around the start is smaller
    // than the corridor's 125.
    for (const Vector2 away : {Vector2(0, 200), Vector2(-120, 0), Vector2(500, 0)}) {
        Press(away);
        EXPECT_EQ(stroke->touchIndex, -1) << away.x << " " << away.y;
        Lift();
    }
    EXPECT_EQ(stroke->drawer->Count(), 0);
    // About 22 from the start, which is near enough.
    Press({20, 10});
    EXPECT_EQ(stroke->touchIndex, 0);
    EXPECT_EQ(stroke->drawer->Count(), 2) << "the drawing starts with two points at the finger";
}

TEST_F(DrawingCurveTest, LeavingTheCorridorDropsTheTouchAndANearTouchResumes) {
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({500, 0});
    const float reached = stroke->Progress();
    EXPECT_NEAR(reached, 0.5f, 0.07f);
    // The large step size makes the finger jump in one move instead of passing through the margin
    // in small ones.
    MoveTo({500, 300}, 1000);
    EXPECT_EQ(stroke->touchIndex, -1) << "a jump out of the corridor";
    EXPECT_GE(stroke->drawer->Count(), 2) << "the drawing stays";
    Lift();
    Press({700, 0});
    EXPECT_EQ(stroke->touchIndex, -1) << "too far from the last point drawn";
    Lift();
    // The last drawn point is close to 500, so this touch is near it while the one at 700 was
    // about 200 away.
    Press({480, 20});
    EXPECT_EQ(stroke->touchIndex, 0) << "near the last point";
    MoveTo({1000, 0});
    EXPECT_TRUE(stroke->DrawingEnded());
    // Reaching the end and finishing are separate: DrawingEnded is already true, but the letter is
    // told when the finger lifts.
    EXPECT_EQ(ends_, 0) << "the stroke waits for the finger to lift";
    Lift();
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(stroke->stop);
}

TEST_F(DrawingCurveTest, GoingBackIsAllowedUpToTheBackDistance) {
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({600, 0});
    const float furthest = stroke->Progress();
    MoveTo({450, 0});
    EXPECT_EQ(stroke->touchIndex, 0) << "150 back";
    MoveTo({300, 0});
    EXPECT_EQ(stroke->touchIndex, -1) << "300 back";
    // Going back lowers nothing: progress keeps the furthest point reached, even after the touch
    // is dropped.
    EXPECT_FLOAT_EQ(stroke->Progress(), furthest);
}

TEST_F(DrawingCurveTest, DriftingTowardsTheEdgeBlinksAndSounds) {
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({300, 0});
    MoveTo({320, 112.5f});
    // (112.5 - 100) / (125 - 100) = 0.5. The same value sets the ceiling of the blink and the
    // volume of the warning sound.
    EXPECT_NEAR(stroke->blinkBehaviour->BlinkMaxValue, 0.5f, 0.02f) << "halfway from 100 to 125";
    EXPECT_NEAR(stroke->badAudio->Source()->Volume(), 0.5f, 0.02f);
    Step(10);
    EXPECT_GT(stroke->blinkBehaviour->CurrentLerpValue(), 0);
    EXPECT_LE(stroke->blinkBehaviour->CurrentLerpValue(), 0.5f + 1e-6f);
    MoveTo({340, 0});
    // The level is not cut off at 0: inside the inner corridor it turns negative, which lets the
    // blink die down. Lifting the finger sets it to exactly 0.
    EXPECT_LT(stroke->blinkBehaviour->BlinkMaxValue, 0) << "back inside the inner corridor";
    const float drawing = stroke->drawingAudio->Source()->Volume();
    EXPECT_GT(drawing, 0.3f) << "the drawing sound rises while the finger moves";
    Lift();
    EXPECT_EQ(stroke->blinkBehaviour->BlinkMaxValue, 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(stroke->drawingAudio->Source()->Volume(), drawing - 0.5f, 0.05f) << "and falls by 1 a second at rest";
    EXPECT_EQ(stroke->badAudio->Source()->Volume(), 0) << "the warning fades out when the touch ends";
}

TEST_F(DrawingCurveTest, AnAbandonedStrokeErasesItselfAfterThePause) {
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({500, 0});
    Lift();
    const float drawn = stroke->drawer->PositionLength();
    // The pause is 3 seconds. The first wait ends just before that and the second 0.5 seconds
    // after it, time enough to erase 250 at 500 a second.
    StepSeconds(2.9f);
    EXPECT_FLOAT_EQ(stroke->drawer->PositionLength(), drawn) << "still within the pause";
    StepSeconds(0.6f);
    EXPECT_NEAR(drawn - stroke->drawer->PositionLength(), 500 * 0.5f, 40) << "500 a second";
    EXPECT_GT(stroke->erasingAudio->Source()->Volume(), 0);
    // Progress has to shrink with the drawing, or a resumed touch would be measured against a part
    // that is no longer there.
    EXPECT_NEAR(stroke->Progress(), stroke->drawer->MaxProgress(), 1e-6);
    // About 250 is left and two more seconds would erase 1000, so the drawing runs out. Fewer than
    // two points means there is no line any more.
    StepSeconds(2);
    EXPECT_LT(stroke->drawer->Count(), 2) << "erased back to the start";
}

TEST_F(DrawingCurveTest, WithoutPauseALiftedStrokeIsCleared) {
    // Changed before the letter is shown, so the stroke is set up with the pause already off.
    settings_->calligraphySettings.enablePause = false;
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({400, 0});
    Lift();
    EXPECT_EQ(stroke->drawer->Count(), 0);
    // With the drawing cleared there is no last point to resume from, so a touch that would have
    // been near it is refused.
    Press({400, 0});
    EXPECT_EQ(stroke->touchIndex, -1) << "a new touch must begin at the start again";
}

TEST_F(DrawingCurveTest, OfTwoFingersTheLastAcceptedIsTraced) {
    const Ref<DrawingCurve> stroke = ShowLine();
    // Both fingers land near the start in the same frame, so either could be accepted. The feed
    // numbers 7 and 8 become ids 0 and 1, and the result 1 is the second finger.
    InputFeed::TouchDown(7, Screen({0, 0}));
    InputFeed::TouchDown(8, Screen({10, 0}));
    Step();
    EXPECT_EQ(stroke->touchIndex, 1) << "finger ids are the lowest free numbers";
}

TEST_F(DrawingCurveTest, ThePenFollowsTheFingerInFrontOfTheDrawing) {
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({200, 0});
    const Ref<SceneObject> pen = stroke->drawingPen->pen;
    ASSERT_TRUE(pen);
    EXPECT_TRUE(pen->ActiveSelf());
    EXPECT_NEAR(pen->transform->LocalPosition().x, 200, 1e-3);
    // A smaller z is nearer to the viewer, so one less than the drawing's depth puts the pen in
    // front of it.
    EXPECT_EQ(pen->transform->LocalPosition().z, DrawingOrder::DrawingPart - 1);
    Lift();
    // Lifting hides the pen object but does not destroy it.
    EXPECT_FALSE(pen->ActiveSelf());
}

TEST_F(DrawingCurveTest, TheTouchListSeesAStartOnceAndForgetsALiftedFinger) {
    InputFeed::TouchDown(4, Screen({100, 200}));
    Step();
    const Ref<InputManager> input = InputManager::Instance();
    ASSERT_EQ(input->Touches.size(), 1u);
    EXPECT_EQ(input->Touches[0].TouchState, TouchState::Start);
    // Screen turns world coordinates into screen ones and the manager turns them back, so the
    // comparison allows for a small loss on the way.
    EXPECT_TRUE(Vector2::Approximately(input->Touches[0].TouchPosition, {100, 200}, 0.5f)) << "in the world";
    InputFeed::TouchMove(4, Screen({150, 200}));
    Step();
    EXPECT_EQ(InputManager::Instance()->Touches[0].TouchState, TouchState::Continue);
    // The previous position is the one from the frame before, here the place where the finger went
    // down.
    EXPECT_TRUE(Vector2::Approximately(input->Touches[0].PreviousTouchPosition, {100, 200}, 0.5f));
    InputFeed::TouchUp(4, Screen({150, 200}));
    Step();
    EXPECT_TRUE(InputManager::Instance()->Touches.empty()) << "an ended touch lives for its last frame only";
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
