#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <span>

#include "engine/render/draw_internal.h"

namespace Engine {
namespace {

constexpr BoneWeight kRigid{.weights = {1, 0, 0, 0}};

bool SamePlace(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

/// Of the triangles of `indices`, those whose three corners lie at three places, in their order, into `kept`; false if
/// every one's do. A triangle with two corners at one place covers no pixel, yet the renderer takes its corners and
/// sets it up all the same: as a skin bends, some of its parts may fold shut where two bones bring them, as a
/// character's eyelid at rest lies on the edge of its eye.
bool LeaveOutCollapsed(std::span<const Vector3> positions, std::span<const int> indices, std::vector<int>& kept) {
    if (positions.empty()) return false;
    const auto last = static_cast<std::size_t>(positions.size() - 1);
    // An index out of range stands for the last vertex, as it does when drawn.
    const auto at = [&](std::size_t i) -> const Vector3& {
        return positions[std::min(static_cast<std::size_t>(static_cast<unsigned>(indices[i])), last)];
    };
    const auto collapsed = [&](std::size_t i) {
        return SamePlace(at(i), at(i + 1)) || SamePlace(at(i + 1), at(i + 2)) || SamePlace(at(i + 2), at(i));
    };
    std::size_t i = 0;
    while (i + 3 <= indices.size() && !collapsed(i)) i += 3;
    if (i + 3 > indices.size()) return false;
    kept.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(i));
    for (i += 3; i + 3 <= indices.size(); i += 3) {
        if (!collapsed(i)) kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    return true;
}

}  // namespace

void BasicMeshRenderer::Describe(Type<BasicMeshRenderer>& type) {
    type.Base<Renderer>().Field("mesh", &BasicMeshRenderer::mesh);
}

std::shared_ptr<Mesh> BasicMeshRenderer::OwnMesh() {
    if (mesh && mesh->owner_.Target() == this) return mesh;
    mesh = mesh ? mesh->Clone() : std::make_shared<Mesh>();
    mesh->owner_ = Handle(this);
    mesh->name += " Instance";
    return mesh;
}

void BasicMeshRenderer::ReleaseAssets() {
    Renderer::ReleaseAssets();
    mesh = nullptr;
}

int BasicMeshRenderer::PassCount() const {
    return mesh ? std::max(mesh->SubMeshCount(), static_cast<int>(materials.size())) : 0;
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& pose = *transform;
    const std::uint64_t key = std::uint64_t{pose.Version()} << 32 | (mesh ? mesh->Version() : 0);
    if (std::exchange(boundsKey_, key) != key) {
        bounds_ = (mesh ? mesh->GetBounds() : Bounds()).Transformed(pose.LocalToWorld());
    }
    return bounds_;
}

void MeshRenderer::Submit() {
    for (int pass = 0; pass < PassCount(); ++pass) {
        Draw::SubMesh(*mesh, std::min(pass, mesh->SubMeshCount() - 1), transform->LocalToWorld(), MaterialAt(pass),
                      Options());
    }
}

void SkinnedMeshRenderer::Describe(Type<SkinnedMeshRenderer>& type) {
    type.Base<BasicMeshRenderer>().Field("bones", &SkinnedMeshRenderer::bones);
}

void SkinnedMeshRenderer::Pose() const {
    // A mesh without a usable skin moves as one piece, with the object.
    const bool skinned = mesh && mesh->Analyse().skinned;
    const std::uint32_t meshVersion = mesh ? mesh->Version() : 0;
    if (std::exchange(meshVersion_, meshVersion) != meshVersion || pose_.empty()) {
        pose_.assign(skinned ? mesh->BindPoses().size() : 1, {});
    }

    bool moved = false;
    for (std::size_t i = 0; i < pose_.size(); ++i) {
        // Most bones of a character move nothing of any one mesh. The first stands in for an empty mesh.
        if (skinned && mesh->Analyse().boneBounds[i].extents.x < 0 && i > 0) continue;
        const Transform* bone = skinned && i < bones.size() ? bones[i].Get() : nullptr;
        const Transform& source = bone ? *bone : *transform;
        PosedBone& posed = pose_[i];
        if (posed.source == &source && posed.version == source.Version()) continue;
        posed = {bone ? bone->LocalToWorld() * mesh->BindPoses()[i] : source.LocalToWorld(), &source, source.Version()};
        moved = true;
    }
    if (!moved) return;

    skinIsStale_ = boundsAreStale_ = true;
    std::optional<Bounds> all;
    for (std::size_t i = 0; skinned && i < pose_.size(); ++i) {
        const Bounds& local = mesh->Analyse().boneBounds[i];
        if (local.extents.x < 0) continue;
        const Bounds box = local.Transformed(pose_[i].matrix);
        if (!all) all = box;
        all->Encapsulate(box);
    }
    roughBounds_ = all ? *all : (mesh ? mesh->GetBounds() : Bounds()).Transformed(pose_[0].matrix);
}

Bounds SkinnedMeshRenderer::RoughBounds() const {
    Pose();
    return roughBounds_;
}

const std::vector<Vector3>& SkinnedMeshRenderer::WorldVertices() const {
    Pose();
    if (!std::exchange(skinIsStale_, false)) return skinned_;
    skinned_.resize(mesh ? mesh->VertexCount() : 0);
    const bool skinned = mesh && mesh->Analyse().skinned;
    for (std::size_t i = 0; i < skinned_.size(); ++i) {
        const Vector3 rest = mesh->Vertices()[i];
        const BoneWeight& skin = skinned ? mesh->BoneWeights()[i] : kRigid;
        Vector3 posed;
        for (std::size_t k = 0; k < skin.bones.size(); ++k) {
            if (skin.weights[k] != 0) posed += pose_[skin.bones[k]].matrix.MultiplyPoint(rest) * skin.weights[k];
        }
        skinned_[i] = posed;
    }
    return skinned_;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    const std::vector<Vector3>& vertices = WorldVertices();
    if (std::exchange(boundsAreStale_, false)) bounds_ = vertices.empty() ? roughBounds_ : Bounds::Around(vertices);
    return bounds_;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
    auto baked = mesh ? mesh->Clone() : std::make_shared<Mesh>();
    std::vector<Vector3> vertices = WorldVertices();
    const Matrix4x4 toLocal = transform->WorldToLocal();
    for (Vector3& vertex : vertices) vertex = toLocal.MultiplyPoint(vertex);
    baked->SetVertices(std::move(vertices));
    baked->SetBoneWeights({});
    baked->SetBindPoses({});
    return baked;
}

void SkinnedMeshRenderer::Submit() {
    for (int pass = 0; pass < PassCount(); ++pass) {
        Geometry geometry = Draw::GeometryOf(*mesh, std::min(pass, mesh->SubMeshCount() - 1));
        geometry.positions = WorldVertices();
        if (LeaveOutCollapsed(geometry.positions, geometry.indices, drawn_)) geometry.indices = drawn_;
        if (geometry.opaqueArea > 0) {
            const Matrix4x4& own = transform->LocalToWorld();
            geometry.opaqueArea *= Math::Abs(Vector2::Cross(own.GetColumn(0).XY(), own.GetColumn(1).XY()));
        }
        Draw::Triangles(geometry, {}, MaterialAt(pass), Options());
    }
}

void SkinnedMeshRenderer::ReleaseAssets() {
    BasicMeshRenderer::ReleaseAssets();
    skinned_ = std::vector<Vector3>();
    drawn_ = std::vector<int>();
    pose_ = std::vector<PosedBone>();
}

}  // namespace Engine
