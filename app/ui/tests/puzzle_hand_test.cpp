/*
 * Drives the hand that shows a player the next move in a puzzle, by broadcasting messages and
 * stepping simulated time. StartGame carries the kind of puzzle and its root transform; after the
 * waits a carrier object appears, holding a copy of a piece and the hand itself. HandSleep and
 * HandStop take the carrier away, and HandAwake starts the wait again. The strip test skips the
 * waits and calls InitHand, MoveHand and ClearHand itself, in that order.
 */
#include <gmock/gmock.h>

#include "app/ui/helpers/puzzle_hand.h"
#include "engine/animation/clip_player.h"
#include "engine/base/messages/message_bus.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/puzzles/concentric.h"
#include "toolkit/puzzles/module.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::Quorvane {
namespace {

using namespace ToolKit::Puzzles;

struct PuzzleHandTest : EngineTest {
    Ref<SceneObject> puzzle = SceneObject::Create("TexturedObject");
    Ref<HandBehaviour> hand;

    PuzzleHandTest() {
        ToolKit::Puzzles::RegisterTypes();
        hand = SceneObject::Create("Hand")->AddComponent<HandBehaviour>();
        // The first hint takes both waits, 1 + 2 = 3 s, which is probed at 2.9 s. After a wake
        // only the 2 s between hints count, probed at 1.9 s. Changing either value moves those
        // probes.
        hand->StartWaitTime = 1;
        hand->DelayBetweenHelps = 2;
        hand->MoveTime = 1;
        hand->AppearTime = 0.2f;
    }

    // Pieces hang under the puzzle root that StartGame hands over. Mesh and collider cover the
    // same 100 by 100 square, centred on the piece's origin.
    Ref<SceneObject> Piece(std::string name, float angle) {
        const Ref<SceneObject> piece = SceneObject::Create(std::move(name), puzzle->transform);
        piece->transform->SetLocalEulerAngles({0, 0, angle});
        piece->AddComponent<MeshRenderer>()->mesh = Mesh::Quad({-50, -50, 100, 100});
        piece->AddComponent<PolygonCollider2D>()->points = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
        return piece;
    }

    static void Turnable(const Ref<SceneObject>& piece) {
        const Ref<RotaterBehaviour> rotater = piece->AddComponent<RotaterBehaviour>();
        rotater->BehaviourSettings = std::make_shared<RotatedPieceBehaviourSettings>(4, 0.8f, 150, 0.15f, 0.1f);
        rotater->WaitTimeBeforeStartMoving = 100;
    }

    static Ref<SceneObject> Carrier() { return SceneObject::Find("TempHandParent"); }
};

TEST_F(PuzzleHandTest, AHintTurnsACopyOfAPieceTheShorterWayToUprightAndGoes) {
    // From 270 degrees upright is 90 forward or 270 back, so the hint has to pick the forward
    // turn.
    const Ref<SceneObject> piece = Piece("RotatablePiece", 270);
    Turnable(piece);
    MessageBus::Broadcast("StartGame", std::string("rotatable"), puzzle->transform);
    StepSeconds(2.9f);
    EXPECT_FALSE(hand->HasCarrier());
    ASSERT_TRUE(StepUntil([&] { return hand->HasCarrier(); }, 1));
    const Ref<SceneObject> carrier = Carrier();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(hand->transform->Parent(), carrier->transform);
    // The copy has neither the piece's collider nor its behaviour; the piece itself is left alone.
    const Ref<Transform> copy = carrier->transform->GetChild(0);
    EXPECT_FALSE(copy->GetComponent<PolygonCollider2D>());
    EXPECT_FALSE(copy->GetComponent<RotaterBehaviour>());
    EXPECT_TRUE(piece->GetComponent<RotaterBehaviour>());
    // Halfway through the move the carrier has turned by 270 - 360, a quarter anticlockwise.
    ASSERT_TRUE(StepUntil([&] { return std::abs(carrier->transform->EulerAngles().z - 90) < 2; }, 2));
    // The hint ends by itself, and the hand must be taken out of the carrier rather than go with
    // it.
    ASSERT_TRUE(StepUntil([&] { return !hand->HasCarrier(); }, 3));
    EXPECT_FALSE(hand->transform->Parent());
}

TEST_F(PuzzleHandTest, HoldingAPieceSendsTheHandToSleepAndLettingGoWakesIt) {
    Turnable(Piece("RotatablePiece", 120));
    MessageBus::Broadcast("StartGame", std::string("rotatable"), puzzle->transform);
    ASSERT_TRUE(StepUntil([&] { return hand->HasCarrier(); }, 4));
    MessageBus::Broadcast("HandSleep");
    EXPECT_TRUE(hand->IsAsleep());
    EXPECT_FALSE(hand->HasCarrier());
    // HasCarrier turns false at once, but the lookup by name waits for a step, so that the
    // destroyed object has left the scene.
    Step();
    EXPECT_FALSE(Carrier());
    StepSeconds(10);
    EXPECT_FALSE(hand->HasCarrier());
    MessageBus::Broadcast("HandAwake");
    EXPECT_FALSE(hand->IsAsleep());
    StepSeconds(1.9f);
    EXPECT_FALSE(hand->HasCarrier());
    EXPECT_TRUE(StepUntil([&] { return hand->HasCarrier(); }, 0.5f));
    // Once the puzzle is solved no hint comes again.
    MessageBus::Broadcast("HandStop");
    EXPECT_FALSE(hand->HasCarrier());
    StepSeconds(10);
    EXPECT_FALSE(hand->HasCarrier());
}

TEST_F(PuzzleHandTest, ClearingLeavesAnyParentThatNoHintMade) {
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    hand->transform->SetParent(holder->transform);
    hand->ClearHand();
    // The step gives a deferred destruction time to show; without it the holder could look alive
    // by mistake.
    Step();
    EXPECT_TRUE(holder);
    EXPECT_EQ(hand->transform->Parent(), holder->transform);
}

TEST_F(PuzzleHandTest, AStripHintNeedsAStripWithARightNeighbourAndNeverSearchesForEver) {
    std::vector<Ref<StrokeBehaviour>> strips;
    for (int i = 0; i < 4; ++i) {
        const Ref<SceneObject> strip = Piece(std::to_string(i), 0);
        // The strips stand side by side at x = -150, -50, 50 and 150, each 100 wide.
        strip->transform->SetLocalPosition({static_cast<float>(i) * 100 - 150, 0, -1});
        for (int part = 0; part < 3; ++part) {
            SceneObject::Create("", strip->transform)->AddComponent<MeshRenderer>()->mesh =
                Mesh::Quad({-50, -50, 100, 100});
        }
        strips.push_back(strip->AddComponent<StrokeBehaviour>());
    }
    MessageBus::Broadcast("StartGame", std::string("stroke"), puzzle->transform);
    // No strip has a neighbour: the hand shows in its place and carries nothing.
    hand->InitHand();
    EXPECT_FALSE(hand->HasCarrier());
    // With a single linked strip the choice is forced, so the copy must be of strip 2, at x = 50.
    strips[2]->RightNeighbour = strips[3];
    hand->InitHand();
    ASSERT_TRUE(hand->HasCarrier());
    const Ref<Transform> copy = Carrier()->transform->GetChild(0);
    EXPECT_FALSE(copy->GetComponent<StrokeBehaviour>());
    EXPECT_NEAR(copy->Position().x, strips[2]->transform->Position().x, 1e-3);
    // At 0.5 the carrier is already over the neighbour, one width on from 50 to 150, and not
    // halfway there.
    hand->MoveHand(0.5f);
    EXPECT_NEAR(Carrier()->transform->Position().x, strips[3]->transform->Position().x, 1e-3);
    hand->ClearHand();
    EXPECT_FALSE(hand->HasCarrier());
}

}  // namespace
}  // namespace Zelk::Quorvane
