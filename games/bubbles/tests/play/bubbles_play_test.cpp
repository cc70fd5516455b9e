#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/app.h"
#include "app/core/language/palette.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/ui/app_ui.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/game.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "games/bubbles/behaviours.h"
#include "games/bubbles/bootstrap.h"
#include "games/bubbles/components.h"
#include "games/bubbles/cutscene.h"
#include "games/bubbles/tests/support/bubbles_player.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "tools/drive/monkey.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

using M = GameMatcher;

/// Counts the wins that the game reports, and passes them on to the win menu.
class CountingWinMenu final : public IYouWinMenu {
public:
    // Records before forwarding, so a win is counted whatever the real menu then does with it.
    void ShowMenu(YouWinShowSource source, float delay) override {
        shown.push_back(delay);
        inner->ShowMenu(source, delay);
    }
    void NextButtonClicked() override { inner->NextButtonClicked(); }
    void ReloadButtonClicked() override { inner->ReloadButtonClicked(); }
    void HomeButtonClicked() override { inner->HomeButtonClicked(); }
    void SetBusy(bool value) override { inner->SetBusy(value); }

    // Not owned. It is null until the slot is first called, and each call sets it again before
    // handing this object out, so the methods forward without a null check.
    IYouWinMenu* inner = nullptr;
    // One delay per ShowMenu call, in order. The size is therefore the number of wins, and
    // comparing with {0} checks both that there was one win and that it asked for no delay.
    std::vector<float> shown;
};

/// The bubbles game, opened through the navigator as the learning path opens it.
class BubblesPlayTest : public PlayTest {
protected:
    // The replacement in the slot captures this fixture, so it must be taken out before the
    // fixture dies. An empty original_ means that CountWins never ran and the slot was not
    // touched.
    ~BubblesPlayTest() override {
        if (original_) AppUI::Slot().YouWin = original_;
    }

    // Starts the driver afresh and waits until the game accepts play. A failed ASSERT leaves only
    // this function, not the test that called it, so the test's own checks still run afterwards.
    static void Open(std::string_view entry = "SmartWriting:a=BUBBLE", std::string_view element = "S",
                     Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open(entry, element);
        ASSERT_TRUE(StepUntil(&BubblesPlayer::CanPlay, 20)) << "the game did not open";
    }

    /// From now on every reported win is counted.
    void CountWins() {
        // Saved before the slot is overwritten. Call this at most once in a test: a second call
        // would save the counting function as the original, and it would then call itself without
        // end.
        original_ = AppUI::Slot().YouWin;
        AppUI::Slot().YouWin = [this]() -> IYouWinMenu& {
            // The real menu is looked up on every call rather than once, so a menu that changes
            // between scenes is still the one that gets the call.
            wins_.inner = &original_();
            return wins_;
        };
    }

    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
    // Takes the first match without a check, so a jar must exist: call it only once the game can
    // be played.
    static GameEntity* Bucket() { return Game().GetEntities(AllOf(M::Bucket, M::BucketFillAmount)).front(); }
    static std::string Mode() { return Game().gameSettingsEntity()->currentMode().value; }

    /// Touches a letter of that kind once one is in reach; gives its name, or none if none came.
    static std::string Touch(bool right) {
        // EXPECT and not ASSERT, because a fatal check needs a function that returns void. The
        // letter is then looked up again, and a null gives the empty name that callers assert
        // against.
        EXPECT_TRUE(StepUntil([right] { return BubblesPlayer::Reachable(right) != nullptr; }, 30));
        GameEntity* letter = BubblesPlayer::Reachable(right);
        if (!letter) return {};
        // Cleared right before the tap, so that a test can demand an exact count of the sounds
        // that the tap causes. The name is copied first too, as the letter may be gone after the
        // touch.
        SoundHistory::Clear();
        const std::string name = letter->name().value;
        Fingers::Tap(letter->transformReplacer().value->GetTransform()->sceneObject);
        return name;
    }

    CountingWinMenu wins_;
    // The slot's function from before CountWins; empty as long as nothing was replaced.
    std::function<IYouWinMenu&()> original_;
};

TEST_F(BubblesPlayTest, TheLetterIsShownLargeAndNamedAtTwoSecondsAndTheJarShowsItInItsColour) {
    // Cleared before opening, not after it, so that a letter named too early, while the game is
    // still loading, would be caught by the zero count below.
    SoundHistory::Clear();
    Open();
    const Color colour = App::Palette()["S"];
    EXPECT_EQ(Game().gameSettingsEntity()->currentLetter().value, "S");
    const auto starts = Game().GetEntities(AllOf(M::StartLetter, M::TransformReplacer));
    ASSERT_EQ(starts.size(), 1u);
    // The transform is held on its own because the last check reads its scale after the
    // StartLetter entity has gone.
    const Ref<Transform> start = starts.front()->transformReplacer().value->GetTransform();
    EXPECT_EQ(start->LocalScale().x, 0) << "hidden until its time";
    EXPECT_EQ(SoundHistory::Count("S"), 0);
    ASSERT_TRUE(StepUntil([] { return SoundHistory::Count("S") > 0; }, 3));
    EXPECT_NEAR(Time::SinceSceneLoad(), 2, 0.3f);
    // The name is heard as the letter starts to grow, so its size is read a little later, when it
    // must have passed its normal scale of 1.
    StepSeconds(0.6f);
    EXPECT_GT(start->LocalScale().x, 1) << "shown large as it is named";
    const auto startRenderer = start->GetChild(0)->GetComponent<MeshRenderer>();
    EXPECT_EQ(startRenderer->SharedMaterial()->GetColor(), colour);

    // The jar's board shows the letter, in its colour, and the jar's paint takes the colour too.
    const Ref<SceneObject> jar = Bucket()->transformReplacer().value->GetTransform()->sceneObject;
    const Ref<SceneObject> board = ToolKit::SceneObjectExtensions::FindChild(jar, "Letter_Container");
    ASSERT_TRUE(board);
    ASSERT_EQ(board->transform->ChildCount(), 1);
    const Ref<Transform> shown = board->transform->GetChild(0);
    // Only the start of the name is compared, so the object may carry a suffix after the letter.
    EXPECT_TRUE(shown->sceneObject->name.starts_with("S")) << shown->sceneObject->name;
    EXPECT_EQ(shown->GetChild(0)->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(), colour);
    const Ref<SceneObject> paint = ToolKit::SceneObjectExtensions::FindChild(jar, "PAINT2_SCALE");
    EXPECT_EQ(paint->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(), colour);
    // The big letter goes once its clip has played, and is not touched again.
    ASSERT_TRUE(StepUntil([] { return Count(M::StartLetter) == 0; }, 6));
    EXPECT_EQ(start->LocalScale().x, 0);
}

TEST_F(BubblesPlayTest, EachEnvironmentPlaysItsModeAndWithoutOneTheModesTakeTurns) {
    Open("SmartWriting:a=BUBBLE");
    EXPECT_EQ(Mode(), "isSoapBubbleMode");
    ASSERT_TRUE(StepUntil([] { return Count(AllOf(M::SoapBubble, M::TransformReplacer)) > 0; }, 4));
    EXPECT_NEAR(Time::SinceSceneLoad(), 3, 0.2f) << "the first bubble";
    // Drive::Open and not Open: the second game follows the first in the same run, without a new
    // Drive::Start.
    Drive::Open("SmartWriting:a=SMUDGE", "S");
    ASSERT_TRUE(StepUntil(&BubblesPlayer::CanPlay, 20));
    EXPECT_EQ(Mode(), "isCloudMode");
    EXPECT_EQ(Count(AllOf(M::Cloud, M::PendulumMove)), 1);
    // Without an environment: soap, balloons, the cloud, jellies, and soap again.
    std::vector<std::string> modes;
    // Five games for four modes, so that the fifth shows the turn coming round. The two games
    // above had an environment of their own, and the list still begins with soap, so they must not
    // have moved the turn on.
    for (int game = 0; game < 5; ++game) {
        Drive::Open("SmartWriting", "S");
        ASSERT_TRUE(StepUntil(&BubblesPlayer::CanPlay, 20));
        modes.push_back(Mode());
    }
    EXPECT_THAT(modes, testing::ElementsAre("isSoapBubbleMode", "isBalloonMode", "isCloudMode", "isJellyMode",
                                            "isSoapBubbleMode"));
}

TEST_F(BubblesPlayTest, TheFirstLetterIsRightAndNeverThreeRightOrWrongFollowOneAnother) {
    Open("SmartWriting:a=SMUDGE");
    std::vector<bool> right;
    std::vector<GameEntity*> seen;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterFromCloud))) {
                // A letter stays in the group for many steps, so it is noted only when first seen.
                // This keeps the kinds in the order in which the letters came.
                if (std::ranges::find(seen, letter) != seen.end()) continue;
                seen.push_back(letter);
                right.push_back(letter->isThisLevelLetter());
            }
            return right.size() >= 12;
        },
        40));
    EXPECT_TRUE(right.front());
    // Each letter from the third on is compared with the two before it. Right, right, wrong passes
    // at index 2; right, right, right fails there. The twelve letters awaited above give ten such
    // comparisons.
    for (std::size_t i = 2; i < right.size(); ++i) {
        EXPECT_FALSE(right[i] == right[i - 1] && right[i] == right[i - 2]) << "three alike ending at " << i;
    }
}

TEST_F(BubblesPlayTest, JelliesHopInTwoWaysThatAlternateAndNeverMoreThanFiveAtOnce) {
    SoundHistory::Clear();
    Open("SmartWriting:a=JELLY");
    // Kept to compare with the next game, since the way of hopping belongs to the whole game and
    // not to a single jelly.
    const bool secondKind = Game().gameSettingsEntity()->isSecondTypeOfJump();
    int most = 0;
    for (float waited = 0; waited < 25; waited += Time::kStep) {
        Step();
        // The count is taken after every step, because a sixth letter might be there only briefly.
        // The peak must be exactly 5: a peak of 4 fails as much as one of 6, so the field must
        // also fill up.
        most = std::max(most, Count(M::LetterFromJelly));
    }
    EXPECT_EQ(most, 5);
    EXPECT_GT(SoundHistory::Count("Kick"), 0) << "a bounce is heard";
    Drive::Open("SmartWriting:a=JELLY", "S");
    ASSERT_TRUE(StepUntil(&BubblesPlayer::CanPlay, 20));
    EXPECT_NE(Game().gameSettingsEntity()->isSecondTypeOfJump(), secondKind);
    // A jelly must be there first, otherwise the count below would be zero for either kind and
    // prove nothing.
    ASSERT_TRUE(StepUntil([] { return Count(AllOf(M::Jelly, M::TransformReplacer)) > 0; }, 6));
    // Compares two truths. If the first game used the second kind, no jelly may carry it now; if
    // it did not, at least one must.
    EXPECT_EQ(Count(AllOf(M::Jelly, M::SecondTypeOfJump)) > 0, !secondKind);
}

TEST_F(BubblesPlayTest, ARightTapNamesTheLetterAndItsDropFallsCrawlsAndJumpsIntoTheJar) {
    Open("SmartWriting:a=BALLOON");
    ASSERT_FALSE(Touch(true).empty());
    // Two steps, not two seconds: enough for the tap to be handled, while the drop is still at the
    // start of its way.
    Step(2);
    EXPECT_EQ(SoundHistory::Count("S"), 1) << "its name";
    EXPECT_GT(SoundHistory::Count("VEDRO_PERS_STARING"), 0) << "the jar looks";
    EXPECT_GT(SoundHistory::Count("KLYAKSA_PERS_APPEARANCE"), 0);
    ASSERT_EQ(Count(M::Blob), 1);
    // Held as a Ref so that it turns false once the entity is destroyed, which is how the last
    // check sees the drop go.
    const Ref<GameEntity> drop = Game().GetEntities(M::Blob).front();
    // A drop takes one of two ways: it falls, lands and crawls, or heads for the jar directly. The
    // landing and its sound are awaited only for the first; both ways end in the jump.
    const bool crawls = drop->isBlobFalling();
    EXPECT_TRUE(crawls || drop->isBlobForceGoToBucket());
    if (crawls) {
        ASSERT_TRUE(StepUntil([&] { return drop->isBlobGoToBucket(); }, 6));
        EXPECT_GT(SoundHistory::Count("KLYAKSA_PERS_IMPACT"), 0);
    }
    ASSERT_TRUE(StepUntil([&] { return drop->isBlobJumpingToBucket(); }, 10));
    EXPECT_GT(SoundHistory::Count("KLYAKSA_CONTROL_JUMP"), 0);
    ASSERT_TRUE(StepUntil([] { return BubblesPlayer::Drops() == 1; }, 3));
    EXPECT_GT(SoundHistory::Count("VEDRO_PERS_JOY"), 0);
    ASSERT_TRUE(StepUntil([&] { return !drop; }, 3)) << "the drop goes once it is in";
}

TEST_F(BubblesPlayTest, AWrongTapBurstsTheBubbleAndTheJarHoldsItsBoardUp) {
    Open();
    const std::string name = Touch(false);
    ASSERT_FALSE(name.empty());
    Step(2);
    EXPECT_EQ(SoundHistory::Count(name), 1);
    EXPECT_GT(SoundHistory::Count("VEDRO_PERS_DENIAL"), 0);
    EXPECT_EQ(Count(M::Blob), 0);
    // Each remaining bubble must hold one letter. With three bubbles left there must be three such
    // letters; a fourth would be one left behind by the burst.
    EXPECT_EQ(Count(AllOf(M::Letter, M::ParentHandler)), Count(M::SoapBubble)) << "gone with its bubble";
    EXPECT_EQ(BubblesPlayer::Drops(), 0);
    // The burst pops and goes; the jar holds its board up meanwhile.
    EXPECT_GT(SoundHistory::Count("BubblePop"), 0);
    const Ref<SceneObject> jar = Bucket()->transformReplacer().value->GetTransform()->sceneObject;
    const Ref<Animator> animator = jar->GetComponentInChildren<Animator>();
    // The state is awaited rather than read at once, as the animator may need some steps to reach
    // it.
    ASSERT_TRUE(StepUntil([&] { return animator->CurrentState(0).IsName("SHOW_BOARD"); }, 1));
    ASSERT_TRUE(StepUntil([] { return Count(M::BubbleExplosion) == 0; }, 2));
}

TEST_F(BubblesPlayTest, WithoutATouchTheHandPointsAtARightLetterFirstAfterTwoSeconds) {
    Open();
    // Untouched since the start, the hand sleeps two seconds and then points at the first right letter that has
    // floated into its part of the screen, which keeps a margin from the edges.
    ASSERT_TRUE(StepUntil(
        [] { return Time::SinceSceneLoad() >= 2 && Count(AllOf(M::ThisLevelLetter, M::HHElementOnScreen)) > 0; }, 12));
    // Timing starts when a right letter is in view, not at scene load, because how long a letter
    // takes to float in varies from game to game.
    const float inView = Time::Now();
    ASSERT_TRUE(StepUntil([] { return BubblesPlayer::PointedAt() != nullptr; }, 4));
    EXPECT_GT(Time::SinceSceneLoad(), 2);
    EXPECT_LT(Time::Now() - inView, 2);
    EXPECT_TRUE(BubblesPlayer::PointedAt()->isThisLevelLetter());
    // A touch sends it away; it comes back after the child has let it be.
    Fingers::Tap(Vector2(5, 5));
    // The hand must be seen to leave before its return is timed; otherwise the hand still showing
    // would count as having come back at once.
    ASSERT_TRUE(StepUntil([] { return BubblesPlayer::PointedAt() == nullptr; }, 3));
    const float touched = Time::Now();
    ASSERT_TRUE(StepUntil([] { return BubblesPlayer::PointedAt() != nullptr; }, 15));
    EXPECT_GT(Time::Now() - touched, 1.5f);
}

TEST_F(BubblesPlayTest, TheFifthDropClearsTheFieldAndSendsSeventeenLettersUpOnce) {
    Open("SmartWriting:a=BUBBLE");
    SoundHistory::Clear();
    BubblesPlayer().FillTheJar();
    // The letters of the firework are Letter entities as well, so they are left out; only those of
    // play must be gone.
    EXPECT_EQ(Count(AllOf(M::Letter).NoneOf(M::ExplosionLetter)), 0) << "every letter has burst";
    EXPECT_EQ(Count(M::SoapBubble), 0);
    EXPECT_EQ(Count(M::NumberCharacter), 1);
    EXPECT_EQ(Count(AllOf(M::Bucket, M::BucketOnScreen)), 1);
    int sent = 0;
    // Each launch plays one of three sounds, so only their sum is fixed: 6, 5 and 6 would do as
    // well as any other split that makes 17.
    for (int sound = 1; sound <= 3; ++sound) sent += SoundHistory::Count("Figure_explosion_" + std::to_string(sound));
    EXPECT_EQ(sent, 17);
    // The bursts are counted only after the last firework letter has gone, when each of the 17 has
    // had its sound.
    ASSERT_TRUE(StepUntil([] { return Count(M::ExplosionLetter) == 0; }, 3));
    EXPECT_EQ(SoundHistory::Count("FireworkExplosion1"), 17);
    EXPECT_EQ(Count(M::ExplosionSpawner), 0);
}

TEST_F(BubblesPlayTest, TheTracedLetterDrainsThePaintAndItsClosingSceneWinsOnceAboutTwelveSecondsLater) {
    Open("SmartWriting:a=SMUDGE");
    // Put in place before the jar is filled, so that a win reported too early, before the tracing,
    // would be counted as well.
    CountWins();
    BubblesPlayer player;
    player.FillTheJar();
    ASSERT_TRUE(StepUntil(&BubblesPlayer::Tracing, 12));
    const Ref<SceneObject> jar = Bucket()->transformReplacer().value->GetTransform()->sceneObject;
    const Ref<Transform> paint = ToolKit::SceneObjectExtensions::FindChild(jar, "PAINT2_SCALE")->transform;
    StepSeconds(0.5f);
    EXPECT_NEAR(paint->LocalScale().y, 1.6f, 0.05f) << "full before the first stroke";
    // Cleared before tracing, so that the next "S" heard is the letter introducing itself and not
    // its name from earlier in the game.
    SoundHistory::Clear();
    player.TraceTheLetter();
    const float traced = Time::Now();
    EXPECT_LT(paint->LocalScale().y, 0.2f) << "drained by the strokes";
    const Ref<DrawableCharacterCutsceneBehaviour> cutscene = FindObjectOfType<DrawableCharacterCutsceneBehaviour>();
    EXPECT_EQ(cutscene->DrawingProgress(), 1);
    ASSERT_TRUE(cutscene->letter);
    ASSERT_TRUE(StepUntil([] { return SoundHistory::Count("S") > 0; }, 3)) << "the letter introduces itself";
    EXPECT_NEAR(Time::Now() - traced, 1.95f, 0.2f);
    ASSERT_TRUE(StepUntil([&] { return cutscene->IsFinished(); }, 14));
    // Measured from the end of tracing, like the introduction above: the letter speaks at about
    // 1.95 seconds and the scene is over at about 11.6.
    EXPECT_NEAR(Time::Now() - traced, 11.6f, 0.3f);
    ASSERT_EQ(wins_.shown.size(), 1u);
    EXPECT_EQ(wins_.shown.front(), 0);
    Drive::AwaitWinMenu(5);
    // Steps on after the menu is up, so that a second report of the same win would show in the
    // count.
    StepSeconds(2);
    EXPECT_EQ(wins_.shown.size(), 1u);
}

// Syllables, words and numbers are not traced: their game is won two seconds after the firework.
TEST_F(BubblesPlayTest, AGameOfWordsEndsTwoSecondsAfterTheFireworkWithoutTracing) {
    Drive::Start();
    // The parameters name the selection scene as the one the game is entered from, so that scene
    // is awaited before they are used.
    Drive::AwaitScene("SelectionScene");
    const auto parameters = std::make_shared<CustomMinigameSceneParameters>(
        SceneName::SmartWriting, "SmartWriting", SceneName::SelectionScene, QuorvaneSceneLaunchSource::HeadMenu);
    auto designer = std::make_shared<LettersMinigameDesigner>();
    // This setting makes it a game of words. It is passed in a designer because the game is opened
    // here by parameters, not by an entry and a letter.
    designer->LearningType = SceneLearningType::Words;
    parameters->Designer = designer;
    Drive::Open(parameters);
    ASSERT_TRUE(StepUntil(&BubblesPlayer::CanPlay, 20)) << "the game did not open";
    CountWins();
    BubblesPlayer player;
    player.PlayToTheEnd();
    const float fired = Time::Now();
    EXPECT_FALSE(BubblesPlayer::Tracing());
    ASSERT_TRUE(StepUntil([this] { return !wins_.shown.empty(); }, 4));
    EXPECT_NEAR(Time::Now() - fired, 2, 0.1f);
    // The delay handed to the menu is zero, so the two seconds pass in the game before the win is
    // reported and are not left to the menu.
    EXPECT_EQ(wins_.shown, std::vector<float>{0});
    Drive::AwaitWinMenu(5);
    StepSeconds(2);
    EXPECT_EQ(wins_.shown.size(), 1u);
}

/// The scene of the game with its bootstrap replaced, as it loads, by one that plays a single phase.
template <class Phase>
class BubblesPhaseTest : public BubblesPlayTest {
protected:
    BubblesPhaseTest() {
        // Subscribed in the constructor, so it is in place before the test body opens the game. It
        // runs on every scene load and acts only on the bubbles scene.
        loaded_ = Scenes::Loaded().Add(Owner::RunLong(), [](const Scene& scene, LoadMode) {
            if (scene.name != "_MiniGames#BubblesEcs") return;
            const Ref<BubbleGameBootstrap> whole = FindObjectOfType<BubbleGameBootstrap>(true);
            // The phases are bootstraps themselves, so the search can find one that is already the
            // wanted phase; that one is left alone.
            if (!whole || dynamic_cast<Phase*>(whole.Get())) return;
            // The holder and the drawing are read from the old bootstrap before it is destroyed,
            // as they cannot be reached through it afterwards.
            const Ref<SceneObject> holder = whole->sceneObject;
            const Ref<DrawableCharacterCutsceneBehaviour> cutscene = whole->drawingWithCutscene;
            // Destroyed at once, so that the whole game's bootstrap and the single phase never
            // stand side by side on the holder.
            DestroyImmediate(whole.Get());
            holder->AddComponent<Phase>()->drawingWithCutscene = cutscene;
        });
    }
    // Without this the swap would stay subscribed, and later tests that open the scene would get a
    // single phase instead of the whole game.
    ~BubblesPhaseTest() override { Scenes::Loaded().Remove(loaded_); }

    static Ref<DrawableCharacterCutsceneBehaviour> Cutscene() {
        return FindObjectOfType<DrawableCharacterCutsceneBehaviour>();
    }

private:
    SubscriptionId loaded_ = 0;
};

using BubblesFirstPhaseTest = BubblesPhaseTest<BubbleGameBootstrapFirstPhase>;
using BubblesSecondPhaseTest = BubblesPhaseTest<BubbleGameBootstrapSecondPhase>;

TEST_F(BubblesFirstPhaseTest, TheBubblePhaseAloneEndsWithTheWinTwoSecondsAfterTheFireworkEvenForALetter) {
    Open("SmartWriting:a=BUBBLE");
    // Shows that the swap took place; without it the checks below would be judging the whole game.
    ASSERT_TRUE(FindObjectOfType<BubbleGameBootstrapFirstPhase>());
    EXPECT_TRUE(FindObjectOfType<FinishGameAfterFirstPhase>()) << "the plain finish is the end";
    CountWins();
    BubblesPlayer().FillTheJar();
    const float fired = Time::Now();
    ASSERT_TRUE(StepUntil([this] { return !wins_.shown.empty(); }, 4));
    EXPECT_NEAR(Time::Now() - fired, 2, 0.1f);
    EXPECT_FALSE(Cutscene()->IsDrawingStarted()) << "a letter, and still no tracing";
    Drive::AwaitWinMenu(5);
    StepSeconds(2);
    EXPECT_EQ(wins_.shown, std::vector<float>{0});
}

TEST_F(BubblesSecondPhaseTest, TheDrawingAloneStartsAtOnceWithoutBubblesOrJarAndIsWonOnce) {
    // Open is not used here, because it waits for the bubbles to be playable, and this phase has
    // none. The start of tracing is the sign that it is ready.
    Drive::Start();
    Drive::Open("SmartWriting:a=BUBBLE", "S");
    ASSERT_TRUE(StepUntil(&BubblesPlayer::Tracing, 20)) << "the tracing did not start";
    const Ref<DrawableCharacterCutsceneBehaviour> cutscene = Cutscene();
    EXPECT_FALSE(cutscene->IsCutsceneStarted());
    const Vector3 container = cutscene->drawingParent->transform->LocalPosition();
    EXPECT_NEAR(container.x, 0, 0.01f);
    EXPECT_NEAR(container.y, -50, 0.01f);
    CountWins();
    // In the whole game the first bubble comes about three seconds after loading, so eight seconds
    // without any letter show that none will come.
    StepSeconds(8);
    EXPECT_EQ(Count(M::GameSettings), 0);
    EXPECT_EQ(Count(M::Bucket), 0);
    EXPECT_EQ(Count(M::Letter), 0) << "no bubbles come";
    EXPECT_LT(cutscene->DrawingProgress(), 0.01f) << "untouched, nothing is traced";
    BubblesPlayer().TraceTheLetter();
    const float traced = Time::Now();
    ASSERT_TRUE(StepUntil([&] { return cutscene->IsFinished(); }, 14));
    EXPECT_NEAR(Time::Now() - traced, 11.6f, 0.3f);
    Drive::AwaitWinMenu(5);
    StepSeconds(2);
    EXPECT_EQ(wins_.shown, std::vector<float>{0});
}

TEST_F(BubblesPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    LeaveAtEachMoment({.moments = {0.2f, 3.5f, 9.f, -1.f},
                       .playOut =
                           [] {
                               BubblesPlayer().FillTheJar();
                               StepSeconds(1);
                           },
                       .away = "Pairs:a=BOX",
                       .awayElement = "S",
                       .stay = 8,
                       .gone =
                           [](float after) {
                               // The context is a shared instance and does not belong to a scene,
                               // so entities that were not cleaned up would still be found here,
                               // inside the other game.
                               EXPECT_EQ(Game().GetEntities(M::GameSettings).size(), 0u) << "after " << after << " s";
                               EXPECT_EQ(Game().GetEntities(M::Letter).size(), 0u);
                           },
                       .back =
                           [] {
                               // Comes back with another environment and another letter than the
                               // first game had, so nothing kept from that one would fit.
                               Drive::Open("SmartWriting:a=SMUDGE", "A");
                               Drive::Await("the game", &BubblesPlayer::CanPlay, 20);
                           }});
    BubblesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

TEST_F(BubblesPlayTest, ReloadStartsTheGameAfreshWithAnEmptyJar) {
    Open();
    ASSERT_FALSE(Touch(true).empty());
    // One drop must be in the jar before the reload, otherwise finding it empty afterwards would
    // prove nothing.
    ASSERT_TRUE(StepUntil([] { return BubblesPlayer::Drops() == 1; }, 12));
    AwaitReload(AskForReload(), [] { return BubblesPlayer::CanPlay(); }, 20);
    EXPECT_EQ(BubblesPlayer::Drops(), 0);
    EXPECT_EQ(Count(M::Blob), 0);
    BubblesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

TEST_F(BubblesPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    for (const int seed : {2, 9}) {
        // Open starts the driver anew for each seed and Drive::Finish closes that run below, so
        // the two rounds are judged separately. The same seed goes to the run and to the random
        // touches, so a failing round can be repeated.
        Open("SmartWriting:a=BUBBLE", "S", {.seed = seed});
        const Drive::MonkeyReport report = Drive::Monkey(1.5f, seed);
        EXPECT_GT(report.touches, 30);
        // The random touches must end in the selection scene, wherever in the game they led
        // before.
        EXPECT_EQ(Scenes::Active().name, "SelectionScene");
        const Json summary = Drive::Finish();
        EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    }
}

// The Spanish game room has a place for it, as the English one has.
TEST_F(BubblesPlayTest, TheGameRoomOffersTheGameUnderItsBadgeAndItIsWonFromThere) {
    Drive::Start({.language = "es"});
    OpenFromTheGameRoom(" Holder_SmartWriting:a=BUBBLE", "_MiniGames#BubblesEcs");
    ASSERT_TRUE(StepUntil(&BubblesPlayer::CanPlay, 10));
    BubblesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

// From narrow to wide: 4:3, 16:9 and 13:6. Both parameterised suites below use these.
const auto kScreens = testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080});

/// A letter to be traced, in the language that has it, on a shape of screen.
class BubblesTracedLetterTest
    : public BubblesPlayTest,
      public testing::WithParamInterface<std::tuple<std::pair<const char*, const char*>, Vector2Int>> {};

// An accent, a breve or a descender reaches beyond a plain capital's height: the whole letter still stands in the
// picture, the path that the finger follows with it.
TEST_P(BubblesTracedLetterTest, TheWholeLetterWithItsMarkIsInThePicture) {
    const auto [letter, size] = GetParam();
    const auto [language, symbol] = letter;
    Open("SmartWriting:a=BUBBLE", symbol, {.language = language, .size = size});
    BubblesPlayer().FillTheJar();
    ASSERT_TRUE(StepUntil(&BubblesPlayer::Tracing, 12));
    StepSeconds(1);
    const Ref<SceneObject> drawn =
        FindObjectOfType<DrawableCharacterCutsceneBehaviour>()->drawingCharacter->sceneObject;
    const Ref<Camera> camera = Camera::Main();
    // Starts inside out, so that the first corner inside the picture sets both. Corners at (0.3,
    // 0.2) and (0.7, 0.8) give exactly that box. If nothing is drawn, low stays above high and the
    // ASSERT below stops the test, instead of the edge checks passing on untouched values.
    Vector2 low{1, 1}, high{0, 0};
    for (const Ref<Renderer>& renderer : drawn->transform->GetComponentsInChildren<Renderer>()) {
        const Bounds box = renderer->WorldBounds();
        for (const Vector3 corner : {box.Min(), box.Max()}) {
            const Vector3 seen = camera->WorldToViewportPoint(corner);
            low = {Math::Min(low.x, seen.x), Math::Min(low.y, seen.y)};
            high = {Math::Max(high.x, seen.x), Math::Max(high.y, seen.y)};
        }
    }
    ASSERT_LT(low.y, high.y) << "nothing of " << symbol << " is drawn";
    // Viewport coordinates run from 0 to 1 across the picture, so a part sticking out on the left
    // gives a negative low.x, and one on the right a high.x above 1, at any screen size.
    EXPECT_GT(low.x, 0) << symbol << " at " << size.x << "x" << size.y;
    EXPECT_LT(high.x, 1) << symbol << " at " << size.x << "x" << size.y;
    EXPECT_GT(low.y, 0) << symbol << " at " << size.x << "x" << size.y;
    EXPECT_LT(high.y, 1) << symbol << " at " << size.x << "x" << size.y;
}

// Five letters on three screens make 15 tests. The plain N stands beside the marked letters, so a
// fault of the mark can be told from one of the whole drawing.
INSTANTIATE_TEST_SUITE_P(Marks, BubblesTracedLetterTest,
                         testing::Combine(testing::Values(std::pair{"es", "Ñ"}, std::pair{"es", "Á"},
                                                          std::pair{"ru", "Й"}, std::pair{"ru", "Щ"},
                                                          std::pair{"es", "N"}),
                                          kScreens));

/// Through the driver, at each shape of screen and on several seeds, in every language.
class BubblesEverywhereTest
    : public PlayTest,
      public testing::WithParamInterface<std::tuple<const char*, const char*, Vector2Int, int>> {};

TEST_P(BubblesEverywhereTest, ThePlayerWinsByTouch) {
    const auto [entry, language, size, seed] = GetParam();
    // Language, seed and screen size are given at the start of the run; the entry alone then says
    // which game is played.
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry(entry);
}

// Two entries, three languages, three screens and two seeds make 36 full games, so a new value in
// any list adds many at once.
INSTANTIATE_TEST_SUITE_P(Letters, BubblesEverywhereTest,
                         testing::Combine(testing::Values("SmartWriting:a=BUBBLE", "SmartWriting:a=SMUDGE"),
                                          testing::Values("en", "es", "ru"), kScreens, testing::Values(1, 7)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bubbles
