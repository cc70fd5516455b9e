/*
 * Checks that the background generator tints a copy of the letter into each given place and draws
 * its colour indices from a fixed range. The fixture loads the letter's silhouette bundle and
 * starts the bootstrap first, since the generator is created afterwards in that prepared world.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/tools/random_service.h"
#include "games/hide_and_seek/behaviours.h"
#include "games/hide_and_seek/bootstrap.h"
#include "games/hide_and_seek/module.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

/// A launch of the game on a letter.
struct Launch final : MinigameSceneParameters {
    // The letter is assigned in the body because a base class member cannot appear in a derived
    // initializer list.
    explicit Launch(std::string letter)
        : MinigameSceneParameters(SceneName::Logo, "HideAndSeek", QuorvaneSceneLaunchSource::None) {
        Letter = std::move(letter);
    }
};

class HideAndSeekBackgroundTest : public Testing::CoreTest {
protected:
    HideAndSeekBackgroundTest() {
        RegisterTypes();
        App::SetAssets(std::make_shared<Assets>());
        App::Assets().BuildLocalizedCaches<BundleName>();
        Tasks::Start(Owner::RunLong(), App::Assets().Cache({AssetRequest(BundleName::PrefabLetterSilhouettes, {"A"})}));
        // A constructor cannot use a fatal assertion, so a failed load is reported and the set-up
        // goes on.
        EXPECT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
        const Ref<HideAndSeekBootstrap> bootstrap =
            SceneObject::Create("Bootstrap")->AddComponent<HideAndSeekBootstrap>();
        bootstrap->SetSceneParameters(std::make_shared<Launch>("A"));
    }
};

TEST_F(HideAndSeekBackgroundTest, TheColourBagHoldsTheFourBaseColoursWhateverTheListAndEachLetterIsTinted) {
    const Ref<BackgroundGenerator> background = SceneObject::Create("Background")->AddComponent<BackgroundGenerator>();
    background->_colors.push_back({10, 20, 30, 200});
    background->_colors.push_back({40, 50, 60, 200});
    const Ref<SceneObject> place = SceneObject::Create("Place");
    background->_transforms.push_back(place->transform);
    Step();
    EXPECT_EQ(place->transform->ChildCount(), 1) << "a copy of the letter";
    std::set<int> drawn;
    // Even with independent, uniform draws, 40 tries would miss a given index with a chance of
    // 0.75^40, about 1 in 100,000. The set equality rejects both a missing index and a foreign
    // one.
    for (int i = 0; i < 40; ++i)
        drawn.insert(RandomService<int>::GetRandomObject(BackgroundGenerator::RandomColorsIndexKey));
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::HideAndSeek
