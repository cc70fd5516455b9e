#pragma once

// The settings of a particle system: plain records, which code may change at any time.

#include <vector>

#include "engine/base/math/curve.h"
#include "engine/base/reflection.h"

namespace Engine {

/// A number that may differ from particle to particle and over time: one from a range, times a curve if there is one.
struct MinMaxCurve {
    float min = 0;
    float max = 0;
    Curve curve;

    MinMaxCurve(float constant = 0) : min(constant), max(constant) {}
    MinMaxCurve(float min, float max) : min(min), max(max) {}
    MinMaxCurve(float multiplier, Curve curve) : min(multiplier), max(multiplier), curve(std::move(curve)) {}

    /// Both arguments are in 0..1.
    float Evaluate(float time, float random) const {
        return Math::LerpUnclamped(min, max, random) * (curve.Empty() ? 1 : curve.Evaluate(time));
    }
    float Multiplier() const { return max; }
    /// Scales the range so that its upper end is that value.
    void SetMultiplier(float value);

    void ReadJson(const Json& json, ReadContext& context);
    Json WriteJson(const WriteContext& context) const;
};

/// A colour that may differ from particle to particle or over time.
struct MinMaxGradient {
    enum class Mode {
        /// One of `colors`, by chance.
        OneOf,
        /// Anywhere on the gradient, by chance.
        Random,
        /// The gradient at the time.
        OverTime,
    };

    Mode mode = Mode::OneOf;
    std::vector<Color> colors;
    Gradient gradient;

    MinMaxGradient(Color color = Color::White()) : colors{color} {}
    /// Anywhere between the two, by chance.
    MinMaxGradient(Color from, Color to) : mode(Mode::Random), gradient(Gradient::Between(from, to)) {}
    MinMaxGradient(Gradient gradient, Mode mode = Mode::OverTime) : mode(mode), gradient(std::move(gradient)) {}

    Color Evaluate(float time, float random) const;

    void ReadJson(const Json& json, ReadContext& context);
    Json WriteJson(const WriteContext& context) const;
};

/// Whether particles, once born, move with their system's object.
enum class SimulationSpace { Local, World };

/// The time of a start value is the system's, in 0..1 of its duration. Angles are in degrees.
struct MainModule {
    float duration = 5;
    bool loop = true;
    /// Plays whenever its object becomes active.
    bool playOnAwake = true;
    /// A looping system begins as if it had already run for its duration.
    bool prewarm = false;
    float startDelay = 0;
    int maxParticles = 1000;
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    MinMaxCurve startSize = 1;
    MinMaxCurve startRotation = 0;
    MinMaxGradient startColor;
    /// Downwards in the world, in units a second squared.
    float gravity = 0;
    /// The share of its speed that a particle loses in a second, as a rate.
    float drag = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    static void Describe(Type<MainModule>& type);
};

struct ParticleBurst {
    float time = 0;
    int count = 0;

    static void Describe(Type<ParticleBurst>& type);
};

struct EmissionModule {
    bool enabled = true;
    /// Particles a second.
    float rateOverTime = 10;
    /// Particles for each world unit that the object moves.
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;

    static void Describe(Type<EmissionModule>& type);
};

/// Where particles are born, in the x-y plane, and which way they leave.
struct ShapeModule {
    enum class Kind {
        /// Within `radius`, outwards.
        Circle,
        /// Within `radius`, along `direction` give or take `spread`.
        Cone,
        /// Within `size`, along `direction` give or take `spread`.
        Box,
    };

    Kind kind = Kind::Circle;
    float radius = 0;
    Vector2 size;
    /// In degrees from +x; 90 is up.
    float direction = 90;
    float spread = 0;

    static void Describe(Type<ShapeModule>& type);
};

/// A velocity or a force. In this and the modules below, time is the particle's, in 0..1 of its life.
struct VectorOverLifetimeModule {
    MinMaxCurve x;
    MinMaxCurve y;
    /// Whose axes these are.
    SimulationSpace space = SimulationSpace::World;

    static void Describe(Type<VectorOverLifetimeModule>& type);
};

struct SizeOverLifetimeModule {
    /// Multiplies the start size.
    MinMaxCurve size = 1;

    static void Describe(Type<SizeOverLifetimeModule>& type);
};

}  // namespace Engine
