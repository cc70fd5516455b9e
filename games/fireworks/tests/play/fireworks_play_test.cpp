/*
 * Plays the fireworks game from outside, as a child with a finger would, and checks what the
 * entities, the scene objects, the camera and the sound history show. Tests call Open first, which
 * starts the driver, opens the game and waits for its letters pool, then move time on with the
 * Step functions and read the shared contexts between steps. Because those contexts are shared,
 * entities are looked up anew wherever the game may have changed them. The waits follow the order
 * of the game's own events, so a check moved before its wait would meet an earlier state. A second
 * fixture repeats one test at several screen sizes and compares letters, silhouettes and buttons
 * by their boxes.
 */
#include <gmock/gmock.h>

#include <limits>
#include <set>
#include <string>

#include "app/ui/overlay/app_ui_button.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "games/fireworks/bootstrap.h"
#include "games/fireworks/settings.h"
#include "games/fireworks/station.h"
#include "games/fireworks/tests/support/fireworks_player.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/levels.h"
#include "games/shared/silhouettes.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;

/// The fireworks game, opened through the navigator as the learning path opens it.
class FireworksPlayTest : public PlayTest {
protected:
    // Waits for the bootstrap and the letters pool together, so that a test can use Level() and
    // the letter queries as soon as this returns. It returns void because ASSERT_TRUE may only
    // stand in a void function.
    static void Open(std::string_view family = "IN", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Fireworks", family);
        ASSERT_TRUE(StepUntil([] { return FindObjectOfType<FireworksBootstrap>() && Game().lettersPoolEntity(); }, 20))
            << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    // Looked up by id at each call and not kept, so the answer stays right after a reload or a
    // second opening has made new entities.
    static LevelsEntity* Level() { return Contexts::sharedInstance().levels.GetEntityWithLevelId(0); }
    // The walking letters at this moment. A letter held by the finger loses Movable and a seated
    // one gains LetterInButton, so both drop out. The pointers are meant for use before the next
    // step, and callers that need an order sort the result themselves.
    static std::vector<GameEntity*> Dancing() {
        return Game().GetEntities(AllOf(M::Letter, M::LetterBehaviour, M::Movable, M::Speed).NoneOf(M::LetterInButton));
    }
};

TEST_F(FireworksPlayTest, TheWordIsDraggedOntoTheStationAndItsRocketsWriteItInStarsBeforeTheWinMenu) {
    Open("IN");
    const std::string word = FireworksPlayer::Word();
    ASSERT_GE(word.size(), 3u);
    EXPECT_TRUE(Level()->isCurrentLevel()) << "play opens at once, with no intro";
    EXPECT_TRUE(Level()->levelBehaviour().value->ReturnObject()->ActiveSelf());
    EXPECT_TRUE(Game().GetEntities(AllOf(M::CutsceneLetter)).empty());
    const Ref<FireworkBehaviour> station = FindObjectOfType<FireworkBehaviour>();
    ASSERT_TRUE(station);
    // The station is chosen by the length of the word: a word of three letters needs the one
    // called "3Letters", with three buttons.
    EXPECT_EQ(station->sceneObject->name, std::to_string(word.size()) + "Letters");
    EXPECT_EQ(station->Buttons().size(), word.size());
    // Cleared after the opening, so that the counts at the end cover the play alone. The exact
    // count for the word depends on it.
    SoundHistory::Clear();

    FireworksPlayer().PlayToTheEnd();
    EXPECT_EQ(FireworksPlayer::Seated(), static_cast<int>(word.size()));
    EXPECT_TRUE(Level()->isStartCutscene()) << "the last silhouette filled starts the cutscene";
    // Read before the wait, since the camera rises during it. The height is taken from the
    // camera's parent, which is the object that is compared again afterwards.
    const float rigBefore = Camera::Main()->transform->Parent()->Position().y;
    ASSERT_TRUE(StepUntil([] { return Level()->isStartFinalLetterAnimation(); }, 3)) << "the camera arrived";
    EXPECT_GT(Camera::Main()->transform->Parent()->Position().y, rigBefore + 100) << "it rose to the station";
    // The timeouts grow with the letter's index: 0 for the first, 1.5 for the second, 3 for the
    // third. They are read directly after the wait, and 0.05 is all the slack they get.
    for (const GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterInButton, M::AnimationTimeout)))
        EXPECT_NEAR(letter->animationTimeout().value, 1.5f * static_cast<float>(letter->indexNumber().value), 0.05f)
            << "they introduce themselves 1.5 s apart";
    ASSERT_TRUE(StepUntil([] { return Level()->isFinishedCutscene(); }, 12)) << "the letters jumped";
    // Brings the game into the middle of the hop. The Bezier move is checked before the next wait,
    // which goes on until the fuses are lit.
    StepSeconds(2.2f);
    for (const GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterInButton)))
        EXPECT_TRUE(letter->isBezierMove()) << "and hop onto the buttons";
    ASSERT_TRUE(StepUntil([&] { return station->Started(); }, 4)) << "three seconds later the fuses are lit";
    Drive::AwaitWinMenu(40);
    EXPECT_FALSE(Level()->isCurrentLevel()) << "the level has ended";
    // A letter's clip carries its one-character name. At least one is asked for, since a letter
    // may be voiced more than once in a whole play.
    for (const char letter : word) EXPECT_GE(SoundHistory::Count(std::string(1, letter)), 1) << letter << " was voiced";
    for (const char* effect :
         {"button", "cord", "flying_rockets", "lamp_light", "solute2-stars", "Button_push", "burst"})
        EXPECT_GE(SoundHistory::Count(effect), 1) << effect;
    EXPECT_EQ(SoundHistory::Count(word), 2) << "the word is said after the jump and once more as the stars write it";
}

TEST_F(FireworksPlayTest, AHeldLetterLightsItsSilhouetteIsLetGoNearItAndSinksIntoTheButton) {
    Open("IN");
    ASSERT_TRUE(StepUntil(&FireworksPlayer::CanPlay, 20));
    const std::string word = FireworksPlayer::Word();
    // The word's first letter is taken because a silhouette for it is sure to be among the empty
    // ones.
    const std::string name(1, word.front());
    GameEntity* found = nullptr;
    // The condition also does the search: after each step it looks for a letter with the right
    // name that takes touches, that a finger can reach and that is less than 600 from the middle.
    // A letter at x = -580 will do, one at 620 is waited for.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (GameEntity* letter : Dancing())
                if (letter->name().value == name && letter->isInteractable() &&
                    Fingers::CanReach(letter->letterBehaviour().value->GetSceneObject()) &&
                    std::abs(letter->position().value.x) < 600)
                    found = letter;
            return found != nullptr;
        },
        20));
    const Ref<GameEntity> letter = found;
    GameEntity* silhouette = nullptr;
    for (GameEntity* each : Game().GetEntities(AllOf(M::Silhouette, M::EmptySilhouette)))
        if (each->name().value == name) silhouette = each;
    ASSERT_TRUE(silhouette);
    // Held as a Ref besides the plain pointer, because the entity goes away when the letter is
    // seated. The Ref then tests false, while the plain pointer could no longer be used.
    const Ref<GameEntity> place = silhouette;
    // Kept as a number now, since the final height is compared with it after the silhouette has
    // gone.
    const float silhouetteY = silhouette->position().value.y;
    const Vector2 from = Fingers::ScreenPoint(letter->letterBehaviour().value->GetSceneObject());
    const Vector2 to = Fingers::ScreenPoint(silhouette->silhouetteBehaviour().value->GetPosition());
    Fingers::Down(from);
    Step(3);
    EXPECT_TRUE(letter->isUnderTap());
    EXPECT_FALSE(letter->isMovable()) << "it stops walking";
    EXPECT_TRUE(silhouette->isHighlighting()) << "its silhouette lights up";
    bool letGo = false;
    // Moves the finger in fortieths of the way, so i = 20 is half way, and stops at the first move
    // after which the letter is no longer held. The finger is still down at that point, which
    // shows that the game let go and not the lifting of the finger.
    for (int i = 1; i <= 40 && !letGo; ++i) {
        Fingers::Move(from + (to - from) * (static_cast<float>(i) / 40));
        letGo = !letter->isUnderTap();
    }
    EXPECT_TRUE(letGo) << "let go by itself near its silhouette";
    Fingers::Up();
    EXPECT_FALSE(letter->isInteractable());
    ASSERT_TRUE(StepUntil([&] { return letter->isLetterInButton(); }, 3));
    StepSeconds(1);
    // Seated within the arrival radius of its silhouette, and 130 lower than that.
    EXPECT_NEAR(letter->position().value.y, silhouetteY - 30 - (letter->letterBehaviour().value->DistToFoot() + 100), 5)
        << "it sinks into the button";
    EXPECT_FALSE(letter->hasMoveToValue());
    EXPECT_FALSE(place) << "it took the silhouette's place";
}

TEST_F(FireworksPlayTest, LettersWalkInOneFileAndEveryLetterOfTheWordKeepsComing) {
    Open("IN");
    const std::string word = FireworksPlayer::Word();
    std::set<std::string> seen;
    // Checks after every single step, so a letter that lacks a component is caught even if it
    // walks only briefly. The names gather in a set, as the same letter may pass many times.
    for (float t = 0; t < 25; t += Time::kStep) {
        Step();
        for (const GameEntity* letter : Dancing()) {
            seen.insert(letter->name().value);
            // Also those that the pool made when it had none of that name: the hint hand and the animator know them.
            ASSERT_TRUE(letter->hasHandHelperMember() && letter->hasAnimatorTrigger() && letter->hasAnimationQueue())
                << letter->name().value;
        }
    }
    for (const char letter : word) EXPECT_TRUE(seen.contains(std::string(1, letter))) << letter << " walked by";
    const int d = Level()->roundDanceDirection().value;
    std::vector<GameEntity*> file = Dancing();
    // Multiplying x by the direction sorts the file from its rear to its front whichever way it
    // walks. With direction 1 the letters at 620, -420 and 100 become -420, 100, 620, and each is
    // then compared with the one behind it.
    std::ranges::sort(file, {}, [d](const GameEntity* l) { return d * l->position().value.x; });
    for (std::size_t i = 1; i < file.size(); ++i) {
        EXPECT_EQ(file[i]->speed().value, d * 450.f) << "all walk the same way";
        EXPECT_NEAR(file[i]->position().value.x - file[i - 1]->position().value.x, d * 520.f, d * 520.f * 0.05f)
            << "one file, 520 apart";
    }
}

// A screen twice as wide as high lifts the round dance; the station rises with it, so that the file passes below the
// bench's buttons and covers neither.
TEST_F(FireworksPlayTest, OnAWidePhoneTheStationRisesWithTheRoundDance) {
    Drive::Options wide;
    wide.size = {2340, 1080};
    Open("IN", wide);
    StepSeconds(4);
    const Ref<FireworkBehaviour> station = FindObjectOfType<FireworkBehaviour>();
    ASSERT_TRUE(station);
    // The offset less its usual share of the letter size leaves just what the wide screen adds,
    // here 110 * 0.65 = 71.5.
    const float lift =
        LetterSize::LetterScreenUpOffset() - LetterSize::LetterScreenUpOffsetKof * LetterSize::LetterStartSize();
    EXPECT_FLOAT_EQ(lift, 110 * 0.65f);
    // The height at which the file walks, counted up from the lower edge of a view centred on y =
    // 0. With an orthographic size of 1000 and an offset of 400 it would be -600.
    const float dance = -Camera::Main()->orthographicSize + LetterSize::LetterScreenUpOffset();
    std::size_t walking = 0;
    for (const GameEntity* letter : Dancing()) {
        if (letter->position().value.y > dance + 1) continue;  // the first of the file enters higher
        ++walking;
        for (const Ref<FireworkButtonBehaviour>& button : station->Buttons()) {
            // Far enough below them for the tallest letter, an N of 540 at scale 1 with its arms up, to pass under.
            EXPECT_GT(button->GetPosition().y - letter->position().value.y, 540 * 0.65f);
        }
    }
    // Without this the test would also pass if no letter had come down to the walking height and
    // nothing had been compared.
    EXPECT_GT(walking, 0u);
}

/// At each shape of screen, as the child sees it.
class FireworksLayoutTest : public FireworksPlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    // Projects two opposite corners of the world box, which is enough while the camera stands
    // upright: the minimum then lands at the lower left and the width and height come out
    // positive. The result is in the same screen space as the button areas.
    static Rect OnScreen(const Bounds& box) {
        const Camera& camera = *Camera::Main();
        const Vector3 low = camera.WorldToScreenPoint(box.Min());
        const Vector3 high = camera.WorldToScreenPoint(box.Max());
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // The comparisons are strict, so areas that merely share an edge do not overlap: one from x =
    // 0 to 100 and one from 100 to 200 give false.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }
};

// The file of letters walks below the bench, the tallest of them with its arms up included, so that no head covers a
// button or the board; and neither a walking letter nor a silhouette, which the child drags from and onto, lies under
// the game's buttons.
TEST_P(FireworksLayoutTest, TheFileOfLettersPassesBelowTheBenchAndNothingToTouchLiesUnderAButton) {
    const Vector2Int size = GetParam();
    Open("IN", {.size = size});
    const Ref<FireworkBehaviour> station = FindObjectOfType<FireworkBehaviour>();
    ASSERT_TRUE(station);
    // Starts at the largest float so that the first button replaces it, and ends as the lowest
    // edge of all the buttons, each measured with its parent.
    float bench = std::numeric_limits<float>::max();
    for (const Ref<FireworkButtonBehaviour>& button : station->Buttons())
        bench = std::min(bench, BoundsTool::instance().GetBounds(button->transform->Parent()).Min().y);
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const Rect corners[] = {AppUIButton::ScreenArea(AppUIButton::ButtonPosition::TopLeft, screen),
                            AppUIButton::ScreenArea(AppUIButton::ButtonPosition::TopRight, screen)};
    // The negated maximum is the lowest float. numeric_limits::min() would be the smallest
    // positive one, and letters below y = 0 would never count as highest.
    float highest = -std::numeric_limits<float>::max();
    std::string tallest;
    std::set<std::string> seen;
    // Samples the walk ten times a second and measures the boxes anew each time, since a letter's
    // height changes as it moves its arms.
    for (float t = 0; t < 14; t += 0.1f) {
        StepSeconds(0.1f);
        for (const GameEntity* letter : Dancing()) {
            const Bounds box =
                BoundsTool::instance().GetBounds(letter->letterBehaviour().value->GetSceneObject()->transform);
            seen.insert(letter->name().value);
            if (box.Max().y > highest) {
                highest = box.Max().y;
                tallest = letter->name().value + " after " + std::to_string(t) + " s";
            }
            for (const Rect& corner : corners)
                EXPECT_FALSE(Overlap(OnScreen(box), corner)) << letter->name().value << " after " << t << " s";
        }
        for (GameEntity* silhouette : Game().GetEntities(AllOf(M::Silhouette, M::SilhouetteBehaviour))) {
            const Bounds box =
                BoundsTool::instance().GetBounds(silhouette->silhouetteBehaviour().value->GetTransform());
            for (const Rect& corner : corners) EXPECT_FALSE(Overlap(OnScreen(box), corner)) << silhouette->name().value;
        }
        // An EXPECT does not stop the test, so the loop ends after the first bad sample instead of
        // reporting the same overlap for the rest of the 14 seconds.
        if (HasFailure()) break;
    }
    EXPECT_GE(seen.size(), FireworksPlayer::Word().size()) << "every letter of the word walked by";
    // Thirty units must stay free between the highest head and the bench: with the bench's foot at
    // 100, a letter reaching 69 passes and one reaching 70 fails.
    EXPECT_LT(highest, bench - 30) << tallest << " reached " << highest << ", the buttons' foot is at " << bench;
    // The station stands whole in the view above the file.
    const Camera& camera = *Camera::Main();
    for (const Ref<FireworkButtonBehaviour>& button : station->Buttons()) {
        const Vector3 at = camera.WorldToScreenPoint(button->GetPosition());
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, screen.x);
    }
}

// Runs the test once for each shape: 4:3, 16:9, wider than 2:1, and upright 9:16.
INSTANTIATE_TEST_SUITE_P(Screens, FireworksLayoutTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 1920}));

TEST_F(FireworksPlayTest, LeavingReloadingAndPlayingTwiceLeaveNothingBehind) {
    Open("IN");
    // The numbers are seconds to wait before leaving: one exit just after the pool has appeared
    // and one during play. The negative one is a mark for playing to the end first.
    for (const float leaveAfter : {0.3f, 5.f, -1.f}) {
        if (leaveAfter < 0) {
            FireworksPlayer().PlayToTheEnd();
            StepSeconds(4);
        } else {
            StepSeconds(leaveAfter);
        }
        // The contexts outlive the scene, so whatever the game does not remove would still be
        // there for the next opening. The ten seconds give delayed work time to run before the
        // counts are taken.
        Drive::Open("GameRoom");
        StepSeconds(10);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        EXPECT_EQ(Contexts::sharedInstance().levels.Count(), 0);
        EXPECT_EQ(Contexts::sharedInstance().cutscene.Count(), 0);
        // Each round ends with a fresh game open, which the next round leaves in its turn. The
        // last one is the game that is reloaded below.
        Drive::Open("Fireworks", "IT");
        ASSERT_TRUE(StepUntil([] { return Game().lettersPoolEntity() != nullptr; }, 20));
    }
    const int load = Scenes::Active().id;
    StepSeconds(4);
    const Ref<AppUIController> overlay = AppUIController::instance();
    overlay->ButtonClicked.Raise(*overlay, AppUIButtonClickedEventArgs(AppUIButtonType::Reload));
    // The old scene has a pool as well, so waiting for the pool alone would end at once. The
    // changed scene id tells that the new scene is the one being looked at.
    ASSERT_TRUE(StepUntil([&] { return Scenes::Active().id != load && Game().lettersPoolEntity(); }, 20));
    FireworksPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(40);
}

TEST_F(FireworksPlayTest, AChildsRandomTouchesInTheGameBreakNothing) {
    Open("OP", {.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1, 3);
    // Keeps the test from passing on a run that hardly touched the screen.
    EXPECT_GT(report.touches, 30);
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
