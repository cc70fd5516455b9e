/*
 * Samples curves and gradients, and edits a curve's keys while keeping them in order of time.
 * `Curve::Evaluate` wraps a time that lies outside the keys, finds the keys on either side by
 * binary search and joins them with a Hermite piece. The search depends on the sorted order, so
 * every change to the keys must keep it. A gradient's keys may be unsorted, so each sample scans
 * them all, once for colour and once for alpha.
 */
#include "engine/base/math/curve.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/error.h"

namespace Engine {
namespace {

void RequireKey(const Curve& curve, int index) {
    if (index < 0 || index >= curve.Length())
        throw RangeError(fmt::format("A curve of {} keys has no key {}", curve.Length(), index));
}

float Wrap(float time, float start, float end, CurveWrap wrap) {
    // A lone key leaves no span to repeat, so the time stays outside and `Evaluate` holds the end
    // key's value.
    if (wrap == CurveWrap::Clamp || end <= start) return time;
    // With keys from 1 to 3, a time of 3.5 loops to 1.5 and ping-pongs to 2.5.
    return start + (wrap == CurveWrap::Loop ? Math::Repeat : Math::PingPong)(time - start, end - start);
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // A step holds the earlier value up to the next key. This must precede the arithmetic, where
    // an infinite tangent times 0 would give NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1.f - t;
    // A smoothstep between the values plus a tangent term that vanishes at both keys. Tangents are
    // per unit of time, hence the factor `span`. With flat tangents, 0 to 10 at t = 0.25 gives 10
    // * 0.0625 * 2.5 = 1.5625.
    return from.value + (to.value - from.value) * t * t * (3.f - 2.f * t) +
           span * t * rest * (from.outTangent * rest - to.inTangent * t);
}

float Slope(const Keyframe& from, const Keyframe& to) {
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0.f;
}

template <class Key, class Value>
Value SampleKeys(const std::vector<Key>& keys, Value Key::* value, float time, GradientMode mode, Value fallback) {
    const Key* before = nullptr;
    const Key* after = nullptr;
    // Finds the nearest key before the time and the nearest at or after it. Among keys of equal
    // time, the last listed wins before and the first listed wins after.
    for (const Key& key : keys) {
        if (key.time < time) {
            if (!before || key.time >= before->time) before = &key;
        } else if (!after || key.time < after->time) {
            after = &key;
        }
    }
    // Past the last key its value holds; the fallback serves only an empty list.
    if (!after) return before ? before->*value : fallback;
    if (!before || mode == GradientMode::Fixed || after->time == time) return after->*value;
    return before->*value + (after->*value - before->*value) * Math::InverseLerp(before->time, after->time, time);
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

Curve Curve::Constant(float timeStart, float timeEnd, float value) { return Linear(timeStart, value, timeEnd, value); }

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope divide by zero, so a single key holds the start value.
    if (timeStart == timeEnd) return {Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Tangents equal to the slope between the keys turn the Hermite piece into a straight line.
    return {Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)};
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return {Keyframe(timeStart, valueStart)};
    return {Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time < StartTime()) {
        time = Wrap(time, StartTime(), EndTime(), preWrap);
    } else if (time > EndTime()) {
        time = Wrap(time, StartTime(), EndTime(), postWrap);
    }
    // Finds the first key strictly later than the time, so the piece passed to `Hermite` has a
    // span above zero even where keys share a time.
    const auto next = std::ranges::upper_bound(keys_, time, {}, &Keyframe::time);
    if (next == keys_.begin()) return next->value;
    if (next == keys_.end()) return keys_.back().value;
    return Hermite(*(next - 1), *next, time);
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    if (!std::ranges::is_sorted(keys_, {}, &Keyframe::time)) std::ranges::stable_sort(keys_, {}, &Keyframe::time);
}

int Curve::AddKey(Keyframe key) {
    // Lands on a key of the same time if there is one, so one comparison is enough to find a
    // clash.
    auto place = std::ranges::lower_bound(keys_, key.time, {}, &Keyframe::time);
    if (place != keys_.end() && place->time == key.time) return -1;
    place = keys_.insert(place, key);
    return static_cast<int>(place - keys_.begin());
}

int Curve::MoveKey(int index, Keyframe key) {
    RequireKey(*this, index);
    const float oldTime = keys_[index].time;
    // Removed first so that the key does not clash with its own old time.
    RemoveKey(index);
    if (const int moved = AddKey(key); moved >= 0) return moved;
    key.time = oldTime;
    // The index still marks the old place, so inserting there with the old time keeps the order.
    // The new value and tangents are kept.
    keys_.insert(keys_.begin() + index, key);
    return index;
}

void Curve::RemoveKey(int index) {
    RequireKey(*this, index);
    keys_.erase(keys_.begin() + index);
}

void Curve::SmoothTangents(int index, float weight) {
    RequireKey(*this, index);
    if (Length() < 2) return;
    // An end key has one neighbour, so both pairs settle on the same piece and the weight has no
    // effect.
    const int before = std::max(index - 1, 0);
    const int after = std::min(index, Length() - 2);
    const float slopeBefore = Slope(keys_[before], keys_[before + 1]);
    const float slopeAfter = Slope(keys_[after], keys_[after + 1]);
    // With slopes of 2 before and 4 after, weight 0 gives 3, weight 1 gives 2 and weight -1 gives
    // 4.
    keys_[index].inTangent = keys_[index].outTangent =
        Math::LerpUnclamped(slopeAfter, slopeBefore, 0.5f + 0.5f * weight);
}

Gradient Gradient::Between(Color start, Color end) {
    return {{{start, 0.f}, {end, 1.f}}, {{start.a, 0.f}, {end.a, 1.f}}};
}

Color Gradient::Evaluate(float time) const {
    // Alpha comes from the alpha keys alone; the alpha inside a colour key is replaced.
    return SampleKeys(colorKeys, &GradientColorKey::color, time, mode, Color::White())
        .WithAlpha(SampleKeys(alphaKeys, &GradientAlphaKey::alpha, time, mode, 1.f));
}

}  // namespace Engine
