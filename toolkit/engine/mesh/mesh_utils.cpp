/*
 * Measures meshes and their texture coordinates, and walks their corners or vertices in a space
 * the caller chooses. The walks are coroutines wrapped in lazy sequences, so points are computed
 * one by one as they are read. A renderer's points first go to world space through its transform
 * and then through the caller's matrix. The bounds updates feed either kind of walk into one
 * accumulator, whose box and count the caller keeps, so several renderers can be joined into one
 * box.
 */
#include "toolkit/engine/mesh/mesh_utils.h"

#include "toolkit/engine/math/vector_extensions.h"
#include "toolkit/engine/mesh/skinned_mesh_helper.h"

namespace Zelk::ToolKit::MeshUtils {
namespace {

using Points = LazySequence<Vector3>;

/// `depths` is 2 for a box, 1 for a rectangle and 0 for nothing.
Generator<Vector3> CornerWalk(Vector3 low, Vector3 high, int depths, Matrix4x4 matrix) {
    for (int corner = 0; corner < 4; ++corner) {
        for (int depth = 0; depth < depths; ++depth) {
            co_yield matrix.MultiplyPoint(
                {corner < 2 ? low.x : high.x, corner % 2 == 0 ? low.y : high.y, depth == 0 ? low.z : high.z});
        }
    }
}

Points Corners(Vector3 low, Vector3 high, int depths, const Matrix4x4& matrix) {
    // The lambda captures copies for the same reason, as it runs after this function has returned.
    return Points([=] { return CornerWalk(low, high, depths, matrix); });
}

Points CornersOf(const Mesh* mesh, const Component& renderer, const Matrix4x4& matrix) {
    if (!mesh) return Corners({}, {}, 0, matrix);
    // Mesh bounds and transform are read now, during the call, so later movement of the renderer
    // does not affect these corners. The product applies the transform first and `matrix` second.
    return IterateTransformedBoundingBoxCorners(mesh->GetBounds(), matrix * renderer.transform->LocalToWorld());
}

Generator<Vector3> VertexWalk(std::shared_ptr<const Mesh> mesh, Matrix4x4 matrix) {
    // Holding the shared pointer keeps the mesh alive between points. A null mesh yields nothing.
    for (int index = 0; mesh && index < mesh->VertexCount(); ++index) {
        co_yield matrix.MultiplyPoint(mesh->Vertices()[index]);
    }
}

std::shared_ptr<const Mesh> MeshOf(const SpriteRenderer& renderer) {
    // The result points at the mesh but shares ownership of the sprite that contains it, so
    // holding it keeps the sprite alive. Without a sprite it is null.
    return {renderer.sprite, renderer.sprite ? &renderer.sprite->GetMesh() : nullptr};
}

void Accumulate(const Points& points, Bounds& bounds, int& count) {
    for (const Vector3& point : points) {
        // The very first point replaces the box, so what `bounds` held is ignored while `count` is
        // 0 and the origin is not drawn in. Without points, both stay as they were.
        if (count++ == 0) bounds = Bounds(point, {});
        bounds.Encapsulate(point);
    }
}

}  // namespace

Rect CalculateUVBounds(std::span<const Vector2> uvs) {
    // Starts at the first coordinate, because an empty rectangle at the origin would stretch the
    // result to (0, 0).
    Rect bounds = uvs.empty() ? Rect() : Rect(uvs.front(), {});
    for (const Vector2 uv : uvs) bounds = VectorExtensions::Encapsulate(bounds, uv);
    return bounds;
}

Rect CalculateUVBounds(const Mesh& mesh, int uvSet) {
    return uvSet >= 0 && uvSet < Mesh::kUvSets ? CalculateUVBounds(mesh.Uvs(uvSet)) : Rect();
}

Rect FullUVRect(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return {};
    const Rect area = CalculateBounds(*mesh).ToRect();
    const Rect uvs = CalculateUVBounds(*mesh);
    // Coordinates without spread on either axis give no scale and would divide by zero below.
    if (Math::Min(uvs.width, uvs.height) <= Math::kEpsilon) return {};
    const Vector2 unitsPerUv = area.Size() / uvs.Size();
    // Extends the mapping to the whole 0..1 square, taking it to be linear and unrotated. If x
    // from 2 to 4 carries u from 0.25 to 0.75, one unit of u spans 2 / 0.5 = 4, so the result
    // starts at 2 - 0.25 * 4 = 1 and is 4 wide.
    return {area.Min() - uvs.Min() * unitsPerUv, unitsPerUv};
}

void CopyMesh(const Mesh& source, Mesh& destination) {
    // Saved first because the assignment overwrites the name along with everything else.
    std::string name = destination.name;
    destination = source;
    destination.name = std::move(name);
}

Points IterateTransformedBoundingBoxCorners(const Bounds& box, const Matrix4x4& matrix) {
    return Corners(box.Min(), box.Max(), 2, matrix);
}

Points IterateTransformedBoundingBoxCorners(const Rect& rect, const Matrix4x4& matrix) {
    return Corners(rect.Min(), rect.Max(), 1, matrix);
}

Points IterateTransformedBoundingBoxCorners(Ref<BasicMeshRenderer> renderer, const Matrix4x4& matrix) {
    return CornersOf(renderer->mesh.get(), *renderer, matrix);
}

Points IterateTransformedBoundingBoxCorners(Ref<SpriteRenderer> renderer, const Matrix4x4& matrix) {
    return CornersOf(MeshOf(*renderer).get(), *renderer, matrix);
}

Points IterateTransformedVertices(Ref<MeshRenderer> renderer, const Matrix4x4& matrix) {
    // The mesh and the transform are read inside the lambda, so they are those of the moment it
    // runs, not of this call. The renderer has to be valid then.
    return Points([=] { return VertexWalk(renderer->mesh, matrix * renderer->transform->LocalToWorld()); });
}

Points IterateTransformedVertices(Ref<SpriteRenderer> renderer, const Matrix4x4& matrix) {
    return Points([=] { return VertexWalk(MeshOf(*renderer), matrix * renderer->transform->LocalToWorld()); });
}

void UpdateBounds(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix, Bounds& bounds, int& count, bool useVertices,
                  int maxBones) {
    // `maxBones` matters only for vertices. Corners are cheaper, but under a rotation their box
    // can be larger than the one around the vertices.
    Accumulate(useVertices ? SkinnedMeshHelper::IterateSkinnedVertices(skin, matrix, maxBones)
                           : IterateTransformedBoundingBoxCorners(skin, matrix),
               bounds, count);
}

void UpdateBounds(Ref<MeshRenderer> renderer, const Matrix4x4& matrix, Bounds& bounds, int& count, bool useVertices) {
    Accumulate(useVertices ? IterateTransformedVertices(renderer, matrix)
                           : IterateTransformedBoundingBoxCorners(renderer, matrix),
               bounds, count);
}

void UpdateBounds(Ref<SpriteRenderer> renderer, const Matrix4x4& matrix, Bounds& bounds, int& count, bool useVertices) {
    Accumulate(useVertices ? IterateTransformedVertices(renderer, matrix)
                           : IterateTransformedBoundingBoxCorners(renderer, matrix),
               bounds, count);
}

}  // namespace Zelk::ToolKit::MeshUtils
