/*
 * Adds up weighted samples of one element type and turns the sum back into that type only when it
 * is read, so rounding to the type happens once per result and not once per sample. A caller gets
 * an object from `Accumulator<T>::Create`, which finds the class through `AccumulatorFor`, then
 * calls `Reset`, a run of `Add` and `Sub`, and finally `Get`. The sum is the object's only state,
 * and `Get` leaves it untouched, so it must be reset before the next result. Integers, bools and
 * byte colours are summed in floating point; the remaining types are summed as themselves.
 */
#pragma once

// The older accumulators: running weighted sums whose `Get` does all the rounding and clamping of resampling and
// blurring. Sums of zero or more round halves up; negative sums are truncated toward zero.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/imaging/accumulators.h"

namespace Zelk::Modules::ToolKit::Scenario {

template <class T>
class Accumulator;

/// The accumulator class of each element type that has one.
template <class T>
struct AccumulatorFor {};

// The primary `AccumulatorFor` has no `Type`, so only specialised types satisfy this. A new
// specialisation must be declared before the concept is first tested for its type, because the
// answer may not change within a program.
template <class T>
concept HasAccumulator = requires { typename AccumulatorFor<T>::Type; };

template <class T>
class Accumulator {
public:
    // `Create` hands out derived objects as `unique_ptr<Accumulator>`, so they are deleted through
    // this base.
    virtual ~Accumulator() = default;

    virtual void Reset() = 0;
    virtual void Add(const T& value, float weight) = 0;
    virtual void Add(const T& value) = 0;
    // Takes no weight, so it can only take back what the unweighted `Add` put in.
    virtual void Sub(const T& value) = 0;
    virtual T Get() const = 0;
    virtual T Get(float scale) const = 0;

    /// A new accumulator for the element type, or none when it has no accumulator.
    static std::unique_ptr<Accumulator> Create() {
        // Choosing at compile time keeps `AccumulatorFor<T>::Type` from being named where it does
        // not exist. Callers must be ready for the null of the other branch.
        if constexpr (HasAccumulator<T>) {
            return std::make_unique<typename AccumulatorFor<T>::Type>();
        } else {
            return nullptr;
        }
    }

protected:
    Accumulator() = default;
};

namespace AccumulatorDetail {

using Newer::ImageProcessing::AccumulatorDetail::SaturatingCast;

/// Integer sums: 8- and 16-bit results are clamped, wider ones only saturate at their type's ends.
template <class T, class TSum>
class Integer : public Accumulator<T> {
public:
    TSum acc = 0;

    void Reset() override { acc = 0; }
    // The product is formed in float even where the sum is a double, so a large value loses its
    // low bits: 16777217 with weight 1 adds 16777216. The unweighted overload converts straight to
    // the sum's type.
    void Add(const T& value, float weight) override { acc += static_cast<TSum>(Narrow(value) * weight); }
    void Add(const T& value) override { acc += static_cast<TSum>(value); }
    void Sub(const T& value) override { acc -= static_cast<TSum>(value); }
    T Get() const override { return Convert(acc); }
    // Scaling comes before clamping: bytes 200 and 100 add up to 300, and a scale of 0.5 gives
    // 150, whereas clamping to 255 first would lose the excess.
    T Get(float scale) const override { return Convert(acc * static_cast<TSum>(scale)); }

private:
    static float Narrow(const T& value) {
        // Going through double rounds twice, which can differ in the last bit from a direct
        // conversion to float.
        if constexpr (std::is_same_v<T, std::uint64_t>) {
            return static_cast<float>(static_cast<double>(value));
        } else {
            return static_cast<float>(value);
        }
    }
    static T Convert(TSum sum) {
        // The half is added whatever the sign: 10.5 reaches the cast as 11, and -2.4 as -1.9.
        TSum value = sum + static_cast<TSum>(0.5);
        if constexpr (sizeof(T) <= 2) {
            using Limits = std::numeric_limits<T>;
            // Wider types skip this step; for 64-bit ones the upper limit is not exact in a double
            // and would round up past the type's end.
            value = value < Limits::min() ? Limits::min() : value > Limits::max() ? Limits::max() : value;
        }
        return SaturatingCast<T>(value);
    }
};

/// Sums that come back as they are.
template <class T>
class Plain : public Accumulator<T> {
public:
    T v{};

    void Reset() override { v = T{}; }
    void Add(const T& value, float weight) override { v += value * weight; }
    void Add(const T& value) override { v += value; }
    void Sub(const T& value) override { v -= value; }
    T Get() const override { return v; }
    T Get(float scale) const override { return v * scale; }
};

}  // namespace AccumulatorDetail

// True counts as 1 and false as 0, and a sum of exactly one half reads as true: weights 0.25 and
// 0.25 on true samples are enough.
class BoolAccumulator final : public Accumulator<bool> {
public:
    float acc = 0;

    void Reset() override { acc = 0; }
    void Add(const bool& value, float weight) override { acc += value ? weight : 0.f; }
    void Add(const bool& value) override { acc += value ? 1.f : 0.f; }
    void Sub(const bool& value) override { acc -= value ? 1.f : 0.f; }
    bool Get() const override { return acc >= 0.5f; }
    bool Get(float scale) const override { return acc * scale >= 0.5f; }
};

// A float holds whole numbers exactly up to 16777216, so unweighted sums of the 8- and 16-bit
// types are exact for up to 65793 bytes of 255 or 256 values of 65535. Beyond that, `Sub` may no
// longer undo `Add` exactly.
class ByteAccumulator final : public AccumulatorDetail::Integer<std::uint8_t, float> {};
class SByteAccumulator final : public AccumulatorDetail::Integer<std::int8_t, float> {};
class UShortAccumulator final : public AccumulatorDetail::Integer<std::uint16_t, float> {};
class ShortAccumulator final : public AccumulatorDetail::Integer<std::int16_t, float> {};
// The wider types need a double, which is exact up to 2^53: room for some two million full 32-bit
// values, though a single large 64-bit value can already be rounded.
class UIntAccumulator final : public AccumulatorDetail::Integer<std::uint32_t, double> {};
class IntAccumulator final : public AccumulatorDetail::Integer<std::int32_t, double> {};
class ULongAccumulator final : public AccumulatorDetail::Integer<std::uint64_t, double> {};
class LongAccumulator final : public AccumulatorDetail::Integer<std::int64_t, double> {};

class FloatAccumulator final : public AccumulatorDetail::Plain<float> {};
class DoubleAccumulator final : public Accumulator<double> {
public:
    double acc = 0;

    void Reset() override { acc = 0; }
    void Add(const double& value, float weight) override { acc += value * static_cast<double>(weight); }
    void Add(const double& value) override { acc += value; }
    void Sub(const double& value) override { acc -= value; }
    double Get() const override { return acc; }
    double Get(float scale) const override { return acc * static_cast<double>(scale); }
};
// Channels are not clamped, so negative weights can leave them below 0 or above 1, and `Get`
// returns them that way.
class ColorAccumulator final : public AccumulatorDetail::Plain<Color> {};
class Vector4Accumulator final : public AccumulatorDetail::Plain<Vector4> {};
class Vector3Accumulator final : public AccumulatorDetail::Plain<Vector3> {};
class Vector2Accumulator final : public AccumulatorDetail::Plain<Vector2> {};

/// Channels in units of 0..255, each rounded and clamped into its byte.
class Color32Accumulator final : public Accumulator<Color32> {
public:
    // Unclamped between calls, so a sum may pass 255 and come back into range through the scale or
    // `Sub`.
    Color c{0, 0, 0, 0};

    void Reset() override { c = {0, 0, 0, 0}; }
    void Add(const Color32& value, float weight) override { c += Floats(value) * weight; }
    void Add(const Color32& value) override { c += Floats(value); }
    void Sub(const Color32& value) override { c -= Floats(value); }
    Color32 Get() const override { return Bytes(c); }
    Color32 Get(float scale) const override { return Bytes(c * scale); }

private:
    // Alpha is a channel like the others and does not weight the colour, so a fully transparent
    // pixel still contributes its red, green and blue.
    static Color Floats(Color32 value) {
        return {static_cast<float>(value.r), static_cast<float>(value.g), static_cast<float>(value.b),
                static_cast<float>(value.a)};
    }
    static std::uint8_t Byte(float channel) {
        // The half goes on before the clamp, so 127.5 becomes 128 and 254.8 ends at 255 instead of
        // passing it.
        const float value = channel + 0.5f;
        return AccumulatorDetail::SaturatingCast<std::uint8_t>(value < 0 ? 0.f : value > 255 ? 255.f : value);
    }
    static Color32 Bytes(Color sum) { return {Byte(sum.r), Byte(sum.g), Byte(sum.b), Byte(sum.a)}; }
};

// `Create` picks its class from these entries; an element type left out still compiles and gets
// null.
template <>
struct AccumulatorFor<bool> {
    using Type = BoolAccumulator;
};
template <>
struct AccumulatorFor<std::uint8_t> {
    using Type = ByteAccumulator;
};
template <>
struct AccumulatorFor<std::int8_t> {
    using Type = SByteAccumulator;
};
template <>
struct AccumulatorFor<std::uint16_t> {
    using Type = UShortAccumulator;
};
template <>
struct AccumulatorFor<std::int16_t> {
    using Type = ShortAccumulator;
};
template <>
struct AccumulatorFor<std::uint32_t> {
    using Type = UIntAccumulator;
};
template <>
struct AccumulatorFor<std::int32_t> {
    using Type = IntAccumulator;
};
template <>
struct AccumulatorFor<std::uint64_t> {
    using Type = ULongAccumulator;
};
template <>
struct AccumulatorFor<std::int64_t> {
    using Type = LongAccumulator;
};
template <>
struct AccumulatorFor<float> {
    using Type = FloatAccumulator;
};
template <>
struct AccumulatorFor<double> {
    using Type = DoubleAccumulator;
};
template <>
struct AccumulatorFor<Color> {
    using Type = ColorAccumulator;
};
template <>
struct AccumulatorFor<Color32> {
    using Type = Color32Accumulator;
};
template <>
struct AccumulatorFor<Vector4> {
    using Type = Vector4Accumulator;
};
template <>
struct AccumulatorFor<Vector3> {
    using Type = Vector3Accumulator;
};
template <>
struct AccumulatorFor<Vector2> {
    using Type = Vector2Accumulator;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
