/*
 * Plays the bathroom game through the driver and checks what a child would meet: the opening, the
 * spray that follows a finger, washing, the hint hand, the win, and leaving or reloading midway.
 * The tests send fingers in screen coordinates, then read the shared game context, the scene and
 * the sound history. Order matters: an early press is ignored, so most tests wait for the opening
 * to end, and letters keep walking, so their places are read anew for a finger that follows them.
 * Two parameterised suites at the end repeat a check over several screen shapes.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "app/core/tests/support/fake_banner.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/components/bathroom.h"
#include "app/world/components/hint_hand.h"
#include "app/world/contexts/contexts.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/bathroom_game.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scenes.h"
#include "games/bathroom/tests/support/bathroom_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

using M = BathroomGameMatcher;

/// The bathroom game, opened through the navigator as the learning path opens it.
class BathroomPlayTest : public PlayTest {
protected:
    // Returns once the settings entity exists, which is before the opening has ended; a test that
    // needs touches calls AwaitPlay next. It returns void because a fatal assertion can only stand
    // in a void function, and such a failure leaves this helper, not the test that called it.
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Bathroom", family);
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    }

    static BathroomGameContext& Game() { return Contexts::sharedInstance().bathroomGame; }
    static std::vector<BathroomGameEntity*> Letters() { return Game().GetEntities(AllOf(M::LiveLetterCharacter)); }
    // Gives the first letter with that symbol, or null when there is none. The tests play CAT,
    // where no symbol comes twice.
    static BathroomGameEntity* LetterOf(const std::string& symbol) {
        for (BathroomGameEntity* letter : Letters()) {
            if (letter->liveLetterCharacter().letterChar == symbol) return letter;
        }
        return nullptr;
    }
    // The instance id of the letter's transform is the key under which its silhouette and its
    // shine are looked up.
    static int Id(const BathroomGameEntity* letter) { return letter->transform().value->InstanceId(); }
    // A letter without one of the lists counts as zero for it, so a washed letter can be asked as
    // well.
    static int Foams(const BathroomGameEntity* letter) {
        return (letter->hasUpFoamsList() ? static_cast<int>(letter->upFoamsList().value.size()) : 0) +
               (letter->hasDownFoamsList() ? static_cast<int>(letter->downFoamsList().value.size()) : 0);
    }
    // Takes the centre of the letter's collider at the time of the call. A letter that walks has
    // moved on by the next frame, so a finger that is to stay on it needs a fresh point each time.
    static Vector2 OnLetter(const BathroomGameEntity* letter) {
        return Fingers::ScreenPoint(
            letter->transform().value->sceneObject->GetComponent<BoxCollider>()->WorldBounds().center);
    }
    static void AwaitPlay() { ASSERT_TRUE(StepUntil(&BathroomPlayer::CanPlay, 20)) << "the opening never ended"; }
    static float CameraSize() { return Camera::Main()->orthographicSize; }
};

TEST_F(BathroomPlayTest, TheLettersComeInFoamyTheFamilyHandInHandWithATubAndASilhouetteEach) {
    Open("AT");
    ASSERT_EQ(Letters().size(), 3u);
    const BathroomGameEntity* c = LetterOf("C");
    const BathroomGameEntity* a = LetterOf("A");
    const BathroomGameEntity* t = LetterOf("T");
    ASSERT_TRUE(c && a && t);
    EXPECT_TRUE(a->isLetterFromBaseWord() && t->isLetterFromBaseWord());
    EXPECT_FALSE(c->isLetterFromBaseWord());
    EXPECT_TRUE(c->isTimeLineLetter()) << "the film brings the first letter of no pair in";
    ASSERT_TRUE(Game().baseWordEntity());
    EXPECT_EQ(Game().baseWordEntity()->baseWord().letters.size(), 2u);
    for (const BathroomGameEntity* letter : Letters()) EXPECT_EQ(Foams(letter), 4) << "two foams up, two down";
    const auto count = [](const Matcher<BathroomGameEntity>& matcher) { return Game().GetEntities(matcher).size(); };
    // One barrel and one silhouette for each of the three letters.
    EXPECT_EQ(count(AllOf(M::Barrel)), 3u);
    EXPECT_EQ(count(AllOf(M::Silhouette)), 3u);
    // As many as the two lists of letter stand points in the level settings hold together, four
    // and three.
    EXPECT_EQ(count(AllOf(M::InitialWayPoint)), 7u);
    // The camera eases in from the opening's wider view, and the silhouettes pop in from about 4.5 s.
    const float opening = CameraSize();
    StepSeconds(2);
    // The matcher asks for a transform as well, because a silhouette entity can lose it and the
    // lambda reads it without a check.
    const auto shown = [] {
        int active = 0;
        for (const BathroomGameEntity* s : Game().GetEntities(AllOf(M::Silhouette, M::Transform))) {
            active += s->transform().value->sceneObject->ActiveSelf() ? 1 : 0;
        }
        return active;
    };
    EXPECT_EQ(shown(), 0);
    // Brings the time since the opening size was read to about 6 s, past the 4.5 s at which the
    // silhouettes begin to pop in; the check at 2 s came before it.
    StepSeconds(4);
    EXPECT_EQ(shown(), 3);
    EXPECT_GT(opening, 900);
    StepSeconds(1);
    // A second later, at about 7 s, the camera has come to rest at its playing size.
    EXPECT_NEAR(CameraSize(), 768, 0.5f);
    // The film's letter has its foam and is a letter like the others.
    AwaitPlay();
    for (const Ref<Transform>& foam : c->downFoamsList().value) EXPECT_TRUE(foam->sceneObject->ActiveInHierarchy());
    // The pair's halves stand side by side, as their colliders do.
    const float aSeen = a->transform().value->Find("OffsetParent")->GetChild(0)->Position().x;
    const float tSeen = t->transform().value->Find("OffsetParent")->GetChild(0)->Position().x;
    // The lower bound also fixes the order: T has to stand to the right of A, not merely near it.
    EXPECT_GT(tSeen - aSeen, 150);
    EXPECT_LT(tSeen - aSeen, 450);
}

// The fake banner goes in after the game has opened but before its camera moves. The camera must
// then end at the banner's two numbers, a size of 900 and a height of 120, rather than at the
// usual 768.
TEST_F(BathroomPlayTest, ABannerThatShowsBeforeTheCameraMovesMakesRoomForItself) {
    Open("AT");
    // A banner that shows from now on, with its room for the camera.
    App::AdService().AdLauncher.Engine = std::make_unique<Testing::FakeBanner>(900.f, 120.f);
    StepSeconds(5.5f);
    const Ref<Camera> camera = Camera::Main();
    EXPECT_NEAR(camera->orthographicSize, 900, 1);
    EXPECT_NEAR(camera->transform->Position().y, 120, 1);
    // The ad service is shared by the whole app, so the fake is taken out again. The checks above
    // are EXPECTs, which let the test run on to this line when a value is off.
    App::AdService().AdLauncher.Engine.reset();
}

TEST_F(BathroomPlayTest, AFingerOnAnOverlayButtonMakesNoTouch) {
    Open("AT");
    // A press during the opening makes no touch either, so without this wait the test would pass
    // for the wrong reason.
    AwaitPlay();
    Fingers::Down(OnTheForwardButton());
    Step(3);
    EXPECT_EQ(Game().mouseTouchEntity(), nullptr);
    Fingers::Up();
}

TEST_F(BathroomPlayTest, AnEarlyPressIsIgnoredAndLaterTheSprayFollowsAboveTheFingerWithNineJets) {
    Open("AT");
    Fingers::Down(Fingers::ScreenPoint(Vector3(0, 0, 0)));
    Step(5);
    EXPECT_EQ(Game().mouseTouchEntity(), nullptr) << "a press in the first three seconds";
    // The ignored finger is lifted first, so that the press after the opening is a new one.
    Fingers::Up();
    AwaitPlay();
    // Low on purpose: 400 above -300 puts the spray at a height of about 100, from where it dips
    // on release.
    const Vector3 aim{-200, -300, 0};
    Fingers::Down(Fingers::ScreenPoint(aim));
    Step(40);
    const BathroomGameEntity* touch = Game().mouseTouchEntity();
    ASSERT_TRUE(touch);
    const Vector3 spray = Game().showerSpreyEntity()->transform().value->Position();
    // It stops within the walkers' five units of its place.
    EXPECT_NEAR(spray.x, aim.x, 10);
    EXPECT_NEAR(spray.y, aim.y + 400, 10) << "400 above the finger";
    EXPECT_TRUE(Game().showerEntity()->waterJets().value->sceneObject->ActiveSelf());
    // The jets are numbered from 1 to 9, and each has a line of 20 points while the water runs.
    for (int id = 1; id <= 9; ++id) {
        EXPECT_EQ(Game().GetEntityWithLineRenderBathroom(id)->lineRenderBathroom().lineRenderer->PositionCount(), 20);
    }
    Fingers::Up();
    // A low spray dips before it goes back up.
    float lowest = spray.y;
    // The dip is short and is over before the spray comes to rest, so the height is sampled at
    // each step and the lowest kept.
    for (int i = 0; i < 20; ++i) {
        Step();
        lowest = std::min(lowest, Game().showerSpreyEntity()->transform().value->Position().y);
    }
    EXPECT_FALSE(Game().showerEntity()->waterJets().value->sceneObject->ActiveSelf()) << "the water stops";
    EXPECT_LT(lowest, spray.y - 100);
    StepSeconds(2);
    // The resting height is the largest spray height in the level settings.
    EXPECT_NEAR(Game().showerSpreyEntity()->transform().value->Position().y, 550, 5);
}

TEST_F(BathroomPlayTest, ASprayLetGoHighGoesOnToWhereTheFingerLastLedItAtItsStartHeight) {
    Open("AT");
    AwaitPlay();
    // The end of the opening may come before the camera is still. A screen point is worked out
    // from the view of the moment, so a camera that moved on would put the finger over another
    // place.
    ASSERT_TRUE(StepUntil([] { return Time::SinceSceneLoad() > 5.5f; }, 5)) << "the camera has framed the scene";
    // High above the letters, so that it returns without a dip.
    Fingers::Down(Fingers::ScreenPoint(Vector3(-600, 200, 0)));
    const auto spray = [] { return Game().showerSpreyEntity()->transform().value->Position(); };
    ASSERT_TRUE(StepUntil([&] { return std::abs(spray().x + 600) < 10; }, 3)) << "over the finger";
    // The finger jumps from -600 to 600 and lifts at once, so the spray cannot have caught up; the
    // check that x is still negative makes sure of that.
    Fingers::Move(Fingers::ScreenPoint(Vector3(600, 200, 0)));
    Fingers::Up();
    EXPECT_LT(spray().x, 0) << "let go on its way";
    StepSeconds(1.5f);
    EXPECT_NEAR(spray().x, 600, 10);
    EXPECT_NEAR(spray().y, 550, 5);
}

TEST_F(BathroomPlayTest, AHeldLetterTakesTheShowerWashesFoamByFoamAndKeepsWhatWasWashedWhenLetGo) {
    Open("AT");
    AwaitPlay();
    BathroomGameEntity* c = LetterOf("C");
    // Letters walk and may be out of a finger's reach for a while.
    ASSERT_TRUE(StepUntil([&] { return Fingers::CanReach(c->transform().value->sceneObject); }, 10));
    // Forgets the sounds of the opening, so that the counts below come from this wash.
    SoundHistory::Clear();
    Fingers::Down(OnLetter(c));
    ASSERT_TRUE(StepUntil(
        [&] {
            // Follows the letter at each check; a finger left at the first point would lose it as
            // it walks.
            Fingers::Move(OnLetter(c));
            return c->isHoseOwner();
        },
        2))
        << "the letter under the finger takes the shower once the spray is over it";
    EXPECT_TRUE(c->animator().value->GetBool("SHOWER"));
    for (int i = 0; i < 60; ++i) Fingers::Move(OnLetter(c));
    EXPECT_GT(SoundHistory::Count("water"), 0) << "the shower runs";
    EXPECT_GT(SoundHistory::Count("FOAM_ONE_BUBBLE"), 0) << "each foam pops as it goes";
    Fingers::Up();
    Step(2);
    EXPECT_FALSE(c->isHoseOwner());
    // Kept to compare with the count after the pause: some foam must be gone, but not all of it.
    const int left = Foams(c);
    EXPECT_LT(left, 4) << "a foam a 0.71 s";
    EXPECT_FALSE(c->isCleaned());
    // At 0.71 s a foam, four take about 2.84 s, so washing that went on without water would show
    // within these three seconds.
    StepSeconds(3);
    EXPECT_EQ(Foams(c), left) << "no water, no washing";
}

TEST_F(BathroomPlayTest, JetsOnTheSpongeMakeItFoamAndWashNothing) {
    Open("AT");
    AwaitPlay();
    const Ref<SceneObject> sponge = SceneObject::Find("Sponge");
    ASSERT_TRUE(sponge);
    // Read once, as the finger circles about this one place.
    const Vector3 at = sponge->transform->Position();
    // Far in x from every letter, so that none takes the shower.
    ASSERT_TRUE(StepUntil(
        [&] {
            // The letters wander, so the test waits for a moment when all of them are more than
            // 450 away. Nothing keeps them there afterwards, which is why the loop below watches
            // for an owner as it goes.
            return std::ranges::all_of(Letters(), [&](const BathroomGameEntity* l) {
                return std::abs(l->transform().value->Position().x - at.x) > 450;
            });
        },
        20));
    Fingers::Down(Fingers::ScreenPoint(Vector3(at.x, at.y, 0)));
    bool held = false;
    for (int i = 0; i < 90; ++i) {
        // The finger swings four units to either side of the sponge, to the left on even turns and
        // to the right on odd ones.
        Fingers::Move(Fingers::ScreenPoint(Vector3(at.x + (i % 2 ? 4.f : -4.f), at.y, 0)));
        // Collected over the whole loop, so that a letter which took the shower for a single frame
        // is noticed too.
        held |= Game().hoseOwnerEntity() != nullptr;
    }
    EXPECT_GT(Game().GetGroup(M::SpongeFoam).Count(), 0) << "foam swells out of the sponge";
    EXPECT_GT(Game().GetGroup(AllOf(M::JetId, M::EndInSpongeCollider)).Count(), 0);
    Fingers::Up();
    // There is no wrong move: the water only washes a letter that walks into it, and none takes the shower.
    EXPECT_FALSE(held);
}

TEST_F(BathroomPlayTest, TheHintHandComesAfterSixSecondsWithoutATouchOverAFoamyLetterAndATouchHidesIt) {
    Open("AT");
    ASSERT_TRUE(StepUntil(&BathroomPlayer::HandInView, 8));
    // The scene clock starts about half a second before the game's systems do, hence 6.5 and not
    // 6.
    EXPECT_NEAR(Time::SinceSceneLoad(), 6.5f, 0.3f) << "six seconds after the game's systems start";
    const BathroomGameEntity* hand = Game().GetGroup(M::HandHalper).GetEntities().front();
    const Vector3 shown = hand->position().value;
    // The hand does not name its letter here, so the letter closest to it in x is taken as the one
    // it points at.
    const auto nearest = std::ranges::min(Letters(), {}, [&](const BathroomGameEntity* l) {
        return std::abs(l->transform().value->Position().x - shown.x);
    });
    EXPECT_FALSE(nearest->isCleaned());
    Fingers::Down(Fingers::ScreenPoint(Vector3(0, -600, 0)));
    Step(3);
    // Two outcomes pass: the hand is already gone, or it is still in view but on its quick way
    // out. The entity is looked up only while a hand is in view.
    EXPECT_FALSE(BathroomPlayer::HandInView() &&
                 !Game().GetGroup(M::HandHalper).GetEntities().front()->isUseQuickAnimationOfHH())
        << "a touch hides it";
    Fingers::Up();
}

TEST_F(BathroomPlayTest, TheHintHandKeepsItsFingerDownOnTheLetterAndStrokesToAndFro) {
    Open("AT");
    ASSERT_TRUE(StepUntil(&BathroomPlayer::HandInView, 8));
    const BathroomGameEntity* hand = Game().GetGroup(M::HandHalper).GetEntities().front();
    const Ref<Transform> shown = hand->handHelperBehaviour().value->GetTransform();
    const Ref<ParticleSystem> rings = shown->FindDeep("Wave")->GetComponent<ParticleSystem>();
    // Both start at zero, the place the hint keeps to, so they grow only by a real stroke to that
    // side.
    float left = 0, right = 0;
    int emitted = 0;
    // Runs for one whole showing of the hand, with no touch to cut it short, so both strokes are
    // seen.
    while (BathroomPlayer::HandInView()) {
        Step();
        // Off the place on the letter that the hint keeps it to, one way and then the other.
        const float off = shown->Position().x - hand->position().value.x;
        left = std::min(left, off);
        right = std::max(right, off);
        // Keeps the highest count of the showing; a burst that had faded by the end would
        // otherwise be missed.
        emitted = std::max(emitted, rings->ParticleCount());
    }
    EXPECT_LT(left, -40) << "it strokes to the left";
    EXPECT_GT(right, 40) << "and to the right";
    EXPECT_EQ(emitted, 0) << "no rings of a tap spread from its finger";
}

// Follows a whole game in its order. A is washed first to show that half a pair stays off the
// barrel, then C, which belongs to no pair and jumps alone, and last the rest, after which the
// word and the win menu come.
TEST_F(BathroomPlayTest, ACleanLetterJumpsOntoItsTubThePairGoesTogetherAndTheWinComesAfterTheWord) {
    Open("AT");
    AwaitPlay();
    BathroomPlayer player;
    SoundHistory::Clear();
    ASSERT_TRUE(player.Wash(Id(LetterOf("A"))));
    // Time enough for a jump to happen if the letter did not wait for its partner.
    StepSeconds(2);
    EXPECT_FALSE(LetterOf("A")->isLetterStandOnBarrel()) << "half the pair waits for the other";
    ASSERT_TRUE(player.Wash(Id(LetterOf("C"))));
    ASSERT_TRUE(StepUntil([] { return LetterOf("C")->isLetterStandOnBarrel(); }, 3)) << "the clean letter's jump";
    // Either the entity is gone or it has lost its transform; both mean that nothing is left to
    // see.
    const BathroomGameEntity* silhouette = Game().GetEntityWithSilhouette(Id(LetterOf("C")));
    EXPECT_TRUE(!silhouette || !silhouette->hasTransform()) << "its silhouette goes";
    // It shines: its glint comes down over it, and its stars sparkle.
    const BathroomGameEntity* shine = Game().GetEntityWithShine(Id(LetterOf("C")));
    ASSERT_TRUE(shine);
    EXPECT_TRUE(shine->hasInitialPosition());
    ASSERT_TRUE(StepUntil([] { return Game().GetGroup(AllOf(M::ShiningStar, M::DisappearDelay)).Count() > 0; }, 3));
    // T is the one still foamy, and washing it lets the pair go.
    player.WashTheLetters();
    ASSERT_TRUE(StepUntil([] { return Game().isAllLettersOnBarrels(); }, 6));
    EXPECT_TRUE(Game().showerEntity()->isShowerNeedHide()) << "the shower has left";
    // The word sounds at 0.9 s a letter and 1.5 s more, and the win menu follows.
    float waited = 0;
    // Measures from the moment the last letter stands on its barrel until the word is heard,
    // giving up after 8 s. For three letters the expected wait is 0.9 * 3 + 1.5 = 4.2 s.
    for (; SoundHistory::Count("CAT") == 0 && waited < 8; waited += Time::kStep) Step();
    EXPECT_NEAR(waited, 0.9f * 3 + 1.5f, 0.1f);
    // By then the camera frames the row of three: 240 units of margin and 400 a letter across.
    const Ref<Camera> camera = Camera::Main();
    // The distance between the left and right edges of the view in world units: 240 + 3 * 400 =
    // 1440.
    EXPECT_NEAR(camera->ViewportToWorldPoint({1, 0, 0}).x - camera->ViewportToWorldPoint({0, 0, 0}).x, 1440, 2);
    Drive::AwaitWinMenu(20);
    // Counted again after the menu has come, to show that the word was not repeated in between.
    EXPECT_EQ(SoundHistory::Count("CAT"), 1) << "the word, once";
}

TEST_F(BathroomPlayTest, WaterThatStaysInOnePlaceLeavesAPuddleWhichFadesAwayOnceTheWaterGoes) {
    Open("AT");
    AwaitPlay();
    const auto puddles = [] { return Game().GetGroup(M::BathroomPuddle).Count(); };
    // None at the start, so a puddle found later comes from this water.
    EXPECT_EQ(puddles(), 0);
    // Low on the floor between the letters' rows, at the middle.
    Fingers::Down(Fingers::ScreenPoint(Vector3(-200, -500, 0)));
    // Ends as soon as a puddle appears, or after 60 moves. The loop has no step of its own: the
    // moves carry the game forward.
    for (int i = 0; i < 60 && puddles() == 0; ++i) Fingers::Move(Fingers::ScreenPoint(Vector3(-200, -500, 0)));
    ASSERT_GT(puddles(), 0) << "after some 0.4 s in one place";
    Fingers::Up();
    ASSERT_TRUE(StepUntil([&] { return puddles() == 0; }, 5)) << "it shrinks, fades and goes";
}

TEST_F(BathroomPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open("AT");
    // Leaves at several moments of the game for another one and comes back to a different word
    // family. While away, the bathroom context must hold no entity, and multi-touch must be on
    // again.
    LeaveAtEachMoment({.moments = {0.2f, 4.f, 9.f, -1.f},
                       .playOut =
                           [] {
                               BathroomPlayer().PlayToTheEnd();
                               StepSeconds(3);
                           },
                       .away = "LettersMerging",
                       .awayElement = "AT",
                       .stay = 12,
                       .gone =
                           [](float after) {
                               EXPECT_EQ(Game().Count(), 0) << "after " << after << " s";
                               EXPECT_TRUE(Input::MultiTouchEnabled());
                           },
                       .back =
                           [] {
                               Drive::Open("Bathroom", "AN");
                               Drive::Await("the game", [] { return Game().settingsEntity() != nullptr; }, 20);
                           }});
    // The game opened by the last return must still be playable to its win.
    BathroomPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(BathroomPlayTest, ReloadWhileAFingerWashesALetterStartsTheGameAfreshAndItCanBeWon) {
    Open("AT");
    AwaitPlay();
    BathroomGameEntity* c = LetterOf("C");
    ASSERT_TRUE(StepUntil([&] { return Fingers::CanReach(c->transform().value->sceneObject); }, 10));
    Fingers::Down(OnLetter(c));
    // Keeps the finger on the letter, so that the reload is asked for in the middle of a wash,
    // with the finger still down.
    for (int i = 0; i < 40; ++i) Fingers::Move(OnLetter(c));
    const int load = AskForReload();
    Fingers::Up();
    // The old game already has a settings entity, so that condition alone says little; the value
    // from AskForReload goes along to tell the loads apart.
    AwaitReload(load, [] { return Game().settingsEntity() != nullptr; }, 20);
    // The letters are fetched anew here, as `c` belongs to the game before the reload.
    ASSERT_EQ(Letters().size(), 3u);
    for (const BathroomGameEntity* letter : Letters()) EXPECT_EQ(Foams(letter), 4) << "all foamy again";
    BathroomPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(BathroomPlayTest, AChildsRandomTouchesInTheGameBreakNothing) {
    // The same seed feeds the game and the random touches, so a run that fails can be repeated.
    for (const int seed : {2, 5}) {
        Open("AT", {.seed = seed});
        AwaitPlay();
        const Drive::MonkeyReport report = Drive::Monkey(1, seed);
        EXPECT_GT(report.touches, 30);
        // Ends the run and gives its summary, which is printed in full when it is not ok. The next
        // seed then opens the game from the start.
        const Json summary = Drive::Finish();
        EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    }
}

/// On each shape of screen (a portrait one shows its picture between bars), the letters that wait for their wash wander
/// where the child can reach them: no body or face leaves the sides of the view once the opening has narrowed it.
class BathroomInViewTest : public BathroomPlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(BathroomInViewTest, TheWanderingLettersStayWithinTheView) {
    Open("AT", {.size = GetParam()});
    ASSERT_TRUE(StepUntil(&BathroomPlayer::CanPlay, 20));
    // Gives the camera time to settle, because the view is measured once and then compared with 16
    // s of walking.
    StepSeconds(2);
    const Bounds view = Camera::Main()->ViewBounds();
    // Each extreme starts at the opposite edge of the view, so the letters' own bounds replace it
    // as they are measured.
    float leftmost = view.Max().x, rightmost = view.Min().x;
    for (float time = 0; time < 16; time += Time::kStep) {
        Step();
        for (const BathroomGameEntity* letter : Letters()) {
            for (const char* part : {"GLYPH", "FACE"}) {
                const Ref<Transform> found = letter->transform().value->FindDeep(part);
                ASSERT_TRUE(found) << part;
                // Measured at each step on the glyph and the face apart, since either can reach
                // further to a side than the other.
                const Bounds shape = found->GetComponent<SkinnedMeshRenderer>()->WorldBounds();
                leftmost = std::min(leftmost, shape.Min().x);
                rightmost = std::max(rightmost, shape.Max().x);
            }
        }
    }
    EXPECT_GE(leftmost, view.Min().x) << "a letter walks off the left of " << GetParam().x << "x" << GetParam().y
                                      << ": " << leftmost << " of " << view.Min().x;
    EXPECT_LE(rightmost, view.Max().x) << "a letter walks off the right of " << GetParam().x << "x" << GetParam().y
                                       << ": " << rightmost << " of " << view.Max().x;
}

// Three landscape shapes and a portrait one.
INSTANTIATE_TEST_SUITE_P(Screens, BathroomInViewTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Window::ScreenShape({1080, 1920})));

/// Through the driver, at each shape of screen and on several seeds.
class BathroomEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

// Makes no check of its own: the whole game, from opening to win, is left to PlayEntry.
TEST_P(BathroomEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Bathroom");
}

// Three sizes with three seeds each give nine runs.
INSTANTIATE_TEST_SUITE_P(Screens, BathroomEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathroom
