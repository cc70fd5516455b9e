/*
 * Checks the contexts that hold the games' entities: their tables of components, their unique
 * records, their lookups by key and how they are emptied between games. Most tests work on the
 * splash game's context, reached through the shared set of contexts. That set outlives a single
 * game, so several tests are about what may and may not survive a Reset. Entities are compared by
 * address, since a lookup or a group has to return the very entity that was created.
 */
#include "app/world/contexts/contexts.h"

#include <gmock/gmock.h>

#include "app/world/components/bathroom.h"
#include "app/world/components/boxes.h"
#include "app/world/components/dashvale.h"
#include "app/world/components/eggs.h"
#include "app/world/components/eraser.h"
#include "app/world/components/helper_hand.h"
#include "app/world/components/splash.h"
#include "app/world/contexts/cleanup_systems.h"
#include "contexts/dashvale_game.h"
#include "contexts/entity_interfaces.h"
#include "contexts/game.h"
#include "contexts/live_letters.h"
#include "contexts/splash_game.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using Vantorin::LLSwipeDirection;

static_assert(IPositionEntity<GameEntity> && IPositionEntity<SplashGameEntity>);
static_assert(!IPositionEntity<DashvaleGameEntity>, "the running game has a Position of its own");

// References into the shared contexts. The second is initialised from the first, so their order
// must stay.
struct ContextsTest : EngineTest {
    Contexts& contexts = Contexts::sharedInstance();
    SplashGameContext& splash = contexts.splashGame;
};

TEST_F(ContextsTest, EveryContextHasItsComponentsAndIndices) {
    std::vector<std::string> found;
    for (const ContextBase* context : contexts.allContexts()) {
        const auto components = context->Info().components;
        found.push_back(fmt::format("{} {} {} {}", context->ToString(), components.size(),
                                    std::ranges::count(components, true, &ComponentInfo::isFlag),
                                    context->EntityIndexNames().size()));
    }
    // Components, flags among them, indices.
    EXPECT_THAT(found,
                ElementsAre("Background 25 5 3", "BathroomGame 251 119 16", "BathyscapheGame 149 69 6",
                            "BoxesGame 61 33 6", "Cutscene 12 3 1", "EggsGame 154 77 10", "EraserGame 138 53 8",
                            "Game 670 370 19", "HelperHandContext 39 23 0", "Levels 31 17 1", "LiveLetters 148 69 13",
                            "SpaceGame 91 64 0", "SplashGame 249 101 22", "DashvaleGame 65 40 6"));
    // The numbers are places in the component table: 248 is the last of the 249 that SplashGame
    // has. Adding a component shifts those behind it, and the counts above with them.
    EXPECT_EQ(SplashGameComponentsLookup::HoseOwner, 69);
    EXPECT_EQ(SplashGameComponentsLookup::Timeout, 248);
    EXPECT_EQ(LiveLettersComponentsLookup::isAutoResetParameter, 89);
    EXPECT_STREQ(SplashGameComponentsLookup::componentNames[19], "AudioSource");
}

TEST_F(ContextsTest, AUniqueRecordHasOneHolder) {
    // With no holder yet, this creates one. Set refuses while a holder exists, whereas the later
    // Replace changes the value on the same entity.
    splash.ReplaceSwipe(LLSwipeDirection::Left);
    const SplashGameEntity* holder = splash.swipeEntity();
    EXPECT_THAT([&] { splash.SetSwipe(LLSwipeDirection::Up); },
                ThrowsMessage<EntityError>(
                    StrEq("Could not set Swipe!\n"
                          "SplashGame already has an entity with ECS.Vantorin.Components.SwipeComponent!\n"
                          "You should check if the context already has a swipeEntity before setting it or use "
                          "context.ReplaceSwipe().")));
    splash.ReplaceSwipe(LLSwipeDirection::Down);
    EXPECT_THAT(splash.GetEntities(), ElementsAre(holder));
    EXPECT_EQ(splash.swipe().value, LLSwipeDirection::Down);

    splash.RemoveSwipe();
    // Removing the record destroys its holder too, instead of leaving an empty entity behind.
    // Reading the record after that throws.
    EXPECT_EQ(splash.Count(), 0);
    EXPECT_THROW(splash.swipe(), EntityError);
}

TEST_F(ContextsTest, ClearingAUniqueFlagOnTheContextDestroysItsHolder) {
    splash.isHose(true);
    // Setting the flag again must not create a second holder; the count of 0 at the end would show
    // one left over.
    splash.isHose(true);
    const Ref<SplashGameEntity> hose = splash.hoseEntity();
    // A further component does not keep the entity alive once the flag is cleared.
    hose->AddPosition({1, 2, 3});
    splash.isHose(false);
    EXPECT_FALSE(hose);
    EXPECT_EQ(splash.Count(), 0);
}

TEST_F(ContextsTest, LookUpsTakeEveryKindOfKey) {
    const auto first = SceneObject::Create()->transform;
    const auto second = SceneObject::Create()->transform;
    SplashGameEntity* entity = splash.CreateEntity();
    entity->AddTransform(first);
    entity->AddSprayPointId(4);
    entity->AddMovingRow(Vantorin::MoveRow::Down);
    entity->AddPosition({1, 2, 3});

    EXPECT_EQ(splash.GetEntityWithTransform(first), entity);
    // A key that nobody holds gives null and not an error.
    EXPECT_EQ(splash.GetEntityWithTransform(second), nullptr);
    EXPECT_EQ(ContextsExtensions::GetEntityWithSprayPointId(splash, 4), entity);
    EXPECT_EQ(splash.GetEntitiesWithMovingRow(Vantorin::MoveRow::Down).First(), entity);
    EXPECT_EQ(splash.GetEntitiesWithPosition({1, 2, 3}).First(), entity);
    // A transform stands for one entity only, so a second entity with the same one is refused. Row
    // and position can be shared, and their lookups return sets.
    EXPECT_THROW(splash.CreateEntity()->AddTransform(first), EntityError);
}

TEST_F(ContextsTest, ASettingsRecordStaysWhereItIs) {
    splash.isSettings(true);
    splash.settingsEntity()->AddSplashLevelSettings({.lettersCount = 3});
    const auto& settings = splash.settingsEntity()->splashLevelSettings();
    // A hundred more records of the same type would make a growing array move its contents; the
    // reference taken above has to keep its address and value.
    for (int count = 0; count < 100; ++count) splash.CreateEntity()->AddSplashLevelSettings({});

    EXPECT_EQ(&settings, &splash.settingsEntity()->splashLevelSettings());
    EXPECT_EQ(settings.lettersCount, 3);
}

TEST_F(ContextsTest, AGameCanBePlayedAgainAfterAnother) {
    // Fetched once, before the rounds, so the group itself has to stay usable after each Reset.
    const auto wayPoints = splash.GetGroup(SplashGameMatcher::WayPointId);
    for (int round = 0; round < 3; ++round) {
        SplashGameEntity* point = splash.CreateEntity();
        point->AddWayPointId(1);
        point->AddPosition({});
        // Changes the value in place and not through Replace, so the index still has the entity
        // under its old key. Reset must clear that entry as well, which the lookup by the old
        // position checks.
        point->position().value.x = 5;
        // The numbering of entities starts again at 0 in each round.
        EXPECT_EQ(point->creationIndex(), 0);
        EXPECT_THAT(wayPoints.GetEntities(), ElementsAre(point));
        contexts.Reset();
        LoadScene("Other");

        EXPECT_TRUE(splash.GetEntitiesWithPosition({}).IsEmpty());
        // The same component in another context must not show up in the splash game's group in the
        // next round.
        contexts.liveLetters.CreateEntity()->AddWayPointId(1);
        contexts.Reset();
        LoadScene("Splash");
    }
}

TEST_F(ContextsTest, AForgottenCollectorDoesNotKeepLaterContextsFull) {
    // The collector keeps hold of the entity it gathers, so the game context cannot be emptied
    // while it lives and Reset throws. The splash context must be emptied all the same.
    const Collector<GameEntity> collector(contexts.game, GameMatcher::Screen.Added());
    contexts.game.isScreen(true);
    splash.isHose(true);
    EXPECT_THROW(contexts.Reset(), EntityError);
    EXPECT_EQ(splash.Count(), 0);
}

TEST_F(ContextsTest, TheCleanupFeatureDestroysFlaggedEntities) {
    SplashGameCleanupSystems systems(contexts);
    splash.CreateEntity()->isDestroyed(true);
    const SplashGameEntity* kept = splash.CreateEntity();
    // Destruction happens here and not when the flag is set; the entity without the flag stays.
    systems.Cleanup();
    EXPECT_THAT(splash.GetEntities(), ElementsAre(kept));
}

}  // namespace
}  // namespace Zelk::Quorvane
