/*
 * Checks the lookups that the generated contexts offer for the shared components: primary indices
 * that find one entity, indices that find a set, unique flags and plain flags. The entities are
 * made by hand with just the components a lookup needs. The same kinds of access are tried on the
 * game, levels, background and cutscene contexts, which keep their entities apart.
 */
#include <gmock/gmock.h>

#include "app/world/tests/world_test.h"
#include "contexts/background.h"
#include "contexts/cutscene.h"
#include "contexts/levels.h"
#include "games/shared/components.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

// The references lead to the shared contexts, so a test works on the same objects that the systems
// would use.
class ComponentsTest : public WorldTest {
protected:
    LevelsContext& levels = Contexts::sharedInstance().levels;
    BackgroundContext& background = Contexts::sharedInstance().background;
    CutsceneContext& cutscene = Contexts::sharedInstance().cutscene;
};

TEST_F(ComponentsTest, TheIndicesFindLettersSilhouettesCabinsAndLevels) {
    GameEntity* letter = game.CreateEntity();
    letter->AddLetterId(7);
    // Link 0 stands for no cabin but is indexed like any other value, so letters outside a cabin
    // can be asked for as a group.
    letter->AddCabinLink(0);
    letter->AddLevelLink(2);
    letter->AddName("A");
    // A second entity with another link makes sure that the lookup by 0 filters and does not
    // return all linked entities.
    GameEntity* riding = game.CreateEntity();
    riding->AddCabinLink(42);
    EXPECT_EQ(game.GetEntityWithLetterId(7), letter);
    EXPECT_EQ(game.GetEntitiesWithCabinLink(0).GetEntities(), std::vector<GameEntity*>{letter}) << "in no cabin";
    EXPECT_EQ(game.GetEntitiesWithLevelLink(2).GetEntities().size(), 1u);
    EXPECT_EQ(game.GetEntitiesWithName("A").GetEntities().size(), 1u);
    // Letter id 7 is taken by the first letter, so adding it to another entity throws instead of
    // replacing the holder.
    EXPECT_ANY_THROW(game.CreateEntity()->AddLetterId(7)) << "a primary index holds one entity a key";

    GameEntity* station = game.CreateEntity();
    station->AddFireworkId(0);
    EXPECT_EQ(game.GetEntityWithFireworkId(0), station);
    // A key that nobody holds gives null and not an error, so callers can test the result.
    EXPECT_FALSE(game.GetEntityWithFireworkId(1)) << "a level without a station";

    GameEntity* shaft = game.CreateEntity();
    shaft->AddElevatorId(3);
    GameEntity* cabin = game.CreateEntity();
    cabin->AddCabinId(11);
    cabin->AddElevatorLink(3);
    // Here 0 means a cabin without a letter, and such cabins are found by that value too.
    cabin->AddLetterLink(0);
    EXPECT_EQ(game.GetEntityWithElevatorId(3), shaft);
    EXPECT_EQ(game.GetEntityWithCabinId(11), cabin);
    EXPECT_EQ(game.GetEntitiesWithElevatorLink(3).GetEntities().size(), 1u);
    EXPECT_EQ(game.GetEntitiesWithLetterLink(0).GetEntities(), std::vector<GameEntity*>{cabin});

    LevelsEntity* level = levels.CreateEntity();
    level->AddLevelId(1);
    EXPECT_EQ(levels.GetEntityWithLevelId(1), level);
    EXPECT_FALSE(levels.GetEntityWithLevelId(9));

    BackgroundEntity* planet = background.CreateEntity();
    planet->AddSpaceItemLayer(2);
    planet->AddPosition({1, 2, 3});
    EXPECT_EQ(background.GetEntitiesWithSpaceItemLayer(2).GetEntities().size(), 1u);
    // The position was given to a background entity. The cutscene context has an index for the
    // same component but finds nothing under the equal value.
    EXPECT_EQ(cutscene.GetEntitiesWithPosition({1, 2, 3}).GetEntities().size(), 0u) << "each context keeps its own";
}

TEST_F(ComponentsTest, UniqueFlagsFindTheirHolderAndTakeItAwayWhole) {
    GameEntity* pool = game.CreateEntity();
    pool->isLettersPool(true);
    pool->AddName("held");
    EXPECT_EQ(game.lettersPoolEntity(), pool);
    // Clearing a unique flag on the context destroys the entity that holds it, with its other
    // components; the name is there to show this. Clear such a flag only when the holder may go.
    game.isLettersPool(false);
    EXPECT_TRUE(game.GetEntitiesWithName("held").GetEntities().empty()) << "the whole entity goes";

    // Setting the flag on the context makes the entity that carries it.
    game.isLevelInit(true);
    EXPECT_TRUE(game.levelInitEntity());
    game.isTileTextureMover(true);
    EXPECT_TRUE(game.tileTextureMoverEntity());
    EXPECT_FALSE(game.cutsceneBeforeGameEntityEntity()) << "nothing makes the intro's entity";

    // Setting the flag on two entities is accepted. The error comes later, when the single holder
    // is asked for.
    game.CreateEntity()->isLastLetterInRoundDance(true);
    game.CreateEntity()->isLastLetterInRoundDance(true);
    EXPECT_ANY_THROW(game.lastLetterInRoundDanceEntity()) << "two tails are an error";

    cutscene.isFireworksMainCamera(true);
    EXPECT_TRUE(cutscene.fireworksMainCameraEntity());
    background.isBackgroundSettings(true);
    EXPECT_TRUE(background.backgroundSettingsEntity());

    // An empty reference still counts as a set pool, so the second Set throws although no object
    // was stored. Replace is the call that may follow a Set.
    game.SetObjectsPool(Ref<SceneObject>());
    EXPECT_ANY_THROW(game.SetObjectsPool(Ref<SceneObject>())) << "a second pool";
    game.ReplaceObjectsPool(SceneObject::Create("ObjectsPool"));
    EXPECT_TRUE(game.hasObjectsPool());
    game.RemoveObjectsPool();
    EXPECT_FALSE(game.objectsPoolEntity());
}

TEST_F(ComponentsTest, FlagsWithTheirOwnPrefixAndTheLevelsFlow) {
    GameEntity* shaft = game.CreateEntity();
    // Getter and setter share the name and differ by the argument. Clearing a flag that was not
    // set is allowed.
    shaft->hasCabins(false);
    EXPECT_FALSE(shaft->hasCabins());
    shaft->isElevatorUnderTap(true);
    // Setting a flag again changes nothing and does not throw, unlike adding a value component
    // under a taken key.
    shaft->isElevatorUnderTap(true);
    EXPECT_TRUE(shaft->isElevatorUnderTap());
    shaft->hasFinishRead(true);
    EXPECT_TRUE(shaft->hasFinishRead());
    shaft->AddElevatorSpeed(2);
    // Replace works on the value that Add put there, and after Remove the entity no longer has the
    // component.
    shaft->ReplaceElevatorSpeed(3);
    EXPECT_EQ(shaft->elevatorSpeed().value, 3);
    shaft->RemoveElevatorSpeed();
    EXPECT_FALSE(shaft->hasElevatorSpeed());

    LevelsEntity* level = levels.CreateEntity();
    level->AddElevatorLevelPosition({0, 100}, 300);
    level->isCurrentLevel(true);
    level->isCurrentLevel(true);
    EXPECT_EQ(levels.currentLevelEntity(), level);
    level->isDontAnimateButtons(true);
    level->isFinishedCutscene(true);
    level->isReadyToEnd(true);
    EXPECT_TRUE(level->isDontAnimateButtons() && level->isFinishedCutscene() && level->isReadyToEnd());
    // Flags that were not set read as false, so the three set above did not touch their
    // neighbours.
    EXPECT_FALSE(level->isFinishedFireworks() || level->isStartFinalLetterAnimation());
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
