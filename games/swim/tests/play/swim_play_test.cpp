/*
 * Plays the swim-and-catch game frame by frame and checks what its entities, sounds, stars and
 * camera do. Open starts the driver and waits for the character entity. After that a test either
 * steps the game itself or lets SwimPlayer steer by touch, and reads the outcome from the shared
 * game context. The sound history is shared too, so the tests that count sounds clear it before
 * they open the game. The parameterised suite at the end plays whole games through the driver
 * across screen sizes, seeds, languages and elements.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "app/core/navigation/scene_parameters.h"
#include "app/maps/theme/words.h"
#include "app/ui/win/you_win_menu.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/scenes.h"
#include "games/swim/behaviours.h"
#include "games/swim/components.h"
#include "games/swim/tests/support/swim_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

using M = GameMatcher;

// The bare entry name. Tests that want a particular environment spell the entry out with a suffix,
// as in "SwimCatch:a=CLOUD".
constexpr const char* kEntry = "SwimCatch";

/// The swim-and-catch game, opened through the navigator as the words theme opens it.
class SwimPlayTest : public PlayTest {
protected:
    // Returns as soon as a character entity exists, which is before it has swum in, so tests that
    // steer wait for SwimPlayer::CanPlay first. It has to return void because ASSERT_TRUE can only
    // be used in a void function.
    static void Open(Drive::Options options = {}, std::string_view element = {}) {
        Drive::Start(options);
        Drive::OpenEntry(kEntry, element);
        ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::SwimCatchCharacter).empty(); }, 20))
            << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    // The cast lets counts be compared with plain int literals, without mixing signed and unsigned
    // values.
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
    // Reads the scene object's world position, not the Position component, so the entity must
    // already have its TransformReplacer.
    static float ObjectX(const GameEntity* entity) { return entity->transformReplacer().value->GetWorldPosition().x; }
    // The menu object may exist before it is shown, so finding it is not enough: it must also be
    // activated.
    static bool WinMenuIsUp() {
        const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
        return menu && menu->isActivated;
    }
};

// Runs the three phases of SwimPlayer one by one instead of PlayToTheEnd, so that the stars can be
// counted between them.
TEST_F(SwimPlayTest, ATouchWinsItWithAWrongLetterAndTheHintAndTheWinMenuFollowsSevenSecondsAfterTheFifthStar) {
    SoundHistory::Clear();
    Open();
    SwimPlayer player;
    player.MakeWrongMoves();
    EXPECT_EQ(SwimPlayer::LitStars(), 0);
    player.IdleForTheHint();
    player.CatchTheRightLetters();
    // Read after the player returns, which is at the win or slightly later. The measured wait can
    // therefore fall a little short of seven seconds, and the check below asks for 6.9.
    const float won = Time::SinceSceneLoad();
    EXPECT_EQ(SwimPlayer::LitStars(), 5);
    ASSERT_TRUE(StepUntil(&SwimPlayTest::WinMenuIsUp, 20)) << "no win menu";
    EXPECT_GE(Time::SinceSceneLoad() - won, 6.9f);
    // Lower bounds, because the character may meet further letters while it crosses the lanes. The
    // firework below must sound exactly once.
    EXPECT_GE(SoundHistory::Count("CorrectLetter"), 5);
    EXPECT_GE(SoundHistory::Count("IncorrectLetter"), 1);
    EXPECT_EQ(SoundHistory::Count("Firework"), 1);
}

// CAT gives a horizontal game: the world scrolls along x and steering moves the character along y.
// The checks on x and y below depend on that.
TEST_F(SwimPlayTest, TheLetterIsAnnouncedTheCharacterSwimsInAndTouchesWaitTwoPointSixSeconds) {
    SoundHistory::Clear();
    Open({}, "CAT");
    const float opened = Time::SinceSceneLoad();
    EXPECT_EQ(Count(M::SpawnLine), 7);
    EXPECT_EQ(Count(M::ScoreStar), 5);
    EXPECT_EQ(Count(M::SwimCatchBackground), 1) << "the first tile; the others follow once it is measured";
    // The counts above hold right after opening. These steps let the remaining five background
    // tiles appear, taking the count from one to six.
    Step(2);
    EXPECT_EQ(Count(M::SwimCatchBackground), 6);
    EXPECT_EQ(Count(AllOf(M::HandHelperTarget, M::TransformReplacer)), 2);
    const auto played = SoundHistory::Played();
    EXPECT_GE(SoundHistory::Count("C"), 1) << "the level's letter is announced";
    GameEntity* character = Game().GetEntities(AllOf(M::SwimCatchCharacter, M::Position)).front();
    const float startX = character->position().value.x;
    EXPECT_LT(startX, -1000) << "it starts outside the view";
    // A finger put down at once does nothing until the input's pause is over.
    Fingers::Down({640, 650});
    // The finger stays down from here until the end of the test, so the later checks also show
    // that a touch begun during the pause takes effect without being lifted.
    EXPECT_FALSE(Game().screenEntity()->isTapped());
    ASSERT_TRUE(StepUntil([] { return !Game().screenEntity()->hasTimeout(); }, 3));
    // Measured from the return of Open, when the character was first seen, which the tolerance of
    // 0.1 allows for.
    EXPECT_NEAR(Time::SinceSceneLoad() - opened, 2.6f, 0.1f);
    const float y = character->position().value.y;
    // This half second has to be long enough both to climb more than 100 units and to finish
    // swimming in, because the next half second expects x not to change at all.
    StepSeconds(0.5f);
    EXPECT_TRUE(Game().screenEntity()->isTapped());
    EXPECT_GT(character->position().value.y, y + 100) << "a finger still down steers at once";
    EXPECT_GT(character->position().value.x, startX + 300) << "it has swum in";
    const float x = character->position().value.x;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(character->position().value.x, x) << "steering moves it across the lanes only";
    Fingers::Up();
}

// Watches letters appear without touching the screen, recording each one's kind and the time it
// was first seen.
TEST_F(SwimPlayTest, RightLettersComeFirstAndNeverTwoWrongOnesInARowEverySecondOrSo) {
    Open({}, "CAT");
    // kinds and times run in parallel: entry i of both describes the same letter, in order of
    // appearance.
    std::vector<bool> kinds;
    std::vector<float> times;
    std::set<int> seen;
    // Thirty seconds is ample: with gaps of at most 1.23 s, the eleven gaps between twelve letters
    // take about 13.5 s.
    for (float waited = 0; kinds.size() < 12 && waited < 30; waited += Time::kStep) {
        Step();
        for (GameEntity* letter : Game().GetEntities(AllOf(M::SwimCatchLetter, M::SwimCatchName))) {
            // A letter stays in the game for many steps. Its creation index is new to the set only
            // once, so later sightings are skipped.
            if (!seen.insert(letter->creationIndex()).second) continue;
            kinds.push_back(letter->isSwimCatchThisLevelLetter());
            times.push_back(Time::SinceSceneLoad());
            if (letter->isSwimCatchThisLevelLetter()) EXPECT_EQ(letter->swimCatchName().value, "C");
        }
    }
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_GE(kinds.size(), 12u);
    EXPECT_TRUE(kinds[0]);
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        // Fails only when this letter and the one before it are both wrong. Right, right, wrong,
        // right passes; right, wrong, wrong does not.
        EXPECT_FALSE(!kinds[i] && !kinds[i - 1]) << "two wrong letters in a row at " << i;
        // Letters are looked for once a step, so each recorded time is that of the step in which
        // the letter was noticed.
        EXPECT_GE(times[i] - times[i - 1], 0.83f);
        EXPECT_LE(times[i] - times[i - 1], 1.23f);
    }
    for (const GameEntity* wrapper : Game().GetEntities(AllOf(M::SwimCatchLetterWrapper, M::SwimCatchName)))
        EXPECT_TRUE(wrapper->swimCatchName().value.starts_with("LettersWrappers/Lollipop2/")) << "candy";
}

TEST_F(SwimPlayTest, TheEnvironmentChoosesTheWrappersAndTheCharacterTheAxis) {
    // Each row holds the entry, the element, the folder its wrappers must come from and whether
    // the game should be vertical.
    const std::vector<std::tuple<std::string, std::string, std::string, bool>> cases{
        {"SwimCatch:a=BALLOON", "OWL", "LettersWrappers/Bubble/", true},
        {"SwimCatch:a=CLOUD", "ZEBRA", "LettersWrappers/Cloud/", false},
    };
    // The driver is started once and both games are opened in the same run, so the second row also
    // shows that nothing of the first game's mode or wrappers carries over.
    Drive::Start();
    for (const auto& [entry, element, folder, vertical] : cases) {
        Drive::Open(entry, element);
        // Without a wrapper in the game the loop over wrappers below would have nothing to check
        // and would pass.
        ASSERT_TRUE(StepUntil([] { return Count(AllOf(M::SwimCatchLetterWrapper, M::TransformReplacer)) > 0; }, 10));
        EXPECT_EQ(Game().screenEntity()->isSwimCatchVerticalMode(), vertical) << element;
        for (const GameEntity* wrapper : Game().GetEntities(AllOf(M::SwimCatchLetterWrapper, M::SwimCatchName)))
            EXPECT_TRUE(wrapper->swimCatchName().value.starts_with(folder)) << wrapper->swimCatchName().value;
        // The lanes are tested along the axis of the scroll: y in a vertical game, x in a
        // horizontal one.
        for (const GameEntity* lane : Game().GetEntities(AllOf(M::SpawnLine, M::Position))) {
            const Vector3 p = lane->position().value;
            EXPECT_GT(vertical ? p.y : p.x, 700) << "the lanes start beyond the edge the world comes from";
        }
    }
}

TEST_F(SwimPlayTest, AfterTenIdleSecondsTheHintHandDragsFromTheCharacterToASide) {
    // A wide character and a tall one, which swims in closer to the edge of the view.
    Drive::Start();
    for (const char* element : {"CAT", "GIRAFFE"}) {
        Drive::Open(kEntry, element);
        ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10)) << element;
        // Taken once touches are accepted. Part of the ten seconds since the scene loaded has gone
        // by then, so only six more are required from this point.
        const float start = Time::SinceSceneLoad();
        ASSERT_TRUE(StepUntil(&SwimPlayer::HandShowsADrag, 20)) << element;
        EXPECT_GE(Time::SinceSceneLoad(), 10.f) << "ten idle seconds";
        EXPECT_GE(Time::SinceSceneLoad() - start, 6.f);
        // Positions are compared with the camera's rather than with the origin, because the camera
        // can move.
        const Vector3 camera = Camera::Main()->transform->Position();
        const GameEntity* hand = Game().GetEntities(AllOf(M::HandHalper, M::Position)).front();
        // The view is 1536 units high and its width follows the aspect: at 16:9 that is about 2731
        // units, so the hand must be within about 1365 of the middle.
        const Vector2 view(1536 * Camera::Main()->Aspect(), 1536);
        EXPECT_LT(std::abs(hand->position().value.x - camera.x), view.x / 2) << element << ": the hand is in view";
        EXPECT_LT(std::abs(hand->position().value.y - camera.y), view.y / 2) << element;
        const auto targets = Game().GetEntities(AllOf(M::HandHelperTarget, M::Position));
        ASSERT_EQ(targets.size(), 2u);
        for (const GameEntity* target : targets) {
            // 1536 / 2.5 is 614.4, inside the half height of 768. The absolute value lets the same
            // check serve a target on either side.
            EXPECT_NEAR(std::abs(target->position().value.y - camera.y), 1536 / 2.5f, 1) << "0.4 of the view to a side";
        }
        // Waits for the drag to end before the next character is opened, so both the start and the
        // end of the hint are covered for each.
        ASSERT_TRUE(StepUntil([] { return !SwimPlayer::HandShowsADrag(); }, 20)) << element;
    }
}

TEST_F(SwimPlayTest, AWrongLetterIsVoicedSpinsSinksAndSlowsTheWorldButTakesNothing) {
    SoundHistory::Clear();
    Open({}, "CAT");
    ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10));
    ASSERT_TRUE(StepUntil([] { return SwimPlayer::Coming(false) != nullptr; }, 20));
    // Nothing steps between the wait and this call, so Coming finds the same letter again and
    // cannot return null.
    const Ref<GameEntity> wrong(SwimPlayer::Coming(false));
    // The name and the wrapper are taken before steering, because the letter may lose its
    // components or be gone once it has been met.
    const std::string name = wrong->swimCatchName().value;
    const Ref<GameEntity> wrapper = wrong->swimCatchParentHandler().value;
    bool slowed = false;
    const Ref<GameEntity> tile(Game().GetEntities(M::SwimCatchBackground).front());
    ASSERT_TRUE(SwimPlayer::SteerInto(wrong.Get(), 12)) << "the character never met the wrong letter";
    // Spinning without scrolling is the mark of a wrong letter: the wrapper has left the world's
    // movement and goes its own way.
    EXPECT_TRUE(wrapper->hasRotate());
    EXPECT_FALSE(wrapper->hasScroll());
    // Sampled at every step, since the slowdown passes and a single look could miss it.
    for (float waited = 0; waited < 3; waited += Time::kStep) {
        Step();
        // The world moves left at -4.31, so slower means closer to zero. Anything above -2.155,
        // less than half the usual speed, counts as slowed.
        slowed |= tile->scroll().value.x > -4.31f * 0.5f;
    }
    EXPECT_TRUE(slowed) << "the world slowed";
    EXPECT_GE(SoundHistory::Count(name), 1) << "the letter is voiced";
    EXPECT_EQ(SoundHistory::Count("IncorrectLetter"), 1);
    EXPECT_EQ(SwimPlayer::LitStars(), 0);
    // Compared exactly: the speed must return to its starting value, not merely come near it.
    ASSERT_TRUE(StepUntil([tile] { return tile->scroll().value.x == -4.31f; }, 10)) << "and recovered";
}

// Follows one right letter from the touch to the lit star, checking voice, animation, wrapper and
// star in turn.
TEST_F(SwimPlayTest, ARightLetterIsVoicedTheCharacterRejoicesAndAStarLoopsIntoTheLeftmostPlace) {
    SoundHistory::Clear();
    Open({}, "CAT");
    ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10));
    ASSERT_TRUE(StepUntil([] { return SwimPlayer::Coming(true) != nullptr; }, 20));
    const Ref<GameEntity> right(SwimPlayer::Coming(true));
    const Ref<GameEntity> wrapper = right->swimCatchParentHandler().value;
    ASSERT_TRUE(SwimPlayer::SteerInto(right.Get(), 12)) << "the character never met the right letter";
    GameEntity* character = Game().GetEntities(AllOf(M::SwimCatchCharacter, M::Position)).front();
    EXPECT_GE(SoundHistory::Count("C"), 2) << "announced, then voiced";
    EXPECT_EQ(SoundHistory::Count("CorrectLetter"), 1);
    // One more step before the animation is read, so that the character has had a frame in which
    // to react to the catch.
    Step();
    const Ref<SceneObject> object = character->transformReplacer().value->GetTransform()->sceneObject;
    const auto& last = object->GetComponent<MixingAnimationsBehaviour>()->Last();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->AnimationName, "Kot_HEAD") << "the cat's yes clip";
    ASSERT_TRUE(wrapper);
    // Shrinking is what tells a right letter from a wrong one, whose wrapper gets a rotation
    // instead.
    EXPECT_TRUE(wrapper->hasScaleTo()) << "the wrapper shrinks into the character";
    std::vector<GameEntity*> stars = Game().GetEntities(AllOf(M::ScoreStar, M::TransformReplacer));
    // Sorts by world x through the projection, so that front() is the leftmost star whatever order
    // the context returns them in.
    std::ranges::sort(stars, {}, [](const GameEntity* star) { return ObjectX(star); });
    ASSERT_EQ(stars.size(), 5u);
    // The place is claimed as soon as the letter is caught, but counts as received only when the
    // flying star arrives.
    EXPECT_TRUE(stars.front()->isTargetScoreStar());
    ASSERT_TRUE(StepUntil([&] { return stars.front()->isScoreStarReceived(); }, 2)) << "in 0.8 s of flight";
    EXPECT_EQ(stars.front()
                  ->transformReplacer()
                  .value->GetTransform()
                  ->GetComponent<Renderer>()
                  ->SharedMaterial()
                  ->GetShader()
                  .Name(),
              "Unlit/Transparent")
        << "it lights up";
    EXPECT_EQ(SwimPlayer::LitStars(), 1);
}

// Holds one touch near the top of the screen for fifteen seconds and checks at every step that the
// world still fills the view.
TEST_F(SwimPlayTest, SteeringFarAcrossTheLanesTheCameraFollowsTheLanesGoRoundAndTheWorldHasNoEdge) {
    Open({}, "CAT");
    ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10));
    GameEntity* character = Game().GetEntities(AllOf(M::SwimCatchCharacter, M::Position)).front();
    const Ref<Camera> camera = Camera::Main();
    const float startY = camera->transform->Position().y;
    float highest = startY;
    int shifts = 0;
    float lastY = character->position().value.y;
    const Vector2 size = Screen::Size();
    Fingers::Down({size.x * 0.3f, size.y * 0.97f});
    for (float held = 0; held < 15; held += Time::kStep) {
        // The screen point is the same each time, but as the camera climbs, the world point
        // beneath it climbs too, so the character keeps going. The loop has no Step of its own and
        // counts each Move as one step of time.
        Fingers::Move({size.x * 0.3f, size.y * 0.97f});
        highest = std::max(highest, camera->transform->Position().y);
        const float y = character->position().value.y;
        // Only a jump counts as a shift. Falling from 1200 to 150 in one step does; easing from
        // 1200 to 1100 does not.
        if (y < lastY - 1000) ++shifts;
        lastY = y;
        // However far it goes, tiles cover the middle of the view.
        const Vector3 middle = camera->transform->Position();
        // One tile is enough if the middle of the view lies within half its size on both axes. A
        // tile 2000 wide at x = 500 covers x from -500 to 1500.
        bool covered = false;
        for (const GameEntity* tile : Game().GetEntities(AllOf(M::SwimCatchBackground, M::TransformReplacer))) {
            const Vector3 at = tile->transformReplacer().value->GetWorldPosition();
            const Vector2 rect = tile->swimCatchRectSize().value;
            covered |= std::abs(middle.x - at.x) <= rect.x / 2 && std::abs(middle.y - at.y) <= rect.y / 2;
        }
        // Asserted inside the loop so that a gap lasting a single step, such as during a shift,
        // also fails.
        ASSERT_TRUE(covered) << "at " << held << " s";
    }
    Fingers::Up();
    EXPECT_GT(highest, startY + 500) << "the camera followed";
    EXPECT_GE(shifts, 1) << "the world shifted back by two tiles";
    const auto lanes = Game().GetEntities(AllOf(M::SpawnLinesParent, M::TransformReplacer));
    const Ref<Transform> parent = lanes.front()->transformReplacer().value->GetTransform();
    ASSERT_EQ(parent->ChildCount(), 7);
    // Child i must still be named i: the lanes may change position as they go round, but not their
    // order under the parent.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(parent->GetChild(i)->sceneObject->name, std::to_string(i));
    const float c = character->position().value.y;
    // Starts larger than any distance expected here, so the first lane replaces it.
    float nearest = 1e9f;
    for (int i = 0; i < 7; ++i) nearest = std::min(nearest, std::abs(parent->GetChild(i)->Position().y - c));
    // 1536 * 0.4 is 614.4 units, so at least one lane must still be within reach of the character
    // after the long climb.
    EXPECT_LT(nearest, 1536 * 0.4f) << "the lanes went round with it";
}

TEST_F(SwimPlayTest, LeavingAtAnyMomentReloadingAndPlayingTwiceLeaveNothingBehind) {
    Open({}, "CAT");
    // The first two times fall within the 2.6 s during which touches are not yet taken; the last
    // falls in open play.
    for (const float leaveAfter : {0.1f, 2.f, 6.f}) {
        StepSeconds(leaveAfter);
        Drive::Open("SelectionScene");
        StepSeconds(3);
        // Counts every entity in the game context, not just this game's kinds, so a single
        // leftover of any sort fails.
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        // Opens the game again so that the next round has something to leave.
        Drive::Open("SwimCatch:a=CANDY", "CAT");
    }
    // From the game room, whose games the overlay offers to reload: reloaded while a star flies.
    Drive::Open(std::make_shared<GameRoomMinigameSceneParameters>(SceneName::SwimAndCatch, SceneName::GameRoom,
                                                                  "SwimCatch", "", 0));
    ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10));
    // SteerInto returns when the letter is settled, which is while its star is still on the way,
    // so the loop ends with a star in the air for the reload to interrupt.
    while (Count(M::FlyingStar) == 0) {
        GameEntity* right = SwimPlayer::Coming(true);
        if (right) {
            SwimPlayer::SteerInto(right, 10);
        } else {
            Step();
        }
        // Keeps the loop from running on if no right letter is ever caught.
        ASSERT_LT(Time::SinceSceneLoad(), 60);
    }
    AwaitReload(TapReload(), [] { return SwimPlayer::CanPlay(); }, 20);
    // The star in flight must not land in the reloaded game.
    EXPECT_EQ(SwimPlayer::LitStars(), 0);
    SwimPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
    // And once more in the same run.
    Drive::Open("SwimCatch:a=CANDY", "OWL");
    SwimPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

TEST_F(SwimPlayTest, TheFinaleStopsEverythingDropsTheStarsFiresThirteenAndTheCharacterLeaves) {
    Open({}, "CAT");
    ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10));
    // Without steering the character waits where it swam in; the letters come to it.
    SwimPlayer().CatchTheRightLetters();
    // Gives the game one step to react to the win before the counts below are taken.
    Step();
    ASSERT_TRUE(SwimPlayer::Won());
    EXPECT_EQ(Count(M::SwimCatchLetterSpawner), 0);
    EXPECT_EQ(Count(M::Scroll), 0);
    // CanPlay needs this component on the screen entity, so from here on it reports false.
    EXPECT_EQ(Count(M::TouchReplacer), 0);
    EXPECT_EQ(Count(M::HandHalper), 0);
    EXPECT_EQ(Count(AllOf(M::ScoreStar, M::FireWorkStar)), 5) << "every score star falls";
    int stars = 0;
    std::set<int> seen;
    // Six seconds is shorter than the seven after which the win menu comes, so the fireworks are
    // counted before it appears.
    for (float waited = 0; waited < 6; waited += Time::kStep) {
        Step();
        // insert().second is true only the first time a star is seen, so each adds one to the
        // count however many steps it lives.
        for (const GameEntity* star : Game().GetEntities(AllOf(M::FireWorkStar, M::SwimCatchName)))
            stars += seen.insert(star->creationIndex()).second;
    }
    EXPECT_EQ(stars, 13);
    const auto win = Game().GetEntities(M::SwimCatchAllLettersCollected);
    ASSERT_EQ(win.size(), 1u);
    EXPECT_TRUE(win.front()->isLoadNextScene()) << "the character has gone off";
    ASSERT_TRUE(StepUntil(&SwimPlayTest::WinMenuIsUp, 10));
}

TEST_F(SwimPlayTest, ACharacterLeftWithoutATargetAtTheWinSwimsToTheMiddleRejoicesAndLeavesAfterThreeAndAHalf) {
    Open({}, "CAT");
    ASSERT_TRUE(StepUntil(&SwimPlayer::CanPlay, 10));
    // Stops when the fifth star is claimed, not when it lands. That leaves a short time before the
    // win in which the last touch can be made.
    while (Count(M::TargetScoreStar) < 5) {
        GameEntity* right = SwimPlayer::Coming(true);
        if (right) {
            SwimPlayer::SteerInto(right, 10);
        } else {
            Step();
        }
        // Ends the test if the letters are not caught in reasonable time.
        ASSERT_LT(Time::SinceSceneLoad(), 200);
    }
    // A last touch a few units off: the character reaches it at once, and is left with no target.
    GameEntity* character = Game().GetEntities(AllOf(M::SwimCatchCharacter, M::Position)).front();
    const Vector3 at = character->position().value;
    const Vector2 point = Fingers::ScreenPoint(Vector3(at.x, at.y + 5, 0));
    Fingers::Down(point);
    Fingers::Up();
    // Shows that the character has already arrived. With a target left, the game would be in a
    // different state at the win from the one this test is about.
    EXPECT_FALSE(character->hasMoveToPosition());
    ASSERT_TRUE(StepUntil(&SwimPlayer::Won, 5));
    const float won = Time::SinceSceneLoad();
    ASSERT_TRUE(character->isSwimCatchCharacterOnCenter()) << "it was sent to the middle";
    EXPECT_FLOAT_EQ(character->speed().value, 12);
    // The mark is removed when the character reaches the middle, so its position is compared with
    // the camera's at that very moment.
    ASSERT_TRUE(StepUntil([character] { return !character->isSwimCatchCharacterOnCenter(); }, 4));
    const Vector3 camera = Camera::Main()->transform->Position();
    EXPECT_NEAR(character->position().value.y, camera.y, 10) << "it rejoices in the middle";
    EXPECT_NEAR(character->position().value.x, camera.x, 10);
    const GameEntity* win = Game().GetEntities(M::SwimCatchAllLettersCollected).front();
    ASSERT_TRUE(StepUntil([win] { return win->isLoadNextScene(); }, 4));
    // Counted from the win, not from the arrival, so the time spent swimming to the middle is part
    // of the 3.5 s.
    EXPECT_NEAR(Time::SinceSceneLoad() - won, 3.5f, 0.1f) << "it leaves when its time in the middle is over";
    ASSERT_TRUE(StepUntil(&SwimPlayTest::WinMenuIsUp, 10));
    EXPECT_NEAR(Time::SinceSceneLoad() - won, 7, 0.6f);
}

TEST_F(SwimPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    // A fixed seed is passed to the driver, so the run does not depend on one picked elsewhere.
    Open({.seed = 3}, "CAT");
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    EXPECT_GT(report.touches, 30);
    // By the time the monkey returns, the game must have been left and the hub must be the active
    // scene.
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    // The whole summary is printed on failure, since the flag alone would not say what went wrong.
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(SwimPlayTest, TheWordsThemeOffersItUnderItsBadgeAndItIsWon) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("Strip/Words");
    Ref<UniversalMap::WordsMinigamesButton> button;
    // Several buttons can match, and some may be out of reach of a finger, so both the name and
    // the reach are tested. The last match is kept in button, which is captured by reference for
    // use after the wait.
    const auto reachable = [&button] {
        for (const auto& each : FindObjectsOfType<UniversalMap::WordsMinigamesButton>()) {
            if (each->fullNameMinigame.starts_with("SwimCatch:") && Fingers::CanReach(each->sceneObject)) button = each;
        }
        return bool(button);
    };
    // The number of buttons found is printed so that a theme with no buttons can be told from one
    // whose buttons do not match or cannot be reached.
    ASSERT_TRUE(StepUntil(reachable, 20)) << "no swim-and-catch game to reach in the words theme, of "
                                          << FindObjectsOfType<UniversalMap::WordsMinigamesButton>().size();
    bool badge = false;
    // The badge is not necessarily under the button itself, so the search begins at the button's
    // parent.
    for (const Ref<Transform>& part : button->transform->Parent()->GetComponentsInChildren<Transform>(true))
        badge |= part->sceneObject->name.starts_with("SwimCatch");
    EXPECT_TRUE(badge) << "the place shows the game's badge";
    Drive::Tap(button->sceneObject);
    Drive::AwaitScene("_MiniGames#SwimCatchEcs");
    // The test names no element, so this checks the one that the tapped button brought with it.
    EXPECT_EQ(Game().GetEntities(M::SwimCatchCharacter).front()->swimCatchName().value, "AIRPLANE");
    SwimPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

/// Through the driver from the logo, at each shape of screen and on several seeds, in each language: from the game
/// room, and from the words theme on a vertical character of three letters and a horizontal one of ten.
class SwimEverywhereTest : public PlayTest,
                           public testing::WithParamInterface<std::tuple<Vector2Int, int, const char*, const char*>> {};

// An element that is given is played in the candy environment, while an empty one leaves the
// choice to the bare entry.
TEST_P(SwimEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed, language, element] = GetParam();
    Drive::Start({.language = language, .seed = seed, .size = size});
    const std::string on = element;
    if (on.empty()) {
        Drive::PlayEntry(kEntry);
    } else {
        Drive::PlayEntry("SwimCatch:a=CANDY", on);
    }
}

// Three values for each of four parameters make 3 * 3 * 3 * 3 = 81 whole games. One more seed
// would add 27.
INSTANTIATE_TEST_SUITE_P(Screens, SwimEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42), testing::Values("en", "es", "ru"),
                                          testing::Values("", "UFO", "X-RAY FISH")));

}  // namespace
}  // namespace Zelk::Quorvane::Games::SwimAndCatch
