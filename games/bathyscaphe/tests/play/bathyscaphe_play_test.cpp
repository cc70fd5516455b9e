/*
 * Plays the bathyscaphe game from end to end with simulated fingers and checks what a player would
 * see and hear. A test opens the game through the driver, lets BathyscaphePlayer do the longer
 * runs of touches, and reads the outcome from the entities of the shared bathyscaphe context, the
 * sound history and the active scene. Leaving the game empties that context, so an entity pointer
 * must not be carried across a Drive::Open. Waits are given in game seconds and fail at their
 * limit instead of hanging.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/sound/sounds.h"
#include "app/world/contexts/contexts.h"
#include "contexts/bathyscaphe_game.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/tests/support/bathyscaphe_player.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

using M = BathyscapheGameMatcher;
using Entity = BathyscapheGameEntity;

/// The bathyscaphe game, opened through the navigator as the learning path opens it.
class BathyscaphePlayTest : public PlayTest {
protected:
    // The wait ends once the counter entity exists, because LettersNeeded gives -1 until then. A
    // failed ASSERT returns from Open alone, not from the test that called it.
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Bathyscaphe", family);
        ASSERT_TRUE(StepUntil([] { return BathyscaphePlayer::LettersNeeded() > 0; }, 10));
    }

    static BathyscapheGameContext& Game() { return Contexts::sharedInstance().bathyscapheGame; }
    static std::vector<Entity*> All(const Matcher<Entity>& matcher) { return Game().GetEntities(matcher); }
    // Gives nullptr when nothing matches and the first of the group when several do. Callers that
    // use the result at once need the game to be open.
    static Entity* One(const Matcher<Entity>& matcher) {
        const auto all = All(matcher);
        return all.empty() ? nullptr : all.front();
    }
    static Entity* Bathyscaphe() { return One(M::Bathyscaphe); }
    static Ref<AudioSource> Effects() { return Game().soundsBathyscapheEntity()->soundsBathyscaphe().value; }
    /// Steps on for as long as the effect source plays the clip that it has, and gives how long that was.
    static float HeardFor() {
        // The clip is held from the start, so the count ends when another clip takes the source,
        // when playback stops, or when the time is back at 0 because the same clip began again.
        // The first Step moves a fresh clip off 0 and is not counted, so the result can fall about
        // a step short of the clip's length.
        const std::shared_ptr<AudioClip> clip = Effects()->clip;
        float heard = 0;
        const auto plays = [&] { return Effects()->clip == clip && Effects()->IsPlaying() && Effects()->Time() > 0; };
        for (Step(); plays() && heard < 5; heard += Time::kStep) Step();
        return heard;
    }
    static Vector3 WorldOf(const Entity* entity) { return entity->transformObject().value->Position(); }
    static bool IsOut(const Entity* letter) { return letter->transformObject().value->sceneObject->ActiveSelf(); }
};

TEST_F(BathyscaphePlayTest, TheBodyStretchesToTheSyllableWithASilhouetteInEachSlotAmongTheLayersOfTheSea) {
    Open("AT");
    StepSeconds(0.5f);
    const auto slots = All(M::IDPositionLetter);
    const auto silhouettes = All(M::IDSilhouette);
    // The family AT gives the word CAT here, so slots and silhouettes are numbered 0 to 2.
    ASSERT_EQ(slots.size(), 3u) << "CAT";
    ASSERT_EQ(silhouettes.size(), 3u);
    const Ref<SceneObject> left =
        SceneObject::Find("Bathyscaphe/BATHYSCAPHE_CONTROL/BATHYSCAPHE/BATHYSCAPHE_LOW/BODY_CONTROL/LEFT_PART");
    const Ref<SceneObject> right =
        SceneObject::Find("Bathyscaphe/BATHYSCAPHE_CONTROL/BATHYSCAPHE/BATHYSCAPHE_LOW/BODY_CONTROL/RIGHT_PART");
    ASSERT_TRUE(left && right);
    EXPECT_GT(Bathyscaphe()->middlePartWidth().value, 0) << "the middle grew";
    for (std::size_t index = 0; index < slots.size(); ++index) {
        // Looked up by ID, so the check of left-to-right order below does not rest on the order in
        // which All lists the slots.
        const Ref<Transform> slot =
            Game().GetEntityWithIDPositionLetter(static_cast<int>(index))->transformObject().value;
        const float x = slot->Position().x;
        EXPECT_GT(x, left->transform->Position().x);
        EXPECT_LT(x, right->transform->Position().x);
        const Entity* silhouette = Game().GetEntityWithIDSilhouette(static_cast<int>(index));
        // InverseTransformPoint brings the silhouette's world position into the slot's own space,
        // so the tolerance of 1 is in the slot's units, whatever the scale of the body.
        EXPECT_NEAR(slot->InverseTransformPoint(WorldOf(silhouette)).x, 0, 1) << "over its slot";
        if (index > 0) EXPECT_GT(x, WorldOf(Game().GetEntityWithIDPositionLetter(static_cast<int>(index) - 1)).x);
    }
    // The layers of the sea, each at its share of the scroll.
    const std::vector<std::tuple<ComponentMatcher<Entity>, std::size_t, float>> layers{
        {M::Fish, 25, 1}, {M::Alga, 20, 0.95f}, {M::Stone, 8, 0.8f}, {M::AlgaFone, 14, 0.62f}, {M::Wave, 4, 0.4f}};
    for (const auto& [kind, count, ratio] : layers) {
        // Asking for TransformObject as well leaves out entities that carry the kind but have no
        // scene object. The ratios are compared exactly, so the table must hold the very values
        // that the game assigns.
        const auto all = All(AllOf(kind, M::TransformObject));
        EXPECT_EQ(all.size(), count);
        for (const Entity* entity : all) EXPECT_EQ(entity->ratioSpeed().value, ratio);
    }
    EXPECT_EQ(All(M::BackGroundFone).front()->ratioSpeed().value, 0) << "the water stays";
    // Bubbles rise in time from the algae and stones.
    EXPECT_TRUE(StepUntil([] { return !All(M::Bubbles).empty(); }, 25));
}

TEST_F(BathyscaphePlayTest, AHoldSteersATapOnWaterDashesThereAndTheDriftResumes) {
    Open("AT");
    // A press made while input is blocked is not tracked, so the finger has to wait for this.
    ASSERT_TRUE(StepUntil(&BathyscaphePlayer::AcceptsInput, 5));
    const Vector2 size = Screen::Size();
    Fingers::Down({size.x * 0.95f, size.y * 0.5f});
    // The finger stays on one point long enough for the release to end a hold. A shorter press
    // would count as a tap and set a position target instead of the drift.
    for (int frame = 0; frame < 60; ++frame) Fingers::Move({size.x * 0.95f, size.y * 0.5f});
    EXPECT_TRUE(Bathyscaphe()->isMoveVector());
    // vectorDirectionNeed is the heading asked for, and vectorDirection the one reached so far.
    // The second turns gradually, hence the looser bound of 0.3 against 0.8.
    EXPECT_GT(Bathyscaphe()->vectorDirectionNeed().value.x, 0.8f) << "towards the finger, to the right";
    EXPECT_GT(Bathyscaphe()->vectorDirection().value.x, 0.3f) << "and turning that way";
    Fingers::Up();
    EXPECT_FALSE(Bathyscaphe()->isMoveVector());
    EXPECT_TRUE(Bathyscaphe()->isMoveDown()) << "a hold ends in the drift";

    Fingers::Tap({size.x * 0.2f, size.y * 0.2f});
    ASSERT_TRUE(Bathyscaphe()->hasPositionTarget()) << "a tap on water dashes";
    EXPECT_EQ(Bathyscaphe()->needSpeed().value, Bathyscaphe()->maximumSpeed().value);
    ASSERT_TRUE(StepUntil([] { return Bathyscaphe()->isMoveDown(); }, 10)) << "it arrives and drifts again";
    EXPECT_TRUE(BathyscaphePlayer::AcceptsInput());
}

TEST_F(BathyscaphePlayTest, TheLettersComeOutOneAtATimeInRandomOrderAndEachIsVoicedInItsOwnSlot) {
    std::set<int> firsts;
    // Stops as soon as two rounds began with different letters. If seeds 1 and 2 both start with
    // slot 2 and seed 3 with slot 0, the set is {0, 2} and three rounds are enough; eight rounds
    // with the same first letter leave one value and fail the check at the end.
    for (int seed = 1; seed <= 8 && firsts.size() < 2; ++seed) {
        Open("AT", {.seed = seed});
        SoundHistory::Clear();
        BathyscaphePlayer player;
        firsts.insert(player.PutOneLetter());
        while (BathyscaphePlayer::LettersPut() < 3) {
            // One right letter out at a time, and the next in the frames after one went in.
            for (float time = 0; time < 2; time += Time::kStep) {
                // During these two seconds the count may be 0, since the next letter needs some
                // frames to come out, but it may not be 2. After them exactly one has to be
                // waiting, or PutOneLetter would have nothing to tap.
                Step();
                ASSERT_LE(BathyscaphePlayer::RightLettersOut(), 1);
            }
            EXPECT_EQ(BathyscaphePlayer::RightLettersOut(), 1);
            player.PutOneLetter();
        }
        // Each letter sits in the slot of its place in the syllable, and was named as it went in.
        for (const Entity* letter : All(M::VoiceLetter)) {
            // A letter that went in has been made a child of its slot, so its parent must be the
            // transform of the slot entity whose ID equals the letter's iDTarget.
            const Ref<Transform> slot = letter->transformObject().value->Parent();
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot, Game().GetEntityWithIDPositionLetter(letter->iDTarget().value)->transformObject().value);
            EXPECT_GE(SoundHistory::Count(letter->voiceLetter().value), 1) << letter->voiceLetter().value;
        }
        Drive::AwaitWinMenu(20);
    }
    EXPECT_GE(firsts.size(), 2u) << "the first letter out is drawn at random";
}

TEST_F(BathyscaphePlayTest, ATouchedWrongLetterSpinsAwayAndAFishFleesWithoutAPenalty) {
    Open("AT");
    BathyscaphePlayer player;
    // The first letter in lets one wrong letter out.
    player.PutOneLetter();
    EXPECT_EQ(One(M::AmountWrongLetterOnScene)->amountWrongLetterOnScene().value, 1);
    // Two rounds: the first hunts a wrong letter, and once wrongTouched is set the second hunts a
    // fish. The history is cleared in each, so the count of one chase belongs to that tap alone.
    for (bool wrongTouched = false, fishTouched = false; !(wrongTouched && fishTouched);) {
        SoundHistory::Clear();
        const Ref<Entity> touched = player.TouchOne(AllOf(wrongTouched ? M::Fish : M::WrongLetter), 60);
        ASSERT_TRUE(touched) << (wrongTouched ? "no fish" : "no wrong letter") << " came within reach";
        // The tap is answered whole, and the claw that it sends out is heard setting off over the answer.
        ASSERT_EQ(Effects()->clip->name, "bathyscaphe_catching") << "the chase cut the answer off";
        // The chase sounds over the same source without replacing its clip, so HeardFor measures
        // the answer itself. With a clip of 1 s it must be heard for more than 0.95 s; the 0.05 s
        // allows for the step that HeardFor leaves out.
        const float length = Effects()->clip->Length();
        EXPECT_GT(HeardFor(), length - 0.05f) << "the answer was cut off";
        EXPECT_EQ(SoundHistory::Count("bathyscaphe_chase"), 1);
        // The claw reaches it; the bathyscaphe halts for a second, and then input is accepted again.
        ASSERT_TRUE(StepUntil([] { return Bathyscaphe()->isMoveStop(); }, 10)) << "the claw never touched it";
        // Together with the next wait this bounds the halt: input is still blocked 0.9 s after the
        // touch and has to be back within one second more.
        StepSeconds(0.9f);
        EXPECT_FALSE(BathyscaphePlayer::AcceptsInput());
        ASSERT_TRUE(StepUntil(&BathyscaphePlayer::AcceptsInput, 1));
        EXPECT_FALSE(Bathyscaphe()->isMoveStop());
        if (!wrongTouched) {
            // By the time input is back the letter may be spinning, being taken off or already
            // waiting to come out again, so any of the three states passes.
            EXPECT_TRUE(touched->isRotationWrongLetter() || touched->isDeleteLetter() ||
                        touched->isInactiveWrongLetter());
            wrongTouched = true;
        } else {
            // Two seconds on it is sent out of the scene, and the sea brings it back elsewhere.
            float leap = 0;
            // Keeps the largest distance covered in a single frame. Swimming adds a little per
            // frame, while being set down elsewhere shows as one jump of more than 2000 units.
            for (float time = 0; time < 2.5f; time += Time::kStep) {
                const Vector2 was = touched->position().value;
                Step();
                leap = std::max(leap, Vector2::Distance(was, touched->position().value));
            }
            EXPECT_GT(leap, 2000) << "the fish swam off";
            fishTouched = true;
        }
        EXPECT_EQ(BathyscaphePlayer::LettersPut(), 1) << "no penalty, no letter";
    }
}

TEST_F(BathyscaphePlayTest, TheLastLetterPlaysAFinalVoicesTheLettersAndTheWordAndOpensTheWinMenu) {
    Open("AT");
    BathyscaphePlayer().PutTheSyllable();
    // Each letter was already voiced as it went in. Without this the names checked below would
    // include those, and ElementsAre would not match.
    SoundHistory::Clear();
    const float start = Time::Now();
    Step(2);
    EXPECT_FALSE(BathyscaphePlayer::AcceptsInput()) << "from the frame after the final begins";
    Drive::AwaitWinMenu(12);
    // The two steps above are included, as the start was taken before them.
    const float took = Time::Now() - start;
    EXPECT_GT(took, 8.1f);
    EXPECT_LT(took, 9.5f);
    for (const char* voice : {"C", "A", "T"}) EXPECT_GE(SoundHistory::Count(voice), 1) << voice;
    EXPECT_EQ(SoundHistory::Count("CAT"), 1);
    // The letters' names in the syllable's order, 1.2 s apart.
    std::vector<std::string> names;
    for (const PlayedSound& sound : SoundHistory::Played()) {
        if (sound.clip == "C" || sound.clip == "A" || sound.clip == "T") names.push_back(sound.clip);
    }
    // Stricter than the counts above: each name is voiced exactly once during the final, and in
    // this order.
    EXPECT_THAT(names, testing::ElementsAre("C", "A", "T"));
}

TEST_F(BathyscaphePlayTest, LeavingAtAnyMomentReloadingAndPlayingTwiceLeaveNothingBehind) {
    Open("AT");
    // The delays leave the game at different stages, and -1 stands for a game played to its last
    // letter. Three seconds after that the final is still running, since it takes more than 8 s.
    // From the second round on the game was just reopened without a wait, so the delay also covers
    // its opening.
    for (const float leaveAfter : {0.1f, 2.5f, 8.f, -1.f}) {
        if (leaveAfter < 0) {
            BathyscaphePlayer().PlayToTheEnd();
            StepSeconds(3);
        } else {
            StepSeconds(leaveAfter);
        }
        Drive::Open("Rocket", "AT");
        StepSeconds(3);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        Drive::Open("Bathyscaphe", "AT");
    }
    // From the game room, whose games the overlay offers to reload: reloaded while a claw carries a letter.
    Drive::Open(std::make_shared<GameRoomMinigameSceneParameters>(SceneName::Bathyscaphe, SceneName::GameRoom,
                                                                  "Bathyscaphe", "", 0));
    ASSERT_TRUE(StepUntil([] { return BathyscaphePlayer::LettersNeeded() > 0; }, 10));
    const Ref<SceneObject> reload = SceneObject::Find("ReloadButton");
    ASSERT_TRUE(reload);
    BathyscaphePlayer().TapRightLetter();
    ASSERT_TRUE(StepUntil([] { return One(M::TentacleLetterMovement) != nullptr; }, 20));
    // The reloaded scene has the same name, so its id is what tells the two loads apart. It is
    // read before the tap, and the wait below also asks for a counter, as the id alone does not
    // show that the new game has begun.
    const int load = Scenes::Active().id;
    ASSERT_TRUE(StepUntil([&] { return Fingers::CanReach(reload); }, 5)) << "no reload button to tap";
    Fingers::Tap(reload);
    ASSERT_TRUE(
        StepUntil([load] { return Scenes::Active().id != load && BathyscaphePlayer::LettersNeeded() > 0; }, 20));
    // The letter that the claw was carrying must not be counted in the new game.
    EXPECT_EQ(BathyscaphePlayer::LettersPut(), 0);
    BathyscaphePlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
    // And once more in the same run.
    Drive::Open("Bathyscaphe", "UG");
    BathyscaphePlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

TEST_F(BathyscaphePlayTest, TheWinMenuLeadsOnAlongThePathToTheNextGames) {
    Drive::Start();
    // The bathyscaphe game at its place in the path, then the games after it.
    Drive::PlayFlow(3, "Bathyscaphe");
    EXPECT_EQ(Game().Count(), 0) << "nothing of the game is left";
    EXPECT_NE(Scenes::Active().name, "BathyscapheScene");
}

TEST_F(BathyscaphePlayTest, WithTheSoundOffNoEffectIsHeard) {
    Open("AT");
    // The setting is changed before the game is opened again, so the whole of the second game runs
    // with the sound off.
    Sounds::TurnOff();
    Drive::Open("Bathyscaphe", "AT");
    SoundHistory::Clear();
    // PlayToTheEnd includes a dash, an attempt to touch a wrong letter or a fish, and all the
    // put-ins, so the effects listed below have occasion to sound.
    BathyscaphePlayer().PlayToTheEnd();
    for (const char* clip : {"bathyscaphe_catching", "bathyscaphe_chase", "bathyscaphe_mech_hands",
                             "slide_right_bathyscaphe", "incorrect_enviroment"}) {
        EXPECT_EQ(SoundHistory::Count(clip), 0) << clip;
    }
    EXPECT_GE(SoundHistory::Count("C"), 1) << "the voices stay";
}

/// Through the driver, at each shape of screen and on several seeds.
class BathyscapheEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(BathyscapheEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Bathyscaphe");
}

// Three sizes by three seeds make nine runs. The shapes go from 4:3 through 16:9 to 13:6, which
// changes how much of the sea is in view and where a finger can reach.
INSTANTIATE_TEST_SUITE_P(Screens, BathyscapheEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathyscaphe
