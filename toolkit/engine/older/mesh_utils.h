#pragma once

// The mesh, sprite-quad and skinned-mesh helpers under their older names, in one place. They keep no buffers, so the
// two generations share nothing but code.

#include "toolkit/engine/mesh/mesh_sprite_helper.h"
#include "toolkit/engine/mesh/mesh_utils.h"
#include "toolkit/engine/mesh/skinned_mesh_helper.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario::MeshUtils {

using namespace Newer::BoneWeightExtensions;
using Newer::MeshSpriteHelper::SetSpriteMesh;
using Newer::MeshSpriteHelper::Sprite;
using Newer::MeshSpriteHelper::SpriteMesh;
using Newer::MeshSpriteHelper::SpriteRect;
using Newer::MeshSpriteHelper::SpriteSubregion;
using Newer::MeshUtils::CalculateBounds;
using Newer::MeshUtils::CalculateUVBounds;
using Newer::MeshUtils::CopyMesh;
using Newer::MeshUtils::FullUVRect;
using Newer::MeshUtils::UpdateBounds;
using Newer::SkinnedMeshHelper::GetMaxBoneCount;

inline LazySequence<Vector3> IterSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix,
                                                 int max_bones = -1) {
    return Newer::SkinnedMeshHelper::IterateSkinnedVertices(skin, matrix, max_bones);
}
inline std::vector<Vector3> SkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix,
                                            int max_bones = -1) {
    return Newer::SkinnedMeshHelper::GetSkinnedVertices(skin, matrix, max_bones);
}
/// In world space, or by default in the renderer's own; empty without a renderer.
inline std::vector<Vector3> SkinnedVertices(Ref<SkinnedMeshRenderer> skin, bool toWorld = false, int max_bones = -1) {
    if (!skin) return {};
    return SkinnedVertices(skin, toWorld ? Matrix4x4::Identity() : skin->transform->WorldToLocal(), max_bones);
}

inline LazySequence<Vector3> IterTransformedVertices(Ref<MeshRenderer> mesh_filter, const Matrix4x4& matrix) {
    return Newer::MeshUtils::IterateTransformedVertices(mesh_filter, matrix);
}
inline LazySequence<Vector3> IterTransformedVertices(Ref<SpriteRenderer> sprite_renderer, const Matrix4x4& matrix) {
    return Newer::MeshUtils::IterateTransformedVertices(sprite_renderer, matrix);
}
inline LazySequence<Vector3> IterTransformedBBoxCorners(const auto& bbox, const Matrix4x4& matrix) {
    return Newer::MeshUtils::IterateTransformedBoundingBoxCorners(bbox, matrix);
}

/// A new mesh with the source's contents.
inline std::shared_ptr<Mesh> CopyMesh(const Mesh& src) {
    auto mesh = std::make_shared<Mesh>();
    CopyMesh(src, *mesh);
    return mesh;
}

}  // namespace Zelk::Modules::ToolKit::Scenario::MeshUtils
