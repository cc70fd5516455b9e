/*
 * Builds four-cornered meshes from rectangles and puts them on new scene objects. Boxes are first
 * flattened to a rectangle, then follow the same path as rectangles: corners are listed, turned by
 * a matrix and joined into two triangles. The `horizontal` flag is needed at both steps, once to
 * choose which axes of the box are kept and once to lay the quad down, so it must be the same in
 * both.
 */
#include "toolkit/engine/mesh/mesh_sprite_helper.h"

#include "engine/render/mesh_renderer.h"

namespace Zelk::ToolKit::MeshSpriteHelper {
namespace {

constexpr int kCorners = 4;
constexpr Rect kWholeTexture(0, 0, 1, 1);
/// Takes (x, y, 0) to (x, 0, y).
constexpr Matrix4x4 kLayFlat({1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});

/// Clockwise from the lowest one, which lands in the slot `index`.
std::vector<Vector2> Corners(const Rect& rect, int index) {
    std::vector<Vector2> corners{rect.Min(), {rect.XMin(), rect.YMax()}, rect.Max(), {rect.XMax(), rect.YMin()}};
    // Brings the last `index` corners to the front. An index of 1 gives (xMax, yMin), (xMin,
    // yMin), (xMin, yMax), (xMax, yMax); the cyclic order, and so the winding, stays the same.
    std::ranges::rotate(corners, corners.end() - Math::Modulo(index, kCorners));
    return corners;
}

}  // namespace

void SetSpriteMesh(Mesh& mesh, const std::optional<Matrix4x4>& matrix, const Rect& position, int positionIndex,
                   std::optional<Rect> uv0, int iuv0Index, std::optional<Rect> uv1, int iuv1Index,
                   std::optional<Rect> uv2, int iuv2Index) {
    const Matrix4x4 turn = matrix.value_or(Matrix4x4());
    std::vector<Vector3> vertices;
    // Positions and texture coordinates pair up by slot. Equal indices for both leave the picture
    // as it was, while a differing one turns the texture on the quad.
    for (const Vector2 corner : Corners(position, positionIndex)) vertices.push_back(turn.MultiplyVector(corner));
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::vector(kCorners, turn.MultiplyVector(Vector3::Back())));
    // A set that is not given is left untouched in the mesh.
    if (uv0) mesh.SetUvs(Corners(*uv0, iuv0Index), 0);
    if (uv1) mesh.SetUvs(Corners(*uv1, iuv1Index), 1);
    if (uv2) mesh.SetUvs(Corners(*uv2, iuv2Index), 2);
    // Both triangles share the diagonal from corner 0 to corner 2 and rely on the order from
    // `Corners`.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
}

Rect SpriteRect(const Bounds& bounds, bool horizontal) {
    // A horizontal rectangle keeps the box's z in its y, which `kLayFlat` later takes back to z.
    // The height of the box is lost, so the quad lies at y = 0.
    return horizontal ? Rect(bounds.Min().x, bounds.Min().z, bounds.Size().x, bounds.Size().z) : bounds.ToRect();
}

std::shared_ptr<Mesh> SpriteMesh(const Rect& rect, bool horizontal) {
    auto mesh = std::make_shared<Mesh>();
    SetSpriteMesh(*mesh, horizontal ? kLayFlat : Matrix4x4(), rect, 0, kWholeTexture);
    return mesh;
}

std::shared_ptr<Mesh> SpriteMesh(const Bounds& bounds, bool horizontal) {
    return SpriteMesh(SpriteRect(bounds, horizontal), horizontal);
}

Ref<SceneObject> Sprite(const Rect& rect, bool horizontal) {
    const Ref<SceneObject> object = SceneObject::Create("sprite");
    object->AddComponent<MeshRenderer>()->mesh = SpriteMesh(rect, horizontal);
    return object;
}

Ref<SceneObject> Sprite(const Bounds& bounds, bool horizontal) {
    return Sprite(SpriteRect(bounds, horizontal), horizontal);
}

Rect SpriteSubregion(const Rect& bounds, const Rect& region, Vector2 size) {
    // Scales pixels to the units of `bounds`. For bounds at x = 10 with width 4, a region at pixel
    // 32 of 64 and 32 wide gives x = 10 + 4 * 32 / 64 = 12 and width 2. Neither part of `size` may
    // be 0.
    return {bounds.Position() + bounds.Size() * region.Position() / size, bounds.Size() * region.Size() / size};
}

Rect SpriteSubregion(const Bounds& bounds, const Rect& region, Vector2 size, bool horizontal) {
    // The result is in the flattened plane, so a horizontal one has to be drawn with `horizontal`
    // set as well.
    return SpriteSubregion(SpriteRect(bounds, horizontal), region, size);
}

}  // namespace Zelk::ToolKit::MeshSpriteHelper
