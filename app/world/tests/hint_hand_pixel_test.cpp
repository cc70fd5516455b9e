/*
 * Renders the hint hand and judges it by counting white pixels, so that the drawn result is tested
 * rather than the state of entities. A scene behaviour runs the hand's systems on each update,
 * while a letter and its silhouette form one pair. The test adds the pair, initializes the
 * systems, and then takes shots before, during and after the hint.
 */
#include "app/world/contexts/contexts.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "app/world/module.h"
#include "app/world/tests/state_sound_stand_in.h"
#include "contexts/game.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/render/texture.h"

namespace Zelk::Quorvane {
namespace {

/// The hint hand of the Game context with the shared art: a letter, its silhouette, and the hand between them, seen
/// by a camera far enough back for the hand's depth.
class HintHandPixelTest : public PixelTest {
protected:
    HintHandPixelTest() : PixelTest(640, 360) {
        World::RegisterTypes();
        Types::Register<StandIns::StateWithSound>();
        camera->orthographicSize = 1000;
        camera->transform->SetPosition({0, 0, -6000});
        // The letters at depth 0 are 6000 away from the camera, so the far plane must lie beyond
        // that or they are cut off.
        camera->farClipPlane = 10000;
        systems.Add<TimeoutFeature>(game);
        systems.Add<ScreenSizeFeature>(game);
        systems.Add<HandHelperFeature>(game, params, init);
    }

    struct Runner final : Behaviour {
        void Update() override {
            // Cleanup follows Execute so that marks meant for one frame are dropped once the
            // systems have seen them.
            systems.Execute();
            systems.Cleanup();
        }
        Feature systems;
    };

    void AddPair(Vector3 letterAt, Vector3 silhouetteAt) {
        const Ref<SceneObject> root = SceneObject::Create("Member");
        root->transform->SetPosition(letterAt);
        Instantiate(Resources::LoadTemplate("Letters/Live/Live_A"), root->transform);
        GameEntity* member = game.CreateEntity();
        member->AddHandHelperMember(root->AddComponent<HandHelperMemberPhonics>());
        member->AddHandHelperPairIndex(1);
        member->isHandHelperElementActive(true);
        member->AddPosition(letterAt);

        const Ref<SceneObject> place = SceneObject::Create("Place");
        place->transform->SetPosition(silhouetteAt);
        Instantiate(Resources::LoadTemplate("Letters/Silhouettes/A"), place->transform);
        GameEntity* target = game.CreateEntity();
        target->AddHandHelperTarget(place->AddComponent<HandHelperTargetPhonics>());
        target->AddHandHelperPairIndex(1);
        target->isHandHelperElementActive(true);
    }

    int WhitePixels() {
        Shoot();
        return CountPixels(Color32(255, 255, 255, 255), 8);
    }

    GameContext& game = Contexts::sharedInstance().game;
    Feature& systems = SceneObject::Create("Bootstrap")->AddComponent<Runner>()->systems;
    HelperParamsService params;
    HelperInitService init;
};

TEST_F(HintHandPixelTest, ThePictureOfTheLetterComesToCoverItsSilhouette) {
    AddPair({-800, -400, 0}, {700, 0, 0});
    systems.Initialize();
    // The first sleep is 10 seconds, so the hand is already out but carries no picture yet, and
    // the count is the bare silhouette's.
    StepSeconds(10.4f);
    const int silhouette = WhitePixels();
    ASSERT_GT(silhouette, 2000);
    // Now 12.2 seconds in: the picture, made some 0.7 seconds after the hand appears, has landed,
    // and the hand still rests on the target.
    StepSeconds(1.8f);
    EXPECT_LT(WhitePixels(), silhouette / 4);
    StepSeconds(3);
    // Wound up: the picture and the hand are gone, and the silhouette shows again.
    EXPECT_NEAR(WhitePixels(), silhouette, silhouette / 10);
}

}  // namespace
}  // namespace Zelk::Quorvane
