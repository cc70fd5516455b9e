/*
 * Tests the parents' survey, from the remote JSON that lists its slides to the answers, reports
 * and stored completion that come out. Build places the JSON in a fake remote source and
 * instantiates the template; the slides are then made during the following steps, which lets a
 * test alter the template in between. Navigation moves through a flat list in which a sub-slide
 * follows its parent. Slides save answers and send analytics, and reaching the thanks or skipping
 * the welcome writes the completion status. Some tests take a single slide from the template and
 * work on it without the builder.
 */
#include <gtest/gtest.h>

#include "app/core/settings/globals_manager.h"
#include "app/core/tests/support/fake_remote.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/survey/survey_flow.h"
#include "app/ui/tests/parents_screens_test.h"
#include "engine/assets/preferences.h"
#include "engine/base/enums.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/text/text_label.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

// The preference holds the text true or false, not a number.
constexpr std::string_view kCompleted = "QuorvaneGlobal/Survey/SurveyCompleteStatus";

class SurveyTest : public ParentsScreensTest {
protected:
    SurveyTest() {
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        // The cloud member is declared further down, but members are built before this body runs,
        // so it is ready to register. The configuration is initialized before the scene loads, so
        // a survey built there finds its source.
        ToolKit::RemoteConfigServiceLocator::Register(cloud);
        ToolKit::RemoteConfig::Initialize();
        LoadCameraScene();
    }

    /// The survey's template under the camera, which builds itself from this remote configuration as it starts.
    Ref<QuestionnaireInitializer> Build(const std::string& json) {
        // The value has to be in place before the template starts, because the slides are made
        // from it then. The returned survey is not built yet; callers step first.
        cloud->values[ToolKit::AppAnalyticsKey("pu", "surveySlidesConfig").ToStringWithoutStore()] = json;
        const Ref<SceneObject> survey = Instantiate(Resources::LoadTemplate("UI/Survey"), Camera::Main()->transform);
        survey->transform->SetLocalPosition(QuestionnaireMenuManager::kLocalPosition);
        return survey->GetComponent<QuestionnaireInitializer>();
    }

    std::shared_ptr<Testing::FakeRemoteConfig> cloud =
        std::make_shared<Testing::FakeRemoteConfig>(ToolKit::Remote::Source::CloudRemoteConfig);

    // Looks by object name, such as ASK_LANGS, not by the name used in the JSON. Sub-slides are
    // found too, as they are in the same list. An unknown name gives a null Ref.
    static Ref<Question> Slide(const Ref<QuestionnaireInitializer>& survey, std::string_view name) {
        for (const Ref<Question>& slide : survey->navigation->questions) {
            if (slide->sceneObject->name == name) return slide;
        }
        return {};
    }
};

TEST_F(SurveyTest, TheBuilderKeepsTheConfiguredOrderAndCopiesASlideThatComesTwice) {
    const Ref<QuestionnaireInitializer> survey = Build(
        R"({"Slides":[{"SlideName":"start"},{"SlideName":"letters"},{"SlideName":"askLangs","Subslides":[{"SlideName":"whichLangs"}]},{"SlideName":"letters"},{"SlideName":"vowels"},{"SlideName":"final"}]})");
    // This has to happen before the first step, while the builder has not yet used its templates.
    // Of the six configured slides vowels then has none, which leaves five: start, letters,
    // askLangs, letters and final.
    std::erase_if(survey->builder->questionsOrigins,
                  [](const Ref<Question>& slide) { return slide->questType == QuestionType::vowels; });
    Step();
    const std::vector<Ref<Question>>& built = survey->builder->resultQuestions;
    ASSERT_EQ(built.size(), 5u) << "a slide without a template is left out";
    EXPECT_EQ(built[1]->questType, QuestionType::letters);
    EXPECT_EQ(built[3]->questType, QuestionType::letters);
    EXPECT_NE(built[1], built[3]) << "the second use is a copy";
    EXPECT_TRUE(built[3]->subQuestions.empty());
    // The sub-slide hangs on its parent here and is not one of the five results.
    ASSERT_EQ(built[2]->subQuestions.size(), 1u);
    EXPECT_EQ(built[2]->subQuestions[0]->questType, QuestionType::whichLangs);
}

TEST_F(SurveyTest, AMultipleChoiceSlideSavesItsTickedValuesSortedAndJoined) {
    const Ref<Question> likes =
        Instantiate(Resources::LoadTemplate("UI/Survey"))->transform->FindDeep("LIKES")->GetComponent<Question>();
    // The slide is switched on and stepped by hand, since no navigation brings it in here.
    likes->sceneObject->SetActive(true);
    Step();
    const auto box = [&](int index) { return likes->answerButtons[index].button.As<AnswerButtonCheckBox>(); };
    // The boxes are ticked against their order on the slide, whose first value is games. The
    // result is still drawing,games, so the values are sorted by text and follow neither the order
    // of ticking nor that of the buttons.
    box(2)->isChecked = true;  // drawing
    box(0)->isChecked = true;  // games
    // The text passed in is dropped, because a slide with check boxes takes its answer from the
    // boxes.
    likes->Save("ignored", false);
    EXPECT_EQ(likes->answer, "drawing,games");
    box(2)->isChecked = false;
    likes->Save("", false);
    EXPECT_EQ(likes->answer, "games");
    box(0)->isChecked = false;
    likes->Save("", false);
    EXPECT_EQ(likes->answer, "");
    const QuestionnaireResult never = Instantiate(Resources::LoadTemplate("UI/Survey"))
                                          ->transform->FindDeep("AGE")
                                          ->GetComponent<Question>()
                                          ->AsResult();
    // A slide that was never answered gives the word null, which differs from the empty answer of
    // a slide saved with nothing ticked.
    EXPECT_EQ(never.Answer, "null");
    EXPECT_EQ(never.Number, 0);
}

TEST_F(SurveyTest, ASkipAnswerReportsItsValueAndThenNullAndOnlySkips) {
    const Ref<Question> ask =
        Instantiate(Resources::LoadTemplate("UI/Survey"))->transform->FindDeep("ASK_LANGS")->GetComponent<Question>();
    int answered = 0, skipped = 0;
    ask->Answered.Add(Owner::RunLong(), [&] { ++answered; });
    ask->Skiped.Add(Owner::RunLong(), [&] { ++skipped; });
    // This answer sits among the skip buttons, so it must raise only the skip event, though its
    // own value is still reported before the null.
    ask->answerSkipButtons[0].button->Click();
    Step();
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(skipped, 1);
    const std::vector<Sent> reports = Events("app_goo_pu_askLangs");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Text("answer"), "no");
    EXPECT_EQ(reports[1].Text("answer"), "null");
}

TEST_F(SurveyTest, AButtonActsOnceInHalfASecond) {
    const Ref<Question> likes =
        Instantiate(Resources::LoadTemplate("UI/Survey"))->transform->FindDeep("LIKES")->GetComponent<Question>();
    int clicks = 0;
    Step();
    likes->sceneObject->SetActive(true);
    const Ref<QuestionnaireButton> button = likes->answerButtonSubmit;
    button->sceneObject->SetActive(true);
    button->Clicked.Add(Owner::RunLong(), [&] { ++clicks; });
    button->Tap();
    StepSeconds(0.2f);
    // This tap comes 0.2 s after the first and is dropped. The next comes at 0.6 s and counts,
    // which shows that the half second runs from the accepted tap: measured from the dropped one
    // it would be only 0.4 s.
    button->Tap();
    EXPECT_EQ(clicks, 1);
    StepSeconds(0.4f);
    button->Tap();
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(SurveyTest, SlidesAreWiredNumberedAndDottedAsTheyCome) {
    const Ref<QuestionnaireInitializer> survey = Build(
        R"({"Slides":[{"SlideName":"start"},{"SlideName":"gender"},{"SlideName":"askLangs","Subslides":[{"SlideName":"whichLangs"}]},{"SlideName":"age"},{"SlideName":"final"}]})");
    // Read before the first steps, because building shifts the row of dots.
    const float rowX = survey->pagination->LocalPosition().x;
    Step(2);
    QuestionnaireNavigation& moves = *survey->navigation;
    // The serials run start 0, gender 1, askLangs 2, whichLangs 3, age 4 and final 5; the checks
    // below rely on these numbers.
    ASSERT_EQ(moves.questions.size(), 6u) << "the sub-slide takes a serial of its own";
    const Ref<Question> ask = Slide(survey, "ASK_LANGS");
    const Ref<Question> which = Slide(survey, "WHICH_LANGS");
    const Ref<Question> age = Slide(survey, "AGE");
    EXPECT_EQ(ask->currentQuestionSerialNumber, 2);
    EXPECT_EQ(which->currentQuestionSerialNumber, 3);
    EXPECT_FALSE(moves.questions.front()->backButton) << "the welcome has no way back";
    EXPECT_FALSE(moves.questions.back()->skipButton) << "nor the thanks a way on";
    EXPECT_FALSE(ask->closeButton) << "the close buttons are off unless the remote switch is on";
    for (const char* dot : {"WHITE_DOT_2", "WHITE_DOT_3", "WHITE_DOT_4"})
        EXPECT_TRUE(survey->pagination->Find(dot)) << dot;
    // Four slides lie between the ends, the sub-slide included, so the highest dot is number 4.
    EXPECT_FALSE(survey->pagination->Find("WHITE_DOT_5")) << "a dot for each slide between the welcome and the thanks";
    EXPECT_EQ(survey->pagination->Parent(), Slide(survey, "GENDER")->transform)
        << "it rides in with the first question";
    // Each of the three dots after the first moves the row 41 units left, 123 in all.
    EXPECT_FLOAT_EQ(survey->pagination->LocalPosition().x, rowX - 3 * 41) << "and stays centred";

    moves.NextQuestion(1);
    // Every move is given 1.1 s to finish before the next input, here and below.
    StepSeconds(1.1f);
    Slide(survey, "GENDER")->Save("boy", false);
    StepSeconds(1.1f);
    EXPECT_EQ(moves.currentQuestion, 2);
    ask->Save("yes", false);
    StepSeconds(1.1f);
    EXPECT_EQ(moves.currentQuestion, 3) << "an answer leads into the sub-slide";
    which->backButton->Click();
    StepSeconds(1.1f);
    EXPECT_EQ(moves.currentQuestion, 2) << "back from the sub-slide returns to its parent";
    // From serial 2 a skip goes to 4, past the sub-slide at 3, where an answer would have led.
    ask->Skip();
    StepSeconds(1.1f);
    EXPECT_EQ(moves.currentQuestion, 4) << "a skip passes over the sub-slide";
    // This slide has been reached twice by now, forwards and by the back button, and keeps the
    // number of its first showing.
    EXPECT_EQ(ask->userVisualizationIndex, 2) << "numbered when first reached, not again";
    EXPECT_EQ(age->userVisualizationIndex, 4);
}

TEST_F(SurveyTest, ReachingTheThanksStoresCompletionAtOnceAndClosesItselfLater) {
    QuorvaneMenuManager::Questionaire()->settings = std::make_shared<QuestionnaireServiceSettings>();
    const Ref<QuestionnaireMenuManager> menu = QuorvaneMenuManager::Questionaire();
    // All three sizes get the same template, so the test does not depend on which one the screen
    // calls for.
    menu->settings->Large = menu->settings->Middle = menu->settings->Small = Resources::LoadTemplate("UI/Survey");
    EXPECT_TRUE(menu->NeedToShowWindow());
    int closed = 0;
    menu->WindowClosed.Add(Owner::RunLong(), [&](MenuBehaviour&) { ++closed; });
    menu->ShowMenu();
    EXPECT_TRUE(menu->IsActive());
    Step(3);
    ASSERT_TRUE(menu->questionnaire);
    const Ref<QuestionnaireInitializer> survey = menu->questionnaire->GetComponent<QuestionnaireInitializer>();
    QuestionnaireNavigation& moves = *survey->navigation;
    const int last = static_cast<int>(moves.questions.size()) - 1;
    // Jumps straight from the welcome to the thanks. The status is checked without a step, so it
    // must be stored inside this call and survive even if the application is closed during the
    // wait.
    moves.NextQuestion(last);
    EXPECT_EQ(Preferences::GetString(kCompleted), "true") << "stored as the thanks come in";
    EXPECT_FALSE(menu->NeedToShowWindow());
    // The steps add up to 3.7 s and then 4.0 s, on either side of the moment when the survey
    // closes itself.
    StepSeconds(3.7f);
    EXPECT_EQ(closed, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(closed, 1) << "3.8 s after the last step";
    EXPECT_FALSE(menu->questionnaire);
    const std::vector<Sent> ends = Events("app_goo_pu_closeSurvey");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Text("action"), "arrow");
    EXPECT_EQ(Events("app_goo_pu_openSurvey").size(), 1u);
}

TEST_F(SurveyTest, SkippingTheWelcomeStoresNotCompletedAndCloses) {
    // Starts from completed, so that the false found below must have been written by the skip.
    QuorvaneGlobalsManager::SetSurveyCompleteResult(true);
    const Ref<QuestionnaireInitializer> survey =
        Build(R"({"Slides":[{"SlideName":"start"},{"SlideName":"age"},{"SlideName":"final"}]})");
    Step(2);
    survey->navigation->questions.front()->skipButton->Click();
    Step();
    EXPECT_EQ(Preferences::GetString(kCompleted), "false");
    const std::vector<Sent> ends = Events("app_goo_pu_closeSurvey");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Text("action"), "skip");
    EXPECT_EQ(ends[0].Text("slide"), "start");
}

TEST_F(SurveyTest, AnUnreadableRemoteConfigurationBuildsTheShippedSlides) {
    // The JSON breaks off after its first slide, so it cannot be parsed. The slides then come from
    // the application's own set, of which only the two ends and a minimum length are checked.
    const Ref<QuestionnaireInitializer> survey = Build(R"({"Slides":[{"SlideName":"start"},)");
    Step(2);
    const std::vector<Ref<Question>>& slides = survey->navigation->questions;
    ASSERT_GE(slides.size(), 3u) << "the survey still builds";
    EXPECT_EQ(slides.front()->questType, QuestionType::start);
    EXPECT_EQ(slides.back()->questType, QuestionType::final);
}

TEST_F(SurveyTest, TheEndsWidenTheFirstBackgroundFoundDepthFirst) {
    const Ref<QuestionnaireInitializer> survey =
        Build(R"({"Slides":[{"SlideName":"start"},{"SlideName":"age"},{"SlideName":"final"}]})");
    // A background nested in the welcome's first child comes before its own, searched depth first.
    const Ref<Transform> welcome = survey->transform->FindDeep("WELCOME");
    // Find looks among the direct children here, so this is the welcome's own background and not
    // the nested one added next.
    const Ref<Transform> own = welcome->Find("BACKGROUND");
    const Ref<SceneObject> art = SceneObject::Create("Art", welcome);
    // Being first among its siblings puts Art, and the background inside it, ahead of the
    // welcome's own in a depth-first search. This must be arranged before the step that builds the
    // survey.
    art->transform->SetAsFirstSibling();
    const Ref<SceneObject> nested = SceneObject::Create("BACKGROUND", art->transform);
    const float ownScale = own->LocalScale().x;
    Step(2);
    EXPECT_FLOAT_EQ(nested->transform->LocalScale().x, survey->slideWidth * QuestionnaireInitializer::kBackgroundScale);
    // Only the first match is widened; the welcome's own background keeps the scale read before
    // the build.
    EXPECT_FLOAT_EQ(own->LocalScale().x, ownScale);
}

TEST_F(SurveyTest, WithoutSyllablesTheirSlidesGoAndTheRemoteSwitchGivesTheQuestionsACloseButton) {
    // Replaces the English set by the fixture, and like the switch below must come before the
    // survey is built. In Spanish vowels and combs are left out.
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::es);
    cloud->values[ToolKit::AppAnalyticsKey("pu", "surveyCloseButtonShowStatus").ToStringWithoutStore()] = "true";
    const Ref<QuestionnaireInitializer> survey = Build(
        R"({"Slides":[{"SlideName":"start"},{"SlideName":"vowels"},{"SlideName":"gender"},{"SlideName":"combs"},{"SlideName":"askLangs","Subslides":[{"SlideName":"whichLangs"}]},{"SlideName":"final"}]})");
    Step(2);
    std::vector<QuestionType> order;
    for (const Ref<Question>& slide : survey->navigation->questions) {
        // The list size before the push is the slide's own position, so the serials must run from
        // 0 to 4 without gaps where slides were dropped.
        EXPECT_EQ(slide->currentQuestionSerialNumber, static_cast<int>(order.size()));
        const bool framing = slide->questType == QuestionType::start || slide->questType == QuestionType::final;
        // The welcome and the thanks frame the survey and get no close button even with the switch
        // on.
        EXPECT_EQ(static_cast<bool>(slide->closeButton), !framing) << EnumName(slide->questType);
        order.push_back(slide->questType);
    }
    EXPECT_EQ(order, (std::vector<QuestionType>{QuestionType::start, QuestionType::gender, QuestionType::askLangs,
                                                QuestionType::whichLangs, QuestionType::final}));
}

TEST_F(SurveyTest, TheBannerLayoutTakesTheScreensClass) {
    // One aspect ratio for each class, from about 4:3 at 1.33 to 19.5:9 at 2.17. The skip button's
    // offset differs only at the two ends, 100 and 300, and is 250 for the four between.
    const struct {
        float aspect;
        TypeAspect type;
        float skip;
    } cases[] = {{1.33f, TypeAspect::ExtraSmall, 100}, {1.5f, TypeAspect::Small, 250},
                 {1.6f, TypeAspect::SemiLong, 250},    {1.78f, TypeAspect::Middle, 250},
                 {2.0f, TypeAspect::Long, 250},        {2.17f, TypeAspect::VeryLong, 300}};
    for (const auto& each : cases) {
        Camera::Main()->SetAspect(each.aspect);
        // Made anew after each SetAspect, because it takes its class from the camera it is given.
        const SettingsBuilderQuestionnaire builder(*Camera::Main());
        EXPECT_EQ(builder.typeAspect, each.type) << each.aspect;
        EXPECT_EQ(builder.GetSettingsBuilder().skipButtonOffset, each.skip) << each.aspect;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
