/*
 * Checks two pieces behind the hint hand: the system that hides a hand which has followed its
 * letter out of view, and the service that makes the ghost copy of a letter. The first test places
 * several hands at chosen x positions, runs the system once and reads the flags it leaves. The
 * second builds a small letter hierarchy, asks for its copy and compares the pose after one step.
 */
#include <gmock/gmock.h>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tests/world_test.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/behaviours.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

class BoxesHintHandTest : public WorldTest {
protected:
    BoxesHintHandTest() {
        GameEntity* screen = game.CreateEntity();
        // The screen entity gives the system its width: half of 2000 plus the margin of 100 puts
        // the limit at 1100 on either side.
        screen->isScreen(true);
        screen->AddScreenSize({2000, 1000});
    }

    /// A hand on its way to a silhouette, standing at `x`.
    GameEntity* AddHand(float x) {
        GameEntity* hand = game.CreateEntity();
        hand->AddHandHelperBehaviour(SceneObject::Create("Hand")->AddComponent<HandHelperBehaviour>());
        hand->AddCurrentMemberTarget(target);
        hand->AddPosition({x, 0, 0});
        return hand;
    }

    static bool Hiding(const GameEntity* hand) {
        // Hiding is a set of four flags that must agree: a hand with both alpha flags set would
        // not count as hiding.
        return hand->isHHNeedToHide() && hand->isAlphaMin() && !hand->isAlphaMax() && hand->isUseQuickAnimationOfHH();
    }

    // All hands share this one target. It is made before the constructor body runs, so AddHand can
    // use it at any time.
    Ref<IHandHelperTarget> target = SceneObject::Create("Silhouette")->AddComponent<HandHelperTarget>();
};

TEST_F(BoxesHintHandTest, TheHandFadesQuicklyOnlyOnceItHasFollowedItsLetterPastEitherEdge) {
    // The view is 2000 wide about the middle, so its edges lie at -1000 and 1000; the hand goes 100 beyond first.
    struct Case {
        float x;
        bool hides;
    };
    // The limit itself does not hide: 1100 stays and 1101 goes, the same on both sides.
    const Case cases[] = {{0, false}, {1100, false}, {-1100, false}, {1101, true}, {-1101, true}, {1500, true}};
    std::vector<GameEntity*> hands;
    for (const Case& c : cases) {
        hands.push_back(AddHand(c.x));
        // Starts every hand as shown, so that a hidden one has to lose this flag and an untouched
        // one has to keep it.
        hands.back()->isAlphaMax(true);
    }
    // At 3000 both of these hands are far past the limit, so position alone would hide them.
    GameEntity* leaving = AddHand(3000);
    leaving->isDestroyProcess(true);
    GameEntity* lost = AddHand(3000);
    lost->ReplaceCurrentMemberTarget(Ref<IHandHelperTarget>());

    ReactionForOutOfScreenTargetActionSystem(game).Execute();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Hiding(hands[i]), cases[i].hides) << "at x = " << cases[i].x;
        if (!cases[i].hides) EXPECT_TRUE(hands[i]->isAlphaMax()) << "at x = " << cases[i].x;
    }
    EXPECT_FALSE(leaving->isHHNeedToHide()) << "a hand that is going anyway is left alone";
    EXPECT_FALSE(lost->isHHNeedToHide()) << "a hand without a target is left alone";
}

TEST_F(BoxesHintHandTest, TheGhostIsAFaintUprightCopyOfTheLetterAsItStandsWhateverItsRig) {
    // A letter of this game: its visual root holds its meshes, with no arm solvers to quieten.
    AddMainCamera(500);
    const Ref<SceneObject> letter = SceneObject::Create("Letter");
    letter->transform->SetPosition({100, 0, 0});
    const Ref<SceneObject> visual = SceneObject::Create("Visual", letter->transform);
    const Ref<SceneObject> meshes = SceneObject::Create("MESHES_FINAL", visual->transform);
    const Ref<SceneObject> body = SceneObject::Create("BODY", meshes->transform);
    AddShape({80, 120}, {}, body->transform);
    // The tilt and the doubled size sit on the letter's own root, and the copy's root must carry
    // the same values.
    letter->transform->SetEulerAngles({0, 0, 20});
    letter->transform->SetLocalScale({2, 2, 1});
    const Ref<HandHelperMember> member = letter->AddComponent<HandHelperMember>();

    HelperInitService init;
    const auto [picture, material] = init.ReturnPreparedCopyOfMember(member);
    Step();
    // The copy starts fully transparent, so it does not show at this point.
    EXPECT_EQ(material->GetColor().a, 0);
    EXPECT_THAT(picture->transform->EulerAngles(), IsNear(Vector3(0, 0, 20)));
    EXPECT_THAT(picture->transform->LocalScale(), IsNear(Vector3(2, 2, 1)));
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
