/*
 * Checks the entity context of the boxes game: markers and settings that one entity holds at a
 * time, flags and the events they raise, the table of component names, and the single camera. The
 * tests work on the shared Contexts instance directly and step no frame. The fixture resets that
 * instance after each test, so that entities made in one test do not reach the next.
 */
#include <gmock/gmock.h>

#include "app/world/components/boxes.h"
#include "app/world/contexts/contexts.h"
#include "contexts/boxes_game.h"
#include "engine/ecs/collector.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane::Games::Boxes {
namespace {

using testing::HasSubstr;

struct BoxesContextTest : EngineTest {
    // The destructor runs even when a fatal assertion ends a test early, so the reset happens in
    // that case too.
    ~BoxesContextTest() override { Contexts::sharedInstance().Reset(); }
    static BoxesGameContext& Game() { return Contexts::sharedInstance().boxesGame; }
};

TEST_F(BoxesContextTest, TheMarkersOfAComparisonAreClearedOnTheBoxNotThroughTheContext) {
    BoxesGameEntity* box = Game().CreateEntity();
    box->isBoxesGameUnit(true);
    box->AddBoxesRelevantLetterId(3);
    box->isBoxesComparativeUnit(true);
    EXPECT_EQ(Game().boxesComparativeUnitEntity(), box);
    box->isBoxesComparativeUnit(false);
    EXPECT_EQ(Game().GetEntityWithBoxesRelevantLetterId(3), box) << "the box stays";
    // The marker goes back on because the context's setter needs a marked entity to act upon; the
    // clearing above left none.
    box->isBoxesComparativeUnit(true);
    Game().isBoxesComparativeUnit(false);
    EXPECT_EQ(Game().GetEntityWithBoxesRelevantLetterId(3), nullptr) << "the context takes the whole box";
}

TEST_F(BoxesContextTest, OneSettingsEntityHoldsTheLevelAndGoesWithIt) {
    const Vantorin::Components::BoxesGameLevelSettings fresh;
    EXPECT_EQ(fresh.lettersPairCount, 6);
    EXPECT_EQ(fresh.hiderName, "BOX");
    Game().isSettings(true);
    // The repeated call must reuse the entity that already holds the flag, hence the size of one
    // below.
    Game().isSettings(true);
    ASSERT_EQ(Game().GetEntities(AllOf(BoxesGameMatcher::Settings)).size(), 1u);
    Game().settingsEntity()->AddBoxesGameLevelSettings({.lettersPairCount = 3, .hiderName = "HAT"});
    Game().isSettings(false);
    EXPECT_TRUE(Game().GetEntities(AllOf(BoxesGameMatcher::BoxesGameLevelSettings)).empty());
}

TEST_F(BoxesContextTest, AFlagSetTwiceIsOneFlagAndTheNamesKeepTheirPlaces) {
    BoxesGameEntity* box = Game().CreateEntity();
    Collector<BoxesGameEntity> opened(Game(), BoxesGameMatcher::BoxesBoxOpened.Added());
    box->isBoxesBoxOpened(true);
    EXPECT_EQ(opened.Count(), 1u);
    // Emptied so that the next count shows only what the second setting of the flag raises.
    opened.Clear();
    box->isBoxesBoxOpened(true);
    EXPECT_EQ(opened.Count(), 0u) << "no second event";
    // Clearing a flag that was never set is allowed and leaves it unset.
    box->isBoxesBoxClosed(false);
    EXPECT_FALSE(box->isBoxesBoxClosed());
    box->isisAutoResetParameter(true);
    EXPECT_TRUE(box->isisAutoResetParameter());

    // The total and names from the start, middle and end pin the table, so that a component
    // inserted or removed between them shows as a shifted index.
    EXPECT_EQ(BoxesGameComponentsLookup::TotalComponents, 61);
    EXPECT_STREQ(BoxesGameComponentsLookup::componentNames[0], "Position");
    EXPECT_STREQ(BoxesGameComponentsLookup::componentNames[5], "AnimationTargetSceneObject");
    EXPECT_STREQ(BoxesGameComponentsLookup::componentNames[16], "BoxesBoxBlocked");
    EXPECT_STREQ(BoxesGameComponentsLookup::componentNames[44], "isAutoResetParameter");
    EXPECT_STREQ(BoxesGameComponentsLookup::componentNames[60], "WaitForEndState");
}

TEST_F(BoxesContextTest, ASecondCameraIsRefusedAndAReplacementKeepsTheEntity) {
    const Ref<Camera> first = SceneObject::Create("First")->AddComponent<Camera>();
    const Ref<Camera> second = SceneObject::Create("Second")->AddComponent<Camera>();
    // With no camera held yet, the replacement creates the entity that holds it.
    Game().ReplaceCamera(first);
    BoxesGameEntity* holder = Game().cameraEntity();
    ASSERT_TRUE(holder);
    try {
        Game().SetCamera(second);
        ADD_FAILURE() << "a second camera was set";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("Could not set Camera!"));
        EXPECT_THAT(error.what(), HasSubstr("BoxesGame already has an entity with"));
    }
    // The value changes in place on the same entity, so a pointer to the holder taken earlier
    // stays good.
    Game().ReplaceCamera(second);
    EXPECT_EQ(Game().cameraEntity(), holder);
    EXPECT_EQ(Game().camera().value, second);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Boxes
