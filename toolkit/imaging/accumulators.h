#pragma once

// Weighted sums of pixels, written back with the rounding and clamping that each pixel type needs. Weights may be
// negative. Pass a concrete accumulator where speed matters: its calls are then direct.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::ImageProcessing {

template <class T>
class Accumulator {
public:
    virtual ~Accumulator() = default;

    virtual void Reset() = 0;
    /// The sum becomes the contribution of the value with the weight.
    virtual void Set(const T& value, float weight) = 0;
    virtual void Add(const T& value, float weight) = 0;
    /// The value becomes the sum times the weight.
    virtual void SetTo(T& value, float weight) = 0;
    /// The value becomes itself plus the sum times the weight.
    virtual void AddTo(T& value, float weight) = 0;

    /// Prepares a value for truncation so that the result is the value rounded half away from zero.
    static float PreRound(float value) { return value < 0 ? value - 0.5f : value + 0.5f; }
    static double PreRound(double value) { return value < 0 ? value - 0.5 : value + 0.5; }
    /// The same within bounds; a value beyond one becomes that bound, without the half.
    static float PreRound(float value, float min, float max) {
        return value < min ? min : value > max ? max : PreRound(value);
    }
    static double PreRound(double value, double min, double max) {
        return value < min ? min : value > max ? max : PreRound(value);
    }

protected:
    Accumulator() = default;
};

namespace AccumulatorDetail {

/// Truncates toward zero into the integer type, saturating at its ends; NaN gives 0.
template <class I, class F>
I SaturatingCast(F value) {
    using Limits = std::numeric_limits<I>;
    if (!(value == value)) return 0;
    if (value <= static_cast<F>(Limits::min())) return Limits::min();
    // The largest values of the wide types round up as floats, so a value at that bound is already too large.
    if (value >= static_cast<F>(Limits::max())) return Limits::max();
    return static_cast<I>(value);
}

/// The integer accumulators: the sum is a `TSum`, and the types of 32 bits and more form each contribution in single
/// precision before widening it.
template <class T, class TSum>
class Integer : public Accumulator<T> {
public:
    TSum accumulated = 0;

    void Reset() override { accumulated = 0; }
    void Set(const T& value, float weight) override { accumulated = Contribution(value, weight); }
    void Add(const T& value, float weight) override { accumulated += Contribution(value, weight); }
    void SetTo(T& value, float weight) override { value = Round(accumulated * static_cast<TSum>(weight)); }
    void AddTo(T& value, float weight) override {
        value = Round(accumulated * static_cast<TSum>(weight) + static_cast<TSum>(value));
    }

private:
    static constexpr bool kClamped = sizeof(T) <= 4;

    static TSum Contribution(const T& value, float weight) {
        return static_cast<TSum>(static_cast<float>(value) * weight);
    }
    static T Round(TSum value) {
        if constexpr (kClamped) {
            using Limits = std::numeric_limits<T>;
            value = Accumulator<T>::PreRound(value, static_cast<TSum>(Limits::min()), static_cast<TSum>(Limits::max()));
        } else {
            value = Accumulator<T>::PreRound(value);
        }
        return SaturatingCast<T>(value);
    }
};

/// Sums that are written back as they are: floats, colours of floats and vectors.
template <class T, class Scalar>
class Plain : public Accumulator<T> {
public:
    T accumulated{};

    void Reset() override { accumulated = T{}; }
    void Set(const T& value, float weight) override { accumulated = value * static_cast<Scalar>(weight); }
    void Add(const T& value, float weight) override { accumulated += value * static_cast<Scalar>(weight); }
    void SetTo(T& value, float weight) override { value = accumulated * static_cast<Scalar>(weight); }
    void AddTo(T& value, float weight) override { value = value + accumulated * static_cast<Scalar>(weight); }
};

}  // namespace AccumulatorDetail

class BoolAccumulator final : public Accumulator<bool> {
public:
    float accumulated = 0;

    void Reset() override { accumulated = 0; }
    void Set(const bool& value, float weight) override { accumulated = value ? weight : 0.f; }
    void Add(const bool& value, float weight) override { accumulated += value ? weight : 0.f; }
    void SetTo(bool& value, float) override { value = accumulated >= 0.5f; }
    void AddTo(bool& value, float) override { value = value || accumulated >= 0.5f; }
};

class ByteAccumulator final : public AccumulatorDetail::Integer<std::uint8_t, float> {};
class SByteAccumulator final : public AccumulatorDetail::Integer<std::int8_t, float> {};
class ShortAccumulator final : public AccumulatorDetail::Integer<std::int16_t, float> {};
class UShortAccumulator final : public AccumulatorDetail::Integer<std::uint16_t, float> {};
class IntAccumulator final : public AccumulatorDetail::Integer<std::int32_t, double> {};
class UIntAccumulator final : public AccumulatorDetail::Integer<std::uint32_t, double> {};
class LongAccumulator final : public AccumulatorDetail::Integer<std::int64_t, double> {};
class ULongAccumulator final : public AccumulatorDetail::Integer<std::uint64_t, double> {};

class FloatAccumulator final : public AccumulatorDetail::Plain<float, float> {};
class DoubleAccumulator final : public AccumulatorDetail::Plain<double, double> {};
class ColorAccumulator final : public AccumulatorDetail::Plain<Color, float> {};
class Vector2Accumulator final : public AccumulatorDetail::Plain<Vector2, float> {};
class Vector3Accumulator final : public AccumulatorDetail::Plain<Vector3, float> {};
class Vector4Accumulator final : public AccumulatorDetail::Plain<Vector4, float> {};

/// Channels are summed as floats of 0..255 and each is rounded and clamped into its byte.
class Color32Accumulator final : public Accumulator<Color32> {
public:
    Color accumulated;

    void Reset() override { accumulated = {0, 0, 0, 0}; }
    void Set(const Color32& value, float weight) override { accumulated = Floats(value) * weight; }
    void Add(const Color32& value, float weight) override { accumulated += Floats(value) * weight; }
    void SetTo(Color32& value, float weight) override { value = Bytes(accumulated * weight); }
    void AddTo(Color32& value, float weight) override { value = Bytes(accumulated * weight + Floats(value)); }

private:
    static Color Floats(Color32 value) {
        return {static_cast<float>(value.r), static_cast<float>(value.g), static_cast<float>(value.b),
                static_cast<float>(value.a)};
    }
    static std::uint8_t Byte(float channel) {
        return AccumulatorDetail::SaturatingCast<std::uint8_t>(PreRound(channel, 0.f, 255.f));
    }
    static Color32 Bytes(Color sum) { return {Byte(sum.r), Byte(sum.g), Byte(sum.b), Byte(sum.a)}; }
};

}  // namespace Zelk::ToolKit::ImageProcessing
