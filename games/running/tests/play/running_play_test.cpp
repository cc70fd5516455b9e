/*
 * Plays the running game in its own scene by simulated touches, up to the win menu, and checks its
 * timing, sounds, lane changes and what leaving or reloading leaves behind. Drive starts the app
 * and opens an entry, the step functions let time pass and RunningPlayer does the playing, while
 * the tests read the game's and the hand's contexts directly. Both contexts are shared and outlive
 * a scene, so some tests open the game a second time, or after another scene, and count the
 * entities. Input is locked during the greeting, so tests that go on to tap wait for CanPlay
 * first.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/ui/overlay/app_ui_controller.h"
#include "app/ui/win/you_win_menu.h"
#include "app/world/components/dashvale.h"
#include "app/world/components/helper_hand.h"
#include "app/world/contexts/contexts.h"
#include "contexts/dashvale_game.h"
#include "contexts/helper_hand.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "games/running/services.h"
#include "games/running/tests/support/running_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using M = DashvaleGameMatcher;

/// The running game, opened through the navigator as the learning path opens it.
class RunningPlayTest : public PlayTest {
protected:
    // Returns once the settings entity exists, so a test can read the game's state straight
    // afterwards. It has to return void, as ASSERT_TRUE demands.
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Dashvale", family);
        ASSERT_TRUE(StepUntil([] { return Game().dashvaleGameSettingsEntity() != nullptr; }, 20))
            << "the game did not open";
    }

    static DashvaleGameContext& Game() { return Contexts::sharedInstance().dashvaleGame; }
    static HelperHandContext& Hand() { return Contexts::sharedInstance().helperHandContext; }
    // Finding the menu is not enough, it must be activated as well. No menu at all counts as not
    // up.
    static bool WinMenuIsUp() {
        const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
        return menu && menu->isActivated;
    }
};

TEST_F(RunningPlayTest, TheGreetingIsACloseUpAndAt2Point7SecondsTheRoadRunsAndTheCameraPullsOut) {
    Open();
    const Ref<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 307);
    EXPECT_TRUE(Game().isLockInput()) << "the greeting takes no input";
    EXPECT_TRUE(Game().isNeedStopRoad());
    // The clock starts when Open returns and not at the scene's load, so the tolerance of 0.1 s
    // also has to cover the frames that opening took.
    const float start = Time::SinceSceneLoad();
    ASSERT_TRUE(StepUntil([] { return !Game().isNeedStopRoad(); }, 4));
    EXPECT_NEAR(Time::SinceSceneLoad() - start, 2.7f, 0.1f);
    EXPECT_FALSE(Game().isLockInput());
    // The pull-out goes from a size of 307 to 850 and has to be over within these 2.1 s.
    StepSeconds(2.1f);
    EXPECT_NEAR(camera->orthographicSize, 850, 1);
    EXPECT_NEAR(camera->transform->Position().x, 0, 1);
    // Blocks follow one another without a gap: each one's root 5000 beyond the one before.
    const auto last = [] { return Game().lastRoadBlockEntity()->onlyTransform().value; };
    // Keeps naming this block after a later one has become the last. The wait for a third block
    // compares against it.
    const Ref<Transform> second = last();
    const Ref<Transform> first = Game().firstRoadBlockEntity()->onlyTransform().value;
    EXPECT_NEAR(second->Position().x - first->Position().x, 5000, 1);
    RunningPlayer().RunUntil([&] { return last() != second; }, "a third block");
    EXPECT_NEAR(last()->Position().x - second->Position().x, 5000, 15);
}

TEST_F(RunningPlayTest, ATouchWinsItWithWrongMovesAndTheHintAndTheFinalEndsAt5And1Point5SecondsAUnit) {
    // Cleared before opening, because the greeting plays as the game opens and the sounds of
    // earlier tests must not count.
    SoundHistory::Clear();
    Open();
    RunningPlayer player;
    player.PlayToTheEnd();
    EXPECT_GE(player.stops, 1);
    EXPECT_EQ(player.refusals, 1);
    EXPECT_GE(SoundHistory::Count("greeting"), 1);
    EXPECT_GE(SoundHistory::Count("wrong_move"), 1);
    // A crash is asked for only if the player did stop, so that a run without stops fails once, at
    // the count of stops, and not here again.
    EXPECT_GE(SoundHistory::Count("crash_stone") + SoundHistory::Count("crash_abyss"), player.stops > 0 ? 1 : 0);
    // A run is not required to break anything, so one of these sounds is expected only if it did.
    if (player.breaks > 0) {
        EXPECT_GE(SoundHistory::Count("stone") + SoundHistory::Count("bush") + SoundHistory::Count("mushroom"), 1);
    }
    EXPECT_EQ(RunningPlayer::Word(), "CAT");
    EXPECT_TRUE(Game().isLockInput()) << "the final takes no input";
    // Nothing is hinted while the final plays.
    EXPECT_EQ(Hand().GetGroup(HelperHandContextMatcher::HelperHandTarget).Count(), 0);
    // Taken as soon as the playing ends, when the final has already locked the input. The length
    // of the final is measured from here.
    const float met = Time::SinceSceneLoad();
    ASSERT_TRUE(StepUntil([] { return WinMenuIsUp(); }, 15)) << "no win menu";
    const int units = static_cast<int>(Game().GetEntities(AllOf(M::WordUnitId)).size());
    // CAT has three letters but only two units, and the final's length goes by units.
    EXPECT_EQ(units, 2);
    // Two units give 5 + 1.5 * 2 = 8 s, well inside the 15 s allowed for the menu.
    EXPECT_NEAR(Time::SinceSceneLoad() - met, 5 + 1.5f * units, 0.3f);
    EXPECT_EQ(SoundHistory::Count("applause"), 1);
    EXPECT_GE(SoundHistory::Count("CAN") + SoundHistory::Count("CAT"), 1) << "the word is said";
}

TEST_F(RunningPlayTest, LeavingAtAStopEmptiesBothContextsAndTheGameCanBeWonAgain) {
    Open();
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    // Nobody plays here: the player runs on until something stops it, and the scene is left in
    // that state.
    ASSERT_TRUE(StepUntil(&RunningPlayer::Stopped, 60)) << "the player never stopped";
    // Read before going back, so that the wait below can tell when another scene has become the
    // active one.
    const int load = Scenes::Active().id;
    Fingers::Back();
    ASSERT_TRUE(StepUntil([load] { return Scenes::Active().id != load; }, 20));
    // The next game uses the same two contexts, so an entity left here would turn up in it, for
    // example as a second hand.
    EXPECT_EQ(Game().GetEntities().size(), 0u);
    EXPECT_EQ(Hand().GetEntities().size(), 0u);
    Drive::Open("Dashvale", "IG");
    ASSERT_TRUE(StepUntil([] { return Game().dashvaleGameSettingsEntity() != nullptr; }, 20));
    EXPECT_EQ(Hand().GetEntities(AllOf(HelperHandContextMatcher::HelperHand)).size(), 1u) << "one hand a game";
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    RunningPlayer().RunToTheSecondPart();
    Drive::AwaitWinMenu(20);
}

TEST_F(RunningPlayTest, ATapWellAboveOrBelowHopsOneLaneAndOneNearTheLaneDoesNot) {
    Open();
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    // Waits for the end of the pull-out at 850. While the camera still moves, the same world point
    // keeps changing its place on the screen.
    ASSERT_TRUE(StepUntil([] { return Camera::Main()->orthographicSize > 849; }, 3));
    const auto player = [] { return Game().playerEntity()->onlyTransform().value->Position(); };
    // Where a tap at that height meets nothing that it would break or touch.
    const auto freeAt = [&](float y) {
        // Tries the distances in this order and takes the first where a ray through the point's
        // place on the screen hits nothing within 1000. If all four are taken, 700 is used all the
        // same.
        for (const float ahead : {700.f, 1000.f, 400.f, 1300.f}) {
            const Vector3 point(player().x + ahead, y, 0);
            const Ref<Camera> camera = Camera::Main();
            if (!Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint(point)), 1000)) return point;
        }
        return Vector3(player().x + 700, y, 0);
    };
    const int lane = RunningPlayer::Lane();
    const float centre = player().y;
    // Lane 0 is the top one, so its tap goes below and the others go above, towards a lane that
    // exists. Otherwise the missing hop would prove nothing.
    RunningPlayer::TapAt(freeAt(centre + (lane == 0 ? -150.f : 150.f)));
    StepSeconds(0.5f);
    EXPECT_EQ(RunningPlayer::Lane(), lane) << "a tap within 200 of the lane";
    // From the bottom lane the only way is up, and from the top one down. In the middle, up is
    // chosen if it is free at this moment. The choice then stays fixed, and the wait lasts until a
    // jump that way is possible.
    const bool up = lane == 2 || (lane == 1 && JumpService(Game()).IsCanJumpUpOrDown(LLSwipeDirection::Up));
    ASSERT_TRUE(StepUntil(
        [up] { return JumpService(Game()).IsCanJumpUpOrDown(up ? LLSwipeDirection::Up : LLSwipeDirection::Down); }, 5));
    // The height read before the first tap still holds, since that tap changed no lane.
    RunningPlayer::TapAt(freeAt(centre + (up ? 700.f : -700.f)));
    // Lane numbers grow downwards, so a hop up takes one off.
    EXPECT_EQ(RunningPlayer::Lane(), up ? lane - 1 : lane + 1) << "two lanes away moves one";
}

TEST_F(RunningPlayTest, AReloadInTheMiddleOfAJumpStartsAFreshRunThatCanBeWon) {
    Open();
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    RunningPlayer player;
    // A jump locks the input, which is how the test catches one under way. The greeting's lock is
    // already over by now.
    player.RunUntil([] { return Game().isLockInput(); }, "a jump");
    AwaitReload(AskForReload(), [] { return Scenes::Active().name == "Dashvale"; }, 20);
    ASSERT_TRUE(StepUntil([] { return Game().dashvaleGameSettingsEntity() != nullptr; }, 20));
    EXPECT_EQ(Game().GetEntities(AllOf(M::Player)).size(), 1u);
    // The settings are kept in the shared context, so a value changed by the run that was broken
    // off would show here.
    EXPECT_EQ(Game().dashvaleGameSettings().distanceToPlayerFromScreenEdge, 700) << "no jump of the last run";
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    player.RunToTheSecondPart();
    Drive::AwaitWinMenu(20);
}

TEST_F(RunningPlayTest, AfterAPuzzleOfAnAirplaneTheWordStillHasItsLetterA) {
    Drive::Start();
    Drive::Open("Drellic:p=AIRPLANE");
    StepSeconds(3);
    Drive::Open("Dashvale", "AT");
    ASSERT_TRUE(StepUntil([] { return Game().dashvaleGameSettingsEntity() != nullptr; }, 20));
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    // The family AT gives a word such as CAT, with an entity for each of its three letters, so a
    // lost A would leave two.
    EXPECT_EQ(Game().GetEntities(AllOf(M::LetterWordUnitId)).size(), 3u);
}

TEST_F(RunningPlayTest, ANumberOfTheNumbersLevelRunsAsItselfAndMeetsItselfSayingItsName) {
    Drive::Start();
    Drive::Open("Dashvale:t=NUMBER", "123");
    ASSERT_TRUE(StepUntil([] { return Game().dashvaleGameSettingsEntity() != nullptr; }, 20));
    const auto letters = Game().GetEntities(AllOf(M::LetterWordUnitId, M::LiveLetterCharacter));
    // One of the two is the number that runs and the other the one it meets, so both must carry
    // the same text.
    ASSERT_EQ(letters.size(), 2u);
    const std::string number = letters[0]->liveLetterCharacter().letterChar;
    EXPECT_EQ(letters[1]->liveLetterCharacter().letterChar, number);
    // std::stoi throws if the text does not start with a number, so this also checks that the
    // letter is one.
    EXPECT_GE(std::stoi(number), 1);
    EXPECT_EQ(Game().GetEntities(AllOf(M::WordUnitId)).size(), 2u);
    // Cleared only after opening, so that what was said before does not add to the exact count at
    // the end.
    SoundHistory::Clear();
    ASSERT_TRUE(StepUntil(&RunningPlayer::CanPlay, 20));
    RunningPlayer().RunToTheSecondPart();
    Drive::AwaitWinMenu(20);
    // Each unit says it, and then the two together.
    EXPECT_EQ(SoundHistory::Count(number), 3);
}

TEST_F(RunningPlayTest, TheHandAloneTapsSwipesAndCarriesItsThreeTargetsAndLeavesNothingBehind) {
    Open();
    Scenes::Load("HelperHandDemo");
    ASSERT_TRUE(StepUntil([] { return Scenes::Active().name == "HelperHandDemo"; }, 5));
    ASSERT_TRUE(StepUntil([] { return Hand().helperHandEntity() != nullptr; }, 5));
    // The targets appear 3 s in: at 2.9 s there are none yet, at 3.1 s all three.
    StepSeconds(2.9f);
    EXPECT_EQ(Hand().GetGroup(HelperHandContextMatcher::HelperHandTarget).Count(), 0) << "nothing for 3 s";
    StepSeconds(0.2f);
    EXPECT_EQ(Hand().GetGroup(HelperHandContextMatcher::HelperHandTarget).Count(), 3);
    std::set<Vantorin::SystemsThatCanControlsHelperHand> kinds;
    // Three hints are enough if every one is of a new kind. Up to eight are allowed, and the set
    // keeps each kind once.
    for (int hint = 0; hint < 8 && kinds.size() < 3; ++hint) {
        ASSERT_TRUE(StepUntil([] { return Hand().helperHandEntity()->hasSystemThatControlsHelperHand(); }, 8));
        kinds.insert(Hand().helperHandEntity()->systemThatControlsHelperHand().value);
        if (Hand().helperHandEntity()->hasDraggingTransform()) {
            EXPECT_TRUE(Hand().helperHandEntity()->draggingTransform().value) << "a copy of the letter is carried";
        }
        ASSERT_TRUE(StepUntil([] { return !Hand().helperHandEntity()->isHelperHandNowActive(); }, 8));
    }
    EXPECT_EQ(kinds.size(), 3u) << "each kind shows in turn";
    EXPECT_FALSE(SceneObject::Find("BakedObjectParent")) << "the carried copy goes with its hint";
    Drive::Open("Dashvale", "IG");
    ASSERT_TRUE(StepUntil([] { return Game().dashvaleGameSettingsEntity() != nullptr; }, 20));
    EXPECT_EQ(Hand().GetEntities(AllOf(HelperHandContextMatcher::HelperHand)).size(), 1u)
        << "the demonstration leaves no hand for the game";
    EXPECT_EQ(Hand().GetGroup(HelperHandContextMatcher::DragAndDropHelperHandTarget).Count(), 0);
}

/// Opens the game room in the language and wins the running game from its place there.
void WinFromTheGameRoom(const std::string& language, const std::string& entry) {
    Drive::Start({.language = language});
    // The place is found by the name of its holder, and the space at the start belongs to that
    // name.
    PlayTest::OpenFromTheGameRoom(" Holder_" + entry, "Dashvale");
    ASSERT_TRUE(EngineTest::StepUntil(&RunningPlayer::CanPlay, 20));
    RunningPlayer().RunToTheSecondPart();
    Drive::AwaitWinMenu(20);
}

TEST_F(RunningPlayTest, TheEnglishGameRoomOffersItOnWords) { WinFromTheGameRoom("en", "Dashvale"); }
TEST_F(RunningPlayTest, TheSpanishGameRoomOffersItOnNumbers) { WinFromTheGameRoom("es", "Dashvale:t=NUMBER"); }
TEST_F(RunningPlayTest, TheRussianGameRoomOffersItOnNumbers) { WinFromTheGameRoom("ru", "Dashvale:t=NUMBER"); }

/// Through the driver from the logo, at each shape of screen and on several seeds, in each language that has it.
class RunningEverywhereTest : public PlayTest,
                              public testing::WithParamInterface<std::tuple<Vector2Int, int, const char*>> {};

TEST_P(RunningEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed, variant] = GetParam();
    // Made a string so that the comparisons below look at the text and not at pointers.
    const std::string entry = variant;
    // The last two characters of a numbers variant are its language: "numbers es" gives es. The
    // words variant has no such ending and is played in en.
    Drive::Start({.language = entry == "Dashvale" ? "en" : entry.substr(entry.size() - 2), .seed = seed, .size = size});
    Drive::PlayEntry(entry == "Dashvale" ? "Dashvale" : "Dashvale:t=NUMBER");
}

// Every combination is played: 3 sizes, 3 seeds and 4 variants make 36 games.
INSTANTIATE_TEST_SUITE_P(
    Screens, RunningEverywhereTest,
    testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                     testing::Values(1, 7, 42), testing::Values("Dashvale", "numbers en", "numbers es", "numbers ru")));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Dashvale
