/*
 * The child's character is followed through the parents' guide, from the logo to the closing. The
 * constructor prepares settings, language, camera and character; OpenGuide then chooses whether
 * the character takes part and shows the guide. StepToTheFirstSlide runs the frames and records
 * what it sees on the way, because the interesting moments are over by the time it returns. The
 * tests judge those records and then leave through ExitClick.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/maps/character/user_character.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/ui/guide/manual.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

/// The parents' guide over a scene with a camera, with the child's own character about.
class GuideCharacterTest : public Testing::MapsTest {
protected:
    // The settings go in before anything that uses them: the character's before its controller is
    // asked for, and the menu's before a test asks for the manual.
    GuideCharacterTest() {
        App::SetUserCharacterSettings(Resources::Load<UserCharacterSettings>("UserCharacter/Settings"));
        auto settings = std::make_shared<QuorvaneMenuSettings>();
        settings->ManualSceneObject = Resources::LoadTemplate("UI/Guide");
        QuorvaneMenuManager::SetMenuSettings(settings);
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
        Instantiate(Resources::LoadTemplate("Common/Camera"));
        character = UserCharacterManagerController::instance();
    }

    // The status is written before ShowMenu, so that the guide already finds it when it opens.
    void OpenGuide(QuorvaneModulesStatus characterInTutorial) {
        App::QuorvaneSettings().modulesSettings.CharacterInTutorial = characterInTutorial;
        menu = QuorvaneMenuManager::Manual();
        menu->ShowMenu(AnalyticsShowSource::info);
        guide = menu->controller;
        ASSERT_TRUE(guide);
    }

    std::string State() const { return guide->animator->CurrentState(0).name; }
    bool Shown() const { return character->userCharacter->IsCharacterActive(); }
    std::size_t Queued() const { return character->userCharacter->statesController->StatesQueue.size(); }

    /// Steps to the first slide, noting the states passed and the most sequences that the character had queued.
    void StepToTheFirstSlide() {
        // The limit of 900 frames, fifteen seconds at sixty a second, keeps a stuck animation from
        // running for ever. The assertion after the loop then names the state it stuck in.
        for (int frame = 0; frame < 15 * 60 && State() != "SLIDE_1_PART_1"; ++frame) {
            // A state is noted when it changes, so a slide that lasts many frames gives one entry.
            if (states.empty() || states.back() != State()) states.push_back(State());
            // The largest queue is kept because a sequence may have left the queue again before
            // the first slide is reached.
            mostQueued = std::max(mostQueued, Queued());
            // Overwritten on every frame without the character, so it ends as the last state in
            // which it was still hidden. It stays empty if the character was visible from the
            // start.
            if (!Shown()) hiddenUntil = State();
            Step();
        }
        ASSERT_EQ(State(), "SLIDE_1_PART_1");
    }

    Ref<UserCharacterManagerController> character;
    Ref<ManualManager> menu;
    Ref<ManualController> guide;
    std::vector<std::string> states;
    std::string hiddenUntil;
    std::size_t mostQueued = 0;
};

TEST_F(GuideCharacterTest, TheCharacterComesOnceAsTheLogoSlidesAwayAndLeavesWithTheGuide) {
    ASSERT_TRUE(character && character->userCharacter);
    OpenGuide(QuorvaneModulesStatus::Enabled);
    const Ref<ManualMenuCharacterScenario> scenario = guide->GetComponent<ManualMenuCharacterScenario>();
    ASSERT_TRUE(scenario) << "the guide takes the character's part on its own object";
    EXPECT_EQ(guide->GetComponents<ManualMenuCharacterScenario>().size(), 1u);
    EXPECT_TRUE(scenario->isCharacterEnabled);
    EXPECT_FALSE(scenario->isCharacterShowed);

    StepToTheFirstSlide();
    // Either form of the slide after the logo will do, here and in the next check.
    ASSERT_TRUE(std::ranges::find(states, "SLIDE_0-1") != states.end() ||
                std::ranges::find(states, "SLIDE_0-1_MULTI") != states.end());
    EXPECT_TRUE(hiddenUntil == "SLIDE_0-1" || hiddenUntil == "SLIDE_0-1_MULTI")
        << "hidden through the logo, then shown";
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(scenario->isCharacterShowed);
    EXPECT_EQ(mostQueued, 1u) << "one appearance, though the slide lasts many frames";
    EXPECT_EQ(character->userCharacter->animator->animator->GetInteger("POSITION"), 5) << "bottom right";
    EXPECT_FALSE(character->userCharacter->animator->animator->GetBool("HI")) << "it comes without waving";

    // No frame is stepped between this line and the next count, so the added sequence must come
    // from ExitClick itself.
    const std::size_t queuedBefore = Queued();
    guide->ExitClick(0);
    EXPECT_EQ(Queued(), queuedBefore + 1) << "the guide sends it away as it starts to close";
    // Leaves time for the character to go and for the guide's object to be removed.
    StepSeconds(2.1f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(menu->manualSceneObject);
}

TEST_F(GuideCharacterTest, WhereTheProjectLeavesItOutOfTheGuideTheCharacterStaysAway) {
    OpenGuide(QuorvaneModulesStatus::Disabled);
    StepToTheFirstSlide();
    // Checks the whole way to the first slide and not just its end: nothing was ever queued.
    EXPECT_EQ(mostQueued, 0u);
    EXPECT_FALSE(Shown());
    guide->ExitClick(0);
    StepSeconds(1.2f);
    // The exit must not queue a farewell either, since the character never came.
    EXPECT_EQ(Queued(), 0u);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
