/*
 * Follows objects through pools: made ahead, taken, released, and destroyed when too many wait. A
 * gate supplied by the tests numbers the objects in the order they are made and records what the
 * pool does with them, so expected lists read as a history. Pools also depend on a shared manager,
 * which tracks the decaying ones and hands out settings by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/engine_test.h"
#include "toolkit/engine/module.h"
#include "toolkit/engine/older/pools.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

using Item = std::shared_ptr<int>;

/// Numbers its objects and remembers which it destroyed. Objects above `suitsBelow` decline arguments.
struct CountingGate : Pool<Item>::Gate {
    // Both the next number and the count of objects made so far.
    int made = 0;
    std::vector<int> destroyed;
    std::vector<int> hidden;

    Item Create(const std::any&) override { return std::make_shared<int>(made++); }
    // Returning null declines the request. An object accepts when forced, when there are no
    // arguments, or when its number equals the argument, which must hold an int.
    Item Show(Item obj, const std::any& args, bool force) override {
        if (force || !args.has_value() || *obj == std::any_cast<int>(args)) return obj;
        return nullptr;
    }
    void Destroy(Item obj) override { destroyed.push_back(*obj); }
    void Hide(Item obj) override { hidden.push_back(*obj); }
};

class PoolsTest : public EngineTest {
protected:
    PoolsTest() { Newer::Extensions::RegisterTypes(); }
};

TEST_F(PoolsTest, APoolWithoutDecayShrinksBackToItsCapacity) {
    CountingGate gate;
    Pool<Item> pool(gate, "plain", 3);
    EXPECT_EQ(gate.made, 3);
    std::vector<Item> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(*taken[0], 0);  // the longest waiting comes first
    EXPECT_EQ(pool.count(), 4);
    // Four objects exist but the capacity is 3, so the first one released, 0, is destroyed and the
    // other three are hidden and kept.
    for (const Item& item : taken) EXPECT_EQ(pool.Release(item), nullptr);
    EXPECT_EQ(gate.destroyed, (std::vector{0}));
    EXPECT_EQ(gate.hidden, (std::vector{1, 2, 3}));
    EXPECT_EQ(pool.countActive(), 0);

    // An object the pool never handed out comes back to the caller, while null means it was taken
    // in.
    const Item stranger = std::make_shared<int>(99);
    EXPECT_EQ(pool.Release(stranger), stranger);
    EXPECT_EQ(pool.Release(nullptr), nullptr);

    pool.set_capacity(1);
    EXPECT_EQ(gate.destroyed, (std::vector{0, 3, 2}));  // the most recently returned first
    pool.set_capacity(-5);
    EXPECT_EQ(pool.count(), 1);
    EXPECT_TRUE(PoolManager::Instance());
}

TEST_F(PoolsTest, TakingWithArgumentsPrefersAnObjectThatSuitsThem) {
    CountingGate gate;
    Pool<Item> pool(gate, "args", 3, 0, false, true);
    // Object 2 suits the argument and is picked out of turn. No object suits 7, so 0 is shown by
    // force.
    EXPECT_EQ(*pool.Take(2), 2);
    EXPECT_EQ(*pool.Take(7), 0);  // none suits, so the longest waiting is made to
    const Item fresh = pool.Take(5);
    EXPECT_EQ(*fresh, 1);
    EXPECT_EQ(*pool.Take(5), 3);  // nothing waits, so one is made
    std::vector<int> taken;
    pool.Taken([&](const Item& item) { taken.push_back(*item); });
    EXPECT_EQ(taken, (std::vector{2, 0, 1, 3}));
    EXPECT_EQ(pool.Release(fresh), nullptr);
    pool.Clear(2, 5);
    EXPECT_EQ(pool.countActive(), 3);
    // Negative limits remove everything, including the three objects still taken.
    pool.Clear(-1, -1);
    EXPECT_EQ(pool.count(), 0);
}

TEST_F(PoolsTest, TheUnusedSurplusOfADecayingPoolIsCut) {
    CountingGate gate;
    Pool<Item> pool(gate, "decaying", 10, 1, false, false, 0.25f);
    std::vector<Item> taken;
    for (int i = 0; i < 20; ++i) taken.push_back(pool.Take());
    for (int i = 10; i < 20; ++i) pool.Release(taken[static_cast<std::size_t>(i)]);
    EXPECT_EQ(pool.count(), 20);
    EXPECT_TRUE(PoolManager::DecayingPools().contains(&pool));

    // The maximum halves each second: after 1.9 s it is about 0.27, still above the 0.25
    // threshold, so nothing is cut. It crosses the threshold at 2 s, within the next step.
    StepSeconds(1.9f);
    EXPECT_EQ(pool.count(), 20);
    EXPECT_LT(pool.decayingMaximum, 0.3f);
    StepSeconds(0.3f);
    EXPECT_EQ(pool.count(), 12);            // ceiling(0.75 x 10) of the waiting ones
    EXPECT_GT(pool.decayingMaximum, 0.8f);  // began again at 1 and has halved for less than 0.3 s since

    pool.set_decay(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PoolManager::DecayingPools().contains(&pool));
}

TEST_F(PoolsTest, HintsSetPoolsByName) {
    const Ref<PoolManager> manager = PoolManager::Instance();
    // An entry without a name applies to every pool, and a named one adds to it. The last entry
    // has a decay that is not a number and is dropped whole, so its capacity of 8 never shows up.
    manager->Hints = {"decay=2", "tiles: capacity=16, clear=true", "Capacity = 8 , DECAY=x"};
    std::optional<std::string> name;
    EXPECT_EQ(manager->GetHint("tiles").ToString(), "Hints{Capacity=16, Decay=2, Clear=True}");
    EXPECT_EQ(manager->ParseHint("", name).ToString(), "Hints{}");
    EXPECT_EQ(manager->ParseHint(" : capacity = 4", name).ToString(), "Hints{Capacity=4}");
    EXPECT_FALSE(name);

    CountingGate gate;
    Pool<Item> tiles(gate, "tiles");
    EXPECT_EQ(tiles.capacity(), 16);
    EXPECT_TRUE(tiles.autoClear);
    // A new hint also reaches a pool that already exists.
    manager->AddHint("tiles: capacity=2, decay=0");
    EXPECT_EQ(tiles.count(), 2);

    Pool<Item> other(gate);
    EXPECT_EQ(other.name, QualifiedName(typeid(Item)));
    EXPECT_EQ(other.capacity(), 0);

    Destroy(manager->sceneObject);
    // Destroy takes effect during the next step, so the pool is checked after it.
    Step();
    EXPECT_EQ(tiles.count(), 0);  // cleared with the manager that had it marked
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
