/*
 * Rounding, angle, smoothing, power-of-two and noise helpers. The angle functions go through
 * DeltaAngle to take the short way round, and smoothing is left to Vector2.
 */
#include "engine/base/math/scalar.h"

#include <bit>
#include <glm/gtc/noise.hpp>

#include "engine/base/math/vector.h"

namespace Engine::Math {

double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2. If scaling
    // overflows, the value returns unchanged.
    return std::isfinite(scaled) ? std::nearbyint(scaled) / scale : value;
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.f);
    // From 10 to 350 the difference of 340 becomes -20.
    return delta > 180.f ? delta - 360.f : delta;
}

// The result is not wrapped: from 10 to 350 it ends at -10.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    return Abs(delta) <= maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    Vector2 speed(velocity, 0.f);
    // The motion runs along x with y held at zero.
    const Vector2 next = Vector2::SmoothDamp({current, 0.f}, {target, 0.f}, speed, smoothTime, maxSpeed, deltaTime);
    velocity = speed.x;
    return next.x;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

int NextPowerOfTwo(int value) {
    constexpr int kGreatestPower = 1 << 30;
    // 5 gives 8 and 8 stays 8; above 2^30 the result stays 2^30.
    return value <= 0 ? 0 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(Min(value, kGreatestPower))));
}

int ClosestPowerOfTwo(int value) {
    const int above = NextPowerOfTwo(value);
    const int below = above / 2;
    // Ties go up: 6 gives 8, while 5 gives 4.
    return value - below < above - value ? below : above;
}

// Noise is centred on zero, so it is shifted to centre on 0.5, and the clamp catches any
// overshoot.
float PerlinNoise(float x, float y) { return Clamp01(0.5f + 0.5f * glm::perlin(glm::vec2(x, y))); }

}  // namespace Engine::Math
