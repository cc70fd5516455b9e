#pragma once

#include <ranges>
#include <vector>

#include "engine/base/math/random.h"

/// Random picks from a list or a map. An empty one throws `RangeError`.
namespace Zelk::Quorvane::RandomElement {

template <std::ranges::sized_range Items>
std::ranges::range_value_t<Items> Random(const Items& collection) {
    return Engine::Random::Pick(collection);
}

/// The picks are independent, so an element may come more than once.
template <std::ranges::sized_range Items>
std::vector<std::ranges::range_value_t<Items>> Random(const Items& collection, int amount) {
    std::vector<std::ranges::range_value_t<Items>> picks;
    for (int count = 0; count < amount; ++count) picks.push_back(Random(collection));
    return picks;
}

template <class T>
std::vector<T> ChangeOrderOfElementsRandomly(std::vector<T> collection) {
    Engine::Random::Shuffle(collection);
    return collection;
}

}  // namespace Zelk::Quorvane::RandomElement
