/*
 * Loads one showcase scene, lets simulated time run and checks what the scene's objects have
 * become. The fixture's constructor does the loading, so each test starts from a fresh film one
 * step old. Tests look objects up by path, note a starting value, advance the clock with
 * StepSeconds and compare. The waits within a test add up, so changing one of them moves each
 * later check to another moment of the film.
 */
#include <gmock/gmock.h>

#include "engine/input/feed.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/module.h"
#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::Visual {
namespace {

/// The scene that shows the visual tools, as it plays by itself and under a finger.
class ShowcaseTest : public EngineTest {
protected:
    ShowcaseTest() {
        RegisterTypes();
        Legacy::RegisterTypes();
        Scenes::Load("VisualToolsShowcase");
        Step();
        InputMT::Instance();
    }

    static Ref<SceneObject> Find(std::string_view path) { return SceneObject::Find(path); }
    // Checks no link of the chain, so the object must exist and have a MeshRenderer with a
    // material.
    static std::string ShaderOf(std::string_view path) {
        return Find(path)->GetComponent<MeshRenderer>()->SharedMaterial()->GetShader().Name();
    }
};

TEST_F(ShowcaseTest, ShowsTheArtworkPlainMirroredAndBaked) {
    const auto plain = Find("Plain")->GetComponent<MeshRenderer>()->mesh;
    const auto mirrored = Find("Mirrored")->GetComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(plain && mirrored);
    ASSERT_EQ(plain->VertexCount(), mirrored->VertexCount());
    // The size counts indices, three to a triangle, so more than 30 means at least 11 triangles.
    EXPECT_GT(plain->Triangles().size(), 30u);
    EXPECT_EQ(mirrored->Vertices()[5].x, -plain->Vertices()[5].x);
    const Ref<MeshRenderer> baked = Find("Baked")->GetComponent<MeshRenderer>();
    EXPECT_EQ(baked->mesh->VertexCount(), 4) << "one quad";
    EXPECT_TRUE(baked->SharedMaterial()->MainTexture());
    EXPECT_THAT(Resources::Missing(), testing::IsEmpty());
}

TEST_F(ShowcaseTest, TheFilmFocusesCapturesReparentsAndSwapsAndUndoesItAll) {
    const Ref<Camera> camera = Camera::Main();
    const float wide = camera->orthographicSize;
    // The checks fall at about 1.6, 4 and 7 seconds: close up, back on the whole stage with the
    // changes in place, then with the changes undone.
    StepSeconds(1.6f);
    EXPECT_LT(camera->orthographicSize, wide / 2) << "close on the baked artwork";
    StepSeconds(2.4f);
    EXPECT_GT(camera->orthographicSize, wide * 0.9f) << "and back on the whole stage";
    EXPECT_EQ(ShaderOf("Plain"), "Custom/Dim");
    EXPECT_EQ(Find("Hat")->transform->Parent()->sceneObject->name, "HEAD");
    const auto photo = Find("Photo")->GetComponent<MeshRenderer>()->SharedMaterial()->MainTexture();
    ASSERT_TRUE(photo);
    EXPECT_GT(photo->Width(), 100);
    StepSeconds(3);
    EXPECT_EQ(ShaderOf("Plain"), "SVG/Color");
    EXPECT_FALSE(Find("Hat")->transform->Parent());
}

TEST_F(ShowcaseTest, PupilsFollowAHeldFingerAndComeBackAfterTwoSeconds) {
    StepSeconds(3.2f);
    const Ref<Transform> pupil = Find("Face")->transform->FindDeep("PUPIL_L");
    ASSERT_TRUE(pupil);
    const Vector3 rest = pupil->LocalPosition();
    InputFeed::TouchDown(1, {10, 360});
    StepSeconds(1);
    const Vector3 looking = pupil->LocalPosition();
    EXPECT_GT((looking - rest).Magnitude(), 5) << "toward the finger on the left";
    InputFeed::TouchUp(1, {10, 360});
    // The first check comes 1.5 seconds after the release and the second 3 seconds after it, so
    // the return has to begin and end between them.
    StepSeconds(1.5f);
    EXPECT_LT((pupil->LocalPosition() - looking).Magnitude(), 0.5f) << "it keeps looking a while";
    StepSeconds(1.5f);
    EXPECT_LT((pupil->LocalPosition() - rest).Magnitude(), 0.5f) << "then comes back";
}

TEST_F(ShowcaseTest, FollowersAndTheRiderMove) {
    const auto at = [](std::string_view name) { return Find(name)->transform->Position(); };
    const Vector3 lead = at("Lead");
    const Vector3 copier = at("Copier");
    const Vector3 moon = at("Moon");
    const Vector3 rider = at("Rider");
    StepSeconds(1);
    EXPECT_NEAR(at("Copier").x - copier.x, at("Lead").x - lead.x, 0.5f) << "copies the lead's move";
    // Without this check a scene that stands still would pass the copier and moon checks, as both
    // only compare against the lead.
    EXPECT_GT((at("Lead") - lead).Magnitude(), 10);
    EXPECT_NEAR((at("Moon") - at("Lead")).Magnitude(), (moon - lead).Magnitude(), 0.5f) << "keeps its distance";
    EXPECT_GT((at("Rider") - rider).Magnitude(), 20);
}

}  // namespace
}  // namespace Zelk::ToolKit::Visual
