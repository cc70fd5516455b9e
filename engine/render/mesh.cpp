/*
 * Builds triangle meshes, replaces their arrays and works out what drawing needs to know. The
 * setters of vertices, triangles, skin and bounds end in Changed, which gives a new version, drops
 * the outline and marks the analysis as out of date. Analyse does its work at the next call and
 * keeps the result for RecalculateNormals and DrawingOrder. Arrays may come in any order, so
 * indices are compared with the vertex count only there, and the flag complete guards the code
 * that follows them.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <numeric>

#include "engine/base/error.h"
#include "engine/render/triangle_order.h"

namespace Engine {
namespace {

// An index past the vertices is let through, since these may be set later. The setters call this
// before they touch the mesh, so a throw leaves it as it was.
void CheckTriangles(std::span<const int> indices) {
    if (indices.size() % 3 != 0) throw ArgumentError("The number of triangle indices must be a multiple of 3");
    if (std::ranges::any_of(indices, [](int index) { return index < 0; })) {
        throw ArgumentError("A triangle index is negative");
    }
}

/// Appends a part's array to the combined one, which is begun by the first part that has it.
template <class T>
void AppendArray(std::vector<T>& combined, std::size_t start, const std::vector<T>& part, std::size_t count, T filler) {
    // An array shorter than the part's vertices counts as absent. If a first part of 4 vertices
    // has no colours and a second of 3 has them, the first call returns early, and the second
    // writes 4 fillers and then its own 3.
    const bool present = count > 0 && part.size() >= count;
    if (!present && combined.empty()) return;
    combined.resize(start, filler);
    if (present) combined.insert(combined.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(count));
    combined.resize(start + count, filler);
}

/// Gives false if a vertex names a bone that has no bind pose.
bool FindBoneBounds(const Mesh& mesh, std::vector<Bounds>& boxes) {
    // Negative extents mark a bone that has moved no vertex yet, and the mark stays on those that
    // never do. The caller must have checked that there are at least as many bone weights as
    // vertices.
    boxes.assign(mesh.BindPoses().size(), Bounds({}, -Vector3::One()));
    for (int vertex = 0; vertex < mesh.VertexCount(); ++vertex) {
        const BoneWeight& skin = mesh.BoneWeights()[vertex];
        const Vector3 point = mesh.Vertices()[vertex];
        for (std::size_t i = 0; i < skin.bones.size(); ++i) {
            // A slot without weight may name any bone, even one out of range.
            if (skin.weights[i] == 0) continue;
            if (skin.bones[i] < 0 || skin.bones[i] >= std::ssize(boxes)) return false;
            Bounds& box = boxes[skin.bones[i]];
            if (box.extents.x < 0) box = {point, {}};
            box.Encapsulate(point);
        }
    }
    return true;
}

}  // namespace

Mesh::Mesh() { Changed(); }

void Mesh::Changed() {
    static constinit std::atomic<std::uint32_t> lastVersion = 0;
    // All meshes share the counter, so a new version also differs from those of other meshes. When
    // it wraps round to 0, which the renderers use for having no mesh, 1 is taken instead.
    version_ = std::max(++lastVersion, 1u);
    analysed_ = false;
    outline_.clear();
}

std::shared_ptr<Mesh> Mesh::Quad(Rect area) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->SetVertices({area.Min(), {area.x, area.YMax()}, area.Max(), {area.XMax(), area.y}});
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere() {
    constexpr int kRings = 16;
    constexpr int kSegments = 24;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int ring = 0; ring <= kRings; ++ring) {
        for (int segment = 0; segment <= kSegments; ++segment) {
            // The last segment repeats the place of the first with u = 1 instead of 0, so that a
            // texture does not run backwards across the seam. That makes 17 rings of 25 vertices.
            const Vector2 uv(static_cast<float>(segment) / kSegments, static_cast<float>(ring) / kRings);
            const float radius = Math::Sin(uv.y * Math::kPi);
            const float turn = uv.x * 2 * Math::kPi;
            const Vector3 normal(radius * Math::Cos(turn), -Math::Cos(uv.y * Math::kPi), radius * Math::Sin(turn));
            const int here = static_cast<int>(vertices.size());
            const int above = here + kSegments + 1;
            if (ring < kRings && segment < kSegments) {
                indices.insert(indices.end(), {here, above, above + 1, here, above + 1, here + 1});
            }
            vertices.push_back(normal * 0.5f);
            mesh->normals_.push_back(normal);
            mesh->uvs_[0].push_back(uv);
        }
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Combine(std::span<const MeshPart> parts, bool mergeSubMeshes) {
    auto whole = std::make_shared<Mesh>();
    whole->subMeshEnds_.clear();
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Mesh& mesh = *part.mesh;
        const std::size_t start = whole->vertices_.size();
        const std::size_t count = mesh.vertices_.size();
        for (const Vector3 vertex : mesh.vertices_) whole->vertices_.push_back(part.matrix.MultiplyPoint(vertex));
        AppendArray(whole->colors_, start, mesh.colors_, count, Color32(Color::White()));
        AppendArray(whole->normals_, start, mesh.normals_, count, {});
        for (std::size_t i = start; i < whole->normals_.size(); ++i) {
            whole->normals_[i] = part.matrix.MultiplyVector(whole->normals_[i]).Normalized();
        }
        for (int set = 0; set < kUvSets; ++set) AppendArray(whole->uvs_[set], start, mesh.uvs_[set], count, {});
        // The part's vertices were all copied, even if one sub-mesh is wanted, so its indices need
        // only a shift: index 2 of a part that starts at 4 becomes 6.
        for (const int index : part.subMesh < 0 ? std::span(mesh.indices_) : mesh.Triangles(part.subMesh)) {
            whole->indices_.push_back(static_cast<int>(start) + index);
        }
        whole->subMeshEnds_.push_back(whole->indices_.size());
    }
    // One sub-mesh must remain even without parts, since the renderers clamp to the last one.
    if (mergeSubMeshes || whole->subMeshEnds_.empty()) whole->subMeshEnds_ = {whole->indices_.size()};
    whole->RecalculateBounds();
    return whole;
}

void Mesh::Clear() {
    colors_.clear();
    normals_.clear();
    for (std::vector<Vector2>& uvs : uvs_) uvs.clear();
    boneWeights_.clear();
    bindPoses_.clear();
    SetTriangles({});
    SetVertices({});
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
}

void Mesh::SetColors(std::vector<Color32> colors) {
    colors_ = std::move(colors);
    // Colours are no part of the shape, so the version stays, but opaqueColors depends on them.
    analysed_ = false;
}

void Mesh::SetColors(std::span<const Color> colors) {
    colors_.assign(colors.begin(), colors.end());
    analysed_ = false;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), {});
    // An index past the vertices must not be followed, so an incomplete mesh is left with zero
    // normals.
    if (!Analyse().complete) return;
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        const Vector3 corner = vertices_[indices_[i]];
        // Its length is twice the triangle's area, so larger triangles weigh more in the sum at a
        // shared vertex.
        const Vector3 normal = Vector3::Cross(vertices_[indices_[i + 1]] - corner, vertices_[indices_[i + 2]] - corner);
        for (std::size_t k = i; k < i + 3; ++k) normals_[indices_[k]] += normal;
    }
    for (Vector3& normal : normals_) normal.Normalize();
}

void Mesh::SetTriangles(std::vector<int> indices) {
    CheckTriangles(indices);
    indices_ = std::move(indices);
    subMeshEnds_.assign(1, indices_.size());
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    // With ends {6, 12}, a count of 1 cuts the mesh to its first 6 indices, and a count of 3 gives
    // {6, 12, 12}, whose last sub-mesh is empty.
    subMeshEnds_.resize(std::max(count, 1), indices_.size());
    indices_.resize(subMeshEnds_.back());
    Changed();
}

std::span<const int> Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw RangeError(fmt::format("The mesh \"{}\" has no sub-mesh {}", name, subMesh));
    }
    const std::size_t start = subMesh == 0 ? 0 : subMeshEnds_[subMesh - 1];
    return std::span(indices_).subspan(start, subMeshEnds_[subMesh] - start);
}

void Mesh::SetTriangles(const std::vector<int>& indices, int subMesh) {
    CheckTriangles(indices);
    const std::size_t oldSize = Triangles(subMesh).size();
    const auto oldEnd = indices_.begin() + static_cast<std::ptrdiff_t>(subMeshEnds_[subMesh]);
    std::vector<int> all(indices_.begin(), oldEnd - static_cast<std::ptrdiff_t>(oldSize));
    all.insert(all.end(), indices.begin(), indices.end());
    all.insert(all.end(), oldEnd, indices_.end());
    // With ends {6, 12, 15}, putting 3 indices into sub-mesh 1 gives {6, 9, 12}. The argument may
    // be the mesh's own array, so that is replaced only after its last use here.
    for (std::size_t& end : std::span(subMeshEnds_).subspan(subMesh)) end = end - oldSize + indices.size();
    indices_ = std::move(all);
    Changed();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    boneWeights_ = std::move(weights);
    Changed();
}

void Mesh::SetBindPoses(std::vector<Matrix4x4> poses) {
    bindPoses_ = std::move(poses);
    Changed();
}

void Mesh::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    Changed();
}

void Mesh::RecalculateBounds() { SetBounds(Bounds::Around(vertices_)); }

const Mesh::Analysis& Mesh::Analyse() const {
    if (std::exchange(analysed_, true)) return analysis_;
    Analysis& result = analysis_;
    result.complete = std::ranges::all_of(indices_, [&](int index) { return index < VertexCount(); });
    // An empty range passes all_of, so a mesh without vertices is flat, and the first vertex is
    // read only if there is one.
    result.flat = std::ranges::all_of(vertices_, [&](Vector3 vertex) { return vertex.z == vertices_[0].z; });
    result.opaqueColors = std::ranges::all_of(colors_, [](Color32 color) { return color.a == 255; });
    // The bone boxes are filled only if the first two tests pass, and only in part if a bone is
    // out of range, so they may be read only when skinned is true.
    result.skinned =
        !bindPoses_.empty() && boneWeights_.size() >= vertices_.size() && FindBoneBounds(*this, result.boneBounds);
    result.area = 0;
    result.backToFront.clear();
    if (!result.complete) return result;

    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        const Vector3 corner = vertices_[indices_[i]];
        const Vector3 first = vertices_[indices_[i + 1]] - corner;
        const Vector3 second = vertices_[indices_[i + 2]] - corner;
        result.area += Math::Abs(Vector2::Cross(first.XY(), second.XY())) / 2;
    }
    for (int subMesh = 0; subMesh < SubMeshCount() && !result.flat; ++subMesh) {
        AppendBackToFront(vertices_, Triangles(subMesh), Vector3::Forward(), result.backToFront);
    }
    return result;
}

std::span<const int> Mesh::DrawingOrder(int subMesh) const {
    const Analysis& analysis = Analyse();
    if (!analysis.complete) return {};
    const std::span<const int> stored = Triangles(subMesh);
    if (analysis.flat) return stored;
    // The sorted list keeps each sub-mesh at the same place as the stored one, so its end less its
    // size is where it starts.
    return std::span(analysis.backToFront).subspan(subMeshEnds_[subMesh] - stored.size(), stored.size());
}

}  // namespace Engine
