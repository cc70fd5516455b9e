/*
 * Flies the camera at boxes, plays short timelines and searches a small tree by name, then
 * compares the scene with numbers worked out by hand. The fixture builds a tagged main camera on a
 * screen of aspect 2, and the expected view sizes rest on that shape. A test places its objects,
 * starts a flight or a film, advances the clock and reads the camera or the objects back. Most
 * clips find their objects by name, so those objects are created before the film plays.
 */
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/drawing/focus_on.h"
#include "toolkit/visual/drawing/timeline_tracks.h"
#include "toolkit/visual/module.h"

namespace Zelk::Modules::Drawing {
namespace {

using CameraManagement::FocusOn;
using namespace TimelineExtensions;

class DrawingTest : public EngineTest {
protected:
    // The screen is sized before any framing happens because the view size depends on the aspect:
    // at 2000 by 1000 a box 400 wide needs a half-height of 400 / 2 / 2 = 100. The camera is
    // tagged and placed before the first frame runs.
    DrawingTest() {
        ToolKit::Visual::RegisterTypes();
        Screen::SetSize(2000, 1000);
        camera_ = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera_->sceneObject->tag = "MainCamera";
        camera_->transform->SetPosition({0, 0, -10});
        Step();
    }

    /// A square of artwork.
    static Ref<SceneObject> Box(const std::string& name, Vector3 at, float side) {
        const Ref<SceneObject> box = SceneObject::Create(name);
        box->AddComponent<MeshRenderer>()->mesh = Mesh::Quad({-side / 2, -side / 2, side, side});
        box->transform->SetPosition(at);
        return box;
    }

    // Wraps a JSON list of tracks in a timeline two seconds long and returns a player that waits
    // for Play(). The clips used here end by second 1, which leaves film time to check what they
    // leave behind. Every call provides the same resource path again.
    Ref<TimelinePlayer> Film(const std::string& tracks) {
        Resources::Provide("Tests/Film.timeline", R"({"duration": 2, "tracks": )" + tracks + "}");
        const Ref<SceneObject> holder = SceneObject::Create("Film");
        const Ref<TimelinePlayer> player = holder->AddComponent<TimelinePlayer>();
        player->playOnAwake = false;
        player->timeline = Resources::Find<Timeline>("Tests/Film");
        return player;
    }

    Ref<Camera> camera_;
};

TEST_F(DrawingTest, FramesABoxAndFliesThere) {
    const Ref<FocusOn> focus = FocusOn::instance();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->cam, camera_);
    focus->LookAt(Bounds({100, 50, 0}, {400, 100, 1}), 1);
    StepSeconds(0.5f);
    EXPECT_TRUE(focus->flying());
    EXPECT_NEAR(camera_->transform->Position().x, 50, 2) << "halfway along a linear flight";
    StepSeconds(0.6f);
    EXPECT_FALSE(focus->flying());
    EXPECT_NEAR(camera_->orthographicSize, 100, 1e-3f) << "a wide box touches the sides: 400 / 2 / aspect 2";
    EXPECT_EQ(camera_->transform->Position(), Vector3(100, 50, -10));

    // The 1 before the final 0 asks for a shift of one half-width, here 400 / 2 = 200 units. The
    // camera goes left to x = -200, so the box at 0 appears on the right.
    focus->LookAt(Bounds({0, 0, 0}, {400, 100, 1}), 0.1f, 1, false, false, 1, 0);
    StepSeconds(0.2f);
    EXPECT_NEAR(camera_->transform->Position().x, -200, 1e-3f) << "placed one half-width to the right";
}

TEST_F(DrawingTest, LeavesRoomForABanner) {
    const Ref<FocusOn> focus = FocusOn::instance();
    camera_->orthographicSize = 100;
    const Ref<SceneObject> banner = Box("Banner", {0, 90, 0}, 20);  // covers the top 10 %
    focus->objectsBannerUp = {banner};
    // The banner is measured in the view set above, which spans y from -100 to 100, and takes 80
    // to 100. The free band from -100 to 80 has its middle 10 below the camera, so the box at y =
    // 0 is centred there once the camera is at y = 10. The height needs only 100 / 0.9 / 2, about
    // 56, so the width still decides the size.
    focus->LookAt(Bounds({0, 0, 0}, {400, 100, 1}), 0.1f, 1, false);
    StepSeconds(0.2f);
    EXPECT_NEAR(camera_->orthographicSize, 100, 1e-3f) << "the wide box still touches the sides";
    EXPECT_NEAR(camera_->transform->Position().y, 10, 1e-3f) << "centred in the lower 90 %";
}

TEST_F(DrawingTest, MeasuresTurnedObjectsAndSkipsSlivers) {
    const Ref<FocusOn> focus = FocusOn::instance();
    const Ref<SceneObject> tall = SceneObject::Create("Tall");
    // The mesh is 20 by 100 before the turn. The expected size of 50 is half of 100, so 100 has to
    // count as the height; as a width it would give only 100 / 2 / 2 = 25.
    tall->AddComponent<MeshRenderer>()->mesh = Mesh::Quad({-10, -50, 20, 100});
    tall->transform->SetEulerAngles({0, 0, 90});
    const Ref<SceneObject> sliver = Box("Sliver", {500, 500, 0}, 0.1f);
    focus->objectsForFocus = {tall, sliver};
    focus->MoveCamaraNow(false);
    EXPECT_NEAR(camera_->orthographicSize, 50, 0.5f) << "a quarter turn swaps the width and height it gives";
    EXPECT_NEAR(camera_->transform->Position().x, 0, 1e-3f) << "the sliver does not count";
}

TEST_F(DrawingTest, LoadCamFliesFromWhereTheCameraIs) {
    const Ref<FocusOn> focus = FocusOn::instance();
    StepSeconds(3);  // long after any flight could have begun
    focus->LoadCam({{40, 0, -10}, 20}, 1);
    // One frame of a one-second flight covers little of the 40 units. If the flight were timed
    // from zero, it would already be over and x would be 40.
    Step();
    EXPECT_TRUE(focus->flying());
    EXPECT_LT(camera_->transform->Position().x, 5) << "no jump to the end";
    StepSeconds(1.1f);
    EXPECT_EQ(camera_->transform->Position(), Vector3(40, 0, -10));
    EXPECT_FLOAT_EQ(camera_->orthographicSize, 20);
}

TEST_F(DrawingTest, FocusClipDrivesTheCameraByItsTime) {
    Box("Star", {300, 0, 0}, 100);
    const Ref<TimelinePlayer> player = Film(R"([{"type": "FocusonTrack", "clips": [{"start": 0, "duration": 1,
        "objectForFocus": "Star", "template": {"size": 1}}]}])");
    player->Play();
    StepSeconds(0.5f);
    EXPECT_NEAR(camera_->transform->Position().x, 150, 10);
    // The clip ends at second 1, so this jump skips its later half. The final pose must not depend
    // on the frames that happened to play.
    player->SetTime(1.8);
    Step(2);
    EXPECT_EQ(camera_->transform->Position(), Vector3(300, 0, -10)) << "jumping past it lands on the target";
    EXPECT_NEAR(camera_->orthographicSize, 50, 1e-3f);
}

TEST_F(DrawingTest, KeepsToTheScreenSizeThatAClipOrACallAsksFor) {
    // The test screen counts as large: its diagonal at its dots per inch is 7.2 inches or more.
    const Ref<FocusOn> focus = FocusOn::instance();
    ASSERT_FALSE(focus->isSmallScreen());
    EXPECT_FALSE(focus->LookAtSmall(Bounds({500, 0, 0}, {100, 100, 1})));
    EXPECT_FALSE(focus->flying());
    EXPECT_TRUE(focus->LookAtBig(Bounds({500, 0, 0}, {100, 100, 1})));
    EXPECT_TRUE(focus->flying());
    // The accepted call is still flying. It has to stop before the position is noted below, or it
    // would move the camera while the clip is being tested.
    focus->StopFly(false);

    Box("Star", {300, 0, 0}, 100);
    const Ref<TimelinePlayer> player = Film(R"([{"type": "FocusonTrack", "clips": [{"start": 0, "duration": 1,
        "objectForFocus": "Star", "template": {"focusMode": "smallScreenOnly"}}]}])");
    const Vector3 before = camera_->transform->Position();
    player->Play();
    StepSeconds(1.5f);
    EXPECT_EQ(camera_->transform->Position(), before) << "a clip for small screens leaves a tablet's camera alone";
}

TEST_F(DrawingTest, SetParentClipRestoresKeepsOrDeletes) {
    const Ref<SceneObject> home = SceneObject::Create("Home");
    const Ref<SceneObject> shelf = SceneObject::Create("Shelf");
    shelf->transform->SetPosition({100, 0, 0});
    struct Case {
        const char* effect;
        const char* option;
        bool underShelf;
        bool destroyed;
    };
    for (const Case& each : {Case{"None", "SaveLocalPosition", false, false},
                             {"KeepParent", "ReserPosition", true, false},
                             {"DeleteChild", "SaveGlobalPosition", false, true}}) {
        const Ref<TimelinePlayer> player = Film(std::string(R"([{"type": "SetParentTrack", "clips": [{"start": 0,
            "duration": 1, "gameObjectName": "Hat", "parent": "Shelf", "postEffect": ")") +
                                                each.effect + R"(", "transformOption": ")" + each.option + R"("}]}])");
        home->transform->SetParent(player->transform);
        const Ref<SceneObject> hat = SceneObject::Create("Hat", home->transform);
        // Place and scale differ from the defaults, so a restored pose can be told from a reset
        // one.
        hat->transform->SetLocalPosition({1, 2, 0});
        hat->transform->SetLocalScale({3, 3, 1});
        player->Play();
        Step(2);
        EXPECT_EQ(hat->transform->Parent(), shelf->transform) << each.effect;
        StepSeconds(1.5f);
        EXPECT_EQ(static_cast<bool>(hat), !each.destroyed) << each.effect;
        // The reads below need a living hat. The clean-up is skipped too, which affects no other
        // case because this one is last.
        if (each.destroyed) continue;
        EXPECT_EQ(hat->transform->Parent() == shelf->transform, each.underShelf) << each.effect;
        if (each.underShelf) {
            EXPECT_EQ(hat->transform->LocalPosition(), Vector3()) << "its place was reset under the shelf";
        } else {
            EXPECT_EQ(hat->transform->Parent(), home->transform);
            EXPECT_EQ(hat->transform->LocalPosition(), Vector3(1, 2, 0));
            EXPECT_EQ(hat->transform->LocalScale(), Vector3(3, 3, 1));
        }
        // The clip names the hat, so a leftover would give the next case two objects called Hat.
        DestroyImmediate(hat);
        home->transform->SetParent(nullptr);
    }
}

TEST_F(DrawingTest, SetShaderClipSwapsTheShaderForItsLength) {
    const Ref<SceneObject> tinted = Box("Tinted", {}, 10);
    tinted->GetComponent<MeshRenderer>()->SetMaterial(Material::Create("SVG/Complex/Default"));
    const Ref<TimelinePlayer> player = Film(R"([{"type": "SetShaderTrack", "binding": "Tinted",
        "clips": [{"start": 0.5, "duration": 0.5, "shader": "SVG/Color"}]}])");
    player->Play();
    StepSeconds(0.7f);
    EXPECT_EQ(tinted->GetComponent<MeshRenderer>()->SharedMaterial()->GetShader().Name(), "SVG/Color");
    StepSeconds(0.5f);
    EXPECT_EQ(tinted->GetComponent<MeshRenderer>()->SharedMaterial()->GetShader().Name(), "SVG/Complex/Default");
}

TEST_F(DrawingTest, ScreenCaptureShowsAPhotoOfTheArea) {
    camera_->orthographicSize = 5;
    // A half-height of 5 shows 10 units on 1000 pixels, or 100 pixels per unit, so the subject of
    // 2 by 1 makes a picture of 200 by 100. The square view also ends at x = 5, which keeps the
    // photo's own box out of it.
    Screen::SetSize(1000, 1000);
    const Ref<SceneObject> subject = SceneObject::Create("Subject");
    subject->AddComponent<MeshRenderer>()->mesh = Mesh::Quad({-1, -0.5f, 2, 1});
    const Ref<SceneObject> photo = Box("Photo", {10, 0, 0}, 1);
    photo->GetComponent<MeshRenderer>()->SetMaterial(Material::Create("Sprites/Default"));
    const Ref<TimelinePlayer> player = Film(R"([{"type": "ScreenCaptureTrack", "clips": [{"start": 0,
        "duration": 1, "objectForTakePicture": "Subject", "objectForPhoto": "Photo"}]}])");
    player->Play();
    Step(2);
    const auto texture = photo->GetComponent<MeshRenderer>()->SharedMaterial()->MainTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 200);
    EXPECT_EQ(texture->Height(), 100);
}

TEST_F(DrawingTest, WideSearchLooksAtEveryChildBeforeAGrandchild) {
    // One Deep lies three levels down, below A and X, the other two levels down under B. A search
    // that went to the bottom of A first would return the deeper one, so the parent's name tells
    // the two orders apart.
    const Ref<SceneObject> root = Spawn(R"({"name": "Root", "children": [
        {"name": "A", "children": [{"name": "X", "children": [{"name": "Deep"}]}]},
        {"name": "B", "children": [{"name": "Deep"}]}]})");
    EXPECT_EQ(Kernel::Extensions::WideSearchChild(root, "Root"), root);
    const Ref<SceneObject> found = Kernel::Extensions::WideSearchChild(root, "Deep");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->transform->Parent()->sceneObject->name, "B");
    EXPECT_FALSE(Kernel::Extensions::WideSearchChild(root, "None"));
}

}  // namespace
}  // namespace Zelk::Modules::Drawing
