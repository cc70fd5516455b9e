#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/math/color.h"

namespace Engine {

/// A point of a curve. Tangents are slopes in value per unit of time; an infinite one makes a step.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0.f, float outTangent = 0.f)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// What a curve does before its first key or after its last.
enum class CurveWrap { Clamp, Loop, PingPong };

/// A value over time, made of Hermite pieces. Tangents are flat, a smoothstep, until given or smoothed.
class Curve {
public:
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    Curve() = default;
    /// Sorts the keys by time, and keeps those of equal time in their order.
    Curve(std::vector<Keyframe> keys);
    Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector<Keyframe>(keys)) {}

    static Curve Constant(float timeStart, float timeEnd, float value);
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }
    bool Empty() const { return keys_.empty(); }
    /// Times of the first and the last key; 0 without keys.
    float StartTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    /// Gives the new key's index, or does nothing and gives -1 if its time is taken.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    /// Replaces a key and gives its new index; it keeps its old time if the new one is taken.
    /// This and the two below throw `RangeError` for an index that has no key.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    /// Gives the key one slope from its neighbours: at weight 0 the mean of both sides, at 1 the one before it, at -1
    /// the one after.
    void SmoothTangents(int index, float weight = 0.f);

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> keys_;
};

struct GradientColorKey {
    Color color;
    float time = 0.f;

    friend constexpr bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;

    friend constexpr bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

/// `Fixed` holds the next key's value instead of blending.
enum class GradientMode { Blend, Fixed };

/// A colour over 0..1, with separate keys for alpha. Keys may come in any order; without any it is opaque white.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    /// From one colour to another, alpha included.
    static Gradient Between(Color start, Color end);

    Color Evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace Engine
