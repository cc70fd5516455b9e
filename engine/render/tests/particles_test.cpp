/*
 * Checks a particle system by its counts, flags, bounds and drawn pixels. A test builds the system
 * from JSON text, may change the live component's modules, lets time pass with `Step`,
 * `StepSeconds` or `Shoot`, and compares. The expected numbers follow from rate, duration and the
 * lifetime of one second, so a check depends on all the time spent before it in the same test.
 */
#include "engine/render/gpu/device.h"
#include "engine/render/particle_system.h"
#include "engine/render/tests/support/pixel_test.h"

namespace Engine {
namespace {

class Particles : public PixelTest {
protected:
    /// Particles that stand still and live for a second, unless the members say otherwise.
    static Ref<ParticleSystem> Make(std::string_view members, std::string_view main = "") {
        // `main` is spliced in right after the lifetime, so it has to begin with a comma unless
        // empty. `members` follows a comma that is already there, so it needs at least one member.
        return Spawn(fmt::format(R"({{"name": "Effect", "components": [
            {{"type": "ParticleSystem", "main": {{"startSpeed": 0, "startLifetime": 1 {}}}, {}}},
            {{"type": "ParticleSystemRenderer"}}]}})",
                                 main, members))
            ->GetComponent<ParticleSystem>();
    }

    static constexpr std::string_view kOneParticle = R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]})";
};

TEST_F(Particles, EmitAtTheirRateForTheirDuration) {
    const auto system = Make(R"("emission": {"rateOverTime": 60})", R"(, "duration": 0.5, "loop": false)");
    EXPECT_TRUE(system->IsPlaying());
    // 60 a second for half a second makes 30, and the oldest is only 0.75 s old.
    StepSeconds(0.75f);
    EXPECT_NEAR(system->ParticleCount(), 30, 1);
    EXPECT_FALSE(system->IsEmitting());
    // At 1.75 s even the particles born last, at 0.5 s, have been gone since 1.5 s.
    StepSeconds(1);
    EXPECT_FALSE(system->IsPlaying());

    system->main.maxParticles = 5;
    system->Play();
    // Uncapped, 0.4 s at 60 a second would give 24.
    StepSeconds(0.4f);
    EXPECT_EQ(system->ParticleCount(), 5);
}

TEST_F(Particles, BurstOncePerLoopWhileEmissionIsOn) {
    const auto system = Make(kOneParticle, R"(, "duration": 0.25)");
    // Loops start at 0, 0.25, 0.5 and 0.75 s, and all four particles still live at 0.9 s.
    StepSeconds(0.9f);
    EXPECT_EQ(system->ParticleCount(), 4);
    system->emission.enabled = false;
    // At 2 s the last burst, from 0.75 s, has been dead since 1.75 s.
    StepSeconds(1.1f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(Particles, PlayAndStopReachChildrenAndLeaveTheSharedChanceAlone) {
    const RandomGenerator before = Random::Shared();
    const auto parent = Make(kOneParticle, R"(, "playOnAwake": false)");
    const auto child = Instantiate(parent, parent->transform);
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    // The burst needs a frame to come out. Stopping then keeps the living particle; deactivating
    // the parent removes it.
    Step();
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 1);
    parent->sceneObject->SetActive(false);
    EXPECT_FALSE(child->IsAlive());
    EXPECT_TRUE(Random::Shared() == before);
}

TEST_F(Particles, APrewarmSeesThePlaceGivenAfterActivation) {
    const auto system = Make(R"("emission": {"rateOverTime": 20})", R"(, "prewarm": true, "simulationSpace": "World")");
    // In world space particles stay where they were born, so a prewarm run at activation would
    // leave them at the origin.
    system->transform->SetPosition({30, 0});
    Step();
    ASSERT_NEAR(system->ParticleCount(), 20, 2);
    EXPECT_EQ(system->Particles().front().position, Vector3(30, 0));
}

TEST_F(Particles, FollowWindAndForceInWorldAxes) {
    const auto system = Make(kOneParticle);
    // With this quarter turn, local x would point along world y, so the two readings cannot be
    // confused.
    system->transform->SetEulerAngles({0, 0, 90});
    system->velocityOverLifetime.x.SetMultiplier(40);
    system->forceOverLifetime.y = -80;
    // After half a second of motion the particle is 40 * 0.5 = 20 to the right and 80 * 0.5 * 0.5
    // / 2 = 10 down.
    Step(31);
    const Vector3 centre = system->GetComponent<Renderer>()->WorldBounds().center;
    EXPECT_NEAR(centre.x, 20, 0.1f);
    EXPECT_NEAR(centre.y, -10, 0.5f);
}

TEST_F(Particles, DrawAsDiscsOrMeshesWithTrails) {
    const auto system = Make(kOneParticle, R"(, "startSize": 20, "startColor": {"oneOf": ["#ff0000"]})");
    Shoot();
    // A disc of radius 10 covers about 314 pixels; the tolerance of 128 lets rim pixels count from
    // about half red.
    EXPECT_NEAR(CountPixels(Color::Red(), 128), 305, 25);

    const auto renderer = system->GetComponent<ParticleSystemRenderer>();
    renderer->meshes = {Mesh::Quad(), Mesh::Quad()};
    // The copy must keep the mesh list. At x = 900 it is far off screen and cannot widen the drawn
    // area.
    EXPECT_EQ(Instantiate(renderer, Vector3(900, 0), Quaternion())->meshes.size(), 2u);
    system->sizeOverLifetime.size = 0.5f;
    system->transform->SetPosition({20, 0});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{15, -5, 10, 10}));

    renderer->trailMaterial = Material::DefaultForSprites();
    renderer->trailSeconds = 0.5f;
    system->velocityOverLifetime.x = 60;
    Step(39);
    Shoot();
    // Forty frames, `Shoot` included, carry the middle from 20 to 60, so the right edge is 65.
    // Half a second of trail at 60 a second reaches back 30, to about x = 30.
    EXPECT_EQ(DrawnArea().XMax(), 65);
    EXPECT_NEAR(DrawnArea().x, 32, 2);
}

/// A particle that lies wholly outside the picture is not handed to the renderer at all; one that reaches into it by a
/// pixel or two is drawn as before.
TEST_F(Particles, OnlyThoseThatMayReachThePictureAreDrawn) {
    const auto system = Make(kOneParticle, R"(, "startSize": 20, "startColor": {"oneOf": ["#ff0000"]})");
    struct Case {
        std::string what;
        Vector3 at;
        bool drawn;
    };
    // The screen reaches 100 to each side and 50 up and down; a disc of 20 reaches 10 from its middle.
    const std::vector<Case> cases{
        {"in the middle", {0, 0}, true},           {"past the right edge but for two pixels", {108, 0}, true},
        {"past the right edge", {130, 0}, false},  {"below", {0, -75}, false},
        {"past the left edge", {-112, 20}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        system->transform->SetPosition(each.at);
        // The total keeps growing, so the difference tells whether this frame sent triangles.
        // Pixels alone could not tell a skipped disc from one clipped away.
        const std::int64_t before = Gpu::Totals().triangles;
        Shoot();
        EXPECT_EQ(Gpu::Totals().triangles > before, each.drawn);
        EXPECT_EQ(CountPixels(Color::Red(), 128) > 0, each.drawn);
    }
}

}  // namespace
}  // namespace Engine
