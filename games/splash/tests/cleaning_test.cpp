/*
 * Tests how the cleaning feature fades patches, removes them and marks a letter clean, and how a
 * letter's child is looked up by name. The fixture builds one hose owner by hand, without the
 * patch factory, and the tests add patches with chosen alphas. Each test drives the feature by
 * calling Execute itself, with Step between calls where time has to pass.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/render/material.h"
#include "engine/testing/engine_test.h"
#include "games/splash/dirty_parts.h"
#include "games/splash/extensions.h"
#include "games/splash/features/cleaning.h"
#include "games/splash/settings.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

/// The letter that holds the hose, with its patches under their container, each patch in a group of its own.
class CleaningTest : public EngineTest {
protected:
    CleaningTest() {
        CreateSettingsEntity(game);
        letter = SceneObject::Create("C");
        container = SceneObject::Create("DIRTY_PARTS", letter->transform);
        owner = game.CreateEntity();
        owner->AddLiveLetterCharacter("C", "C");
        owner->AddIdentity(1);
        owner->AddTransform(letter->transform);
        owner->AddDirtyPartsContainer(container->transform);
        owner->AddDirtyPartsCount(0);
        // This starts at 15 and Patch leaves it alone, so a change in it comes from the feature
        // under test.
        owner->AddDirtyPartsSpawnCount(15);
        owner->isHoseOwner(true);
    }

    // The context is a shared instance, so entities left in it would show up in the next test.
    ~CleaningTest() override { Contexts::sharedInstance().Reset(); }

    SplashGameEntity* Patch(int group, float alpha) {
        const Ref<SceneObject> object =
            SceneObject::Create("DIRTY_PART_" + std::to_string(group), container->transform);
        // Each patch has its own material, so fading one does not change the colour of the others.
        auto material = std::make_shared<Material>();
        material->SetColor({0.5f, 0.3f, 0.1f, alpha});
        SplashGameEntity* patch = game.CreateEntity();
        patch->AddDirtyPart(group);
        patch->AddDirtyPartTarget(letter);
        patch->AddMaterial(material);
        patch->AddTransform(object->transform);
        // The count is raised by hand, because the patch is made here without the code that spawns
        // patches in play.
        owner->ReplaceDirtyPartsCount(owner->dirtyPartsCount().value + 1);
        return patch;
    }

    int Patches() const { return static_cast<int>(game.GetEntities(AllOf(M::DirtyPart)).size()); }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    DirtyPartsPool pool{{SceneObject::Create("patch")}, 0};
    Ref<SceneObject> letter, container;
    SplashGameEntity* owner;
};

// The cases lie just above the threshold of 0.3, exactly on it and below it, down to a negative
// alpha.
TEST_F(CleaningTest, APatchGoesOnceItsAlphaIsAtMostTheThresholdHoweverFarASlowFrameTookIt) {
    struct Case {
        float alpha;
        bool goes;
    };
    // Below zero is where one long frame leaves a patch that was just above the threshold.
    for (const Case c : {Case{0.31f, false}, Case{0.3f, true}, Case{0.f, true}, Case{-0.4f, true}}) {
        SplashCleaningFeature feature(game, pool);
        SplashGameEntity* patch = Patch(7, c.alpha);
        // The object is held separately because the feature may destroy the patch entity, after
        // which it could not be asked for its transform.
        const Ref<SceneObject> object = patch->transform().value->sceneObject;
        // The patch is marked as the current target by hand, so the case does not depend on how
        // the feature picks one.
        patch->isCurrentCleaningTarget(true);
        feature.Execute();
        EXPECT_EQ(Patches() == 0, c.goes) << c.alpha;
        EXPECT_EQ(object->ActiveSelf(), !c.goes) << "back in the pool at " << c.alpha;
        EXPECT_EQ(owner->dirtyPartsCount().value, c.goes ? 0 : 1) << c.alpha;
        // A patch that goes gives its place back, so the room rises from 15 to 16.
        EXPECT_EQ(owner->dirtyPartsSpawnCount().value, c.goes ? 16 : 15) << "room for one more at " << c.alpha;
        // A patch that stayed is destroyed here and both counts are set back, so each case begins
        // with no patches and 15 places.
        for (SplashGameEntity* left : game.GetEntities(AllOf(M::DirtyPart))) left->Destroy();
        owner->ReplaceDirtyPartsCount(0);
        owner->ReplaceDirtyPartsSpawnCount(15);
    }
}

TEST_F(CleaningTest, WashingFadesOnePatchAtATimeGoesOnWithTheSameAfterABreakAndCleansTheLetter) {
    for (int group = 0; group < 3; ++group) Patch(group, 1);
    // The washing speed depends on this starting count, which is why it matches the three patches
    // made above.
    owner->AddDirtyPartsBeforeCleaningCount(3);
    owner->isNeedCleaning(true);
    SplashCleaningFeature feature(game, pool);
    feature.Execute();
    SplashGameEntity* first = game.currentCleaningTargetEntity();
    ASSERT_TRUE(first);
    EXPECT_EQ(owner->currentDirtyPartGroup().value, first->dirtyPart().groupId);
    EXPECT_LT(first->material().value->GetColor().a, 1);

    // Let go and take the hose again: the half-washed patch is the one washed on.
    first->isCurrentCleaningTarget(false);
    Step();
    feature.Execute();
    EXPECT_EQ(game.currentCleaningTargetEntity(), first);

    float seconds = 0;
    // The limit of 5 seconds ends the loop if the letter never gets clean, and the assertion after
    // it then reports the failure.
    while (!owner->isCleaned() && seconds < 5) {
        // No target at all is allowed as well, as between one patch and the next.
        EXPECT_LE(game.GetEntities(AllOf(M::CurrentCleaningTarget)).size(), 1u);
        Step();
        seconds += Time::Delta();
        feature.Execute();
    }
    ASSERT_TRUE(owner->isCleaned());
    // Each of 3 patches loses half its alpha in 1.6 log10(3) / 3 s, and goes at 0.3.
    EXPECT_NEAR(seconds, 3 * 1.4f * 1.6f * std::log10(3.f) / 3, 0.1f);
    EXPECT_FALSE(owner->isNeedCleaning());
    EXPECT_FALSE(owner->isHoseOwner()) << "a clean letter gives the hose up";
    EXPECT_EQ(Patches(), 0);
}

TEST_F(CleaningTest, ALettersChildIsFoundAlsoWhereTheCouplesOffsetParentCarriesIt) {
    // The name is looked up once before the child exists, to show that a missing child gives an
    // empty handle.
    EXPECT_EQ(SplashGameExtensions::LetterChild(*owner, "PUDDLE_TRIGGER"), Ref<Transform>());
    const Ref<SceneObject> offset = SceneObject::Create("OffsetParent", letter->transform);
    const Ref<SceneObject> trigger = SceneObject::Create("PUDDLE_TRIGGER", offset->transform);
    EXPECT_EQ(SplashGameExtensions::LetterChild(*owner, "PUDDLE_TRIGGER"), trigger->transform);
    // A child directly under the letter is still found when the offset parent is there too.
    EXPECT_EQ(SplashGameExtensions::LetterChild(*owner, "DIRTY_PARTS"), container->transform);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
