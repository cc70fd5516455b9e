#include "engine/render/triangle_order.h"

#include <algorithm>

namespace Engine {

void AppendBackToFront(std::span<const Vector3> positions, std::span<const int> indices, Vector3 forward,
                       std::vector<int>& ordered) {
    // Nearness and first index, so that the natural order of pairs is the wanted one.
    thread_local std::vector<std::pair<double, std::size_t>> keys;
    keys.clear();
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        double depth = 0;
        for (const int index : indices.subspan(first, 3)) depth += Vector3::Dot(positions[index], forward);
        keys.emplace_back(std::isnan(depth) ? 0 : -depth, first);
    }
    if (!std::ranges::is_sorted(keys)) std::ranges::sort(keys);
    for (const auto& [nearness, first] : keys) ordered.insert(ordered.end(), &indices[first], &indices[first] + 3);
}

}  // namespace Engine
