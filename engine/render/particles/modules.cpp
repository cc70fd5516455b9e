/*
 * Turns the settings of a particle system to and from JSON and registers their fields by name. The
 * number and colour types have readers of their own, since each takes a bare value as well as an
 * object; both reset themselves first, so nothing from before a read survives it. Their writers
 * use the object form alone. The other records only list their fields.
 */
#include "engine/render/particles/modules.h"

#include <algorithm>

namespace Engine {
namespace {

// A single number fills both ends: 3 gives 3..3, while [1, 3] gives 1..3. The ends are not put in
// order.
void ReadRange(MinMaxCurve& value, const Json& json, ReadContext& context) {
    if (json.IsArray() && json.Size() != 2) context.Fail("a range has two numbers");
    ReadValue(value.min, json.IsArray() ? json.Items().front() : json, context);
    ReadValue(value.max, json.IsArray() ? json.Items().back() : json, context);
}

}  // namespace

// Keeps the ratio of the ends: 2..4 set to 10 becomes 5..10. `min` is set first, as it needs the
// old `max`. With a `max` of 0 there is no ratio, and both ends become the value.
void MinMaxCurve::SetMultiplier(float value) {
    min = max != 0 ? min * value / max : value;
    max = value;
}

// The reset to 1 lets an object that has only a curve give that curve unscaled, as `Evaluate`
// multiplies it by the range.
void MinMaxCurve::ReadJson(const Json& json, ReadContext& context) {
    *this = 1;
    if (!json.IsObject()) return ReadRange(*this, json, context);
    for (const auto& [name, member] : json.Members()) {
        context.Within(name, [&] {
            if (name == "range") return ReadRange(*this, member, context);
            if (name != "curve") context.Fail("expected \"curve\" or \"range\"");
            ReadValue(curve, member, context);
        });
    }
}

Json MinMaxCurve::WriteJson(const WriteContext& context) const {
    return Json::Object{{"range", Json::Array{min, max}}, {"curve", WriteValue(curve, context)}};
}

Color MinMaxGradient::Evaluate(float time, float random) const {
    if (mode != Mode::OneOf) return gradient.Evaluate(mode == Mode::Random ? random : time);
    if (colors.empty()) return Color::White();
    // With four colours, 0.6 gives 2.4 and so index 2. A `random` of 1 would give 4, one past the
    // end, hence the `min` below.
    const auto index = static_cast<std::size_t>(Math::Clamp01(random) * static_cast<float>(colors.size()));
    return colors[std::min(index, colors.size() - 1)];
}

void MinMaxGradient::ReadJson(const Json& json, ReadContext& context) {
    *this = {};
    if (!json.IsObject()) return ReadValue(colors.front(), json, context);
    if (json.Size() != 1) context.Fail("expected one of \"oneOf\", \"between\", \"random\" and \"overTime\"");
    const auto& [name, member] = json.Members().front();
    context.Within(name, [&] {
        if (name == "random" || name == "overTime") {
            mode = name == "random" ? Mode::Random : Mode::OverTime;
            return ReadValue(gradient, member, context);
        }
        if (name != "oneOf" && name != "between") context.Fail("unknown kind of colour");
        // The pair of "between" is held in `colors` only for a moment: it becomes a gradient in
        // `Random` mode, which `WriteJson` then writes as "random".
        ReadValue(colors, member, context);
        if (name == "oneOf") return;
        if (colors.size() != 2) context.Fail("expected two colours");
        *this = {colors[0], colors[1]};
    });
}

Json MinMaxGradient::WriteJson(const WriteContext& context) const {
    if (mode == Mode::OneOf) return Json::Object{{"oneOf", WriteValue(colors, context)}};
    return Json::Object{{mode == Mode::Random ? "random" : "overTime", WriteValue(gradient, context)}};
}

void MainModule::Describe(Type<MainModule>& type) {
    type.Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("playOnAwake", &MainModule::playOnAwake)
        .Field("prewarm", &MainModule::prewarm)
        .Field("startDelay", &MainModule::startDelay)
        .Field("maxParticles", &MainModule::maxParticles)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startRotation", &MainModule::startRotation)
        .Field("startColor", &MainModule::startColor)
        .Field("gravity", &MainModule::gravity)
        .Field("drag", &MainModule::drag)
        .Field("simulationSpace", &MainModule::simulationSpace);
}

void ParticleBurst::Describe(Type<ParticleBurst>& type) {
    type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void EmissionModule::Describe(Type<EmissionModule>& type) {
    type.Field("enabled", &EmissionModule::enabled)
        .Field("rateOverTime", &EmissionModule::rateOverTime)
        .Field("rateOverDistance", &EmissionModule::rateOverDistance)
        .Field("bursts", &EmissionModule::bursts);
}

// `Spawn` reads `radius` for a circle and a cone, `size` for a box alone, and `direction` and
// `spread` for a cone and a box.
void ShapeModule::Describe(Type<ShapeModule>& type) {
    type.Field("kind", &ShapeModule::kind)
        .Field("radius", &ShapeModule::radius)
        .Field("size", &ShapeModule::size)
        .Field("direction", &ShapeModule::direction)
        .Field("spread", &ShapeModule::spread);
}

void VectorOverLifetimeModule::Describe(Type<VectorOverLifetimeModule>& type) {
    type.Field("x", &VectorOverLifetimeModule::x)
        .Field("y", &VectorOverLifetimeModule::y)
        .Field("space", &VectorOverLifetimeModule::space);
}

// The renderer evaluates this at each draw; the particle's own `size` stays as it was at birth.
void SizeOverLifetimeModule::Describe(Type<SizeOverLifetimeModule>& type) {
    type.Field("size", &SizeOverLifetimeModule::size);
}

}  // namespace Engine
