/*
 * Ties artwork meshes to the life of scene objects. The container takes its shared mesh when
 * created and gives it up when destroyed, both times keyed by its current link, mirror and render
 * values, so these must stay the same in between. The mirror component builds a mesh of its own
 * instead, outside the shared cache.
 */
#include "toolkit/visual/svg/bytes_link_container.h"

#include "engine/render/mesh_renderer.h"
#include "toolkit/visual/svg/mesh_unparser.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {

void BytesLinkContainer::Describe(Type<BytesLinkContainer>& type) {
    type.Field("link", &BytesLinkContainer::link)
        .Field("mirror", &BytesLinkContainer::mirror)
        .Field("render", &BytesLinkContainer::render)
        .Field("optimalAngle", &BytesLinkContainer::optimalAngle);
}

void BytesLinkContainer::OnCreated() { MeshUnParser::Unpack(*this); }

void BytesLinkContainer::OnDestroyed() { MeshUnParser::Decrement(*this); }

void InstanceMeshMirror::Describe(Type<InstanceMeshMirror>& type) {
    type.Field("origMesh", &InstanceMeshMirror::origMesh)
        .Method("MirrorMesh", &InstanceMeshMirror::MirrorMesh)
        .Method("MirrorMeshTransform", &InstanceMeshMirror::MirrorMeshTransform);
}

void InstanceMeshMirror::OnCreated() {
    const Ref<MeshRenderer> filter = GetComponent<MeshRenderer>();
    if (origMesh && filter && !filter->mesh) filter->mesh = MeshUnParser::MirrorMesh(*origMesh);
}

void InstanceMeshMirror::MirrorMesh() {
    const Ref<MeshRenderer> filter = GetComponent<MeshRenderer>();
    if (origMesh && filter) filter->mesh = MeshUnParser::MirrorMesh(*origMesh);
}

void InstanceMeshMirror::MirrorMeshTransform() {
    const Ref<MeshRenderer> filter = GetComponent<MeshRenderer>();
    if (!filter) return;
    // Without a source, the mesh on show becomes it and stays so; a later call mirrors this source
    // again, not the mirrored result.
    if (!origMesh) origMesh = filter->mesh;
    if (!origMesh) return;
    filter->mesh = MeshUnParser::MirrorMesh(*origMesh);
    Vector3 scale = transform->LocalScale();
    // A vertex at 3 under scale -1 appears at -3, and as -3 under scale 1 it still does.
    scale.x = -scale.x;
    transform->SetLocalScale(scale);
}

}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
