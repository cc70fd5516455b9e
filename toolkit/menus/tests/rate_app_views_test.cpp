/*
 * Tests the real rating windows, from a touch on a button to the answer, the closing of the
 * window, the opened link and the analytics report. Show opens a prompt by design name and
 * collects its answers as short words, Press touches a button and lets half a second pass, and
 * Gate reaches the parental gate a button may have opened. Windows and gates disappear over
 * frames, so tests step before they check that a reference has become empty. The last part covers
 * the older request controller with its own window, counters and limit.
 */
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "engine/assets/preferences.h"
#include "engine/base/messages/message_bus.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "engine/text/text_label.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/review_request.h"
#include "toolkit/menus/tests/menus_test.h"
#include "toolkit/services/tests/support/recording_client.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {
namespace {

using Mode = TolvaneAppUIViewMode;
using Widgets::ButtonWidget;

class RateAppViewsTest : public MenusTest {
protected:
    RateAppViewsTest() {
        AnalyticsServiceLocator::Register(analytics);
        AnalyticsServiceBootstrap::Configure();
        Services::LocalSettings::Current().network = true;
        Testing::StartRemoteValues();
        // Counts the message sent when a rating view ends, apart from the answer the menu gives.
        MessageBus::AddListener("tolv_raClose", Owner::RunLong(), [this] { ++closeMessages; });
    }

    /// Shows the prompt of that design and keeps its answers.
    Ref<SceneObject> Show(const std::string& design) {
        // Both callbacks write to the same list, so an answer given twice, or by both, shows up as
        // an extra entry.
        EXPECT_TRUE(menu.Show(
            design, [this](const MenuEventArgs& args) { answers.push_back(Describe(args)); },
            [this](const MenuEventArgs& args) { answers.push_back(Describe(args)); }));
        Step();
        // Empty when the menu has no view, which callers assert before they look for buttons.
        return menu.viewBehaviour ? menu.viewBehaviour->sceneObject : Ref<SceneObject>();
    }
    static std::string Describe(const MenuEventArgs& args) {
        // The downcast is unchecked and holds only for menus that send rate arguments, as the
        // rating prompts do.
        const auto& rated = static_cast<const RateButtonEventArgs&>(args);
        // Stars are looked at first, then yes or no, then closing, so arguments with both stars
        // and a rating are described by their stars.
        if (rated.Stars) return "stars " + std::to_string(*rated.Stars);
        if (rated.Rated) return *rated.Rated ? "yes" : "no";
        return rated.Closed ? "closed" : "nothing";
    }
    // An absent child and a child without a button both give an empty reference, which Press turns
    // into a test failure.
    static Ref<ButtonWidget> ButtonOf(const Ref<SceneObject>& window, std::string_view name) {
        const Ref<Transform> found = window->transform->Find(name);
        return found ? found->GetComponent<ButtonWidget>() : Ref<ButtonWidget>();
    }
    static void Press(const Ref<ButtonWidget>& button) {
        // A failed assertion leaves this helper only. The calling test goes on.
        ASSERT_TRUE(button);
        button->TriggerTouch();
        // Half a second is long enough for the window to answer and go, so tests that look inside
        // this delay trigger the touch themselves.
        StepSeconds(0.5f);
    }
    std::vector<std::string> Reported(std::string_view event) const {
        std::vector<std::string> reported;
        for (const auto& [name, parameters] : analytics->sent) {
            if (name != event) continue;
            std::string line;
            // Each pair is followed by a space, the last one too, which is why the expected texts
            // end with one.
            for (const auto& [key, value] : parameters) line += key + "=" + AnalyticsValues::ToText(value) + " ";
            reported.push_back(line);
        }
        return reported;
    }
    static std::vector<std::string> OpenedLinks() {
        std::vector<std::string> links;
        for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
            if (const Json* link = record.Find("openUrl")) links.push_back(link->AsString());
        }
        return links;
    }
    // Empty while no gate is open, so tests use it both to find the gate and to show that there is
    // none.
    static Ref<ParentalGate::ParentalGateControllerUni> Gate() {
        const Ref<SceneObject> window = ParentalGate::ParentalGate::GateService().view;
        return window ? window->GetComponent<ParentalGate::ParentalGateControllerUni>()
                      : Ref<ParentalGate::ParentalGateControllerUni>();
    }

    std::shared_ptr<Testing::RecordingClient> analytics = std::make_shared<Testing::RecordingClient>();
    RateAppMenu menu;
    std::vector<std::string> answers;
    int closeMessages = 0;
};

TEST_F(RateAppViewsTest, EachButtonOfTheYesNoPromptAnswersOnceAndRemovesTheWindow) {
    const std::pair<const char*, const char*> cases[] = {
        {"YesBUTTON_VAR", "yes"}, {"NoBUTTON_VAR", "no"}, {"CloseButton", "closed"}, {"LockScreen", "closed"}};
    int round = 0;
    for (const auto& [button, answer] : cases) {
        SCOPED_TRACE(button);
        answers.clear();
        const Ref<SceneObject> window = Show("yes_no_panda");
        ASSERT_TRUE(window);
        EXPECT_TRUE(ViewShown(Mode::ReviewView));
        // Fetched while the window is still there, since the press removes it together with its
        // buttons.
        const Ref<ButtonWidget> pressed = ButtonOf(window, button);
        ASSERT_TRUE(pressed);
        EXPECT_FALSE(pressed->widgetSettings.parentalGate);
        Press(pressed);
        EXPECT_EQ(answers, std::vector<std::string>{answer});
        EXPECT_FALSE(window);
        EXPECT_FALSE(ViewShown(Mode::ReviewView));
        // Asks for at least one message per window so far: 1 after the first, 4 after the last.
        // More than one for a window is allowed.
        EXPECT_GE(closeMessages, ++round) << "the view's end is announced";
    }
    // Four windows have come and gone, and each could have added a listener of its own.
    EXPECT_EQ(FindObjectsOfType<RateMenuPauseListener>().size(), 1u) << "one pause listener for all four prompts";
}

TEST_F(RateAppViewsTest, TheOkPromptRatesFiveUntilAnotherStarIsTouchedAndTheMarkFollows) {
    Ref<SceneObject> window = Show("stars_ok_panda");
    ASSERT_TRUE(window);
    const auto* view = window->GetComponent<RateAppStarsWithOkButtonUIView>().Get();
    ASSERT_TRUE(view->checkButton->ActiveSelf());
    // The mark stands at the fifth star before a touch, which is why OK alone answers with five.
    EXPECT_FLOAT_EQ(view->checkButton->transform->Position().x, ButtonOf(window, "Star5")->transform->Position().x);
    Press(ButtonOf(window, "OkBUTTON_VAR"));
    EXPECT_EQ(answers, std::vector<std::string>{"stars 5"});

    window = Show("stars_ok_panda");
    const Ref<SceneObject> check = window->GetComponent<RateAppStarsUIView>()->checkButton;
    // Remembered before the touch to show that the mark moves sideways only.
    const float y = check->transform->Position().y;
    Press(ButtonOf(window, "Star2"));
    EXPECT_FLOAT_EQ(check->transform->Position().x, ButtonOf(window, "Star2")->transform->Position().x);
    EXPECT_FLOAT_EQ(check->transform->Position().y, y);
    EXPECT_TRUE(window) << "a star alone does not answer";
    Press(ButtonOf(window, "OkBUTTON_VAR"));
    // The list was not cleared between the two windows, so the first answer is still in front.
    EXPECT_EQ(answers, (std::vector<std::string>{"stars 5", "stars 2"}));
}

TEST_F(RateAppViewsTest, AStarWithoutOkAnswersHalfASecondLater) {
    const Ref<SceneObject> window = Show("stars_panda");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->GetComponent<RateAppStarsUIView>()->checkButton->ActiveSelf()) << "no star is marked yet";
    const Ref<ButtonWidget> star = ButtonOf(window, "Star4BUTTON_VAR");
    ASSERT_TRUE(star);
    star->TriggerTouch();
    // Still inside the half second: the star is marked already, but no answer has been given.
    // Another 0.3 makes 0.7 seconds, which is past the delay.
    StepSeconds(0.4f);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(window->GetComponent<RateAppStarsUIView>()->checkButton->ActiveSelf());
    StepSeconds(0.3f);
    EXPECT_EQ(answers, std::vector<std::string>{"stars 4"});
    // Gives the window time to go and a wrong second answer time to arrive.
    StepSeconds(0.5f);
    EXPECT_FALSE(window);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RateAppViewsTest, ADesignWithoutAViewIsNotShownAndForgetsTheLastView) {
    // A template that loads but has no component able to answer, so showing it has to fail after
    // the window was created.
    Resources::Provide("UI/rateUsUIView (plain).template", R"({"name": "Plain", "components": []})");
    // A working prompt comes first, so there is an older view the menu could wrongly keep.
    ASSERT_TRUE(Show("yes_no_panda"));
    EXPECT_FALSE(menu.Show("plain", {}, {}));
    EXPECT_FALSE(menu.View);
    Step();
    EXPECT_FALSE(SceneObject::Find("Plain(Clone)")) << "the window that could not answer is gone";
}

TEST_F(RateAppViewsTest, AMissingMarkShowsTheCheckWhereItWasAndFails) {
    const Ref<SceneObject> window = Show("stars_ok_panda");
    const Ref<RateAppStarsUIView> view = window->GetComponent<RateAppStarsUIView>();
    const float x = view->checkButton->transform->Position().x;
    // Hidden first, so the check below proves that the call shows the mark even though it then
    // throws for a star that does not exist.
    view->checkButton->SetActive(false);
    EXPECT_THROW(view->MoveCheckStarButton(7), ArgumentError);
    EXPECT_TRUE(view->checkButton->ActiveSelf());
    EXPECT_FLOAT_EQ(view->checkButton->transform->Position().x, x);
}

TEST_F(RateAppViewsTest, TheRateUsButtonWithoutTheGateOpensTheStoreAtOnceAndReports) {
    // Without a remote value the gate is on, so the direct opening below comes from the value that
    // turns it off.
    EXPECT_TRUE(ReviewSettingManager::IsParentalGateEnabled());
    Services::PutRemoteValue("vexa_rw_pg", Json(0));
    for (const auto& client : RemoteConfigServiceLocator::All()) client->Update();
    Step(3);
    // The manager keeps its settings until told to update, so this has to follow the clients'
    // update.
    ReviewSettingManager::UpdateSettings();
    const Ref<SceneObject> object = SceneObject::Create("Rate");
    object->AddComponent<BoxCollider>();
    const Ref<RateAppOpenButton> button = object->AddComponent<RateAppOpenButton>();
    button->widgetSettings.isTouchEffect = false;
    // The button has a gate switch of its own, apart from the remote one, and both are off here.
    button->widgetSettings.parentalGate = false;
    Step();
    button->TriggerTouch();
    // No frame passes between the touch and these checks, so the store is opened within the touch
    // itself.
    EXPECT_FALSE(Gate());
    ASSERT_EQ(OpenedLinks().size(), 1u);
    EXPECT_TRUE(OpenedLinks()[0].starts_with("market://details?id=")) << OpenedLinks()[0];
    // Zero attempts, because the gate was never asked.
    EXPECT_EQ(Reported("vexa_goo_rw_rateAppButton"), std::vector<std::string>{"result=True attempts=0 pg=False "});
}

TEST_F(RateAppViewsTest, ADelayedCloseWaitsInRealTime) {
    const Ref<SceneObject> window = SceneObject::Create("Window");
    // The button is a child of the window, and it is the window that must go, not just the button.
    const Ref<SceneObject> object = SceneObject::Create("Close", window->transform);
    object->AddComponent<BoxCollider>();
    const Ref<CloseUIViewWithDelay> close = object->AddComponent<CloseUIViewWithDelay>();
    close->widgetSettings.isTouchEffect = false;
    int touched = 0;
    close->Touched.Add(Owner::RunLong(), [&](ButtonWidget&) { ++touched; });
    Step();
    close->TriggerTouch();
    EXPECT_EQ(touched, 1) << "the listeners hear of it at the touch";
    // The window stands after 0.4 seconds and is gone after 0.4 + 0.2 = 0.6, which puts the delay
    // between the two.
    StepSeconds(0.4f);
    EXPECT_TRUE(window);
    StepSeconds(0.2f);
    EXPECT_FALSE(window);
}

// --- The older review path ---

TEST_F(RateAppViewsTest, ReviewRequestsShowTheWindowTwiceThenRefuseAndAForcedOneOpensTheStore) {
    using Result = Legacy::ReviewRequestController::RequestResult;
    const Ref<Legacy::ReviewRequestController> controller = Legacy::ReviewRequestController::instance();
    std::vector<Result> results;
    for (int request = 0; request < 3; ++request) {
        results.push_back(controller->RequestReview());
        Step();
        // The window is removed by hand, so the third request is refused for the count and not
        // because a window is still open.
        for (const auto& window : FindObjectsOfType<Legacy::RateUsControllerUni>()) Destroy(window->sceneObject);
        Step();
    }
    EXPECT_EQ(results, (std::vector<Result>{Result::Showed, Result::Showed, Result::TooManyCalls}));
    // The refused third request counts as a request but not as a show, hence 3 and 2.
    EXPECT_EQ(controller->RequestCount, 3);
    EXPECT_EQ(controller->ShowsCount, 2);
    EXPECT_TRUE(OpenedLinks().empty());

    // A forced request ignores the limit and opens the store without a window. It still counts as
    // a show, which gives 3 shows with a limit of 2, and it stores the rated mark.
    EXPECT_EQ(controller->RequestReview({}, true), Result::StoreOpened);
    EXPECT_EQ(controller->ShowsCount, 3);
    EXPECT_EQ(Preferences::GetInt("vexa/rw/IsRated"), 1);
    EXPECT_EQ(OpenedLinks().size(), 1u);
    // Read before the next request, so that the last report is that of the forced one.
    const std::vector<std::string> reports = Reported("vexa_goo_rw_request");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "result=StoreOpened shows=3 requests=4 max=2 isRated=True forced=True ");
    // Both reasons to refuse hold now, rated and too many shows, and the rated mark is the one
    // reported.
    EXPECT_EQ(controller->RequestReview(), Result::IsRated);
    EXPECT_TRUE(FindObjectsOfType<Legacy::RateUsControllerUni>().empty());
}

TEST_F(RateAppViewsTest, TheRateUsWindowAsksTheGateKeepsItsWindowOnARejectAndClosesOnAPass) {
    const Ref<Legacy::ReviewRequestController> controller = Legacy::ReviewRequestController::instance();
    std::vector<bool> heard;
    ASSERT_EQ(controller->RequestReview([&](bool rated) { heard.push_back(rated); }),
              Legacy::ReviewRequestController::RequestResult::Showed);
    int rejects = 0;
    // Registered before the gate opens, so the reject is not missed.
    MessageBus::AddListener(ParentalGate::kRejectMessage, Owner::RunLong(), [&] { ++rejects; });
    Step();
    const Ref<SceneObject> window = FindObjectOfType<Legacy::RateUsControllerUni>()->sceneObject;
    EXPECT_TRUE(ViewShown(Mode::ReviewView));
    const Ref<ButtonWidget> rate = ButtonOf(window, "RateButton");
    Press(rate);
    ASSERT_TRUE(Gate());
    const std::string answer = Gate()->_answer;
    // Takes the first text that is not the answer: "0" as a rule, or "1" if the answer is "0". The
    // loop stops there because a gate takes one try only.
    for (const std::string wrong : {"0", "1", "2", "3"}) {
        if (wrong == answer) continue;
        Gate()->SelectAnswer(wrong);
        break;
    }
    Step();
    EXPECT_GT(rejects, 0);
    // A reject sends the user back to the window, so the same button can ask again.
    EXPECT_TRUE(window);
    Press(rate);
    ASSERT_TRUE(Gate());
    // The second press opened a new gate with its own question, so the answer is read again and
    // not taken from the first.
    Gate()->SelectAnswer(Gate()->_answer);
    Step(2);
    EXPECT_FALSE(window);
    EXPECT_FALSE(ViewShown(Mode::ReviewView));
    // The caller hears once, of the pass. The reject before it was not passed on.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(controller->IsRated);
    EXPECT_EQ(OpenedLinks().size(), 1u);
    // One rejected and one passed gate make two attempts in a single report.
    EXPECT_EQ(Reported("vexa_goo_rw_btn"), std::vector<std::string>{"result=True attempts=2 pg=True "});
}

TEST_F(RateAppViewsTest, TheKoreanTitleIsSpacedTighterAndOtherLanguagesAreLeftAlone) {
    for (const TolvaneAppUILang language : {TolvaneAppUILang::en, TolvaneAppUILang::ko}) {
        // Set before the window is created, as the spacing is checked on a window made under that
        // language.
        AppState::instance()->SetCurrentLang(language);
        const Ref<SceneObject> window = Instantiate(Resources::LoadTemplate("UI/rateUsUIView"));
        Step();
        const float spacing = window->transform->Find("titleBanner")->GetComponent<TextLabel>()->lineSpacing;
        EXPECT_FLOAT_EQ(spacing, language == TolvaneAppUILang::ko ? -8.5f : 0.0f) << EnumName(language);
        // Each language gets a new window, and the old one is removed first so that the rounds do
        // not mix.
        Destroy(window);
        Step();
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
