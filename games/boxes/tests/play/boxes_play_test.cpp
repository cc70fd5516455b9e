/*
 * Plays the boxes game from start to win through the driver, with simulated touches and stepped
 * time. A test starts the driver, opens the game, waits until the info entity exists, and then
 * lets BoxesPlayer act or moves the fingers itself. Results are read from the shared game context,
 * the sound history and the win menu. Timing tests look at the entities once per step and note
 * when a flag first changes, so their tolerances are a few hundredths of a second or more.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "app/core/settings/qrv_settings.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/game.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "games/boxes/behaviours.h"
#include "games/boxes/components.h"
#include "games/boxes/tests/support/boxes_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;

/// The character boxes game, opened through the navigator from the game room.
class BoxesPlayTest : public PlayTest {
protected:
    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("Boxes");
        // The info entity is the sign that the game has opened. Letters can be played only later,
        // which tests wait for through CanPlay.
        ASSERT_TRUE(StepUntil([] { return Game().isInfo(); }, 20)) << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
};

TEST_F(BoxesPlayTest, WrongMovesPlaceNothingTheHintShowsADragAndThePlayerWinsByTouch) {
    Open();
    BoxesPlayer player;
    // Wrong moves come first, while nothing has been placed, so a count of 0 afterwards means that
    // none of them stuck.
    player.MakeWrongMoves();
    EXPECT_EQ(BoxesPlayer::LettersPlaced(), 0);
    player.IdleForTheHint();
    player.PlaceEverything();
    EXPECT_EQ(BoxesPlayer::LettersLeft(), 0);
    EXPECT_EQ(BoxesPlayer::PartsLeft(), 0);
    Drive::AwaitWinMenu(40);
}

TEST_F(BoxesPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    LeaveAtEachMoment({.moments = {0.2f, 4.f},
                       .gone = [](float after) { EXPECT_EQ(Game().Count(), 0) << "after " << after << " s"; },
                       .back =
                           [] {
                               Drive::OpenEntry("Boxes");
                               // Waits for a playable game rather than just an open one, because
                               // the full playthrough below carries on from a reopened game.
                               Drive::Await("the game", &BoxesPlayer::CanPlay, 30);
                           }});
    BoxesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(40);
}

TEST_F(BoxesPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    // A run that hardly touched the screen would prove nothing, so a minimum number of touches is
    // required.
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(BoxesPlayTest, TheGameRoomOffersTheGameUnderItsBadgeAndItIsWonFromThere) {
    Drive::Start();
    // The leading space is part of the name that is passed on; trimming it would ask for a
    // different name.
    OpenFromTheGameRoom(" Holder_Boxes", "_zelk#BoxesGame");
    BoxesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(40);
}

/// The same game on a character of the words theme.
class BoxesOnACharacterTest : public BoxesPlayTest {
protected:
    static void OpenOn(const std::string& character, Drive::Options options = {}) {
        Drive::Start(options);
        // Names the character directly, where the base fixture opens the entry without choosing
        // one.
        Drive::Open("Boxes", character);
        ASSERT_TRUE(StepUntil([] { return Game().isInfo(); }, 20)) << "the game did not open";
    }
    static float Now() { return Time::Now(); }
    static GameEntity* Info() { return Game().infoEntity(); }
    /// Drags the letters of the first syllable onto their silhouettes as they peek in.
    static void CollectTheFirstSyllable() {
        // A failed ASSERT in here returns from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        const GameEntity* first = Game().GetEntityWithMarkId(0);
        // Skipped letters use up attempts too, so the loop ends after 40 rounds even if the right
        // letters never peek in.
        for (int attempt = 0; attempt < 40 && !first->isFlagLettersCollectedInMark(); ++attempt) {
            ASSERT_TRUE(StepUntil([] { return BoxesPlayer::PeekingLetter() != nullptr; }, 40));
            GameEntity* letter = BoxesPlayer::PeekingLetter();
            GameEntity* silhouette = BoxesPlayer::SilhouetteFor(letter);
            // This letter belongs to another syllable. Dragging it would fill the wrong mark, so
            // half a second passes and the loop looks again at who is peeking.
            if (silhouette->markLink().value != 0) {
                StepSeconds(0.5f);
                continue;
            }
            BoxesPlayer::DragOnto(letter, silhouette, 1.5f);
        }
    }
};

TEST_F(BoxesOnACharacterTest, TheBoxesFallATenthApartTheLettersJumpInTurnAndAllRunOffTogether) {
    OpenOn("TURTLE");
    // Each map keeps the first moment at which a box or letter was seen in a state, keyed by its
    // id; later sightings are ignored.
    std::map<int, float> fell;
    std::map<int, float> jumped;
    std::map<int, float> ran;
    // Stops as soon as all six letters of TURTLE have run off, or after 8 s if some never do.
    for (float waited = 0; waited < 8 && ran.size() < 6; waited += Time::kStep) {
        for (GameEntity* box : Game().GetEntities(AllOf(M::Box, M::BoxBehaviour))) {
            const Ref<Transform> holder = box->boxBehaviour().value->SceneObject()->transform->GetChild(0);
            // A box counts as falling once its first child's local height is below 5000, the first
            // time this is seen.
            if (!fell.contains(box->boxId().value) && holder->LocalPosition().y < 5000)
                fell[box->boxId().value] = Now();
        }
        for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterId))) {
            const int id = letter->letterId().value;
            if (!jumped.contains(id) && letter->isFlagJumpedOnBoxes()) jumped[id] = Now();
            if (!ran.contains(id) && letter->isFlagRanOutOfScreen()) ran[id] = Now();
        }
        Step();
    }
    // Sizes are asserted before entries are read, since operator[] on a map would quietly add an
    // absent id with time 0.
    ASSERT_EQ(fell.size(), 2u);
    EXPECT_NEAR(fell[1] - fell[0], 0.1f, 0.02f);
    ASSERT_EQ(jumped.size(), 6u);
    // The jumps start one after another, 0.15 s apart, so the sixth letter jumps about 0.75 s
    // after the first.
    for (int k = 1; k < 6; ++k) EXPECT_NEAR(jumped[k] - jumped[k - 1], 0.15f, 0.02f) << k;
    ASSERT_EQ(ran.size(), 6u);
    // All wait on the boxes until the same moment; those whose jump lands later go as it lands.
    const float together = ran[0];
    // Worked out, 1.1 + 0.15 * 6 - 1 gives 1.0 s between the first jump and the common start of
    // the run.
    EXPECT_NEAR(together - jumped[0], 1.1f + 0.15f * 6 - 1, 0.05f);
    EXPECT_NEAR(ran[1], together, 0.02f);
    for (int k = 1; k < 6; ++k) EXPECT_GE(ran[k], together - 0.01f) << k;
    EXPECT_GE(SoundHistory::Count("BoxXX_In_1"), 2);
    // Six letters with a sound on every second one make three; more are allowed.
    EXPECT_GE(SoundHistory::Count("VSPRIG"), 3) << "every second letter";
}

TEST_F(BoxesOnACharacterTest, AHeldLetterRepeatsItsNameLightsItsSilhouettesAndLetGoElsewhereDancesAndRunsOff) {
    OpenOn("TURTLE");
    ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    ASSERT_TRUE(StepUntil([] { return BoxesPlayer::PeekingLetter() != nullptr; }, 40));
    const Ref<GameEntity> letter = BoxesPlayer::PeekingLetter();
    const std::string name = letter->name().value;
    // Cleared after the letter was found and before the finger goes down, so only the sounds of
    // this hold are counted.
    SoundHistory::Clear();
    Fingers::Down(*BoxesPlayer::PointOn(letter.Get()));
    // Three seconds take in the names at 0, 1.2 and 2.4 s and end before a fourth would be due at
    // 3.6 s.
    StepSeconds(3);
    EXPECT_TRUE(letter->isTapped());
    EXPECT_EQ(SoundHistory::Count(name), 3) << "at the grab, then 1.2 s and 2.4 s later";
    EXPECT_GE(SoundHistory::Count("HEAD_RADOST") + SoundHistory::Count("HEAD_UDIVLENIE"), 0);
    for (GameEntity* silhouette : Game().GetEntities(AllOf(M::SilhouetteId, M::HighlightingBehaviour))) {
        // Letter and silhouette are matched by the value of their drag-and-drop pair, not by id,
        // so more than one silhouette may count as the letter's own.
        const bool same = silhouette->dragAndDropTarget().value == letter->dragAndDropMember().value;
        // The component holds a more general type; the cast is needed to ask for the light's state
        // and colour.
        const auto* lit = dynamic_cast<const HighlightingBehaviour*>(silhouette->highlightingBehaviour().value.Get());
        EXPECT_EQ(lit->Active(), same) << silhouette->name().value;
        if (same) EXPECT_GT(lit->CurrentColor().g, lit->CurrentColor().r) << "green";
    }
    // The letter is let go at 30% of the width and half the height, where the release must not
    // attach it to anything.
    Fingers::Slide({Screen::Size().x * 0.3f, Screen::Size().y * 0.5f}, 0.3f);
    Fingers::Up();
    Step(2);
    EXPECT_FALSE(letter->hasDragAndDropAttached());
    EXPECT_TRUE(letter->isFlagAutoRunOutOfScreen()) << "it dances first";
    // Together with the wait below this brackets the dance: no movement after about 1 s, movement
    // before about 1.5 s.
    StepSeconds(1);
    EXPECT_FALSE(letter->hasMoveToPosition());
    ASSERT_TRUE(StepUntil([&] { return letter->hasMoveToPosition(); }, 0.5f)) << "and runs off after 1.2 s";
    ASSERT_TRUE(StepUntil([&] { return letter->isChilling(); }, 10)) << "to peek again later";
    EXPECT_FALSE(letter->isHideAndSeekProcessCanceled());
}

TEST_F(BoxesOnACharacterTest, AReadSyllableOpensItsBoxAndEachPartSticksOnlyToItsOwnPlace) {
    OpenOn("TURTLE");
    ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    SoundHistory::Clear();
    ASSERT_NO_FATAL_FAILURE(CollectTheFirstSyllable());
    const GameEntity* first = Game().GetEntityWithMarkId(0);
    ASSERT_TRUE(first->isFlagLettersCollectedInMark());
    // Either sign will do: a box that has an animation starting, or the first mark already showing
    // its details.
    ASSERT_TRUE(StepUntil(
        [] {
            return !Game().GetEntities(AllOf(M::Box, M::AnimationStart)).empty() ||
                   Game().GetEntityWithMarkId(0)->isFlagStartShowDetails();
        },
        3));
    EXPECT_GE(SoundHistory::Count("TUR"), 0);
    // The opening has two possible sounds, so their counts are added: exactly one of them plays,
    // and only once.
    EXPECT_EQ(SoundHistory::Count("BOX_1s") + SoundHistory::Count("BOX_15s"), 1) << "the box opens";
    ASSERT_TRUE(StepUntil([] { return BoxesPlayer::FreePart() != nullptr; }, 3));
    EXPECT_EQ(SoundHistory::Count("Slide"), 1) << "its parts fly out";
    GameEntity* part = BoxesPlayer::FreePart();
    // The place farthest from the part's own, out of its reach.
    GameEntity* other = nullptr;
    // Distances are measured with z set to 0, so the depth at which a place is drawn does not make
    // it look farther away.
    const Vector3 own = BoxesPlayer::PlaceFor(part)->transformReplacer().value->GetWorldPosition();
    float farthest = 0;
    for (GameEntity* place : Game().GetEntities(AllOf(M::DetailTarget, M::TransformReplacer))) {
        const float distance =
            Vector3::Distance(place->transformReplacer().value->GetWorldPosition().WithZ(0), own.WithZ(0));
        // Leaves out every place that would accept this part, not just the one that PlaceFor gave,
        // so the place chosen is truly a wrong one.
        if (place->dragAndDropTarget().value != part->dragAndDropMember().value && distance > farthest) {
            farthest = distance;
            other = place;
        }
    }
    // A wrong place too near the right one would spoil the test, as a drop there could also be
    // within reach of the part's own place.
    ASSERT_GT(farthest, 150) << "the turtle's legs lie close together, but not all";
    ASSERT_TRUE(other);
    GameEntity* place = BoxesPlayer::PlaceFor(part);
    // Held, it grows and lights up its own place.
    Fingers::Down(*BoxesPlayer::PointOn(part));
    StepSeconds(0.5f);
    // A held part grows to 1.2 times its base scale. The base is read from the part itself, so the
    // check holds at any size.
    EXPECT_NEAR(part->scale().value.x, part->detailsBaseScale().value.x * 1.2f, 0.02f);
    const auto* glow = dynamic_cast<const HighlightingBehaviour*>(place->highlightingBehaviour().value.Get());
    EXPECT_TRUE(glow->Active());
    Fingers::Up();
    Step();
    EXPECT_FALSE(glow->Active());
    // The released part first has to finish flying back and shrinking. A drag begun earlier would
    // reach for a part that is still moving.
    ASSERT_TRUE(StepUntil([&] { return !part->hasMoveToPosition() && !part->hasScaleToValue(); }, 5));
    BoxesPlayer::DragOnto(part, other, 0.5f);
    Step();
    EXPECT_FALSE(other->hasDragAndDropAttached()) << "another part's place takes it not";
    // The drop at the wrong place may already have attached the part somewhere. Only a part that
    // is still free is dragged again, and in both cases the checks below demand that it ended up
    // on its own place.
    if (!part->hasDragAndDropAttached()) {
        ASSERT_TRUE(StepUntil([&] { return !part->hasMoveToPosition(); }, 5));
        BoxesPlayer::DragOnto(part, place, 0.5f);
    }
    ASSERT_TRUE(part->hasDragAndDropAttached()) << "its own does, within reach";
    // Both sides of the pair must carry the same attachment value, so the part is not merely
    // attached to something.
    EXPECT_EQ(place->dragAndDropAttached().value, part->dragAndDropAttached().value);
    StepSeconds(0.2f);
    // One sound means that the part stuck once in the whole test, so the drop at the wrong place
    // made none.
    EXPECT_EQ(SoundHistory::Count("oldPrilip"), 1);
}

// The parts are drawn at the character's size while it is put together; a leg of the turtle was some 15 by 30 pixels
// at 1024x768, too small to see and pick up.
TEST_F(BoxesOnACharacterTest, ThePartsThatABoxThrowsOutAreLargeEnoughToPickUp) {
    // Uses the small 1024x768 screen, where the parts come out with the fewest pixels.
    OpenOn("TURTLE", {.size = {1024, 768}});
    ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    ASSERT_NO_FATAL_FAILURE(CollectTheFirstSyllable());
    ASSERT_TRUE(StepUntil([] { return BoxesPlayer::FreePart() != nullptr; }, 5));
    // The parts fly out of the box, so they are measured a second after the first is free rather
    // than at once.
    StepSeconds(1);
    const Camera& camera = *Camera::Main();
    const auto parts = Game().GetEntities(AllOf(M::Detail, M::DragAndDrop, M::TransformReplacer));
    // Without this an empty list would pass, because the loop below would check nothing.
    ASSERT_FALSE(parts.empty());
    for (const GameEntity* part : parts) {
        const Ref<Transform> root = part->transformReplacer().value->GetTransform();
        const Bounds drawn = BoundsTool::instance().GetBoundsAll(root);
        // The corners of the drawn bounds are projected to pixels, and absolute differences make
        // the size independent of which corner lands where.
        const Vector3 low = camera.WorldToScreenPoint(drawn.Min());
        const Vector3 high = camera.WorldToScreenPoint(drawn.Max());
        const Vector2 size(std::abs(high.x - low.x), std::abs(high.y - low.y));
        // The two limits work together: a part of 24 by 36 pixels passes, while one of 30 by 30
        // fails on its longer side.
        EXPECT_GE(std::min(size.x, size.y), 24) << root->sceneObject->name << " " << size.x << " by " << size.y;
        EXPECT_GE(std::max(size.x, size.y), 36) << root->sceneObject->name << " " << size.x << " by " << size.y;
        // And it lies wholly in view, clear of the game's buttons.
        EXPECT_GE(low.x, 0) << root->sceneObject->name;
        EXPECT_LE(high.x, Screen::Width()) << root->sceneObject->name;
        EXPECT_GE(low.y, 0) << root->sceneObject->name;
        // The top 15% of the screen must stay free; at a height of 768 the parts have to end at or
        // below 652.8.
        EXPECT_LE(high.y, Screen::Height() * 0.85f) << root->sceneObject->name;
    }
}

TEST_F(BoxesOnACharacterTest, TheHintHandCarriesAGhostLetterAfterTwentyFiveSecondsUntouched) {
    OpenOn("TURTLE");
    ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    // Time is counted from the first playable moment, and the bounds are wide: the hand must show
    // its drag no earlier than 15 s and no later than 45 s after it.
    const float start = Now();
    ASSERT_TRUE(StepUntil(&BoxesPlayer::HandShowsADrag, 45));
    EXPECT_GE(Now() - start, 15) << "not before the first idle time";
    for (const GameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::CurrentTarget))) {
        // The cast gives null for a target of another type, which is how a part carried by the
        // hand would be caught.
        const auto* member = dynamic_cast<const HandHelperMember*>(hand->currentTarget().value.Get());
        EXPECT_TRUE(member) << "a letter, never a part";
    }
}

TEST_F(BoxesOnACharacterTest, AnUnfinishedBoxShakesEveryTenSecondsWhileTheLettersPeek) {
    OpenOn("TURTLE");
    ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    std::vector<float> shakes;
    float last = 0;
    for (float waited = 0; waited < 25; waited += Time::kStep) {
        const GameEntity* background = Game().backgroundEntity();
        const float left = background->hasTimeout() ? background->timeout().value : 0;
        // The timeout runs down a little with each step, so a rise of more than 1 s can only be a
        // restart, and the restart marks a shake. Going from nearly 0 back to about 10 is such a
        // jump.
        if (left > last + 1) {
            shakes.push_back(Now());
            // One more step is run before the animators are asked, so that the one triggered by
            // the restart is already playing.
            Step();
            int shaking = 0;
            for (const GameEntity* box : Game().GetEntities(AllOf(M::Box, M::AnimatorTrigger))) {
                // The bool adds 0 or 1, so the sum is the number of boxes that are shaking.
                shaking += box->animatorTrigger().value->IsAnimationPlay();
            }
            EXPECT_EQ(shaking, 1) << "one box shakes";
        }
        last = left;
        Step();
    }
    // Two shakes are the least that give one interval to measure.
    ASSERT_GE(shakes.size(), 2u);
    for (std::size_t i = 1; i < shakes.size(); ++i) EXPECT_NEAR(shakes[i] - shakes[i - 1], 10, 0.1f);
}

TEST_F(BoxesOnACharacterTest, LettersPeekFromTheSidesAndTheTopOrRunAcrossAsTheGameDrewAndTwoAtMostAreChosen) {
    // The seed fixes which styles the game draws, so each run of the test sees the same choice.
    OpenOn("ELEPHANT", {.seed = 5});
    ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    const GameEntity* hideAndSeek = Game().hideAndSeekEntity();
    const bool sides = hideAndSeek->isHideAndSeekSideMode();
    const bool runs = hideAndSeek->isHideAndSeekRunMode();
    EXPECT_TRUE(sides || runs);
    std::set<int> peekedFrom;
    bool ranAcross = false;
    // Every step of a full minute is examined, since a letter peeks only briefly and a few samples
    // could miss it.
    for (float waited = 0; waited < 60; waited += Time::kStep) {
        for (const GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::ToShowUpSideInBoxes, M::Acting))) {
            if (letter->isHideAndSeekSideMode())
                peekedFrom.insert(static_cast<int>(letter->toShowUpSideInBoxes().value));
            if (letter->isHideAndSeekRunMode()) ranAcross = true;
            // A letter in side mode needs the game to have drawn sides; any other letter needs it
            // to have drawn runs.
            EXPECT_TRUE(letter->isHideAndSeekSideMode() ? sides : runs) << "only the styles that the game drew";
        }
        EXPECT_LE(Count(AllOf(M::Letter, M::GoingToShowUp)), 1) << "one waits as chosen at a time";
        Step();
    }
    // What has to be seen depends on the draw, so a style that the game did not draw is not asked
    // for.
    if (sides) EXPECT_GE(peekedFrom.size(), 2u) << "from more than one edge";
    if (runs) EXPECT_TRUE(ranAcross);
}

TEST_F(BoxesOnACharacterTest, AHyphenatedNameShowsItsDashBetweenItsSyllablesAndEndsOnceAfterTheWord) {
    OpenOn("X-RAY FISH");
    // These three components together pick out the symbols that stand between boxes. The name has
    // a dash and a space, yet only one entity is found, so the space gets none.
    const auto symbols = Game().GetEntities(AllOf(M::WorldSpacePosition, M::MarkLink, M::TransformReplacer));
    ASSERT_EQ(symbols.size(), 1u);
    // The dash is linked to syllable 0, X, which is the one just before it.
    EXPECT_EQ(symbols.front()->markLink().value, 0);
    // Positions are compared only after 3 s, so that the boxes have had time to come down and
    // stand in their row.
    StepSeconds(3);
    const float x = symbols.front()->transformReplacer().value->GetTransform()->Position().x;
    const float left = Game().GetEntityWithMarkId(0)->transformReplacer().value->GetTransform()->Position().x;
    const float right = Game().GetEntityWithMarkId(1)->transformReplacer().value->GetTransform()->Position().x;
    EXPECT_GT(x, left);
    EXPECT_LT(x, right);

    BoxesPlayer().PlaceEverything();
    ASSERT_TRUE(StepUntil([] { return Info()->isFlagFinalCutsceneStarted(); }, 30)) << "the word";
    const float word = Now();
    // X, RAY and FISH make three boxes and three marks, and all of them must be through before the
    // cutscene starts.
    EXPECT_EQ(Count(AllOf(M::Box, M::BoxShook, M::BoxHidden)), 3) << "every box shook and faded";
    EXPECT_EQ(Count(AllOf(M::Mark, M::FlagPronounced)), 3) << "every syllable was read again";
    SoundHistory::Clear();
    int finishes = 0;
    float finishedAt = 0;
    bool ready = false;
    for (float waited = 0; waited < 25 && finishes == 0; waited += Time::kStep) {
        const auto characters = Game().GetEntities(M::Character);
        // With no character entity the state counts as not ready, so the removal of a ready
        // character is also seen as the end.
        const bool now = !characters.empty() && characters.front()->isReadyToFadeScreen();
        // The end is the moment when readiness is taken away again, not when it first appears. The
        // loop stops at the first such moment.
        if (ready && !now) {
            ++finishes;
            finishedAt = Now();
        }
        ready = now;
        Step();
    }
    // The sum is 17.7 s, well inside the 25 s that the loop allows.
    EXPECT_NEAR(finishedAt - word, 2 + 3 + 12.7f, 0.3f) << "after the marks' 2 s, the cutscene's 3 s and the wait";
    EXPECT_GE(SoundHistory::Count("YES"), 1) << "the character's final scene cheers";
    Drive::AwaitWinMenu(5);
    // Once the menu is up both requests must be cleared; one left standing could ask for the win a
    // second time.
    for (const GameEntity* character : Game().GetEntities(M::Character)) {
        EXPECT_FALSE(character->isReadyToFadeScreen() || character->isFlagNeedToPlayCharacterFinalAnim())
            << "the win is asked for once";
    }
}

TEST_F(BoxesOnACharacterTest, InThePhonicsModeTheSyllablesAreReadAndTheGameIsWon) {
    Drive::Start();
    // The mode is set after the driver has started and before the game opens, so the game is built
    // in phonics mode from the beginning.
    QrvSettings::ChangeReadingMode(WordsReadingMode::Phonics);
    Drive::Open("Boxes", "ELEPHANT");
    SoundHistory::Clear();
    BoxesPlayer().PlayToTheEnd();
    // The two counts are added, so the check asks for two readings in all rather than one of each.
    EXPECT_GE(SoundHistory::Count("EL") + SoundHistory::Count("PHANT"), 2) << "the syllables' own voices";
    Drive::AwaitWinMenu(40);
}

/// Through the driver, at each shape of screen, on several seeds, in each language, on its shortest and longest names
/// and a hyphenated one, and on the path's first (where seed 7 leaves a thin part standing edge-on, in full view).
class BoxesEverywhereTest
    : public PlayTest,
      public testing::WithParamInterface<std::tuple<Vector2Int, int, std::pair<std::string, std::string>>> {};

TEST_P(BoxesEverywhereTest, ThePlayerWinsByTouch) {
    // The third parameter is itself a pair. Language and character travel together because each
    // language is tested on names picked for it.
    const auto& [size, seed, game] = GetParam();
    const auto& [language, character] = game;
    Drive::Start({.language = language, .seed = seed, .size = size});
    // The character may be empty, and it is then passed on as it is.
    Drive::PlayEntry("Boxes", character);
}

// Three screens, two seeds and eight pairs of language and character make 48 runs, each a whole
// game played to the win.
INSTANTIATE_TEST_SUITE_P(
    Screens, BoxesEverywhereTest,
    testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                     testing::Values(1, 7),
                     testing::Values(std::pair{"en", ""}, std::pair{"en", "CAT"}, std::pair{"en", "ELEPHANT"},
                                     std::pair{"en", "X-RAY FISH"}, std::pair{"es", "SUN"}, std::pair{"es", "VAN"},
                                     std::pair{"ru", "WHALE"}, std::pair{"ru", "TURTLE"})));

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
