/*
 * Checks that the factory clones a template by name and gives nothing for a material's path, and
 * that the example scene has spawned its cube and lost it again after one step.
 */
#include "app/world/features/destroy_feature.h"
#include "app/world/tests/world_test.h"
#include "app/world/tools/scene_object_factory.h"

namespace Zelk::Quorvane {
namespace {

using ExampleTest = WorldTest;

TEST_F(ExampleTest, TheFactoryCopiesTemplatesAndNothingElse) {
    const SceneObjectFactory factory;
    const Ref<IDestroyer> destroyer = factory.InstantiateObject<IDestroyer, DestroyerBehaviour>("Cube");
    EXPECT_EQ(destroyer.As<Behaviour>()->Name(), "Cube(Clone)");
    EXPECT_FALSE(factory.Instantiate("Materials/Art"));
}

TEST_F(ExampleTest, TheCubeIsSpawnedAndGoesBeforeItsFirstScreenCheck) {
    Scenes::Load("Example");
    Step();
    ASSERT_TRUE(game.isScreen());
    EXPECT_THAT(game.GetEntities(), testing::ElementsAre(game.screenEntity()));
    // Indices count from 0: the screen entity, the cube, then this one.
    EXPECT_EQ(game.CreateEntity()->creationIndex(), 2) << "the cube was the second entity";
    EXPECT_FALSE(SceneObject::Find("Cube(Clone)"));
    EXPECT_THAT(Resources::Missing(), testing::IsEmpty());
}

}  // namespace
}  // namespace Zelk::Quorvane
