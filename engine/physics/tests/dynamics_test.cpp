/*
 * Drops, throws and lifts bodies, lets simulated time pass, then checks where they are and what
 * they bumped into. The expected numbers follow from the gravity that the fixture sets, except for
 * the flat body, which has a gravity of its own. Where contacts matter, a ContactWitness logs
 * them, and since Heard() empties the log, a check covers only what came after the one before.
 */
#include "engine/base/math/random.h"
#include "engine/physics/tests/shapes.h"

namespace Engine {
namespace {

class DynamicsTest : public EngineTest {
protected:
    DynamicsTest() { Physics::SetGravity({0, -2700, 0}); }

    /// 200 wide and 260 high.
    static Ref<Rigidbody> AddEgg(Vector3 position) {
        const Ref<CapsuleCollider> shell = AddShape<CapsuleCollider>("Egg", position, Vector3::One() * 200);
        // In units of the scale: 1.3 * 200 = 260, so an egg standing on the floor has its centre
        // at 130.
        shell->height = 1.3f;
        return shell->AddComponent<Rigidbody>();
    }
    /// Its top is at y = 0.
    static Ref<BoxCollider> AddFloor() { return AddShape<BoxCollider>("Floor", {0, -50, 0}, {4000, 100, 300}); }
};

TEST_F(DynamicsTest, AKinematicBodyHangsAndAFreeOneFliesByItsImpulse) {
    const Ref<Rigidbody> egg = AddEgg({0, 0, 7});
    egg->isKinematic = true;
    egg->mass = 2;
    // Must leave nothing behind: kept until the body is freed, it would add 1000 / 2 = 500 to the
    // x checked below.
    egg->AddImpulse({1000, 0});
    StepSeconds(1);
    EXPECT_EQ(egg->transform->Position(), Vector3(0, 0, 7));

    egg->isKinematic = false;
    egg->AddImpulse({600, 0});
    Step(60);
    // After one second x = 600 / 2 = 300 and y = -2700 / 2 = -1350. The tolerance covers stepwise
    // integration.
    EXPECT_TRUE(Vector3::Approximately(egg->transform->Position(), {300, -1350, 7}, 30))
        << ToString(egg->transform->Position());
    EXPECT_EQ(egg->transform->Position().z, 7);

    Time::SetScale(0);
    const Vector3 paused = egg->transform->Position();
    Step(5);
    EXPECT_EQ(egg->transform->Position(), paused);
}

TEST_F(DynamicsTest, ABodyLandsOnlyOnWhatIsSolidAndAtItsDepth) {
    const Ref<BoxCollider> floor = AddFloor();
    AddShape<BoxCollider>("Mist", {0, 300, 0}, {4000, 10, 300})->isTrigger = true;
    const Ref<Rigidbody> egg = AddEgg({0, 900, 0});
    // The floor spans z from -150 to 150 and this egg from 300 to 500, so it falls past.
    const Ref<Rigidbody> behind = AddEgg({0, 900, 400});
    const Ref<ContactWitness> witness = floor->AddComponent<ContactWitness>();
    StepSeconds(2);
    EXPECT_NEAR(egg->transform->Position().y, 130, 2);
    EXPECT_LT(behind->transform->Position().y, -1000);
    EXPECT_EQ(witness->Heard(), "bump:Egg ");
    EXPECT_TRUE(Vector2::Approximately(witness->lastNormal, Vector2::Down(), 0.01f));

    egg->transform->SetPosition({500, 900, 0});
    StepSeconds(2);
    EXPECT_NEAR(egg->transform->Position().x, 500, 1);
    EXPECT_EQ(witness->Heard(), "bump:Egg ");

    floor->SetEnabled(false);
    StepSeconds(1);
    EXPECT_LT(egg->transform->Position().y, -500);
}

TEST_F(DynamicsTest, ThrownEggsComeToRestInAHeap) {
    AddFloor();
    for (float side : {-1.f, 1.f}) AddShape<BoxCollider>("Wall", {side * 550, 1500, 0}, {100, 3000, 300});
    std::vector<Ref<Rigidbody>> eggs;
    for (int i = 0; i < 9; ++i) {
        eggs.push_back(AddEgg(Vector3(i % 3 * 300 - 300, i / 3 * 300 + 600)));
        eggs.back()->AddImpulse({Random::Range(-360.f, 360.f), Random::Range(-600.f, 0.f)});
    }
    StepSeconds(12);
    for (const Ref<Rigidbody>& egg : eggs) {
        const Vector3 position = egg->transform->Position();
        // The walls' inner faces are at x = -500 and 500 and an egg's radius is 100, so centres
        // stay within 400 of the middle and at least 100 up, give or take 3.
        EXPECT_TRUE(Rect::MinMax(-403, 97, 403, 800).Contains(position)) << ToString(position);
        EXPECT_LT(egg->velocity.Magnitude(), 10);
        for (const Ref<Rigidbody>& other : eggs) {
            if (other != egg) EXPECT_GT(Vector3::Distance(position, other->transform->Position()), 195);
        }
    }
}

TEST_F(DynamicsTest, AFlatBodyRisesByItsGravityScaleAgainstDragAndKeepsItsConcaveShape) {
    const Ref<PolygonCollider2D> cup = AddShape<PolygonCollider2D>("Cup", {});
    cup->points = {{-90, 90}, {-40, 90}, {-40, 0}, {40, 0}, {40, 90}, {90, 90}, {90, -30}, {-90, -30}};
    const Ref<Rigidbody2D> body = cup->AddComponent<Rigidbody2D>();
    body->gravityScale = -1000;
    // Sets the final speed: 9.81 * 1000 / 100 = 98.1.
    body->drag = 100;
    const Ref<ContactWitness> witness = cup->AddComponent<ContactWitness>();
    AddShape<BoxCollider2D>("Peg", {0, 400, 300}, {40, 400, 1});
    StepSeconds(1);
    EXPECT_NEAR(body->velocity.y, 98.1f, 1);
    EXPECT_EQ(witness->Heard(), "");
    StepSeconds(2);
    // The peg's lower end is at y = 200 and fits the notch, whose bottom is the cup's y = 0. Were
    // the notch filled in, the cup would stop at 200 - 90 = 110.
    EXPECT_NEAR(cup->transform->Position().y, 200, 3);
    EXPECT_EQ(witness->Heard(), "bump:Peg ");
}

TEST_F(DynamicsTest, ShapesScaledToNothingAndLostPositionsAreHarmless) {
    const Ref<BoxCollider> floor = AddFloor();
    const Ref<Rigidbody> egg = AddEgg({0, 130, 0});
    for (Vector3 scale : {Vector3(0, 0, 0), Vector3(0.01f, 500, 1), Vector3(-3, 3, 0), Vector3(Math::kNaN, 1, 1)}) {
        floor->transform->SetLocalScale(scale);
        egg->transform->SetLocalScale(scale);
        Step(3);
    }
    egg->transform->SetPosition({Math::kInfinity, 0});
    Step();
    egg->transform->SetLocalScale(Vector3::One());
    egg->transform->SetPosition({});
    Step();
    // A NaN left over from the steps above would fail this too, as no comparison with it holds.
    EXPECT_LT(egg->transform->Position().y, 0);
}

}  // namespace
}  // namespace Engine
