/*
 * Draws meshes, either as one rigid piece or bent by bones, and picks a coarser mesh when the
 * object is small on the screen. A place numbers the choice: 0 is the mesh itself, and higher ones
 * count through the coarser list. Submit finds the place from the size in pixels and makes one
 * draw call for each pass. The skinned renderer keeps a posed state for each place, renewed when
 * the version of the mesh or of a bone's transform changes, and takes its world bounds from place
 * 0.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "engine/render/draw_internal.h"

namespace Engine {
namespace {

// The whole weight is on bone 0, whose slot holds the object's own matrix when a mesh has no skin.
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
        // The step through unsigned makes a negative index very large, so min takes it to the last
        // vertex too.
        return positions[std::min(static_cast<std::size_t>(static_cast<unsigned>(indices[i])), last)];
    };
    const auto collapsed = [&](std::size_t i) {
        return SamePlace(at(i), at(i + 1)) || SamePlace(at(i + 1), at(i + 2)) || SamePlace(at(i + 2), at(i));
    };
    // The first collapsed triangle is looked for before anything is copied, so a mesh without one
    // costs no copy. If the second of three is collapsed, i stops at 3, and the first and third
    // triangles are kept.
    std::size_t i = 0;
    while (i + 3 <= indices.size() && !collapsed(i)) i += 3;
    if (i + 3 > indices.size()) return false;
    kept.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(i));
    for (i += 3; i + 3 <= indices.size(); i += 3) {
        if (!collapsed(i)) kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    return true;
}

/// The most that the matrix stretches a length in x and y, as seen along z.
float LargestStretch(const Matrix4x4& matrix) {
    const float a = matrix(0, 0);
    const float b = matrix(0, 1);
    const float c = matrix(1, 0);
    const float d = matrix(1, 1);
    const float squares = a * a + b * b + c * c + d * d;
    const float turn = a * d - b * c;
    // This is the larger singular value of the 2 by 2 part. For scales of 3 and 2, squares is 13
    // and turn is 6, so the inner root is 5 and the result is the root of 9. Rounding may take the
    // difference just below 0 when both scales are equal, hence the max.
    return std::sqrt((squares + std::sqrt(std::max(0.f, squares * squares - 4 * turn * turn))) / 2);
}

}  // namespace

void CoarserMesh::Describe(Type<CoarserMesh>& type) {
    type.Field("mesh", &CoarserMesh::mesh).Field("below", &CoarserMesh::below);
}

void BasicMeshRenderer::Describe(Type<BasicMeshRenderer>& type) {
    type.Base<Renderer>().Field("mesh", &BasicMeshRenderer::mesh).Field("coarser", &BasicMeshRenderer::coarser);
}

std::shared_ptr<Mesh> BasicMeshRenderer::OwnMesh() {
    // A mesh that is already its own comes back as it is, so repeated calls neither copy it again
    // nor lengthen its name.
    if (mesh && mesh->owner_.Target() == this) return mesh;
    // A mesh of its own is there to be changed, and the coarser ones would not follow.
    coarser.clear();
    mesh = mesh ? mesh->Clone() : std::make_shared<Mesh>();
    mesh->owner_ = Handle(this);
    mesh->name += " Instance";
    return mesh;
}

std::size_t BasicMeshRenderer::PlaceAtSize(float pixels) const {
    std::size_t place = 0;
    float least = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < coarser.size(); ++k) {
        // Takes the smallest limit that is still above the size, so the list needs no order. With
        // limits of 200 and 50, 300 pixels give place 0, 100 give 1 and 30 give 2.
        if (pixels < coarser[k].below && coarser[k].below < least && coarser[k].mesh) {
            least = coarser[k].below;
            place = k + 1;
        }
    }
    return place;
}

std::size_t BasicMeshRenderer::PlaceInView(const Matrix4x4& toPixels) const {
    // A size that is not a number is below none.
    return coarser.empty() ? 0 : PlaceAtSize(SizeInView(toPixels));
}

float BasicMeshRenderer::SizeInView(const Matrix4x4& toPixels) const {
    const Vector3 size = mesh ? mesh->GetBounds().Size() : Vector3();
    return std::max(size.x, size.y) * PixelsAUnit(toPixels);
}

float BasicMeshRenderer::PixelsAUnit(const Matrix4x4& toPixels) const {
    return LargestStretch(toPixels * transform->LocalToWorld());
}

std::size_t BasicMeshRenderer::PlaceInView() const {
    if (coarser.empty()) return 0;
    const std::optional<Matrix4x4> toPixels = Draw::WorldToPixels();
    return toPixels ? PlaceInView(*toPixels) : 0;
}

const std::shared_ptr<Mesh>& BasicMeshRenderer::MeshAt(std::size_t place) const {
    // A place past the end of the list falls back on the mesh itself.
    return place == 0 || place > coarser.size() ? mesh : coarser[place - 1].mesh;
}

const std::shared_ptr<Mesh>& BasicMeshRenderer::MeshAtSize(float pixels) const { return MeshAt(PlaceAtSize(pixels)); }

const std::shared_ptr<Mesh>& BasicMeshRenderer::MeshInView(const Matrix4x4& toPixels) const {
    return MeshAt(PlaceInView(toPixels));
}

void BasicMeshRenderer::ReleaseAssets() {
    Renderer::ReleaseAssets();
    mesh = nullptr;
    coarser.clear();
}

int BasicMeshRenderer::PassCount(const Mesh* drawn) const {
    // With 2 sub-meshes and 3 materials there are 3 passes, in which Submit draws sub-meshes 0, 1
    // and 1. Without a mesh there is no pass, so the loops never follow a null pointer.
    return drawn ? std::max(drawn->SubMeshCount(), static_cast<int>(materials.size())) : 0;
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& pose = *transform;
    // The transform's version fills the upper half and the mesh's the lower, so a change of either
    // gives another key. A mesh's version is never 0, which is left for having none.
    const std::uint64_t key = std::uint64_t{pose.Version()} << 32 | (mesh ? mesh->Version() : 0);
    if (std::exchange(boundsKey_, key) != key) {
        bounds_ = (mesh ? mesh->GetBounds() : Bounds()).Transformed(pose.LocalToWorld());
    }
    return bounds_;
}

void MeshRenderer::Submit() {
    const Mesh* drawn = MeshAt(PlaceInView()).get();
    for (int pass = 0; pass < PassCount(drawn); ++pass) {
        Draw::SubMesh(*drawn, std::min(pass, drawn->SubMeshCount() - 1), transform->LocalToWorld(), MaterialAt(pass),
                      Options());
    }
}

void SkinnedMeshRenderer::Describe(Type<SkinnedMeshRenderer>& type) {
    type.Base<BasicMeshRenderer>().Field("bones", &SkinnedMeshRenderer::bones);
}

// Brings the matrices and rough bounds of one place up to date, but only marks the vertices as
// stale, for PosedVertices to work out when asked. Growing the list may move its entries, so a
// reference holds only until a higher place is posed.
SkinnedMeshRenderer::Posed& SkinnedMeshRenderer::Pose(std::size_t place) const {
    const Mesh* drawn = MeshAt(place).get();
    if (posed_.size() <= place) posed_.resize(place + 1);
    Posed& posed = posed_[place];
    // A mesh without a usable skin moves as one piece, with the object.
    const bool skinned = drawn && drawn->Analyse().skinned;
    const std::uint32_t meshVersion = drawn ? drawn->Version() : 0;
    // The version tells a changed mesh, and also a new one at the same address. An entry without
    // bones has not been filled yet.
    if (posed.mesh != drawn || posed.meshVersion != meshVersion || posed.bones.empty()) {
        posed.mesh = drawn;
        posed.meshVersion = meshVersion;
        posed.bones.assign(skinned ? drawn->BindPoses().size() : 1, {});
    }

    bool moved = false;
    for (std::size_t i = 0; i < posed.bones.size(); ++i) {
        // Most bones of a character move nothing of any one mesh. The first stands in for an empty mesh.
        if (skinned && drawn->Analyse().boneBounds[i].extents.x < 0 && i > 0) continue;
        // A missing bone is replaced by the object's own transform, without a bind pose, so its
        // vertices stay as they are at rest.
        const Transform* bone = skinned && i < bones.size() ? bones[i].Get() : nullptr;
        const Transform& source = bone ? *bone : *transform;
        PosedBone& each = posed.bones[i];
        if (each.source == &source && each.version == source.Version()) continue;
        each = {bone ? bone->LocalToWorld() * drawn->BindPoses()[i] : source.LocalToWorld(), &source, source.Version()};
        moved = true;
    }
    if (!moved) return posed;

    posed.verticesAreStale = true;
    if (place == 0) boundsAreStale_ = true;
    std::optional<Bounds> all;
    // A posed vertex is a weighted mean of points inside its bones' boxes. With weights of at
    // least 0 that add up to 1, the box around all of these therefore holds it.
    for (std::size_t i = 0; skinned && i < posed.bones.size(); ++i) {
        const Bounds& local = drawn->Analyse().boneBounds[i];
        // The loop above may have passed over such a bone, so its matrix must not be used.
        if (local.extents.x < 0) continue;
        const Bounds box = local.Transformed(posed.bones[i].matrix);
        if (!all) all = box;
        all->Encapsulate(box);
    }
    posed.roughBounds = all ? *all : (drawn ? drawn->GetBounds() : Bounds()).Transformed(posed.bones[0].matrix);
    return posed;
}

Bounds SkinnedMeshRenderer::RoughBounds() const { return Pose(0).roughBounds; }

float SkinnedMeshRenderer::PixelsAUnit(const Matrix4x4& toPixels) const {
    const Posed& posed = Pose(0);
    const bool skinned = posed.mesh && posed.mesh->Analyse().skinned;
    float most = 0;
    for (std::size_t i = 0; i < posed.bones.size(); ++i) {
        if (skinned && posed.mesh->Analyse().boneBounds[i].extents.x < 0) continue;
        most = std::max(most, LargestStretch(toPixels * posed.bones[i].matrix));
    }
    return most;
}

const std::vector<Vector3>& SkinnedMeshRenderer::PosedVertices(std::size_t place) const {
    Posed& posed = Pose(place);
    if (!std::exchange(posed.verticesAreStale, false)) return posed.vertices;
    const Mesh* drawn = posed.mesh;
    posed.vertices.resize(drawn ? drawn->VertexCount() : 0);
    const bool skinned = drawn && drawn->Analyse().skinned;
    for (std::size_t i = 0; i < posed.vertices.size(); ++i) {
        const Vector3 rest = drawn->Vertices()[i];
        const BoneWeight& skin = skinned ? drawn->BoneWeights()[i] : kRigid;
        Vector3 at;
        for (std::size_t k = 0; k < skin.bones.size(); ++k) {
            // A bone number without weight was never checked and may be out of range. Weights of
            // 0.75 and 0.25 on points at x = 4 and x = 8 give 5.
            if (skin.weights[k] != 0) at += posed.bones[skin.bones[k]].matrix.MultiplyPoint(rest) * skin.weights[k];
        }
        posed.vertices[i] = at;
    }
    return posed.vertices;
}

const std::vector<Vector3>& SkinnedMeshRenderer::WorldVertices() const { return PosedVertices(0); }

Bounds SkinnedMeshRenderer::WorldBounds() const {
    // This has to come first, since posing is what marks the bounds as stale.
    const std::vector<Vector3>& vertices = WorldVertices();
    if (std::exchange(boundsAreStale_, false)) {
        bounds_ = vertices.empty() ? posed_.front().roughBounds : Bounds::Around(vertices);
    }
    return bounds_;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
    auto baked = mesh ? mesh->Clone() : std::make_shared<Mesh>();
    std::vector<Vector3> vertices = WorldVertices();
    const Matrix4x4 toLocal = transform->WorldToLocal();
    // Goes back from the world to the object's space, on a copy that leaves the cached vertices
    // alone. The skin is then removed, or the baked mesh would be bent a second time.
    for (Vector3& vertex : vertices) vertex = toLocal.MultiplyPoint(vertex);
    baked->SetVertices(std::move(vertices));
    baked->SetBoneWeights({});
    baked->SetBindPoses({});
    return baked;
}

void SkinnedMeshRenderer::Submit() {
    const std::size_t place = PlaceInView();
    const Mesh* drawn = MeshAt(place).get();
    for (int pass = 0; pass < PassCount(drawn); ++pass) {
        Geometry geometry = Draw::GeometryOf(*drawn, std::min(pass, drawn->SubMeshCount() - 1));
        geometry.positions = PosedVertices(place);
        if (LeaveOutCollapsed(geometry.positions, geometry.indices, drawn_)) geometry.indices = drawn_;
        if (geometry.opaqueArea > 0) {
            const Matrix4x4& own = transform->LocalToWorld();
            // Scales the area by what the object's matrix does to x and y: scales of 2 and 3 make
            // it 6 times as large. The stretch of the single bones is left out.
            geometry.opaqueArea *= Math::Abs(Vector2::Cross(own.GetColumn(0).XY(), own.GetColumn(1).XY()));
        }
        Draw::Triangles(geometry, {}, MaterialAt(pass), Options());
    }
}

void SkinnedMeshRenderer::ReleaseAssets() {
    BasicMeshRenderer::ReleaseAssets();
    drawn_ = std::vector<int>();
    // The posed states hold plain pointers to meshes that were just let go. Assigning new vectors
    // also gives back the memory, which clear() would keep.
    posed_ = std::vector<Posed>();
}

}  // namespace Engine
