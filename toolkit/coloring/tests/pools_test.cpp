/*
 * Drives TypedPool through its life: items go out with Take, come back with Release, and are made,
 * fitted and destroyed by the gate the pool calls. SizedGate is that gate here, and its destroyed
 * counter is compared with the pool's own count(). Time for shrinking is handed to
 * PoolManager::Decay in steps of a sixtieth of a second, so nothing has to wait for it. Further
 * tests tune pools through hint lines, destroy the manager under living pools, and take from a
 * second thread while a walk holds the lock.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/testing/engine_test.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/pools.h"

namespace Zelk::ToolKit::Coloring {
namespace {

/// Items that know their size and count their destruction.
struct Sized {
    int size = 0;
};

// Judges items by size alone. The first argument, when there is one, is the size wanted; without
// arguments Create makes size 0 and Show accepts the item as it is.
struct SizedGate final : TypedPool<Sized>::Gate {
    using Item = TypedPool<Sized>::Item;
    int destroyed = 0;
    Item Create(const TypedPool<Sized>::Args& args) override {
        return std::make_shared<Sized>(Sized{args ? (*args)[0] : 0});
    }
    // An item that suits comes back itself, and a null result refuses it. With force the answer is
    // a new object: a free item of 4 shown for 16 yields another pointer, so a caller must go on
    // with the result and not with the item it passed in.
    Item Show(Item item, const TypedPool<Sized>::Args& args, bool force) override {
        if (!args || item->size == (*args)[0]) return item;
        return force ? std::make_shared<Sized>(Sized{(*args)[0]}) : nullptr;
    }
    void Destroy(const Item&) override { ++destroyed; }
};

struct PoolsTest : EngineTest {
    PoolsTest() { RegisterTypes(); }
    // One gate serves each pool a test makes, so destroyed adds up over them.
    std::shared_ptr<SizedGate> gate = std::make_shared<SizedGate>();
};

TEST_F(PoolsTest, APoolWithoutDecayKeepsNoMoreFreeItemsThanItsCapacity) {
    TypedPool<Sized> pool(gate, "a", 2);
    EXPECT_EQ(pool.count(), 2) << "preallocated";
    const auto a = pool.Take();
    const auto b = pool.Take();
    const auto c = pool.Take();
    EXPECT_EQ(pool.count(), 3);
    EXPECT_EQ(pool.Release(a), nullptr);
    EXPECT_EQ(gate->destroyed, 1) << "three counted against two";
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(gate->destroyed, 1);
    EXPECT_EQ(pool.count(), 2);
    const auto stranger = std::make_shared<Sized>();
    EXPECT_EQ(pool.Release(stranger), stranger) << "not its own";
    // Growing to 5 makes three items at once, and going back to 2 destroys three free ones: with
    // the one lost at the first Release that is 1 + 3 = 4.
    pool.setCapacity(5);
    EXPECT_EQ(pool.count(), 5);
    pool.setCapacity(2);
    EXPECT_EQ(pool.count(), 2);
    EXPECT_EQ(gate->destroyed, 4);
}

TEST_F(PoolsTest, TakingWithArgumentsPrefersAnItemThatSuitsAndElseForcesTheFirst) {
    TypedPool<Sized> pool(gate, "b", 0, 5);
    const auto four = pool.Take(std::vector<int>{4});
    const auto eight = pool.Take(std::vector<int>{8});
    pool.Release(four);
    pool.Release(eight);
    EXPECT_EQ(pool.Take(std::vector<int>{8}), eight) << "the one that suits, though not the first";
    // Only the item of 4 is still free, and it does not suit, so the gate is asked again with
    // force. The replacement takes the old item's place, which is why the count stays 2.
    const auto sixteen = pool.Take(std::vector<int>{16});
    EXPECT_EQ(sixteen->size, 16) << "the first free one forced to suit";
    EXPECT_EQ(pool.count(), 2);
}

TEST_F(PoolsTest, AnIdlePoolShrinksTowardsItsCapacityAndAnEndlessDecayNever) {
    TypedPool<Sized> pool(gate, "c", 0, 4);
    std::vector<std::shared_ptr<Sized>> items;
    for (int i = 0; i < 10; ++i) items.push_back(pool.Take());
    for (auto& item : items) pool.Release(item);
    EXPECT_EQ(pool.count(), 10) << "a decaying pool keeps what it gets back";
    float seconds = 0;
    // The bound of 3 seconds ends the loop when the pool does not shrink.
    while (pool.count() == 10 && seconds < 3) {
        PoolManager::Decay(1.f / 60);
        seconds += 1.f / 60;
    }
    EXPECT_NEAR(seconds, 1.66f, 0.05f);
    // Ten free items over a capacity of 0 are an excess of 10; a quarter is 2.5, rounded up to 3,
    // and 10 - 3 = 7.
    EXPECT_EQ(pool.count(), 7) << "the ceiling of a quarter of the excess";
    EXPECT_FLOAT_EQ(pool.decayingMaximum, 1);

    TypedPool<Sized> forever(gate, "d", 0, std::numeric_limits<float>::infinity());
    forever.Release(forever.Take());
    for (int i = 0; i < 600; ++i) PoolManager::Decay(1.f / 60);
    EXPECT_EQ(forever.count(), 1);
}

TEST_F(PoolsTest, HintsTuneThePoolsByName) {
    const Ref<PoolManager> manager = PoolManager::Instance();
    PoolHint hint;
    hint.Parse(" capacity = 3 , CLEAR = TRUE");
    EXPECT_EQ(hint.ToString(), "Hints{Capacity=3, Clear=True}");
    EXPECT_EQ(PoolHint().ToString(), "Hints{}");
    hint.Parse("capacity=lots");
    EXPECT_FALSE(hint.CapacityIsSet) << "a value that does not parse unsets it";

    // Defaults and named lines mix whatever their order: b keeps its own decay of 1 although the
    // default of 2 comes later in the list, and takes capacity 5 from the first line.
    manager->Hints = {"capacity=5", "b: decay=1",     "a: capacity = 3 , CLEAR = FALSE",
                      ": decay=2",  "e: clear=false", "f: capacity=1: decay=7"};
    TypedPool<Sized> b(gate, "b");
    TypedPool<Sized> a(gate, "a");
    TypedPool<Sized> e(gate, "e");
    TypedPool<Sized> f(gate, "f");
    TypedPool<Sized> other(gate, "other", 1);
    EXPECT_EQ(b.capacity(), 5);
    EXPECT_FLOAT_EQ(b.decay(), 1);
    EXPECT_EQ(a.capacity(), 3);
    EXPECT_FALSE(a.autoClear);
    EXPECT_FLOAT_EQ(e.decay(), 2) << "a line with an empty name sets the defaults too";
    EXPECT_EQ(f.capacity(), 1);
    EXPECT_FLOAT_EQ(f.decay(), 2) << "what follows a second colon is not read";
    EXPECT_EQ(other.capacity(), 1) << "a pool without a line is left as it was made";
    // This pool exists already, so the added line has to reach a living pool and not just those
    // made later.
    manager->AddHint("other: capacity=2");
    EXPECT_EQ(other.capacity(), 2);
}

TEST_F(PoolsTest, TheManagerEmptiesItsPoolsWhenItGoesAndForgetsThoseThatAskIt) {
    Ref<PoolManager> manager = PoolManager::Instance();
    TypedPool<Sized> cleared(gate, "cleared", 0, 5);
    TypedPool<Sized> kept(gate, "kept", 0, 5, false);
    TypedPool<Sized> forgotten(gate, "forgotten", 0, 5, false);
    forgotten.autoUnregister = true;
    // The second Take gets back the item just released, so each pool goes into the manager's end
    // with a single item, and that one is out. The two destructions counted below are one from
    // cleared and one from forgotten, which is emptied although its autoClear is false.
    for (TypedPool<Sized>* pool : {&cleared, &kept, &forgotten}) {
        pool->Release(pool->Take());
        pool->Take();
    }
    EXPECT_EQ(PoolManager::FindPools("forgotten").size(), 1u);
    Destroy(manager->sceneObject);
    Step();
    EXPECT_EQ(cleared.count(), 0) << "free and taken items alike";
    EXPECT_EQ(kept.count(), 1);
    EXPECT_EQ(forgotten.count(), 0);
    EXPECT_EQ(gate->destroyed, 2);
    EXPECT_TRUE(PoolManager::FindPools("forgotten").empty());
    EXPECT_TRUE(std::ranges::find(PoolManager::DecayingPools(), &forgotten) == PoolManager::DecayingPools().end());
    EXPECT_EQ(PoolManager::FindPools("kept").size(), 1u);
}

TEST_F(PoolsTest, FastSearchFindsWhatWasTakenAndTheWalkOfTakenItemsHoldsThePool) {
    // After the name come capacity, decay, autoClear and fastSearch.
    TypedPool<Sized> pool(gate, "", 0, 0, true, true);
    EXPECT_NE(pool.name.find("Sized"), std::string::npos) << "named after its item type";
    EXPECT_TRUE(pool.fastSearch());
    const auto first = pool.Take();
    const auto second = pool.Take();
    EXPECT_THAT(pool.Taken().ToVector(), testing::ElementsAre(first, second)) << "oldest first";
    const auto stranger = std::make_shared<Sized>();
    EXPECT_EQ(pool.Release(stranger), stranger) << "not its own";
    EXPECT_EQ(pool.Release(first), nullptr);
    EXPECT_THAT(pool.Taken().ToVector(), testing::ElementsAre(second));
    pool.setFastSearch(false);
    EXPECT_EQ(pool.Release(second), nullptr) << "found by walking without the map";
    pool.setFastSearch(true);
    const auto again = pool.Take();
    // The peak of items out at once, first and second, is kept after both came back. Reset and
    // Update then start again from what is out now, which is one.
    EXPECT_EQ(pool.requiredCapacity, 2);
    pool.RequiredCapacity_Reset();
    pool.RequiredCapacity_Update();
    EXPECT_EQ(pool.requiredCapacity, 1);

    // Atomic because this thread reads it while the other may be writing it.
    std::atomic<bool> taken = false;
    std::thread other;
    {
        // The lock lives as long as walk, so the inner block must close before join: joining
        // inside it would wait for a Take that waits for this walk.
        const auto walk = pool.Taken();
        auto step = walk.begin();
        EXPECT_EQ(*step, again);
        other = std::thread([&] {
            pool.Take();
            taken = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(taken) << "the pool is locked while the walk goes on";
    }
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(pool.countActive(), 2);
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
