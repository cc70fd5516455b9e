/*
 * The hint hand is tested on a map and in the hub. The map tests open a real scene and run along
 * one timeline that starts with it, so every step counts towards the moments checked later, and
 * inserting one moves all that follow. The hub test builds its controller from bare objects and
 * asks it directly which hint comes next.
 */
#include <gtest/gtest.h>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/maps/hub/buttons.h"
#include "app/maps/shared/hand_helper.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/universal/bootstrap.h"
#include "engine/input/tests/support/fingers.h"

namespace Zelk::Quorvane::Mechanisms::HandHelperBehaviour {
namespace {

using Testing::MapsTest;

class MapHandTest : public MapsTest {
protected:
    Ref<Games::UniversalMap::UniversalMapBootstrap> map;
    Ref<HandHelperControllerNewMaps> controller;
    Ref<HandHelperNewMaps> hand;

    // No time is stepped here, so the tests count their seconds from the opening of the scene.
    void SetUp() override {
        map = OpenScene<Games::UniversalMap::UniversalMapBootstrap>(
            "ExperimentMap_0", std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
        controller = FindObjectOfType<HandHelperControllerNewMaps>();
        hand = FindObjectOfType<HandHelperNewMaps>();
    }
    float HandX() const { return hand->transform->Position().x; }
};

// The timeline: hidden at 1.8 seconds, shown at 2.2, well to the left at 3.7, gone at 4.7, and
// back with the second hint at 11.7. A touch then starts a new wait.
TEST_F(MapHandTest, AnIdleChildIsShownTheSwipeThenTheirGameAndATouchPutsTheHandAway) {
    ASSERT_TRUE(controller && hand);
    StepSeconds(1.8f);
    EXPECT_FALSE(hand->IsShow()) << "the first hint comes about two seconds in";
    StepSeconds(0.4f);
    ASSERT_TRUE(hand->IsShow());
    // On the first element the swipe goes from right to left, across a third of the view.
    const float start = HandX();
    StepSeconds(1.5f);
    EXPECT_LT(HandX(), start - 100);
    StepSeconds(1);
    EXPECT_FALSE(hand->IsShow()) << "a swipe ends by itself after two seconds";

    // The next hint taps the game that holds the child's place, since it is in the middle.
    StepSeconds(7);
    ASSERT_TRUE(hand->IsShow());
    const Ref<SceneObject> anchor = map->ContentVisualizer()->CenterElement()->CameraAnchor();
    EXPECT_NEAR(HandX(), anchor->transform->Position().x, 0.01f);
    // The position in the list of actions moves on with the hints: 1 after the swipe, 2 after the
    // tap.
    EXPECT_EQ(controller->PositionListActions(), 2);

    // A press puts it away at once, and the wait starts again from the release.
    Fingers::Tap(Vector2{640, 700});
    // The hand is given a moment to fade, so its alpha is checked along with its state.
    StepSeconds(0.4f);
    EXPECT_FALSE(hand->IsShow());
    EXPECT_LT(hand->Alpha(), 0.01f);
    // Together with the 0.4 above this is 6.9 seconds after the release, still too early; one
    // second more, at 7.9, and the hand is back.
    StepSeconds(6.5f);
    EXPECT_FALSE(hand->IsShow());
    StepSeconds(1);
    EXPECT_TRUE(hand->IsShow()) << "the arrow is hidden, so the cycle comes round to the swipe";
    // The position is 1 again and not 3, so the list has started over.
    EXPECT_EQ(controller->PositionListActions(), 1);
}

TEST_F(MapHandTest, APressDuringASwipeStopsTheHandWhereItIs) {
    ASSERT_TRUE(controller && hand);
    // The swipe begins at about two seconds and lasts two, so at three it is in full motion.
    StepSeconds(3);
    ASSERT_TRUE(hand->IsShow());
    Fingers::Tap(Vector2{640, 700});
    // Taken after the tap: from here on the hand must not drift, even while it fades.
    const float stopped = HandX();
    StepSeconds(1);
    EXPECT_NEAR(HandX(), stopped, 0.01f);
    EXPECT_FALSE(hand->IsShow());
}

class HubHandTest : public MapsTest {};

TEST_F(HubHandTest, OnAFirstLaunchTheHandTapsTheSecondCardOrSwipesWhenItIsHidden) {
    const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    const Ref<HandHelperControllerSelectionScene> hints =
        SceneObject::Create("Hints")->AddComponent<HandHelperControllerSelectionScene>();
    // The properties are kept beside the transforms so that the test can switch a card's
    // visibility after the controller has been given the buttons.
    std::vector<Ref<Games::SelectionScene::PropertiesButton>> properties;
    std::vector<Ref<Transform>> buttons;
    for (int i = 0; i < 3; ++i) {
        const Ref<SceneObject> button = SceneObject::Create("Button" + std::to_string(i));
        properties.push_back(button->AddComponent<Games::SelectionScene::PropertiesButton>());
        buttons.push_back(button->transform);
    }
    hints->SetIconsInScene(buttons);
    Step();
    ASSERT_EQ(hints->listActions, std::vector{TypeActionHandHelperSelectionScene::IconIndex})
        << "a fresh profile is a first launch";
    EXPECT_FALSE(hints->IsCanClickIconIndex(1));
    // The list holds the tap alone, yet while the second card is hidden the answer is a swipe. The
    // same call gives the tap once the card is visible, so falling back does not use up the entry.
    EXPECT_EQ(hints->NextAction(), TypeActionHandHelperSelectionScene::Swipe);
    properties[1]->IsVisible = true;
    EXPECT_TRUE(hints->IsCanClickIconIndex(1));
    EXPECT_EQ(hints->NextAction(), TypeActionHandHelperSelectionScene::IconIndex);
    // There are three buttons, so index 3 is past the end and is answered with false.
    EXPECT_FALSE(hints->IsCanClickIconIndex(3));
}

}  // namespace
}  // namespace Zelk::Quorvane::Mechanisms::HandHelperBehaviour
