/*
 * Measures a box by starting from the pivot and growing it over the renderers found on the object
 * and below. The ways differ in which renderers count: active ones picked by name, large ones of a
 * given kind, or meshes at rest placed by their transforms. Nothing is stored between calls.
 */
#include "app/world/tools/bounds_tool.h"

#include "engine/render/mesh_renderer.h"

namespace Zelk::Quorvane {
namespace {

Bounds PivotBox(const Transform& transform) { return {transform.Position(), {}}; }

// An area of exactly 1 is not large, so 2 by 0.5 is passed over; depth plays no part.
bool IsLarge(const Bounds& box) { return box.Size().x * box.Size().y > 1; }

template <class Kind>
Bounds AroundLarge(const Transform& root) {
    Bounds whole = PivotBox(root);
    for (const Ref<Kind>& renderer : root.GetComponentsInChildren<Kind>(true)) {
        if (const Bounds box = renderer->WorldBounds(); IsLarge(box)) whole.Encapsulate(box);
    }
    return whole;
}

}  // namespace

const BoundsTool& BoundsTool::instance() {
    static constexpr BoundsTool tool;
    return tool;
}

Bounds BoundsTool::GetBounds(Ref<Transform> t, std::string_view nameForSearch) const {
    Bounds whole = PivotBox(*t);
    for (const Ref<Renderer>& renderer : t->GetComponentsInChildren<Renderer>()) {
        const SceneObject& object = *renderer->sceneObject;
        if (!object.ActiveInHierarchy() || object.name.find(nameForSearch) == std::string::npos) continue;
        // A box without size is skipped, or its mere position would stretch the whole.
        if (const Bounds box = renderer->WorldBounds(); !Vector3::Approximately(box.Size(), {})) whole.Encapsulate(box);
    }
    return whole;
}

Bounds BoundsTool::GetBoundsAll(Ref<Transform> t) const { return AroundLarge<Renderer>(*t); }

Bounds BoundsTool::GetBoundsAllBySkinnedMesh(Ref<Transform> t) const { return AroundLarge<SkinnedMeshRenderer>(*t); }

Bounds BoundsTool::GetBoundsAllByMatrix(Ref<Transform> t) const {
    const auto renderers = t->GetComponentsInChildren<Renderer>(true);
    Bounds whole = PivotBox(*t);
    for (const Ref<Renderer>& renderer : renderers) {
        const std::shared_ptr<Mesh> mesh = GetMesh(renderer->transform);
        if (!mesh) continue;
        const Bounds box = CountBounds(renderer->transform, *mesh);
        // Replaces the pivot, however small this box is. If the first renderer has no mesh, the
        // pivot stays.
        if (renderer == renderers.front()) whole = box;
        if (IsLarge(renderer->WorldBounds())) whole.Encapsulate(box);
    }
    return whole;
}

Bounds BoundsTool::Add(Bounds b1, const Bounds& b2) const {
    b1.Encapsulate(b2);
    return b1;
}

std::shared_ptr<Mesh> BoundsTool::GetMesh(Ref<Transform> t) const {
    const auto renderer = t->GetComponent<BasicMeshRenderer>();
    return renderer ? renderer->mesh : nullptr;
}

Bounds BoundsTool::CountBounds(Ref<Transform> t, const Mesh& m) const {
    // Only two corners are placed, so a turn can swap them. For a mesh of 4 by 2, a quarter turn
    // about z takes (-2, -1) to (1, -2) and (2, 1) to (-1, 2), which makes the x size -2.
    return Bounds::MinMax(t->TransformPoint(m.GetBounds().Min()), t->TransformPoint(m.GetBounds().Max()));
}

}  // namespace Zelk::Quorvane
