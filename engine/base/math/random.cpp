/*
 * Draws every kind of random value from one 64-bit counter. NextBits advances and scrambles it,
 * and the other draws reach it through Range, Value or NextDouble. The number and order of draws
 * are therefore part of what a seed replays, and changing either alters all later results.
 */
#include "engine/base/math/random.h"

#include <limits>

#include "engine/base/error.h"

namespace Engine {

RandomGenerator::RandomGenerator() { Seed(Random::Shared().NextBits()); }

void RandomGenerator::Seed(std::int64_t seed) { state_ = static_cast<std::uint64_t>(seed); }

// SplitMix64. The standard library's distributions differ between implementations, and a seed must replay anywhere.
std::uint32_t RandomGenerator::NextBits() {
    // The state only ever grows by this constant, wrapping at 64 bits; the scrambling below never
    // feeds back into it.
    std::uint64_t bits = state_ += 0x9e3779b97f4a7c15ULL;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9ULL;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>((bits ^ bits >> 31) >> 32);
}

int RandomGenerator::RangeOfInts(int from, int to) {
    // The span of two ints can overflow an int, hence 64 bits.
    const std::int64_t span = std::int64_t{to} - from;
    // Scales 32 random bits to 0..|span| - 1: half of the bit range with a span of 10 gives 5.
    // Range(5, 2) thus yields 5, 4 or 3.
    const auto steps = static_cast<std::int64_t>(NextBits() * static_cast<std::uint64_t>(Math::Abs(span)) >> 32);
    return static_cast<int>(span < 0 ? from - steps : from + steps);
}

float RandomGenerator::Value() {
    constexpr std::uint32_t kGreatest = (1u << 24) - 1;  // as many bits as a float holds exactly
    return static_cast<float>(NextBits() & kGreatest) / static_cast<float>(kGreatest);
}

int RandomGenerator::Next() { return Range(0, std::numeric_limits<int>::max()); }

double RandomGenerator::NextDouble() { return NextBits() * 0x1p-32; }

Vector2 RandomGenerator::OnUnitCircle() { return Vector2::Right().Rotated(Range(0.f, 360.f)); }

Vector2 RandomGenerator::InsideUnitCircle() {
    // Area grows with the square of the radius, so a plain Value() would crowd the centre. Drawing
    // it in its own statement fixes the order of draws, which C++ leaves open between operands.
    const float radius = std::sqrt(Value());
    return OnUnitCircle() * radius;
}

Vector3 RandomGenerator::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even z gives even coverage.
    const float z = Range(-1.f, 1.f);
    return {OnUnitCircle() * std::sqrt(1.f - z * z), z};
}

Vector3 RandomGenerator::InsideUnitSphere() {
    // The cube root does the same for volume: 1/8 gives radius 1/2.
    const float radius = std::cbrt(Value());
    return OnUnitSphere() * radius;
}

Quaternion RandomGenerator::Rotation() {
    const float share = Value();
    // The squared lengths of the two pairs are `share` and 1 - `share`, so the quaternion has
    // length one.
    const Vector2 first = OnUnitCircle() * std::sqrt(share);
    const Vector2 second = OnUnitCircle() * std::sqrt(1.f - share);
    return {first.x, first.y, second.x, second.y};
}

Color RandomGenerator::ColorHsv(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                                float valueMax) {
    const float hue = Range(hueMin, hueMax);
    const float saturation = Range(saturationMin, saturationMax);
    return Color::FromHsv(hue, saturation, Range(valueMin, valueMax));
}

std::size_t RandomGenerator::Index(std::size_t count) {
    if (count == 0) throw RangeError("There are no items to pick from");
    // Range narrows its bounds to int, so `count` must fit in one.
    return static_cast<std::size_t>(Range(0, count));
}

RandomGenerator& Random::Shared() {
    // The explicit seed matters: the default constructor calls Shared() and would re-enter this
    // initialisation.
    static RandomGenerator shared(0);
    return shared;
}

}  // namespace Engine
