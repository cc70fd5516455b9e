/*
 * Checks when a hint hand that has gone off the screen is told to hide. The fixture supplies the
 * screen size and one target shared by the hands; the test places hands at chosen x positions,
 * runs the system once and compares the flags left on each.
 */
#include <gmock/gmock.h>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tests/world_test.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/systems.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

class BoxesSystemsTest : public WorldTest {
protected:
    BoxesSystemsTest() {
        GameEntity* screen = game.CreateEntity();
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

    // All four flags have to agree, so a half-done change does not count as hiding.
    static bool Hiding(const GameEntity* hand) {
        return hand->isHHNeedToHide() && hand->isAlphaMin() && !hand->isAlphaMax() && hand->isUseQuickAnimationOfHH();
    }

    Ref<IHandHelperTarget> target = SceneObject::Create("Silhouette")->AddComponent<HandHelperTarget>();
};

TEST_F(BoxesSystemsTest, TheHandFadesQuicklyOnlyOnceItHasFollowedItsLetterPastEitherEdge) {
    // The view is 2000 wide about the middle, so its edges lie at -1000 and 1000; the hand goes 100 beyond first.
    struct Case {
        float x;
        bool hides;
    };
    // The limit itself still counts as inside: 1000 + 100 = 1100 stays and 1101 hides, with the
    // same on the left.
    const Case cases[] = {{0, false}, {1100, false}, {-1100, false}, {1101, true}, {-1101, true}, {1500, true}};
    std::vector<GameEntity*> hands;
    for (const Case& c : cases) {
        hands.push_back(AddHand(c.x));
        // Set beforehand so that Hiding passes only if the system clears it.
        hands.back()->isAlphaMax(true);
    }
    // Far past the limit, so only the flag below can keep this hand from hiding.
    GameEntity* leaving = AddHand(3000);
    leaving->isDestroyProcess(true);
    GameEntity* lost = AddHand(3000);
    // The component stays on the hand but holds an empty reference.
    lost->ReplaceCurrentMemberTarget(Ref<IHandHelperTarget>());

    ReactionForOutOfScreenTargetActionSystem(game).Execute();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Hiding(hands[i]), cases[i].hides) << "at x = " << cases[i].x;
        if (!cases[i].hides) EXPECT_TRUE(hands[i]->isAlphaMax()) << "at x = " << cases[i].x;
    }
    EXPECT_FALSE(leaving->isHHNeedToHide()) << "a hand that is going anyway is left alone";
    EXPECT_FALSE(lost->isHHNeedToHide()) << "a hand without a target is left alone";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
