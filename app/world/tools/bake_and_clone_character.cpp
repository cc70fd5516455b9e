/*
 * Takes a picture of a character with a temporary camera and puts it on a quad with a collider.
 * The texture comes first, because its size sets the quad's, and the same step measures how far
 * the box's centre lies from the pivot. The quad is then shifted by that offset, so its origin
 * stands for the character's pivot. While the picture is taken, the live character itself is
 * turned upright and put on the baking layer.
 */
#include "app/world/tools/bake_and_clone_character.h"

#include <algorithm>

#include "app/world/tools/bounds_tool.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane {

BakeAndCloneCharacter& BakeAndCloneCharacter::Instance() {
    static BakeAndCloneCharacter instance;
    return instance;
}

Ref<SceneObject> BakeAndCloneCharacter::BakeCharacter(Ref<SceneObject> parent) const {
    Vector2 delta;
    const std::shared_ptr<RenderTexture> tex = BakeCharacterTextures(parent->transform, delta);
    const std::shared_ptr<Mesh> mesh = GenerateMesh(parent, tex);
    // The quad is centred on the origin. For a pivot at the foot of a box 200 high, delta.y is
    // 100, and the corners go from -100..100 to 0..200. The bounds must follow, since the collider
    // is sized from them.
    std::vector<Vector3> vertices = mesh->Vertices();
    for (Vector3& v : vertices) v = Vector3(v.x + delta.x, v.y + delta.y, v.z);
    mesh->SetVertices(std::move(vertices));
    mesh->RecalculateBounds();
    return CreateBakeCharacter(GenerateMaterial(tex), mesh);
}

std::shared_ptr<RenderTexture> BakeAndCloneCharacter::BakeCharacterTextures(Ref<Transform> character,
                                                                            Vector2& delta) const {
    const Vector3 angles = character->EulerAngles();
    const Vector3 scale = character->LocalScale();
    // Comes before the measuring, as the box of a turned character would not fit the upright
    // picture.
    character->SetRotation(Quaternion::Identity());

    const Bounds bounds = BoundsTool::instance().GetBoundsAll(character);
    const Vector3 position = character->Position();
    delta = Vector2(bounds.center.x - position.x, bounds.center.y - position.y);
    const float width = bounds.Size().x;
    const float height = bounds.Size().y;

    const int layer = character->sceneObject->layer;
    SetLayer(character, kBakingLayer);

    const Ref<SceneObject> eye = SceneObject::Create("BakingCamera");
    eye->layer = kBakingLayer;
    // With the near and far planes below, the camera covers depths from 2999 in front of the box's
    // centre to 7000 behind it.
    eye->transform->SetPosition(bounds.center + Vector3(0, 0, -3000));
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->SetEnabled(false);
    // An orthographic size is half the visible height. A box of 300 by 200 gives 100 and an aspect
    // of 1.5; the check on the next line keeps a height of 0 from being divided by.
    camera->orthographicSize = height * 0.5f;
    camera->SetAspect(height > 0 ? width / height : 1);
    // Alpha 0 keeps the area around the character see-through in the transparent material.
    camera->backgroundColor = Color(0, 0, 0, 0);
    camera->clearMode = ClearMode::SolidColor;
    camera->cullingMask = 1 << kBakingLayer;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 10000;

    // A character that shows nothing still gets a texture with a pixel to sample, and a quad that covers it.
    auto tex =
        std::make_shared<RenderTexture>(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
    tex->name = character->sceneObject->name + "_tex";
    // Drawn once and then shown smaller than it is, which smooths its edges: four samples a pixel would only make the
    // drawing four times as costly and hold a buffer four times its size while it is drawn.
    tex->multisampled = false;
    camera->targetTexture = tex;
    camera->Render();
    camera->targetTexture = nullptr;
    DestroyImmediate(eye);

    character->SetEulerAngles(angles);
    character->SetLocalScale(scale);
    SetLayer(character, layer);
    return tex;
}

std::shared_ptr<Mesh> BakeAndCloneCharacter::GenerateMesh(Ref<SceneObject>,
                                                          const std::shared_ptr<RenderTexture>& tex) const {
    // This is whole-number division: a width of 301 gives 150, so the quad is 300 wide.
    const float w = static_cast<float>(tex->Width() / 2);
    const float h = static_cast<float>(tex->Height() / 2);
    auto mesh = std::make_shared<Mesh>();
    // The corners run clockwise from the lower left, and the texture coordinates keep the same
    // order. Both triangles share the diagonal from 0 to 2.
    mesh->SetVertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> BakeAndCloneCharacter::GenerateMaterial(std::shared_ptr<RenderTexture> tex) const {
    auto material = Material::Create("Unlit/Transparent");
    material->SetMainTexture(std::move(tex));
    return material;
}

Ref<SceneObject> BakeAndCloneCharacter::CreateBakeCharacter(std::shared_ptr<Material> material,
                                                            std::shared_ptr<Mesh> mesh) const {
    const Ref<SceneObject> copy = SceneObject::Create("ClonedCharacter");
    const auto renderer = copy->AddComponent<MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    renderer->mesh = std::move(mesh);
    const auto collider = copy->AddComponent<BoxCollider>();
    // Read through the renderer, because the parameter was moved from and is empty by now.
    const Bounds box = renderer->mesh->GetBounds();
    collider->center = box.center;
    collider->size = box.Size();
    return copy;
}

void BakeAndCloneCharacter::SetLayer(Ref<Transform> transform, int layer) {
    transform->sceneObject->layer = layer;
    for (int i = 0; i < transform->ChildCount(); ++i) SetLayer(transform->GetChild(i), layer);
}

}  // namespace Zelk::Quorvane
