/*
 * Plays the pairs game as a child would, by touch and stepped time, and reads the outcome from the
 * entities of the two contexts, the animators, the scene objects and the history of sounds. A test
 * usually starts the driver, opens the game, waits until the opening is over and then taps letters
 * or lets PairsPlayer finish. A box and its letter live in different contexts and are joined by a
 * common id, on which the fixture's helpers rely. Times are checked by stepping to just before and
 * just after the expected moment.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/boxes.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/letters.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/boxes_game.h"
#include "contexts/live_letters.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "games/pairs/systems.h"
#include "games/pairs/tests/support/pairs_player.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Boxes {
namespace {

using BM = BoxesGameMatcher;
using LL = LiveLettersMatcher;

/// The pairs game, opened through the navigator as the learning path opens it.
class PairsPlayTest : public PlayTest {
protected:
    // Starts the driver afresh on each call, so a test may open several environments in turn. A
    // test that must change something between the start and the opening calls Drive itself.
    static void Open(std::string_view environment = "BOX", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open(fmt::format("Pairs:a={}", environment), "A");
    }
    static BoxesGameContext& Game() { return Contexts::sharedInstance().boxesGame; }
    static LiveLettersContext& Letters() { return Contexts::sharedInstance().liveLetters; }
    static std::vector<BoxesGameEntity*> All(const Matcher<BoxesGameEntity>& matcher) {
        return Game().GetEntities(matcher);
    }
    static BoxesGameEntity* Box(int id) { return Game().GetEntityWithBoxesRelevantLetterId(id); }
    static LiveLettersEntity* Letter(int id) { return Letters().GetEntityWithLiveLetterId(id); }
    static Ref<SceneObject> ObjectOf(int id) { return Letter(id)->transform().value->sceneObject; }
    // The finger lands on the letter's place on the screen, so a tap passes through input and
    // colliders. A box whose collider is off cannot be pressed this way.
    static void Tap(int id) { Fingers::Tap(Fingers::ScreenPoint(ObjectOf(id))); }
    // A fatal assertion in a helper leaves only the helper: after a timeout the calling test goes
    // on, with the failure recorded.
    static void AwaitPlay() { ASSERT_TRUE(StepUntil(&PairsPlayer::CanPlay, 20)) << "the opening never ended"; }
    /// Two closed boxes of different letters, and a third closed one.
    static std::tuple<int, int, int> WrongPairAndAnother() {
        // Needs at least three closed boxes in ascending order of id. With nothing opened yet the
        // result is 0, 2 and 1, so the third box is the partner of the first.
        const std::vector<int> closed = PairsPlayer::ClosedBoxes();
        // Ids 0 and 1 hold one letter, 2 and 3 the next.
        return {closed[0], closed[2], closed[1]};
    }
    // The face plays on animator layer 1, apart from the states of layer 0.
    static std::string FaceOf(int id) { return Letter(id)->animator().value->CurrentState(1).name; }
};

TEST_F(PairsPlayTest, TheBoxesTakeNoTapUntilTheOpeningIsOverAndThenTheGameIsWonOnce) {
    Open("BOX");
    const int pairs = PairsPlayer::Pairs();
    ASSERT_GE(pairs, 2);
    ASSERT_LE(pairs, 4);
    EXPECT_EQ(All(AllOf(BM::BoxesGameUnit)).size(), 2u * pairs);
    // A tap in the opening changes nothing.
    StepSeconds(1);
    Tap(0);
    EXPECT_FALSE(Box(0)->isBoxesBoxOpening());
    EXPECT_FALSE(PairsPlayer::CanPlay());
    AwaitPlay();
    EXPECT_EQ(PairsPlayer::ClosedBoxes().size(), 2u * pairs);
    // Two rows: in each column, counted from the right, the upper letter stands before the lower, and flat.
    std::vector<Ref<Transform>> roots;
    for (const LiveLettersEntity* letter : Letters().GetEntities(AllOf(LL::LiveLetterCharacter))) {
        roots.push_back(letter->transform().value);
    }
    // Negated coordinates sort from right to left and, within a column, from top to bottom, so
    // roots[0] and roots[1] are the upper and lower letters of the rightmost column. The
    // comparison is exact: the two letters of a column must share the same x, or the pairs would
    // be torn apart.
    std::ranges::sort(roots, [](const auto& a, const auto& b) {
        return std::tuple(-a->Position().x, -a->Position().y) < std::tuple(-b->Position().x, -b->Position().y);
    });
    // Each column steps one unit in z and the lower row a further 50: column 0 has 0 and -50,
    // column 1 has -1 and -51.
    for (int column = 0; column < pairs; ++column) {
        EXPECT_EQ(roots[2 * column]->Position().z, -column);
        EXPECT_EQ(roots[2 * column + 1]->Position().z, -column - 50);
        EXPECT_FLOAT_EQ(roots[2 * column]->LocalScale().z, 0.01f);
    }

    PairsPlayer().PlayToTheEnd();
    EXPECT_EQ(PairsPlayer::BoxesMatched(), 2 * pairs);
    ASSERT_TRUE(StepUntil([] { return !All(AllOf(BM::BoxesFinishGame)).empty(); }, 1)) << "no finish began";
    Drive::AwaitWinMenu(30);
    EXPECT_EQ(All(AllOf(BM::BoxesFinishGame)).size(), 1u);
    // The timer must be gone once the menu is up; one left on the entity could run out again.
    for (const BoxesGameEntity* finish : All(AllOf(BM::BoxesFinishGame))) EXPECT_FALSE(finish->hasTimer());
    for (const LiveLettersEntity* letter : Letters().GetEntities(AllOf(LL::LiveLetterCharacter))) {
        EXPECT_TRUE(letter->animator().value->GetBool("SUPERJOY")) << "the letters rejoice";
    }
    // The win is reported once: the finish never starts again.
    StepSeconds(5);
    EXPECT_EQ(All(AllOf(BM::BoxesFinishGame)).size(), 1u);
}

// With the settings' sound switched off, the hint hand, the opening's whoosh and pop and the finale's fanfare and
// applause still sounded at full volume; the letters' names are voices, which go on whatever the switch says.
TEST_F(PairsPlayTest, WithTheSoundOffTheHandAndTheFilmsAreSilentAndTheLettersStillSayTheirNames) {
    Drive::Start();
    // What the settings' switch does when it is turned off.
    QrvSettings::SetSoundStatus(false);
    Sounds::TurnOff();
    // Cleared here so that the history holds only what this game plays.
    SoundHistory::Clear();
    Drive::Open("Pairs:a=BOX", "A");
    AwaitPlay();
    // The hand has to come and go before the pairs are found, since it has a sound for each.
    ASSERT_TRUE(StepUntil(&PairsPlayer::HandInView, 6)) << "no hint came";
    ASSERT_TRUE(StepUntil([] { return !PairsPlayer::HandInView(); }, 5));
    PairsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(30);
    ASSERT_TRUE(Letter(0)->hasAudio() && Letter(0)->audio().value) << "the letter's name was not found";
    const std::string name = Letter(0)->audio().value->name;
    // Keeps the greatest volume for each clip, so that a single audible playing among many silent
    // ones is enough to fail.
    std::map<std::string, float> loudest;
    for (const PlayedSound& sound : SoundHistory::Played()) {
        const float before = loudest.contains(sound.clip) ? loudest[sound.clip] : 0;
        loudest[sound.clip] = std::max(before, sound.volume);
    }
    // The hand's clip may be missing from the history or be there at volume zero; either counts as
    // silence. The effects below are held to more: they must have been played, and at zero.
    EXPECT_FALSE(loudest.contains("ShowHandHelper") && loudest["ShowHandHelper"] > 0) << "the hand is heard";
    for (const char* effect : {"whoosh", "pop", "fanfare", "applause"}) {
        ASSERT_TRUE(loudest.contains(effect)) << effect << " is played, in silence";
        EXPECT_EQ(loudest[effect], 0) << effect << " is heard";
    }
    EXPECT_GT(loudest[name], 0) << "the letter says its name";
}

TEST_F(PairsPlayTest, ClosedBoxesFidgetAndAnOpenBoxWaitingForItsPartnerLooksAround) {
    Open("HAT");
    AwaitPlay();
    std::set<std::string> closedStates, waitingStates;
    Tap(0);
    // HAT opens in about 1.08 s, so after two seconds box 0 is open and waiting for a partner that
    // never comes.
    StepSeconds(2);
    // Idle animations come at their own moments, so every state met over 720 frames is gathered
    // and judged afterwards.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        for (int id = 0; id < 2 * PairsPlayer::Pairs(); ++id) {
            const Ref<Animator> animator = Letter(id)->animator().value;
            // A state may play on any layer of the animator, so all of them are read.
            for (int layer = 0; layer < animator->LayerCount(); ++layer) {
                const std::string state = animator->CurrentState(layer).name;
                if (state.starts_with("HAT_IDLE") || state == "HAT_VISIBLE") closedStates.insert(state);
                // Only box 0 is open, so only its letter can look around; IDLE_0 does not count as
                // doing so.
                if (id == 0 && state.starts_with("IDLE_") && state != "IDLE_0") waitingStates.insert(state);
            }
        }
    }
    EXPECT_FALSE(closedStates.empty()) << "no closed box fidgeted";
    EXPECT_FALSE(closedStates.contains("HAT_IDLE_5"));
    EXPECT_FALSE(closedStates.contains("HAT_VISIBLE")) << "a box shows itself only while none waits for a partner";
    EXPECT_FALSE(waitingStates.empty()) << "the open box did not look around";
}

TEST_F(PairsPlayTest, ABoxOpensAfterItsEnvironmentsTimeAndSaysItsLetterEveryTime) {
    for (const auto& [environment, seconds] : {std::pair{"BOX", 1.583333f}, {"HAT", 1.083333f}, {"FAN", 1.083333f}}) {
        SCOPED_TRACE(environment);
        Open(environment);
        AwaitPlay();
        Tap(0);
        // The flags are read straight after the tap, with no further step: opening, blocking, the
        // hint's flag and the letter's name must all be settled by then.
        ASSERT_TRUE(Box(0)->isBoxesBoxOpening());
        EXPECT_TRUE(Box(0)->isBoxesBoxBlocked());
        EXPECT_FALSE(Letter(0)->isHandHelperElementActive());
        EXPECT_TRUE(Letter(0)->hasAudio() && Letter(0)->audio().value) << "the letter's name was not found";
        EXPECT_FALSE(Letter(0)->isNeedPlayAudio()) << "the name was not played";
        EXPECT_FALSE(Letter(0)->isClicked());
        // The two steps bracket the moment of opening. For BOX they check at about 1.48 s, still
        // not open, and at about 1.63 s, open.
        StepSeconds(seconds - 0.1f);
        EXPECT_FALSE(Box(0)->isBoxesBoxOpened());
        StepSeconds(0.15f);
        EXPECT_TRUE(Box(0)->isBoxesBoxOpened());
        EXPECT_TRUE(Box(0)->isBoxesBoxWaiting());
        // The function must give the very number that the play above has just confirmed.
        EXPECT_EQ(OpeningSeconds(environment), seconds);
    }
}

TEST_F(PairsPlayTest, AWrongPairShowsWrongFacesClosesAndCanBeOpenedAgainWhileOtherBoxesWaitTheirTurn) {
    Open("HAT");
    AwaitPlay();
    const auto [first, second, other] = WrongPairAndAnother();
    Tap(first);
    // The second box may be tapped while the first still opens.
    StepSeconds(0.3f);
    Tap(second);
    ASSERT_TRUE(Box(second)->isBoxesBoxOpening());
    // The order of tapping sets the roles: the first box is the comparative one and the second the
    // comparable one.
    EXPECT_TRUE(Box(first)->isBoxesComparativeUnit());
    EXPECT_TRUE(Box(second)->isBoxesComparableUnit());
    // While two are compared the others refuse presses, and a refused press leaves nothing behind.
    EXPECT_TRUE(Box(other)->isBoxesBoxBlocked());
    EXPECT_FALSE(ObjectOf(other)->GetComponent<BoxCollider>()->Enabled());
    // The collider is off, so a finger could not reach this box. Setting the click on the entity
    // checks that the systems refuse it as well and remove it within a step.
    Letter(other)->isClicked(true);
    Step();
    EXPECT_FALSE(Letter(other)->isClicked());
    EXPECT_FALSE(Box(other)->isBoxesBoxOpening());

    ASSERT_TRUE(StepUntil([&] { return Box(first)->isBoxesBoxReaction(); }, 2));
    // The second box was tapped 0.3 s later, so when the first opens at about 1.08 s it has had
    // only about 0.78 s.
    EXPECT_FALSE(Box(second)->isBoxesBoxOpened()) << "a wrong pair reacts when the first box is open";
    EXPECT_EQ(FaceOf(first), "FACE_WRONG");
    EXPECT_EQ(FaceOf(second), "FACE_WRONG");
    // The comparison ends when the closing begins, not when the boxes are shut; the other boxes
    // are therefore freed here already.
    ASSERT_TRUE(StepUntil([&] { return Box(second)->isBoxesBoxClosing(); }, 2));
    EXPECT_TRUE(Box(first)->isBoxesBoxClosing());
    EXPECT_FALSE(Box(other)->isBoxesBoxBlocked()) << "the comparison is over, so the rest take taps again";
    EXPECT_TRUE(Letter(first)->isHandHelperElementActive());

    ASSERT_TRUE(StepUntil([&] { return Box(first)->isBoxesBoxClosed() && Box(second)->isBoxesBoxClosed(); }, 6));
    // This flag marks a pair that was found, so a wrong pair must come out of the closing without
    // it.
    EXPECT_FALSE(Box(first)->isBoxesGetstaltClosed());
    StepSeconds(0.1f);
    Tap(first);
    EXPECT_TRUE(Box(first)->isBoxesBoxOpening()) << "a closed box opens again";
}

TEST_F(PairsPlayTest, ARightPairStaysOpenAndOnlyInTheBoxEnvironmentTheBoxesFlyOffWithSmoke) {
    for (const std::string environment : {"BOX", "FAN"}) {
        SCOPED_TRACE(environment);
        Open(environment);
        AwaitPlay();
        // The two copies of one letter have consecutive ids.
        ASSERT_EQ(PairsPlayer::LetterOf(0), PairsPlayer::LetterOf(1));
        // Tapped in the reverse order of their ids, so the match cannot depend on the lower id
        // being opened first.
        Tap(1);
        Tap(0);
        ASSERT_TRUE(StepUntil([] { return Box(0)->isBoxesGetstaltClosed(); }, 3));
        EXPECT_TRUE(Box(1)->isBoxesGetstaltClosed());
        EXPECT_EQ(Letter(0)->animator().value->CurrentState(1).name, "FACE_RIGHT");
        StepSeconds(0.5f);
        // A box that has flown off no longer has its BOX_CONTROL node beneath the letter. In FAN
        // the node must still be there.
        const bool flown = !ObjectOf(0)->transform->FindDeep("BOX_CONTROL");
        const auto smoke = SceneObject::Find("Smoke(Clone)");
        EXPECT_EQ(flown, environment == "BOX");
        EXPECT_EQ(static_cast<bool>(smoke), environment == "BOX");
        // Leaves time for a closing to show itself, if one were to come. The boxes also stay
        // blocked, so a found pair cannot be tapped again.
        StepSeconds(5);
        EXPECT_TRUE(Box(0)->isBoxesBoxOpened() && Box(1)->isBoxesBoxOpened()) << "a pair stays open";
        EXPECT_TRUE(Box(0)->isBoxesBoxBlocked());
    }
}

TEST_F(PairsPlayTest, AfterFiveSecondsUntouchedTheHandRestsOnAClosedBoxAndAFingerOnTheScreenKeepsItAway) {
    Open("BOX");
    AwaitPlay();
    // Cleared so that the counts below begin with the hint and leave out the sounds of the
    // opening.
    SoundHistory::Clear();
    // The first wait counts from the start of the game.
    ASSERT_TRUE(StepUntil(&PairsPlayer::HandInView, 6)) << "no hint came";
    EXPECT_EQ(SoundHistory::Count("ShowHandHelper"), 1) << "the hand comes in silence";
    const LiveLettersEntity* hand = Letters().GetEntities(AllOf(LL::HandHalper)).front();
    const Vector3 at = hand->position().value;
    bool overClosedBox = false;
    for (const LiveLettersEntity* letter : Letters().GetEntities(AllOf(LL::LiveLetterCharacter, LL::Transform))) {
        // The same shift from a letter's feet to its centre that the hint's members use. Only x
        // and y are compared with the hand, within one unit, because its depth is its own.
        const Vector3 centre = letter->transform().value->Position() + Vector3(20, 165, 0);
        if (std::abs(centre.x - at.x) < 1 && std::abs(centre.y - at.y) < 1) {
            overClosedBox = Box(letter->liveLetterId().value)->isBoxesBoxClosed();
        }
    }
    EXPECT_TRUE(overClosedBox) << "the hand is not over a closed box";
    const float shown = Time::Unscaled();
    ASSERT_TRUE(StepUntil([] { return !PairsPlayer::HandInView(); }, 5));
    EXPECT_NEAR(Time::Unscaled() - shown, 3.2f, 0.3f) << "2.5 s of showing and 0.7 s of hiding";
    EXPECT_EQ(SoundHistory::Count("ShowHandHelper"), 2) << "its sound, backwards, as it goes";

    // A finger held down keeps the hint away; it comes 5 s after the lift.
    Fingers::Down({5, 5});
    // Longer than the five-second wait, so a hint that ignored the finger would have come by now.
    StepSeconds(8);
    EXPECT_FALSE(PairsPlayer::HandInView());
    Fingers::Up();
    // Half a second short of the wait after the lift; the hint must then come within the next
    // second.
    StepSeconds(4.5f);
    EXPECT_FALSE(PairsPlayer::HandInView());
    EXPECT_TRUE(StepUntil(&PairsPlayer::HandInView, 1));
}

TEST_F(PairsPlayTest, ATouchInAHintsFirstHalfSecondTakesTheHandAwayAtOnceAndTheNextHintComesSooner) {
    Open("FAN");
    // The opening is not awaited separately, as the hint's wait already runs during it; the eight
    // seconds cover both.
    ASSERT_TRUE(StepUntil(&PairsPlayer::HandInView, 8)) << "no hint came";
    const float shown = Time::Unscaled();
    Fingers::Down({5, 5});
    EXPECT_FALSE(PairsPlayer::HandInView()) << "the hand goes in the frame of the touch";
    // Lifted at once, because a finger held down would itself keep the next hint away.
    Fingers::Up();
    // The hint's pending half-second step puts a 2 s wait in place of the 5 s one.
    ASSERT_TRUE(StepUntil(&PairsPlayer::HandInView, 6));
    // Half a second for the pending step and two for the wait make 2.5 s. The tolerance of 0.2 s
    // clearly tells this from the usual five-second wait.
    EXPECT_NEAR(Time::Unscaled() - shown, 2.5f, 0.2f);
}

TEST_F(PairsPlayTest, WithNumbersTheBoxesHoldNumbersAndSayTheirNames) {
    Drive::Start();
    // The parameters are built here instead of being read from an entry string, because the
    // numbers variant has a type of its own.
    Drive::Open(std::make_shared<NumbersMinigameSceneParameters>(SceneName::Pairs, "Pairs:a=BOX", "5", "a=BOX",
                                                                 QuorvaneSceneLaunchSource::LineMenu));
    AwaitPlay();
    // The cast matters: isdigit is undefined for negative values, which a plain char can hold when
    // the text is not ASCII.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(PairsPlayer::LetterOf(0).front())));
    Tap(0);
    EXPECT_TRUE(Letter(0)->hasAudio() && Letter(0)->audio().value) << "the number's name was not found";
    PairsPlayer().FindThePairs();
    Drive::AwaitWinMenu(30);
}

TEST_F(PairsPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open("BOX");
    // In the opening, at play, within half a second of a hint, and in the finish.
    for (const float leaveAfter : {0.2f, 4.f, 5.3f, -1.f}) {
        if (leaveAfter < 0) {
            PairsPlayer().FindThePairs();
            StepSeconds(1);
        } else {
            StepSeconds(leaveAfter);
        }
        // Another game takes the place of this one, and after three seconds both contexts must be
        // empty. An entity left over would be picked up by the next opening.
        Drive::Open("LettersMerging", "AT");
        StepSeconds(3);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        EXPECT_EQ(Letters().Count(), 0) << "after " << leaveAfter << " s";
        Drive::Open("Pairs:a=BOX", "A");
    }
    // The overlay's Reload, in the middle of a comparison, where the overlay has one: opened as the hub opens a game.
    // On the path the same corner holds Forward, which goes on to the path's next game.
    Drive::Open("Pairs");
    AwaitPlay();
    Tap(0);
    // The old scene could already be played, so CanPlay alone would be true at once. Waiting for a
    // different scene id as well proves that the game was really opened again.
    const int load = Scenes::Active().id;
    Fingers::Tap(SceneObject::Find("ReloadButton"));
    ASSERT_TRUE(StepUntil([load] { return Scenes::Active().id != load && PairsPlayer::CanPlay(); }, 20))
        << "the game did not open again";
    // The tap before the reload had begun a comparison, and its marker must not carry over into
    // the new game.
    EXPECT_EQ(All(AllOf(BM::BoxesComparativeUnit)).size(), 0u);
    PairsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(PairsPlayTest, TwoThreeOrFourPairsEachGetTheirOwnCutscenes) {
    std::set<int> counts;
    Drive::Start();
    // The number of pairs is drawn at each launch, so the game is opened until two, three and four
    // have all been met, at most twenty times. The final check on the set fails if one never came.
    for (int launch = 0; launch < 20 && counts.size() < 3; ++launch) {
        Drive::Open("Pairs:a=FAN", "A");
        const int pairs = PairsPlayer::Pairs();
        counts.insert(pairs);
        const std::string start = fmt::format("Game/Start{}", pairs);
        ASSERT_TRUE(SceneObject::Find(start)) << start << " was not started";
        for (int other : {2, 3, 4}) {
            if (other != pairs) EXPECT_FALSE(SceneObject::Find(fmt::format("Game/Start{}", other)));
        }
        // Distinct letters are counted over all ids: with three pairs, six boxes must give exactly
        // three letters.
        std::set<std::string> letters;
        for (int id = 0; id < 2 * pairs; ++id) letters.insert(PairsPlayer::LetterOf(id));
        EXPECT_EQ(letters.size(), static_cast<std::size_t>(pairs)) << "each letter twice";
        // Leaves for another game, so that the next pass opens the scene anew.
        Drive::Open("LettersMerging", "AT");
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
}

// The letters rejoice where the child can see them: the hops of the finish keep their bodies and faces on the
// screen, in every layout of two, three or four pairs.
TEST_F(PairsPlayTest, TheFinishKeepsEveryLetterInView) {
    std::set<int> counts;
    Drive::Start();
    for (int launch = 0; launch < 20 && counts.size() < 3; ++launch) {
        Drive::Open("Pairs:a=FAN", "A");
        const int pairs = PairsPlayer::Pairs();
        // The insertion fails for a number of pairs already met, and that layout is not played a
        // second time.
        if (!counts.insert(pairs).second) continue;
        PairsPlayer().FindThePairs();
        ASSERT_TRUE(StepUntil([] { return !All(AllOf(BM::BoxesFinishGame)).empty(); }, 2)) << "no finish began";
        // Taken once, before the hops, as the fixed frame for all the heights measured below.
        const Bounds view = Camera::Main()->ViewBounds();
        // The starting values lie far beyond any view, so the first shape measured replaces both.
        float highest = -1e9f, lowest = 1e9f;
        std::string at;
        // Three seconds are measured frame by frame, since the top of a hop may last only a
        // moment.
        for (float time = 0; time < 3; time += Time::kStep) {
            Step();
            for (const LiveLettersEntity* letter : Letters().GetEntities(AllOf(LL::LiveLetterCharacter))) {
                for (const char* part : {"GLYPH", "FACE"}) {
                    const Bounds shape =
                        letter->transform().value->FindDeep(part)->GetComponent<SkinnedMeshRenderer>()->WorldBounds();
                    // Must come before the maximum is updated: the comparison needs the old value
                    // to know that this shape sets a new record. The text then names the part and
                    // the time in the failure message.
                    if (shape.Max().y > highest) at = fmt::format("{} at {:.2f} s", part, time);
                    highest = std::max(highest, shape.Max().y);
                    lowest = std::min(lowest, shape.Min().y);
                }
            }
        }
        EXPECT_LE(highest, view.Max().y) << pairs << " pairs: a letter's " << at << " leaves the top of the screen";
        EXPECT_GE(lowest, view.Min().y) << pairs << " pairs";
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
}

/// Through the driver, at each shape of screen and on several seeds.
class PairsEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

// The whole game is played by the driver through its entry; the size and the seed are fixed before
// it opens, as the layout and the draws depend on them.
TEST_P(PairsEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Pairs:a=BOX");
}

// Three sizes of screen combined with three seeds make nine runs.
INSTANTIATE_TEST_SUITE_P(Screens, PairsEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Boxes
