/*
 * Checks the parts of the hint hand for the pairs game one by one: the shuffle and angle helpers,
 * the centres of letters, the fixed parameters, the prepared copy, the scaling with the camera,
 * and the animator state names. Objects are built by hand and methods called directly, with no
 * game scene opened and no frame stepped. Tests that create letters do so in the shared context,
 * which the fixture resets afterwards.
 */
#include <gmock/gmock.h>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/error.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/testing/engine_test.h"
#include "games/pairs/bootstrap.h"
#include "games/pairs/hand_helper.h"

namespace Zelk::Quorvane::Games::Boxes::HandHelper {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

struct PairsHandTest : EngineTest {
    ~PairsHandTest() override { Contexts::sharedInstance().Reset(); }
    static LiveLettersContext& Letters() { return Contexts::sharedInstance().liveLetters; }
};

TEST_F(PairsHandTest, TheShuffleMovesEveryLetterFromItsPlace) {
    LiveLettersEntity* a = Letters().CreateEntity();
    LiveLettersEntity* b = Letters().CreateEntity();
    LiveLettersEntity* c = Letters().CreateEntity();
    // An empty list stays empty, and a single letter stays where it is, since it has no other
    // place to go.
    std::vector<LiveLettersEntity*> none;
    EXPECT_TRUE(HandHelperExtencions::ShuffleEntities(none).empty());
    std::vector<LiveLettersEntity*> one{a};
    EXPECT_THAT(HandHelperExtencions::ShuffleEntities(one), ElementsAre(a));
    // The order is drawn at random, so twenty draws give a forbidden order the chance to appear.
    // Two letters can only swap; of the six orders of three, only the two rotations leave no
    // letter in its place.
    for (int draw = 0; draw < 20; ++draw) {
        // A fresh list for each draw keeps the expected order counted from a, b, whatever the
        // shuffle does to the list it is given.
        std::vector<LiveLettersEntity*> two{a, b};
        EXPECT_THAT(HandHelperExtencions::ShuffleEntities(two), ElementsAre(b, a));
        std::vector<LiveLettersEntity*> three{a, b, c};
        EXPECT_THAT(HandHelperExtencions::ShuffleEntities(three), AnyOf(ElementsAre(b, c, a), ElementsAre(c, a, b)));
    }
}

TEST_F(PairsHandTest, AnglesComeIntoAHalfTurnEitherWay) {
    // Angles outside the range move by a full turn: 190 - 360 = -170 and 540 - 360 = 180. Both
    // ends belong to the range, so 180 and -180 each keep their sign.
    for (const auto& [angle, clamped] :
         {std::pair{190.f, -170.f}, {-190.f, 170.f}, {540.f, 180.f}, {180.f, 180.f}, {-180.f, -180.f}, {30.f, 30.f}}) {
        EXPECT_EQ(HandHelperExtencions::AngleClamp180(angle), clamped) << angle;
    }
}

TEST_F(PairsHandTest, ALetterIsShownAboveItsFeetAndAsksNothingElseOfItself) {
    const Ref<SceneObject> letter = SceneObject::Create("Live_A");
    letter->transform->SetPosition({100, -50, 0});
    const Ref<HandHelperMemberPairs> member = letter->AddComponent<HandHelperMemberPairs>();
    const Ref<HandHelperTargetPairs> target = letter->AddComponent<HandHelperTargetPairs>();
    // The centre is the position shifted by (20, 165, 0): 100 + 20 = 120 and -50 + 165 = 115. The
    // member and the target must agree on it.
    EXPECT_EQ(member->GetCenterPosition(), Vector3(120, 115, 0));
    EXPECT_EQ(target->GetCenterPosition(), Vector3(120, 115, 0));
    EXPECT_EQ(target->GetShiftToCenter(), Vector3(0, 0, 0));
    EXPECT_EQ(member->GetTransform(), letter->transform);
    // Calls that the pairs game does not support throw instead of returning a made-up answer. The
    // two classes differ here: the target answers GetShiftToCenter with zero, while the member
    // refuses it.
    EXPECT_THROW(member->Exists(), NotSupportedError);
    EXPECT_THROW(member->GetShiftToCenter(), NotSupportedError);
    EXPECT_THROW(target->Exists(), NotSupportedError);
}

TEST_F(PairsHandTest, TheParametersAreThoseOfThePairsGame) {
    HelperParamsServicePairs params;
    EXPECT_EQ(params.ScreenShiftForActiveHand(), Vector2(0, 0));
    EXPECT_EQ(params.sleepScreenTime(), 5);
    EXPECT_EQ(params.sleepScreenTimeAwait(), 1);
    EXPECT_EQ(params.firstSleepScreenTime(), 5);
    EXPECT_EQ(params.interpolationSpeed(), 0);
    EXPECT_FLOAT_EQ(params.timeStayHandBeforeHide(), 0.7f);
    EXPECT_FLOAT_EQ(params.interpolationSpeedAlphaEnd(), 0.005f);
    EXPECT_EQ(params.interpolationPercentOfHideHand(), 1);
    EXPECT_FLOAT_EQ(params.deltaAlphaOfClone(), 0.1f);
    EXPECT_EQ(params.speedAlphaOfCloneMultiply(), 2);
    EXPECT_EQ(params.handHelperZPosition(), -500);
}

TEST_F(PairsHandTest, TheCopyOfALetterIsAnEmptyObjectWithAPlainMaterial) {
    HelperInitServicePairs init;
    // The member passed in is empty, and a usable object and material must come back all the same.
    const auto [copy, material] = init.ReturnPreparedCopyOfMember({});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform->Position(), Vector3(500, 0, 0));
    // The component list counts the transform itself, so one entry means that nothing was added.
    EXPECT_EQ(copy->ComponentList().size(), 1u) << "nothing but its transform";
    ASSERT_TRUE(material);
}

TEST_F(PairsHandTest, TheHandKeepsItsSizeOnTheScreenAsTheCameraZooms) {
    const Ref<Camera> camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    camera->sceneObject->tag = "MainCamera";
    HelperInitServicePairs init;
    const Ref<SceneObject> hand = SceneObject::Create("Hand");
    const Ref<HandHelperBehaviour> behaviour = hand->AddComponent<HandHelperBehaviour>();
    init.AddSyncWthCamBehaviour(behaviour);
    const Ref<HandHelperSyncScale> sync = hand->GetComponent<HandHelperSyncScale>();
    ASSERT_TRUE(sync);
    // The scale is proportional to the camera's orthographic size: 768 / 1920 = 0.4, and half the
    // size gives half the scale, 384 / 1920 = 0.2.
    for (const auto& [size, scale] : {std::pair{768.f, 0.4f}, {384.f, 0.2f}}) {
        camera->orthographicSize = size;
        // Called by hand, because no frame runs here to bring the scale up to date.
        sync->SyncSize();
        EXPECT_FLOAT_EQ(hand->transform->LocalScale().x, scale) << size;
        EXPECT_FLOAT_EQ(hand->transform->LocalScale().y, scale) << size;
    }
}

// Only the open, close and appear names start with the environment's name. The reactions and faces
// are shared by the environments, and the fly-away state is a BOX one even when HAT is asked for.
// Nothing here needs the engine or the contexts, so the test has no fixture.
TEST(PairsStates, TheAnimatorNamesFollowTheEnvironment) {
    const LiveLetterBoxesAnimatorStates hat = LiveLetterBoxesAnimatorStates::Of("HAT");
    EXPECT_EQ(hat.openStateName, "HAT_RISE");
    EXPECT_EQ(hat.closeStateName, "HAT_PUT_ON");
    EXPECT_EQ(hat.appearStateName, "HAT_APPEAR");
    EXPECT_EQ(hat.rightStateName, "RIGHT");
    EXPECT_EQ(hat.wrongStateName, "WRONG");
    EXPECT_EQ(hat.rightFaceStateName, "FACE_RIGHT");
    EXPECT_EQ(hat.wrongFaceStateName, "FACE_WRONG");
    EXPECT_EQ(hat.boxFlyAwayStateName, "BOX_EXIT_IDLE");
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Boxes::HandHelper
