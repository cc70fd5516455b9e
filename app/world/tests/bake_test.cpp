#include "app/world/tests/world_test.h"
#include "app/world/tools/bake_and_clone_character.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace Zelk::Quorvane {
namespace {

using BakeTest = WorldTest;

TEST_F(BakeTest, ACharacterBecomesOneUprightQuadAsLargeAsItsBox) {
    const Ref<SceneObject> character = SceneObject::Create("Letter");
    character->transform->SetPosition({50, 10, 0});
    character->transform->SetEulerAngles({0, 0, 30});
    character->layer = 3;
    const Ref<SceneObject> part = AddShape({301, 200}, {20, 40, 0}, character->transform);
    part->layer = 5;
    // Measured upright: the box centre lies 20 right of and 40 above the position.
    const Ref<SceneObject> copy = BakeAndCloneCharacter::Instance().BakeCharacter(character);

    EXPECT_EQ(copy->name, "ClonedCharacter");
    EXPECT_EQ(copy->transform->Position(), Vector3());
    EXPECT_EQ(copy->transform->EulerAngles(), Vector3());
    const Ref<MeshRenderer> renderer = copy->GetComponent<MeshRenderer>();
    const auto texture = std::dynamic_pointer_cast<RenderTexture>(renderer->SharedMaterial()->MainTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Size(), Vector2(301, 200));
    EXPECT_EQ(texture->name, "Letter_tex");
    EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "Unlit/Transparent");
    const std::vector<Vector3> quad{{-130, -60, 0}, {-130, 140, 0}, {170, 140, 0}, {170, -60, 0}};
    EXPECT_EQ(renderer->mesh->Vertices(), quad);
    EXPECT_EQ(renderer->mesh->Uvs(), (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(copy->GetComponent<BoxCollider>());

    EXPECT_THAT(character->transform->EulerAngles(), IsNear(Vector3(0, 0, 30)));
    EXPECT_EQ(part->layer, 3);
    EXPECT_EQ(character->layer, 3);
}

}  // namespace
}  // namespace Zelk::Quorvane
