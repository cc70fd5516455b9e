/*
 * Checks the parts of the hint hand: where a member and a target say their centre is, how pair
 * numbers are given out, and what the helper services return. The geometry is worked out by hand
 * from two simple shapes, and the interface references are checked again after their object is
 * destroyed.
 */
#include <gmock/gmock.h>

#include "app/world/tests/world_test.h"
#include "engine/render/material.h"
#include "games/shared/bubbles_hand.h"
#include "games/shared/module.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

class BubblesHandTest : public WorldTest {
protected:
    // The components of the shared games module are registered on top of what WorldTest sets up.
    BubblesHandTest() { GameSources::OmbrastResources::RegisterTypes(); }
};

TEST_F(BubblesHandTest, TheMemberShowsTheMiddleOfItsFirstChildAndTheTargetItsOwnPivot) {
    const Ref<SceneObject> letter = SceneObject::Create("A");
    letter->transform->SetPosition({100, 50, -5});
    // This shape becomes the first child, the body the member measures. Its centre is at (110,
    // 80), so it covers x from 70 to 150 and y from 20 to 140.
    AddShape({80, 120}, {10, 30, 0}, letter->transform);
    // With a part up to the right, the body's box runs from (70, 20) to (230, 200).
    AddShape({40, 40}, {100, 100, 0}, letter->transform->GetChild(0));
    const Ref<HandHelperMember> member = letter->AddComponent<HandHelperMember>();
    const Ref<HandHelperTarget> target = letter->AddComponent<HandHelperTarget>();

    EXPECT_EQ(member->GetTransform(), letter->transform->GetChild(0));
    const Vector3 centre = member->GetCenterPosition();
    // The middle of the box from (70, 20) to (230, 200) is (150, 110). The child's pivot at (110,
    // 80) less that middle gives the shift (-40, -30).
    EXPECT_THAT(centre, IsNear(Vector3(150, 110, -5)));
    EXPECT_THAT(member->GetShiftToCenter(), IsNear(Vector3(-40, -30, 0)));
    EXPECT_THAT(target->GetCenterPosition(), IsNear(Vector3(100, 50, -5)));
    EXPECT_THAT(target->GetShiftToCenter(), IsNear(Vector3()));
    // The centre follows the body as it moves.
    letter->transform->SetPosition({0, 0, -5});
    EXPECT_THAT(member->GetCenterPosition(), IsNear(centre - Vector3(100, 50, 0)));

    // References held by interface stay usable after the object is gone, and Exists is how their
    // holder learns of it.
    const Ref<IHandHelperMember> heldMember = member;
    const Ref<IHandHelperTarget> heldTarget = target;
    Destroy(letter);
    Step();
    EXPECT_FALSE(heldMember->Exists());
    EXPECT_FALSE(heldTarget->Exists());
}

TEST_F(BubblesHandTest, PairNumbersGrowAndTheCopyOfAMemberIsAlwaysANewEmptyObject) {
    // The counter is shared, and other code may have moved it already, so the test compares two
    // calls instead of expecting a fixed start.
    const int first = EntityIntIdGenerator::id();
    EXPECT_EQ(EntityIntIdGenerator::id(), first + 1);

    HelperInitService init;
    // An empty member is enough to get a copy, and the two calls must share neither object nor
    // material.
    const auto [copy, material] = init.ReturnPreparedCopyOfMember({});
    const auto [again, otherMaterial] = init.ReturnPreparedCopyOfMember({});
    ASSERT_TRUE(copy && again);
    EXPECT_NE(copy, again);
    EXPECT_NE(material, otherMaterial);
    EXPECT_EQ(copy->transform->ChildCount(), 0);

    const HelperParamsService params;
    EXPECT_EQ(params.firstSleepScreenTime(), 2);
    EXPECT_EQ(params.sleepScreenTime(), 6);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bubbles
