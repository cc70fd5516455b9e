/*
 * Checks how a button widget turns mouse messages into a single action, and how the shared touch
 * counter holds other widgets back meanwhile. Each test makes widgets on bare scene objects, sends
 * the messages by hand and steps the engine's time, then reads the action count, the counter or
 * the scale. The counter is static, so the fixture resets it before every test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/module.h"
#include "toolkit/engine/module.h"
#include "toolkit/menus/module.h"
#include "toolkit/menus/widgets/button_widget.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit::StandardMenus::Widgets {
namespace {

// Counts its actions, so that a test can tell one run from none or two.
class CountingWidget final : public ButtonWidget {
public:
    int actions = 0;
    static void Describe(Type<CountingWidget>& type) { type.Base<ButtonWidget>(); }

protected:
    void DoTouch() override { ++actions; }
};

// Throws out of its action, to show that the touch still ends properly.
class ThrowingWidget final : public ButtonWidget {
public:
    static void Describe(Type<ThrowingWidget>& type) { type.Base<ButtonWidget>(); }

protected:
    void DoTouch() override { throw std::runtime_error("the action failed"); }
};

// Derives from the lean base instead of ButtonWidget, so its touches stay out of ButtonWidget's
// counter.
class CountingStd final : public Standard::ButtonWidgetStd {
public:
    int actions = 0;
    static void Describe(Type<CountingStd>& type) { type.Base<Standard::ButtonWidgetStd>(); }

protected:
    void DoTouch() override { ++actions; }
};

class ButtonWidgetTest : public EngineTest {
protected:
    ButtonWidgetTest() {
        // The types are registered before Make adds any of them as components.
        Core::RegisterTypes();
        Storage::RegisterTypes();
        Extensions::RegisterTypes();
        Menus::RegisterTypes();
        Types::Register<CountingWidget, ThrowingWidget, CountingStd>();
        ButtonWidget::ResetTouchInProcess();
    }

    // The collider goes on before the widget, so it is already there when the widget is added.
    template <class T>
    static Ref<T> Make(const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->AddComponent<BoxCollider>();
        return object->AddComponent<T>();
    }

    // Press and release come with no frame between them; an action that waits for the wobble needs
    // time stepped afterwards.
    static void Tap(const Ref<SceneObject>& object) {
        object->SendMessage("OnMouseDownMT");
        object->SendMessage("OnMouseUpAsButtonMT");
    }
};

TEST_F(ButtonWidgetTest, ATouchRunsOnceAfterItsWobbleAndHoldsBackOtherWidgetsMeanwhile) {
    const Ref<CountingWidget> first = Make<CountingWidget>("First");
    const Ref<CountingWidget> second = Make<CountingWidget>("Second");
    const Ref<CountingStd> lean = Make<CountingStd>("Lean");
    Step();
    Tap(first->sceneObject);
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 1);
    // These two taps must be dropped, not queued: the first widget is still busy, and the counter
    // at 1 blocks the second.
    Tap(first->sceneObject);
    Tap(second->sceneObject);
    Tap(lean->sceneObject);
    EXPECT_EQ(lean->actions + 0, 0) << "its action waits for its own wobble";
    StepSeconds(0.35f);
    EXPECT_EQ(first->actions, 1) << "the second tap came while the first ran";
    EXPECT_EQ(second->actions, 0) << "another widget's touch held it back";
    EXPECT_EQ(lean->actions, 1) << "the lean twin counts apart";
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 0);
    EXPECT_EQ(first->sceneObject->transform->LocalScale(), Vector3::One()) << "the scale has settled";
    // With the counter back at 0, the widget refused before is now accepted.
    Tap(second->sceneObject);
    StepSeconds(0.35f);
    EXPECT_EQ(second->actions, 1);
}

TEST_F(ButtonWidgetTest, AWidgetThatCannotExecuteIgnoresTouchesAndGivesUpItsCollider) {
    const Ref<CountingWidget> widget = Make<CountingWidget>("Widget");
    widget->widgetSettings.SetCanExecute(false);
    // The collider goes off within the call, with no frame stepped.
    EXPECT_FALSE(widget->GetComponent<BoxCollider>()->Enabled());
    // Messages sent directly don't need the collider, so this tests the widget's own refusal.
    widget->sceneObject->SendMessage("OnMouseDownMT");
    EXPECT_EQ(widget->sceneObject->transform->LocalScale(), Vector3::One()) << "no pressed look";
    widget->sceneObject->SendMessage("OnMouseUpAsButtonMT");
    StepSeconds(0.5f);
    EXPECT_EQ(widget->actions, 0);
}

TEST_F(ButtonWidgetTest, ALeftTouchDoesNotCountAndAnEarlyActionComesWhenAsked) {
    const Ref<CountingWidget> widget = Make<CountingWidget>("Widget");
    widget->sceneObject->SendMessage("OnMouseDownMT");
    EXPECT_GT(widget->sceneObject->transform->LocalScale().x, 1) << "pressed";
    // Leaving between press and release cancels the touch, so the release that follows has no
    // effect.
    widget->sceneObject->SendMessage("OnMouseExitMT");
    widget->sceneObject->SendMessage("OnMouseUpAsButtonMT");
    StepSeconds(0.5f);
    EXPECT_EQ(widget->actions, 0);

    struct Case {
        int frames;
        int actionsAtOnce;
    };
    // With a delay of 0 frames the action runs inside the tap itself; with 2 it has not run right
    // after the tap, but has after two steps.
    for (const Case& c : {Case{0, 1}, Case{2, 0}}) {
        widget->actions = 0;
        widget->widgetSettings.asyncTouch = true;
        widget->widgetSettings.asyncFrameRunTouch = c.frames;
        Tap(widget->sceneObject);
        EXPECT_EQ(widget->actions, c.actionsAtOnce);
        Step(2);
        EXPECT_EQ(widget->actions, 1);
        EXPECT_FALSE(widget->isWidgetTouchComplete()) << "the wobble goes on";
        StepSeconds(0.5f);
        // The end of the wobble must not run the action a second time.
        EXPECT_EQ(widget->actions, 1);
    }
}

TEST_F(ButtonWidgetTest, DestroyingATouchedWidgetOrResettingTheAppStateFreesTheCounter) {
    const Ref<CountingWidget> widget = Make<CountingWidget>("Widget");
    Tap(widget->sceneObject);
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 1);
    // The touch is cut off halfway; if its count stayed at 1, every other widget would remain
    // blocked.
    DestroyImmediate(widget->sceneObject);
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 0);

    const Ref<CountingWidget> other = Make<CountingWidget>("Other");
    Tap(other->sceneObject);
    // Here the widget stays alive, and the reset alone has to clear the count.
    AppState::instance()->ResetState();
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 0);
}

TEST_F(ButtonWidgetTest, TheWobbleSquashesFromItsRestScaleAndATapWhileSettlingIsTaken) {
    const Ref<CountingWidget> widget = Make<CountingWidget>("Widget");
    widget->sceneObject->transform->SetLocalScale({2, 2, 1});
    // Differs from the transform's own scale of 2, so the checks show which one is used: pressing
    // gives 3 * 1.01 = 3.03, and the end returns to 3.
    widget->widgetSettings.touchEffect.initialScale = {3, 3, 1};
    // Keeps the touch in its settling phase after the action, which leaves time for the second
    // tap.
    widget->widgetSettings.afterTouchSkipFrames = 10;
    Step();
    widget->sceneObject->SendMessage("OnMouseDownMT");
    EXPECT_NEAR(widget->sceneObject->transform->LocalScale().x, 3 * 1.01f, 1e-4f) << "pressed from the set rest scale";
    widget->sceneObject->SendMessage("OnMouseUpAsButtonMT");
    Step();
    const Vector3 squashed = widget->sceneObject->transform->LocalScale();
    EXPECT_GT(squashed.x, 3.1f) << "wider at the start";
    EXPECT_LT(squashed.y, 2.9f) << "and lower";
    StepSeconds(0.31f);
    ASSERT_EQ(widget->actions, 1);
    ASSERT_TRUE(widget->isWidgetTouch()) << "still settling over its frames";
    Tap(widget->sceneObject);
    // The new touch takes the place of the settling one, so the count is 1 and not 2.
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 1) << "a finished action lets the next touch in";
    StepSeconds(0.5f);
    EXPECT_EQ(widget->actions, 2);
    EXPECT_NEAR(widget->sceneObject->transform->LocalScale().x, 3, 1e-4f) << "back at rest";
}

TEST_F(ButtonWidgetTest, AFailingActionIsLoggedAndStillReleasesTheCounter) {
    const Ref<ThrowingWidget> widget = Make<ThrowingWidget>("Widget");
    const Ref<CountingWidget> other = Make<CountingWidget>("Other");
    Step();
    Tap(widget->sceneObject);
    StepSeconds(0.35f);
    EXPECT_TRUE(Logged("the action failed"));
    EXPECT_EQ(ButtonWidget::countTouchInProcess(), 0);
    // A second widget shows that the failure blocks nobody else.
    Tap(other->sceneObject);
    StepSeconds(0.35f);
    EXPECT_EQ(other->actions, 1);
}

}  // namespace
}  // namespace Zelk::ToolKit::StandardMenus::Widgets
