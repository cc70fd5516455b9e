#include "app/world/letters/offset_parent.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Vantorin {

void CreateOffsetParent(const Ref<Transform>& root, float offset) {
    if (const Ref<BoxCollider> box = root->sceneObject->GetComponent<BoxCollider>()) box->center.x += offset;
    const Ref<SceneObject> parent = SceneObject::Create("OffsetParent", root);
    parent->transform->SetLocalScale(Vector3::One());
    parent->transform->SetLocalPosition({offset, 0, 0});
    std::vector<Ref<Transform>> children;
    for (int i = 0; i < root->ChildCount(); ++i) {
        if (root->GetChild(i) != parent->transform) children.push_back(root->GetChild(i));
    }
    for (const Ref<Transform>& child : children) {
        child->SetParent(parent->transform, true);
        // Local, not world: the halves stand at their offset parents' places, as their colliders do, wherever the
        // pair stands when it is made.
        const Vector3 local = child->LocalPosition();
        child->SetLocalPosition({0, local.y, local.z});
    }
}

}  // namespace Zelk::Quorvane::Vantorin
