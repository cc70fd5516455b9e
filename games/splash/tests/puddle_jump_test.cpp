/*
 * Checks how the jump-into-puddle feature ends a letter's stay in the water, by running that one
 * feature alone on three hand-made letters. The fixture fills the shared splash context with a
 * couple, whose left half is in a puddle, and a single letter. Each test then sets or removes
 * delays, calls Execute by hand and reads the flags, delays and depths left on the entities.
 */
#include <gmock/gmock.h>

#include <limits>
#include <memory>
#include <string>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/testing/engine_test.h"
#include "games/splash/features/letters.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

// An endless move delay, the value that letters carry while the hose is held.
constexpr float kForever = std::numeric_limits<float>::infinity();

/// The pair, its left letter sitting in a puddle, and another letter.
class PuddleJumpTest : public EngineTest {
protected:
    PuddleJumpTest() {
        CreateSettingsEntity(game);
        left = Letter("A", 1, {0, -300, -16});
        right = Letter("T", 2, {150, -300, -16});
        other = Letter("C", 3, {-300, -300, -15});
        // Each half of a couple stores its partner's identity: A is 1 and points to 2, T is 2 and
        // points to 1.
        left->AddCoupleFor(2);
        left->isLeftCoupleItem(true);
        right->AddCoupleFor(1);
        right->isRightCoupleItem(true);
        left->isInPuddle(true);
        feature = std::make_unique<SplashJumpIntoPuddleFeature>(game);
    }

    // The context is shared by the whole process, so entities left in it would turn up in the next
    // test.
    ~PuddleJumpTest() override { Contexts::sharedInstance().Reset(); }

    SplashGameEntity* Letter(const std::string& name, int identity, Vector3 at) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition(at);
        SplashGameEntity* letter = game.CreateEntity();
        letter->AddLiveLetterCharacter(name, name);
        letter->AddIdentity(identity);
        letter->AddTransform(object->transform);
        // The place is held twice, in the transform and in this component, and both must start
        // equal.
        letter->AddPosition(at);
        return letter;
    }

    static float Depth(const SplashGameEntity* letter) { return letter->transform().value->Position().z; }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    SplashGameEntity *left, *right, *other;
    std::unique_ptr<SplashJumpIntoPuddleFeature> feature;
};

TEST_F(PuddleJumpTest, ALetterSitsOutItsStayAndComesOutNearerWithItsPartnerAndAWaitBeforeTheNextJump) {
    left->AddMoveDelay(3);
    feature->Execute();
    EXPECT_TRUE(left->isInPuddle()) << "its stay is not over";

    // Nothing here counts delays down, so removing the component stands for its running out.
    left->RemoveMoveDelay();
    feature->Execute();
    EXPECT_FALSE(left->isInPuddle());
    EXPECT_NEAR(left->puddleJumpDelay().value, 2.5f, 0.05f);
    EXPECT_EQ(left->autoResetAnimatorParameter().parameterName, "FALL");
    // A smaller z is nearer: -16 less a quarter gives -16.25.
    EXPECT_FLOAT_EQ(Depth(left), -16.25f);
    EXPECT_FLOAT_EQ(left->position().value.z, -16.25f);
    EXPECT_FLOAT_EQ(Depth(right), -16.25f) << "the partner comes nearer too, though it was not in the water";
    EXPECT_FLOAT_EQ(Depth(other), -15);
    EXPECT_FALSE(left->isNeedLookAnimation()) << "nobody holds the hose";
}

TEST_F(PuddleJumpTest, TakingTheHoseEndsEveryStayAndTheLetterLooksAround) {
    other->isHoseOwner(true);
    for (SplashGameEntity* letter : {left, right, other}) letter->AddMoveDelay(kForever);
    feature->Execute();
    EXPECT_FALSE(left->isInPuddle());
    EXPECT_NEAR(left->puddleJumpDelay().value, 2.5f, 0.05f);
    // The look flag is read only after a second pass, once the first has taken the letter out.
    feature->Execute();
    EXPECT_TRUE(left->isNeedLookAnimation());
    EXPECT_FALSE(other->isNeedLookAnimation()) << "the owner was never in the water";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
