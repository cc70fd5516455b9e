/*
 * Opens the path and circle maps and checks what their promotion places show when there are too
 * few icons to fill them. Each test opens a scene with the same SelectionScene parameters, lets
 * some time pass, and reads the result from the live objects. On the path maps the verdict comes
 * from the first child under each place, on the circle map from whether the place objects are
 * active.
 */
#include <gtest/gtest.h>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/universal/bootstrap.h"
#include "app/maps/universal/circle.h"
#include "app/maps/universal/paths/snake.h"
#include "app/maps/universal/paths/square.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using Testing::MapsTest;

using MapPromoTest = MapsTest;

/// The promotion places of an element and what each shows.
std::vector<std::string> PlacesOf(const Ref<SceneObject>& element) {
    std::vector<std::string> shown;
    for (const Ref<Transform>& place : element->GetComponentsInChildren<Transform>(true)) {
        if (place->sceneObject->name != "CrossPromo") continue;
        // A place without a child is reported as an empty string instead of being skipped, so an
        // unfilled place fails the comparison with the expected child name.
        shown.push_back(place->ChildCount() > 0 ? place->GetChild(0)->sceneObject->name : "");
    }
    return shown;
}

// Without a sister app loaded, every pocket of the path maps holds a place-holder, and the element keeps its places
// when the window moves on.
TEST_F(MapPromoTest, ThePathMapsFillTheirPlacesWithPlaceHoldersWhenNoIconIsLoaded) {
    for (const char* scene : {"MapPathSnake", "MapPathSquare"}) {
        SCOPED_TRACE(scene);
        const Ref<UniversalMapBootstrap> map =
            OpenScene<UniversalMapBootstrap>(scene, std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
        StepSeconds(0.5f);
        ASSERT_TRUE(map->MapCrossPromoManager);
        EXPECT_EQ(map->MapCrossPromoManager->Icons().size(), 0u);
        int places = 0;
        for (const Ref<ElementContentVisual>& element :
             {map->ContentVisualizer()->LeftElement(), map->ContentVisualizer()->CenterElement(),
              map->ContentVisualizer()->RightElement()}) {
            if (!element) continue;
            for (const std::string& shown : PlacesOf(element->sceneObject)) {
                EXPECT_EQ(shown, "CROSS_PLACE_PLUG");
                ++places;
            }
        }
        // The loops above would also pass if all three elements were null or no object carried the
        // searched name, so the count proves that something was compared.
        EXPECT_GT(places, 0) << "the window holds promotion places";
    }
}

TEST_F(MapPromoTest, TheCircleMapHidesItsPlacesWhenThereAreFewerIconsThanPlaces) {
    const Ref<UniversalMapBootstrap> map = OpenScene<UniversalMapBootstrap>(
        "ExperimentMap_0", std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
    StepSeconds(1);
    // The cast gives null for a manager of another type, and the assertion below then stops the
    // test before its places are read.
    const auto manager =
        Ref<CircleMapCrossPromoManager>(dynamic_cast<CircleMapCrossPromoManager*>(map->MapCrossPromoManager.Get()));
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->crossPromoPlaces.size(), 2u);
    for (const auto& place : manager->crossPromoPlaces) EXPECT_FALSE(place->sceneObject->ActiveSelf());
    EXPECT_FALSE(manager->ChangingInProgress());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
