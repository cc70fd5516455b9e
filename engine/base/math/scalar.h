#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

/// Arithmetic on single numbers. Infinity and NaN are ordinary values: nothing here throws.
namespace Engine::Math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();
inline constexpr float kMinFloat = std::numeric_limits<float>::lowest();
/// The smallest float above zero.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

template <class T>
concept Number = std::is_arithmetic_v<T>;

template <Number T>
constexpr T Abs(T value) {
    return value <= 0 ? T{} - value : value;
}

/// The least of two or more numbers, which may differ in type.
template <Number A, Number B, Number... Rest>
constexpr auto Min(A a, B b, Rest... rest) {
    using T = std::common_type_t<A, B>;
    const T least = static_cast<T>(a) < static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
    if constexpr (sizeof...(rest) == 0) {
        return least;
    } else {
        return Min(least, rest...);
    }
}

/// The greatest of two or more numbers, which may differ in type.
template <Number A, Number B, Number... Rest>
constexpr auto Max(A a, B b, Rest... rest) {
    using T = std::common_type_t<A, B>;
    const T greatest = static_cast<T>(a) > static_cast<T>(b) ? static_cast<T>(a) : static_cast<T>(b);
    if constexpr (sizeof...(rest) == 0) {
        return greatest;
    } else {
        return Max(greatest, rest...);
    }
}

/// Crossed limits are legal: the lower one is tested first.
template <Number V, Number L, Number H>
constexpr auto Clamp(V value, L low, H high) {
    using T = std::common_type_t<V, L, H>;
    const T result = static_cast<T>(value);
    if (result < static_cast<T>(low)) return static_cast<T>(low);
    return result > static_cast<T>(high) ? static_cast<T>(high) : result;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
/// 1 for zero and above, else -1.
constexpr float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }
constexpr float Square(float value) { return value * value; }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
/// Where `value` lies between `a` and `b`, in 0..1; 0 when they are equal.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return to * t + from * (1.f - t);
}

/// Lands exactly on the target. A negative step moves away from it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

/// Equal to within a millionth of the larger magnitude.
constexpr bool Approximately(float a, float b) {
    return a == b || Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.f);
}

inline float Sqrt(float value) { return std::sqrt(value); }
inline float Pow(float value, float power) { return std::pow(value, power); }
inline float Exp(float power) { return std::exp(power); }
inline float Log(float value) { return std::log(value); }
inline float Log(float value, float base) { return std::log(value) / std::log(base); }
inline float Log10(float value) { return std::log10(value); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float value) { return std::asin(value); }
inline float Acos(float value) { return std::acos(value); }
inline float Atan(float value) { return std::atan(value); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float value) { return std::floor(value); }
inline float Ceil(float value) { return std::ceil(value); }
/// Halves go to the even neighbour.
inline float Round(float value) { return std::nearbyint(value); }
/// Rounds to a number of decimals, halves to even.
double Round(double value, int decimals);

/// Drops the fraction. NaN and whatever an int cannot hold give the lowest int, where a cast would be undefined.
constexpr int ToInt(double value) {
    return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : std::numeric_limits<int>::min();
}
inline int FloorToInt(float value) { return ToInt(Floor(value)); }
inline int CeilToInt(float value) { return ToInt(Ceil(value)); }
inline int RoundToInt(float value) { return ToInt(Round(value)); }

/// Wraps into 0..length, also from below zero.
inline float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.f, length); }
/// Runs from 0 up to `length` and back.
inline float PingPong(float t, float length) { return length - Abs(Repeat(t, length * 2.f) - length); }
/// The remainder that is never negative, for indices that wrap.
constexpr int Modulo(int value, int count) { return (value % count + count) % count; }

/// The shortest turn from one angle to another, in (-180, 180] degrees.
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
/// One step of a critically damped spring that never passes its target. `velocity` is kept between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
/// The least power of two not below `value`; 0 for 0 and less.
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

/// Smooth gradient noise in 0..1, the same on every run.
float PerlinNoise(float x, float y);

/// Folds one more hash into a running one.
constexpr std::size_t CombineHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace Engine::Math
