#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/base/math/color.h"
#include "engine/base/math/quaternion.h"

namespace Engine {

/// A private, repeatable stream of random numbers: the same seed gives the same numbers on every machine.
/// A copy continues from the same place. Not for secrets.
class RandomGenerator {
public:
    /// Seeded from the shared stream, so that it too replays with the run's seed.
    RandomGenerator();
    explicit RandomGenerator(std::int64_t seed) { Seed(seed); }

    void Seed(std::int64_t seed);

    /// Excludes `to`, even if it is the smaller bound; equal bounds give that number.
    template <std::integral A, std::integral B>
    int Range(A from, B to) {
        return RangeOfInts(static_cast<int>(from), static_cast<int>(to));
    }
    /// from + (to - from) * u, both ends included. Chosen when either bound is not an integer.
    float Range(float from, float to) { return from + (to - from) * Value(); }
    /// In 0..1, both ends included.
    float Value();

    /// Any int that is not negative, but the greatest.
    int Next();
    int Next(int end) { return Range(0, end); }
    int Next(int from, int to) { return Range(from, to); }
    /// In [0, 1).
    double NextDouble();
    std::uint32_t NextBits();

    bool Chance(float probability) { return NextDouble() < probability; }
    /// -1 or 1.
    float Sign() { return Chance(0.5f) ? 1.f : -1.f; }
    Vector2 OnUnitCircle();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();
    Quaternion Rotation();
    /// An opaque colour with hue, saturation and value each drawn from its range.
    Color ColorHsv(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f, float saturationMax = 1.f,
                   float valueMin = 0.f, float valueMax = 1.f);

    /// An index into `count` items; throws `RangeError` if there are none.
    std::size_t Index(std::size_t count);
    template <class Items>
    decltype(auto) Pick(Items& items) {
        return *std::next(std::begin(items), static_cast<std::ptrdiff_t>(Index(std::size(items))));
    }
    template <class Items>
    void Shuffle(Items& items) {
        using std::swap;
        for (std::size_t count = std::size(items); count > 1; --count) swap(items[count - 1], items[Index(count)]);
    }

    friend bool operator==(const RandomGenerator&, const RandomGenerator&) = default;

private:
    int RangeOfInts(int from, int to);

    std::uint64_t state_ = 0;
};

/// The stream that the whole app shares; see `RandomGenerator` for each operation. Main thread only.
/// It starts from seed 0 until the host seeds it.
namespace Random {

/// Copy it to save the stream's place and assign to restore it.
RandomGenerator& Shared();

inline void Seed(std::int64_t seed) { Shared().Seed(seed); }
template <std::integral A, std::integral B>
int Range(A from, B to) {
    return Shared().Range(from, to);
}
inline float Range(float from, float to) { return Shared().Range(from, to); }
inline float Value() { return Shared().Value(); }
inline bool Chance(float probability) { return Shared().Chance(probability); }
inline float Sign() { return Shared().Sign(); }
inline Vector2 OnUnitCircle() { return Shared().OnUnitCircle(); }
inline Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
inline Vector3 OnUnitSphere() { return Shared().OnUnitSphere(); }
inline Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
inline Quaternion Rotation() { return Shared().Rotation(); }
inline Color ColorHsv(float hueMin = 0.f, float hueMax = 1.f, float saturationMin = 0.f, float saturationMax = 1.f,
                      float valueMin = 0.f, float valueMax = 1.f) {
    return Shared().ColorHsv(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax);
}
inline std::size_t Index(std::size_t count) { return Shared().Index(count); }
template <class Items>
decltype(auto) Pick(Items& items) {
    return Shared().Pick(items);
}
template <class Items>
void Shuffle(Items& items) {
    Shared().Shuffle(items);
}

}  // namespace Random
}  // namespace Engine
