#pragma once

#include <vector>

#include "engine/render/mesh_renderer.h"
#include "toolkit/core/collections/lazy_sequence.h"

namespace Zelk::ToolKit {

/// How many bones may move one vertex: by the project's setting, or by a renderer's wish.
enum class SkinWeights { OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };
enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

/// Works out where the vertices of a skinned mesh are in the present pose. `matrix` leads from the world into the
/// caller's space, and a negative `maxBones` takes as many as the quality allows.
namespace SkinnedMeshHelper {

/// What the engine skins with.
inline constexpr SkinWeights kProjectSkinWeights = SkinWeights::FourBones;

/// 0 for unlimited.
int GetMaxBoneCount(SkinWeights skinWeights);
int GetMaxBoneCount(SkinQuality skinQuality);
/// Every renderer of this engine follows the project's setting.
inline int GetMaxBoneCount(Ref<SkinnedMeshRenderer> skin = {}) { return GetMaxBoneCount(SkinQuality::Auto); }

/// Empty unless the mesh is there with its bind poses and weights, and the renderer has bones. A weight that names a
/// bone that is not there is left out.
LazySequence<Vector3> IterateSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix, int maxBones = -1);
/// One point for each vertex, zero where the sequence gives none; empty without a renderer or a mesh.
std::vector<Vector3> GetSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix, int maxBones = -1);

}  // namespace SkinnedMeshHelper

/// The four slots of a bone weight by number. Any other number reads as bone -1 with weight 0, and is not written.
namespace BoneWeightExtensions {

int GetIndex(const BoneWeight& boneWeight, int index);
float GetWeight(const BoneWeight& boneWeight, int index);
void Get(const BoneWeight& boneWeight, int index, int& boneIndex, float& weight);
[[nodiscard]] BoneWeight Set(BoneWeight boneWeight, int index, int boneIndex, float weight);
[[nodiscard]] BoneWeight SetIndex(const BoneWeight& boneWeight, int index, int value);
[[nodiscard]] BoneWeight SetWeight(const BoneWeight& boneWeight, int index, float value);
float SumWeight(const BoneWeight& boneWeight);
[[nodiscard]] BoneWeight Normalized(BoneWeight boneWeight);

}  // namespace BoneWeightExtensions
}  // namespace Zelk::ToolKit
