/*
 * Checks three helpers in their edge cases: the nearest palette colour, skinning with weights on
 * absent bones, and a ray cast against a single collider. Each test builds a small scene or list
 * in which a wrong rule would give a visibly different answer.
 */
#include <gtest/gtest.h>

#include "engine/testing/engine_test.h"
#include "toolkit/engine/math/physics_extensions.h"
#include "toolkit/engine/mesh/skinned_mesh_helper.h"
#include "toolkit/engine/older/maths.h"

namespace Zelk::ToolKit {
namespace {

TEST(PaletteTest, TheNearestColourCountsEveryChannelOnce) {
    // Blue counted twice would pick the first entry, and alpha ignored would tie the last two.
    const std::vector<Color> entries{{0, 0, 0.4f, 1}, {0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 0, 0}};
    const ColorPalette palette(entries);
    // As squared distances the first entry is 0.09 + 0.09 + 0.01 = 0.19 away and the other two
    // 0.04 + 0.04 + 0.09 = 0.17; the earlier of the tied pair wins.
    EXPECT_EQ(palette.FindRgb(Color(0.3f, 0.3f, 0.3f, 0)), entries[1]);
    // Counting alpha adds 1 to the opaque entry's distance and nothing to the transparent one's.
    EXPECT_EQ(palette.FindRgba(Color(0.3f, 0.3f, 0.3f, 0)), entries[2]);
    const Older::ColorPalette older(entries);
    EXPECT_EQ(older.FindRGBA(Color(0.3f, 0.3f, 0.3f, 0)), entries[2]);
}

class SkinnedVerticesTest : public EngineTest {};

TEST_F(SkinnedVerticesTest, AWeightOnABoneThatIsNotThereIsLeftOut) {
    const Ref<SceneObject> object = SceneObject::Create("skin");
    const Ref<SceneObject> bone = SceneObject::Create("bone");
    bone->transform->SetPosition({10, 0, 0});
    const auto skin = object->AddComponent<SkinnedMeshRenderer>();
    auto mesh = Mesh::Quad();
    // The skin has one bone, so indices 7 and -3 point at nothing and only half the weight is
    // usable.
    std::vector<BoneWeight> weights(4, BoneWeight{.bones = {0, 7, -3}, .weights = {0.5f, 0.25f, 0.25f}});
    mesh->SetBoneWeights(weights);
    mesh->SetBindPoses({Matrix4x4()});
    skin->mesh = mesh;
    skin->bones = {bone->transform};
    const std::vector<Vector3> posed = SkinnedMeshHelper::GetSkinnedVertices(skin, Matrix4x4());
    ASSERT_EQ(posed.size(), 4u);
    // The full shift of 10 shows that the remaining weight is scaled back up to 1; a plain 0.5
    // would move the vertex by 5.
    EXPECT_EQ(posed[0], mesh->Vertices()[0] + Vector3(10, 0, 0));  // only the bone that is there counts
    EXPECT_EQ(BoneWeightExtensions::GetIndex(weights[0], 4), -1);
    // Setting at -1 hands the weight back unchanged.
    EXPECT_EQ(BoneWeightExtensions::Set(weights[0], -1, 2, 1.f), weights[0]);
}

}  // namespace
}  // namespace Zelk::ToolKit

namespace Zelk::ToolKit {
namespace {

class PhysicsExtensionsTest : public EngineTest {
protected:
    static Ref<BoxCollider2D> Box(const char* name, float x) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition({x, 0, 0});
        return object->AddComponent<BoxCollider2D>();
    }
};

TEST_F(PhysicsExtensionsTest, ARayMeetsOnlyTheColliderThatItIsCastAgainst) {
    const auto nearer = Box("near", 2);
    const auto farther = Box("far", 5);
    farther->sceneObject->layer = 3;
    const Ray ray({0, 0, 0}, {1, 0, 0});
    RaycastHit hit;
    EXPECT_TRUE(PhysicsExtensions::Raycast(farther, ray, hit, 10));
    EXPECT_EQ(hit.collider, farther);
    // The box is centred at 5 and its near face lies half a unit closer; the box at 2 stands in
    // the way but is not counted.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(farther->sceneObject->layer, 3) << "its layer is given back";
    // A reach of 3 ends before the face at 4.5.
    EXPECT_FALSE(PhysicsExtensions::Raycast(farther, ray, hit, 3));

    // With another collider already on the reserved layer the cast could not single out its
    // target, so it reports a miss and logs the reason.
    nearer->sceneObject->layer = PhysicsExtensions::kReservedLayer;
    EXPECT_FALSE(PhysicsExtensions::Raycast(farther, ray, hit, 10));
    EXPECT_TRUE(Logged("layer 31 must stay free"));
}

}  // namespace
}  // namespace Zelk::ToolKit
