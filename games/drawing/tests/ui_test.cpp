/*
 * Drives the random deck, the palette buttons and the scene buttons through simulated touches and
 * stepped time, then checks their counts, scales and positions. Each fixture registers the
 * module's types before a test adds components. A created component is stepped at least once where
 * its start code matters. The colour button list and the chosen button are static and shared
 * between tests, so tests that depend on them clear or reset them.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/core/tests/support/core_test.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/testing/engine_test.h"
#include "games/drawing/module.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::Coloring::ContourDrawable;

TEST(RandomNotRepeatTest, EachPassDealsEveryValueOnce) {
    // Both ends belong to the range, so four calls make one full pass and the fifth call starts a
    // new shuffle.
    RandomNotRepeat deck(0, 3);
    for (int pass = 0; pass < 5; ++pass) {
        std::set<int> dealt;
        for (int i = 0; i < 4; ++i) dealt.insert(deck.Next());
        EXPECT_THAT(dealt, testing::ElementsAre(0, 1, 2, 3)) << "pass " << pass;
    }
    // With one value each pass is a single card, so the same value comes up again at once.
    RandomNotRepeat one(7, 7);
    EXPECT_EQ(one.Next(), 7);
    EXPECT_EQ(one.Next(), 7);
    // A minimum above the maximum leaves no candidates; the constructor accepts that and the
    // failure waits for Next.
    RandomNotRepeat empty(3, 2);
    EXPECT_THROW(empty.Next(), InvalidOperationError) << "an empty range is made, but has nothing to deal";
}

struct PaletteButtonTest : EngineTest {
    PaletteButtonTest() { RegisterTypes(); }
    template <class T>
    Ref<T> Make(const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        return object->AddComponent<T>();
    }
};

TEST_F(PaletteButtonTest, TwoPressesWithinTheRefractoryTimeWobbleOnceAndActTwice) {
    const Ref<DUIButtonEraser> eraser = Make<DUIButtonEraser>("Eraser");
    int acted = 0;
    eraser->Selected.Add(eraser.Get(), [&](DUIButton&) { ++acted; });
    // Lets the eraser's Start run first, because that is where it stores the scale the wobble
    // returns to.
    StepSeconds(1);
    eraser->EmulateTouch();
    StepSeconds(0.1f);
    const Vector3 wobbling = eraser->sceneObject->transform->LocalScale();
    // This press comes too soon to restart the wobble, yet it still has to reach the Selected
    // listeners.
    eraser->EmulateTouch();
    Step();
    EXPECT_EQ(acted, 2);
    EXPECT_NE(wobbling, Vector3::One()) << "it squashes and stretches";
    // The wobble scales x by 1 + a and y by 1 - a, so from a rest scale of one both sides of this
    // comparison equal a.
    EXPECT_NEAR(wobbling.x - 1, 1 - wobbling.y, 1e-4f) << "one axis stretches as the other squashes";
    // The second press did not start the wobble again: it ends half a second after the first.
    StepSeconds(0.45f);
    EXPECT_FALSE(eraser->IsReacting());
    EXPECT_EQ(eraser->sceneObject->transform->LocalScale(), Vector3::One()) << "back at its rest scale";
    // Entering is ignored while this flag is set, so it has to be cleared before the call below
    // can start a wobble.
    eraser->reactToClickOnly = false;
    eraser->OnMouseEnterMT();
    EXPECT_TRUE(eraser->IsReacting()) << "a finger entering wobbles it";
    EXPECT_EQ(acted, 2) << "without acting";
}

TEST_F(PaletteButtonTest, HidingAButtonThatNeverShowedRunsTheWholeHideFromTheShownEnd) {
    const Ref<DUIButtonEraser> eraser = Make<DUIButtonEraser>("Eraser");
    // Must come before the first show or hide, since the slide reads its rest position once and
    // keeps it.
    eraser->sceneObject->transform->SetLocalPosition({100, 0, 0});
    Step();
    eraser->HideButton();
    Step();
    // One frame after the jump to the shown end, y is a little under the full offset of 60, hence
    // a bound of 50 and not an exact value.
    EXPECT_GT(eraser->sceneObject->transform->LocalPosition().y, 50) << "it starts from the shown end";
    // The extra 0.05 seconds covers frame rounding, so the slide has surely reached its end.
    StepSeconds(eraser->showSeconds + 0.05f);
    EXPECT_EQ(eraser->sceneObject->transform->LocalPosition(), Vector3(100, 0, 0)) << "and ends at rest";
    eraser->ShowButton();
    StepSeconds(eraser->showSeconds + 0.05f);
    EXPECT_EQ(eraser->sceneObject->transform->LocalPosition(), Vector3(100, 60, 0));
    eraser->HideButton();
    Step();
    EXPECT_LT(eraser->sceneObject->transform->LocalPosition().y, 60) << "a shown button goes back from where it is";
    EXPECT_GT(eraser->sceneObject->transform->LocalPosition().y, 50);
}

TEST_F(PaletteButtonTest, TheRainbowRunsThroughItsGradientAsThePencilPaints) {
    const Ref<SceneObject> settings = SceneObject::Create("Settings");
    // The rainbow writes its colour to the settings instance and skips the write when there is
    // none, so the test needs one in the scene.
    settings->AddComponent<ContourAnalyzisSettings>();
    const Ref<DUIButtonRainbow> rainbow = Make<DUIButtonRainbow>("RAINBOW");
    rainbow->_gradientColors = {Color::Red(), Color::Blue()};
    Step();
    EXPECT_EQ(rainbow->GradientColor(0), Color::Red());
    // Halfway between entries 0 and 1: half of red plus half of blue, with alpha staying 1 because
    // the two weights add up to 1.
    EXPECT_EQ(rainbow->GradientColor(0.5f), Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(rainbow->GradientColor(1), Color::Blue());
    // Two colours make a cycle of length 2, so index 2 is the first colour again.
    EXPECT_EQ(rainbow->GradientColor(2), Color::Red());
    rainbow->EmulateTouch();
    EXPECT_TRUE(rainbow->isSelected);
    EXPECT_EQ(ContourAnalyzisSettings::Instance()->MarkerColor, Color32(Color::Red()));
    // Six strokes at the default gradient step of 0.08 bring the index from 0 to 0.48, a mix of
    // 0.52 red and 0.48 blue.
    for (int i = 0; i < 6; ++i) ContourDrawable::OnPencilDrew().Raise();
    EXPECT_NEAR(rainbow->GradientIndex(), 0.48f, 1e-4f);
    EXPECT_EQ(ContourAnalyzisSettings::Instance()->MarkerColor, Color32(rainbow->GradientColor(0.48f)));
    rainbow->HideButton();
    // Hiding removed the rainbow from this event, so raising it must leave the index alone.
    ContourDrawable::OnPencilDrew().Raise();
    EXPECT_NEAR(rainbow->GradientIndex(), 0.48f, 1e-4f) << "hidden, the pencil stops where it was";
}

TEST_F(PaletteButtonTest, ColourButtonsRegisterAndRandomChoiceAvoidsNothingWhenNoneIsInHand) {
    // The list is static, and buttons of earlier tests may still be in it, which would shift the
    // indices expected here.
    DUIButtonColor::currColorButtons().clear();
    Make<DUIButtonColor>("RED");
    const Ref<DUIButtonColor> blue = Make<DUIButtonColor>("BLUE");
    blue->nameOfColor = DUIButtonColor::Colors::BLUE;
    EXPECT_EQ(DUIButtonColor::currColorButtons().size(), 2u);
    const Ref<RandomChoose> choose = Make<RandomChoose>("Choose");
    Step();
    std::set<int> seen;
    // Two draws from a two-card deck are one whole pass, so both indices must turn up whatever the
    // shuffle was.
    for (int i = 0; i < 2; ++i) seen.insert(choose->GetNumOfColorButton());
    EXPECT_THAT(seen, testing::ElementsAre(0, 1));
    Destroy(choose->sceneObject);
    Step();
    EXPECT_TRUE(DUIButtonColor::currColorButtons().empty()) << "the shared list is emptied with it";
}

TEST_F(PaletteButtonTest, RandomChoiceKeepsTheRangeItStartedWithAndDealsAgainOnTheColourInHand) {
    DUIButtonColor::currColorButtons().clear();
    const Ref<DUIButtonColor> red = Make<DUIButtonColor>("RED");
    Make<DUIButtonColor>("BLUE")->nameOfColor = DUIButtonColor::Colors::BLUE;
    std::vector<Ref<RandomChoose>> chooses;
    // A single deck might deal blue first by luck. With ten fair shuffles of two cards, the chance
    // that none has red on top is 1 in 1024.
    for (int i = 0; i < 10; ++i) chooses.push_back(Make<RandomChoose>("Choose"));
    Step();
    // Added after the decks were made for indices 0 and 1, so index 2 must not be dealt although
    // the shared list now holds it.
    Make<DUIButtonColor>("GREEN")->nameOfColor = DUIButtonColor::Colors::GREEN;
    DUIButtonColor::chosenButton() = red;
    // Each deck's first pass: one that deals red first deals again, so every first answer is blue.
    for (const Ref<RandomChoose>& choose : chooses) EXPECT_EQ(choose->GetNumOfColorButton(), 1);
    for (int i = 0; i < 20; ++i) EXPECT_LT(chooses.front()->GetNumOfColorButton(), 2) << "green came after the start";
    // Drops the static reference so that the next test does not start with red in hand.
    DUIButtonColor::chosenButton() = {};
}

struct SceneButtonTest : Testing::CoreTest {
    SceneButtonTest() { RegisterTypes(); }
    template <class T>
    static std::pair<Ref<T>, std::shared_ptr<int>> Counted(const char* name) {
        // The count is held by a shared pointer because the listener keeps using it after this
        // function has returned.
        const Ref<T> button = SceneObject::Create(name)->AddComponent<T>();
        auto count = std::make_shared<int>(0);
        button->Selected.Add(button.Get(), [count](DrawingButton&) { ++*count; });
        return {button, count};
    }
};

TEST_F(SceneButtonTest, DrawAndGameActOnceAndHomeOnEveryPressAndOnTheBackKeyWhileNoViewShows) {
    const auto [game, played] = Counted<GameButton>("Game");
    const auto [draw, drawn] = Counted<DrawButton>("Draw");
    const auto [home, homed] = Counted<CommonButton>("Home");
    home->isReactToEsc = true;
    Step();
    // One button at a time: a widget's touch waits for the one before it to end.
    for (int press = 0; press < 2; ++press) {
        for (DrawingButton* button : {static_cast<DrawingButton*>(game.Get()), static_cast<DrawingButton*>(draw.Get()),
                                      static_cast<DrawingButton*>(home.Get())}) {
            button->EmulateTouch();
            // Leaves time for one touch to finish before the next button is pressed.
            StepSeconds(1);
        }
    }
    EXPECT_EQ(*played, 1);
    EXPECT_EQ(*drawn, 1);
    EXPECT_EQ(*homed, 2);

    Fingers::Back();
    Step();
    EXPECT_EQ(*homed, 3) << "the back key";
    ToolKit::AppState::instance()->SetUIViewMode(TolvaneAppUIViewMode::SettingsView);
    Fingers::Back();
    Step();
    EXPECT_EQ(*homed, 3) << "not while a view is over the scene";
    // The value-initialised mode is the one CommonButton compares with, meaning that no view is
    // open.
    ToolKit::AppState::instance()->SetUIViewMode(TolvaneAppUIViewMode{});
    home->widgetSettings.SetCanExecute(false);
    Fingers::Back();
    Step();
    EXPECT_EQ(*homed, 4) << "the back key passes by the widget's own checks";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU
