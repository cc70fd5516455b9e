/*
 * Drives the parents' guide frame by frame and checks its slides, buttons, reports, film switch,
 * camera view and layout. Most tests call Open, which shows the guide through its menu, and then
 * let frames pass or force an animator state before looking at the result. A few make the guide
 * straight from its template, where one component or its pictures are enough. The fixture's menu,
 * guide and counters are filled by Open and start afresh for each test, since gtest makes a new
 * fixture object every time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "app/core/tests/support/fake_banner.h"
#include "app/ui/guide/manual.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/tests/parents_screens_test.h"
#include "engine/animation/animator.h"
#include "engine/assets/preferences.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

class GuideTest : public ParentsScreensTest {
protected:
    // The menu manager needs settings that hold the guide's template before Manual is asked for,
    // so they are put in place here, ahead of any test body.
    GuideTest() {
        auto settings = std::make_shared<QuorvaneMenuSettings>();
        settings->ManualSceneObject = Resources::LoadTemplate("UI/Guide");
        QuorvaneMenuManager::SetMenuSettings(settings);
    }

    /// Opens the guide in that language over a scene of its own.
    void Open(TolvaneAppUILang language) {
        // The language comes before the menu because it decides how the guide begins: with a film
        // in English, with the logo in Spanish or Russian.
        ToolKit::AppState::instance()->SetCurrentLang(language);
        LoadCameraScene();
        menu = QuorvaneMenuManager::Manual();
        // Both counters are attached before ShowMenu, so that the opening itself is counted.
        menu->WindowOpened.Add(Owner::RunLong(), [this](MenuBehaviour&) { ++opened; });
        menu->WindowClosed.Add(Owner::RunLong(), [this](MenuBehaviour&) { ++closed; });
        menu->ShowMenu(AnalyticsShowSource::info);
        guide = menu->controller;
        // A failed ASSERT leaves only this function, not the test that called it. It also requires
        // a function that returns void, so Open cannot hand back the guide.
        ASSERT_TRUE(guide);
    }

    std::string State() const { return guide->animator->CurrentState(0).name; }

    /// Steps until the guide's animator is in that state, for at most so many seconds.
    bool StepUntilState(std::string_view state, float seconds) {
        // Sixty steps count as a second, so 0.5 allows 30 steps. The state is checked before each
        // step, so a state already reached costs none, and once more after the loop so that the
        // last step counts too.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (State() == state) return true;
            Step();
        }
        return State() == state;
    }

    Ref<ManualManager> menu;
    Ref<ManualController> guide;
    int opened = 0;
    int closed = 0;
};

TEST_F(GuideTest, OpeningMarksTheGuideAsShownAndReportsWhereItCameFrom) {
    Open(TolvaneAppUILang::es);
    // The status is stored as text, hence the comparison with a string and not a bool.
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Manual/FirstLaunchStatus"), "False");
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(opened, 1);
    // The guide hangs from the camera, so the local position checked next is relative to the view
    // and not to the scene.
    EXPECT_EQ(menu->manualSceneObject->transform->Parent(), Camera::Main()->transform);
    EXPECT_EQ(menu->manualSceneObject->transform->LocalPosition(), ManualManager::kLocalPosition);
    const std::vector<Sent> started = Events("app_goo_pu_openGuide");
    // ASSERT stops the test here when the count is wrong, because the next lines index the first
    // event.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Text("source"), "info");
    EXPECT_EQ(started[0].Text("guideType"), "standartGuide");
}

/// A banner that shows until it is hidden, and is shown again on leaving only when asked to.
TEST_F(GuideTest, OverABannerTheGuideWidensTheViewAndGivesItBackUnlessTheBannerReturns) {
    // Each pass loads its own scene and makes its own banner and guide, so the second does not
    // start from the view that the first one left.
    for (const bool showAgain : {false, true}) {
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::es);
        LoadCameraScene();
        // A known starting size makes both outcomes readable: 768 while widened, and 600 once
        // given back.
        Camera::Main()->orthographicSize = 600;
        auto banner = std::make_unique<Testing::FakeBanner>();
        banner->showAgain = showAgain;
        // Taken before the move below, which leaves the banner pointer null but the object at the
        // same address. The reference holds until the engine is reset at the end of the pass.
        const Testing::FakeBanner& ads = *banner;
        App::AdService().AdLauncher.Engine = std::move(banner);
        menu = QuorvaneMenuManager::Manual();
        menu->ShowMenu(AnalyticsShowSource::info);
        EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, 768);
        EXPECT_FALSE(ads.BannerIsShowing()) << "the guide hides the banner";
        menu->controller->ExitClick(0);
        // Closing is not immediate: the guide's object goes about a second after the exit, so the
        // wait has to be longer than that.
        StepSeconds(1.2f);
        EXPECT_FALSE(menu->manualSceneObject);
        EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, showAgain ? 768 : 600) << "shown again: " << showAgain;
        // The ad service belongs to App and outlives this pass, so the fake is taken out before
        // anything else can meet it.
        App::AdService().AdLauncher.Engine.reset();
    }
}

TEST_F(GuideTest, TheVideoSwitchFollowsTheProcessedLanguageAndTheDefaultList) {
    const struct {
        TolvaneAppUILang language;
        bool video;
    } cases[] = {{TolvaneAppUILang::en, true},    {TolvaneAppUILang::uk, true},  {TolvaneAppUILang::zh, false},
                 {TolvaneAppUILang::zhTW, false}, {TolvaneAppUILang::es, false}, {TolvaneAppUILang::ru, false}};
    const Ref<ManualController> controller =
        Instantiate(Resources::LoadTemplate("UI/Guide"))->GetComponent<ManualController>();
    // One controller answers for all the languages in turn, so the answer has to follow the
    // language at the time of asking, not the one at its creation.
    for (const auto& each : cases) {
        ToolKit::AppState::instance()->SetCurrentLang(each.language);
        EXPECT_EQ(controller->GetVideoShowStatus(), each.video) << EnumName(each.language);
    }
    // English gave true in the table above, so a false now can come only from the unreadable list.
    controller->defaultVideoConfig = "not a list";
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    EXPECT_FALSE(controller->GetVideoShowStatus()) << "an unreadable list shows no film";
}

TEST_F(GuideTest, WithoutAFilmTheLogoStandsOverTheInterfaceAndBackReturnsToIt) {
    Open(TolvaneAppUILang::es);
    ASSERT_TRUE(StepUntilState("SLIDE_0_AFTER_VIDEO", 0.5f));
    EXPECT_FLOAT_EQ(guide->logoSceneObject->transform->LocalPosition().z, ManualController::kOverInterfaceZ);
    // The logo counts as page 1, so a page number is one above the number in the state's name:
    // SLIDE_2_IDLE is page 3.
    EXPECT_EQ(guide->GetCurrentSlideNumber(), 1);
    EXPECT_EQ(guide->currentSlideName, "abc");
    ASSERT_TRUE(StepUntilState("SLIDE_1_PART_1", 10)) << "the logo idles 6.5 s, then the first slide comes";
    // The slide's name is brought up to date by a step, so one more is needed after the animator
    // enters the state.
    Step();
    EXPECT_EQ(guide->currentSlideName, "triple");
    guide->BackClick();
    EXPECT_TRUE(StepUntilState("SLIDE_0_AFTER_VIDEO", 0.5f));
}

TEST_F(GuideTest, InEnglishTheMissingFilmPassesOnToTheLogoUnderTheInterface) {
    Open(TolvaneAppUILang::en);
    // The flag tells that a film is wanted for this language, not that one was found; it is true
    // here although the film is missing.
    EXPECT_TRUE(guide->needToShowVideo);
    EXPECT_FLOAT_EQ(guide->logoSceneObject->transform->LocalPosition().z, ManualController::kUnderInterfaceZ);
    ASSERT_TRUE(StepUntilState("SLIDE_0_AFTER_VIDEO", 2));
    // The logo idles for 6.5 seconds, so one second is well inside that time. A second move
    // onwards within it would come from the missing film being handled twice.
    StepSeconds(1);
    EXPECT_EQ(State(), "SLIDE_0_AFTER_VIDEO") << "one step on, not two";
}

TEST_F(GuideTest, ItPlaysItsSlidesToTheEndAndTheContinueButtonClosesItOnce) {
    Open(TolvaneAppUILang::ru);
    std::vector<std::string> pages;
    // Stops at the last idle state or after 3600 steps, a minute of guide time, so a guide that
    // hangs fails the check below instead of running forever.
    for (int frame = 0; frame < 60 * 60 && State() != guide->lastIdleName; ++frame) {
        // A name is added only when it differs from the last one recorded. A slide that lasts
        // hundreds of frames gives one entry, while a jump back to an earlier slide would appear
        // as an extra one.
        if (pages.empty() || pages.back() != guide->currentSlideName) pages.push_back(guide->currentSlideName);
        Step();
    }
    ASSERT_EQ(State(), guide->lastIdleName);
    EXPECT_EQ(pages, (std::vector<std::string>{"abc", "triple", "letters", "phonics", "reading", "1000+", "parents"}));
    // Gives the guide a frame in the last state to switch the buttons over.
    Step();
    EXPECT_TRUE(guide->lastSlideButton->GetComponent<BoxCollider>()->Enabled());
    EXPECT_FALSE(guide->nextButton->GetComponent<BoxCollider>()->Enabled());
    EXPECT_FLOAT_EQ(guide->nextButton->transform->GetChild(0)->LocalScale().x, 0) << "no arrow that does nothing";

    // Two ways of closing are used in the same frame, so that the second meets a guide already
    // closing. One closed event and one report show that it had no further effect.
    guide->ContinueClick(0);
    guide->ExitClick(0);
    Step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menu->IsActive());
    // Held separately, so that the check after the wait does not depend on what the menu does with
    // its own reference.
    const Ref<SceneObject> object = menu->manualSceneObject;
    StepSeconds(1.1f);
    EXPECT_FALSE(object) << "gone a second after it closed";
    const std::vector<Sent> ends = Events("app_goo_pu_closeGuide");
    ASSERT_EQ(ends.size(), 1u) << "one report for each closing";
    EXPECT_EQ(ends[0].Text("pageIndex"), "7");
    EXPECT_EQ(ends[0].Text("slide"), "parents");
}

// Back while the last slide comes in goes to the slide before it, which has a slide after it again: its Next arrow
// comes back and the last slide's tick goes.
TEST_F(GuideTest, BackFromTheLastSlideBringsNextBack) {
    Open(TolvaneAppUILang::ru);
    // Jumps straight into the move from slide 5 to slide 6 instead of playing the guide up to it.
    guide->PlayStateHard("SLIDE_5-6");
    StepSeconds(0.5f);
    // The button's first child carries what is seen of it: a horizontal scale of 1 is fully shown
    // and 0 is gone.
    const auto face = [](const Ref<ManualButton>& button) { return button->transform->GetChild(0)->LocalScale().x; };
    // Shows that Next is already shrinking, so the Back click below really comes in the middle of
    // the change.
    EXPECT_LT(face(guide->nextButton), 1);
    guide->BackClick();
    ASSERT_TRUE(StepUntilState("SLIDE_5_IDLE", 1));
    Step();
    EXPECT_FLOAT_EQ(face(guide->nextButton), 1);
    EXPECT_FLOAT_EQ(face(guide->lastSlideButton), 0);
}

TEST_F(GuideTest, PagesFollowTheStatesAndOtherStatesKeepTheLastName) {
    Open(TolvaneAppUILang::ru);
    // A state between two slides takes the name and page of the slide it leads to: SLIDE_1-2 gives
    // letters and page 3, just as SLIDE_2_IDLE does. The table goes back from SLIDE_5-6 to
    // SLIDE_3-4, so a page that only ever grew would fail.
    const struct {
        const char* state;
        const char* name;
        int page;
    } cases[] = {{"SLIDE_1-2", "letters", 3},
                 {"SLIDE_2_IDLE", "letters", 3},
                 {"SLIDE_5-6", "parents", 7},
                 {"SLIDE_3-4", "reading", 5},
                 {"SLIDE_4_IDLE", "reading", 5}};
    for (const auto& each : cases) {
        guide->PlayStateHard(each.state);
        // PlayStateHard alone does not change the name; the steps let the guide follow its
        // animator.
        Step(2);
        EXPECT_EQ(guide->currentSlideName, each.name) << each.state;
        EXPECT_EQ(guide->GetCurrentSlideNumber(), each.page) << each.state;
    }
    // A name that is not among the pages gives 7. The last case left page 5, so this is no
    // leftover. No step is taken in between, as the guide could then write its own name back.
    guide->currentSlideName = "somewhere else";
    EXPECT_EQ(guide->GetCurrentSlideNumber(), 7);
}

TEST_F(GuideTest, ATriggerAskedForDuringATransitionIsDroppedAndItsSlideMayAskAgain) {
    Open(TolvaneAppUILang::ru);
    guide->PlayStateHard("SLIDE_2_IDLE");
    Step(2);
    // Set directly on the animator, past the guide's own SetTrigger, only to get a transition
    // under way.
    guide->animator->SetTrigger("BACK_FAST");
    Step();
    ASSERT_TRUE(guide->animator->IsInTransition(0)) << "fading back to the first slide";
    // A reference, because SetTrigger marks the slide as in process and the check below reads that
    // mark; a copy would not show it being cleared.
    ManualController::ManualIdleSlides& slide = guide->manualIdleSlides[1];
    guide->SetTrigger(guide->nextTrigger, &slide);
    Step();
    EXPECT_FALSE(slide.IsInProcess()) << "dropped, and free to be asked again";
    // The trigger itself has to be cleared as well, or it could still fire after the fade and turn
    // a slide unasked.
    EXPECT_FALSE(guide->animator->GetBool(guide->nextTrigger));
}

TEST_F(GuideTest, PausingFreezesTheAnimatorAndAVoiceOverWithoutClipsLeavesNothingToWaitFor) {
    Open(TolvaneAppUILang::en);
    ASSERT_TRUE(StepUntilState("SLIDE_0_AFTER_VIDEO", 2));
    EXPECT_EQ(guide->GetAudioRemainTime(), 0) << "no clip of the guide's voice is loaded here";
    guide->EnableAutoSwiping(false);
    // The pause reaches the animator with the next step, and so does the return to speed 1 below.
    Step();
    EXPECT_EQ(guide->animator->speed, 0);
    // Longer than the 6.5 seconds that the logo idles, so a guide that was not paused would have
    // moved on by now.
    StepSeconds(8);
    EXPECT_EQ(State(), "SLIDE_0_AFTER_VIDEO") << "paused";
    guide->EnableAutoSwiping(true);
    Step();
    EXPECT_EQ(guide->animator->speed, 1);
}

TEST_F(GuideTest, TitlesTakeTheSizeOfTheScreensShape) {
    const Ref<ManualTextScreenAdaptation> fit =
        Instantiate(Resources::LoadTemplate("UI/Guide"))->GetComponent<ManualTextScreenAdaptation>();
    // 1.45 and 1.35 stand for the 3x2 and 4x3 shapes. 1.2 is narrower than both and 1.6 wider, and
    // each falls back to the default size.
    const struct {
        float aspect;
        Vector2 size;
    } cases[] = {
        {1.45f, fit->defaultSize3x2}, {1.35f, fit->defaultSize4x3}, {1.2f, fit->defaultSize}, {1.6f, fit->defaultSize}};
    for (const auto& each : cases) {
        fit->Adapt(each.aspect);
        for (const Ref<TextLabel>& title : fit->titleTexts) EXPECT_EQ(title->size, each.size) << each.aspect;
    }
    const Vector2 before = fit->titleTexts[0]->size;
    // Read before Adapt moves the caption, since the expected height is worked out from it: a
    // caption at 100 would end at 100 * 1.13 - 50 = 63. The titles' size is kept from the 1.6
    // case, as a screen this long scales the whole guide instead.
    const float captionY = fit->textSlidesControls[0]->Position().y;
    fit->Adapt(2.1f);
    EXPECT_EQ(fit->transform->LocalScale(), Vector3(1.13f, 1.13f, 1));
    EXPECT_EQ(fit->titleTexts[0]->size, before);
    EXPECT_FLOAT_EQ(fit->textSlidesControls[0]->Position().y, captionY * 1.13f - 50) << "scaled, then 50 lower";
}

TEST_F(GuideTest, TheBottomButtonsStandBesideTheParentsCharacterWhateverTheWidth) {
    // Set before Open, so that the character is already enabled when the guide lays out its
    // buttons.
    App::QuorvaneSettings().modulesSettings.CharacterInTutorial = QuorvaneModulesStatus::Enabled;
    Open(TolvaneAppUILang::ru);
    // Positions are compared relative to the camera, so where the scene puts it does not matter.
    const Vector3 camera = Camera::Main()->transform->Position();
    EXPECT_FLOAT_EQ(guide->backButton->transform->Position().x - camera.x, -700);
    EXPECT_FLOAT_EQ(guide->nextButton->transform->Position().x - camera.x, 700);
    // The orthographic size reaches from the camera to the top edge, so the close control is
    // expected 100 below that edge.
    const float top = Camera::Main()->orthographicSize - 100;
    const Ref<Transform> close = menu->manualSceneObject->transform->FindDeep("BUTTON_CLOSE_CONTROL");
    EXPECT_FLOAT_EQ(close->Position().y - camera.y, top);
}

/// The outline and the colour of a letter character's glyph.
std::pair<std::vector<Vector3>, Color> LetterLook(const Ref<SceneObject>& character) {
    // A character without a glyph, a skin, a mesh or a material gives an empty outline, which
    // callers can tell from a real one.
    const Ref<Transform> glyph = character->transform->FindDeep("GLYPH");
    if (!glyph) return {};
    const Ref<SkinnedMeshRenderer> skin = glyph->GetComponent<SkinnedMeshRenderer>();
    if (!skin || !skin->mesh || !skin->SharedMaterial()) return {};
    return {skin->mesh->Vertices(), skin->SharedMaterial()->GetColor("_Color")};
}

// The guide shows its letters as the characters that the child meets in every language of the app: a letter of the
// slide about letters has a twin of the same outline and colour in each alphabet, rather than a Latin S in Russian.
TEST_F(GuideTest, TheLettersSlideShowsLettersOfEveryLanguage) {
    // This local name hides the fixture's guide: here it is the bare object, and no menu is
    // opened.
    const Ref<SceneObject> guide = Instantiate(Resources::LoadTemplate("UI/Guide"));
    const Ref<Transform> picture = guide->transform->Find("Slides/Slide2/Picture");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->ChildCount(), 3);
    for (const char* language : {"en", "es", "ru"}) {
        const std::filesystem::path addresses =
            Files::DataFolder() /
            fmt::format("files/zelk-quorvane/AssetAddresses/PrefabLetterCharacters/PrefabLetterCharacters_{}.json",
                        language);
        // A file that cannot be read becomes an empty object, so the failure appears at the count
        // below, with its language, and not as a parse error.
        const Json letters = Json::Parse(Files::ReadText(addresses).value_or("{}"), addresses.string());
        ASSERT_GT(letters.Members().size(), 20) << language;
        std::vector<std::pair<std::vector<Vector3>, Color>> alphabet;
        for (const auto& [symbol, path] : letters.Members()) {
            // Leaves out keys that are a single digit, as these are no letters. A Cyrillic letter
            // takes two bytes in UTF-8, so the size check lets it through. The cast is needed
            // because isdigit is undefined for negative values.
            if (symbol.size() == 1 && std::isdigit(static_cast<unsigned char>(symbol[0]))) continue;
            alphabet.push_back(LetterLook(Instantiate(Resources::LoadTemplate(path.AsString()))));
        }
        for (int i = 0; i < picture->ChildCount(); ++i) {
            const auto look = LetterLook(picture->GetChild(i)->sceneObject);
            // An empty look would equal an alphabet entry whose glyph could not be read, and the
            // search below would then pass without comparing anything.
            ASSERT_FALSE(look.first.empty()) << picture->GetChild(i)->sceneObject->name;
            // Outline and colour are compared as a pair, exactly, so the right shape in another
            // colour does not count as a match.
            EXPECT_TRUE(std::ranges::find(alphabet, look) != alphabet.end())
                << picture->GetChild(i)->sceneObject->name << " is no letter of " << language;
        }
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
