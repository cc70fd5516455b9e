#pragma once

#include <memory>
#include <string_view>

#include "app/world/components/engine_types.h"
#include "engine/base/math/geometry.h"

namespace Zelk::Quorvane {

/// Measures the world box that an object covers with all below it. But for `GetBoundsAllByMatrix`, the box always
/// holds the object's pivot.
class BoundsTool {
public:
    static const BoundsTool& instance();

    /// The renderers on active objects whose names contain `nameForSearch`.
    Bounds GetBounds(Ref<Transform> t, std::string_view nameForSearch = {}) const;
    /// These three take inactive objects too, and pass over renderers of one square unit or less.
    Bounds GetBoundsAll(Ref<Transform> t) const;
    Bounds GetBoundsAllBySkinnedMesh(Ref<Transform> t) const;
    /// By the meshes as they are at rest, whatever their bones do.
    Bounds GetBoundsAllByMatrix(Ref<Transform> t) const;

    Bounds Add(Bounds b1, const Bounds& b2) const;
    std::shared_ptr<Mesh> GetMesh(Ref<Transform> t) const;
    /// The box between the mesh's two extreme corners as `t` places them. Along a mirrored axis its size is negative.
    Bounds CountBounds(Ref<Transform> t, const Mesh& m) const;
};

}  // namespace Zelk::Quorvane
