/*
 * Checks what happens to the letters and the hose when a letter becomes the hose's owner, hands it
 * over or loses it. The tests flip isHoseOwner on an entity and call Execute, which makes the
 * feature change modes, delays, layers and collider sizes at once. Moving and growing take time,
 * so those are checked after StepSeconds. The entities live in the shared splash context, which
 * the fixture fills and resets.
 */
#include <gmock/gmock.h>

#include <limits>
#include <memory>
#include <string>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "games/splash/features/cleaning.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

// An infinite move delay never runs out, which is how a letter is kept waiting until somebody
// replaces the value.
constexpr float kForever = std::numeric_limits<float>::infinity();
constexpr Vector3 kSize{200, 300, 4};

/// Three dirty letters in the yard, walking, and the hose.
class HoseOwnerTest : public EngineTest {
protected:
    // The letters stand 300 apart at the same height, and the hose starts in its normal mode with
    // no owner.
    HoseOwnerTest() {
        CreateSettingsEntity(game);
        hose = game.CreateEntity();
        hose->isHose(true);
        hose->AddMode(Vantorin::HoseMode::Normal);
        a = Letter("A", 1, {-300, -300, -16});
        b = Letter("B", 2, {0, -300, -16});
        c = Letter("C", 3, {300, -300, -16});
        feature = std::make_unique<SplashHoseOwnerFeature>(game);
    }

    ~HoseOwnerTest() override {
        // The feature is a member and still alive here, so its reactive systems stop before the
        // contexts are emptied.
        feature->DeactivateReactiveSystems();
        Contexts::sharedInstance().Reset();
    }

    // Builds a letter with the data that ownership reads and later restores: its place, its
    // collider size, the scale to grow to and the count of dirty parts. The size and position are
    // held both in the scene and in components, and the two must agree at the start.
    SplashGameEntity* Letter(const std::string& name, int identity, Vector3 at) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->layer = Layers::kLiveLetter;
        object->transform->SetPosition(at);
        object->transform->SetLocalScale({0.55f, 0.55f, 0.1f});
        object->AddComponent<BoxCollider>()->size = kSize;
        // Kinematic, so that gravity and collisions don't move the letter and its position in the
        // checks comes from the feature alone.
        object->AddComponent<Rigidbody>()->isKinematic = true;
        SceneObject::Create("Body", object->transform)->AddComponent<Animator>();
        SplashGameEntity* letter = game.CreateEntity();
        letter->AddLiveLetterCharacter(name, name);
        letter->AddIdentity(identity);
        letter->AddTransform(object->transform);
        letter->AddPosition(at);
        letter->AddColliderSize(kSize);
        letter->AddFutureScale(object->transform->LocalScale() * 1.65f);
        // Child 0 is the Body made above, the only child so far; another child added before it
        // would break this lookup.
        letter->AddAnimator(object->transform->GetChild(0)->sceneObject->GetComponent<Animator>());
        letter->AddMoveDelay(1);
        letter->AddDirtyPartsCount(3);
        return letter;
    }

    static Vector3 Size(const SplashGameEntity* letter) {
        return letter->transform().value->sceneObject->GetComponent<BoxCollider>()->size;
    }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    SplashGameEntity *hose, *a, *b, *c;
    std::unique_ptr<SplashHoseOwnerFeature> feature;
};

TEST_F(HoseOwnerTest, TheOwnerRisesAndGrowsWhileAllWaitAndAHandOverInOneFrameKeepsThemWaiting) {
    a->isHoseOwner(true);
    feature->Execute();
    EXPECT_EQ(hose->mode().value, Vantorin::HoseMode::Cleaning);
    EXPECT_TRUE(a->isNeedCleaning());
    EXPECT_EQ(a->dirtyPartsBeforeCleaningCount().value, 3);
    EXPECT_EQ(a->positionBeforeHoseOwnership().value, Vector3(-300, -300, -16));
    // The collider grows at once, from (200, 300, 4) to (240, 360, 4.8), while the scale is still
    // on its way.
    EXPECT_EQ(Size(a), kSize * 1.2f);
    EXPECT_EQ(a->transform().value->sceneObject->layer, Layers::NameToLayer("UI"));
    EXPECT_EQ(game.GetEntities(AllOf(M::BoxRaycaster)).size(), 2u) << "asked twice to clear the space about it";
    for (const SplashGameEntity* letter : {a, b, c}) {
        EXPECT_EQ(letter->moveDelay().value, kForever);
        EXPECT_TRUE(letter->isMovingStopped());
    }
    // No Execute is needed for the movement, which the frames carry on by themselves. Within half
    // a second A rises by 40, comes forward from z -16 to -30 and grows from 0.55 to 0.9075.
    StepSeconds(0.5f);
    EXPECT_NEAR(a->transform().value->Position().y, -260, 0.01f);
    EXPECT_NEAR(a->transform().value->Position().z, -30, 0.01f);
    EXPECT_NEAR(a->transform().value->LocalScale().x, 0.55f * 1.65f, 0.001f);

    // The finger slides onto B: A lets go, but the others stay frozen, for B holds the hose.
    a->isHoseOwner(false);
    // Both flags change before a single Execute, so the feature sees the release and the new owner
    // together. Treating the release by itself would put the hose back to normal and set the
    // letters walking.
    b->isHoseOwner(true);
    feature->Execute();
    EXPECT_EQ(hose->mode().value, Vantorin::HoseMode::Cleaning);
    EXPECT_FALSE(a->isNeedCleaning());
    EXPECT_TRUE(b->isNeedCleaning());
    EXPECT_EQ(Size(a), kSize);
    EXPECT_EQ(a->transform().value->sceneObject->layer, Layers::kLiveLetter);
    for (const SplashGameEntity* letter : {a, b, c}) EXPECT_EQ(letter->moveDelay().value, kForever);
    StepSeconds(0.5f);
    EXPECT_NEAR(a->transform().value->Position().y, -300, 0.01f) << "back where it was taken";
    EXPECT_NEAR(a->transform().value->LocalScale().x, 0.55f, 0.001f);
}

// Here nobody takes the hose over, so the release counts in full. Every letter, not just B, swaps
// its infinite delay for one between 1 and 1.5 s.
TEST_F(HoseOwnerTest, LettingGoOverNothingLetsEveryLetterWalkOnSoonAndBringsTheTriggerBack) {
    b->isHoseOwner(true);
    feature->Execute();
    b->isHoseOwner(false);
    feature->Execute();
    EXPECT_EQ(hose->mode().value, Vantorin::HoseMode::Normal);
    for (const SplashGameEntity* letter : {a, b, c}) {
        EXPECT_GE(letter->moveDelay().value, 1) << letter->liveLetterCharacter().letterChar;
        EXPECT_LE(letter->moveDelay().value, 1.5f) << letter->liveLetterCharacter().letterChar;
    }
    EXPECT_TRUE(b->isNeedLookAnimation());
    // The count saved when the washing began is dropped on release, so the next ownership can
    // record a fresh one.
    EXPECT_FALSE(b->hasDirtyPartsBeforeCleaningCount());
    // A letter without its puddle trigger is still let go, and the trigger's return carries no object.
    EXPECT_TRUE(b->setActiveValue().value);
    EXPECT_FLOAT_EQ(b->setActiveDelay().value, 0.5f);
    EXPECT_FALSE(b->hasSetActiveTarget());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
