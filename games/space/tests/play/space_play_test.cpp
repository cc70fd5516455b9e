/*
 * Plays the space game through the navigator and checks it from the opening to the win, and again
 * after it has been left. Many tests wait for CanPlay and then write to entity components: Hold
 * sets a letter's tap flag, ReleaseAt moves the finger and clears the flag, and frames are stepped
 * in between so that the game can react. Others hand the play to SpacePlayer, which uses finger
 * gestures on the screen. Sounds are judged by counting entries in SoundHistory, so a test clears
 * it just before the part it measures. Silhouettes come in word order, and the tests rely on that
 * when they index them.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/core/app.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/sounds.h"
#include "app/world/contexts/contexts.h"
#include "contexts/space_game.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "games/space/components.h"
#include "games/space/interfaces.h"
#include "games/space/tests/support/space_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;
using testing::FloatNear;

/// The space game, opened through the navigator as the learning path opens it.
class SpacePlayTest : public PlayTest {
protected:
    /// On the family's first word.
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Rocket", family);
    }

    /// On another word of the family.
    static void OpenOn(const std::string& family, const std::string& word) {
        Drive::Start();
        auto parameters = std::make_shared<GameFlowMinigameSceneParameters>(
            SceneName::Rockets, "Rocket", family, "", QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
        // The word must be set before Drive::Open receives the parameters; it picks one word of
        // the family, such as POP of OP.
        parameters->Syllable = word;
        Drive::Open(parameters);
    }

    // The context hangs on a shared instance, so entities left over from one game would turn up in
    // the lookups of the next.
    static SpaceGameContext& Game() { return Contexts::sharedInstance().spaceGame; }
    static std::vector<SpaceGameEntity*> All(const Matcher<SpaceGameEntity>& matcher) {
        return Game().GetEntities(matcher);
    }
    // The first match, or null when there is none. Where several entities match, which one comes
    // first is up to the context, so use it for single things or where one is as good as another.
    static SpaceGameEntity* One(const Matcher<SpaceGameEntity>& matcher) {
        const auto all = All(matcher);
        return all.empty() ? nullptr : all.front();
    }
    // Letters already in the rocket are passed over, so in POP a second call, made once the first
    // P is in, gives the other P. Null when no copy is free.
    static SpaceGameEntity* FreeLetter(const std::string& symbol) {
        for (SpaceGameEntity* letter : All(AllOf(M::Letter, M::CorrectLetter))) {
            if (letter->symbolLetter().value == symbol && !letter->isPutLetter()) return letter;
        }
        return nullptr;
    }
    // Requiring the transform object lets ObjectOf read each result. The place in the list is the
    // place in the word: for CAT, 0 is C, 1 is A and 2 is T.
    static std::vector<SpaceGameEntity*> Silhouettes() { return All(AllOf(M::Silhouette, M::TransformObject)); }
    static Ref<Transform> ObjectOf(const SpaceGameEntity* entity) { return entity->transformObject().value; }
    // Read from the live material, so a fade or a pulse shows here while the defaultColor
    // component keeps the colour at rest.
    static Color ColorOf(const SpaceGameEntity* silhouette) { return silhouette->materialObject().value->GetColor(); }
    static float ScaleOf(const SpaceGameEntity* letter) { return ObjectOf(letter)->LocalScale().x; }
    static Ref<ClipPlayer> ClipsOf(const SpaceGameEntity* rocket) { return rocket->animationRocket().value; }

    // A fatal assertion in a helper ends only the helper; the test that called it goes on to its
    // next statement.
    static void AwaitPlay() { ASSERT_TRUE(StepUntil(&SpacePlayer::CanPlay, 30)) << "the opening never ended"; }

    /// As a press on the letter does, to be let go later.
    static void Hold(const SpaceGameEntity* letter) {
        // Writing the flag needs no collider within a finger's reach, so a drifting letter can be
        // taken at once.
        letter->checkInput().value->SetIsTap(true);
        Step(2);
    }
    /// Lets go where the finger is said to be: a held letter stands there, just before the camera.
    static void ReleaseAt(const SpaceGameEntity* letter, Vector3 finger) {
        // The finger is moved while the tap is still on, and two frames pass before the lift.
        // Clearing the flag straight away would let the letter go before the game had handled the
        // new place.
        for (SpaceGameEntity* entity : All(M::FingerPosition)) entity->fingerPosition().value = finger;
        Step(2);
        letter->checkInput().value->SetIsTap(false);
        Step(2);
    }
    /// A point so far in space from the silhouette's object as a held letter stands, to its right or left.
    static Vector3 FingerAtDistance(const SpaceGameEntity* silhouette, float distance, float side = 1) {
        // Pythagoras: part of the distance is used up by the difference in depth to -900, and the
        // root gives what is left sideways. With a depth difference of 300, a distance of 605
        // leaves sqrt(366025 - 90000), about 525 units. The distance has to be at least the depth
        // difference for the root to be a number.
        const Vector3 place = ObjectOf(silhouette)->Position();
        const float depth = -900 - place.z;
        return {place.x + side * std::sqrt(distance * distance - depth * depth), place.y, place.z};
    }
};

TEST_F(SpacePlayTest, TheOpeningSinksTheLettersRaisesTheRocketAndLightsTheSilhouettesBeforePlay) {
    Open("AT");
    const std::string word = SpacePlayer::Word();
    ASSERT_EQ(word, "CAT");

    // A short word is made up to five letters, in a row across the top, each nearer than the last.
    const auto letters = All(AllOf(M::Letter, M::TransformObject));
    // CAT brings three letters of its own, so two wrong ones fill the row.
    ASSERT_EQ(letters.size(), 5u);
    std::vector<float> xs;
    for (const SpaceGameEntity* letter : letters) xs.push_back(ObjectOf(letter)->Position().x);
    // Five places 400 apart, centred on 0. The match is unordered because which letter gets which
    // place is not part of the rule.
    EXPECT_THAT(xs, testing::UnorderedElementsAre(FloatNear(-800, 1), FloatNear(-400, 1), FloatNear(0, 1),
                                                  FloatNear(400, 1), FloatNear(800, 1)));
    for (const SpaceGameEntity* wrong : All(M::WrongLetter)) {
        EXPECT_EQ(word.find(wrong->symbolLetter().value), std::string::npos) << "a wrong letter is in the word";
    }
    const auto silhouettes = Silhouettes();
    ASSERT_EQ(silhouettes.size(), 3u);
    // Both the symbols and the x positions are checked, so the list order and the order on the
    // screen must agree with the word. Tests that take a silhouette by index depend on this.
    for (std::size_t index = 0; index < word.size(); ++index) {
        EXPECT_EQ(silhouettes[index]->symbolLetter().value, word.substr(index, 1)) << "in word order";
        if (index > 0)
            EXPECT_GT(ObjectOf(silhouettes[index])->Position().x, ObjectOf(silhouettes[index - 1])->Position().x);
    }
    // Fully transparent at first: the fade that follows has to start from nothing.
    EXPECT_EQ(ColorOf(silhouettes.front()).a, 0.f);

    const SpaceGameEntity* rocket = One(M::Rocket);
    EXPECT_LT(ObjectOf(rocket)->Position().y, -1000);
    StepSeconds(5.1f);
    EXPECT_NEAR(ObjectOf(rocket)->Position().y, 175, 1);
    for (const SpaceGameEntity* letter : letters) EXPECT_NEAR(ObjectOf(letter)->Position().y, -500, 1);
    EXPECT_TRUE(ClipsOf(rocket)->IsPlaying("ROKET_fon"));

    // Play opens 0.5 s for each silhouette later, once they have all faded in.
    StepSeconds(1.5f - 0.3f);
    // For CAT the fade takes 3 x 0.5 = 1.5 s. At 5.1 + 1.2 = 6.3 s play must still be closed, and
    // 0.4 s later, at 6.7 s, it must be open, which pins the moment down from both sides.
    EXPECT_FALSE(SpacePlayer::CanPlay());
    StepSeconds(0.4f);
    EXPECT_TRUE(SpacePlayer::CanPlay());
    StepSeconds(0.3f);
    // Compared exactly, not nearly: the fade has to land on the default colour itself, since later
    // tests tell a resting silhouette from a pulsing one by equality.
    EXPECT_EQ(ColorOf(silhouettes.back()), silhouettes.back()->defaultColor().value);
    EXPECT_FALSE(SoundHistory::Played().empty());
    EXPECT_GE(SoundHistory::Count("ambience"), 1);
    EXPECT_GE(SoundHistory::Count("engine"), 1);
    // The engines fall silent once play begins; the ambience goes on.
    EXPECT_FALSE(SceneObject::Find("Sound/Engines")->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(SceneObject::Find("Sound/Ambience")->GetComponent<AudioSource>()->IsPlaying());
}

// The rocket stretches to the word's letters, and its window must hold their silhouettes between the two frames
// that close it, whatever the letters' widths: wide and narrow letters first, last and in the middle.
TEST_F(SpacePlayTest, TheWordsSilhouettesStandInsideTheRocketsWindow) {
    for (const auto& [family, word] : std::vector<std::pair<std::string, std::string>>{
             {"AT", "CAT"}, {"IT", "HIT"}, {"IN", "WIN"}, {"UG", "MUG"}, {"EN", "DEN"}, {"AN", "MAN"}}) {
        // Each pass opens the game anew, so frames and silhouettes are looked up again inside the
        // loop and nothing is carried over from the word before.
        OpenOn(family, word);
        AwaitPlay();
        // A frame that cannot be found gives empty bounds instead of a null access, and the
        // assertion on the gap below is there to report it.
        const auto frame = [](const char* end) {
            const Ref<SceneObject> object = SceneObject::Find(fmt::format("Rocket(Clone)/Body/{}/Frame", end));
            return object ? object->GetComponent<Renderer>()->WorldBounds() : Bounds();
        };
        const Bounds left = frame("LeftBody");
        const Bounds right = frame("RightBody");
        // The window is the gap between the inner edges: the right side of the left frame and the
        // left side of the right frame.
        ASSERT_GT(right.Min().x, left.Max().x) << word << ": the window has no frames";
        for (const SpaceGameEntity* silhouette : Silhouettes()) {
            // The renderer sits on the first child, the shape of the letter; ObjectOf gives its
            // parent. World bounds take in the stretch and place of the rocket, so they compare
            // directly with the frames.
            const Bounds shape =
                ObjectOf(silhouette)->GetChild(0)->sceneObject->GetComponent<Renderer>()->WorldBounds();
            const std::string symbol = silhouette->symbolLetter().value;
            EXPECT_GE(shape.Min().x, left.Max().x) << word << ": " << symbol << " runs over the left frame";
            EXPECT_LE(shape.Max().x, right.Min().x) << word << ": " << symbol << " runs over the right frame";
        }
    }
}

TEST_F(SpacePlayTest, TheCameraMakesRoomForTheBannerThatTheAdEngineConfigures) {
    Open("AT");
    const Ref<Camera> camera = One(M::MainCamera)->mainCamera().value;
    // The expected values are taken from the ad engine at run time, so the test holds whether or
    // not a banner has settings; without them the scene's own camera must be left untouched.
    const BannerConfiguration banner = App::AdService().AdEngine().BannerConfiguration();
    if (banner.Settings) {
        EXPECT_EQ(camera->orthographicSize, banner.Settings->CameraOrthographicSize);
        EXPECT_EQ(camera->transform->Position().y, banner.Settings->OffsetYCamera);
    } else {
        EXPECT_EQ(camera->orthographicSize, 860) << "as the scene has it";
        EXPECT_EQ(camera->transform->Position().y, 0);
    }
}

TEST_F(SpacePlayTest, AHeldLetterGrowsSaysItsNameAgainAndMakesItsSilhouettesPulseUntilItFloatsHome) {
    Open("AT");
    AwaitPlay();
    // Drops what the opening played, so the count of A below starts with the grab.
    SoundHistory::Clear();
    SpaceGameEntity* letter = FreeLetter("A");
    // Read before the letter is taken, to have the place it must float back to.
    const Vector3 home = letter->startPosition().value;
    const Ref<Animator> animator = letter->animationObject().value;
    // A is the second letter of CAT, hence index 1; index 0, the C, serves as the control that
    // must not pulse.
    SpaceGameEntity* silhouette = Silhouettes()[1];

    Hold(letter);
    EXPECT_TRUE(letter->isSelect());
    // Two animator flags change places: the giggle is on while the letter is held, its own
    // floating animation while it is free.
    EXPECT_TRUE(animator->GetBool("GIGGLES"));
    EXPECT_FALSE(animator->GetBool(letter->nameSpaceAnimation().value));
    StepSeconds(1);
    // A letter has three sizes in these tests: 0.55 when free, 0.75 when held and 0.45 once in the
    // rocket.
    EXPECT_NEAR(ScaleOf(letter), 0.75f, 0.01f);
    EXPECT_NE(ColorOf(silhouette), silhouette->defaultColor().value) << "it pulses towards the loop colour";
    EXPECT_EQ(ColorOf(Silhouettes()[0]), Silhouettes()[0]->defaultColor().value) << "another letter's stays";
    // Its name again every 1.5 s while it is held.
    int names = 0;
    // The count starts at the 1 s already held and stops at 4.2 s, so the repeats at 1.5 s and 3 s
    // fall inside and the one at 4.5 s does not.
    for (float held = 1; held < 4.2f; held += Time::kStep) {
        Step();
        // The flag is sampled once a frame, so a flag that stayed up for more than one frame would
        // be counted too often and fail the test.
        if (letter->isNeedSoundLetter()) ++names;
    }
    EXPECT_EQ(names, 2);
    EXPECT_EQ(SoundHistory::Count("A"), 3) << "when taken, and twice since";

    // Low and far to the right, out of reach of the silhouettes, so that letting go sends the
    // letter home.
    ReleaseAt(letter, {1400, -700, -900});
    EXPECT_FALSE(letter->isSelect());
    // The pending repeat has to go with the release, or the letter would say its name while
    // floating free.
    EXPECT_FALSE(letter->hasDelayPlaySound());
    EXPECT_FALSE(animator->GetBool("GIGGLES"));
    EXPECT_TRUE(animator->GetBool(letter->nameSpaceAnimation().value));
    StepSeconds(2.1f);
    EXPECT_NEAR(ScaleOf(letter), 0.55f, 0.01f);
    EXPECT_LT(Vector3::Distance(ObjectOf(letter)->Position(), home), 20.f) << "it floats home";
    EXPECT_EQ(ColorOf(silhouette), silhouette->defaultColor().value);
    EXPECT_FALSE(letter->isPutLetter());
    EXPECT_EQ(SoundHistory::Count("let_go"), 1);
}

TEST_F(SpacePlayTest, ALetterTakenWhileTheGameFadesOutStillSaysItsName) {
    Open("AT");
    AwaitPlay();
    // The letter is looked up again at each poll, and the result is an empty reference as long as
    // it has no model child.
    const auto model = [] {
        const Ref<Transform> outer = ObjectOf(FreeLetter("A"));
        return outer->ChildCount() > 0 ? outer->GetChild(0)->sceneObject : Ref<SceneObject>();
    };
    ASSERT_TRUE(StepUntil([&] { return Fingers::CanReach(model()); }, 20)) << "the letter never came within reach";
    // Cleared only after the wait, so the single A expected below can come from the tap alone.
    SoundHistory::Clear();
    // The back key leaves for the map; the game goes on under the half-second fade.
    Fingers::Back();
    Step(5);
    // Makes sure the tap lands during the fade: once the map were active, the test would no longer
    // cover this moment.
    ASSERT_EQ(Scenes::Active().name, "Space");
    Fingers::Tap(model());
    EXPECT_EQ(SoundHistory::Count("A"), 1);
    // The letter's clip must still be in the cache while the old scene plays on under the fade;
    // this message would mean it had been dropped too early.
    EXPECT_FALSE(Logged("Cache doesn't contain"));
    ASSERT_TRUE(StepUntil([] { return Scenes::Active().name == "QuorvaneMap"; }, 20));
}

// The rocket bobs a little, so the edge of the reach is tried a few units either side.
TEST_F(SpacePlayTest, ALetterGoesInOnlyWhenLetGoCloserThanSixHundredToAFreeSilhouetteOfItsOwn) {
    Open("AT");
    AwaitPlay();
    SpaceGameEntity* letter = FreeLetter("T");
    SpaceGameEntity* silhouette = Silhouettes()[2];

    Hold(letter);
    // 605 and, further down, 595 stand 5 units either side of the limit of 600, so a change to the
    // limit or to the way it is measured shows up.
    ReleaseAt(letter, FingerAtDistance(silhouette, 605));
    Step(2);
    EXPECT_FALSE(letter->isPutLetter());
    EXPECT_FALSE(silhouette->isBusySilhouette());

    Hold(letter);
    // At 100 units distance is no obstacle, so only the symbol can be the reason for refusal. Side
    // -1 puts the finger to the left of C, away from T's own silhouette at the other end.
    ReleaseAt(letter, FingerAtDistance(Silhouettes()[0], 100, -1));
    EXPECT_FALSE(letter->isPutLetter()) << "a C's silhouette does not take a T";

    // The two failed tries have already said T and played their sounds; the counts below are for
    // this try only.
    SoundHistory::Clear();
    Hold(letter);
    ReleaseAt(letter, FingerAtDistance(silhouette, 595));
    EXPECT_TRUE(letter->isPutLetter());
    EXPECT_TRUE(silhouette->isBusySilhouette());
    // Only the object is switched off. The entity and its transform remain, and the check of the
    // final place below still reads them.
    EXPECT_FALSE(ObjectOf(silhouette)->sceneObject->ActiveSelf());
    // Sharing a parent also makes the two local positions comparable, so the later distance check
    // is not upset by the rocket's bobbing.
    EXPECT_EQ(ObjectOf(letter)->Parent(), ObjectOf(silhouette)->Parent()) << "it rides with the rocket";
    EXPECT_TRUE(ClipsOf(One(M::Rocket))->IsPlaying("ROKET_good"));
    const Ref<Animator> animator = letter->animationObject().value;
    // Which of the five dances is chosen is left open, so any one of the flags counts as dancing.
    const auto dancing = [&] {
        for (int dance = 1; dance <= 5; ++dance) {
            if (animator->GetBool(fmt::format("DANCE_{}", dance))) return true;
        }
        return false;
    };
    EXPECT_TRUE(dancing()) << "it dances in its place";
    StepSeconds(1.1f);
    // 1.1 s gives the letter time to shrink to its size in the rocket and to slide into the
    // silhouette's place.
    EXPECT_NEAR(ScaleOf(letter), 0.45f, 0.01f);
    EXPECT_LT(Vector3::Distance(ObjectOf(letter)->LocalPosition(), ObjectOf(silhouette)->LocalPosition()), 1.f);
    EXPECT_EQ(SpacePlayer::LettersPut(), 1);
    EXPECT_EQ(SoundHistory::Count("rocket_good"), 1);
    EXPECT_EQ(SoundHistory::Count("letter_in"), 1);
    EXPECT_EQ(SoundHistory::Count("T"), 2) << "when taken, and when put in";

    EXPECT_TRUE(StepUntil([&] { return !dancing(); }, 10)) << "once";
    // A letter that is in takes no more presses.
    Hold(letter);
    EXPECT_FALSE(letter->isSelect());
    // Hold leaves the flag set even though the press was ignored, so it is lifted by hand.
    letter->checkInput().value->SetIsTap(false);
}

TEST_F(SpacePlayTest, TheRocketRefusesAWrongLetterWhichNeverGoesIn) {
    Open("AT");
    AwaitPlay();
    SpaceGameEntity* wrong = One(AllOf(M::Letter, M::WrongLetter));
    // One gives null when there is no wrong letter; stopping here keeps the lines below from
    // reading through it.
    ASSERT_TRUE(wrong);
    // Colours are kept from before the grab, so that any pulse shows as a difference.
    const std::vector<Color> before = {ColorOf(Silhouettes()[0]), ColorOf(Silhouettes()[1])};

    Hold(wrong);
    // The refusal comes with the press itself, before the letter has been moved anywhere near the
    // rocket.
    EXPECT_TRUE(ClipsOf(One(M::Rocket))->IsPlaying("ROKET_bad"));
    StepSeconds(0.5f);
    EXPECT_EQ(ColorOf(Silhouettes()[0]), before[0]) << "no silhouette pulses for it";
    EXPECT_EQ(ColorOf(Silhouettes()[1]), before[1]);
    // Each silhouette gets a try, so neither a symbol nor a place in the word lets a wrong letter
    // in. The letter is taken again after every release to be ready for the next one.
    for (SpaceGameEntity* silhouette : Silhouettes()) {
        ReleaseAt(wrong, FingerAtDistance(silhouette, 10));
        EXPECT_FALSE(wrong->isPutLetter());
        Hold(wrong);
    }
    // The loop ends with the letter held, so it is let go once more before the rocket is expected
    // to return to its idle clip.
    ReleaseAt(wrong, {0, 0, -900});
    EXPECT_EQ(SpacePlayer::LettersPut(), 0);
    StepSeconds(3);
    EXPECT_TRUE(ClipsOf(One(M::Rocket))->IsPlaying("ROKET_fon")) << "the refusal ends";
}

TEST_F(SpacePlayTest, EitherCopyOfADoubledLetterFitsEitherOfItsSilhouettes) {
    OpenOn("OP", "POP");
    AwaitPlay();
    const auto silhouettes = Silhouettes();
    // P, O, P: indexes 0 and 2 are the two places for the doubled letter, and the O stands between
    // them.
    ASSERT_EQ(silhouettes.size(), 3u);
    // Between the two P's, within reach of both: the first in word order takes the first copy.
    const Vector3 between = ObjectOf(silhouettes[1])->Position();
    SpaceGameEntity* first = FreeLetter("P");
    Hold(first);
    ReleaseAt(first, {between.x, between.y, -900});
    ASSERT_TRUE(first->isPutLetter());
    EXPECT_TRUE(silhouettes[0]->isBusySilhouette());

    // The first P now counts as put, so this lookup gives the other copy. Its first choice,
    // silhouette 0, is busy, which leaves silhouette 2.
    SpaceGameEntity* second = FreeLetter("P");
    ASSERT_TRUE(second);
    Hold(second);
    ReleaseAt(second, {between.x, between.y, -900});
    EXPECT_TRUE(second->isPutLetter());
    EXPECT_TRUE(silhouettes[2]->isBusySilhouette());
}

TEST_F(SpacePlayTest, TheLastLetterEndsPlayTheWrongLettersVanishTheCameraClosesInAndTheGameIsWonOnce) {
    Open("AT");
    SpacePlayer player;
    player.MakeWrongMoves();
    player.PutTheWord();
    ASSERT_TRUE(StepUntil([] { return One(M::EndCutScene) != nullptr; }, 1)) << "the ending did not begin";
    const float ending = Time::Unscaled();
    // The names said while the letters were dragged and put in are dropped, so those counted at
    // the end belong to the ending.
    SoundHistory::Clear();
    EXPECT_FALSE(SpacePlayer::CanPlay());
    for (const SpaceGameEntity* wrong : All(M::WrongLetter)) EXPECT_FALSE(ObjectOf(wrong)->sceneObject->ActiveSelf());

    const Ref<Camera> camera = One(M::MainCamera)->mainCamera().value;
    StepSeconds(2.1f);
    // The close-up is the first of two camera moves: size 500 here, then out to 2300 by the time
    // the win menu appears.
    EXPECT_NEAR(camera->transform->Position().y, 550, 1);
    EXPECT_NEAR(camera->orthographicSize, 500, 1);

    Drive::AwaitWinMenu(40);
    // Each letter's name as its dance begins, then the word once.
    for (const char* voice : {"C", "A", "T"}) EXPECT_GE(SoundHistory::Count(voice), 1) << voice;
    EXPECT_EQ(SoundHistory::Count("CAT"), 1);
    // The dances, 3 s of the joint one, and 8 s of the departure.
    EXPECT_GT(Time::Unscaled() - ending, 2 + 3 + 8.f);
    EXPECT_NEAR(camera->orthographicSize, 2300, 1);
    const auto& scenarios = One(M::Rocket)->container().value->Scenarios();
    // Exactly one departure may be active: none would mean that it never ran, two that they ran
    // over each other.
    EXPECT_EQ(std::ranges::count_if(scenarios, [](auto& scenario) { return scenario->ActiveSelf(); }), 1);
}

// Whichever departure is drawn, the rocket keeps moving through it, and it is back in its place for the win.
TEST_F(SpacePlayTest, EveryDepartureCarriesTheRocketAboutUntilTheWin) {
    Open("AT");
    std::set<std::string> seen;
    // Stops as soon as three different departures have been seen. Were they drawn evenly and
    // independently, 15 games would miss one in about 3 x (2/3)^15, or 0.7 % of runs.
    for (int game = 0; game < 15 && seen.size() < 3; ++game) {
        if (game > 0) Drive::Open("Rocket", "AT");
        SpacePlayer().PlayToTheEnd();
        const SpaceGameEntity* rocket = One(M::Rocket);
        // The departure now running is the scenario whose object is active; the reference is empty
        // until one begins.
        const auto shown = [&]() -> Ref<SceneObject> {
            for (const auto& scenario : rocket->container().value->Scenarios()) {
                if (scenario->ActiveSelf()) return scenario;
            }
            return {};
        };
        const Ref<Transform> body = ObjectOf(rocket);
        // Taken after the last letter is in but before a departure starts, so it is the resting
        // place to which the rocket must return.
        const Vector3 home = body->Position();
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(shown()); }, 40)) << "no departure began";
        const std::string name = shown()->name;
        seen.insert(name);
        for (int second = 0; second < 6; ++second) {
            // Adds up the path frame by frame. The distance between start and end of a second
            // would be near zero for a loop, though the rocket had moved all along.
            float travelled = 0;
            Vector3 last = body->Position();
            for (float time = 0; time < 1; time += Time::kStep) {
                Step();
                travelled += Vector3::Distance(body->Position(), last);
                last = body->Position();
            }
            EXPECT_GT(travelled, 150) << name << " stands still in its second " << second + 1;
        }
        Drive::AwaitWinMenu(10);
        EXPECT_LT(Vector3::Distance(body->Position(), home), 1.f) << name << " did not bring the rocket home";
    }
    EXPECT_EQ(seen.size(), 3u) << "not every departure came up";
}

TEST_F(SpacePlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open("AT");
    // Left for another game in the opening, in play and in the ending, with waits still to come.
    for (const float leaveAfter : {0.2f, 3.f, 6.5f, 9.f, -1.f}) {
        if (leaveAfter < 0) {
            SpacePlayer().PlayToTheEnd();
            // Four seconds after the last letter the ending, which takes over 13 s, is still under
            // way.
            StepSeconds(4);
        } else {
            StepSeconds(leaveAfter);
        }
        Drive::Open("LettersMerging", "AT");
        // Long enough for a wait that was not cancelled, such as the 8 s of a departure, to run
        // out in the other game and leave its traces.
        StepSeconds(15);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        // The setting is global to the input, so it must be on again for whichever game comes
        // next.
        EXPECT_TRUE(Input::MultiTouchEnabled());
        Drive::Open("Rocket", "AT");
    }
    // The back key leads to the path's map, from which the game opens once more.
    StepSeconds(7);
    Fingers::Back();
    ASSERT_TRUE(StepUntil([] { return Scenes::Active().name == "QuorvaneMap"; }, 20));
    Drive::Open("Rocket", "AT");
    // The scene's name alone is not enough: the word entity must exist too before the player looks
    // for letters and silhouettes.
    ASSERT_TRUE(StepUntil([] { return Scenes::Active().name == "Space" && One(M::Word); }, 20));
    SpacePlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(SpacePlayTest, WithTheSoundOffTheGameStartsNoLoopAndNoEffect) {
    // Switched off between two games, as the settings menu does.
    Open("AN");
    Sounds::TurnOff();
    // Cleared after the switch, so what the first game played while the sound was on does not
    // count.
    SoundHistory::Clear();
    Drive::Open("Rocket", "AT");
    SpacePlayer player;
    // Wrong moves and the whole word together pass through the moments that would play the
    // effects; the two loops would have started with the opening.
    player.MakeWrongMoves();
    player.PutTheWord();
    for (const char* clip : {"ambience", "engine", "let_go", "rocket_good", "letter_in"}) {
        EXPECT_EQ(SoundHistory::Count(clip), 0) << clip;
    }
}

TEST_F(SpacePlayTest, TheLearningPathComesBackToTheGameAfterAWin) {
    Drive::Start();
    // From the first family: the space game, the merging of letters, which is passed, and the bathroom game, then the
    // next family's merging and its space game.
    Drive::PlayFlow(4, "Rocket");
    EXPECT_EQ(Scenes::Active().name, "Space");
    // The scene becomes active before the word is there; Word gives an empty string until then.
    ASSERT_TRUE(StepUntil([] { return !SpacePlayer::Word().empty(); }, 5));
    // CAN belongs to the family AN, while the first family starts with CAT, so this also shows
    // that the path has moved on.
    EXPECT_EQ(SpacePlayer::Word(), "CAN");
}

/// Through the driver, at each shape of screen and on several seeds.
class SpaceEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(SpaceEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Rocket");
}

// Three screens times three seeds make nine runs. The screens range from 4:3 through 16:9 to the
// long 19.5:9, and the fixed seeds let a failing run be repeated.
INSTANTIATE_TEST_SUITE_P(Screens, SpaceEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Space
