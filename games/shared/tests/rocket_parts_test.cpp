/*
 * Checks two parts of the rocket game: the choice of a tone for a letter name, and the camera that
 * moves as an elevator. The tone tests need no scene, since they call static functions. The camera
 * test spawns an object from a description, lets one step create its entity and then drives the
 * main camera through that entity's behaviour.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/core/tests/support/core_test.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/elevator_camera.h"
#include "games/shared/letters_tones.h"
#include "games/shared/module.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

TEST(LettersTonesTest, EveryLetterHasOneOfFourTonesAndAnyOtherNameTheDefault) {
    // The counts add up to 26, so a letter moved from one tone to another shows up in two of them.
    std::map<std::string, int> counts;
    for (char letter = 'A'; letter <= 'Z'; ++letter) ++counts[LettersTones::GetLetterTone(std::string(1, letter))];
    EXPECT_EQ(counts, (std::map<std::string, int>{{"U", 7}, {"S", 9}, {"V", 6}, {"N", 4}}));
    EXPECT_EQ(LettersTones::GetLetterTone("W(Clone)"), "N");
    // Anything but a single capital letter falls back to "U", including a two-byte character and a
    // pair of letters; only the clone mark is removed first.
    for (const char* other : {"a", "", "7", "\xD0\x96", "AB"})
        EXPECT_EQ(LettersTones::GetLetterTone(other), "U") << other;
    EXPECT_EQ(LettersTones::GetPathToSoundByAnimation("A", "Letter_NO"), "anim/U/Letter_NO");
    EXPECT_EQ(LettersTones::GetPathToSoundByAnimation("K(Clone)", "FON"), "anim/V/FON");
}

class ElevatorCameraTest : public Testing::CoreTest {
protected:
    ElevatorCameraTest() { RegisterTypes(); }
    // The contexts are shared by the whole process, so the camera entity is cleared away after the
    // test.
    ~ElevatorCameraTest() override { Contexts::sharedInstance().Reset(); }
};

TEST_F(ElevatorCameraTest, MakesTheCameraEntityAndMovesAndSizesTheMainCamera) {
    const Ref<SceneObject> object = Spawn(R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 100, -10],
        "components": [{"type": "Camera", "orthographicSize": 540, "aspect": 1.5},
                       {"type": "ElevatorCameraBehaviour"}]})");
    Step();
    GameEntity* entity = Contexts::sharedInstance().game.elevatorCameraEntity();
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->position().value, Vector3(0, 100, -10));
    const Ref<IElevatorCameraBehaviour> camera = entity->elevatorCamera().value;
    // The borders are the camera's position plus and minus half its view: 100 - 540 = -440 and 100
    // + 540 = 640. Across, the half width is 540 * 1.5 = 810 around x 0.
    EXPECT_EQ(camera->ReturnYBordersOfCamera(), Vector2(-440, 640));
    EXPECT_EQ(camera->ReturnXBordersOfCamera(), Vector2(-810, 810));
    camera->ReplaceCameraSize(700);
    camera->ReplacePosition(0, 300, -10);
    EXPECT_EQ(Camera::Main()->orthographicSize, 700);
    EXPECT_EQ(camera->ReturnCameraSize(), 700);
    // The height is the camera's y position, not the height of its view.
    EXPECT_EQ(camera->ReturnCameraHeight(), 300);
    EXPECT_EQ(object->transform->Position(), Vector3(0, 300, -10));
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
