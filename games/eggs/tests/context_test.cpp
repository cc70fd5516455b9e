/*
 * Pins down two things the eggs game's code relies on: the numbering of its components, and the
 * behaviour of unique components in its context. The tests work on the shared context, which the
 * fixture empties after each of them.
 */
#include <gmock/gmock.h>

#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "contexts/eggs_game.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

class EggsContextTest : public EngineTest {
protected:
    // The context outlives a test, so entities left in it would upset the next test's counts and
    // unique holders.
    ~EggsContextTest() override { Contexts::sharedInstance().Reset(); }

    EggsGameContext& game = Contexts::sharedInstance().eggsGame;
};

// Samples the first index, the last and a few between, so a component inserted or moved shifts at
// least one of them.
TEST_F(EggsContextTest, TheComponentsStandInTheTablesOrder) {
    EXPECT_EQ(EggsGameComponentsLookup::TotalComponents, 154);
    EXPECT_EQ(EggsGameComponentsLookup::AlphaMax, 0);
    EXPECT_EQ(EggsGameComponentsLookup::Position, 45);
    EXPECT_EQ(EggsGameComponentsLookup::isAutoResetParameter, 101);
    EXPECT_EQ(EggsGameComponentsLookup::WayPointLink, 153);
    EXPECT_STREQ(EggsGameComponentsLookup::componentNames[EggsGameComponentsLookup::Egg], "Egg");
}

TEST_F(EggsContextTest, AUniqueFlagHasOneHolderAndTheSettingsCanBeSetOnlyOnce) {
    game.isHand(true);
    game.isHand(true);
    game.isGyroInput(true);
    // One entity for the hand, though it was set twice, and one for the gyro input.
    EXPECT_EQ(game.Count(), 2);
    const Ref<EggsGameEntity> hand = game.handEntity();
    hand->AddInteracted(3);
    game.isHand(false);
    EXPECT_FALSE(hand) << "the holder goes with all that it carried";

    game.ReplaceEggsLevelSettings({.handName = "Hand"});
    EXPECT_EQ(game.eggsLevelSettingsEntity()->eggsLevelSettings().handName, "Hand");
    // Replace accepts settings that already exist, while Set insists on there being none.
    EXPECT_THAT([&] { game.SetEggsLevelSettings({}); },
                ThrowsMessage<EntityError>(
                    testing::StartsWith("Could not set EggsLevelSettings!\nEggsGame already has an entity with "
                                        "ECS.Vantorin.Components.EggsLevelSettings!")));
    EggsGameEntity* request = game.CreateEntity();
    request->isisAutoResetParameter(true);
    EXPECT_TRUE(request->isisAutoResetParameter());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eggs
