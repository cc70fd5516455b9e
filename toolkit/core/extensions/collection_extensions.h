#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::CollectionExtensions {

/// As the end of a range: up to the end of the list.
inline constexpr int kToEnd = std::numeric_limits<int>::max();

/// The half-open range that slicing means by two indices: a negative one counts from the end, both are clamped.
inline std::pair<int, int> SliceRange(int count, int start, int end) {
    const auto place = [count](int index) { return std::clamp(index < 0 ? index + count : index, 0, count); };
    return {place(start), std::max(place(start), place(end))};
}

template <std::ranges::input_range Range>
bool None(Range&& sequence) {
    return std::ranges::begin(sequence) == std::ranges::end(sequence);
}

template <std::ranges::input_range Range, class Predicate>
bool None(Range&& sequence, Predicate predicate) {
    return std::ranges::none_of(sequence, std::move(predicate));
}

/// Takes a sequence, or a pointer or optional that may hold one.
template <class Sequence>
bool IsNullOrEmpty(const Sequence& sequence) {
    if constexpr (std::ranges::input_range<const Sequence>) {
        return None(sequence);
    } else {
        return !sequence || None(*sequence);
    }
}

template <std::ranges::random_access_range List>
std::vector<std::ranges::range_value_t<List>> Slice(const List& list, int start, int end = kToEnd) {
    const auto [first, last] = SliceRange(static_cast<int>(std::ranges::size(list)), start, end);
    return {std::ranges::begin(list) + first, std::ranges::begin(list) + last};
}

template <std::ranges::random_access_range List>
void Fill(List& list, const std::ranges::range_value_t<List>& value, int start = 0, int end = kToEnd) {
    const auto [first, last] = SliceRange(static_cast<int>(std::ranges::size(list)), start, end);
    std::fill(std::ranges::begin(list) + first, std::ranges::begin(list) + last, value);
}

/// An element's index and metric; -1 and NaN for an empty list.
struct Minimum {
    int index = -1;
    float value = std::numeric_limits<float>::quiet_NaN();

    bool operator==(const Minimum&) const = default;
};

template <class Metric, class List>
concept MetricOf = std::invocable<Metric&, std::ranges::range_reference_t<const List>>;

/// Walks from `start` to `end`, both included and in either direction, skipping elements whose metric is NaN. Unless
/// `global`, it stops at the first element that is no better.
template <std::ranges::random_access_range List, MetricOf<List> Metric>
Minimum FindMinimum(const List& list, Metric metric, int start = 0, int end = kToEnd, bool global = true) {
    const int last = static_cast<int>(std::ranges::size(list)) - 1;
    if (last < 0) return {};
    start = std::clamp(start, 0, last);
    end = std::clamp(end, 0, last);

    const auto measure = [&](int index) { return static_cast<float>(metric(std::ranges::begin(list)[index])); };
    Minimum best{start, measure(start)};
    for (int index = start; index != end;) {
        index += end > start ? 1 : -1;
        const float value = measure(index);
        if (value < best.value) {
            best = {index, value};
        } else if (!global && !std::isnan(value)) {
            break;
        }
    }
    return best;
}

/// The lower of the two local minima on either side of `start`; of equal ones the nearer, then the right one.
template <std::ranges::random_access_range List, MetricOf<List> Metric>
Minimum FindMinimum(const List& list, int start, Metric metric) {
    const int last = static_cast<int>(std::ranges::size(list)) - 1;
    if (start <= 0) return FindMinimum(list, metric, 0, last, false);
    if (start >= last) return FindMinimum(list, metric, last, 0, false);

    const Minimum left = FindMinimum(list, metric, start, 0, false);
    const Minimum right = FindMinimum(list, metric, start + 1, last, false);
    const bool leftIsNearer = start - left.index < right.index - start;
    return left.value < right.value || (left.value == right.value && leftIsNearer) ? left : right;
}

/// The index of an element equal to the key in a sorted list, or -1. `comparer(key, element)` is negative when the key
/// sorts first.
template <std::ranges::random_access_range List, class Key, class Comparer>
int BinarySearch(const List& list, const Key& key, Comparer comparer, int indexMin = 0, int indexMax = kToEnd) {
    int low = std::max(indexMin, 0);
    int high = std::min(indexMax, static_cast<int>(std::ranges::size(list)) - 1);
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const auto order = comparer(key, std::ranges::begin(list)[middle]);
        if (order == 0) return middle;
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

/// Where the key belongs in a sorted list. Throws `RangeError` when `indexMin` lies past a list that is not empty.
template <std::ranges::random_access_range List, class Key, class Comparer>
int InsertionSearch(const List& list, const Key& key, Comparer comparer, int indexMin = 0, int indexMax = kToEnd) {
    const int count = static_cast<int>(std::ranges::size(list));
    int low = std::max(indexMin, 0);
    int high = std::min(indexMax, count - 1);
    if (high < 0) return 0;
    if (low >= count) throw RangeError("Index is out of range");
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const auto order = comparer(key, std::ranges::begin(list)[middle]);
        if (order == 0) return middle;
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return comparer(key, std::ranges::begin(list)[low]) > 0 ? low + 1 : low;
}

}  // namespace Zelk::ToolKit::CollectionExtensions
