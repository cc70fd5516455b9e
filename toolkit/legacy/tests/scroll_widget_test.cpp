/*
 * Drives a horizontal strip with simulated fingers and stepped time, then checks where it stands
 * and which messages it sent. The fixture sets up a main camera and listeners that append tap,
 * long-tap and move-finished messages to one text, which Heard hands over and clears. Tests get a
 * strip from AddStrip, or build one by hand when they need another moving law, and then let time
 * pass between gesture and check. Items are ten units wide, so a rest position divided by ten is
 * the item.
 */
#include "toolkit/legacy/input/scroll_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/base/messages/message_bus.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "toolkit/storage/module.h"

namespace Zelk::ToolKit {
namespace {

class ScrollWidgetTest : public EngineTest {
protected:
    ScrollWidgetTest() {
        Storage::RegisterTypes();
        const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->transform->SetPosition({0, 0, -10});
        // Each message is written with a trailing space, so the texts the tests expect end in one
        // too.
        for (const char* name : {HScrollProxyWidget::TapNavItemMessage, HScrollProxyWidget::TapActiveItemMessage,
                                 HScrollProxyWidget::LongTapNavItemMessage}) {
            MessageBus::AddListener<int, int>(name, Owner::RunLong(), [this, name](int item, int value) {
                heard_ += std::string(name) + "(" + std::to_string(item) + "," + std::to_string(value) + ") ";
            });
        }
        MessageBus::AddListener(HScrollProxyWidget::MoveFinishedMessage, Owner::RunLong(),
                                [this] { heard_ += "finished "; });
    }

    /// Items ten units wide, with tap zones at the sides and in the middle of the screen.
    Ref<HScrollProxyWidget> AddStrip(float durationLongTap = 0.5f) {
        const Ref<SceneObject> strip = SceneObject::Create("Strip");
        // The object stays inactive until its settings are complete, so whatever the widget does
        // with them on activation sees the width, the zones and the long-tap time. The step
        // afterwards lets one frame pass before the first gesture.
        strip->SetActive(false);
        const Ref<HScrollProxyWidget> widget = strip->AddComponent<HScrollProxyWidget>();
        widget->settings.itemWidth = 10;
        widget->settings.sendMoveFinishedEvent = true;
        widget->settings.durationLongTap = durationLongTap;
        widget->settings.tapObjects.tapLeft = {Zone("Left", -7)};
        widget->settings.tapObjects.tapRight = {Zone("Right", 7)};
        // The first entry has no collider, so a tap in the middle can only be found through the
        // second one.
        widget->settings.tapObjects.tapCenter = {SceneObject::Create("NoCollider"), Zone("Middle", 0)};
        strip->SetActive(true);
        Step();
        return widget;
    }

    static Ref<SceneObject> Zone(const char* name, float x) {
        const Ref<SceneObject> zone = SceneObject::Create(name);
        zone->transform->SetPosition({x, 0, 0});
        // With this size around its position, the right zone covers x from 6 to 8 and y from -2 to
        // 2.
        zone->AddComponent<BoxCollider>()->size = {2, 4, 1};
        return zone;
    }

    // The default height of 3 lies above the zones, so a drag made with it touches none of them. A
    // test that means to hit a zone passes y = 0.
    static Vector2 At(float x, float y = 3) { return Fingers::ScreenPoint(Vector3(x, y, 0)); }
    static float X(const Ref<HScrollProxyWidget>& widget) { return widget->transform->LocalPosition().x; }
    std::string Heard() { return std::exchange(heard_, {}); }

private:
    std::string heard_;
};

TEST_F(ScrollWidgetTest, ItemIndicesRoundHalvesToEven) {
    const Ref<HScrollProxyWidget> widget = AddStrip();
    // Position over item width, with halves going to the even item: 5 gives 0.5 and item 0, 15
    // gives 1.5 and item 2, -15 gives -1.5 and item -2. The values 14 and -26 are no halves and go
    // to 1 and -3.
    const std::pair<float, int> cases[] = {{-15, -2}, {-5, 0}, {5, 0}, {15, 2}, {14, 1}, {0, 0}, {-26, -3}};
    for (const auto& [x, item] : cases) EXPECT_EQ(widget->CurrentItemByPos(x), item) << x;
}

TEST_F(ScrollWidgetTest, TheLawsRunFromStartToEnd) {
    MovingData moving;
    // Sin is left out because it ends at 0, as checked further down. The cast value 4 must run
    // from 0 to 1 like the named laws.
    for (const TypeMoving type :
         {TypeMoving::Power, TypeMoving::PowerInOut, TypeMoving::CircIn, TypeMoving::CircOut, TypeMoving::CircInOut,
          TypeMoving::SineIn, TypeMoving::SineOut, TypeMoving::SineInOut, TypeMoving::BackIn, TypeMoving::BackOut,
          TypeMoving::BackInOut, static_cast<TypeMoving>(4)}) {
        moving.type = type;
        EXPECT_NEAR(moving.Ease(0), 0, 1e-5) << EnumName(type);
        EXPECT_NEAR(moving.Ease(1), 1, 1e-5) << EnumName(type);
    }
    moving.type = TypeMoving::SineInOut;
    EXPECT_NEAR(moving.Ease(0.5f), 0.5f, 1e-5);
    moving.type = TypeMoving::BackOut;
    EXPECT_GT(moving.Ease(0.7f), 1) << "it overshoots";
    moving.type = TypeMoving::Sin;
    EXPECT_NEAR(moving.Ease(1), 0, 1e-5) << "it comes back";
    moving.type = static_cast<TypeMoving>(5);
    // Compared at 0.3, away from the ends and the middle, where different laws can give the same
    // value.
    const float unnamed = moving.Ease(0.3f);
    moving.type = TypeMoving::PowerInOut;
    EXPECT_EQ(moving.Ease(0.3f), unnamed);
}

TEST_F(ScrollWidgetTest, ASideTapStepsOneItemAndATapDuringTheMoveIsIgnored) {
    const Ref<HScrollProxyWidget> widget = AddStrip();
    Fingers::Tap(At(7, 0));
    EXPECT_EQ(Heard(), "tolv_uiSPTapNavItem(0,1) ");
    // The strip is still moving from the first tap. Had this one counted, a second tap message
    // would stand before the finished one.
    Fingers::Tap(At(7, 0));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(X(widget), 10);
    EXPECT_EQ(Heard(), "finished ");
    Fingers::Tap(At(-7, 0));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(X(widget), 0);
    Heard();

    Fingers::Tap(At(0, 0));
    EXPECT_EQ(Heard(), "tolv_uiSPTapActiveItem(0,0) ") << "the first collider of the middle list";
}

TEST_F(ScrollWidgetTest, EveryLawEndsExactlyOnTheItem) {
    // Overshooting laws come back in two half steps; those without a value past the end are held to it.
    for (const TypeMoving type : {TypeMoving::BackOut, TypeMoving::Sin, TypeMoving::CircIn, TypeMoving::PowerInOut}) {
        const Ref<SceneObject> strip = SceneObject::Create("Strip");
        strip->SetActive(false);
        const Ref<HScrollProxyWidget> widget = strip->AddComponent<HScrollProxyWidget>();
        widget->settings.itemWidth = 10;
        widget->settings.moving.type = type;
        widget->settings.moving.amplitude = 1.5f;
        strip->SetActive(true);
        Step();
        widget->MoveItems(1, 0.4f, 0);
        for (int frame = 0; frame < 40; ++frame) {
            Step();
            // Checked in every frame, so a law that yields no number shows up at once and not just
            // at the end of the move.
            ASSERT_FALSE(std::isnan(X(widget))) << EnumName(type);
        }
        // The comparison is exact: the strip has to stand on 10 itself, with no rounding left over
        // from the easing.
        EXPECT_EQ(X(widget), 10) << EnumName(type);
        DestroyImmediate(strip);
    }
}

TEST_F(ScrollWidgetTest, AnOvershootIsTurnedIntoTwoEqualStepsOntoTheItem) {
    const Ref<SceneObject> strip = SceneObject::Create("Strip");
    strip->SetActive(false);
    const Ref<HScrollProxyWidget> widget = strip->AddComponent<HScrollProxyWidget>();
    widget->settings.itemWidth = 10;
    widget->settings.moving.type = TypeMoving::BackOut;
    strip->SetActive(true);
    Step();
    widget->MoveItems(1, 0.4f, 0);
    std::vector<float> xs{X(widget)};
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        xs.push_back(X(widget));
        ASSERT_LE(xs.back(), 10) << "frame " << frame;
    }
    // The first step that goes halfway from where the strip was to the item, and no further.
    const auto halfway = std::ranges::adjacent_find(
        xs, [](float before, float now) { return now < 10 && std::abs(now - (before + 10) / 2) < 1e-4f; });
    ASSERT_NE(halfway, xs.end());
    // The iterator points at the position before the first half step, so one further is the
    // midpoint and two further is the end: 9, 9.5, 10.
    EXPECT_FLOAT_EQ(*(halfway + 2), 10) << "the second half ends on the item";
}

TEST_F(ScrollWidgetTest, AQuickPushMovesOnAndASlowOneSnapsBack) {
    const Ref<HScrollProxyWidget> widget = AddStrip();
    Fingers::Drag(At(-2), At(-1), 1);
    // It follows the finger once the pan is recognised, half a centimetre in.
    EXPECT_GT(X(widget), 0.3f);
    EXPECT_LT(X(widget), 1);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(X(widget), 0);
    EXPECT_EQ(Heard(), "finished ");

    // Two units are less than half an item, so by distance alone the strip would return to 0. The
    // speed of the push is what carries it to 10.
    Fingers::Drag(At(-2), At(0), 0.1f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(X(widget), 10);
}

TEST_F(ScrollWidgetTest, AFingerThatTakesHoldStopsASnapWhereItIs) {
    const Ref<HScrollProxyWidget> widget = AddStrip();
    Fingers::Drag(At(-2), At(-1), 1);
    // Three frames leave the snap under way, so the position read next lies between the released
    // one and 0.
    Step(3);
    const float during = X(widget);
    EXPECT_GT(during, 0);
    Fingers::Down(At(-3));
    Fingers::Slide(At(-4), 0.3f);
    // The new finger moves left, so the strip must follow it below the position it had during the
    // snap, without having finished the snap to 0.
    EXPECT_LT(X(widget), during);
    EXPECT_NE(X(widget), 0);
}

TEST_F(ScrollWidgetTest, AHeldSideScrollsUntilLetGoAndComesToRestBeyond) {
    const Ref<HScrollProxyWidget> widget = AddStrip();
    Fingers::Down(At(7, 0));
    StepSeconds(1.5f);
    const float held = X(widget);
    EXPECT_GT(held, 0);
    EXPECT_NE(Heard().find("tolv_uiSPLongTapNavItem(0,1)"), std::string::npos);
    Fingers::Up();
    StepSeconds(1);
    // The strip rests one item past the one nearest to it at release. Had it been let go at 12,
    // that would be item 1 and the rest position 20.
    EXPECT_FLOAT_EQ(X(widget), 10 * static_cast<float>(widget->CurrentItemByPos(held) + 1));
}

TEST_F(ScrollWidgetTest, LongPressesNeedMoreThanAThirdOfASecond) {
    // With the duration at 0.35, a press held for a full second sends no long-tap message, while
    // the default of 0.5 does send one in the test above.
    AddStrip(0.35f);
    Fingers::Down(At(7, 0));
    StepSeconds(1);
    Fingers::Up();
    EXPECT_EQ(Heard().find("LongTap"), std::string::npos);
}

TEST_F(ScrollWidgetTest, ADisabledStripStandsStill) {
    const Ref<HScrollProxyWidget> widget = AddStrip();
    widget->SetEnabled(false);
    Fingers::Drag(At(-2), At(0), 0.1f);
    Fingers::Tap(At(7, 0));
    StepSeconds(1);
    EXPECT_EQ(X(widget), 0);
    widget->SetEnabled(true);
    // Enabling the widget again is enough for taps to work; the strip needs no new activation.
    Fingers::Tap(At(7, 0));
    StepSeconds(1);
    EXPECT_FLOAT_EQ(X(widget), 10);
}

}  // namespace
}  // namespace Zelk::ToolKit
