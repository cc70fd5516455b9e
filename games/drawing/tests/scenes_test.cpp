#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "games/drawing/camera.h"
#include "games/drawing/module.h"
#include "games/drawing/scenes.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

TEST(DrawScriptTest, TheNextVoiceAfterTheLastVoiceLine) {
    const std::pair<const char*, const char*> names[] = {
        {"bear_03", "bear_04"}, {"bear_09_ABC", "bear_10_ABC"}, {"bear_8", "bear_09"}, {"ABC", ""}, {"bear_intro", ""}};
    for (const auto& [last, next] : names) {
        EXPECT_EQ(DrawSceneController::GetNameOfNextSound({"draw x", std::string("voiceB ") + last, "enddraw 1"}), next)
            << last;
    }
    EXPECT_EQ(DrawSceneController::GetNameOfNextSound({"voiceB bear_02", "print \"voiceB bear_07\""}), "bear_03")
        << "a line with a quote is no voice line";
    EXPECT_EQ(DrawSceneController::GetNameOfNextSound({"draw x"}), "");
}

TEST(DrawScriptTest, TheVoiceGoesRightAfterTheEndOfTheDrawingWithItsIndentation) {
    const auto lines = DrawSceneController::PasteVoiceBInDrawScenario({"draw x", "  enddraw 1", "End"}, "bear_04");
    EXPECT_THAT(lines, testing::ElementsAre("draw x", "  enddraw 1", "  voiceB bear_04 sync=1", "End"));
    const auto twice = DrawSceneController::PasteVoiceBInDrawScenario({"enddraw 1", "enddraw 2"}, "b_01");
    EXPECT_EQ(twice.size(), 3u) << "one voice line, after the first end";
    EXPECT_EQ(DrawSceneController::PasteVoiceBInDrawScenario({"draw x"}, "b_01").size(), 1u);
}

TEST(LettersGameVoicesTest, TheLetterTakesTheNumberAfterTheInsertedVoice) {
    EXPECT_EQ(LettersGameController::GetLastVoice({"voiceB bear_03", "enddraw 1", "voiceB bear_04 sync=1", "End"}),
              "bear_04")
        << "the inserted line keeps its number";
    EXPECT_EQ(LettersGameController::GetLastVoice({"voiceB bear_03", "End"}), "bear_04");
    EXPECT_EQ(LettersGameController::GetLastVoice({"End"}), "");
    EXPECT_EQ(LettersGameController::GetNextSoundName("bear_04"), "bear_05");
    EXPECT_EQ(LettersGameController::GetNextSoundName("bear_03_123"), "bear_04");
    EXPECT_EQ(LettersGameController::GetNextSoundName("bear_04_ABC"), "bear_05_ABC");
    EXPECT_EQ(LettersGameController::GetNextSoundName(""), "01");
}

struct CameraDirectorTest : EngineTest {
    Ref<Camera> camera;
    Ref<VuruzCam2> director;
    CameraDirectorTest() {
        RegisterTypes();
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 768;
        eye->transform->SetPosition({0, 0, -1000});
        director = eye->AddComponent<VuruzCam2>();
    }
};

TEST_F(CameraDirectorTest, AFramingOfNothingKeepsTheView) {
    director->objectsForFocus.clear();
    director->goFly();
    director->objectsForFocus.push_back(SceneObject::Create("Empty"));
    director->goFly();
    director->focuson(Bounds({0, 0, 0}, {0, 0, 0}), 0, 0.9f, 0.9f);
    Step(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 768);
    EXPECT_EQ(camera->transform->Position(), Vector3(0, 0, -1000));
}

TEST_F(CameraDirectorTest, AFlightFramesTheObjectsInTheGivenShare) {
    const Ref<SceneObject> box = SceneObject::Create("Box");
    box->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-50, -50, 100, 100));
    box->transform->SetPosition({300, 200, 0});
    director->minSize = 10;
    director->objectsForFocus = {box};
    director->objectSpace = 0.5f;
    director->animDuration = 0.5f;
    director->goFly();
    EXPECT_TRUE(director->IsFlying());
    StepSeconds(0.6f);
    EXPECT_FALSE(director->IsFlying());
    EXPECT_NEAR(camera->orthographicSize, 100.f, 1) << "the box fills half the height";
    EXPECT_NEAR(camera->transform->Position().x, 300, 1);
    EXPECT_NEAR(camera->transform->Position().y, 200, 1);
    EXPECT_FLOAT_EQ(camera->transform->Position().z, -1000);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU
