/*
 * Steps a simulated clock over a straight stroke and watches when the help hand appears, where it
 * stands and what takes it away. A test shows a letter, waits until the stroke's HandHelper holds
 * a hand, and compares its x with the time or the progress made. Settings are changed before the
 * letter is shown.
 */
#include "toolkit/visual/tracing/hand_helper.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tests/tracing/tracing_fixture.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

class HandHelperTest : public TracingFixture {
protected:
    /// A stroke of two equal straight parts along x, 1000 long.
    Ref<DrawingCurve> ShowLine() {
        const Ref<DrawingCharacter> letter =
            Show(Letter({Curve({Straight({0, 0}, {500, 0}), Straight({500, 0}, {1000, 0})})}));
        return letter->currentCurve;
    }
    // An empty result means there is no hand at that moment; the waits and the checks for its
    // absence rely on this.
    static Ref<SceneObject> HandOf(const Ref<DrawingCurve>& stroke) { return stroke->GetComponent<HandHelper>()->hand; }
};

TEST_F(HandHelperTest, TheHandComesAfterItsDelayGlidesAndComesBack) {
    const Ref<DrawingCurve> stroke = ShowLine();
    const float setUp = Time::Now();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(HandOf(stroke)); }));
    EXPECT_NEAR(Time::Now() - setUp, 5, 0.05f);
    const Ref<SceneObject> hand = HandOf(stroke);
    EXPECT_NEAR(hand->transform->Position().x, 0, 1) << "from the start: nothing is traced yet";
    StepSeconds(0.4f + 0.5f);
    EXPECT_NEAR(hand->transform->Position().x, 250, 15) << "500 a second after the fade-in";
    StepSeconds(2.5f);
    EXPECT_FALSE(HandOf(stroke)) << "gone after its trip and fade-out";
    // The nominal birth of the first hand: the 5 s run from one creation to the next, not from the
    // fade-out.
    const float made = setUp + 5;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(HandOf(stroke)); }));
    EXPECT_NEAR(Time::Now() - made, 5, 0.05f) << "5 s after the previous hand was made";
}

TEST_F(HandHelperTest, ATouchAnywhereTakesTheHandAway) {
    const Ref<DrawingCurve> stroke = ShowLine();
    StepSeconds(5.2f);
    ASSERT_TRUE(HandOf(stroke));
    InputFeed::TouchDown(3, Screen({-900, 900}));
    // Far from the stroke, which lies on y = 0, so the touch cannot count as tracing.
    Step();
    EXPECT_FALSE(HandOf(stroke));
}

TEST_F(HandHelperTest, TheHandStartsWhereTheChildHasComeTo) {
    settings_->calligraphySettings.enableErasing = false;
    const Ref<DrawingCurve> stroke = ShowLine();
    Press({0, 0});
    MoveTo({600, 0});
    Lift();
    const float progress = stroke->Progress();
    ASSERT_GT(progress, 0.4f);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(HandOf(stroke)); }));
    // At a progress of 0.6 the hand belongs at 600; 0.6 of the first part alone would be 300.
    EXPECT_NEAR(HandOf(stroke)->transform->Position().x, progress * 1000, 5)
        << "the share of the length, not the stroke parameter, which would give " << progress * 500;
}

TEST_F(HandHelperTest, AStrokeThatEndsTakesAGlidingHandAwayAtOnce) {
    settings_->calligraphySettings.hideHelpHandWhenDrawing = false;
    const Ref<DrawingCurve> stroke = ShowLine();
    // 0.6 s after the hand came, so past the 0.4 s fade-in and on its way.
    StepSeconds(5.6f);
    ASSERT_TRUE(HandOf(stroke));
    Press({0, 0});
    MoveTo({1000, 0}, 40);
    ASSERT_TRUE(stroke->DrawingEnded());
    Step();
    EXPECT_FALSE(HandOf(stroke)) << "no fade-out";
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
