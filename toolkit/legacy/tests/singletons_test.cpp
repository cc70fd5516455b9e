/*
 * Checks two kinds of singleton: a component looked up in the scene, or made there when none
 * exists, and a plain object shared between threads. Counters in the test types show how often
 * each was set up.
 */
#include <thread>
#include <vector>

#include "engine/testing/engine_test.h"
#include "toolkit/legacy/shell/scene_singleton.h"

namespace Zelk::ToolKit {
namespace {

class Jukebox final : public SceneSingleton<Jukebox> {
public:
    int inits = 0;

private:
    void Init() override { ++inits; }
};

using SceneSingletonTest = EngineTest;

TEST_F(SceneSingletonTest, MakesOneTemporaryInstanceWhenNoneIsFound) {
    const Ref<Jukebox> first = Jukebox::Instance();
    EXPECT_EQ(first->sceneObject->name, "Temp Instance of Jukebox");
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(Logged("No instance of Jukebox, a temporary one is created."));
    // The second call finds the instance made by the first, so Init has run once and the scene
    // holds one Jukebox.
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<Jukebox>().size(), 1u);
    EXPECT_FALSE(first->sceneObject->IsPersistent());
}

TEST_F(SceneSingletonTest, TheFirstCreatedIsTheInstanceAndALaterOneIsLeftAlone) {
    const Ref<Jukebox> first = SceneObject::Create("First")->AddComponent<Jukebox>();
    const Ref<Jukebox> second = SceneObject::Create("Second")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(second->inits, 0);

    // Release only forgets the instance; the object stays in the scene and the next call finds it
    // again.
    first->Release();
    EXPECT_EQ(Jukebox::Instance(), first) << "found again in the scene";
    DestroyImmediate(first->sceneObject);
    EXPECT_EQ(Jukebox::Instance(), second);
    // Taking over as the instance does not run Init on the second one.
    EXPECT_EQ(second->inits, 0);
}

struct Counter : TolvObjectSingleton<Counter> {
    Counter() { ++made; }
    // Counts for the whole process and is never reset, so no other test may make a Counter before
    // the one below.
    static inline std::atomic<int> made = 0;
};

TEST(TolvObjectSingletonTest, ThreadsShareOneInstance) {
    std::vector<std::thread> threads;
    std::vector<Counter*> seen(8);
    // Each thread writes only its own slot of a vector sized beforehand, and the slots are read
    // after the joins, so no lock is needed.
    for (int index = 0; index < 8; ++index)
        threads.emplace_back([&seen, index] { seen[index] = &Counter::Instance(); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(Counter::made, 1);
    for (Counter* each : seen) EXPECT_EQ(each, seen.front());

    Counter::Release();
    EXPECT_NE(&Counter::Instance(), seen.front());
    EXPECT_EQ(Counter::made, 2);
}

}  // namespace
}  // namespace Zelk::ToolKit
