/*
 * Checks what the end game feature does once the last letter of a word is washed. The fixture
 * spells CATS with four letters that stand in the order A, T, C, S from left to right, fills the
 * shared splash context with them and drives the feature by hand through Execute. The first test
 * runs from the last wash through the wait to the cheers and the dance. The second raises the
 * final actions flag itself and looks at the shines and the beam.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "games/splash/behaviours/behaviours.h"
#include "games/splash/features/end_game.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;
using Vantorin::VoiceType;

/// Four clean letters on their barrels, the pair among them, in another order than the word's.
class EndGameTest : public EngineTest {
protected:
    // Each half of the pair names the identity of its partner, so A, which is 2, holds 3, and T,
    // which is 3, holds 2.
    EndGameTest() {
        SplashGameEntity& settings = CreateSettingsEntity(game);
        settings.AddSplashWord("CATS");
        camera = game.CreateEntity();
        camera->isMainCamera(true);
        touch = game.CreateEntity();
        touch->isMouseTouch(true);
        c = Letter("C", 1, 100);
        a = Letter("A", 2, -400);
        t = Letter("T", 3, -250);
        s = Letter("S", 4, 400);
        a->AddCoupleFor(3);
        a->isLeftCoupleItem(true);
        t->AddCoupleFor(2);
        t->isRightCoupleItem(true);
        for (SplashGameEntity* letter : {c, a, t, s}) {
            SplashGameEntity* shine = game.CreateEntity();
            // A shine is tied to its letter by the instance id of the letter's transform, not by
            // the entity.
            shine->AddShine(letter->transform().value->InstanceId());
            shine->AddTransform(SceneObject::Create("SHINE")->transform);
        }
        finalShine = game.CreateEntity();
        finalShine->isFinalShine(true);
        finalShine->AddTransform(SceneObject::Create("SHINE")->transform);
        feature = std::make_unique<SplashEndGameFeature>(game);
    }

    ~EndGameTest() override {
        // This body runs while the feature still exists, so its reactive systems are switched off
        // before the contexts they work on are reset.
        feature->DeactivateReactiveSystems();
        Contexts::sharedInstance().Reset();
    }

    // All letters share y and z, so x alone sets their order from left to right. The collider and
    // the behaviour are attached so that the first test can see them taken off.
    SplashGameEntity* Letter(const std::string& name, int identity, float x) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition({x, 325, -60});
        object->AddComponent<BoxCollider>();
        object->AddComponent<CleanedLetterBehaviour>();
        SplashGameEntity* letter = game.CreateEntity();
        letter->AddLiveLetterCharacter(name, name);
        letter->AddIdentity(identity);
        letter->AddTransform(object->transform);
        return letter;
    }

    // Member initialisers run before the constructor's body, which already creates entities
    // through this reference.
    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    SplashGameEntity *camera, *touch, *c, *a, *t, *s, *finalShine;
    std::unique_ptr<SplashEndGameFeature> feature;
};

TEST_F(EndGameTest, TheLastWashBlocksInputAndTwoSecondsLaterTheLettersCheerFromLeftToRightThenTheWord) {
    for (SplashGameEntity* letter : {c, a, t}) letter->isCleaned(true);
    feature->Execute();
    EXPECT_FALSE(camera->hasNeedFinalActionsDelay()) << "one letter is still dirty";
    s->isCleaned(true);
    feature->Execute();
    EXPECT_TRUE(game.settingsEntity()->isBlockInput());
    EXPECT_TRUE(touch->isDestroyed()) << "the finger lets go of the hose";
    float seconds = 0;
    // Time moves first and the feature runs after it. The cap of 5 s stops the loop if the flag
    // never comes, and the check for about 2 s then fails.
    while (!camera->isNeedFinalActions() && seconds < 5) {
        Step();
        seconds += Time::Delta();
        feature->Execute();
    }
    EXPECT_NEAR(seconds, 2, 0.05f);
    EXPECT_TRUE(game.settingsEntity()->splashLevelSettings().isGameOver);

    // Left to right: the pair's phonics once, then C and S.
    EXPECT_FLOAT_EQ(a->joyDelay().value, 0);
    EXPECT_EQ(a->voiceType().value, VoiceType::Phonics);
    EXPECT_EQ(a->groupJoyFullDelay().letters.size(), 2u);
    // T cheers inside the group that A carries and takes no turn of its own, so C follows at 1.1 s
    // and S at 2.2 s.
    EXPECT_FALSE(t->hasJoyDelay());
    EXPECT_FLOAT_EQ(c->joyDelay().value, 1.1f);
    EXPECT_FLOAT_EQ(s->joyDelay().value, 2.2f);
    EXPECT_EQ(s->voiceType().value, VoiceType::Letter);
    // The word at 1.1 s a letter, the dance 2.1 s after it.
    SplashGameEntity* settings = game.settingsEntity();
    EXPECT_EQ(settings->voiceType().value, VoiceType::Word);
    // Four letters at 1.1 s make 4.4 s: both halves of the pair count here, although they share
    // one turn. The dance then comes at 4.4 + 2.1 = 6.5 s.
    EXPECT_FLOAT_EQ(settings->joyDelay().value, 4.4f);
    EXPECT_EQ(settings->groupJoyFullDelay().letters.size(), 4u);
    for (SplashGameEntity* letter : {c, a, t, s}) {
        EXPECT_TRUE(letter->isNeedDanceAnimation());
        EXPECT_FLOAT_EQ(letter->danceDelay().value, 6.5f);
    }
    // The components are looked for after one more frame, not straight after Execute.
    Step();
    for (const SplashGameEntity* letter : {c, a, t, s}) {
        const Ref<SceneObject> object = letter->transform().value->sceneObject;
        EXPECT_FALSE(object->GetComponent<CleanedLetterBehaviour>()) << "no more pokes";
        EXPECT_FALSE(object->GetComponent<BoxCollider>());
    }
}

TEST_F(EndGameTest, TheFinalActionsSendTheBeamToItsPointAndTakeTheLettersShinesAway) {
    // The highest way point id in use is 11, so the point made for the beam is expected to get 12.
    SplashGameEntity* point = game.CreateEntity();
    point->AddWayPoint(2);
    point->AddWayPointId(11);
    // Raising the flag directly skips the delay that the first test waits out.
    camera->isNeedFinalActions(true);
    feature->Execute();
    // The final shine carries its own flag instead of Shine, so it is not counted here, and the
    // checks below still find it.
    EXPECT_EQ(game.GetEntities(AllOf(M::Shine)).size(), 0u);
    EXPECT_EQ(finalShine->currentWayPoint().id, 12);
    EXPECT_EQ(finalShine->finalDestination().id, 12);
    EXPECT_EQ(game.GetEntityWithWayPointId(12)->position().value, Vector3(345, 45, -30));
    EXPECT_FLOAT_EQ(finalShine->moveSpeed().value, 1200);
    EXPECT_FLOAT_EQ(finalShine->moveDelay().value, 0.5f);
    EXPECT_GE(finalShine->shineDelay().value, 1);
    EXPECT_LE(finalShine->shineDelay().value, 2);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
