#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/scene/loader.h"
#include "engine/scene/resources.h"
#include "engine/scene/world.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

/// Holds the shipped content to the types of the app: an unknown type, field, reference, clip or state in any scene
/// or template is a fault, which the test counts, and so is an asset that something names and nobody made.
class ContentPlayTest : public PlayTest {};

TEST_F(ContentPlayTest, EveryShippedSceneAndTemplateLoadsWithoutAFault) {
    Drive::Start();
    const int before = BoundaryErrorCount();

    const std::vector<Ref<SceneObject>> templates = Resources::LoadAllTemplates("");
    EXPECT_GT(templates.size(), 400u) << "the letters alone are more";
    EXPECT_EQ(BoundaryErrorCount() - before, 0) << "a template has faults; the log names them";

    // Scenes are built asleep among the templates, so that none of them starts or opens another.
    const std::vector<std::string> scenes = Resources::Store().List("Scenes", typeid(SceneAsset));
    EXPECT_THAT(scenes, testing::Contains("Scenes/Logo"));
    for (const std::string& path : scenes) {
        const int faults = BoundaryErrorCount();
        const auto scene = Resources::Find<SceneAsset>(path);
        ASSERT_TRUE(scene) << path;
        BuildObjects(scene->objects.Items(), World::kTemplates, scene->file, Resources::Store());
        EXPECT_EQ(BoundaryErrorCount() - faults, 0) << path << " has faults; the log names them";
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
