/*
 * Plays fingers over draggable members and checks where they end up, how large they are and which
 * target they are bound to. The fixture puts tap, drag, scale and transform features over one game
 * context, and its helpers build members and targets whose pair numbers decide who may join whom.
 * A test presses, slides and releases in world coordinates, and the steps in between let the
 * features carry that input over to the entities and their scene objects.
 */
#include "app/world/features/drag_and_drop_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/scale_features.h"
#include "app/world/tests/world_test.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kReach = 100;

struct DragTest : WorldTest {
    DragTest() {
        AddMainCamera(768);
        systems.Add<InputTapFeature>(game);
        systems.Add<DragAndDropFeature>(game);
        systems.Add<ScaleTappedFeature>(game, 1.15f, 150.f);
        systems.Add<ScaleLerpFeature>(game);
        systems.Add<TransformFeature>(game);
        Step();
    }

    // The default dwell of 60 seconds outlasts the tests, so a member attaches by time just where
    // a test passes a shorter one.
    template <class Dragger = DragAndDropBehaviour>
    GameEntity* AddMember(int pair, Vector3 position, float dwell = 60) {
        GameEntity* member = AddThing(position);
        const Ref<Transform> object = ObjectOf(member);
        object->AddComponent<BoxCollider>()->size = {80, 80, 1};
        member->AddScale(Vector3::One());
        member->AddInputTapHandler(object->AddComponent<InputTapHandlerBehaviour>());
        member->AddDragAndDropBehaviour(object->AddComponent<Dragger>());
        member->isDragAndDrop(true);
        member->AddDragAndDropMember(pair);
        member->AddDragAndDropAttachmentDistance(kReach);
        member->AddDragAndDropTime(dwell);
        return member;
    }
    GameEntity* AddTarget(int pair, Vector3 position) {
        GameEntity* target = AddThing(position);
        target->AddDragAndDropTarget(pair);
        return target;
    }

    static void Press(Vector2 world) { Fingers::Down(Fingers::ScreenPoint(world)); }
    static void SlideTo(Vector2 world) {
        Fingers::Slide(Fingers::ScreenPoint(world), 0.05f);
        Step(2);
    }
    // Zero stands for unattached; a member and its target share one number, so equal nonzero
    // values show who joined whom.
    static int AttachmentOf(const GameEntity* entity) {
        return entity->hasDragAndDropAttached() ? entity->dragAndDropAttached().value : 0;
    }
};

TEST_F(DragTest, APressedMemberGrowsFollowsAndShrinksBackWhereItWasDropped) {
    const GameEntity* member = AddMember(1, {0, 0, 5});
    const GameEntity* foreign = AddTarget(2, {300, 0});
    Press({20, 0});
    // Pressed 20 to the right of its centre, the member keeps that offset: the finger goes to
    // {320, 10}, the member to {300, 10}, and its depth of 5 is untouched.
    SlideTo({320, 10});
    StepSeconds(0.5f);
    EXPECT_THAT(ObjectOf(member)->Position(), IsNear(Vector3(300, 10, 5)));
    EXPECT_THAT(ObjectOf(member)->LocalScale(), IsNear(Vector3::One() * 1.15f));

    Fingers::Up();
    StepSeconds(0.5f);
    EXPECT_THAT(ObjectOf(member)->LocalScale(), IsNear(Vector3::One()));
    EXPECT_FALSE(member->isTapped() || member->isEnlarged() || member->isLerpScale() || member->hasScaleSpeed());
    EXPECT_EQ(AttachmentOf(member) + AttachmentOf(foreign), 0);
}

TEST_F(DragTest, ANewPressDoesNotRepeatTheLastStepOfAFling) {
    const GameEntity* member = AddMember(1, {});
    Step();
    Fingers::Drag(Fingers::ScreenPoint(Vector3()), Fingers::ScreenPoint(Vector3(300, 0)), 0.1f);
    const Vector3 dropped = ObjectOf(member)->Position();
    Press(dropped.XY());
    Step(2);
    EXPECT_TRUE(member->isTapped());
    EXPECT_EQ(ObjectOf(member)->Position(), dropped);
}

TEST_F(DragTest, OnReleaseEachMemberTakesTheNearestFreeTargetOfItsPair) {
    GameEntity* first = AddMember(1, {-400, 0}, 0);
    // Holds back attachment by time: with a dwell of 0 the member still stays free until the
    // finger lifts.
    first->isDragAndDropAttachmentWithUnTap(true);
    first->AddDragAndDropShiftPositionWhenAttached({0, 50, 0});
    const GameEntity* second = AddMember(1, {-400, 300});
    const GameEntity* far = AddTarget(1, {260, 0, -900});
    const GameEntity* near = AddTarget(1, {220, 0, 900});

    Press({-400, 0});
    SlideTo({200, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(AttachmentOf(first), 0);
    Fingers::Up();
    Step(2);
    // The shift of 50 is added to the drop point {200, 0}; the member is not drawn to the target's
    // x of 220.
    EXPECT_THAT(ObjectOf(first)->Position(), IsNear(Vector3(200, 50)));
    EXPECT_GT(ObjectOf(first)->LocalScale().x, 1.1f) << "an attached member stays grown";

    Press({-400, 300});
    // The nearer target, 20 away, is taken by now, so the second member gets the one 60 away,
    // still inside the reach of 100.
    SlideTo({200, 0});
    Fingers::Up();
    EXPECT_THAT((std::array{AttachmentOf(first), AttachmentOf(near), AttachmentOf(second), AttachmentOf(far)}),
                testing::ElementsAre(1, 1, 2, 2));
}

TEST_F(DragTest, AHeldMemberAttachesAfterItsTimeWithinReachAndThenStays) {
    const GameEntity* member = AddMember(1, {}, 0.5f);
    AddTarget(1, {400, 0});
    Press({});
    StepSeconds(1);
    SlideTo({350, 0});
    StepSeconds(0.4f);
    EXPECT_EQ(AttachmentOf(member), 0);
    StepSeconds(0.15f);
    EXPECT_EQ(AttachmentOf(member), 1);

    SlideTo({0, 0});
    EXPECT_THAT(ObjectOf(member)->Position(), IsNear(Vector3(350, 0)));
}

TEST_F(DragTest, AStickyMemberClosesInOnTheFinger) {
    const GameEntity* member = AddMember<DragAndDropClickStickyBehaviour>(1, {});
    Step();
    Press({10, 0});
    Step();
    // Each step closes 40% of the gap to the finger: 10 * 0.4 = 4, then 4 + 6 * 0.4 = 6.4.
    EXPECT_THAT(ObjectOf(member)->Position(), IsNear(Vector3(4, 0)));
    Step();
    EXPECT_THAT(ObjectOf(member)->Position(), IsNear(Vector3(6.4f, 0)));
}

}  // namespace
}  // namespace Zelk::Quorvane
