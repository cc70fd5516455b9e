/*
 * Runs single systems of the splash game over hand-made letters, frame by frame, and reads the
 * flags, delays and animator parameters they leave behind. It covers countdowns, walking, cheering
 * alone and in groups, the calm after a cheer, particles and the freeing of assets. Each test adds
 * just the systems it needs, and Frame advances time before it executes and cleans up. The systems
 * talk to each other through components in the shared context, so a test sets up a stage by adding
 * components and sees the next one by what has been added or removed.
 */
#include <gmock/gmock.h>

#include <limits>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/render/particle_system.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "games/splash/features/letters.h"
#include "games/splash/settings.h"
#include "games/splash/systems.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

// Taking a frame's time from infinity leaves infinity, so a delay of this value does not run out.
constexpr float kForever = std::numeric_limits<float>::infinity();

// A letter's animator as far as cheering goes: WALK blends in over half a second.
constexpr const char* kLetter = R"({
    "parameters": {"JOYFULL_T": "bool", "IDLE_1": "bool", "IDLE_2": "bool", "IDLE_3": "bool", "JUMP_END": "bool",
                   "RIGHT": "bool", "WALK": "bool", "MOVING": "int", "WALK_ANY": "bool"},
    "clips": {"IDLE": {"wrap": "Loop", "length": 1}, "WALK": {"wrap": "Loop", "length": 1}},
    "layers": [{"states": {"IDLE": {}, "WALK": {}}, "any": [{"to": "WALK", "when": "WALK", "fade": 0.5}]}]})";

/// Some systems of the splash game under test, run as the tree runs them: execute, then clean-up.
class Systems final : public Feature {};

// Holds one settings entity and a tiny animator controller in place of the game's own assets. The
// context is shared by the whole process, so it is reset after each test; otherwise entities of
// one test would be found by the systems of the next.
class SplashSystemsTest : public EngineTest {
protected:
    SplashSystemsTest() {
        settings = game.CreateEntity();
        settings->isSettings(true);
        AddLevelSettings(*settings);
        // Left at its defaults: the assets are not needed here, but the unloading test reads its
        // flag from this component.
        settings->AddSplashResourcesSettings(Vantorin::Components::SplashResourcesSettings{});
        AddOtherSettings(*settings);
        // Must come before the first Letter(), which loads this controller by its name without the
        // extension.
        Resources::Provide("Letter.controller", kLetter);
    }

    ~SplashSystemsTest() override { Contexts::sharedInstance().Reset(); }

    // Makes a letter with a real animator but without a position, way point or speed; tests that
    // make it walk add those themselves.
    SplashGameEntity* Letter(const std::string& name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        const Ref<Animator> animator = object->AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>("Letter"));
        SplashGameEntity* letter = game.CreateEntity();
        letter->AddLiveLetterCharacter(name, name);
        letter->AddTransform(object->transform);
        letter->AddAnimator(animator);
        return letter;
    }

    // Time has to move first, so that countdowns and blends see this frame's step when the systems
    // execute.
    void Frame(Feature& systems) {
        Step();
        systems.Execute();
        systems.Cleanup();
    }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    SplashGameEntity* settings;
};

TEST_F(SplashSystemsTest, ACountdownEndsTheFrameAfterItReachesZeroAndFollowsTheTimeScale) {
    Systems systems;
    systems.Add<SplashWaitForAfterJoyDelaySystem>(game);
    struct Case {
        float start;
        int framesLeft;  // frames in which the delay is still there, -1 for never
    };
    // Reaching zero and going away are two separate frames. At 60 frames a second, 0.04 is about
    // 0.023, then 0.007, then 0 after the third frame, and is removed in the fourth, so it is seen
    // in 3 frames. A start of 0 or below goes in the first.
    const std::vector<Case> cases = {{0, 0}, {-1, 0}, {kForever, -1}, {0.04f, 3}, {0.09f, 6}};
    std::vector<SplashGameEntity*> delays;
    for (const Case& each : cases) {
        delays.push_back(game.CreateEntity());
        delays.back()->AddAfterJoyDelay(each.start);
    }
    // Ten frames outlast the longest finite case, which is gone by the seventh.
    for (int frame = 0; frame < 10; ++frame) {
        Frame(systems);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bool left = cases[i].framesLeft < 0 || frame < cases[i].framesLeft;
            EXPECT_EQ(delays[i]->hasAfterJoyDelay(), left) << cases[i].start << " s in frame " << frame;
            if (delays[i]->hasAfterJoyDelay() && cases[i].start == 0) ADD_FAILURE() << "0 went below 0";
        }
    }
    Time::SetScale(2);
    // The first entity has lost its delay by now and can take a new one. At double scale 0.04
    // reaches zero in the second frame and is removed in the third; at the normal scale it would
    // still be there after three.
    delays.front()->AddAfterJoyDelay(0.04f);
    for (int frame = 0; frame < 3; ++frame) Frame(systems);
    EXPECT_FALSE(delays.front()->hasAfterJoyDelay()) << "at twice the pace";
    // The scale is global, so it is put back for the tests that follow.
    Time::SetScale(1);
}

TEST_F(SplashSystemsTest, ALetterWalksOrRunsSidewaysAndWalksSlowerUpAndDownTheScene) {
    struct Case {
        Vector3 toPoint;
        int moving;
        float speed;
    };
    // Up to 250 sideways a letter walks (2), beyond that it runs (3), and a negative value means
    // to the left. The move counts as up or down (5) when the vertical part is the larger: 40
    // across and 300 down does, while 100 and 100 is still sideways. Up and down share one value
    // without a sign, and a slower speed of 225.
    const std::vector<Case> cases = {{{0, 0, 0}, 2, 500},     {{250, 0, 0}, 2, 500},   {{251, 0, 0}, 3, 500},
                                     {{-100, 0, 0}, -2, 500}, {{-300, 0, 0}, -3, 500}, {{100, -100, 0}, 2, 500},
                                     {{0, 300, 0}, 5, 225},   {{40, -300, 0}, 5, 225}};
    Systems systems;
    systems.Add<SplashAnimationFeature>(game);
    std::vector<SplashGameEntity*> letters;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SplashGameEntity* point = game.CreateEntity();
        point->AddWayPointId(static_cast<int>(i));
        point->AddPosition(Vector3(1000, 0, 0) + cases[i].toPoint);
        SplashGameEntity* letter = Letter("L" + std::to_string(i));
        letter->AddPosition({1000, 0, 0});
        letter->AddCurrentWayPoint(static_cast<int>(i));
        // Differs from both expected speeds, so 500 and 225 can only have been set by the feature.
        letter->AddMoveSpeed(1000);
        letter->isNeedWalkAnimation(true);
        letters.push_back(letter);
    }
    SplashGameEntity* entering = Letter("E");
    entering->AddPosition({1000, 0, 0});
    entering->AddCurrentWayPoint(0);
    entering->AddMoveSpeed(1000);
    // A letter on its entry run gets the walk animation as the others do, but its speed must stay
    // as it was given.
    entering->isNeedRunJumpPath(true);
    entering->isNeedWalkAnimation(true);
    SplashGameEntity* lost = Letter("X");
    lost->AddPosition({0, 0, 0});
    // No point has this id. The request has to stay in place, so that the letter can still start
    // once it has a point.
    lost->AddCurrentWayPoint(99);
    lost->isNeedWalkAnimation(true);
    Frame(systems);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(letters[i]->animator().value->GetInteger("MOVING"), cases[i].moving) << i;
        EXPECT_FLOAT_EQ(letters[i]->moveSpeed().value, cases[i].speed) << i;
        EXPECT_TRUE(letters[i]->animator().value->GetBool("WALK_ANY")) << i;
        EXPECT_FALSE(letters[i]->isNeedWalkAnimation()) << i;
    }
    EXPECT_FLOAT_EQ(entering->moveSpeed().value, 1000) << "the entry run keeps its speed";
    EXPECT_EQ(entering->animator().value->GetInteger("MOVING"), 2);
    EXPECT_FALSE(lost->animator().value->GetBool("WALK_ANY")) << "no way point, no walk";
    EXPECT_TRUE(lost->isNeedWalkAnimation());
}

TEST_F(SplashSystemsTest, ACheerWaitsForTheLettersToFinishBlendingAndHoldsTheOthersBack) {
    SplashGameEntity* single = Letter("C");
    SplashGameEntity* left = Letter("A");
    SplashGameEntity* right = Letter("T");
    Systems systems;
    systems.Add<SplashAnimationFeature>(game);
    // Starts the half-second blend into WALK, which is still under way after the two steps below.
    single->animator().value->SetBool("WALK", true);
    Step(2);
    ASSERT_TRUE(single->animator().value->IsInTransition(0));
    // Three cheers are waiting at once: the single letter's is already due, the pair's hangs on
    // its left letter, and the whole word's hangs on the settings entity.
    single->AddJoyDelay(0);
    left->AddJoyDelay(0.5f);
    left->AddGroupJoyFullDelay(std::vector<Ref<SplashGameEntity>>{left, right}, 0.f);
    settings->AddJoyDelay(1);
    settings->AddGroupJoyFullDelay(std::vector<Ref<SplashGameEntity>>{single, left, right}, 0.f);

    Frame(systems);
    ASSERT_TRUE(single->animator().value->IsInTransition(0));
    EXPECT_TRUE(single->hasJoyDelay()) << "held while it blends";
    EXPECT_FALSE(single->animator().value->GetBool("JOYFULL_T"));
    // One blending letter stops the clock for the pair too, though neither of the two is blending.
    EXPECT_FLOAT_EQ(left->joyDelay().value, 0.5f) << "the pair's wait stands still meanwhile";
    // Counts the frame already run. The cap of 120 is far beyond the half-second blend and ends
    // the loop if the cheer never comes.
    int frames = 1;
    while (single->hasJoyDelay() && frames < 120) {
        // Checked before each frame: while the cheer is still held, the blend must still be
        // running, so the cheer may not lag behind the end of the blend.
        EXPECT_TRUE(single->animator().value->IsInTransition(0)) << "it cheers only once the blend is over";
        Frame(systems);
        ++frames;
    }
    ASSERT_FALSE(single->hasJoyDelay());
    EXPECT_FALSE(single->animator().value->IsInTransition(0));
    EXPECT_TRUE(single->animator().value->GetBool("JOYFULL_T"));
    EXPECT_FALSE(right->animator().value->GetBool("JOYFULL_T"));

    ASSERT_TRUE(StepUntil(
        [&] {
            // The systems run inside the condition, so they keep pace with the steps that
            // StepUntil takes.
            systems.Execute();
            systems.Cleanup();
            return !left->hasJoyDelay();
        },
        2));
    EXPECT_FALSE(left->hasGroupJoyFullDelay());
    EXPECT_TRUE(left->animator().value->GetBool("JOYFULL_T"));
    // The right letter has no delay of its own; it cheers because it belongs to the left letter's
    // group.
    EXPECT_TRUE(right->animator().value->GetBool("JOYFULL_T")) << "the pair cheers together";
    EXPECT_FALSE(right->hasJoyDelay());
    // Its wait began at 1, twice the pair's, so it has not run out when the pair cheers.
    EXPECT_TRUE(settings->hasJoyDelay()) << "the whole word cheers later";
}

TEST_F(SplashSystemsTest, LettersCalmAfterTheirCheerAndWhenAllAreReadyCheerAndDanceForTheWord) {
    SplashGameEntity* a = Letter("A");
    SplashGameEntity* b = Letter("B");
    SplashGameEntity* voice = game.CreateEntity();
    // An empty source is enough, as the test reads only the voice type and the delay that are put
    // beside it.
    voice->AddAudioSource(Ref<AudioSource>());
    Systems systems;
    // Added in the order in which one leads to the next: the delay ends, the letters calm down and
    // are marked ready, and with all of them ready the cheer for the word is set up. The test
    // expects the whole chain within one frame.
    systems.Add<SplashWaitForAfterJoyDelaySystem>(game);
    systems.Add<SplashSetIdleAfterJoyfullAnimationSystem>(game);
    systems.Add<SplashSetJoyfullAnimationForAllLettersSystem>(game);
    for (SplashGameEntity* letter : {a, b}) letter->animator().value->SetBool("JOYFULL_T", true);

    a->isReadForSyllableAction(true);
    Frame(systems);
    EXPECT_FALSE(a->isNeedJoyfullAnimation()) << "one ready letter of two";
    EXPECT_FALSE(voice->hasDubDelay());

    // Cleared so that the ready flags found afterwards can only come from the systems.
    a->isReadForSyllableAction(false);
    // A delay of zero goes in its first frame. Only this letter has one, yet both must calm down
    // and turn ready.
    a->AddAfterJoyDelay(0);
    Frame(systems);
    for (SplashGameEntity* letter : {a, b}) {
        EXPECT_FALSE(letter->animator().value->GetBool("JOYFULL_T")) << letter->liveLetterCharacter().letterChar;
        EXPECT_TRUE(letter->isReadForSyllableAction());
        EXPECT_TRUE(letter->isNeedJoyfullAnimation());
        EXPECT_FLOAT_EQ(letter->joyDelay().value, 0.3f);
        EXPECT_TRUE(letter->isNeedDanceAnimation());
        EXPECT_FLOAT_EQ(letter->danceDelay().value, 2);
    }
    EXPECT_EQ(voice->voiceType().value, Vantorin::VoiceType::Word);
    // The same 0.3 as the letters' joy delay, so the spoken word and the cheer start together.
    EXPECT_FLOAT_EQ(voice->dubDelay().value, 0.3f);
}

TEST_F(SplashSystemsTest, BeforeAGroupCheersEveryLetterStopsIdlingAndLooksNeitherLandedNorPleased) {
    SplashGameEntity* a = Letter("A");
    SplashGameEntity* b = Letter("B");
    Systems systems;
    systems.Add<SplashSetPreJoyfullAnimationSystem>(game);
    for (const char* flag : {"IDLE_2", "JUMP_END", "RIGHT"}) a->animator().value->SetBool(flag, true);
    b->animator().value->SetBool("IDLE_3", true);
    a->AddGroupJoyFullDelay(std::vector<Ref<SplashGameEntity>>{a}, 0.f);
    settings->AddGroupJoyFullDelay(std::vector<Ref<SplashGameEntity>>{a, b}, 0.f);
    // Added and removed before the frame, this group covers both letters and still must not set
    // the system off.
    settings->RemoveGroupJoyFullDelay();
    Frame(systems);
    EXPECT_TRUE(a->animator().value->GetBool("RIGHT")) << "only a letter's group counts";
    // The removal is what sets the system off. The group held just this one letter, but the flags
    // are cleared on the other as well.
    a->RemoveGroupJoyFullDelay();
    Frame(systems);
    for (const char* flag : {"IDLE_1", "IDLE_2", "IDLE_3", "JUMP_END", "RIGHT"}) {
        EXPECT_FALSE(a->animator().value->GetBool(flag)) << flag;
        EXPECT_FALSE(b->animator().value->GetBool(flag)) << flag << ", a letter outside the group";
    }
}

TEST_F(SplashSystemsTest, ATriggeredEntityPlaysItsParticlesUnlessItIsCoolingDown) {
    Systems systems;
    systems.Add<TriggerParticlesSystem>(game);
    std::vector<SplashGameEntity*> entities;
    for (const bool coolingDown : {false, true}) {
        const Ref<SceneObject> object = SceneObject::Create("Sparks");
        SplashGameEntity* entity = game.CreateEntity();
        const Ref<Engine::ParticleSystem> particles = object->AddComponent<Engine::ParticleSystem>();
        // Starts from a stopped system, so that playing afterwards is the work of the trigger.
        particles->Stop();
        entity->AddParticleSystem(particles);
        entity->AddTransform(object->transform);
        if (coolingDown) entity->AddTriggerDelay(1);
        entity->isTriggered(true);
        entities.push_back(entity);
    }
    systems.Execute();
    EXPECT_TRUE(entities[0]->particleSystem().value->IsPlaying());
    EXPECT_FALSE(entities[0]->isTriggered());
    EXPECT_FALSE(entities[1]->particleSystem().value->IsPlaying());
    // The trigger is kept during the cool-down, not dropped.
    EXPECT_TRUE(entities[1]->isTriggered());
}

TEST_F(SplashSystemsTest, UnusedAssetsAreFreedOnceAndTheSettingsSaySo) {
    Resources::Provide("Splash/Note.txt", "note");
    SplashUnloadResourcesSystem system(game);
    // Held weakly, so this test does not keep the asset alive and can see when it is freed.
    std::weak_ptr<TextAsset> note = Resources::Load<TextAsset>("Splash/Note");
    system.Cleanup();
    EXPECT_TRUE(note.expired());
    EXPECT_TRUE(settings->splashResourcesSettings().areResourcesUnloaded);
    // Loaded again after the flag was set; a second clean-up must leave it alone, or assets in use
    // later would be at risk.
    note = Resources::Load<TextAsset>("Splash/Note");
    system.Cleanup();
    EXPECT_FALSE(note.expired()) << "only once";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
