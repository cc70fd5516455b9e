/*
 * Drives the parental gate through its service and checks how it can end: passed, rejected or
 * closed. Open starts a gate whose callbacks write one word into the fixture's outcome, and the
 * tests then answer, press keys or move fingers and compare that word. The gate service holds one
 * window at a time, so a test lets one gate end before it opens the next. The last test skips the
 * service and puts the swipe controller on an object of its own.
 */
#include <algorithm>
#include <regex>

#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"
#include "engine/services/local/settings.h"
#include "engine/text/text_label.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/tests/menus_test.h"
#include "toolkit/services/tests/support/recording_client.h"

namespace Zelk::ToolKit::StandardMenus::ParentalGate {
namespace {

class ParentalGateTest : public MenusTest {
protected:
    /// Opens a gate that writes down how it ended.
    Ref<ParentalGateControllerUni> Open() {
        // Without this, the word left by an earlier gate could pass for the result of the new one.
        outcome.clear();
        const bool shown =
            ParentalGate::GateService().CreateUIView([this](BaseParentalGateController&) { outcome = "success"; },
                                                     [this](BaseParentalGateController&) { outcome = "reject"; },
                                                     [this](BaseParentalGateController&) { outcome = "close"; });
        EXPECT_TRUE(shown);
        // CreateUIView gives back only a bool, so the controller is fetched from the view the
        // service keeps.
        return ParentalGate::GateService().view->GetComponent<ParentalGateControllerUni>();
    }

    static std::vector<std::string> Answers(const Ref<ParentalGateControllerUni>& gate) {
        std::vector<std::string> numbers;
        for (const Ref<Transform>& child : gate->answers->transform->Children()) {
            numbers.push_back(child->GetComponentInChildren<TextLabel>()->text);
        }
        return numbers;
    }

    std::string outcome;
};

TEST_F(ParentalGateTest, TheSumAlwaysHasOneOfTheThreeDistinctNumbersAsItsAnswer) {
    // Repeats with a new question each round, so the rules are checked on many sums and not on one
    // lucky draw.
    for (int round = 0; round < 40; ++round) {
        const Ref<ParentalGateControllerUni> gate = Open();
        ASSERT_TRUE(gate);
        EXPECT_TRUE(ViewShown(TolvaneAppUIViewMode::ParentalGateView));
        const std::vector<std::string> numbers = Answers(gate);
        ASSERT_EQ(numbers.size(), 3);
        EXPECT_NE(numbers[0], numbers[1]);
        EXPECT_NE(numbers[1], numbers[2]);
        EXPECT_NE(numbers[0], numbers[2]);

        const std::string question = gate->question->GetComponent<TextLabel>()->text;
        // The match keeps iterators into the question, which is why the text is held in a named
        // string that outlives it.
        std::smatch parts;
        // The pattern must cover the whole text: "7-4=?" splits into 7, - and 4.
        ASSERT_TRUE(std::regex_match(question, parts, std::regex(R"((\d+)([+-])(\d+)=\?)"))) << question;
        const int a = std::stoi(parts[1]);
        const int b = std::stoi(parts[3]);
        EXPECT_GT(b, 0);
        EXPECT_LE(a, 10);
        const int result = parts[2] == "+" ? a + b : a - b;
        EXPECT_EQ(std::to_string(result), gate->_answer);
        EXPECT_NE(std::ranges::find(numbers, gate->_answer), numbers.end());
        // The sign depends on the result: above 5 it must be a sum, otherwise a difference. So
        // 4+3=7 and 7-4=3 pass, while 2+1=3 would fail.
        EXPECT_EQ(parts[2] == "+", result > 5) << question;

        gate->SelectAnswer(gate->_answer);
        EXPECT_EQ(outcome, "success");
        // The outcome is there at once, but the window is gone and its flag cleared only after a
        // frame.
        Step();
        EXPECT_FALSE(gate) << "the window goes";
        EXPECT_FALSE(ViewShown(TolvaneAppUIViewMode::ParentalGateView));
    }
}

TEST_F(ParentalGateTest, AWrongNumberRejectsAndTheCrossOrTheBackKeyClose) {
    Ref<ParentalGateControllerUni> gate = Open();
    EXPECT_FALSE(ParentalGate::GateService().CreateUIView([](BaseParentalGateController&) {})) << "one at a time";
    const std::vector<std::string> numbers = Answers(gate);
    // The three numbers differ, so at least two are wrong and the search finds one to dereference.
    const std::string wrong = *std::ranges::find_if(numbers, [&](const std::string& n) { return n != gate->_answer; });
    gate->SelectAnswer(wrong);
    // The right number comes second on purpose: if the gate still listened, the outcome would turn
    // to "success".
    gate->SelectAnswer(gate->_answer);
    EXPECT_EQ(outcome, "reject") << "one try only";
    Step();

    gate = Open();
    Step();
    gate->transform->Find("CloseButton")->sceneObject->SendMessage("OnMouseDownMT");
    gate->transform->Find("CloseButton")->sceneObject->SendMessage("OnMouseUpAsButtonMT");
    EXPECT_EQ(outcome, "close");
    Step();

    gate = Open();
    Step();
    // Press and release get a frame each, so the key is seen going down before it comes up.
    InputFeed::KeyDown(Key::Escape);
    Step();
    InputFeed::KeyUp(Key::Escape);
    Step();
    EXPECT_EQ(outcome, "close");
    EXPECT_FALSE(ViewShown(TolvaneAppUIViewMode::ParentalGateView));

    gate = Open();
    // Closing through the service counts as a reject, unlike the cross and the back key, which
    // report "close".
    EXPECT_TRUE(ParentalGate::GateService().CloseUIView());
    EXPECT_EQ(outcome, "reject");
}

TEST_F(ParentalGateTest, ARemoteLimitTooSmallForThreeNumbersStillGivesAQuestion) {
    // The value has to be in place before the remote values start and the gate opens, because the
    // gate reads its limit from them.
    Services::PutRemoteValue("vexa_pg_MaxValue", Json(2));
    Testing::StartRemoteValues();
    const Ref<ParentalGateControllerUni> gate = Open();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->maxValue, ParentalGateControllerUni::kLeastMaxValue) << "the remote value was read, then raised";
    std::vector<std::string> numbers = Answers(gate);
    // The order on the screen is not part of the rule, so the numbers are sorted before comparing.
    std::ranges::sort(numbers);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ParentalGateTest, ATallOrSquareScreenGetsTheNarrowWindow) {
    struct Case {
        int width, height;
        float firstAnswerX;
    };
    // Only the wide 1280x720 screen gets the outer position of -330. The square 800x800 falls on
    // the narrow side with -300, which pins the boundary case.
    for (const Case c : {Case{1280, 720, -330}, Case{720, 1280, -300}, Case{800, 800, -300}}) {
        Screen::SetSize(c.width, c.height);
        const Ref<ParentalGateControllerUni> gate = Open();
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->answers->transform->GetChild(0)->LocalPosition().x, c.firstAnswerX)
            << c.width << "x" << c.height;
        // The gate must go before the next round, since a second one is refused while the first is
        // open.
        gate->CloseParentalGate();
        Step();
    }
}

TEST_F(ParentalGateTest, TheSwipeWindowPassesATwoFingerSwipeDownward) {
    StepSeconds(1.5f);  // the app state takes a second before it lets more than one finger in
    const Ref<SceneObject> window = SceneObject::Create("Swipe gate");
    window->AddComponent<BoxCollider>()->size = {10, 10, 1};
    const Ref<ParentalGateController> gate = window->AddComponent<ParentalGateController>();
    gate->parentalGateSuccessEvent.Add(Owner::RunLong(), [this](BaseParentalGateController&) { outcome = "success"; });
    EXPECT_TRUE(ViewShown(TolvaneAppUIViewMode::ParentalGateView));
    Step(2);
    // Distances are given in centimetres and turned into pixels, so the swipe has the same
    // physical length at whatever density the screen reports.
    const float cm = Gestures::ScreenPixelsPerCm();
    const Vector2 left{2 * cm, 8 * cm};
    const Vector2 right{5 * cm, 8 * cm};
    Fingers::Down(left, 0);
    Fingers::Down(right, 1);
    for (int step = 1; step <= 10; ++step) {
        // The offset is counted from the starting point, not from the last step: step 1 is 0.3 cm
        // down and step 10 is 3 cm, taking both fingers from a height of 8 cm to 5 cm.
        const Vector2 down{0, -0.3f * cm * static_cast<float>(step)};
        Fingers::Move(left + down, 0);
        Fingers::Move(right + down, 1);
    }
    Fingers::Up(1);
    Fingers::Up(0);
    Step();
    EXPECT_EQ(outcome, "success");
    EXPECT_FALSE(gate);
    EXPECT_FALSE(ViewShown(TolvaneAppUIViewMode::ParentalGateView));
}

}  // namespace
}  // namespace Zelk::ToolKit::StandardMenus::ParentalGate
