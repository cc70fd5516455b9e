/*
 * Simulates particle systems, one step a frame. `AdvanceAll` goes through the list that
 * `OnEnabled` and `OnDisabled` keep, and `Advance` first moves the living particles, then emits
 * new ones, so that a newborn is first drawn at age 0 where it was born. `Play` only sets flags;
 * the clock, the origin and a prewarm are set up in the next step. `Spawn` appends and removal
 * keeps the order, which is why the oldest come first.
 */
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/base/time.h"

namespace Engine {
namespace {

// Keeps a `duration` of 0 from becoming a divisor in `Spawn` or the period of the loop in
// `RunEmission`.
constexpr float kShortestDuration = 0.05f;
/// A prewarm takes coarse steps, and at most this many seconds of them.
constexpr float kPrewarmStep = 0.05f;
constexpr float kLongestPrewarm = 60;

std::vector<Ref<ParticleSystem>>& EnabledSystems() {
    static Immortal<std::vector<Ref<ParticleSystem>>> systems;
    return *systems;
}

template <class Action>
void ForEachSystem(ParticleSystem& root, bool withChildren, Action action) {
    if (!withChildren || root.IsDestroyed()) return action(root);
    for (const Ref<ParticleSystem>& system : root.GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

/// The matrix that takes directions from the axes of `from` to those of the simulation.
Matrix4x4 AxesChange(const Transform& transform, SimulationSpace from, SimulationSpace simulation) {
    // The result is used for directions only, so the object's position plays no part, but its
    // scale does.
    if (from == simulation) return {};
    return from == SimulationSpace::Local ? transform.LocalToWorld() : transform.WorldToLocal();
}

}  // namespace

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
    type.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
        .Field("forceOverLifetime", &ParticleSystem::forceOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("angularVelocity", &ParticleSystem::angularVelocity);
}

void ParticleSystem::OnEnabled() {
    // Each system has a stream of its own, so that effects never change what the games draw from the shared one.
    static constinit std::int64_t streams = 0;
    // Each enabling takes the next number, so a system that is switched off and on again does not
    // repeat its particles.
    random_.Seed(++streams);
    EnabledSystems().emplace_back(this);
    if (main.playOnAwake) Begin();
}

// Without children, as each system gets this call for itself.
void ParticleSystem::OnDisabled() {
    std::erase(EnabledSystems(), Ref(this));
    Stop(false);
    Clear(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) { system.Begin(); });
}

// `stopped_` tells this from an emission that ran out: after that, `IsPlaying` holds until the
// last particle is gone. A `Stop` before the first step also calls off the start, since `Advance`
// then finds `emitting_` false.
void ParticleSystem::Stop(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) {
        system.emitting_ = false;
        system.stopped_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    const auto alive = [](const ParticleSystem& system) { return system.emitting_ || !system.particles_.empty(); };
    if (alive(*this) || !withChildren || IsDestroyed()) return alive(*this);
    return std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(), [&](auto& each) { return alive(*each); });
}

void ParticleSystem::Emit(int count) {
    if (!IsActiveAndEnabled()) return;
    // The limit keeps a huge count from looping for nothing: `Spawn` refuses whatever exceeds
    // `maxParticles`. A negative count does nothing.
    for (int i = Math::Min(count, main.maxParticles); i > 0; --i) Spawn(transform->Position());
}

void ParticleSystem::Begin() {
    if (emitting_ || !IsActiveAndEnabled()) return;
    emitting_ = true;
    stopped_ = false;
    justBegun_ = true;
}

void ParticleSystem::AdvanceAll() {
    if (Time::Delta() <= 0) return;
    // Nothing in a step may enable or disable a system, as that would change the list during this
    // loop.
    for (const Ref<ParticleSystem>& system : EnabledSystems()) {
        if (system) system->Advance(Time::Delta());
    }
}

void ParticleSystem::Advance(float seconds) {
    // The start waits for this step, because callers place and set up a system after activating it.
    if (std::exchange(justBegun_, false) && emitting_) {
        const bool prewarm = main.prewarm && main.loop;
        // A delay of 2 starts the clock at -2, and `RunEmission` emits nothing until it passes 0.
        // A prewarmed system skips the delay.
        time_ = prewarm ? 0 : -main.startDelay;
        owed_ = 0;
        // Taken now, so that a move between `Play` and this step does not count for
        // `rateOverDistance`.
        lastOrigin_ = transform->Position();
        const int steps = prewarm ? Math::CeilToInt(Math::Min(main.duration, kLongestPrewarm) / kPrewarmStep) : 0;
        // `justBegun_` is already cleared, so these inner calls do not start again. A duration of
        // 5 takes 100 steps.
        for (int i = 0; i < steps; ++i) Advance(kPrewarmStep);
    }
    if (!particles_.empty()) MoveParticles(seconds);
    if (emitting_) RunEmission(seconds);
}

void ParticleSystem::MoveParticles(float seconds) {
    const SimulationSpace space = main.simulationSpace;
    const Matrix4x4 forceAxes = AxesChange(*transform, forceOverLifetime.space, space);
    const Matrix4x4 velocityAxes = AxesChange(*transform, velocityOverLifetime.space, space);
    // Gravity points down in the world however the object is turned. In local space it is also
    // divided by the scale, which drawing multiplies in again.
    const Vector3 gravity = AxesChange(*transform, SimulationSpace::World, space).MultiplyVector({0, -main.gravity});
    // An exponential, so that the loss does not depend on the frame rate: ten steps of 0.1 s keep
    // as much as one of 1 s.
    const float kept = Math::Exp(-main.drag * seconds);

    for (Particle& particle : particles_) {
        particle.age += seconds;
        const float life = particle.age / particle.lifetime;
        const auto vectorOf = [&](const VectorOverLifetimeModule& module) {
            return Vector3(module.x.Evaluate(life, particle.chance.x), module.y.Evaluate(life, particle.chance.y));
        };
        // Forces add up in `velocity` from step to step. The velocity over lifetime goes into
        // `motion` alone; in `velocity` a steady 2 would grow with each step.
        particle.velocity =
            (particle.velocity + (gravity + forceAxes.MultiplyVector(vectorOf(forceOverLifetime))) * seconds) * kept;
        particle.motion = particle.velocity + velocityAxes.MultiplyVector(vectorOf(velocityOverLifetime));
        particle.position += particle.motion * seconds;
        particle.rotation += angularVelocity.Evaluate(life, particle.chance.z) * seconds;
    }
    // Written with the negation so that an age that is not a number is removed too.
    std::erase_if(particles_, [](const Particle& particle) { return !(particle.age < particle.lifetime); });
}

void ParticleSystem::RunEmission(float seconds) {
    const float duration = Math::Max(main.duration, kShortestDuration);
    const Vector3 origin = transform->Position();
    const Vector3 from = std::exchange(lastOrigin_, origin);
    const float start = time_;
    const float end = start + seconds;
    // With a duration of 5, a step from 4.9 to 5.1 leaves the clock at 0.1. Without a loop the
    // emission ends here, but this last step still emits.
    time_ = main.loop && end >= duration ? Math::Repeat(end, duration) : end;
    if (!main.loop && end >= duration) emitting_ = false;
    if (!emission.enabled || end <= 0) return;

    for (const ParticleBurst& burst : emission.bursts) {
        // After that wrap, a burst at 0.05 lies outside 4.9..5.1 and is caught by being below the
        // new clock. The end of a step is left out, so a burst right on it fires in the next step
        // only.
        const bool wrapped = time_ < end && burst.time < time_;
        if ((burst.time >= start && burst.time < end) || wrapped) Emit(burst.count);
    }
    const float due = emission.rateOverTime * seconds + emission.rateOverDistance * (origin - from).XY().Magnitude();
    // The fraction is carried over: 10 a second at 0.016 s adds 0.16 a step, and the seventh step
    // gives a particle. The cap keeps a long step or a far jump from piling up more than
    // `maxParticles`.
    if (due > 0) owed_ = Math::Min(owed_ + due, static_cast<float>(main.maxParticles));
    const int count = Math::Max(Math::FloorToInt(owed_), 0);
    owed_ -= static_cast<float>(count);
    // Spread along the way since the last step, so that a fast object leaves no clumps: four go to
    // 1/4, 2/4, 3/4 and the end. In local space `Spawn` does not use the origin.
    for (int i = 1; i <= count; ++i)
        Spawn(Vector3::Lerp(from, origin, static_cast<float>(i) / static_cast<float>(count)));
}

void ParticleSystem::Spawn(Vector3 origin) {
    // A particle refused here is not made up for later, as `RunEmission` has already taken it off
    // `owed_`.
    if (ParticleCount() >= main.maxParticles) return;
    const float time = Math::Clamp01(time_ / Math::Max(main.duration, kShortestDuration));
    Vector2 place;
    Vector2 heading;
    if (shape.kind == ShapeModule::Kind::Circle) {
        heading = random_.OnUnitCircle();
        // The root spreads births evenly over the area: a pick of 0.25 gives half the radius,
        // within which a quarter of the disc lies.
        place = heading * shape.radius * Math::Sqrt(random_.Value());
    } else {
        heading = Vector2::Right().Rotated(shape.direction + random_.Range(-shape.spread, shape.spread));
        place = shape.kind == ShapeModule::Kind::Cone
                    ? random_.InsideUnitCircle() * shape.radius
                    : Vector2{random_.Value() - 0.5f, random_.Value() - 0.5f} * shape.size;
    }

    // The picks are drawn in the order of these lines, so moving one changes what a given seed
    // produces.
    Particle particle{.position = place,
                      .velocity = heading * main.startSpeed.Evaluate(time, random_.Value()),
                      .color = main.startColor.Evaluate(time, random_.Value()),
                      .size = main.startSize.Evaluate(time, random_.Value()),
                      .rotation = main.startRotation.Evaluate(time, random_.Value()),
                      .lifetime = main.startLifetime.Evaluate(time, random_.Value()),
                      .chance = {random_.Value(), random_.Value(), random_.Value(), random_.Value()}};
    if (main.simulationSpace == SimulationSpace::World) {
        // Only the offset is turned and scaled by the object; `origin` is in the world already.
        particle.position = origin + transform->TransformVector(particle.position);
        particle.velocity = transform->TransformVector(particle.velocity);
    }
    if (particle.lifetime > 0) particles_.push_back(particle);
}

}  // namespace Engine
