#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace Engine {

/// A mesh drawn in place of a renderer's own where the renderer is small on the screen.
struct CoarserMesh {
    std::shared_ptr<Mesh> mesh;
    /// The size on the screen, in pixels, below which it is drawn.
    float below = 0;

    static void Describe(Type<CoarserMesh>& type);
};

/// What the plain and the skinned mesh renderer have in common.
class BasicMeshRenderer : public Renderer {
public:
    /// The shared mesh; it may be none.
    std::shared_ptr<Mesh> mesh;
    /// Meshes with fewer triangles for where the renderer is small on the screen of the camera that draws it, at a
    /// size there (`SizeInView`) below their `below`: of those, the one with the least is drawn, and where there is
    /// none, `mesh`. They should look like `mesh` within a pixel at the sizes where they are drawn, and lie within its
    /// bounds, by which the renderer is culled and sorted; a skin's have as many bind poses, for the same bones. Code
    /// that gives the renderer a mesh of another shape clears them, as `OwnMesh` does.
    std::vector<CoarserMesh> coarser;

    static void Describe(Type<BasicMeshRenderer>& type);

    /// The mesh, copied the first time that it is asked for. The copy is then also the shared one, and the renderer
    /// draws it at every size. Never none.
    std::shared_ptr<Mesh> OwnMesh();
    /// The mesh that it draws where it is so many pixels large.
    const std::shared_ptr<Mesh>& MeshAtSize(float pixels) const;
    /// The mesh that it draws in a view, given from the world to pixels of its target.
    const std::shared_ptr<Mesh>& MeshInView(const Matrix4x4& toPixels) const;
    /// Its size in the view: the longer side of its mesh's bounds, in x and y, times the most pixels that a unit of the
    /// mesh spans there in any direction. A skin's is that of the bone that spans most, so that what its bones bend,
    /// turn or spread does not change it, only what they scale.
    float SizeInView(const Matrix4x4& toPixels) const;

protected:
    void ReleaseAssets() override;
    /// Which of its meshes it draws where it is so many pixels large: 0 for `mesh`, 1 + k for `coarser[k]`.
    std::size_t PlaceAtSize(float pixels) const;
    /// Which it draws in a view, given from the world to pixels of its target.
    std::size_t PlaceInView(const Matrix4x4& toPixels) const;
    /// Which it draws in the camera's pass under way.
    std::size_t PlaceInView() const;
    /// The mesh at that place; `mesh` beyond the last.
    const std::shared_ptr<Mesh>& MeshAt(std::size_t place) const;
    /// How many draws a mesh takes: one for each sub-mesh, and one more of the last for each further material.
    int PassCount(const Mesh* drawn) const;
    /// The most pixels that a unit of the mesh spans in the view, in any direction, as it is placed now.
    virtual float PixelsAUnit(const Matrix4x4& toPixels) const;
};

/// Draws a mesh at its object's pose.
class MeshRenderer : public BasicMeshRenderer {
public:
    Bounds WorldBounds() const override;

protected:
    void Submit() override;

private:
    mutable Bounds bounds_;
    mutable std::uint64_t boundsKey_ = 0;
};

/// Draws a mesh that bones move. A bone that is missing holds its vertices at the object's own pose.
class SkinnedMeshRenderer final : public BasicMeshRenderer {
public:
    /// One for each bind pose of the mesh.
    std::vector<Ref<Transform>> bones;

    static void Describe(Type<SkinnedMeshRenderer>& type);

    Bounds WorldBounds() const override;
    /// The vertices as they are posed now, in the world.
    const std::vector<Vector3>& WorldVertices() const;
    /// A plain mesh of the present pose, in the object's local space.
    std::shared_ptr<Mesh> BakeMesh() const;

private:
    void Submit() override;
    Bounds RoughBounds() const override;
    void ReleaseAssets() override;
    float PixelsAUnit(const Matrix4x4& toPixels) const override;

    struct PosedBone {
        Matrix4x4 matrix;
        const Transform* source = nullptr;
        std::uint32_t version = 0;
    };
    /// One of its meshes as the bones pose it now.
    struct Posed {
        const Mesh* mesh = nullptr;
        std::uint32_t meshVersion = 0;
        std::vector<PosedBone> bones;
        Bounds roughBounds;
        std::vector<Vector3> vertices;
        bool verticesAreStale = true;
    };
    /// Brings the bones' matrices for the mesh at that place up to date.
    Posed& Pose(std::size_t place) const;
    /// The vertices of the mesh at that place, as they are posed now, in the world.
    const std::vector<Vector3>& PosedVertices(std::size_t place) const;

    /// By the places of the meshes.
    mutable std::vector<Posed> posed_;
    /// The triangles drawn of the present pose, where some are left out.
    std::vector<int> drawn_;
    mutable Bounds bounds_;
    mutable bool boundsAreStale_ = true;
};

}  // namespace Engine
