/*
 * Exercises the older helpers for scene objects, materials and meshes inside a running engine
 * fixture. Each test builds its own small scene, calls a helper and reads the result back from the
 * components. The sprite tests share two functions, one that builds a half-clear sprite and one
 * that shoots a ray at it, so that a position and an opacity threshold are enough to describe a
 * case. In several tests the order of steps matters, because a later check relies on what an
 * earlier one switched off.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/testing/engine_test.h"
#include "toolkit/engine/older/mesh_utils.h"
#include "toolkit/engine/older/object_utils.h"
#include "toolkit/engine/older/scene_objects.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

class OlderObjectUtilsTest : public EngineTest {};

// A behaviour with nothing to describe, needed just for its enabled state and as a type to search
// for.
struct Switch : Behaviour {
    static void Describe(Type<Switch>&) {}
};

TEST_F(OlderObjectUtilsTest, SwitchingAllComponentsTouchesOnlyTheFirstRenderer) {
    const Ref<SceneObject> object = SceneObject::Create("object");
    const auto first = object->AddComponent<MeshRenderer>();
    const auto second = object->AddComponent<MeshRenderer>();
    const auto one = object->AddComponent<Switch>();
    const auto two = object->AddComponent<Switch>();
    const Ref<SceneObject> child = SceneObject::Create("child");
    child->transform->SetParent(object->transform);
    const auto below = child->AddComponent<MeshRenderer>();

    // Both behaviours go off but just the first of the two renderers does. Children stay as they
    // are until the third argument, used further down, includes them.
    ObjectUtils::EnableAllComponents(object, false);
    EXPECT_FALSE(first->Enabled());
    EXPECT_TRUE(second->Enabled());
    EXPECT_FALSE(one->Enabled() || two->Enabled());
    EXPECT_TRUE(below->Enabled());
    ObjectUtils::EnableAllComponents(object, false, true);
    EXPECT_FALSE(below->Enabled());
}

TEST_F(OlderObjectUtilsTest, ResettingToAParentChangesOnlyTheLocalPose) {
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    parent->transform->SetPosition({5, 0, 0});
    const Ref<SceneObject> object = SceneObject::Create("object");
    object->transform->SetParent(parent->transform);
    object->transform->SetLocalPosition({1, 2, 3});
    object->transform->SetLocalScale({2, 2, 2});
    // The object ends at the parent's world position (5, 0, 0), so its local offset (1, 2, 3) is
    // gone and its scale is back to one, while the parent link is kept.
    ObjectUtils::ResetToParent(object->transform, parent->transform);
    EXPECT_EQ(object->transform->Parent(), parent->transform);
    EXPECT_EQ(object->transform->Position(), Vector3(5, 0, 0));
    EXPECT_EQ(object->transform->LocalScale(), Vector3::One());
}

/// A unit quad whose left half is clear and whose right half is half opaque, sampled by point.
Ref<SceneObject> Sprite() {
    const Ref<SceneObject> object = SceneObject::Create("sprite");
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Quad();
    // The quad spans -0.5 to 0.5, so x = -0.25 falls at a quarter of the texture's width, in the
    // clear pixel, and x = 0.25 at three quarters, in the half opaque one. Point sampling keeps
    // the two opacities from blending.
    auto texture = std::make_shared<Texture>(2, 1);
    texture->filterMode = FilterMode::Point;
    texture->SetPixel(0, 0, Color(1, 1, 1, 0));
    texture->SetPixel(1, 0, Color(1, 1, 1, 0.5f));
    auto material = Material::Create("Sprites/Default");
    material->SetTexture("_MainTex", texture);
    renderer->SetMaterial(material);
    return object;
}

// Shoots along z through the sprite at height 0, so x alone chooses the spot. The bounds are
// required by the call and dropped here.
bool Hits(const Ref<SceneObject>& sprite, float x, float alpha) {
    Bounds bounds;
    return ObjectUtils::DetectSpriteCollision(sprite->transform, alpha, Ray({x, 0, -10}, {0, 0, 1}), 100, bounds, true);
}

TEST_F(OlderObjectUtilsTest, SpriteHitsFollowTheTexturesOpacity) {
    const Ref<SceneObject> sprite = Sprite();
    EXPECT_TRUE(Hits(sprite, -0.25f, -1));
    // A threshold of 0 turns down a fully clear pixel, while -1 above accepts it. Higher
    // thresholds are inclusive: an opacity of 0.5 passes 0.5 and fails 0.6.
    EXPECT_FALSE(Hits(sprite, -0.25f, 0));
    EXPECT_TRUE(Hits(sprite, 0.25f, 0));
    EXPECT_TRUE(Hits(sprite, 0.25f, 0.5f));
    EXPECT_FALSE(Hits(sprite, 0.25f, 0.6f));
    EXPECT_TRUE(Hits(sprite, 0.5f, 0.5f));  // the far edge reads the last pixel, not the first
    // This lies outside the quad, so even the most lenient threshold gives no hit.
    EXPECT_FALSE(Hits(sprite, 0.75f, -1));
    // A texture whose pixels cannot be read is hit wherever the sprite lies.
    sprite->GetComponent<MeshRenderer>()->SharedMaterial()->GetTexture("_MainTex")->Apply(true);
    EXPECT_TRUE(Hits(sprite, -0.25f, 0));
    EXPECT_FALSE(Hits(sprite, 0.75f, -1));
    sprite->SetActive(false);
    EXPECT_FALSE(Hits(sprite, 0.25f, -1));
}

TEST_F(OlderObjectUtilsTest, MaterialCopiesAndPixelSizes) {
    auto source = Material::Create("Sprites/Default");
    source->renderQueue = 0;
    source->EnableKeyword("GLOW");
    auto target = Material::Create("UI/Default");
    target->renderQueue = 3100;
    target->EnableKeyword("OLD");
    // Copies into the given target and returns that same object. Shader and keywords are replaced,
    // so OLD disappears, but with a source queue of 0 the target keeps its 3100.
    const auto copied = ObjectUtils::CopyMaterial(source, target);
    EXPECT_EQ(copied, target);
    EXPECT_EQ(copied->renderQueue, 3100);
    EXPECT_EQ(&copied->GetShader(), Shader::Find("Sprites/Default"));
    EXPECT_TRUE(copied->IsKeywordEnabled("GLOW"));
    EXPECT_FALSE(copied->IsKeywordEnabled("OLD"));
    source->renderQueue = 2000;
    EXPECT_EQ(ObjectUtils::CopyMaterial(source)->renderQueue, 2000);

    const Ref<SceneObject> holder = SceneObject::Create("canvas");
    const auto canvas = holder->AddComponent<Canvas>();
    EXPECT_EQ(ObjectUtils::PixelSize(canvas), Vector2(1, 1));
    // The world space case is checked with no main camera. The loop below asks for the main camera
    // again after each removal and ends when there is none, so the removal has to take effect at
    // once.
    canvas->renderMode = CanvasMode::WorldSpace;
    while (const Ref<Camera> main = Camera::Main()) DestroyImmediate(main->sceneObject);
    EXPECT_EQ(ObjectUtils::PixelSize(canvas), Vector2());
}

TEST_F(OlderObjectUtilsTest, TheFirstComponentPrefersAnEnabledOneOnAnActiveObject) {
    const Ref<SceneObject> hidden = SceneObject::Create("hidden");
    const auto inactive = hidden->AddComponent<Switch>();
    hidden->SetActive(false);
    const auto disabled = SceneObject::Create("off")->AddComponent<Switch>();
    disabled->SetEnabled(false);
    const auto enabled = SceneObject::Create("on")->AddComponent<Switch>();
    // Creation order matters in these checks. With both flags false the enabled component wins
    // although the disabled one was made earlier; setting the second flag takes the disabled one
    // instead, and setting the first lets the inactive object count.
    EXPECT_EQ(SceneObjects::FirstComponent<Switch>(false, false), enabled);
    EXPECT_EQ(SceneObjects::FirstComponent<Switch>(false, true), disabled);
    enabled->SetEnabled(false);
    EXPECT_EQ(SceneObjects::FirstComponent<Switch>(false, false), disabled) << "else the first found";
    EXPECT_EQ(SceneObjects::FirstComponent<Switch>(true, false), inactive);
    hidden->hideFlags = HideFlags::HideAndDontSave;
    EXPECT_EQ(SceneObjects::FirstComponent<Switch>(true, false), disabled) << "internal objects never count";
}

TEST_F(OlderObjectUtilsTest, OlderMeshHelpersGiveThePosedVertices) {
    const Ref<SceneObject> object = SceneObject::Create("skin");
    object->transform->SetPosition({3, 0, 0});
    const auto skin = object->AddComponent<SkinnedMeshRenderer>();
    auto mesh = Mesh::Quad();
    // All four vertices hang on bone 0 with full weight, and that bone is the object's own
    // transform. World and own vertices therefore differ by exactly the object's position, (3, 0,
    // 0).
    mesh->SetBoneWeights(std::vector<BoneWeight>(4, BoneWeight{.bones = {0}, .weights = {1}}));
    mesh->SetBindPoses({Matrix4x4()});
    skin->mesh = mesh;
    skin->bones = {object->transform};
    const std::vector<Vector3> own = MeshUtils::SkinnedVertices(skin);
    const std::vector<Vector3> world = MeshUtils::SkinnedVertices(skin, true);
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(world[0] - own[0], Vector3(3, 0, 0));
    EXPECT_EQ(MeshUtils::CopyMesh(*mesh)->Vertices().size(), 4u);
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
