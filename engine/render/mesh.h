#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"

namespace Engine {

class Mesh;

/// The bones that move one vertex. The weights should add up to 1.
struct BoneWeight {
    std::array<int, 4> bones{};
    std::array<float, 4> weights{};

    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

/// One piece of `Mesh::Combine`.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 matrix;
    /// -1 for all.
    int subMesh = -1;
};

/// Triangles with their vertices' data. It may change every frame, and its arrays may be set in any order: one that is
/// shorter than the vertices counts as absent, and triangles wait unseen until their vertices are there.
class Mesh final : public Asset {
public:
    static constexpr int kUvSets = 4;

    Mesh();

    /// Reads a `.mesh` file. Throws `FormatError`, naming the offset.
    static std::shared_ptr<Mesh> Decode(std::span<const std::uint8_t> bytes);
    /// The same in two halves: this reads and checks the file, and may run on any thread; what it gives makes the mesh,
    /// on the thread that makes the other engine objects, so that they are numbered in the same order on every run.
    static std::function<std::shared_ptr<Mesh>()> DecodeElsewhere(std::span<const std::uint8_t> bytes);
    /// A rectangle whose UVs run from 0 to 1.
    static std::shared_ptr<Mesh> Quad(Rect area = {-0.5f, -0.5f, 1, 1});
    /// Of diameter 1.
    static std::shared_ptr<Mesh> Sphere();
    /// The parts in order, as one sub-mesh or one each. An array that only some have is filled with white or zero.
    static std::shared_ptr<Mesh> Combine(std::span<const MeshPart> parts, bool mergeSubMeshes = true);
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

    /// Empties every array.
    void Clear();

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    /// The bounds follow.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Color32>& Colors() const { return colors_; }
    void SetColors(std::vector<Color32> colors);
    void SetColors(std::span<const Color> colors);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    void RecalculateNormals();
    /// Set 0 is a shader's `uv` and set 1 its `uv2`.
    const std::vector<Vector2>& Uvs(int set = 0) const { return uvs_.at(set); }
    void SetUvs(std::vector<Vector2> uvs, int set = 0) { uvs_.at(set) = std::move(uvs); }

    /// Three vertex numbers each, of all sub-meshes in turn.
    const std::vector<int>& Triangles() const { return indices_; }
    /// Makes them the only sub-mesh. Throws `ArgumentError` for a negative number or an incomplete triangle.
    void SetTriangles(std::vector<int> indices);
    int SubMeshCount() const { return static_cast<int>(subMeshEnds_.size()); }
    void SetSubMeshCount(int count);
    /// Both throw `RangeError` if there is no such sub-mesh.
    std::span<const int> Triangles(int subMesh) const;
    void SetTriangles(const std::vector<int>& indices, int subMesh);

    const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> weights);
    /// For each bone, from the mesh's space to that of the bone at rest.
    const std::vector<Matrix4x4>& BindPoses() const { return bindPoses_; }
    void SetBindPoses(std::vector<Matrix4x4> poses);

    /// Round the vertices, unless set since they last changed.
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();

    /// Of a flat mesh whose triangles are all opaque, the rings in x and y that bound all that they fill, if it is
    /// known: what lies wholly within them, drawn before, is hidden. Forgotten at every change.
    const std::vector<std::vector<Vector2>>& Outline() const { return outline_; }
    void SetOutline(std::vector<std::vector<Vector2>> rings) { outline_ = std::move(rings); }

    /// Differs after every change of shape, and between meshes of different shape. Never 0.
    std::uint32_t Version() const { return version_; }

    /// What drawing needs to know, worked out once after each change.
    struct Analysis {
        /// Whether every triangle's vertices exist.
        bool complete = false;
        bool flat = true;
        bool opaqueColors = true;
        bool skinned = false;
        /// The sum of the triangles' areas, seen along z.
        float area = 0;
        /// `Triangles()` with each sub-mesh ordered by falling z; empty for a flat mesh.
        std::vector<int> backToFront;
        /// Round the vertices that each bone moves; negative in size for a bone that moves none.
        std::vector<Bounds> boneBounds;
    };
    const Analysis& Analyse() const;
    /// The sub-mesh's triangles in drawing order; none while the mesh is incomplete.
    std::span<const int> DrawingOrder(int subMesh) const;

private:
    friend class BasicMeshRenderer;
    struct Decoded;

    static Decoded Read(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<Mesh> Make(Decoded decoded);
    void Changed();

    std::vector<Vector3> vertices_;
    std::vector<Color32> colors_;
    std::vector<Vector3> normals_;
    std::array<std::vector<Vector2>, kUvSets> uvs_;
    std::vector<int> indices_;
    std::vector<std::size_t> subMeshEnds_{0};
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindPoses_;
    Bounds bounds_;
    std::vector<std::vector<Vector2>> outline_;
    std::uint32_t version_ = 0;
    /// The renderer whose own copy this is.
    Handle owner_;
    mutable Analysis analysis_;
    mutable bool analysed_ = false;
};

}  // namespace Engine
