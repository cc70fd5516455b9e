/*
 * Checks which overlaps are reported as enter, stay or exit, and to whom. The fixture's Hand and
 * Zone overlap from the start, so the first step already reports an enter unless a test changes
 * something before it. Most checks take one step and read what Zone's witness heard in it, which
 * also empties the log for the next.
 */
#include "engine/physics/tests/shapes.h"

namespace Engine {
namespace {

/// A kinematic carrier whose child, "Hand", lies inside the trigger "Zone".
class TriggersTest : public EngineTest {
protected:
    TriggersTest() {
        body_->isKinematic = true;
        zone_->isTrigger = true;
    }

    std::string ZoneHearsInAStep() {
        Step();
        return zoneWitness_->Heard();
    }

    // Declared before hand_, which takes its transform as parent while the members are being
    // built.
    Ref<Rigidbody> body_ = SceneObject::Create("Carrier")->AddComponent<Rigidbody>();
    Ref<SphereCollider> hand_ = AddShape<SphereCollider>("Hand", {}, Vector3::One(), body_->transform);
    Ref<BoxCollider> zone_ = AddShape<BoxCollider>("Zone", {});
    Ref<ContactWitness> zoneWitness_ = zone_->AddComponent<ContactWitness>();
};

TEST_F(TriggersTest, BothObjectsAndTheBodyHearEnterStayAndExit) {
    const Ref<ContactWitness> hand = hand_->AddComponent<ContactWitness>();
    const Ref<ContactWitness> carrier = body_->AddComponent<ContactWitness>();
    Step(2);
    // Depth counts between these shapes: 1.1 along z parts them. The first of the next two steps
    // reports the exit, the second nothing.
    body_->transform->SetPosition({0, 0, 1.1f});
    Step(2);
    EXPECT_EQ(zoneWitness_->Heard(), "enter:Hand stay:Hand exit:Hand ");
    EXPECT_EQ(hand->Heard(), "enter:Zone stay:Zone exit:Zone ");
    EXPECT_EQ(carrier->Heard(), "enter:Zone stay:Zone exit:Zone ");
}

TEST_F(TriggersTest, SwitchingOffSendsNoExitAndSwitchingOnEntersAgain) {
    Step();
    zoneWitness_->Heard();
    hand_->SetEnabled(false);
    EXPECT_EQ(ZoneHearsInAStep(), "");
    hand_->SetEnabled(true);
    EXPECT_EQ(ZoneHearsInAStep(), "enter:Hand ");

    // Off and on between two steps, the pair overlaps in both, yet it must count as new and not as
    // a stay.
    body_->SetDetectCollisions(false);
    body_->SetDetectCollisions(true);
    EXPECT_EQ(ZoneHearsInAStep(), "enter:Hand ");
    body_->SetDetectCollisions(false);
    EXPECT_EQ(ZoneHearsInAStep(), "");
}

TEST_F(TriggersTest, APairNeedsOneBodyAndLayersThatMeet) {
    hand_->sceneObject->layer = Layers::kDefaultTrigger;
    EXPECT_EQ(ZoneHearsInAStep(), "");
    zone_->sceneObject->layer = Layers::kWater;
    EXPECT_EQ(ZoneHearsInAStep(), "enter:Hand ");

    // Now neither collider has a body, so the pair no longer qualifies and even its exit is
    // withheld.
    hand_->transform->SetParent(nullptr);
    EXPECT_EQ(ZoneHearsInAStep(), "");
    hand_->transform->SetParent(body_->transform);
    EXPECT_EQ(ZoneHearsInAStep(), "enter:Hand ");
    DestroyImmediate(body_);
    EXPECT_EQ(ZoneHearsInAStep(), "");
}

TEST_F(TriggersTest, FlatCollidersIgnoreDepthAndSolidOnes) {
    const Ref<CircleCollider2D> circle = AddShape<CircleCollider2D>("Circle", {});
    circle->isTrigger = true;
    circle->AddComponent<Rigidbody2D>()->isKinematic = true;
    const Ref<ContactWitness> witness = circle->AddComponent<ContactWitness>();
    AddShape<BoxCollider2D>("Deep", {0.9f, 0, 500});
    // The bounds overlap, but the box's nearest corner is at (0.4, 0.4), about 0.57 from the
    // circle's centre and beyond its radius.
    AddShape<BoxCollider2D>("Corner", {0.9f, 0.9f, 0});
    Step();
    EXPECT_EQ(witness->Heard(), "enter:Deep ");
}

TEST_F(TriggersTest, AHookMayDestroyWhatItMet) {
    class Eater final : public Behaviour {
        void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.sceneObject); }
    };
    body_->AddComponent<Eater>();
    // The second step still holds the pair from the first, one half of which is gone by then.
    Step(2);
    EXPECT_FALSE(zone_);
    LoadScene("First");
    LoadScene("Second");
}

}  // namespace
}  // namespace Engine
