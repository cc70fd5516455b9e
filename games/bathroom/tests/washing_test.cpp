/*
 * Runs the washing systems on real letter templates in the shared bathroom context and checks what
 * they leave on the entities. The fixture prepares the settings entity, the needed blend and a
 * Runner that executes the systems on each update, so a test flags an entity, steps the engine and
 * reads back flags, foam lists and clip speeds. Setting isLetterInCleaningCollider takes the place
 * of the water. The tests of walking, the final shine and the bubbles first add those systems with
 * AddPiece, on the same context as the washing.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "app/core/assets/assets.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/module.h"
#include "app/world/components/bathroom.h"
#include "app/world/contexts/contexts.h"
#include "app/world/letters/animation_feature.h"
#include "app/world/module.h"
#include "contexts/bathroom_game.h"
#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/ecs/collector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "games/bathroom/features/tree.h"
#include "games/bathroom/module.h"
#include "games/bathroom/settings.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

using M = BathroomGameMatcher;

/// The washing of real letter characters, with the systems that play their foam.
class WashingTest : public EngineTest {
protected:
    // Ties a Feature to the engine's frame: an update runs Execute and then Cleanup, so a flag
    // that is taken off in Cleanup is gone before the test can look at it.
    struct Runner final : Behaviour {
        void Update() override {
            systems.Execute();
            systems.Cleanup();
        }
        Feature systems;
    };

    WashingTest() {
        Core::RegisterTypes();
        World::RegisterTypes();
        RegisterTypes();
        // The settings entity with its word and count, and the needed blend, are in place before
        // Initialize, so the systems start on a filled context.
        settings = game.CreateEntity();
        settings->isSettings(true);
        AddSettings(*settings, {}, assets);
        settings->AddBathroomWord("cat");
        settings->AddCleanedLettersCount(0);
        game.ReplaceNeededBlend(0);
        runner = SceneObject::Create("Runner")->AddComponent<Runner>();
        TreeServices services{game, assets, {}, {}, nullptr, tweens};
        AddWashing(runner->systems, services);
        runner->systems.Add<Vantorin::BasicAnimationFeature<BathroomGameContext>>(game);
        runner->systems.Initialize();
    }
    ~WashingTest() override {
        // The shared context outlives the fixture, so it is reset last, after the tweens are
        // killed and the reactive systems deactivated; without the reset, entities of one test
        // would reach the next.
        tweens.KillAll();
        runner->systems.DeactivateReactiveSystems();
        for (const Ref<Runner>& piece : pieces) piece->systems.DeactivateReactiveSystems();
        Contexts::sharedInstance().Reset();
    }

    /// Another piece of the game's tree, run after the washing.
    void AddPiece(void (*add)(Feature&, TreeServices&)) {
        const Ref<Runner> piece = SceneObject::Create("Piece")->AddComponent<Runner>();
        TreeServices services{game, assets, {}, {}, nullptr, tweens};
        add(piece->systems, services);
        piece->systems.Initialize();
        pieces.push_back(piece);
    }

    BathroomGameEntity* AddLetter(const std::string& symbol, bool inPair = false) {
        const Ref<SceneObject> object =
            SceneObjectExtensions::Instantiate(Resources::LoadTemplate("Letters/Live/Live_" + symbol));
        BathroomGameEntity* letter = game.CreateEntity();
        letter->AddLiveLetterCharacter(symbol, symbol);
        letter->AddTransform(object->transform);
        // Places count up from 0 in the order in which the test adds its letters.
        letter->AddBathroomLetterPositionInWord(position++);
        letter->isHandHelperElementActive(true);
        letter->isLetterFromBaseWord(inPair);
        RestructureFoams(game, object);
        return letter;
    }

    static int Foams(const BathroomGameEntity* letter) {
        return (letter->hasUpFoamsList() ? static_cast<int>(letter->upFoamsList().value.size()) : 0) +
               (letter->hasDownFoamsList() ? static_cast<int>(letter->downFoamsList().value.size()) : 0);
    }
    // Gives the speed of the first playing state, or -1 when none plays, so a clip frozen at 0 can
    // be told from one that has ended.
    static float ClipSpeed(const BathroomGameEntity* letter) {
        const Ref<ClipPlayer> player = letter->animationTargetSceneObject().value->GetComponent<ClipPlayer>();
        for (const Ref<ClipState>& state : player->States()) {
            if (player->IsPlaying(state->name)) return state->speed;
        }
        return -1;
    }

    BathroomGameContext& game = Contexts::sharedInstance().bathroomGame;
    BathroomGameEntity* settings = nullptr;
    Assets assets;
    GameTweens tweens;
    Ref<Runner> runner;
    std::vector<Ref<Runner>> pieces;
    int position = 0;
};

TEST_F(WashingTest, ALetterThatJumpedLandsAgainEachTimeItStops) {
    AddPiece(&AddWalking);
    BathroomGameEntity* c = AddLetter("C");
    c->isNeedJumpEndAnimation(true);
    // NeedFinalAnimation is off again by the time Step returns, so the flag itself cannot show the
    // landing; the collector keeps the event. It is cleared after each stop, which makes the count
    // one landing and not a running total.
    Collector<BathroomGameEntity> landings(game, M::NeedFinalAnimation.Added());
    // The jump-end flag is set once, before the loop, so the second stop shows that the first
    // landing did not use it up.
    for (int stop = 0; stop < 2; ++stop) {
        c->isMoving(true);
        Step();
        c->isMoving(false);
        Step();
        EXPECT_EQ(landings.Count(), 1) << "stop " << stop;
        EXPECT_TRUE(c->isLetterStandOnBarrel());
        EXPECT_FALSE(c->isNeedFinalAnimation());
        landings.Clear();
    }
}

TEST_F(WashingTest, TheFinalShineFliesInTheFrameAfterItsDelayHasRunOut) {
    AddPiece(&AddFinal);
    BathroomGameEntity* shine = game.CreateEntity();
    shine->isFinalShine(true);
    // Even a delay of 0 costs a frame: the first step leaves the shine without a way point, and
    // the second gives it one and takes the delay off the settings.
    settings->AddFinalBlikDelay(0);
    Step();
    EXPECT_FALSE(shine->hasCurrentWayPoint()) << "a delay of 0 has not run out yet";
    Step();
    EXPECT_TRUE(shine->hasCurrentWayPoint());
    EXPECT_EQ(shine->moveSpeed().value, 1000);
    EXPECT_FALSE(settings->hasFinalBlikDelay());
}

TEST_F(WashingTest, ABubbleThatHasRisenOutOfViewStartsAgainLowDown) {
    const Ref<SceneObject> bubbles = SceneObject::Create("Bubbles");
    for (int i = 0; i < 50; ++i) SceneObject::Create("Bubble")->transform->SetParent(bubbles->transform);
    AddPiece(&AddBubbles);
    const auto all = game.GetEntities(AllOf(M::BathroomBackgroundBubble));
    ASSERT_EQ(all.size(), 50u);
    // Standing still in y, each shows where it was put.
    for (BathroomGameEntity* bubble : all) bubble->ReplaceBubbleSpeedY(0);
    // 20 rounds of 50 bubbles give 1000 restarts, enough to expect both ends of the range among
    // them. The highest starts at -1000, below the whole range, so the first reading replaces it.
    float lowest = 0;
    float highest = -1000;
    for (int round = 0; round < 20; ++round) {
        for (BathroomGameEntity* bubble : all) bubble->transform().value->SetPosition({0, 900, 0});
        Step();
        for (const BathroomGameEntity* bubble : all) {
            const float y = bubble->transform().value->Position().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    // From 0 down to the bound before -200, which is left out as it is the end named last.
    EXPECT_EQ(lowest, -198);
    EXPECT_EQ(highest, 0);
}

TEST_F(WashingTest, WaterWashesTheUpperFoamsThenTheLowerOnesAFoamEverySeventyHundredthsAndTheLetterIsClean) {
    BathroomGameEntity* c = AddLetter("C");
    ASSERT_EQ(c->upFoamsList().value.size(), 2u);
    ASSERT_EQ(c->downFoamsList().value.size(), 2u);
    for (const Ref<Transform>& foam : c->upFoamsList().value) EXPECT_TRUE(foam->sceneObject->ActiveInHierarchy());
    c->isLetterInCleaningCollider(true);
    std::vector<float> blends;
    float cleanAfter = 0;
    // A foam's going shows as a drop in the count across one step, and the blend is noted right
    // after that step. Four entries therefore mean four separate frames: the two upper foams at
    // blend 0, then the two lower ones at 1.
    for (float t = 0; t < 5 && !c->isCleaned(); t += Time::kStep) {
        const int before = Foams(c);
        Step();
        if (Foams(c) < before) blends.push_back(game.neededBlend().value);
        cleanAfter = t;
    }
    EXPECT_EQ(blends, (std::vector<float>{0, 0, 1, 1}));
    ASSERT_TRUE(c->isCleaned());
    // 4 * 0.85 / 1.2 is about 2.83 seconds, or 0.71 a foam; 1.2 is the clip speed that the next
    // test reads under water.
    EXPECT_NEAR(cleanAfter, 4 * 0.85f / 1.2f, 0.15f);
    EXPECT_FALSE(c->isHandHelperElementActive()) << "the hint no longer shows it";
    EXPECT_TRUE(c->isCleanedLetter());
    EXPECT_EQ(settings->cleanedLettersCount().value, 1);
}

TEST_F(WashingTest, WithoutWaterTheFoamSlowsToAStopAndGoesOnWhereItStoppedWhenTheWaterComesBack) {
    BathroomGameEntity* c = AddLetter("C");
    c->isLetterInCleaningCollider(true);
    StepSeconds(0.3f);
    ASSERT_NEAR(ClipSpeed(c), 1.2f, 0.001f);
    c->isLetterInCleaningCollider(false);
    StepSeconds(0.7f);
    EXPECT_EQ(ClipSpeed(c), 0) << "frozen";
    const int left = Foams(c);
    // At full speed, 2 seconds would be enough for two foams at 0.71 each, so an unchanged count
    // shows that the washing has stopped and not merely slowed.
    StepSeconds(2);
    EXPECT_EQ(Foams(c), left);
    EXPECT_FALSE(c->isCleaned());
    c->isLetterInCleaningCollider(true);
    Step(2);
    EXPECT_NEAR(ClipSpeed(c), 1.2f, 0.001f);
}

TEST_F(WashingTest, ThePairGoesOnceEachOfItsLettersIsCleanHoweverManyItHasAndIsCountedWhole) {
    std::vector<BathroomGameEntity*> pair = {AddLetter("C", true), AddLetter("A", true), AddLetter("T", true)};
    BathroomGameEntity* baseWord = game.CreateEntity();
    baseWord->AddBaseWord(std::vector<Ref<BathroomGameEntity>>(pair.begin(), pair.end()));
    // Water reaches one letter at a time.
    for (BathroomGameEntity* letter : {pair[0], pair[1]}) {
        // The test does not take the flag off again, so both letters stay under water through the
        // wait that follows; the step sets their starts one frame apart.
        letter->isLetterInCleaningCollider(true);
        Step();
    }
    StepSeconds(3.5f);
    ASSERT_TRUE(pair[0]->isCleaned() && pair[1]->isCleaned());
    EXPECT_FALSE(baseWord->isCleaned()) << "a third letter still carries foam";
    // Two of the three are clean, yet the count is still 0: the letters of a pair are added
    // together once the last is clean, which takes it from 0 straight to 3.
    EXPECT_EQ(settings->cleanedLettersCount().value, 0);
    pair[2]->isLetterInCleaningCollider(true);
    StepSeconds(3.5f);
    ASSERT_TRUE(pair[2]->isCleaned());
    EXPECT_TRUE(baseWord->isCleaned());
    EXPECT_EQ(settings->cleanedLettersCount().value, 3);
    StepSeconds(1.6f);
    EXPECT_TRUE(pair[2]->isLetterFromBaseWordJumpOnBarrel() && pair[2]->isCleanedLetter())
        << "the last clean one leads the pair to the barrels";
}

TEST_F(WashingTest, ALetterCleanWhileAnotherHasTheBarrelsTurnWaitsForItsOwn) {
    BathroomGameEntity* c = AddLetter("C");
    BathroomGameEntity* t = AddLetter("T");
    c->isLetterInCleaningCollider(true);
    // C gets its water one frame ahead of T. After 4 seconds both are clean and both are counted,
    // but just one of them carries the flags for the barrels.
    Step();
    t->isLetterInCleaningCollider(true);
    StepSeconds(4);
    ASSERT_TRUE(c->isCleaned() && t->isCleaned());
    EXPECT_EQ(game.GetGroup(M::CleanedLetter).Count(), 1);
    EXPECT_EQ(game.GetGroup(M::LetterNeedGoToBarrel).Count(), 1) << "the other waits its turn";
    EXPECT_EQ(settings->cleanedLettersCount().value, 2);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathroom
