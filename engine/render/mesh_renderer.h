#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace Engine {

/// What the plain and the skinned mesh renderer have in common.
class BasicMeshRenderer : public Renderer {
public:
    /// The shared mesh; it may be none.
    std::shared_ptr<Mesh> mesh;

    static void Describe(Type<BasicMeshRenderer>& type);

    /// The mesh, copied the first time that it is asked for. The copy is then also the shared one. Never none.
    std::shared_ptr<Mesh> OwnMesh();

protected:
    void ReleaseAssets() override;
    /// How many draws the mesh takes: one for each sub-mesh, and one more of the last for each further material.
    int PassCount() const;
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
    /// Brings the bones' matrices up to date.
    void Pose() const;

    struct PosedBone {
        Matrix4x4 matrix;
        const Transform* source = nullptr;
        std::uint32_t version = 0;
    };
    mutable std::vector<PosedBone> pose_;
    mutable std::uint32_t meshVersion_ = 0;
    mutable Bounds roughBounds_;
    mutable std::vector<Vector3> skinned_;
    /// The triangles drawn of the present pose, where some are left out.
    std::vector<int> drawn_;
    mutable Bounds bounds_;
    mutable bool skinIsStale_ = true;
    mutable bool boundsAreStale_ = true;
};

}  // namespace Engine
