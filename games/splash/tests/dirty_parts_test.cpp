/*
 * Tests how patches are spawned on letters, replaced when a letter is full, reused through the
 * pool and counted when deciding that a letter is clean. The fixture joins a real pool and factory
 * to the shared game context and the game's own level settings. Tests spawn through the helper,
 * then read patches back by the letter they target; patches are returned by handing the object to
 * the pool and destroying the entity.
 */
#include <gmock/gmock.h>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "games/splash/dirty_parts.h"
#include "games/splash/features/cleaning.h"
#include "games/splash/settings.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

/// A letter with its patch container, a puddle to take colours from and a pool that starts empty.
class DirtyPartsTest : public EngineTest {
protected:
    DirtyPartsTest() {
        SplashGameEntity* settings = game.CreateEntity();
        settings->isSettings(true);
        // The settings are added before anything is spawned, since Spawn reads them from the
        // settings entity.
        AddLevelSettings(*settings);
        AddOtherSettings(*settings);
        mud = SceneObject::Create("MUD");
        mud->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>());
        // The template itself is switched off, so a patch that turns out active was switched on
        // when it was spawned.
        mud->SetActive(false);
        // With an initial size of 0 the first spawn has to make a copy.
        pool = std::make_unique<DirtyPartsPool>(mud, 0);
        factory = std::make_unique<DirtyPartsFactory>(*pool, game);
        letter = Letter("A");
        SplashGameEntity* puddle = game.CreateEntity();
        puddle->isPuddle(true);
        auto brown = std::make_shared<Material>();
        // This is the one puddle in the fixture, so the colour of a new patch can be predicted.
        brown->SetColor(Color(0.5f, 0.3f, 0.1f, 1));
        puddle->AddMaterial(brown);
    }

    // The shared context is emptied here, before the factory and the pool are destroyed as
    // members.
    ~DirtyPartsTest() override { Contexts::sharedInstance().Reset(); }

    SplashGameEntity* Letter(const std::string& name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        const Ref<SceneObject> container = SceneObject::Create("DIRTY_PARTS");
        // Passing false keeps the container's local values rather than its place in the world when
        // it gets its parent.
        container->transform->SetParent(object->transform, false);
        container->transform->SetLocalPosition({0, 0, -1});
        SplashGameEntity* entity = game.CreateEntity();
        entity->AddLiveLetterCharacter(name, name);
        entity->AddTransform(object->transform);
        entity->AddDirtyPartsContainer(container->transform);
        entity->AddDirtyPartsLimit(18);
        // The room starts equal to the limit and the count at zero, so the two add up to 18 from
        // the start.
        entity->AddDirtyPartsSpawnCount(18);
        entity->AddDirtyPartsCount(0);
        return entity;
    }

    void Spawn(SplashGameEntity* to, int times = 1) {
        const auto& level = game.settingsEntity()->splashLevelSettings();
        for (int i = 0; i < times; ++i) SpawnDirtyPartFor(*to, *factory, level, game, *pool);
    }

    std::vector<SplashGameEntity*> Patches(SplashGameEntity* of) {
        // Patches are found by the letter's scene object, so those of another letter are not
        // included.
        return game.GetEntitiesWithDirtyPartTarget(of->transform().value->sceneObject).GetEntities();
    }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    Ref<SceneObject> mud;
    std::unique_ptr<DirtyPartsPool> pool;
    // Declared after the pool it refers to, so it is destroyed first.
    std::unique_ptr<DirtyPartsFactory> factory;
    SplashGameEntity* letter;
};

TEST_F(DirtyPartsTest, EachNewPatchLiesJustInFrontOfTheOthersWithAGroupOfItsOwn) {
    Spawn(letter, 3);
    std::vector<float> depths;
    std::vector<int> groups;
    for (SplashGameEntity* patch : Patches(letter)) {
        depths.push_back(patch->transform().value->LocalPosition().z);
        groups.push_back(patch->dirtyPart().groupId);
        EXPECT_TRUE(patch->transform().value->sceneObject->ActiveSelf());
        EXPECT_EQ(patch->material().value->GetColor(), Color(0.5f, 0.3f, 0.1f, 1)) << "the puddles' colour";
    }
    // Each patch lies 0.00015 nearer than the one before: -0.05, then -0.05015, then -0.0503. The
    // order of the group is not fixed, so the depths are matched in any order.
    EXPECT_THAT(depths,
                testing::UnorderedElementsAre(testing::FloatNear(-0.05f, 1e-6f), testing::FloatNear(-0.05015f, 1e-6f),
                                              testing::FloatNear(-0.0503f, 1e-6f)));
    EXPECT_THAT(groups, testing::UnorderedElementsAre(0, 1, 2));
    EXPECT_EQ(letter->dirtyPartsCount().value, 3);
    // Three spawns take three of the 18 places, which leaves 15.
    EXPECT_EQ(letter->dirtyPartsSpawnCount().value, 15);
    // Object names count from 1 while groups count from 0, so the third child is number 3 and has
    // group 2.
    EXPECT_EQ(letter->dirtyPartsContainer().value->GetChild(2)->sceneObject->name, "DIRTY_PART_3");
}

TEST_F(DirtyPartsTest, ALetterWithAllItsPatchesLosesItsOldestForANewOneUnlessItIsBeingWashed) {
    Spawn(letter, 18);
    // The 18th spawn uses the last place, and the oldest patch is then given up: 18 - 1 = 17
    // patches and one free place.
    EXPECT_EQ(letter->dirtyPartsCount().value, 17);
    EXPECT_EQ(letter->dirtyPartsSpawnCount().value, 1);
    EXPECT_EQ(pool->Available(), 1) << "the oldest went back to the pool";
    Spawn(letter);
    EXPECT_EQ(letter->dirtyPartsCount().value, 17);
    EXPECT_EQ(Patches(letter).size(), 17u);
    // The spawn took the one pooled object and then returned another, so the number available is
    // the same as before.
    EXPECT_EQ(pool->Available(), 1) << "and was taken again";
    // While the letter needs cleaning no patch is given up, so the next spawn fills it to 18 and
    // leaves no room.
    letter->isNeedCleaning(true);
    Spawn(letter);
    EXPECT_EQ(letter->dirtyPartsCount().value, 18);
    EXPECT_EQ(letter->dirtyPartsSpawnCount().value, 0);
}

TEST_F(DirtyPartsTest, AReturnedPatchGoesToTheNextLetterThatNeedsOneAndAnEmptyPoolMakesMore) {
    Spawn(letter);
    SplashGameEntity* patch = Patches(letter).front();
    // The object is kept apart from its entity, because the entity is destroyed below while the
    // object lives on in the pool.
    const Ref<SceneObject> object = patch->transform().value->sceneObject;
    EXPECT_EQ(pool->Available(), 0) << "a fresh copy is not the pool's until it comes back";
    // The object goes back before the entity is destroyed; the pool switches it off but does not
    // change its parent.
    pool->AddSceneObject(object);
    patch->Destroy();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->transform->Parent(), letter->dirtyPartsContainer().value) << "it stays where it was";

    SplashGameEntity* other = Letter("B");
    Spawn(other);
    const Ref<SceneObject> taken = Patches(other).front()->transform().value->sceneObject;
    // The same object comes back, which shows that the pool is used before a new copy is made.
    EXPECT_EQ(taken, object);
    EXPECT_TRUE(taken->ActiveSelf());
    EXPECT_EQ(taken->transform->Parent(), other->dirtyPartsContainer().value);
    // Depth is counted per letter: the reused object starts again at -0.05 rather than keeping a
    // place from its first letter.
    EXPECT_FLOAT_EQ(taken->transform->LocalPosition().z, -0.05f) << "the first patch of the other letter";
    Spawn(other);
    EXPECT_NE(Patches(other).back()->transform().value->sceneObject, object) << "a new copy when none is left";
}

// The second letter keeps its patch throughout, to show that one letter's cleaning does not mark
// another.
TEST_F(DirtyPartsTest, ALetterIsWashedOnceNoPatchUnderItsContainerIsSwitchedOn) {
    SplashGameEntity* other = Letter("B");
    Spawn(letter, 2);
    Spawn(other);
    SplashCleaningFeature cleaning(game, *pool);
    const std::vector<SplashGameEntity*> patches = Patches(letter);
    pool->AddSceneObject(patches[0]->transform().value->sceneObject);
    patches[0]->Destroy();
    // Hiding the letter makes its remaining patch inactive in the hierarchy while its own switch
    // stays on; the check has to go by the patch's own switch.
    letter->transform().value->sceneObject->SetActive(false);
    cleaning.Execute();
    EXPECT_FALSE(letter->isCleaned()) << "a patch that is on, under a hidden letter, still shows";
    // With the second patch back in the pool, no switched-on child is left under the container,
    // and the next Execute marks the letter clean.
    pool->AddSceneObject(patches[1]->transform().value->sceneObject);
    patches[1]->Destroy();
    cleaning.Execute();
    EXPECT_TRUE(letter->isCleaned()) << "also when it no longer holds the hose";
    EXPECT_FALSE(other->isCleaned());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
