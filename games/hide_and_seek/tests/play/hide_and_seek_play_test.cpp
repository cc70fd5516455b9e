/*
 * Plays the hide-and-seek game through its real scenes, with simulated fingers, and checks what
 * the player would see and hear. Tests open the game through the driver, wait until play is
 * possible, act, and then compare entities, sound history and the messages sent to the letter.
 * Sounds and messages pile up until cleared, so a test clears them just before the action whose
 * effects it counts. The later tests hand whole stretches of play to a scripted player, a random
 * toucher or the driver itself.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "app/core/tests/support/fake_banner.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/audio/audio_output.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "games/hide_and_seek/behaviours.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/constants.h"
#include "games/hide_and_seek/tests/support/hide_and_seek_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using M = GameMatcher;

/// The hide-and-seek game, opened through the navigator as the learning path opens it.
class HideAndSeekPlayTest : public PlayTest {
protected:
    using C = StringConstantsRiravav;

    /// What the letter is told, in order.
    struct Ear final : Tracked {
        // Grows for the whole test unless cleared, so exact counts hold only from the last clear
        // on.
        std::vector<std::string> heard;
    };

    // Runs before the test body opens the game, so the greeting messages are caught from the first
    // one.
    void SetUp() override {
        for (const char* message : {C::letterStartJumpingEvent, C::letterStopMovingEvent, C::letterWaveHandEvent,
                                    C::letterGladEvent, C::letterSadEvent, C::letterTappedEvent, C::letterBoredEvent}) {
            // Each listener keeps its own copy of the message name and records it in the shared
            // list. It captures the fixture, so it must be removed before the fixture goes.
            subscriptions.push_back(MessageBus::AddListener<int>(
                message, &ear, [this, name = std::string(message)](int) { ear.heard.push_back(name); }));
        }
    }
    void TearDown() override {
        for (const MessageBus::Subscription& subscription : subscriptions) MessageBus::RemoveListener(subscription);
    }

    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("HideAndSeek");
        // A fatal assertion in a helper returns from the helper only; the calling test still
        // continues with its next line.
        ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::GameLogic).empty(); }, 20)) << "the game did not open";
    }
    static void AwaitPlay() { ASSERT_TRUE(StepUntil(&HideAndSeekPlayer::CanPlay, 20)) << "the letter never greeted"; }

    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
    int Heard(const char* message) const { return static_cast<int>(std::ranges::count(ear.heard, message)); }
    // A character, its shadow and its silhouette container are linked by one number: the
    // character's drag-and-drop member equals the shadow's highlighter ID and the container's ID.
    static GameEntity* ShadowOf(const GameEntity* character) {
        return Game().GetEntityWithColorHighlighterID(character->dragAndDropMember().value);
    }
    // A shadow without a highlighter counts as unlit, and the check order keeps the component from
    // being read when it is absent.
    static bool Lit(const GameEntity* shadow) {
        return shadow->hasColorHighlighter() && shadow->colorHighlighter().value->enabled();
    }
    /// A character of that kind out and free while the letter rests, so that it can react.
    static Ref<GameEntity> AwaitOut(bool correct) {
        // A function that returns a value cannot use a fatal assertion, so after a timeout the
        // result may be null and callers must assert it themselves.
        EXPECT_TRUE(
            StepUntil([correct] { return LetterAtRest() && HideAndSeekPlayer::OutAndFree(correct) != nullptr; }, 60));
        return HideAndSeekPlayer::OutAndFree(correct);
    }
    // No placed letter counts as not resting, which also guards the access to the first element.
    static bool LetterAtRest() {
        const auto letters = Game().GetEntities(AllOf(M::LetterHideAndSeek, M::Placed));
        return !letters.empty() && !letters.front()->isAnimationPlaying() && !letters.front()->hasTimeout();
    }
    /// The letter reacts only while it rests.
    static void AwaitLetterAtRest() { ASSERT_TRUE(StepUntil(&LetterAtRest, 5)); }
    // Aims at the centre of the collider rather than at the root's position, since the two need
    // not coincide and the finger has to land on the collider.
    static Vector2 Middle(const GameEntity* character) {
        const Ref<Transform> root = character->transformReplacer().value->GetTransform();
        return Fingers::ScreenPoint(root->GetComponentInChildren<BoxCollider>()->WorldBounds().center);
    }

    Ear ear;
    std::vector<MessageBus::Subscription> subscriptions;
};

TEST_F(HideAndSeekPlayTest, TheLetterGreetsThenThreeShadowsFadeInAndTheCharactersPeekOutTwoAtMost) {
    // Cleared before opening, so that sounds made during the greeting and the fade count towards
    // the totals at the end.
    SoundHistory::Clear();
    Open();
    EXPECT_EQ(Count(AllOf(M::HideAndSeekCharacter, M::CorrectCharacter)), 3);
    EXPECT_GE(Count(AllOf(M::HideAndSeekCharacter).NoneOf(M::CorrectCharacter)), 1);
    EXPECT_EQ(Count(M::ShadowBaked), 0) << "no shadow before the letter has greeted";
    AwaitPlay();
    EXPECT_THAT(ear.heard,
                testing::ElementsAre(C::letterStartJumpingEvent, C::letterStopMovingEvent, C::letterWaveHandEvent))
        << "it runs in, lands and waves, once";
    const auto shadows = Game().GetEntities(AllOf(M::ShadowBaked, M::ColorHighlighterID, M::TransformReplacer));
    // Fatal, because the colours are later read at indices 0 to 2.
    ASSERT_EQ(shadows.size(), 3u);
    std::vector<Color> colours;
    for (const GameEntity* shadow : shadows) {
        const GameEntity* container = Game().GetEntityWithSilhouetteContainerID(shadow->colorHighlighterID().value);
        ASSERT_TRUE(container) << "each shadow belongs to its container";
        const Ref<SceneObject> object = shadow->transformReplacer().value->GetTransform()->sceneObject;
        EXPECT_TRUE(object->GetComponent<SilhouetteUnFader>()) << "it fades in";
        EXPECT_EQ(object->GetComponent<Renderer>()->SharedMaterial()->GetShader().Name(), "Custom/SiluetteShader");
        colours.push_back(object->GetComponent<Renderer>()->SharedMaterial()->GetColor());
        EXPECT_LT(colours.back().a, 0.1f);
    }
    // Alpha is left out of the comparison, since it changes with the fade and says nothing about
    // the hue.
    EXPECT_NE(colours[0].ToVector4().XYZ(), colours[1].ToVector4().XYZ());
    EXPECT_NE(colours[1].ToVector4().XYZ(), colours[2].ToVector4().XYZ());
    // By now the fade has ended: the fader component has removed itself or been removed, and alpha
    // has gone from below 0.1 to at least 1.
    StepSeconds(2);
    for (const GameEntity* shadow : shadows) {
        const Ref<SceneObject> object = shadow->transformReplacer().value->GetTransform()->sceneObject;
        EXPECT_FALSE(object->GetComponent<SilhouetteUnFader>());
        EXPECT_GE(object->GetComponent<Renderer>()->SharedMaterial()->GetColor().a, 1);
    }

    // For half a minute: at most two characters are out at once, and no two show-ups in a row share a side.
    int most = 0;
    std::vector<Sides> sides;
    std::vector<const GameEntity*> before;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        Step();
        // Whoever is not chilling counts as out, whatever else the character is doing.
        most = std::max(most, Count(AllOf(M::HideAndSeekCharacter).NoneOf(M::Chilling)));
        std::vector<const GameEntity*> now;
        for (const GameEntity* character : Game().GetEntities(AllOf(M::ShowingUp, M::ToShowUpSide))) {
            now.push_back(character);
            // Records a side only in the frame where a show-up begins. A character showing up from
            // frame 100 to 130 is absent from the previous list at frame 100 alone, so it adds one
            // entry instead of 31.
            if (std::ranges::find(before, character) == before.end()) sides.push_back(character->toShowUpSide().value);
        }
        before = now;
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2);
    // Guards the read of the first side and makes sure the pairwise comparison has at least three
    // pairs to check.
    ASSERT_GE(sides.size(), 4u);
    EXPECT_NE(sides.front(), Sides::_L) << "the first one never comes from the left";
    for (std::size_t i = 1; i < sides.size(); ++i) EXPECT_NE(sides[i], sides[i - 1]) << i;
    // One call every 5 s gives about six in the 30 s of stepping, so asking for five leaves room
    // for a late start.
    EXPECT_GE(SoundHistory::Count("FON"), 5) << "the letter is bored every 5 s without a touch";
    EXPECT_GE(Heard(C::letterBoredEvent), 5);
}

TEST_F(HideAndSeekPlayTest, AHeldRightCharacterSaysItsNameLightsItsOwnShadowAndLetGoEarlySlidesAwayAndSaddens) {
    Open();
    AwaitPlay();
    const Ref<GameEntity> right = AwaitOut(true);
    ASSERT_TRUE(right);
    const std::string name = right->hideAndSeekCharacter().name;
    SoundHistory::Clear();
    ear.heard.clear();
    // The finger stays down from here until the release below, so the checks in between see a held
    // character.
    Fingers::Down(Middle(right.Get()));
    StepSeconds(0.1f);
    EXPECT_TRUE(right->isTapped());
    EXPECT_EQ(Heard(C::letterGladEvent), 1) << "the letter is glad";
    EXPECT_GE(SoundHistory::Count(name), 1) << "it says its name";
    for (GameEntity* shadow : Game().GetEntities(AllOf(M::ShadowBaked, M::ColorHighlighterID))) {
        // Compares two truth values, so it fails both when the character's own shadow is dark and
        // when another one is lit.
        EXPECT_EQ(Lit(shadow), shadow == ShadowOf(right.Get())) << "only its own shadow pulses";
    }
    // Let go far from its shadow, it slides away and the letter is sad.
    Fingers::Slide({Screen::Size().x * 0.45f, Screen::Size().y * 0.1f}, 0.3f);
    // The touch has just made the letter glad. Letting go before that reaction ends would find the
    // letter busy, and the sad message expected below would not come.
    AwaitLetterAtRest();
    Fingers::Up();
    Step(2);
    EXPECT_TRUE(right->isHidingUntapped());
    EXPECT_FALSE(right->hasDragAndDropAttached());
    EXPECT_FALSE(Lit(ShadowOf(right.Get())));
    EXPECT_EQ(SoundHistory::Count("Slide"), 1);
    // The slide away takes time, so the end state is awaited rather than expected at once.
    ASSERT_TRUE(StepUntil([&] { return right->isChilling(); }, 2));
    EXPECT_EQ(Heard(C::letterSadEvent), 1);
    EXPECT_FLOAT_EQ(right->dragAndDropTime().value, 0.1f) << "its next hold is shorter";
}

TEST_F(HideAndSeekPlayTest, AWrongCharacterSaysItsNameNeverSticksAndTheTouchedLetterDances) {
    Open();
    AwaitPlay();
    const Ref<GameEntity> wrong = AwaitOut(false);
    ASSERT_TRUE(wrong);
    SoundHistory::Clear();
    ear.heard.clear();
    // Whichever container comes first will do, because a wrong character must not stick to one.
    const GameEntity* container = Game().GetEntities(AllOf(M::SilhouetteContainer, M::TransformReplacer)).front();
    Fingers::Down(Middle(wrong.Get()));
    Fingers::Slide(Fingers::ScreenPoint(container->transformReplacer().value->GetWorldPosition()), 0.4f);
    // Far longer than the 0.18 s after which a right character sticks, so a missing attachment is
    // not just a matter of too little time.
    StepSeconds(1);
    EXPECT_FALSE(wrong->hasDragAndDropAttached());
    for (const GameEntity* shadow : Game().GetEntities(AllOf(M::ShadowBaked, M::ColorHighlighter))) {
        EXPECT_FALSE(Lit(shadow)) << "a wrong character lights no shadow";
    }
    Fingers::Up();
    EXPECT_GE(SoundHistory::Count(wrong->hideAndSeekCharacter().name), 1);
    EXPECT_EQ(Heard(C::letterSadEvent), 1);
    ASSERT_TRUE(StepUntil([&] { return wrong->isChilling(); }, 2)) << "it slides away";

    // The sad reaction has to finish first, or the tap would not make the letter dance. Clearing
    // afterwards keeps the earlier messages out of the count.
    AwaitLetterAtRest();
    ear.heard.clear();
    SoundHistory::Clear();
    const GameEntity* letter = Game().GetEntities(AllOf(M::LetterHideAndSeek, M::Placed)).front();
    Fingers::Tap(Fingers::ScreenPoint(letter->transformReplacer()
                                          .value->GetTransform()
                                          ->sceneObject->GetComponent<BoxCollider>()
                                          ->WorldBounds()
                                          .center));
    Step(2);
    EXPECT_EQ(Heard(C::letterTappedEvent), 1) << "it dances";
    EXPECT_EQ(SoundHistory::Count("T"), 1) << "and says its letter";
}

TEST_F(HideAndSeekPlayTest, HeldOnItsShadowARightOneSticksWithPopRingAndStarsAndTheThirdBringsTheFinal) {
    Open();
    AwaitPlay();
    const Ref<GameEntity> right = AwaitOut(true);
    ASSERT_TRUE(right);
    // Looked up through the character's own number, so the finger is led to the one container
    // where it fits.
    const GameEntity* container = Game().GetEntityWithSilhouetteContainerID(right->dragAndDropMember().value);
    SoundHistory::Clear();
    Fingers::Down(Middle(right.Get()));
    Fingers::Slide(Fingers::ScreenPoint(container->transformReplacer().value->GetWorldPosition()), 0.4f);
    ASSERT_TRUE(StepUntil([&] { return right->hasDragAndDropAttached(); }, 1)) << "held 0.18 s on its shadow";
    Step();
    // Of three shadows one is gone. Entities already marked destroyed are excluded, since they can
    // still be in the context until they are removed.
    EXPECT_EQ(Count(AllOf(M::ShadowBaked).NoneOf(M::Destroyed)), 2) << "its shadow goes as it sticks";
    Fingers::Up();
    StepSeconds(0.3f);
    EXPECT_TRUE(Drive::AwaitObject("StickerBoom(Clone)", 0.1f)) << "stars burst";
    EXPECT_EQ(SoundHistory::Count("PlaceFixed"), 1);
    EXPECT_EQ(SoundHistory::Count("CorrectLetter"), 1) << "the ring";
    EXPECT_TRUE(right->isCharacterAttached());
    // A seated character becomes a child of its container's transform, so it moves along with it.
    EXPECT_EQ(right->transformReplacer().value->GetParent(), container->transformReplacer().value->GetTransform());

    SoundHistory::Clear();
    ear.heard.clear();
    // One character is already seated, so the player has the remaining two to place before the
    // final starts.
    HideAndSeekPlayer().SeatTheCharacters();
    ASSERT_TRUE(StepUntil([] { return Count(M::ShowingFinal) == 1; }, 1));
    Step();
    EXPECT_EQ(SoundHistory::Count("fanfare"), 1);
    EXPECT_GE(Heard(C::letterGladEvent), 1) << "the letter rejoices";
    EXPECT_EQ(Count(M::PlayingGame), 0);
    Drive::AwaitWinMenu(10);
    EXPECT_EQ(Count(M::ShowingUIs), 1);
}

/// An ad engine whose banner is always up.
TEST_F(HideAndSeekPlayTest, WithABannerNobodyComesFromBelowTheViewWidensAndTheShadowsRise) {
    // The game is not opened with the usual helper, because the banner has to be in place before
    // the entry opens and the services exist only once the app has started.
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    auto banner = std::make_unique<Testing::FakeBanner>();
    // The settings are filled in while the banner is still held here; after the move below the
    // local pointer is empty.
    banner->settings = std::make_shared<BannerSettings>();
    App::AdService().AdLauncher.Engine = std::move(banner);
    Drive::OpenEntry("HideAndSeek");
    AwaitPlay();
    EXPECT_EQ(Camera::Main()->orthographicSize, 3000);
    EXPECT_EQ(Count(M::Ads), 1);
    EXPECT_EQ(Count(AllOf(M::SilhouetteContainer, M::AdaptingSilhouette)), 3);
    std::vector<Sides> sides;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        Step();
        for (const GameEntity* character : Game().GetEntities(AllOf(M::ShowingUp, M::ToShowUpSide))) {
            // Adds an entry in each frame of a show-up. The repeats are harmless, as the sides are
            // only checked one by one and not counted.
            sides.push_back(character->toShowUpSide().value);
        }
    }
    // Taken out before the fatal assertion, which could otherwise leave the test early with the
    // fake engine still installed in the app's service.
    App::AdService().AdLauncher.Engine.reset();
    ASSERT_FALSE(sides.empty());
    for (const Sides side : sides) {
        EXPECT_TRUE(side != Sides::_DF && side != Sides::_DL && side != Sides::_DR) << NameOf(side);
    }
}

TEST_F(HideAndSeekPlayTest, WrongMovesSeatNobodyTheHintShowsADragAndThePlayerWinsByTouch) {
    Open();
    HideAndSeekPlayer player;
    // Comes before anything is seated, so the zero below shows that wrong moves alone seat nobody.
    player.MakeWrongMoves();
    EXPECT_EQ(HideAndSeekPlayer::Seated(), 0);
    // The hint appears while the player is idle, so this wait has to come while there are still
    // characters left to place.
    player.IdleForTheHint();
    player.SeatTheCharacters();
    EXPECT_EQ(HideAndSeekPlayer::Seated(), 3);
    Drive::AwaitWinMenu();
}

TEST_F(HideAndSeekPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    // Leaves once shortly after opening and once after 5 s. After each exit the context must hold
    // no entities at all, and the game is then reopened and awaited, so that the next exit starts
    // from a running game.
    LeaveAtEachMoment({.moments = {0.2f, 5.f},
                       .gone = [](float after) { EXPECT_EQ(Game().Count(), 0) << "after " << after << " s"; },
                       .back =
                           [] {
                               Drive::OpenEntry("HideAndSeek");
                               Drive::Await("the game", &HideAndSeekPlayer::CanPlay, 20);
                           }});
    // Played to the win on a reopened game, which shows that the earlier exits left nothing that
    // blocks a full round.
    HideAndSeekPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(HideAndSeekPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    // A fixed seed keeps the run repeatable.
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    // Guards against an empty success: a run with hardly any touches would break nothing either.
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    // Ends the drive and collects its summary, which is printed when the check fails.
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

/// Through the driver, at each shape of screen, on several seeds and in each language.
class HideAndSeekEverywhereTest : public PlayTest,
                                  public testing::WithParamInterface<std::tuple<Vector2Int, int, std::string>> {};

// States no expectation of its own; the driver plays the entry and the outcome rests on it.
TEST_P(HideAndSeekEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed, language] = GetParam();
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry("HideAndSeek");
}

// Three sizes, two seeds and three languages are combined in full, giving 3 x 2 x 3 = 18 runs.
// Another language would add six.
INSTANTIATE_TEST_SUITE_P(Screens, HideAndSeekEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7), testing::Values("en", "es", "ru")));

}  // namespace
}  // namespace Zelk::Quorvane::Games::HideAndSeek
