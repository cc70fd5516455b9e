#pragma once

// Tools for those who build rigged characters: copying parts between hierarchies of one shape, renaming a subtree, and
// looking into, colouring and repairing meshes. They are run by hand on the objects of a scene.

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::AnimatorsTools {

/// Copies objects from the hierarchy of `example` into each of `targets`, binding copied skins to the target's bones.
class CopyObjectsInHierarhyTools final : public Behaviour {
public:
    Ref<SceneObject> example;
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<SceneObject>> targets;

    static void Describe(Type<CopyObjectsInHierarhyTools>& type);

    void CopyMany();
    void CopyObj(const Ref<SceneObject>& target, const Ref<SceneObject>& obj);
    /// The names of the ancestors, nearest first, below `example`.
    std::vector<std::string> GetPath(const Ref<SceneObject>& obj) const;
    /// Throws `KeyNotFoundError` naming the target and the missing node.
    Ref<Transform> GetChildByPath(const Ref<SceneObject>& target, const std::vector<std::string>& path) const;
    void CopySkin(const Ref<SceneObject>& target, const SkinnedMeshRenderer& from, SkinnedMeshRenderer& to) const;
};

/// Renames its object and all below it: `to` before each name when `from` is empty, else `from` replaced by `to`.
class SceneObject_Rename final : public Behaviour {
public:
    std::string from;
    std::string to;

    static void Describe(Type<SceneObject_Rename>& type);

    void rename() { rename(transform); }
    void rename(const Ref<Transform>& t);
};

/// Marks objects for the tools; it does nothing.
class MeshHandler final : public Behaviour {
public:
    static void Describe(Type<MeshHandler>& type) {}
};

/// Looks into the mesh of its object, marks its vertices, colours it by gradients and repairs its materials.
class Mesh_Debugger final : public Behaviour {
public:
    std::vector<Vector2> uv;
    std::vector<Vector2> uv1;
    std::vector<Vector3> vert;
    std::vector<int> tria;
    std::vector<Color> colors;
    std::vector<Matrix4x4> bp;
    std::vector<BoneWeight> bw;
    /// The vertex marked each frame; -1 for none.
    int HighlightIndex = -1;
    bool debugAll = false;
    /// Half the size of a mark, in world units.
    float debugSize = 3;

    static void Describe(Type<Mesh_Debugger>& type);

    /// Copies the mesh's arrays into the fields.
    void StartRazbor();
    void RadianGradient();
    void LineGradient();
    void DrawDebug();
    void drawVertex(int index);
    void FixMaterials();
    /// Mirrors every bind pose in x.
    void debM();
    static void debugMatrix(const Matrix4x4& matrix);

private:
    void Update() override;
    void OnRenderObject() override;
    std::shared_ptr<Mesh> FilterMesh() const;

    std::vector<Vector3> marks_;
};

}  // namespace Zelk::ToolKit::AnimatorsTools
