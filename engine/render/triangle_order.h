#pragma once

#include <span>
#include <vector>

#include "engine/base/math/vector.h"

namespace Engine {

/// Appends the triangles to `ordered`, the farthest along `forward` first. Equally far ones keep their order.
void AppendBackToFront(std::span<const Vector3> positions, std::span<const int> indices, Vector3 forward,
                       std::vector<int>& ordered);

}  // namespace Engine
