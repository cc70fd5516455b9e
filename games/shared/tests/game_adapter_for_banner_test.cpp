/*
 * Checks how building a GameAdapterForBanner refits a scene to the banner in force. The fixture
 * makes one camera and one background, and the test runs a table of banner states over them. Each
 * pass puts a fake banner into the shared ad service, sets the scene back to its starting values
 * and builds the adapter, whose constructor does all the work under test. The banner therefore has
 * to be in place before the adapter is built.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/tests/support/fake_banner.h"
#include "engine/render/camera.h"
#include "games/shared/game_adapter_for_banner.h"

namespace Zelk::Quorvane::Games {
namespace {

class GameAdapterForBannerTest : public Testing::CoreTest {
protected:
    GameAdapterForBannerTest() {
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 768;
        eye->transform->SetLocalPosition({40, 60, -1000});
        background = SceneObject::Create("Background");
        background->transform->SetLocalPosition({0, 10, 100});
    }
    // The ad service is reached through App and is not the fixture's own, so the fake left there
    // by the last row is dropped here.
    ~GameAdapterForBannerTest() override { App::AdService().AdLauncher.Engine.reset(); }

    Ref<Camera> camera;
    Ref<SceneObject> background;
};

TEST_F(GameAdapterForBannerTest, ABannerShrinksTheViewAndLowersTheBackdropAndNoneRestoresThem) {
    // With 900 and 120 configured, a showing banner gives size 900 and camera height 120. A hidden
    // one keeps 768 but still moves the heights, 60 to 0 and 10 to -25. Unconfigured, nothing
    // changes even with showing set.
    const struct {
        bool configured;
        bool showing;
        float size;
        Vector3 cameraAt;
        float scale;
        Vector3 backgroundAt;
    } cases[] = {
        {true, true, 900, {40, 120, -1000}, 1.7f, {0, -500, 0}},
        {true, false, 768, {40, 0, -1000}, 1, {0, -25, 0}},
        {false, true, 768, {40, 60, -1000}, 1, {0, 10, 100}},
    };
    for (const auto& each : cases) {
        auto banner = each.configured ? std::make_unique<Testing::FakeBanner>(900.f, 120.f)
                                      : std::make_unique<Testing::FakeBanner>();
        banner->showing = each.showing;
        App::AdService().AdLauncher.Engine = std::move(banner);
        // The adapter changes the objects in place, so each row starts by undoing the one before;
        // the first leaves the background at scale 1.7.
        camera->orthographicSize = 768;
        camera->transform->SetLocalPosition({40, 60, -1000});
        background->transform->SetLocalScale(Vector3::One());
        background->transform->SetLocalPosition({0, 10, 100});

        const GameAdapterForBanner adapter(background);
        EXPECT_FLOAT_EQ(camera->orthographicSize, each.size) << each.configured << each.showing;
        EXPECT_EQ(camera->transform->LocalPosition(), each.cameraAt) << each.configured << each.showing;
        EXPECT_FLOAT_EQ(background->transform->LocalScale().x, each.scale) << each.configured << each.showing;
        EXPECT_EQ(background->transform->LocalPosition(), each.backgroundAt) << each.configured << each.showing;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games
