#pragma once

#include <span>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "toolkit/core/collections/lazy_sequence.h"

/// Measures geometry. Where a renderer is given, `matrix` leads from the world into the caller's space.
namespace Zelk::ToolKit::MeshUtils {

inline Bounds CalculateBounds(std::span<const Vector3> vertices) { return Bounds::Around(vertices); }
/// From the vertices, whatever bounds the mesh has stored.
inline Bounds CalculateBounds(const Mesh& mesh) { return CalculateBounds(mesh.Vertices()); }
Rect CalculateUVBounds(std::span<const Vector2> uvs);
/// Empty for a set outside 0 to 3.
Rect CalculateUVBounds(const Mesh& mesh, int uvSet = 0);
/// The rectangle of mesh space that the whole UV square would cover; empty without a mesh or for UVs on one line.
Rect FullUVRect(const std::shared_ptr<const Mesh>& mesh);

/// The destination keeps only its name.
void CopyMesh(const Mesh& source, Mesh& destination);

/// x changes slowest and z fastest. A renderer without a mesh or sprite has none.
LazySequence<Vector3> IterateTransformedBoundingBoxCorners(const Bounds& box, const Matrix4x4& matrix);
LazySequence<Vector3> IterateTransformedBoundingBoxCorners(const Rect& rect, const Matrix4x4& matrix);
LazySequence<Vector3> IterateTransformedBoundingBoxCorners(Ref<BasicMeshRenderer> renderer, const Matrix4x4& matrix);
LazySequence<Vector3> IterateTransformedBoundingBoxCorners(Ref<SpriteRenderer> renderer, const Matrix4x4& matrix);

LazySequence<Vector3> IterateTransformedVertices(Ref<MeshRenderer> renderer, const Matrix4x4& matrix);
LazySequence<Vector3> IterateTransformedVertices(Ref<SpriteRenderer> renderer, const Matrix4x4& matrix);

/// Grows a box by a renderer's vertices, or by the corners of its box, and counts the points. At a count of 0 the box
/// begins anew.
void UpdateBounds(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix, Bounds& bounds, int& count,
                  bool useVertices = true, int maxBones = -1);
void UpdateBounds(Ref<MeshRenderer> renderer, const Matrix4x4& matrix, Bounds& bounds, int& count,
                  bool useVertices = true);
void UpdateBounds(Ref<SpriteRenderer> renderer, const Matrix4x4& matrix, Bounds& bounds, int& count,
                  bool useVertices = true);

}  // namespace Zelk::ToolKit::MeshUtils
