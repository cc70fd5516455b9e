/*
 * Records which pointer hooks objects get and in what order, and checks what `Pick` finds.
 * Witnesses on the targets append to one shared string, which `Heard` hands out and empties, so
 * each expectation covers just what happened since the last call. A stands at x = 0 with a 3D
 * collider and B at x = 3 with a 2D one, both before the same camera.
 */
#include "engine/input/pointer.h"

#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

class Witness final : public Behaviour {
public:
    // Must be set before the first hook, since `Note` writes through it.
    std::string* heard = nullptr;

private:
    void Note(const char* hook) { *heard += Name() + "." + hook + " "; }
    void OnPointerEnter() override { Note("enter"); }
    void OnPointerDown() override { Note("down"); }
    void OnPointerOver() override { Note("over"); }
    void OnPointerDrag() override { Note("drag"); }
    void OnPointerUpAsButton() override { Note("click"); }
    void OnPointerUp() override { Note("up"); }
    void OnPointerExit() override { Note("exit"); }
};

class PointerTest : public EngineTest {
protected:
    static Ref<Camera> AddCamera() {
        const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->transform->SetPosition({0, 0, -10});
        return camera;
    }

    template <class Shape = BoxCollider>
    Ref<SceneObject> AddTarget(std::string name, Vector3 position) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->transform->SetPosition(position);
        object->AddComponent<Shape>();
        // Only the address is taken: the string is declared after `a_` and `b_` and so is
        // constructed after them.
        object->AddComponent<Witness>()->heard = &heard_;
        return object;
    }

    std::string Heard() { return std::exchange(heard_, {}); }
    static Vector2 At(float x) { return Fingers::ScreenPoint(Vector3(x, 0)); }
    static std::string Picked(float x) { return Pointer::Pick(At(x)) ? Pointer::Pick(At(x))->sceneObject->name : ""; }

    Ref<Camera> camera_ = AddCamera();
    Ref<SceneObject> a_ = AddTarget("A", {0, 0, 0});
    Ref<SceneObject> b_ = AddTarget<CircleCollider2D>("B", {3, 0, 0});

private:
    std::string heard_;
};

TEST_F(PointerTest, APressSlidAwayIsNoClick) {
    Fingers::Down(At(0));
    EXPECT_EQ(Heard(), "A.enter A.down A.over ");
    Fingers::Move(At(3));
    // The drag goes to A, which was pressed, though the finger is over B by now.
    EXPECT_EQ(Heard(), "A.exit B.enter A.drag B.over ");
    Fingers::Up();
    EXPECT_EQ(Heard(), "A.up B.exit ");
    // With no button held the mouse is no touch, so nothing is sent.
    InputFeed::MouseMove(At(0));
    Step(2);
    EXPECT_EQ(Heard(), "");
}

TEST_F(PointerTest, AReleaseOnThePressedObjectClicksUnlessCancelled) {
    Fingers::Down(At(3));
    Heard();
    Fingers::Up();
    EXPECT_EQ(Heard(), "B.click B.up B.exit ");

    Fingers::Down(At(3));
    Heard();
    // The finger is still over B, but a cancel must not click.
    InputFeed::TouchCancel(0);
    Step();
    EXPECT_EQ(Heard(), "B.up B.exit ");
}

TEST_F(PointerTest, LosingTheColliderSendsExitAndLosingTheObjectNothing) {
    Fingers::Down(At(0));
    Heard();
    // A can no longer be picked but stays the pressed object.
    a_->GetComponent<Collider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(Heard(), "A.exit A.drag ");
    DestroyImmediate(a_);
    Fingers::Up();
    EXPECT_EQ(Heard(), "");
}

TEST_F(PointerTest, PickingFollowsMasksClipPlanesAndTheOrderOfCameras) {
    const Ref<SceneObject> front = AddTarget<BoxCollider2D>("Front", {0, 0, -2});
    EXPECT_EQ(Picked(0), "Front");
    front->layer = Layers::kIgnoreCasts;
    EXPECT_EQ(Picked(0), "A");
    // The camera stands at z = -10, so it now sees no further than z = -5, short of A.
    camera_->farClipPlane = 5;
    EXPECT_EQ(Picked(0), "");
    camera_->farClipPlane = 100;

    const Ref<Camera> overlay = AddCamera();
    overlay->depth = 1;
    // Clearing only depth lets a miss fall through to the camera below; the button wins although
    // it lies far behind A.
    overlay->clearMode = ClearMode::Depth;
    overlay->cullingMask = Layers::Bit(Layers::kUi);
    AddTarget("Button", {0, 0, 50})->layer = Layers::kUi;
    EXPECT_EQ(Picked(0), "Button");
    EXPECT_EQ(Picked(3), "B");
    overlay->clearMode = ClearMode::SolidColor;
    EXPECT_EQ(Picked(3), "");
}

TEST_F(PointerTest, FingersFindTheUncoveredPartOfAnObject) {
    const Ref<SceneObject> cover = AddTarget("Cover", {0.2f, 0, -2});
    Fingers::Tap(a_);
    EXPECT_NE(Heard().find("A.click"), std::string::npos);
    // Shifted by 0.2, the cover left an edge of A open; at twice the size it hides every searched
    // point.
    cover->transform->SetLocalScale({2, 2, 1});
    EXPECT_FALSE(Fingers::CanReach(a_));
}

}  // namespace
}  // namespace Engine
