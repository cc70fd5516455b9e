#include <gtest/gtest.h>

#include "app/world/contexts/contexts.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "games/running/bootstrap.h"
#include "games/running/services.h"
#include "games/running/systems.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using Vantorin::LLSwipeDirection;
using Vantorin::ObstacleType;
using Vantorin::PlayerStatus;

/// A player of one letter running in the middle lane, with free lanes above and below it.
struct PlayerMovesTest : EngineTest {
    PlayerMovesTest() {
        DashvaleBootstrap::AddGameSettings(Game());
        const Ref<SceneObject> unit = SceneObject::Create("c");
        unit->transform->SetPosition({-1500, LaneY(Game().dashvaleGameSettings(), 1), PlayerZ(1)});
        const Ref<SceneObject> letter = SceneObject::Create("LETTER_C_CONTROL", unit->transform);
        letter->AddComponent<BoxCollider>()->size = {200, 300, 10};
        E* player = Game().CreateEntity();
        player->isPlayer(true);
        player->AddStatus(PlayerStatus::Running);
        player->AddCurrentPath(1);
        player->AddOnlyTransform(unit->transform);
    }
    ~PlayerMovesTest() override { Game().Reset(); }

    using E = DashvaleGameEntity;
    static DashvaleGameContext& Game() { return Contexts::sharedInstance().dashvaleGame; }

    /// The player runs into something this frame, while the child flicks up.
    static void MeetWhileFlicking(ObstacleType type) {
        Game().isNeedHandleMeetObstacle(true);
        Game().CreateEntity()->AddMeetObstacle(type);
        Game().CreateEntity()->AddSwipe(LLSwipeDirection::Up);
    }

    JumpService jump{Game()};
    Dashvale_PlayerMoveLogicFeature moves{Game(), jump};
};

// A flick in the very frame in which the player meets a stone, a gap or the word's second part changes no lane: the
// stop is handled first, and above all the final's road must not start again under the show.
TEST_F(PlayerMovesTest, AFlickInTheFrameOfAMeetingChangesNoLaneAndLeavesTheRoadStanding) {
    for (const ObstacleType type : {ObstacleType::WordUnit, ObstacleType::Stone, ObstacleType::Abyss}) {
        SCOPED_TRACE(static_cast<int>(type));
        Game().playerEntity()->ReplaceStatus(PlayerStatus::Running);
        MeetWhileFlicking(type);
        moves.Execute();
        EXPECT_TRUE(Game().isNeedStopPlayer());
        EXPECT_TRUE(Game().isNeedStopRoad());
        EXPECT_FALSE(Game().isNeedApproveLetterPathChanging());
        EXPECT_FALSE(Game().hasLetterPathChangingDirection());
        EXPECT_EQ(Game().isLockInput(), type == ObstacleType::WordUnit);
        for (E* entity : Game().GetEntities()) {
            if (!entity->isPlayer() && !entity->hasDashvaleGameSettings()) entity->Destroy();
        }
        Game().isLockInput(false);
    }
}

// Once stopped at a stone, a later flick does hop a free lane and sets the road running again.
TEST_F(PlayerMovesTest, AFlickAfterAStopHopsTheLaneAndStartsTheRoad) {
    MeetWhileFlicking(ObstacleType::Stone);
    Game().swipeEntity()->Destroy();
    moves.Execute();
    ASSERT_TRUE(Game().isNeedStopRoad());
    Game().isNeedStopPlayer(false);
    Game().playerEntity()->ReplaceStatus(PlayerStatus::Staying);
    Game().CreateEntity()->AddSwipe(LLSwipeDirection::Up);
    moves.Execute();
    EXPECT_TRUE(Game().isNeedApproveLetterPathChanging());
    ASSERT_TRUE(Game().hasLetterPathChangingDirection());
    EXPECT_EQ(Game().letterPathChangingDirection().value, LLSwipeDirection::Up);
    EXPECT_FALSE(Game().isNeedStopRoad());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Dashvale
