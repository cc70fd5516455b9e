/*
 * Plays the rocket syllable game from the outside, by touches and idle time, and judges it by the
 * entities in the shared contexts, the recorded sounds and what the camera sees. Opening the entry
 * starts a round, then the tests step time until a condition holds, with a limit, before they look
 * at anything. Durations are measured as differences of frame counts, at 60 frames to a second.
 * The contexts are shared by the whole process, so entities are looked up only after the game has
 * been opened. The view helpers turn world bounds into shares of the screen, which lets the same
 * checks serve several screen shapes.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/world/contexts/contexts.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/background.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/host/window.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scenes.h"
#include "games/rocket/tests/support/rocket_player.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/silhouettes.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using M = GameMatcher;

/// The rocket game, opened through the navigator as the learning path opens it.
class RocketPlayTest : public PlayTest {
protected:
    // Returns as soon as the rocket entity exists, which is earlier than the moment the letters
    // can be dragged; a test that plays at once must wait for CanPlay too. A failed assertion here
    // leaves only this function, and the calling test goes on.
    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("RocketSyllables");
        ASSERT_TRUE(StepUntil([] { return Game().rocketEntity() != nullptr; }, 20)) << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
};

TEST_F(RocketPlayTest, WrongMovesSeatNobodyTheHintShowsADragAndThePlayerWinsByTouch) {
    Open();
    RocketPlayer player;
    // Cleared after the opening, so that the count of refusals below covers the wrong moves alone.
    SoundHistory::Clear();
    player.MakeWrongMoves();
    EXPECT_EQ(RocketPlayer::Seated(), 0);
    EXPECT_EQ(SoundHistory::Count("IncorrectLetter"), 2) << "each refused drop flies back with the refusal sound";
    player.IdleForTheHint();
    player.SeatTheLetters();
    EXPECT_EQ(RocketPlayer::Silhouettes(), 0);
    Drive::AwaitWinMenu();
}

TEST_F(RocketPlayTest, TheRocketRisesFiveLettersComeInAndTheyAreDraggableOnlyOnceTheSilhouettesHaveFadedIn) {
    Open();
    GameEntity* rocket = Game().rocketEntity();
    const float size = Camera::Main()->orthographicSize;
    // The rocket may already have moved when Open returns, so the tolerance is 500 / 60 * 3 = 25
    // units: three frames at 500 units a second.
    EXPECT_NEAR(rocket->position().value.y, -2.5f * size, 500 / 60.f * 3) << "it starts below the view";
    LevelsEntity* level = Contexts::sharedInstance().levels.GetEntityWithLevelId(0);
    ASSERT_TRUE(level);
    const auto syllable = level->levelSyllable().value;
    ASSERT_GE(syllable.size(), 2u);
    const auto wrong = Game().GetEntities(M::IncorrectLetter);
    ASSERT_EQ(wrong.size(), 10u);
    // Ten letters that leave ten names in the set prove that no name came twice; a repeated one
    // would make the set smaller.
    std::set<std::string> names;
    for (const GameEntity* letter : wrong) {
        names.insert(letter->name().value);
        EXPECT_EQ(std::ranges::count(syllable, letter->name().value), 0) << letter->name().value;
    }
    EXPECT_EQ(names.size(), 10u) << "no wrong letter twice";
    for (const GameEntity* letter : Game().GetEntities(M::Letter)) EXPECT_TRUE(letter->hasHelmet());
    // Ten wrong letters exist, but only enough of them are dealt to fill five places beside the
    // syllable: with two right letters, three wrong ones.
    ASSERT_TRUE(StepUntil([] { return Game().GetEntities(M::LetterReadyToUse).size() == 5; }, 2))
        << "five letters are dealt their places";
    EXPECT_EQ(Game().GetEntities(AllOf(M::Letter, M::LetterReadyToUse).NoneOf(M::IncorrectLetter)).size(),
              syllable.size());
    // The flag goes up and then down, and both changes are awaited. Waiting only for it to be down
    // would succeed at once, while the rocket is still rising.
    ASSERT_TRUE(StepUntil([rocket] { return rocket->isReadyToDeploy(); }, 10)) << "the rocket deploys";
    EXPECT_TRUE(Game().GetEntities(AllOf(M::Letter, M::Interactable)).empty()) << "nothing to take while it deploys";
    ASSERT_TRUE(StepUntil([rocket] { return !rocket->isReadyToDeploy(); }, 10));
    EXPECT_NEAR(rocket->position().value.y, 175, 1) << "it stops at its deploy point";
    // Looked at in the very frame the deploy ends, before any further step, because the letters
    // become interactable only after the silhouettes' fade.
    EXPECT_TRUE(Game().GetEntities(AllOf(M::Letter, M::Interactable)).empty()) << "the silhouettes are still fading";
    ASSERT_TRUE(StepUntil(&RocketPlayer::CanPlay, 3));
    for (GameEntity* silhouette : Game().GetEntities(M::Silhouette)) {
        EXPECT_NEAR(silhouette->silhouetteBehaviour().value->GetMaterial()->GetColor().a, 0.67f, 0.02f);
    }
    EXPECT_EQ(Game().GetEntities(AllOf(M::Letter, M::Interactable, M::LevelLink)).size(), 5u);
}

TEST_F(RocketPlayTest, TheFullCapsuleIsReadLetterByLetterThenTheSyllableAndTheRocketFliesOffToTheWinOnce) {
    Open();
    ASSERT_TRUE(StepUntil(&RocketPlayer::CanPlay, 40));
    // Both counts are taken before play, since the dealt wrong letters are gone by the later
    // check. With a syllable of two, 3 of the 10 are dealt and 7 must remain.
    const int dealt = static_cast<int>(Game().GetEntities(AllOf(M::IncorrectLetter, M::LevelLink)).size());
    const int wrong = static_cast<int>(Game().GetEntities(M::IncorrectLetter).size());
    GameEntity* rocket = Game().rocketEntity();
    const auto syllable = Contexts::sharedInstance().levels.GetEntityWithLevelId(0)->levelSyllable().value;
    EXPECT_EQ(dealt, 5 - static_cast<int>(syllable.size()));
    std::string word;
    for (const std::string& letter : syllable) word += letter;
    // From here on the history holds the seating, the reading and the finale; the checks below all
    // draw on it.
    SoundHistory::Clear();
    RocketPlayer().SeatTheLetters();
    EXPECT_EQ(SoundHistory::Count("IncorrectLetter"), 0) << "a letter let go on its silhouette was refused";
    EXPECT_EQ(SoundHistory::Count("CorrectLetter"), static_cast<int>(syllable.size()));
    ASSERT_TRUE(StepUntil([rocket] { return rocket->isReadyToReadLetter(); }, 3));
    // Marks where the reading starts. A letter's name is also spoken when its silhouette accepts
    // it, so sounds from before this frame must not count as reading.
    const int readFrame = Time::FrameCount();
    // Holds for every hand that exists, and passes as well when there is none.
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) EXPECT_TRUE(hand->isHandHelperPause());
    EXPECT_TRUE(Game().GetEntities(AllOf(M::IncorrectLetter, M::Interactable)).empty());
    // The reading goes on during this wait; its sounds stay in the history and are examined after
    // the end has begun.
    StepSeconds(3.5f);
    EXPECT_EQ(static_cast<int>(Game().GetEntities(M::IncorrectLetter).size()), wrong - dealt)
        << "the wrong letters in play have fallen away";

    ASSERT_TRUE(StepUntil([rocket] { return rocket->isReadyToPlayLastFlightAnim(); }, 20)) << "the end begins";
    const int endFrame = Time::FrameCount();
    // The letters are voiced in their order, 0.75 s apart, and the syllable after them.
    std::vector<int> frames;
    // Takes for each letter the first matching sound since the reading began. A clip matches by
    // its whole name or by a part set off with an underscore: for "a", the names "a", "a_1" and
    // "x_a" all fit, while "ab" does not. A letter without a match adds no frame, which the size
    // check then reveals.
    for (const std::string& letter : syllable) {
        for (const PlayedSound& sound : SoundHistory::Played()) {
            if (sound.frame < readFrame) continue;
            if (sound.clip == letter || sound.clip.starts_with(letter + "_") || sound.clip.ends_with("_" + letter)) {
                frames.push_back(sound.frame);
                break;
            }
        }
    }
    ASSERT_EQ(frames.size(), syllable.size()) << "every letter is read";
    // 0.75 s at 60 frames a second is 45 frames, with three frames of slack either way. A reading
    // out of order would give a negative difference and fail.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 45, 3) << i;
    EXPECT_GE(SoundHistory::Count(word), 1) << "and the syllable " << word;

    StepSeconds(0.5f);
    EXPECT_TRUE(Older::Audio::FindSound("win_bubbles")) << "the finale's sounds are not cut";
    // One number picks both the sound and the picture of the finale: scenario 2 means the sound
    // "Rocket_final_2" and the child at index 2. Numbers start at 1, so the child at index 0 is
    // not a scenario.
    const int scenario = rocket->rocketCabinBehaviour().value->numOfCutscene();
    EXPECT_GE(scenario, 1);
    EXPECT_TRUE(Older::Audio::FindSound("Rocket_final_" + std::to_string(scenario)));
    EXPECT_TRUE(rocket->rocketCabinBehaviour()
                    .value->GetSceneObject()
                    ->transform->GetChild(scenario)
                    ->sceneObject->ActiveSelf());
    // The half second stepped above counts towards the 8 s, as the time runs from endFrame. Were
    // the flag already down here, the wait would end at once and the duration check would fail.
    ASSERT_TRUE(StepUntil([rocket] { return !rocket->isReadyToGoToMenu(); }, 9));
    EXPECT_NEAR((Time::FrameCount() - endFrame) / 60.f, 8, 0.1f) << "the game is won 8 s into the finale";
    Drive::AwaitWinMenu();
}

TEST_F(RocketPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    // After leaving, both contexts must be empty, because the background's entities live apart
    // from the game's. The way back waits until letters can be dragged, which the full round after
    // this call relies on.
    LeaveAtEachMoment({.moments = {0.2f, 6.f},
                       .gone =
                           [](float after) {
                               EXPECT_EQ(Game().Count(), 0) << "after " << after << " s";
                               EXPECT_EQ(Contexts::sharedInstance().background.Count(), 0) << "and space is gone";
                           },
                       .back =
                           [] {
                               Drive::OpenEntry("RocketSyllables");
                               Drive::Await("the game", &RocketPlayer::CanPlay, 40);
                           }});
    RocketPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(RocketPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    // A fixed seed keeps the random run repeatable.
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    // A lower bound on the touches, so that a run which hardly touched anything cannot pass for a
    // sturdy game.
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(RocketPlayTest, TheGameRoomOffersTheGameUnderItsBadgeAndItIsWonFromThere) {
    Drive::Start();
    // The space at the start of the first name is part of the string; keep it.
    OpenFromTheGameRoom(" Holder_RocketSyllables", "_corvask#Rockets");
    ASSERT_TRUE(StepUntil(&RocketPlayer::CanPlay, 40));
    RocketPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(30);
}

/// Whether a hint hand is drawn where the camera sees it: its picture shown, inside the view and within its depth.
bool HandDrawnInView() {
    // Without a camera every hand is skipped and the answer is false.
    const Ref<Camera> camera = Camera::Main();
    for (const GameEntity* hand : Contexts::sharedInstance().game.GetEntities(M::HandHelperBehaviour)) {
        const Ref<SpriteRenderer> sprite =
            hand->handHelperBehaviour().value->GetTransform()->GetComponentInChildren<SpriteRenderer>();
        if (!camera || !sprite || !sprite->IsActiveAndEnabled()) continue;
        // Only the centre of the picture is tested, so a hand partly over the edge still counts as
        // seen. In the view x and y run from 0 to 1, and z is compared with the clip planes.
        const Vector3 at = camera->WorldToViewportPoint(sprite->WorldBounds().center);
        if (at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1 && at.z > camera->nearClipPlane && at.z < camera->farClipPlane)
            return true;
    }
    return false;
}

// A child who touches nothing is shown the way 10 s after the start and again about 10 s after each hint, at every
// shape of screen.
TEST_F(RocketPlayTest, AnIdleChildIsShownTheHandAtEveryShapeOfScreen) {
    // Each shape gets a newly opened game, and its clock starts when Open returns.
    for (const Vector2Int size :
         {Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}, Vector2Int{1080, 1920}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Open({.size = size});
        const int start = Time::FrameCount();
        ASSERT_TRUE(StepUntil(&HandDrawnInView, 11)) << "no hand came";
        EXPECT_NEAR((Time::FrameCount() - start) / 60.f, 10, 0.5f);
        ASSERT_TRUE(StepUntil([] { return !HandDrawnInView(); }, 5)) << "the hand stayed";
        const int gone = Time::FrameCount();
        ASSERT_TRUE(StepUntil(&HandDrawnInView, 10)) << "no second hand came";
        // Counted from the hand's disappearance, not from its arrival: about 3 s of showing and 7
        // s without it make up the 10 s between hints.
        EXPECT_NEAR((Time::FrameCount() - gone) / 60.f, 7, 0.5f);
    }
}

/// Where a floating right letter lies in the view, as shares of its width and height from the bottom left: its
/// whole picture, and the collider that a finger takes it by.
struct LetterInView {
    std::string name;
    Vector2 min, max;
    Vector2 bodyMin, bodyMax;
};

// Gathers the right letters of the level that still wear a helmet and are not disabled. The list
// is empty when there is no camera, and a letter without an object or a box collider is left out,
// so callers must check for an empty result.
std::vector<LetterInView> FloatingRightLetters() {
    const Ref<Camera> camera = Camera::Main();
    std::vector<LetterInView> letters;
    if (!camera) return letters;
    // Projects two opposite corners and sorts them on each axis, so that from is the lower left
    // even if the projection swaps them.
    const auto inView = [&camera](Vector3 min, Vector3 max, Vector2& from, Vector2& to) {
        const Vector3 a = camera->WorldToViewportPoint(min);
        const Vector3 b = camera->WorldToViewportPoint(max);
        from = {std::min(a.x, b.x), std::min(a.y, b.y)};
        to = {std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    for (const GameEntity* letter : Contexts::sharedInstance().game.GetEntities(
             AllOf(M::Letter, M::LevelLink, M::Helmet, M::LetterBehaviour).NoneOf(M::IncorrectLetter, M::Disabled))) {
        const Ref<SceneObject> object = letter->letterBehaviour().value->GetSceneObject();
        const Ref<BoxCollider> box = object ? object->GetComponent<BoxCollider>() : Ref<BoxCollider>();
        if (!box) continue;
        LetterInView seen{.name = letter->name().value};
        inView(box->WorldBounds().Min(), box->WorldBounds().Max(), seen.bodyMin, seen.bodyMax);
        // Starts from the collider's box and grows with each shown renderer, so the whole picture
        // always contains the body. Hidden renderers are skipped, as they would widen it with
        // something nobody sees.
        Vector3 min = box->WorldBounds().Min();
        Vector3 max = box->WorldBounds().Max();
        for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
            if (!renderer->IsActiveAndEnabled()) continue;
            const Bounds bounds = renderer->WorldBounds();
            min = Vector3::Min(min, bounds.Min());
            max = Vector3::Max(max, bounds.Max());
        }
        inView(min, max, seen.min, seen.max);
        letters.push_back(seen);
    }
    return letters;
}

/// The letters that the child is to drag float whole within the view and apart from each other, from when they can
/// be taken on, at every shape of screen.
class RocketLettersInViewTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(RocketLettersInViewTest, TheRightLettersFloatWholeInViewAndApart) {
    const auto& [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::OpenEntry("RocketSyllables");
    ASSERT_TRUE(StepUntil(&RocketPlayer::CanPlay, 40));
    // 80 samples, 0.25 s apart, follow the drifting letters for 20 s.
    for (int sample = 0; sample < 80; ++sample) {
        const std::vector<LetterInView> letters = FloatingRightLetters();
        // With no letters the loops below would check nothing and pass.
        ASSERT_FALSE(letters.empty());
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const LetterInView& a = letters[i];
            EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= 1 && a.max.y <= 1)
                << a.name << " is cut by the edge after " << sample * 0.25f << " s: (" << a.min.x << ", " << a.min.y
                << ") to (" << a.max.x << ", " << a.max.y << ")";
            for (std::size_t j = i + 1; j < letters.size(); ++j) {
                const LetterInView& b = letters[j];
                // On each axis the gap is the larger near edge minus the smaller far edge,
                // negative when the two overlap there. Being apart on one axis is enough, hence
                // the larger of the two. Bodies at x 0.1 to 0.2 and 0.3 to 0.4, both at y 0.4 to
                // 0.6, give 0.1 and -0.2, so the gap is 0.1.
                const float gap = std::max(std::max(a.bodyMin.x, b.bodyMin.x) - std::min(a.bodyMax.x, b.bodyMax.x),
                                           std::max(a.bodyMin.y, b.bodyMin.y) - std::min(a.bodyMax.y, b.bodyMax.y));
                EXPECT_GT(gap, 0) << a.name << " and " << b.name << " overlap by " << -gap << " of the view after "
                                  << sample * 0.25f << " s";
            }
        }
        // The checks above do not stop the test, so all faults of one sample are reported;
        // stopping here spares the same report from the samples after it.
        if (HasFailure()) break;
        StepSeconds(0.25f);
    }
}

// Four shapes with seeds 1 to 10, the end of the range being left out, make 40 runs. The order of
// the two generators must match the tuple of size and seed.
INSTANTIATE_TEST_SUITE_P(Screens, RocketLettersInViewTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}, Window::ScreenShape({1080, 1920})),
                                          testing::Range(1, 11)));

/// Through the driver, at each shape of screen and on several seeds; the syllable games play English syllables.
class RocketEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

// Has no checks of its own: the whole round is left to PlayEntry.
TEST_P(RocketEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("RocketSyllables");
}

// Three shapes with two seeds make six full rounds.
INSTANTIATE_TEST_SUITE_P(Screens, RocketEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7)));

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
