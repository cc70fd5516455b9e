/*
 * Plays the eraser game in its real scene, with the driver opening it and simulated fingers or an
 * EraserPlayer rubbing the snow, and checks the entities, snow amounts, sounds and animator states
 * that follow. A test usually calls Open, which returns once the game can be played, then acts,
 * steps time forward and compares what it finds. For the family "AT" the word is "cat", so
 * position 0 is the C outside the family and positions 1 and 2 are the family; several tests rest
 * on that order. Two parameterised suites at the end repeat checks over screen shapes and seeds.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik_manager.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/components/eraser.h"
#include "app/world/components/hint_hand.h"
#include "app/world/contexts/contexts.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/eraser_game.h"
#include "engine/animation/animator.h"
#include "engine/animation/bones.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scenes.h"
#include "games/eraser/tests/support/eraser_player.h"
#include "games/eraser/texture_eraser.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;

/// The eraser game, opened through the navigator as the learning path opens it.
class EraserPlayTest : public PlayTest {
protected:
    // Starts the driver anew on each call, so a test may call it in a loop. The assertion ends
    // only this helper when it fails: the calling test carries on to its next line.
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Eraser", family);
        ASSERT_TRUE(StepUntil(&EraserPlayer::CanPlay, 20)) << "the game did not open";
    }

    // Static, like the helpers below, so that the captureless lambdas given to StepUntil can call
    // it.
    static EraserGameContext& Game() { return Contexts::sharedInstance().eraserGame; }
    static std::vector<EraserGameEntity*> Letters() { return Game().GetEntities(AllOf(M::LiveLetterCharacter)); }
    // Gives null while no hand entity exists, so callers first wait for the hand to come into
    // view.
    static EraserGameEntity* Hand() {
        const auto hands = Game().GetEntities(AllOf(M::HandHalper));
        return hands.empty() ? nullptr : hands.front();
    }
    // The object that the hint hand aims at is also the one that carries the snow, so the way from
    // a letter to its eraser leads through its hand helper member.
    static Ref<GameTextureEraser> Snow(const EraserGameEntity* letter) {
        return letter->handHelperMember().value->GetTransform()->sceneObject->GetComponent<GameTextureEraser>();
    }
};

TEST_F(EraserPlayTest, TheLettersStandUnderSnowWithTheirFacesShowingAndTheFamilyHandInHand) {
    Open("AT");
    const auto letters = Letters();
    ASSERT_EQ(letters.size(), 3u);
    const Ref<Camera> camera = Camera::Main();
    // orthographicSize spans half the height of the view, so multiplying by the aspect gives half
    // the width: a size of 300 on a 4:3 screen gives 400.
    const float halfWidth = camera->orthographicSize * camera->Aspect();
    for (const EraserGameEntity* letter : letters) {
        const Ref<GameTextureEraser> snow = Snow(letter);
        ASSERT_TRUE(snow);
        EXPECT_TRUE(snow->IsInitialized());
        EXPECT_EQ(snow->letter.Get(), letter);
        // The snow lies in front of the body, the face in front of the snow.
        const Ref<Transform> body = letter->transform().value;
        const Ref<Transform> face = TransformDeepChildExtension::FindDeepChild(
            TransformDeepChildExtension::FindDeepChild(body, "BODY_HIGH"), "FACE_CONTROL");
        // A smaller z is nearer to the camera, so the two checks together demand the order face,
        // snow, body.
        EXPECT_LT(snow->transform->Position().z, body->Position().z);
        EXPECT_LT(face->Position().z, snow->transform->Position().z);
        // Within the view, and grown to it: every letter larger than it was loaded.
        const Vector3 at = body->Position();
        // Compares the letter's origin, not its outline, and only sideways.
        EXPECT_LT(std::abs(at.x - camera->transform->Position().x), halfWidth);
        EXPECT_GT(body->WorldScale().x, 0.6f * 1.3f);
    }
    const EraserGameEntity* settings = Game().settingsEntity();
    EXPECT_EQ(settings->eraserWord().value, "cat");
    EXPECT_EQ(settings->lettersCount().value, 3);
    ASSERT_TRUE(Game().hasEraserBaseWord());
    const auto& family = Game().eraserBaseWordEntity()->eraserBaseWord().letters;
    // Must be an assertion that stops the test, since both elements are read by index next.
    ASSERT_EQ(family.size(), 2u);
    EXPECT_EQ(family[0]->liveLetterCharacter().letterChar, "A");
    EXPECT_EQ(family[1]->liveLetterCharacter().letterChar, "T");
    // Their inner hands reach for one target between them.
    const Ref<CcdSolver2D> left =
        LiveLetterIKManager::CurrentIk(family[0]->transform().value->sceneObject, LiveLetterHand::Left);
    // The inner hands are the left one of the first family letter and the right one of the second,
    // so each letter is asked for a different side.
    const Ref<CcdSolver2D> right =
        LiveLetterIKManager::CurrentIk(family[1]->transform().value->sceneObject, LiveLetterHand::Right);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->weight, 1);
    EXPECT_EQ(right->weight, 1);
    // The C stands outside the family, so its left solver must have no weight even though a
    // neighbour stands beside it.
    EXPECT_FALSE(
        LiveLetterIKManager::CurrentIk(letters[0]->transform().value->sceneObject, LiveLetterHand::Left)->weight > 0);
}

// One finger stroke along the middle of the first letter's snow is followed from press to release,
// with the effects checked while the finger is still down and again after it lifts.
TEST_F(EraserPlayTest, RubbingErasesASoftStrokeWithItsSoundAndDustAndTheLetterGiggles) {
    Open("AT");
    const EraserGameEntity* letter = Letters().front();
    const Ref<GameTextureEraser> snow = Snow(letter);
    const Ref<Transform> patch = snow->transform;
    // Cleared before the finger goes down, so the rub sound counted below comes from this stroke.
    SoundHistory::Clear();
    // The ends of the stroke are given in the patch's own space and turned into screen points, so
    // the stroke follows the letter wherever the layout puts it.
    Fingers::Down(Fingers::ScreenPoint(patch->TransformPoint({-0.3f, 0, 0})));
    Fingers::Slide(Fingers::ScreenPoint(patch->TransformPoint({0.3f, 0, 0})), 0.5f);
    EXPECT_TRUE(Game().isMouseTouch());
    EXPECT_TRUE(letter->animator().value->GetBool("GIGGLES"));
    const auto amounts = snow->Amounts();
    // Along the stroke the snow is gone; a little aside it is only thinned; far aside untouched.
    EXPECT_GT(snow->Amount(128, 128), 0.99f);
    // Samples the soft rim from both sides of the brush radius. With a radius of 40, cell 160 lies
    // inside and must be partly rubbed, while cell 172 lies outside and must still be exactly 0.
    const float edge = snow->Amount(128, 128 + snow->brushRadius - 8);
    EXPECT_GT(edge, 0.05f);
    EXPECT_LT(edge, 0.95f);
    EXPECT_EQ(snow->Amount(128, 128 + snow->brushRadius + 4), 0);
    EXPECT_GT(SoundHistory::Count("rub"), 0);
    // Snow dust flies up under the finger.
    const Ref<ParticleSystem> dust = SceneObject::Find("SnowDust")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(dust->IsEmitting());
    EXPECT_GT(dust->ParticleCount(), 0);
    Fingers::Up();
    // The release needs steps to pass through the systems before the touch flag, the dust and the
    // animator show it.
    Step(2);
    // Only emission is checked here, since particles already in the air may outlive the touch.
    EXPECT_FALSE(dust->IsEmitting());
    EXPECT_FALSE(Game().isMouseTouch());
    EXPECT_FALSE(letter->animator().value->GetBool("GIGGLES"));
    // Nothing grows back.
    StepSeconds(1);
    EXPECT_GT(snow->Amount(128, 128), 0.99f);
}

TEST_F(EraserPlayTest, TheHintHandRubsOverTheSnowAfterFiveSecondsAndATouchCutsItShort) {
    Open("AT");
    ASSERT_TRUE(StepUntil(&EraserPlayer::HandInView, 7));
    // Time counts from the scene's load, not from the moment Open returns, so the wait above may
    // be shorter than five seconds.
    EXPECT_NEAR(Time::SinceSceneLoad(), 5, 1.2f);
    const EraserGameEntity* hand = Hand();
    ASSERT_TRUE(hand->hasCurrentMemberTarget());
    // It sweeps to and fro over the snow.
    const float x0 = hand->position().value.x;
    // Only a change of x is asked for, not a direction, because the hand may be on either half of
    // its sweep.
    StepSeconds(0.3f);
    EXPECT_NE(Hand()->position().value.x, x0);
    // The first hint is left to end by itself, so the touch below is tested on a fresh one.
    ASSERT_TRUE(StepUntil([] { return !EraserPlayer::HandInView(); }, 5));
    ASSERT_TRUE(StepUntil(&EraserPlayer::HandInView, 9));
    // The next one is cut short by a touch, and parked at once.
    Fingers::Tap(Fingers::ScreenPoint(Vector3(0, 700, 0)));
    Step(2);
    EXPECT_FALSE(EraserPlayer::HandInView());
}

TEST_F(EraserPlayTest, WithoutATouchAHintComesEveryEightSecondsAndAFifth) {
    Open("AT");
    ASSERT_TRUE(StepUntil(&EraserPlayer::HandInView, 7));
    const float first = Time::SinceSceneLoad();
    // The hand has to leave before it is awaited again; otherwise the next wait would succeed at
    // once and the measured gap would be 0.
    ASSERT_TRUE(StepUntil([] { return !EraserPlayer::HandInView(); }, 5));
    ASSERT_TRUE(StepUntil(&EraserPlayer::HandInView, 9));
    // The interval runs from one appearance to the next, so it includes the time the hand spends
    // in view.
    EXPECT_NEAR(Time::SinceSceneLoad() - first, 8.2f, 0.2f);
}

TEST_F(EraserPlayTest, TheLastLetterWaitsLessBeforeTheFinalWhenItIsOutsideTheFamily) {
    for (const bool familyLast : {false, true}) {
        Open("AT");
        EraserPlayer player;
        // The order ending in 2 finishes with T, a family letter; the one ending in 0 finishes
        // with C, which is outside the family.
        const std::vector<int> order = familyLast ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2, 0};
        for (const int position : order) ASSERT_TRUE(player.Rub(position)) << position;
        // Taken as soon as the last rub returns, so the difference below is the game's own delay:
        // about 4 s after a family letter and 2.7 s after the other.
        const float cleaned = Time::Now();
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity()->isAllLettersCleaned(); }, 6));
        EXPECT_NEAR(Time::Now() - cleaned, familyLast ? 4.f : 2.7f, 0.15f) << familyLast;
    }
}

TEST_F(EraserPlayTest, ACleanLetterDancesWhenTouchedAndTheFamilyWavesOnceClean) {
    Open("AT");
    EraserPlayer player;
    ASSERT_TRUE(player.Rub(0));
    EraserGameEntity* c = Letters().front();
    // Its own little dances come every few seconds; a touch asks for one at once once it is idle again.
    ASSERT_TRUE(StepUntil(
        [c] {
            return !c->isEraserPlayingRandomAnimation() && !c->isEraserNeedPlayRandomAnimation() &&
                   c->animator().value->CurrentState(0).IsName("IDLE_0");
        },
        12));
    // Aims at the middle of the collider rather than the transform's position, which need not lie
    // inside it.
    const Vector3 centre = c->transform().value->sceneObject->GetComponent<BoxCollider>()->WorldBounds().center;
    Fingers::Down(Fingers::ScreenPoint(centre));
    // The finger is still down for these checks, as the pressed flag is one of them; it lifts
    // before the other letters are rubbed.
    Step(2);
    EXPECT_TRUE(c->isEraserPressedLetter());
    EXPECT_TRUE(c->isEraserPlayingRandomAnimation());
    EXPECT_TRUE(c->hasEraserRandomAnimation());
    Fingers::Up();
    ASSERT_TRUE(player.Rub(1));
    ASSERT_TRUE(player.Rub(2));
    const auto& family = Game().eraserBaseWordEntity()->eraserBaseWord().letters;
    ASSERT_TRUE(StepUntil([] { return Game().eraserBaseWordEntity()->isAllLettersFromBaseWordCleaned(); }, 2));
    // Polls the animator, because a wave is a passing state that a single look could miss. The
    // calls run one after the other, so the last letter's wave must still be playing, or yet to
    // come, once the first one's has been seen.
    const auto waves = [](const EraserGameEntity* letter, const char* wave) {
        return StepUntil([letter, wave] { return letter->animator().value->CurrentState(0).IsName(wave); }, 1.5f);
    };
    EXPECT_TRUE(waves(family.front().Get(), "WAVE_HAND_LEFT"));
    EXPECT_TRUE(waves(family.back().Get(), "WAVE_HAND_RIGHT"));
}

TEST_F(EraserPlayTest, TheWindBlowsTheSnowfallAndAnAnimalLeavesATrailOfSixPrints) {
    // Cleared before the game opens, unlike in the finale test, so that footprints sounding during
    // the opening are counted too.
    SoundHistory::Clear();
    Open("AT");
    const Ref<SceneObject> snowfall = SceneObject::Find("Snowfall");
    ASSERT_TRUE(snowfall);
    // Collects distinct entities over the whole run, as prints vanish again and no single moment
    // need show all six.
    std::set<const EraserGameEntity*> prints;
    float strongest = 0;
    for (float t = 0; t < 5.5f; t += Time::kStep) {
        for (const EraserGameEntity* print : Game().GetEntities(AllOf(M::FootprintID, M::Transform)))
            prints.insert(print);
        // The wind may blow either way, so the absolute value is kept.
        strongest = std::max(strongest, std::abs(snowfall->GetComponent<ParticleSystem>()->velocityOverLifetime.x.max));
        Step();
    }
    EXPECT_EQ(prints.size(), 6u);
    // Each print plays one of two sounds, so it is their sum that must match the number of prints.
    EXPECT_EQ(SoundHistory::Count("Footprint1") + SoundHistory::Count("Footprint2"), 6);
    EXPECT_NEAR(strongest, 3, 0.05f) << "the first gust";
}

TEST_F(EraserPlayTest, AQuickSwipeThrowsPuffsOfSnowAndASlowOneNone) {
    Open("AT");
    // Counts the particle systems whose object name begins with "SnowPuff" at the moment of the
    // call, so it falls back to 0 once the puffs are gone.
    const auto puffs = [] {
        int count = 0;
        for (const Ref<ParticleSystem>& system : FindObjectsOfType<ParticleSystem>()) {
            count += system->sceneObject->name.starts_with("SnowPuff") ? 1 : 0;
        }
        return count;
    };
    Fingers::Down(Fingers::ScreenPoint(Vector3(-900, 650, 0)));
    // 1,800 units in 0.2 s is a speed of 9,000 units a second; the slow slide below covers 100
    // units in 1 s. The puffs are counted straight after the slide because they are short-lived.
    Fingers::Slide(Fingers::ScreenPoint(Vector3(900, 650, 0)), 0.2f);
    EXPECT_GT(puffs(), 0);
    Fingers::Up();
    // Lets the first puffs die out, so that any found after the slow slide would have to come from
    // it.
    StepSeconds(1);
    EXPECT_EQ(puffs(), 0) << "a puff lasts 0.4 s";
    Fingers::Down(Fingers::ScreenPoint(Vector3(-400, 650, 0)));
    Fingers::Slide(Fingers::ScreenPoint(Vector3(-300, 650, 0)), 1);
    EXPECT_EQ(puffs(), 0);
    Fingers::Up();
}

TEST_F(EraserPlayTest, TheFinaleVoicesTheWordDressesAndDancesAndTheGameIsWon) {
    Open("AT");
    // Cleared once the game is open, so the exact counts at the end cover only the rubbing and the
    // finale.
    SoundHistory::Clear();
    EraserPlayer().RubTheLetters();
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity()->isAllLettersCleaned(); }, 6));
    const float cleanedAt = Time::Now();
    // One jump for letter C, one for the family: K is 2, and the game ends 9.5 s after.
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity()->isEraserNeedSpawnClothes(); }, 8));
    // Measured from the moment all letters count as cleaned, not from the last rub, so the delay
    // before the finale is left out.
    EXPECT_NEAR(Time::Now() - cleanedAt, 5, 0.2f);
    EXPECT_GE(SoundHistory::Count("CAT"), 1);
    StepSeconds(3.2f);
    for (const EraserGameEntity* letter : Letters()) {
        const Ref<Animator> animator = letter->animator().value;
        int dances = 0;
        // Adds up the five dance flags, so a letter with none, or with two at once, fails.
        for (int i = 1; i <= 5; ++i) dances += animator->GetBool("DANCE_" + std::to_string(i)) ? 1 : 0;
        EXPECT_EQ(dances, 1);
    }
    EXPECT_GT(SoundHistory::Count("ClothersSpawn"), 0);
    // By now about 5 + 3.2 = 8.2 s of the 9.5 have passed, so the menu is due in some 1.3 s, well
    // within the limit of 4.
    Drive::AwaitWinMenu(4);
    EXPECT_NEAR(Time::Now() - cleanedAt, 9.5f, 0.5f);
    // Each letter as it was cleaned, C once more as it jumps, the family twice and the word once; a burst each.
    EXPECT_EQ(SoundHistory::Count("C"), 2);
    EXPECT_EQ(SoundHistory::Count("A"), 1);
    EXPECT_EQ(SoundHistory::Count("T"), 1);
    EXPECT_EQ(SoundHistory::Count("AT"), 2);
    EXPECT_EQ(SoundHistory::Count("CAT"), 1);
    EXPECT_EQ(SoundHistory::Count("sparkle"), 3);
}

TEST_F(EraserPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open("AT");
    LeaveAtEachMoment({.moments = {0.2f, 4.f, 9.f, -1.f},
                       .playOut =
                           [] {
                               EraserPlayer().RubTheLetters();
                               // The finale starts at most about 4 s after the last rub and takes
                               // 9.5 s, so 6 s ends in the middle of it, with dances and delays
                               // still under way.
                               StepSeconds(6);
                           },
                       .away = "LettersMerging",
                       .awayElement = "AT",
                       .stay = 12,
                       .gone = [](float after) { EXPECT_EQ(Game().Count(), 0) << "after " << after << " s"; },
                       .back =
                           [] {
                               // Comes back with another family than the one first opened, so the
                               // game has to load its letters anew.
                               Drive::Open("Eraser", "AN");
                               Drive::Await("the game", &EraserPlayer::CanPlay, 20);
                           }});
    EraserPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(EraserPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    for (const int seed : {2, 9}) {
        // The same seed goes to the game and to the random touches, so a failing run can be
        // repeated.
        Open("AT", {.seed = seed});
        const Drive::MonkeyReport report = Drive::Monkey(1.5f, seed);
        // Keeps the test from passing on a run that hardly touched anything.
        EXPECT_GT(report.touches, 30);
        EXPECT_EQ(Scenes::Active().name, "SelectionScene");
        const Json summary = Drive::Finish();
        EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    }
}

TEST_F(EraserPlayTest, AFingerOnAnOverlayButtonRubsNothing) {
    Open("AT");
    Fingers::Down(OnTheForwardButton());
    Step(3);
    // Checked while the finger is still down, since after the release the flag would be false in
    // any case.
    EXPECT_FALSE(Game().isMouseTouch());
    Fingers::Up();
}

TEST_F(EraserPlayTest, ReloadStartsTheGameAfreshWithNothingOfTheRubbingLeft) {
    Open("AT");
    EraserPlayer player;
    // Cleans one letter first, so that the zeros expected after the reload prove a reset and not
    // just an untouched game.
    ASSERT_TRUE(player.Rub(0));
    // The path's overlay offers Forward; a launch from the game room offers Reload, which asks for this.
    AwaitReload(AskForReload(), [] { return EraserPlayer::CanPlay(); }, 20);
    EXPECT_EQ(Scenes::Active().name, "ERASER_WINTER");
    EXPECT_EQ(EraserPlayer::CleanLetters(), 0);
    // The counter in the settings entity is checked apart from the letters themselves, as one
    // could be reset without the other.
    EXPECT_EQ(Game().settingsEntity()->cleanedLettersCount().value, 0);
    player.PlayToTheEnd();
    Drive::AwaitWinMenu();
}

// Does not use Open, which goes by way of a family; here the game is entered from its badge and no
// family is named.
TEST_F(EraserPlayTest, TheGameRoomOffersTheGameUnderItsBadgeAndItIsWonFromThere) {
    Drive::Start();
    OpenFromTheGameRoom(" Holder_Eraser", "ERASER_WINTER");
    ASSERT_TRUE(StepUntil(&EraserPlayer::CanPlay, 10));
    EraserPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

/// Through the driver, at each shape of screen and on several seeds.
/// On each shape of screen (a portrait one shows its picture between bars), the things that stand on the field are
/// wholly in view or wholly out of it: none stands cut by a side of the screen.
class EraserSceneryTest : public EraserPlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(EraserSceneryTest, NothingOnTheFieldIsCutByASideOfTheScreen) {
    Open("AT", {.size = GetParam()});
    const Bounds view = Camera::Main()->ViewBounds();
    const Ref<SceneObject> props = SceneObject::Find("Backdrop/Props");
    ASSERT_TRUE(props);
    // Without children the loop would check nothing and the test would pass, so an empty field
    // stops it here.
    ASSERT_GT(props->transform->ChildCount(), 0);
    for (int i = 0; i < props->transform->ChildCount(); ++i) {
        const Ref<Transform> prop = props->transform->GetChild(i);
        const Bounds shape = prop->sceneObject->GetComponent<MeshRenderer>()->WorldBounds();
        // Only the sides are compared, and touching an edge is allowed. In a view from -400 to
        // 400, a prop from 380 to 400 is inside, one from 400 to 450 is outside, and one from 390
        // to 410 is cut and fails.
        const bool inside = shape.Min().x >= view.Min().x && shape.Max().x <= view.Max().x;
        const bool outside = shape.Max().x <= view.Min().x || shape.Min().x >= view.Max().x;
        EXPECT_TRUE(inside || outside) << prop->sceneObject->name << " spans " << shape.Min().x << " to "
                                       << shape.Max().x << " in a view of " << view.Min().x << " to " << view.Max().x;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EraserSceneryTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Window::ScreenShape({1080, 1920})));

// Derives from PlayTest directly, as it needs none of the helpers above: the driver opens and
// plays the entry itself.
class EraserEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(EraserEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Eraser");
}

// Three screen sizes with three seeds each make nine full games.
INSTANTIATE_TEST_SUITE_P(Screens, EraserEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eraser
