/*
 * Covers two separate things: the star count kept in a file of the profile folder, and the veil
 * that fades between scenes. The star tests write files of their own in the NRBF format and read
 * them back through the counter, including damaged ones and one near the top of the range. The
 * fader tests step time and watch the veil's alpha and the action that runs when a fade ends.
 */
#include <gtest/gtest.h>

#include "app/ui/fader/cross_scene_fader.h"
#include "app/ui/stars/star_counter_manager.h"
#include "engine/base/files.h"
#include "engine/base/nrbf/nrbf.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane {
namespace {

class StarsFileTest : public EngineTest {
protected:
    static std::filesystem::path StarsFile() { return Files::ProfileFolder() / "CollectedStars.sav"; }
};

TEST_F(StarsFileTest, AFileIsMadeByTheFirstStarsAndGrows) {
    EXPECT_FALSE(StarCounterManager::StarCollectionExist());
    EXPECT_EQ(StarCounterManager::GetStarsCount(), 0);
    StarCounterManager::AddStars(3);
    EXPECT_TRUE(StarCounterManager::StarCollectionExist());
    EXPECT_EQ(StarCounterManager::GetStarsCount(), 3);
    StarCounterManager::AddStars(3);
    EXPECT_EQ(StarCounterManager::GetStarsCount(), 6);

    // The file is opened directly to pin its format: the full type name and a single 32-bit
    // member. Changing either would make files already written unreadable to code that expects
    // them.
    const Nrbf::Value root = Nrbf::Read(*Files::ReadText(StarsFile()));
    EXPECT_EQ(root.Type().name, "Zelk.Quorvane.Games.MapMain.Scripts.StarCounter.CollectedStars");
    EXPECT_EQ(root.Members().size(), 1);
    EXPECT_EQ(root["StarsCount"].AsInt32(), 6);
}

TEST_F(StarsFileTest, ARecordNamedWithoutItsNamespaceIsRead) {
    const Nrbf::TypeName bare{"CollectedStars", Nrbf::LibraryName("Quorvane")};
    ASSERT_TRUE(Files::Save(StarsFile(), Nrbf::Write(Nrbf::Value::Record(bare, {{"StarsCount", 41}}))));
    EXPECT_EQ(StarCounterManager::GetStarsCount(), 41);
}

TEST_F(StarsFileTest, AnUnreadableFileCountsAsNoneAndIsSetAside) {
    const Nrbf::TypeName other{"Other", Nrbf::LibraryName("Quorvane")};
    // Two kinds of damage: bytes that are no stream at all, and a valid stream that holds a record
    // of another type.
    for (const std::string& bytes : {std::string("not a stream"), Nrbf::Write(Nrbf::Value::Record(other, {}))}) {
        ASSERT_TRUE(Files::Save(StarsFile(), bytes));
        // Reading the count is what moves the bad file aside, so this must come before the check
        // that it is gone.
        EXPECT_EQ(StarCounterManager::GetStarsCount(), 0);
        EXPECT_FALSE(StarCounterManager::StarCollectionExist()) << "the damaged file is out of the way";
        StarCounterManager::AddStars(3);
        EXPECT_EQ(StarCounterManager::GetStarsCount(), 3);
        Files::Delete(StarsFile());
    }
}

TEST_F(StarsFileTest, TheCountStopsAtTheLargestNumberItHolds) {
    const Nrbf::TypeName type{"CollectedStars", Nrbf::LibraryName("Quorvane")};
    // This is one below the 32-bit maximum, so adding 3 would overflow; the count must stop at
    // 2147483647.
    ASSERT_TRUE(Files::Save(StarsFile(), Nrbf::Write(Nrbf::Value::Record(type, {{"StarsCount", 2147483646}}))));
    StarCounterManager::AddStars(3);
    EXPECT_EQ(StarCounterManager::GetStarsCount(), 2147483647);
}

class CrossSceneFaderTest : public EngineTest {
protected:
    CrossSceneFaderTest() {
        Types::Register<DefaultCrossSceneFader>();
        fader = SceneObject::Create("CrossSceneFader")->AddComponent<DefaultCrossSceneFader>();
    }
    Ref<DefaultCrossSceneFader> fader;
};

TEST_F(CrossSceneFaderTest, AFadeAdvancesOnBothPassesAndCallsItsActionOnce) {
    EXPECT_TRUE(fader->sceneObject->IsPersistent());
    Step(5);
    EXPECT_FALSE(fader->texture) << "nothing is drawn before the first fade";

    int calls = 0;
    fader->FadeIn(0.5f, [&] { ++calls; });
    // Each frame advances the fade twice, so after 0.2 s it has covered 0.4 of 0.5 s and alpha is
    // near 0.8. It is complete at 0.25 s, before the next check.
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(fader->alpha, 0.6f);
    StepSeconds(0.1f);
    EXPECT_EQ(calls, 1) << "two passes a frame make half a second of fade in a quarter";
    EXPECT_EQ(fader->alpha, 1);
    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fader->alpha, 1) << "the veil stays up";
}

TEST_F(CrossSceneFaderTest, ANewFadeStartsFromItsOwnEndAndDropsTheOldAction) {
    fader->FadeIn(0.1f, {});
    StepSeconds(0.1f);
    bool outDone = false;
    fader->FadeOut(1, [&] { outDone = true; });
    Step();
    EXPECT_GT(fader->alpha, 0.9f) << "a fade-out after a fade-in starts covered";
    // The fade-in restarts from 0 although the veil was almost fully up, and it discards the
    // pending action of the fade-out.
    fader->FadeIn(1, {});
    EXPECT_EQ(fader->alpha, 0);
    StepSeconds(1);
    EXPECT_FALSE(outDone);
    EXPECT_EQ(fader->alpha, 1);
}

}  // namespace
}  // namespace Zelk::Quorvane
