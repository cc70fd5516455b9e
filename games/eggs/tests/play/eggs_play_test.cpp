/*
 * Plays the eggs game in the running engine, from its opening to the win menu, and checks what a
 * player would see and hear. Tests touch the screen through Fingers, let simulated time pass, then
 * read entities from the shared context, sounds from SoundHistory and the view from the main
 * camera. A round goes in a fixed order: the game opens, an egg can be picked, the claw carries it
 * to a platform, presses crack it and its letters land. Tests about one stage drive it step by
 * step, while the others leave the playing to EggsPlayer.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "app/core/navigation/scene_parameters.h"
#include "app/ui/win/you_win_menu.h"
#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "contexts/eggs_game.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/host/window.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scenes.h"
#include "games/eggs/tests/support/eggs_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;

/// The eggs game, opened through the navigator as the learning path opens it.
class EggsPlayTest : public PlayTest {
protected:
    // The settings entity is taken as the sign that the game stands ready. ASSERT_TRUE leaves a
    // function by a bare return, so this helper has to be void, and a failure ends the helper, not
    // the test that called it.
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Eggs", family);
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    }
    static EggsGameContext& Game() { return Contexts::sharedInstance().eggsGame; }
    static std::vector<E*> All(const Matcher<E>& matcher) { return Game().GetEntities(matcher); }
    static std::vector<E*> Letters() { return All(AllOf(M::LiveLetterCharacter)); }
    // Eggs still to be chosen: one in the claw's care carries EggSelected, and one let go on its
    // platform is Tappable.
    static std::vector<E*> BasketEggs() { return All(AllOf(M::Egg).NoneOf(M::Tappable, M::EggSelected)); }
    static Ref<SceneObject> ObjectOf(const E* entity) { return entity->transform().value->sceneObject; }
    static Vector3 At(const E* entity) { return entity->transform().value->Position(); }
    static Ref<Camera> View() { return Camera::Main(); }
    static E* Hand() { return Game().handEntity(); }
    static std::string ClawState() { return Hand()->animator().value->CurrentState().name; }
    // CanPick asks for more than an unblocked game: the claw must rest, a platform must be free
    // and the camera must be back over the basket. That is why a second egg needs this wait as
    // well.
    static void AwaitPick() { ASSERT_TRUE(StepUntil(&EggsPlayer::CanPick, 12)) << "no egg could be picked"; }
    /// Picks a reachable basket egg and waits until it stands on its platform.
    static E* Carry() {
        E* egg = nullptr;
        // The loop does not stop at the first match, so the last reachable egg of the group is
        // taken.
        for (E* each : BasketEggs()) {
            if (Fingers::CanReach(ObjectOf(each))) egg = each;
        }
        if (!egg) return nullptr;
        Fingers::Tap(ObjectOf(egg));
        // The choice is made within the tap itself, with no step in between; an egg that is not
        // selected here was missed by the touch.
        if (!egg->isEggSelected()) return nullptr;
        // Being let go is not enough: the egg must also be reachable by a finger before it can be
        // pressed. The caller gets null when either is still lacking after 12 seconds.
        return StepUntil([egg] { return egg->isTappable() && Fingers::CanReach(ObjectOf(egg)); }, 12) ? egg : nullptr;
    }
    // Presses the egg as often as it asks for. The pauses, 0.7 s before the first press and 0.4 s
    // after each one, are those EggsPlayer::HatchOne uses.
    static void Open(E* egg) {
        StepSeconds(0.7f);
        for (int press = 0; press < egg->tapsToOpen().number; ++press) {
            Fingers::Tap(ObjectOf(egg));
            StepSeconds(0.4f);
        }
    }
};

TEST_F(EggsPlayTest, EightEggsHangForASecondFallIntoTheBasketAndTakePressesOnceTheClawHasComeDown) {
    Open();
    // The orthographic size is half the height of the view, so 768 goes with the height of 1536
    // checked next.
    EXPECT_EQ(View()->orthographicSize, 768) << "sized for a screen without a banner";
    EXPECT_EQ(Game().screenEntity()->screenSize().value.y, 1536);
    ASSERT_EQ(All(AllOf(M::Egg)).size(), 8u);
    std::set<int> pairs;
    for (const E* egg : All(AllOf(M::Egg))) {
        // The top of the view is at 768, so an egg at 1000 or more is out of sight.
        EXPECT_GE(At(egg).y, 1000) << "the eggs hang above the screen";
        // Eight eggs must fill a set of eight numbers, so two eggs sharing an index would show as
        // a missing one.
        pairs.insert(egg->handHelperPairIndex().value);
        EXPECT_EQ(ObjectOf(egg)->transform->ChildCount(), 1) << "one dress stays";
    }
    EXPECT_EQ(pairs, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    StepSeconds(0.8f);
    for (const E* egg : All(AllOf(M::Egg))) EXPECT_GE(At(egg).y, 999) << "still hanging before the first second";
    // This brings the time since the opening to 3.0 s: the eggs have fallen, but presses are still
    // blocked, which the tap below relies on.
    StepSeconds(2.2f);
    // The screen's origin is its bottom left corner. The camera stands at x 0, so the right edge
    // is the left one with its sign turned.
    const float bottom = View()->ScreenToWorldPoint({0, 0, 0}).y;
    const float left = View()->ScreenToWorldPoint({0, 0, 0}).x;
    for (const E* egg : All(AllOf(M::Egg))) {
        EXPECT_LT(At(egg).y, 400) << "fallen into the basket";
        EXPECT_GT(At(egg).y, bottom);
        EXPECT_GT(At(egg).x, left) << "the walls hold them on the screen";
        EXPECT_LT(At(egg).x, -left);
        // Compared exactly: the position component must be the transform's own value, not one from
        // a step earlier.
        EXPECT_EQ(egg->position().value, At(egg)) << "the entity follows its egg";
    }
    EXPECT_NEAR(Physics::Gravity().y, -2700, 0.01f);
    // Before 3.2 s a press does nothing; the claw is still coming down.
    Fingers::Tap(ObjectOf(BasketEggs().front()));
    EXPECT_FALSE(Game().isEggSelected());
    EXPECT_TRUE(Game().eggsLevelSettings().eggsBlocked);
    AwaitPick();
    // An empty tap is taken only once this entity is no longer disabled, which can come a little
    // later than the moment an egg may be picked.
    ASSERT_TRUE(StepUntil([] { return !Game().emptyInputEntity()->isDisabled(); }, 1)) << "the claw never came down";
    EXPECT_NEAR(At(Hand()).y, 267, 1) << "the claw rests at its height";
    EXPECT_EQ(ClawState(), "CLAWS_DEFAULT");
    E* egg = Carry();
    ASSERT_TRUE(egg) << "an egg was not carried to its platform";
}

// The basket's walls stand at the screen's edges; the eggs that come to lie against them must still be seen whole,
// on a wide phone as on a 5:4 screen, however they fell.
TEST_F(EggsPlayTest, TheEggsInTheBasketAreSeenWholeAtTheScreensEdges) {
    for (const Vector2Int size : {Vector2Int{1000, 800}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}}) {
        for (const int seed : {1, 3, 7, 42}) {
            Open("AT", {.seed = seed, .size = size});
            // Long enough for the eggs to have fallen and come to lie in the basket, well past the
            // 3 seconds after which the test above finds them there.
            StepSeconds(4.5f);
            const Bounds view = View()->ViewBounds();
            for (const E* egg : BasketEggs()) {
                // The extent starts inside out, left at the view's right edge and right at its
                // left one, so the first vertex already replaces both.
                float left = view.Max().x, right = view.Min().x;
                for (const Ref<MeshRenderer>& shell : ObjectOf(egg)->GetComponentsInChildren<MeshRenderer>()) {
                    const Matrix4x4 toWorld = shell->transform->LocalToWorld();
                    // The vertices themselves are turned into world space. A box around an egg
                    // that lies tilted would be wider than the egg and could cross the edge while
                    // the egg does not.
                    for (const Vector3& corner : shell->mesh->Vertices()) {
                        const float x = toWorld.MultiplyPoint(corner).x;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
                // Names the screen, seed and egg, since a failure may belong to one of twelve
                // openings.
                const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y) + ", seed " +
                                          std::to_string(seed) + ", " + ObjectOf(egg)->name;
                EXPECT_GE(left, view.Min().x) << where;
                EXPECT_LE(right, view.Max().x) << where;
            }
        }
    }
}

/// On each shape of screen (a portrait one shows its picture between bars), the hint hand over the eggs at the bottom
/// of the basket and at its sides is seen whole.
class EggsHintInViewTest : public EggsPlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(EggsHintInViewTest, TheHintHandIsSeenWholeWhereverItPoints) {
    Open("AP", {.size = GetParam()});
    const std::string screen = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
    int shown = 0;
    // Looks at each frame for 40 seconds, long enough for several hints, so that the hand is seen
    // over different eggs.
    for (float time = 0; time < 40; time += Time::kStep) {
        Step();
        // The object is looked up afresh in each step, so the check holds no reference to a hand
        // that may have gone in the meantime.
        const Ref<SceneObject> hand = SceneObject::Find("Hand Helper ECS(Clone)/Hand");
        if (!EggsPlayer::HandInView() || !hand) continue;
        const Bounds picture = hand->GetComponent<SpriteRenderer>()->WorldBounds();
        // Whole once it has swooped in.
        if (hand->transform->LocalScale().x < 0.99f) continue;
        // Counts frames in which the hand was full size. Without this count the test would pass
        // when no hint came at all.
        ++shown;
        const Bounds view = View()->ViewBounds();
        // ASSERT stops at the first frame that fails, so the message describes that frame and is
        // not repeated for the rest of the hint.
        ASSERT_GE(picture.Min().y, view.Min().y) << screen << ": the hand hangs below the screen";
        ASSERT_LE(picture.Max().x, view.Max().x)
            << screen << ": the hand hangs out on the right " << picture.Min().x << ".." << picture.Max().x << " of "
            << view.Max().x << " scale " << hand->transform->LocalScale().x << " tip "
            << hand->transform->Parent()->Position().x << " root " << hand->transform->Parent()->LocalScale().x;
        ASSERT_GE(picture.Min().x, view.Min().x) << screen;
        ASSERT_LE(picture.Max().y, view.Max().y) << screen;
    }
    EXPECT_GT(shown, 0) << screen << ": no hint came";
}

// The first three are landscape screens; the last is a portrait size turned by ScreenShape into
// the size the game is opened with.
INSTANTIATE_TEST_SUITE_P(Screens, EggsHintInViewTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Window::ScreenShape({1080, 1920})));

TEST_F(EggsPlayTest, TheClawTakesTheEggToTheLeftmostFreePlatformAndTheCameraGoesWithIt) {
    Open("AT");
    AwaitPick();
    const int platforms = EggsPlayer::Platforms();
    ASSERT_EQ(platforms, 2) << "three letters of which two are the couple";
    // Carry is not used here, because it waits until the egg is set down and the stages in between
    // are what this test looks at.
    E* egg = nullptr;
    for (E* each : BasketEggs()) {
        if (Fingers::CanReach(ObjectOf(each))) egg = each;
    }
    ASSERT_TRUE(egg);
    // Cleared right before the tap, so the motor and grab sounds counted below belong to this one
    // carry.
    SoundHistory::Clear();
    Fingers::Tap(ObjectOf(egg));
    ASSERT_TRUE(egg->isEggSelected());
    ASSERT_TRUE(StepUntil([] { return Hand()->isEggGrabbed(); }, 4)) << "the claw never took the egg";
    EXPECT_GE(SoundHistory::Count("motor"), 1) << "the claw's motor runs while it moves";
    EXPECT_EQ(SoundHistory::Count("grab"), 1);
    // While the claw holds it, the egg has no body for physics to move and no enabled collider for
    // a touch to hit.
    EXPECT_FALSE(egg->hasRigidBody());
    EXPECT_FALSE(egg->collider().value->Enabled());
    // Either state will do: the grab may still be playing or already have passed into the holding
    // state.
    EXPECT_EQ(ClawState() == "CLAWS_GRAB" || ClawState() == "CLAWS_GRABED", true) << ClawState();
    ASSERT_TRUE(StepUntil([] { return Hand()->isMovingTowardsPlatform(); }, 4));
    const std::vector<E*> taken = All(AllOf(M::Platform, M::Taken));
    ASSERT_EQ(taken.size(), 1u);
    // PlatformPlaces(2) gives 3350 first and 2650 second, so the claw has to go by place and not
    // by the order of creation.
    EXPECT_EQ(taken.front()->position().value.x, 2650) << "the leftmost";
    ASSERT_TRUE(StepUntil([egg] { return egg->isTappable(); }, 8)) << "the egg was never let go";
    EXPECT_FALSE(Hand()->isEggGrabbed());
    // The egg becomes a child of its platform, so it moves along when the platform dips under it.
    EXPECT_EQ(egg->transform().value->Parent(), taken.front()->transform().value);
    StepSeconds(1);
    EXPECT_NEAR(At(egg).x, 2650, 1);
    // Platforms stand at y -400, and -400 + 270 = -130.
    EXPECT_NEAR(At(egg).y, -130, 1) << "270 above the platform's place";
    EXPECT_GE(SoundHistory::Count("platform"), 1) << "the platform dips as the egg is set on it";
    // The camera has gone from x 0 to the row's centre at 3000 and zoomed in from 768 to 500.
    EXPECT_NEAR(View()->transform->Position().x, 3000, 1) << "the camera is over the platforms";
    EXPECT_FLOAT_EQ(View()->orthographicSize, 500);
    // The start is x 0 at height 267. The height is allowed 21 units either way.
    EXPECT_TRUE(StepUntil([] { return std::abs(At(Hand()).x) < 1 && std::abs(At(Hand()).y - 267) < 21; }, 3))
        << "the claw flies back to its start";
}

TEST_F(EggsPlayTest, PressesCrackTheEggItsLettersLandAndSpeakAndTheCameraComesBackWhileAPlatformIsFree) {
    Open("AT");
    AwaitPick();
    E* first = Carry();
    ASSERT_TRUE(first);
    const int taps = first->tapsToOpen().number;
    StepSeconds(0.7f);
    SoundHistory::Clear();
    // Stops one press short. With three taps to open, presses 1 and 2 must raise the count and
    // leave the egg whole, and the press after the loop cracks it.
    for (int press = 1; press < taps; ++press) {
        Fingers::Tap(ObjectOf(first));
        EXPECT_EQ(first->tapped().times, press);
        EXPECT_FALSE(first->isCracking());
        StepSeconds(0.4f);
    }
    Fingers::Tap(ObjectOf(first));
    // The egg may already have lost its Egg mark by the time this is read, so both outcomes count
    // as cracked.
    EXPECT_TRUE(first->isCracking() || !first->isEgg());
    EXPECT_FALSE(first->collider().value->Enabled()) << "no further press reaches it";
    // A press may play any of four clips, so their counts are summed and not expected one by one.
    EXPECT_GE(SoundHistory::Count("tap1") + SoundHistory::Count("tap2") + SoundHistory::Count("tap3") +
                  SoundHistory::Count("tap4"),
              taps);
    // The first letter of "CAT" is alone; it lands on the egg's platform and introduces itself.
    ASSERT_TRUE(StepUntil([] { return !All(AllOf(M::Placed)).empty(); }, 3)) << "no letter landed";
    E* letter = All(AllOf(M::Placed)).front();
    EXPECT_EQ(letter->positionInWord().value, 0);
    EXPECT_FALSE(first->isEgg());
    // With its letter out, the egg must leave the hint hand's candidates, or the hand would go on
    // pointing at it.
    EXPECT_FALSE(first->hasHandHelperMember());
    // The letter stands 40 above the platform's own place at y -400.
    EXPECT_NEAR(At(letter).y, -360, 1);
    // The link to the platform may follow the landing by a few frames, hence the short wait before
    // it is read.
    ASSERT_TRUE(StepUntil([letter] { return letter->hasLinkedPlatform(); }, 0.1f));
    EXPECT_EQ(letter->transform().value->Parent(), letter->linkedPlatform().value);
    const Ref<Camera> view = View();
    StepSeconds(1);
    // The history was cleared before the first press, so this also rules out that the letter spoke
    // while still in the egg.
    EXPECT_EQ(SoundHistory::Count(letter->liveLetterCharacter().letterChar), 1) << "the letter was not heard";
    EXPECT_GE(SoundHistory::Count("platform"), 1) << "nor its platform";
    EXPECT_NEAR(view->transform->Position().x, 3000, 1) << "the camera waits three seconds";
    // The landing was over a second ago, so five more seconds cover the rest of the three-second
    // wait and the way back to x 0.
    ASSERT_TRUE(StepUntil([view] { return std::abs(view->transform->Position().x) < 1; }, 5))
        << "the camera did not come back";
    EXPECT_FLOAT_EQ(view->orthographicSize, 768);
    // The second egg holds the couple: both land on its widened platform, hand in hand.
    AwaitPick();
    E* second = Carry();
    ASSERT_TRUE(second);
    Open(second);
    // Cleared after the presses, so that the sounds counted at the end are those of the landing.
    SoundHistory::Clear();
    // Three is the first letter plus both halves of the couple.
    ASSERT_TRUE(StepUntil([] { return All(AllOf(M::Placed)).size() == 3; }, 4)) << "the couple did not land";
    const E* left = Game().leftCoupleItemEntity();
    const E* right = Game().rightCoupleItemEntity();
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(StepUntil([left, right] { return left->hasLinkedPlatform() && right->hasLinkedPlatform(); }, 0.1f));
    // The two stand 300 apart on one platform, which is why it has to be wider than that of a
    // single letter.
    EXPECT_NEAR(At(right).x - At(left).x, 300, 1);
    EXPECT_EQ(left->linkedPlatform().value, right->linkedPlatform().value);
    // 1.75 times 380 is 665, the two widths that the tests of the closing row use.
    EXPECT_NEAR(left->linkedPlatform().value->LocalScale().x, 1.75f, 0.01f) << "the couple's platform widened";
    StepSeconds(3);
    EXPECT_NEAR(view->transform->Position().x, 3000, 1) << "with no platform free the camera stays";
    int family = 0;
    // The search is for a part of the name, so a clip called CAT would match too. A count of one
    // therefore also means that the word has not been voiced yet.
    for (const auto& played : SoundHistory::Played()) family += played.clip.find("AT") != std::string::npos;
    EXPECT_EQ(family, 1) << "the couple says its sound once, the right letter nothing";
}

TEST_F(EggsPlayTest, AnEmptyTapSlidesTheClawAndEveryFifthTouchAngersIt) {
    Open();
    AwaitPick();
    ASSERT_TRUE(StepUntil([] { return !Game().emptyInputEntity()->isDisabled(); }, 2));
    // At the right and high up, where the eggs in the basket do not lie and the tap falls on
    // nothing.
    const Vector2 beside{static_cast<float>(Screen::Width()) * 0.8f, static_cast<float>(Screen::Height()) * 0.9f};
    // Worked out before the tap, while the camera stands over the basket, so it is the place the
    // tap points to.
    const float x = View()->ScreenToWorldPoint({beside.x, beside.y, 0}).x;
    Fingers::Tap(beside);
    EXPECT_FALSE(Game().isEggSelected());
    // This mark stands while the claw is on its way to an empty tap and is gone once it has
    // arrived.
    ASSERT_TRUE(Game().isAnimationPoint());
    ASSERT_TRUE(StepUntil([] { return !Game().isAnimationPoint(); }, 3)) << "the claw never got there";
    EXPECT_NEAR(At(Hand()).x, x, 21);
    EXPECT_NEAR(At(Hand()).y, 267, 1) << "sideways, at its height";
    ASSERT_TRUE(StepUntil([] { return ClawState() == "CLAWS_DEFAULT"; }, 3));
    const Ref<SceneObject> claw = ObjectOf(Hand());
    // Touches 1 to 6 must leave the count at 1, 2, 3, 4, 0, 1. The sixth shows that the claw is
    // calm again after its anger.
    for (int touch = 1; touch <= 6; ++touch) {
        // Cleared for each touch, so one touch must give exactly one sound.
        SoundHistory::Clear();
        Fingers::Tap(claw);
        Step();
        const std::string reaction = touch == 5 ? "INTERACT_2" : "INTERACT_1";
        EXPECT_EQ(Hand()->interacted().times, touch % 5) << "the fifth touch angers it and the count starts again";
        EXPECT_TRUE(StepUntil([&] { return ClawState() == reaction; }, 0.2f)) << touch << ": " << ClawState();
        EXPECT_EQ(SoundHistory::Count("touch"), 1);
        StepSeconds(0.3f);
    }
    EXPECT_FALSE(Game().isEggSelected());
}

TEST_F(EggsPlayTest, LeftAloneTheHintHandPointsAtAnEggInViewThatStillHoldsItsLetter) {
    Open();
    ASSERT_TRUE(StepUntil(&EggsPlayer::HandInView, 6)) << "no hint after five seconds";
    const E* hint = All(AllOf(M::HandHalper)).front();
    ASSERT_TRUE(hint->hasCurrentMemberTarget());
    // Kept as a value, because the hand's position is to be compared with several eggs.
    const Vector3 at = hint->position().value;
    bool onAnEgg = false;
    // The hand's position is where it points, so it must lie within one unit of some egg's centre
    // on both axes.
    for (const E* egg : All(AllOf(M::Egg))) onAnEgg |= std::abs(At(egg).x - at.x) < 1 && std::abs(At(egg).y - at.y) < 1;
    EXPECT_TRUE(onAnEgg) << "the hand points at an egg";
    // The hint must go by itself, with no touch, and the next one must come without one either.
    ASSERT_TRUE(StepUntil([] { return !EggsPlayer::HandInView(); }, 5)) << "the hint never went";
    ASSERT_TRUE(StepUntil(&EggsPlayer::HandInView, 7)) << "no second hint";
}

TEST_F(EggsPlayTest, OnceAllHaveLandedTheyIntroduceThemselvesThePlatformsCloseUpInOneColourAndTheGameIsWon) {
    Open("AT");
    EggsPlayer player;
    while (EggsPlayer::PlacedLetters() < EggsPlayer::Letters()) player.HatchOne();
    SoundHistory::Clear();
    // The delay on the claw's entity marks the final: it appears once the letters have landed, and
    // its end sets the platforms moving.
    ASSERT_TRUE(StepUntil([] { return Hand()->hasPlatformDelay(); }, 1)) << "the final did not begin";
    // Two introductions: the first letter at 2.5 s, the couple together at 4 s, the platforms at 6 s.
    EXPECT_NEAR(Hand()->platformDelay().value, 6, 0.05f);
    ASSERT_TRUE(StepUntil([] { return !Hand()->hasPlatformDelay(); }, 7));
    // Time for the platforms to slide together after the delay has ended.
    StepSeconds(0.6f);
    std::vector<E*> platforms = All(AllOf(M::Platform));
    ASSERT_EQ(platforms.size(), 2u);
    // Sorted by place, since the group's order says nothing about which platform stands left.
    std::ranges::sort(platforms, {}, [](const E* p) { return At(p).x; });
    const auto width = [](const E* p) {
        return p->transform().value->sceneObject->GetComponent<MeshRenderer>()->WorldBounds().Size().x;
    };
    // The widths differ, because one platform was widened for the couple. What must agree is the
    // inner edges: place plus half the width on the left, place minus half on the right.
    EXPECT_NEAR(At(platforms[0]).x + width(platforms[0]) / 2, 3000, 1) << "they meet at the row's centre";
    EXPECT_NEAR(At(platforms[1]).x - width(platforms[1]) / 2, 3000, 1);
    EXPECT_EQ(platforms[0]->material().value->GetColor("_Color"), platforms[1]->material().value->GetColor("_Color"))
        << "one colour";
    StepSeconds(2);
    for (const E* letter : Letters()) EXPECT_TRUE(letter->animator().value->GetBool("DANCE_1")) << "they dance";
    EXPECT_GE(SoundHistory::Count("CAT"), 1) << "the word was not voiced";
    Drive::AwaitWinMenu(10);
    // The game ran with -2700, so the usual -9.8 shows that it put the setting back.
    EXPECT_NEAR(Physics::Gravity().y, -9.8f, 0.01f) << "gravity restored";
}

TEST_F(EggsPlayTest, LeavingAtAnyMomentLeavesNothingBehindGivesGravityBackAndTheGameCanBePlayedAgain) {
    // Read before the game opens, because the game replaces gravity with its own for as long as it
    // runs.
    const Vector3 before = Physics::Gravity();
    Open("AT");
    // The moments fall in different stages: at 0.2 s the eggs still hang, at 4 s they lie in the
    // basket, and by 9 s the first hint is due. After each one the context must be empty and
    // gravity as before.
    LeaveAtEachMoment({.moments = {0.2f, 4.f, 9.f},
                       .away = "Splash",
                       .awayElement = "AT",
                       .stay = 6,
                       .gone =
                           [before](float after) {
                               EXPECT_EQ(Game().Count(), 0) << "after " << after << " s";
                               EXPECT_EQ(Physics::Gravity(), before);
                           },
                       .back =
                           [] {
                               // Comes back with another family, so the new game cannot pass by
                               // showing the letters of the one that was left.
                               Drive::Open("Eggs", "AN");
                               Drive::Await("the game", [] { return Game().settingsEntity() != nullptr; }, 20);
                           }});
    EggsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

// A syllable without a family has no couple: each of its letters hatches onto a platform of its own, and the game is
// won once all have landed.
TEST_F(EggsPlayTest, ASyllableWithoutAFamilyHasAPlatformForEachLetterAndIsWonWhenAllHaveLanded) {
    Drive::Start();
    auto parameters = std::make_shared<MinigameSceneParameters>(SceneName::Eggs, "Eggs", "AT", "",
                                                                QuorvaneSceneLaunchSource::LineMenu);
    // The learning type is set by hand along with the syllable, and the family is left without
    // letters, so there is no couple to form.
    parameters->Designer = std::make_shared<MinigameDesigner>();
    parameters->Designer->LearningType = SceneLearningType::Syllables;
    parameters->Syllable = "CAT";
    parameters->SyllableFamily = "";
    Drive::Open(parameters);
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    ASSERT_EQ(Letters().size(), 3u);
    // The same word opened with its family AT has two platforms, because A and T share one.
    EXPECT_EQ(EggsPlayer::Platforms(), 3);
    EXPECT_TRUE(All(AnyOf(M::LeftCoupleItem, M::RightCoupleItem)).empty());
    EggsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
    EXPECT_EQ(EggsPlayer::PlacedLetters(), 3);
}

TEST_F(EggsPlayTest, AReloadInTheMiddleOfTheGameStartsItAfreshAndItIsWonOnce) {
    // From the game room, whose games the overlay offers to reload.
    Drive::Start();
    Drive::Open(std::make_shared<GameRoomMinigameSceneParameters>(SceneName::Eggs, SceneName::GameRoom, "Eggs", "", 0));
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    EggsPlayer player;
    // One egg is hatched first, so that there is progress for the reload to throw away.
    player.HatchOne();
    AwaitReload(TapReload(), [] { return Scenes::Active().name == "Eggs"; }, 10);
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 10));
    EXPECT_EQ(EggsPlayer::PlacedLetters(), 0) << "a fresh game";
    EXPECT_EQ(All(AllOf(M::Egg)).size(), 8u);
    // The game that was left gives gravity back and the new one must set it again. Were the two
    // done in the wrong order, -9.8 would stand here.
    EXPECT_NEAR(Physics::Gravity().y, -2700, 0.01f);
    // The same player can go on after the reload, because its methods look the entities up in the
    // context at each call.
    player.PlayToTheEnd();
    Drive::AwaitWinMenu(20);
    EXPECT_NEAR(Physics::Gravity().y, -9.8f, 0.01f);
}

TEST_F(EggsPlayTest, LeftWhileTheFinalWaitsTheGameReportsNoWinAndGivesGravityBack) {
    const Vector3 before = Physics::Gravity();
    Open("AT");
    EggsPlayer player;
    while (EggsPlayer::PlacedLetters() < EggsPlayer::Letters()) player.HatchOne();
    ASSERT_TRUE(StepUntil([] { return Hand()->hasPlatformDelay(); }, 1)) << "the final did not begin";
    // Four of the delay's six seconds, so the game is left with the final begun and the win still
    // to come.
    StepSeconds(4);
    Drive::Open("Splash", "AT");
    // Far longer than the two seconds that were left, so a win still pending would have shown
    // itself by now.
    StepSeconds(12);
    const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
    // The menu may be missing or merely not activated; both mean that no win was reported.
    EXPECT_FALSE(menu && menu->isActivated) << "a win came from a game that was left";
    EXPECT_EQ(Physics::Gravity(), before);
    EXPECT_EQ(Game().Count(), 0);
}

TEST_F(EggsPlayTest, AChildsRandomTouchesInTheGameLeaveNoErrorAndTheWayBackToTheHub) {
    Open("AT", {.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(2, 3);
    // Makes sure that the run really touched the screen, since a monkey that did nothing would
    // leave no error either.
    EXPECT_GT(report.touches, 100);
}

TEST_F(EggsPlayTest, TheGameRoomOffersTheGameUnderItsBadgeAndItIsWonFromThere) {
    Drive::Start();
    OpenFromTheGameRoom(" Holder_Eggs", "Eggs");
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 5));
    EggsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

/// The level of numbers names none, so one is drawn; or the longest, which the game is given.
class EggsNumberPlayTest : public EggsPlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(EggsNumberPlayTest, ANumberHatchesWholeFromOneEggAndSaysItsName) {
    Drive::Start();
    Drive::Open("Eggs:t=NUMBER", GetParam());
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    ASSERT_EQ(Letters().size(), 1u);
    // The whole number is one live letter, so its character can be a text of two digits such as
    // 10.
    const std::string number = Letters().front()->liveLetterCharacter().letterChar;
    // std::stoi throws on text that does not begin with a number, so a letter drawn by mistake
    // fails here too.
    EXPECT_GE(std::stoi(number), 1);
    // With 123 the number is drawn, so nothing more than its lower bound is known; 10 is asked for
    // by name and must come as it is.
    if (std::string_view(GetParam()) == "10") EXPECT_EQ(number, "10");
    EXPECT_EQ(EggsPlayer::Platforms(), 1);
    // Cleared before the hatching, so the name must be said once from the first press to well
    // after the landing.
    SoundHistory::Clear();
    EggsPlayer player;
    player.HatchOne();
    EXPECT_EQ(EggsPlayer::PlacedLetters(), 1);
    StepSeconds(1.5f);
    EXPECT_EQ(SoundHistory::Count(number), 1) << "the number says its name as it lands";
    // Hatching the one egg is all it takes to win, so the player's wrong moves and its wait for
    // the hint are left out here.
    Drive::AwaitWinMenu(15);
}

INSTANTIATE_TEST_SUITE_P(Elements, EggsNumberPlayTest, testing::Values("123", "10"));

/// Through the driver, at each shape of screen and on several seeds: the word families in English, and the level of
/// numbers in every language.
class EggsEverywhereTest : public PlayTest,
                           public testing::WithParamInterface<std::tuple<const char*, const char*, Vector2Int, int>> {};

// One full game for each combination, started afresh with its own language, seed and screen.
TEST_P(EggsEverywhereTest, ThePlayerWinsByTouch) {
    const auto [entry, language, size, seed] = GetParam();
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry(entry);
}

const auto kScreens = testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080});

// One entry, one language, three screens and three seeds make 9 games.
INSTANTIATE_TEST_SUITE_P(Screens, EggsEverywhereTest,
                         testing::Combine(testing::Values("Eggs"), testing::Values("en"), kScreens,
                                          testing::Values(1, 7, 42)));
// Three languages, three screens and two seeds make 18 games.
INSTANTIATE_TEST_SUITE_P(Numbers, EggsEverywhereTest,
                         testing::Combine(testing::Values("Eggs:t=NUMBER"), testing::Values("en", "es", "ru"), kScreens,
                                          testing::Values(3, 8)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eggs
