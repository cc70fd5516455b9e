/*
 * Poses a skinned mesh on the CPU by blending, for each vertex, the matrices of the bones that
 * move it. The lazy sequence works out the bone matrices once before its first vertex, then yields
 * one point at a time; the vector form collects that sequence and pads it. The second half reads
 * and edits the slots of a bone weight, where every edit returns a changed copy.
 */
#include "toolkit/engine/mesh/skinned_mesh_helper.h"

#include <numeric>

namespace Zelk::ToolKit {
namespace {

constexpr int kSlots = 4;

bool IsSlot(int index) { return index >= 0 && index < kSlots; }

// The bind pose takes a mesh vertex into the bone's own space, the bone's transform takes it on to
// the world, and `matrix` into the caller's space. The shorter of the two lists sets the count.
std::vector<Matrix4x4> BoneMatrices(const SkinnedMeshRenderer& skin, const Matrix4x4& matrix) {
    const std::vector<Matrix4x4>& bindPoses = skin.mesh->BindPoses();
    std::vector<Matrix4x4> matrices(std::min(skin.bones.size(), bindPoses.size()));
    for (std::size_t bone = 0; bone < matrices.size(); ++bone) {
        // An empty bone entry uses the renderer's transform, so later matrices keep the index that
        // the weights refer to.
        const Ref<Transform> holder = skin.bones[bone] ? skin.bones[bone] : skin.transform;
        matrices[bone] = matrix * (holder->LocalToWorld() * bindPoses[bone]);
    }
    return matrices;
}

// Takes the first `maxBones` slots and divides by the weight actually used, so skipped slots do
// not pull the point towards the origin. Weights 0.5, 0.3 and 0.2 with two bones total 0.8 and
// count as 0.625 and 0.375.
std::optional<Vector3> Blend(Vector3 vertex, const BoneWeight& influence, const std::vector<Matrix4x4>& boneMatrices,
                             int maxBones) {
    Vector3 sum;
    float total = 0;
    for (int slot = 0; slot < std::min(maxBones, kSlots); ++slot) {
        // The cast turns a negative index into a huge one, so the single upper bound check below
        // rejects it too.
        const auto bone = static_cast<std::size_t>(influence.bones[slot]);
        const float weight = influence.weights[slot];
        if (weight > 0 && bone < boneMatrices.size()) {
            sum += weight * boneMatrices[bone].MultiplyPoint(vertex);
            total += weight;
        }
    }
    return total > 0 ? std::optional(sum / total) : std::nullopt;
}

// Takes its arguments by value, because a coroutine may resume after the caller's own variables
// are gone.
Generator<Vector3> PosedVertices(Ref<SkinnedMeshRenderer> skin, Matrix4x4 matrix, int maxBones) {
    const std::shared_ptr<const Mesh> mesh = skin->mesh;
    if (!mesh) co_return;
    const std::vector<Matrix4x4> boneMatrices = BoneMatrices(*skin, matrix);
    if (boneMatrices.empty()) co_return;
    if (maxBones < 0) maxBones = SkinnedMeshHelper::GetMaxBoneCount(skin);

    for (std::size_t index = 0; index < std::min(mesh->Vertices().size(), mesh->BoneWeights().size()); ++index) {
        const Vector3 vertex = mesh->Vertices()[index];
        const std::optional<Vector3> posed = Blend(vertex, mesh->BoneWeights()[index], boneMatrices, maxBones);
        co_yield posed ? *posed : matrix.MultiplyPoint(vertex);
    }
}

}  // namespace

int SkinnedMeshHelper::GetMaxBoneCount(SkinWeights skinWeights) {
    const int count = static_cast<int>(skinWeights);
    return count == 1 || count == 2 || count == kSlots ? count : 0;
}

// Auto casts to 0, which is no valid count, and so falls through to the project's setting.
int SkinnedMeshHelper::GetMaxBoneCount(SkinQuality skinQuality) {
    const int count = GetMaxBoneCount(static_cast<SkinWeights>(skinQuality));
    return count > 0 ? count : GetMaxBoneCount(kProjectSkinWeights);
}

LazySequence<Vector3> SkinnedMeshHelper::IterateSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix,
                                                                int maxBones) {
    return LazySequence<Vector3>([=] { return PosedVertices(skin, matrix, maxBones); });
}

std::vector<Vector3> SkinnedMeshHelper::GetSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix,
                                                           int maxBones) {
    if (!skin || !skin->mesh) return {};
    std::vector<Vector3> points = IterateSkinnedVertices(skin, matrix, maxBones).ToVector();
    // Fewer weights than vertices end the sequence early: 10 vertices with 6 weights give 6 posed
    // points and 4 added here.
    points.resize(skin->mesh->Vertices().size());
    return points;
}

namespace BoneWeightExtensions {

int GetIndex(const BoneWeight& boneWeight, int index) { return IsSlot(index) ? boneWeight.bones[index] : -1; }

float GetWeight(const BoneWeight& boneWeight, int index) { return IsSlot(index) ? boneWeight.weights[index] : 0; }

void Get(const BoneWeight& boneWeight, int index, int& boneIndex, float& weight) {
    boneIndex = GetIndex(boneWeight, index);
    weight = GetWeight(boneWeight, index);
}

BoneWeight Set(BoneWeight boneWeight, int index, int boneIndex, float weight) {
    if (IsSlot(index)) {
        boneWeight.bones[index] = boneIndex;
        boneWeight.weights[index] = weight;
    }
    return boneWeight;
}

BoneWeight SetIndex(const BoneWeight& boneWeight, int index, int value) {
    return Set(boneWeight, index, value, GetWeight(boneWeight, index));
}

BoneWeight SetWeight(const BoneWeight& boneWeight, int index, float value) {
    return Set(boneWeight, index, GetIndex(boneWeight, index), value);
}

float SumWeight(const BoneWeight& boneWeight) {
    return std::accumulate(boneWeight.weights.begin(), boneWeight.weights.end(), 0.f);
}

BoneWeight Normalized(BoneWeight boneWeight) {
    // Weights that sum to 0 stay as they are, which avoids a division by zero. Weights 1, 1, 2, 0
    // become 0.25, 0.25, 0.5, 0.
    if (const float sum = SumWeight(boneWeight); sum != 0) {
        for (float& weight : boneWeight.weights) weight /= sum;
    }
    return boneWeight;
}

}  // namespace BoneWeightExtensions
}  // namespace Zelk::ToolKit
