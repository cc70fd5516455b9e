/*
 * Copies parts between rigged hierarchies, renames subtrees, and inspects, colours and repairs
 * meshes. Copying works by name: the path from a source object up to `example` is walked back down
 * inside a target, so the two hierarchies must share node names along that path. A copied skin
 * then has its bone list rebuilt from the target's nodes by the same lookup. The mesh debugger
 * first snapshots mesh arrays into its fields, turns them into line marks in each update and draws
 * those marks at render time, while its gradient and bind pose methods write straight into the
 * mesh.
 */
#include "toolkit/visual/animators/hierarchy_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "engine/base/error.h"
#include "engine/base/text/strings.h"
#include "engine/render/draw.h"

namespace Zelk::ToolKit::AnimatorsTools {
namespace {

/// From red at 0 to blue at 1.
Color Gradient(float share) { return Color::Lerp(Color::Red(), Color::Blue(), Math::Clamp01(share)); }

}  // namespace

void CopyObjectsInHierarhyTools::Describe(Type<CopyObjectsInHierarhyTools>& type) {
    type.Field("example", &CopyObjectsInHierarhyTools::example)
        .Field("objects", &CopyObjectsInHierarhyTools::objects)
        .Field("targets", &CopyObjectsInHierarhyTools::targets)
        .Method("CopyMany", &CopyObjectsInHierarhyTools::CopyMany);
}

// Climbs from the parent, so the object's own name is left out, and stops before `example`. For
// example/Body/Arm/Hand the path of Hand is {"Arm", "Body"}. Without an `example`, or for an
// object outside it, the climb runs to the root and includes the root's name.
std::vector<std::string> CopyObjectsInHierarhyTools::GetPath(const Ref<SceneObject>& obj) const {
    std::vector<std::string> path;
    for (Ref<Transform> at = obj->transform->Parent(); at && (!example || at != example->transform);
         at = at->Parent()) {
        path.push_back(at->sceneObject->name);
    }
    return path;
}

// Reads the path backwards because `GetPath` stores the nearest ancestor first: {"Arm", "Body"}
// goes down to Body, then Arm. An empty path gives the target itself, which is the case for direct
// children of `example`.
Ref<Transform> CopyObjectsInHierarhyTools::GetChildByPath(const Ref<SceneObject>& target,
                                                          const std::vector<std::string>& path) const {
    Ref<Transform> at = target->transform;
    for (const std::string& name : std::views::reverse(path)) {
        Ref<Transform> next;
        for (const Transform* child : at->ChildList()) {
            // Among children of the same name the first one wins, so duplicate names below one
            // parent cannot be told apart.
            if (child->sceneObject->name == name) {
                next = child->sceneObject->transform;
                break;
            }
        }
        if (!next) throw KeyNotFoundError(at->sceneObject->Path() + " has no child " + name);
        at = next;
    }
    return at;
}

void CopyObjectsInHierarhyTools::CopyObj(const Ref<SceneObject>& target, const Ref<SceneObject>& obj) {
    const Ref<SceneObject> copy = Instantiate(obj);
    // The name must equal the source's, since later lookups that pass through this copy find it by
    // name.
    copy->name = obj->name;
    copy->transform->SetParent(GetChildByPath(target, GetPath(obj)), true);
    // Local scale and position are relative to the parent, so they are set after `SetParent`; they
    // give the copy the same placement under its new parent as the source has under its own.
    copy->transform->SetLocalScale(obj->transform->LocalScale());
    copy->transform->SetLocalPosition(obj->transform->LocalPosition());
    copy->transform->SetRotation(obj->transform->Rotation());
    if (const Ref<SkinnedMeshRenderer> skin = copy->GetComponent<SkinnedMeshRenderer>()) {
        CopySkin(target, *obj->GetComponent<SkinnedMeshRenderer>(), *skin);
    }
}

// Replaces the bone list of `to` with the target's counterparts of the bones in `from`. The order
// is kept, because bone weights and bind poses refer to bones by their index in this list.
void CopyObjectsInHierarhyTools::CopySkin(const Ref<SceneObject>& target, const SkinnedMeshRenderer& from,
                                          SkinnedMeshRenderer& to) const {
    std::vector<Ref<Transform>> bones;
    for (const Ref<Transform>& bone : from.bones) {
        // `GetPath` leaves out the bone's own name, so the path leads to the bone's parent and the
        // bone itself is then sought among the children.
        const Ref<Transform> parent = GetChildByPath(target, GetPath(bone->sceneObject));
        Ref<Transform> found;
        for (const Transform* child : parent->ChildList()) {
            if (child->sceneObject->name == bone->sceneObject->name) {
                found = child->sceneObject->transform;
                break;
            }
        }
        if (!found) throw KeyNotFoundError(parent->sceneObject->Path() + " has no bone " + bone->sceneObject->name);
        bones.push_back(found);
    }
    // Assigned once the whole list is found, so a missing bone throws before the skin's list is
    // touched.
    to.bones = std::move(bones);
}

// Order within `objects` matters: when one object's path runs through another, the parent has to
// be in the target before the child is looked up.
void CopyObjectsInHierarhyTools::CopyMany() {
    for (const Ref<SceneObject>& target : targets) {
        for (const Ref<SceneObject>& obj : objects) CopyObj(target, obj);
    }
}

// `rename` is overloaded, so the cast is needed to pick the version without arguments for the
// method list.
void SceneObject_Rename::Describe(Type<SceneObject_Rename>& type) {
    type.Field("from", &SceneObject_Rename::from)
        .Field("to", &SceneObject_Rename::to)
        .Method("rename", static_cast<void (SceneObject_Rename::*)()>(&SceneObject_Rename::rename));
}

// Edits the name in place through a reference, then recurses into the children. With `from` empty
// and `to` "L_", "arm" becomes "L_arm", and a second run makes it "L_L_arm"; with "Left" and
// "Right", "LeftArm" becomes "RightArm".
void SceneObject_Rename::rename(const Ref<Transform>& t) {
    std::string& name = t->sceneObject->name;
    name = from.empty() ? to + name : Text::Replace(name, from, to);
    for (const Ref<Transform>& child : t->Children()) rename(child);
}

void Mesh_Debugger::Describe(Type<Mesh_Debugger>& type) {
    type.Field("HighlightIndex", &Mesh_Debugger::HighlightIndex)
        .Field("debugAll", &Mesh_Debugger::debugAll)
        .Field("debugSize", &Mesh_Debugger::debugSize)
        .Method("StartRazbor", &Mesh_Debugger::StartRazbor)
        .Method("RadianGradient", &Mesh_Debugger::RadianGradient)
        .Method("LineGradient", &Mesh_Debugger::LineGradient)
        .Method("FixMaterials", &Mesh_Debugger::FixMaterials)
        .Method("debM", &Mesh_Debugger::debM);
}

// Gives null both without a `MeshRenderer` and when that renderer has no mesh; callers test the
// one result for both cases.
std::shared_ptr<Mesh> Mesh_Debugger::FilterMesh() const {
    const Ref<MeshRenderer> filter = GetComponent<MeshRenderer>();
    return filter ? filter->mesh : nullptr;
}

// Prefers the plain renderer's mesh and falls back to the skinned one. With neither, the fields
// keep what an earlier call put there. The marks are drawn from this snapshot, so call it again
// after the mesh changes.
void Mesh_Debugger::StartRazbor() {
    std::shared_ptr<Mesh> mesh = FilterMesh();
    if (!mesh) {
        if (const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>()) mesh = skin->mesh;
    }
    if (!mesh) return;
    uv = mesh->Uvs(0);
    vert = mesh->Vertices();
    uv1 = mesh->Uvs(1);
    tria = mesh->Triangles();
    colors.clear();
    for (const Color32 color : mesh->Colors()) colors.push_back(Color(color));
    bp = mesh->BindPoses();
    bw = mesh->BoneWeights();
}

// Rebuilds the marks from nothing, so a changed index, size or transform shows at the next update.
// Until `StartRazbor` has filled `vert` there is nothing to mark.
void Mesh_Debugger::Update() {
    marks_.clear();
    if (debugAll) {
        for (int i = 0; i < static_cast<int>(vert.size()); ++i) drawVertex(i);
    } else {
        DrawDebug();
    }
}

void Mesh_Debugger::DrawDebug() {
    // The range test lets -1 stand for no mark and also covers an index left over from a larger
    // mesh. `drawVertex` does no test of its own.
    if (HighlightIndex >= 0 && HighlightIndex < static_cast<int>(vert.size())) drawVertex(HighlightIndex);
}

void Mesh_Debugger::drawVertex(int index) {
    const Vector3 scale = transform->WorldScale();
    const Vector3 vertex = vert[static_cast<std::size_t>(index)];
    // The vertex's z is dropped, which puts the mark at the object's own depth.
    const Vector3 centre = transform->Position() + Vector3(scale.x * vertex.x, scale.y * vertex.y, 0);
    // `debugSize` is added after scaling, so the object's scale does not change the size of a
    // mark.
    const Vector3 corners[] = {centre + Vector3::Up() * debugSize, centre + Vector3::Right() * debugSize,
                               centre + Vector3::Down() * debugSize, centre + Vector3::Left() * debugSize};
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        marks_.push_back(corners[i]);
        // Points are stored in pairs, one pair per edge. The remainder closes the diamond: the
        // last corner, 3, is joined to 4 % 4 = 0.
        marks_.push_back(corners[(i + 1) % std::size(corners)]);
    }
}

void Mesh_Debugger::OnRenderObject() {
    if (!marks_.empty()) Draw::Lines(marks_, *Material::DefaultForSprites(), Color::Red());
}

// Colours by distance from the centre of the bounds in x and y, as a share of the half diagonal.
// With half sizes 3 and 4 the reach is 5, so a vertex 2.5 away is halfway between red and blue.
// The colours go into the mesh itself and show wherever that mesh is shared.
void Mesh_Debugger::RadianGradient() {
    const std::shared_ptr<Mesh> mesh = FilterMesh();
    if (!mesh) return;
    mesh->RecalculateBounds();
    const Bounds bounds = mesh->GetBounds();
    const float reach = bounds.extents.XY().Magnitude();
    std::vector<Color> painted;
    for (const Vector3& vertex : mesh->Vertices()) {
        // A mesh with no extent in x and y has a reach of 0; the test avoids dividing by it and
        // paints everything red.
        painted.push_back(Gradient(reach > 0 ? (vertex.XY() - bounds.center.XY()).Magnitude() / reach : 0));
    }
    mesh->SetColors(painted);
}

// Runs from red at the left edge to blue at the right. With the left edge at -2 and a width of 8,
// a vertex at x = 0 gets the share 0.25. A width of 0 gives red throughout.
void Mesh_Debugger::LineGradient() {
    const std::shared_ptr<Mesh> mesh = FilterMesh();
    if (!mesh) return;
    mesh->RecalculateBounds();
    const Bounds bounds = mesh->GetBounds();
    const float width = bounds.Size().x;
    std::vector<Color> painted;
    for (const Vector3& vertex : mesh->Vertices()) {
        painted.push_back(Gradient(width > 0 ? (vertex.x - bounds.Min().x) / width : 0));
    }
    mesh->SetColors(painted);
}

// Builds new materials on the same shaders and carries over just the gradient texture and the main
// colour, where the shader has them; other properties start at the shader's defaults. Order and
// number are kept, so each material stays in its slot.
void Mesh_Debugger::FixMaterials() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    std::vector<std::shared_ptr<Material>> fresh;
    for (const std::shared_ptr<Material>& old : renderer->OwnMaterials()) {
        auto material = std::make_shared<Material>(&old->GetShader());
        if (material->HasProperty("_GradientColor"))
            material->SetTexture("_GradientColor", old->GetTexture("_GradientColor"));
        if (material->HasProperty(PropertyId::MainColor())) material->SetColor(old->GetColor());
        fresh.push_back(std::move(material));
    }
    renderer->materials = std::move(fresh);
}

void Mesh_Debugger::debM() {
    const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
    if (!skin || !skin->mesh) return;
    // A mirror is its own inverse, so running the method twice restores the poses. Standing on the
    // right of the product, it acts on a vertex before the bind pose does.
    const Matrix4x4 mirror = Matrix4x4::Scale({-1, 1, 1}).Inverse();
    std::vector<Matrix4x4> poses = skin->mesh->BindPoses();
    for (Matrix4x4& pose : poses) pose = pose * mirror;
    skin->mesh->SetBindPoses(std::move(poses));
}

void Mesh_Debugger::debugMatrix(const Matrix4x4& m) {
    std::string text;
    // Gathers the four rows first, so that the matrix appears as a single log entry.
    for (int row = 0; row < 4; ++row) text += fmt::format("{} {} {} {}\n", m(row, 0), m(row, 1), m(row, 2), m(row, 3));
    Log::Info(text);
}

}  // namespace Zelk::ToolKit::AnimatorsTools
