#pragma once

#include <optional>
#include <ranges>

#include "engine/base/math/vector.h"
#include "toolkit/core/collections/lazy_sequence.h"

namespace Zelk::ToolKit {

enum class SplineType { Linear, Cubic, Catmull, Hermite };

/// Gives the weights with which four consecutive points blend into the segment between the middle two.
class SplineInterpolator {
public:
    const ToolKit::SplineType SplineType;
    /// For `Hermite`: at 0 and 0 it is the Catmull-Rom curve, and a tension of 1 gives flat tangents.
    float Tension = 0;
    float Bias = 0;

    explicit SplineInterpolator(ToolKit::SplineType splineType) : SplineType(splineType) {}

    /// A time outside 0..1 extrapolates.
    Vector4 operator[](float time) const;
    /// These keep the tension and the bias for later calls.
    Vector4 operator()(float time, float tension) { return (*this)(time, tension, Bias); }
    Vector4 operator()(float time, float tension, float bias);
};

/// Presents a sequence of points segment by segment, repeating the first and the last. A range must outlive it.
template <class T>
class CurveSegmentIterator {
public:
    /// The segment runs from `Point1` to `Point2`.
    T Point0{};
    T Point1{};
    T Point2{};
    T Point3{};

    explicit CurveSegmentIterator(Generator<T> enumerator) : enumerator_(std::move(enumerator)) {}
    template <std::ranges::input_range Range>
    explicit CurveSegmentIterator(const Range& points) : enumerator_(Walk(&points)) {}

    bool MoveNext() {
        const std::optional<T> item = enumerator_.Next();
        if (!nextSegment_) return item && Begin(*item);
        Point0 = std::exchange(Point1, std::exchange(Point2, Point3));
        Point3 = item.value_or(Point3);
        nextSegment_ = item.has_value();
        return true;
    }

private:
    template <class Range>
    static Generator<T> Walk(const Range* points) {
        for (const T& point : *points) co_yield point;
    }

    bool Begin(const T& first) {
        const std::optional<T> second = enumerator_.Next();
        const std::optional<T> third = enumerator_.Next();
        Point0 = Point1 = first;
        Point2 = second.value_or(first);
        Point3 = third.value_or(Point2);
        nextSegment_ = third.has_value();
        return second.has_value();
    }

    Generator<T> enumerator_;
    bool nextSegment_ = false;
};

}  // namespace Zelk::ToolKit
