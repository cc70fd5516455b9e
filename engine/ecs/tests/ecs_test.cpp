/*
 * Checks entities, groups, collectors, indices, handles and features against a small zoo context
 * with two record components and two flags. Most tests share a fixture whose entities a, b and c
 * are created in that order, so their creation indices are 0, 1 and 2. Many expectations concern
 * order and timing: who entered a group or place first, and how many recyclings or turns pass
 * before an effect shows.
 */
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/ecs/systems.h"
#include "engine/testing/heap_in_use.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Id {
    int value = 0;
};
struct Place {
    Vector3 value;
};

// Each value is a position in `kTable`, so both lists must keep the same order.
enum : int { kId, kPlace, kFed, kAsleep };
constexpr ComponentInfo kTable[] = {
    {"Id", "Zoo.Id", false, IndexKind::Primary},
    {"Place", "Zoo.Place", false, IndexKind::Multi},
    {"Fed", "Zoo.Fed", true},
    {"Asleep", "Zoo.Asleep", true},
};

struct Animal : Entity {
    Id& id() const { return GetRecord<Id>(kId); }
    Place& place() const { return GetRecord<Place>(kPlace); }
    void AddId(Id record) { PutRecord<&Id::value>(Put::Add, kId, record); }
    void ReplaceId(Id record) { PutRecord<&Id::value>(Put::Replace, kId, record); }
    void ReplacePlace(Place record) { PutRecord<&Place::value>(Put::Replace, kPlace, record); }
    void isFed(bool value) { SetFlag(kFed, value); }
    void isAsleep(bool value) { SetFlag(kAsleep, value); }
};

constexpr ComponentMatcher<Animal> kHasId{kId}, kIsFed{kFed}, kIsAsleep{kAsleep};

struct Zoo : Context<Animal> {
    Zoo() : Context({"Zoo", kTable}) { AddEntityIndices(); }
    Animal* WithId(int id) { return Cast(FindByKey(kId, id)); }
    EntitySet<Animal> At(Vector3 place) { return EntitySet<Animal>(FindAllByKey(kPlace, place)); }
};

// The zoo is declared first because members are initialized in order and the three entities come
// from it.
struct EcsTest : testing::Test {
    Zoo zoo;
    Animal* a = zoo.CreateEntity();
    Animal* b = zoo.CreateEntity();
    Animal* c = zoo.CreateEntity();
};

TEST_F(EcsTest, MisuseThrowsAndChangesNothing) {
    EXPECT_THROW(a->id(), EntityError);
    EXPECT_THROW(a->RemoveComponent(kId), EntityError);
    a->AddId({1});
    EXPECT_THROW(a->AddId({2}), EntityError);
    try {
        b->AddId({1});
        ADD_FAILURE() << "a second entity took a primary key";
    } catch (const EntityError& error) {
        // The refusal leaves b as it was: below it still prints as "Entity_1()", without an Id.
        EXPECT_STREQ(error.what(), "Entity for key '1' already exists!\nOnly one entity for a primary key is allowed.");
    }
    EXPECT_THROW(b->AddComponent(kPlace), EntityError);
    EXPECT_EQ(a->id().value, 1);
    EXPECT_EQ(a->ToString(), "Entity_0(Id)");
    EXPECT_EQ(b->ToString(), "Entity_1()");

    a->Destroy();
    // A destroyed entity can still be asked what it has, and answers that it has nothing, but
    // changing it or destroying it again throws.
    EXPECT_FALSE(a->HasComponent(kId));
    EXPECT_THROW(a->isFed(true), EntityError);
    EXPECT_THROW(a->Destroy(), EntityError);
}

TEST_F(EcsTest, GroupsKeepTheOrderOfMatching) {
    const auto awake = zoo.GetGroup(AllOf(kHasId).NoneOf(kIsAsleep));
    c->AddId({3});
    a->AddId({1});
    b->AddId({2});
    // Replacing a record does not make c leave the group, so c keeps the first place it took by
    // matching first.
    c->ReplaceId({4});
    EXPECT_THAT(awake.GetEntities(), ElementsAre(c, a, b));
    EXPECT_THAT(zoo.GetGroup(kHasId).GetEntities(), ElementsAre(a, b, c)) << "a new group begins in creation order";

    c->isAsleep(true);
    EXPECT_THAT(awake.GetEntities(), ElementsAre(a, b));
    // Waking up is a new match: c left when it fell asleep and now joins at the end, behind a and
    // b.
    c->isAsleep(false);
    EXPECT_THAT(awake.GetEntities(), ElementsAre(a, b, c));
    EXPECT_THROW(awake.GetSingleEntity(), EntityError);

    b->isFed(true);
    a->isAsleep(true);
    // This group is new, so it lists a before b although b was fed before a fell asleep.
    EXPECT_THAT(zoo.GetEntities(AnyOf(kIsFed, kIsAsleep)), ElementsAre(a, b));
    // The order in which a matcher names its components makes no difference: both calls give the
    // same group.
    EXPECT_EQ(zoo.GetGroup(AllOf(kIsFed, kHasId)), zoo.GetGroup(AllOf(kHasId, kIsFed)));
}

TEST_F(EcsTest, CollectorsHearReplacementsButNotWritesInPlace) {
    a->AddId({1});
    b->AddId({2});
    a->isFed(true);
    // Both collectors start after the changes above, so those do not count.
    Collector<Animal> added(zoo, kHasId.Added(), kIsFed.Added());
    Collector<Animal> removed(zoo, kHasId.Removed());

    // Neither line is heard: the first writes straight into the record, and the second sets a flag
    // that is already set.
    a->id().value = 7;
    a->isFed(true);
    EXPECT_EQ(added.Count() + removed.Count(), 0);

    // Replacing a record by an equal one still counts, as a removal and as an addition, so b lands
    // in both collectors.
    b->ReplaceId({2});
    c->isFed(true);
    // b is already collected, so this second trigger neither lists it twice nor moves it behind c.
    b->isFed(true);
    // Destroying c does not take it out of the collector it is in. It never had an Id, so the
    // collector of removals stays without it.
    c->Destroy();
    EXPECT_THAT(added.GetEntities(), ElementsAre(b, c));
    EXPECT_THAT(removed.GetEntities(), ElementsAre(b));
}

TEST_F(EcsTest, IndicesRememberTheKeyTheyFiled) {
    const EntitySet<Animal> home = zoo.At({1, 2, 3});
    b->ReplacePlace({{1, 2, 3}});
    a->ReplacePlace({{1, 2, 3}});
    // As a float, 3.000001 differs from 3, and keys must match exactly, so c is not filed at home.
    c->ReplacePlace({{1, 2, 3.000001f}});
    EXPECT_THAT(home.GetEntities(), ElementsAre(b, a));

    // The record now says x = 50 while b is still filed under x = 1. Destroying b has to take it
    // out by the filed key, or home would keep a destroyed entity.
    b->place().value.x = 50;
    b->Destroy();
    EXPECT_THAT(home.GetEntities(), ElementsAre(a));

    a->AddId({1});
    a->ReplaceId({2});
    EXPECT_EQ(zoo.WithId(1), nullptr);
    EXPECT_EQ(zoo.WithId(2), a);
}

TEST(EcsIndexTest, AnIndexFirstAskedLateHoldsWhatOneAskedFromTheStartHolds) {
    // The same changes in two zoos: one looks animals up by place from the start, the other only at the end.
    const auto play = [](bool askFirst) {
        Zoo zoo;
        // Only the asking matters here, as it comes before there are any animals; the result is
        // dropped.
        if (askFirst) (void)zoo.At({});
        std::vector<Animal*> animals;
        for (int i = 0; i < 6; ++i) animals.push_back(zoo.CreateEntity());
        const Vector3 home{1, 2, 3};
        const Vector3 pond{4, 5, 6};
        animals[3]->ReplacePlace({home});
        animals[1]->ReplacePlace({home});
        animals[4]->ReplacePlace({pond});
        animals[0]->ReplacePlace({home});
        animals[3]->ReplacePlace({pond});
        // Animal 3 was the first at home but went to the pond in between, so it comes back behind
        // 1 and 0.
        animals[3]->ReplacePlace({home});
        // Animal 1 is already filed at home, so this replacement does not cost it its place ahead
        // of 0.
        animals[1]->ReplacePlace({home});
        animals[0]->place().value = pond;
        animals[2]->ReplacePlace({pond});
        // Leaving and returning puts 4 behind 2, which reached the pond in the meantime.
        animals[4]->RemoveComponent(kPlace);
        animals[4]->ReplacePlace({pond});
        animals[5]->ReplacePlace({home});
        animals[5]->Destroy();
        // The new animal gets number 6, although 5 has just been destroyed.
        zoo.CreateEntity()->ReplacePlace({pond});
        const auto numbers = [&](Vector3 place) {
            std::vector<int> found;
            for (const Animal* animal : zoo.At(place).GetEntities()) found.push_back(animal->creationIndex());
            return found;
        };
        return std::pair{numbers(home), numbers(pond)};
    };
    const auto [home, pond] = play(false);
    // Each place's animals in the order in which they last came to it; one written in place stays where it was filed.
    EXPECT_THAT(home, ElementsAre(1, 0, 3));
    EXPECT_THAT(pond, ElementsAre(2, 4, 6));
    EXPECT_EQ(play(true), std::pair(home, pond));
}

TEST_F(EcsTest, ACopyHasRecordsOfItsOwn) {
    a->ReplacePlace({{1, 0, 0}});
    a->isFed(true);
    a->CopyTo(*b);
    a->place().value.x = 2;
    EXPECT_THAT(b->GetComponentIndices(), ElementsAre(kPlace, kFed));
    EXPECT_EQ(b->place().value.x, 1);
}

TEST_F(EcsTest, ResetEmptiesAndComplainsOfActiveCollectors) {
    const auto fed = zoo.GetGroup(kIsFed);
    Collector<Animal> collector(zoo, kIsFed.Removed());
    a->isFed(true);
    a->AddId({1});
    // The reset throws because a collector is still active, yet it has emptied the context by
    // then, as the next line shows.
    EXPECT_THROW(zoo.Reset(), EntityError);
    EXPECT_EQ(zoo.Count(), 0);

    collector.Deactivate();
    Animal* next = zoo.CreateEntity();
    // Key 1 belonged to a before the reset; adding it again works only if the index was emptied
    // too.
    next->AddId({1});
    next->isFed(true);
    EXPECT_EQ(next->creationIndex(), 0);
    // The group obtained before the reset is still in use and follows the new entities.
    EXPECT_THAT(fed.GetEntities(), ElementsAre(next));
    EXPECT_NO_THROW(zoo.Reset());
}

TEST_F(EcsTest, AStoredHandleNeverReachesTheEntityThatReusesItsMemory) {
    const Ref<Animal> stored = a;
    a->Destroy();
    ContextBase::RecycleDestroyedEntities();
    EXPECT_FALSE(stored);
    EXPECT_FALSE(stored->HasComponent(kFed));
    // One recycling is not enough: the memory of a is held back, which is why the old handle could
    // still be read above.
    EXPECT_NE(zoo.CreateEntity(), a);

    ContextBase::RecycleDestroyedEntities();
    // After the second recycling the memory is handed out again. The handle stays false rather
    // than turning to the new entity at the same address, and reaching through it now throws.
    EXPECT_EQ(zoo.CreateEntity(), a);
    EXPECT_FALSE(stored);
    EXPECT_THROW(stored->HasComponent(kFed), NullReferenceError);
}

// A game fills its context, and the game after it may need far fewer: once a scene change finds the context empty,
// what the context kept for reuse goes, while an entity destroyed since the scene change before stays readable.
TEST_F(EcsTest, AnEmptyContextLetsGoOfItsPoolsAsTheSceneChanges) {
    Zoo big;
    const auto fed = big.GetGroup(kIsFed);
    const auto fill = [&big] {
        for (int id = 0; id < 20000; ++id) {
            Animal* animal = big.CreateEntity();
            animal->AddId({id});
            // The remainder spreads 20000 animals over seven places, about 2857 in each, so the
            // index by place holds large sets.
            animal->ReplacePlace({Vector3(static_cast<float>(id % 7), 0, 0)});
            animal->isFed(id % 2 == 0);
        }
    };
    const auto endGame = [&big] {
        big.Reset();
        // A destroyed entity's memory needs two recyclings before it can be reused; a third
        // follows here.
        for (int change = 0; change < 3; ++change) ContextBase::RecycleDestroyedEntities();
    };
    // The first game also grows what outlives any context, such as the table behind the entities' handles.
    fill();
    endGame();
    const double before = HeapInUse();
    fill();
    const double filled = HeapInUse();
    endGame();
    EXPECT_GT(filled - before, 2);
    // Less than a tenth of what the second game added may remain after it ends.
    EXPECT_LT(HeapInUse() - before, (filled - before) / 10);

    Animal* last = big.CreateEntity();
    last->AddId({7});
    last->isFed(true);
    const Ref<Animal> stored = last;
    big.Reset();
    // After a single change the destroyed entity must still be readable through its handle, even
    // though the context is empty.
    ContextBase::RecycleDestroyedEntities();
    EXPECT_FALSE(stored);
    EXPECT_FALSE(stored->HasComponent(kFed));

    Animal* next = big.CreateEntity();
    next->AddId({7});
    next->ReplacePlace({Vector3(1, 0, 0)});
    next->isFed(true);
    EXPECT_EQ(big.WithId(7), next);
    EXPECT_THAT(big.At(Vector3(1, 0, 0)).GetEntities(), ElementsAre(next));
    // The group dates from before the first game, so it must have survived the release of the
    // pools.
    EXPECT_THAT(fed.GetEntities(), ElementsAre(next));
    EXPECT_EQ(next->creationIndex(), 0);
}

struct Step final : IExecuteSystem, ICleanupSystem {
    Step(std::string& trace, char name) : trace(trace), name(name) {}
    void Execute() override {
        // Only the execute step fails; the same system still leaves its mark in the clean-up.
        if (name == '!') throw InvalidOperationError("broken");
        trace += name;
    }
    void Cleanup() override { trace += '-'; }

    std::string& trace;
    char name;
};

TEST_F(EcsTest, FeaturesNestAndOutliveAFailingSystem) {
    std::string trace;
    Feature tree;
    tree.Add<Step>(trace, 'a');
    Feature& inner = tree.Add<Feature>();
    inner.Add<Step>(trace, '!');
    inner.Add<Step>(trace, 'b');
    tree.Add<Step>(trace, 'c');

    tree.Execute();
    tree.Cleanup();
    // Execution gives a, nothing for the failing system, then b and c. The clean-up adds one dash
    // for each of the four steps, the failing one included.
    EXPECT_EQ(trace, "abc----");
    // The guard around the failing step handles the exception, so the outer feature does not count
    // it a second time for the inner one.
    EXPECT_EQ(BoundaryErrorCount(), 1);
}

struct FeedNext final : ReactiveSystem<Animal> {
    explicit FeedNext(Zoo& zoo) : ReactiveSystem(zoo, kIsFed.Added()) {}
    bool Filter(Animal* animal) override { return !animal->HasComponent(kAsleep); }
    void React(const std::vector<Animal*>& animals) override {
        seen.insert(seen.end(), animals.begin(), animals.end());
        // Feeding c during b's turn collects c for the next turn. In c's own turn the flag is
        // already set, so nothing fires and the chain ends.
        if (next) next->isFed(true);
    }

    std::vector<Animal*> seen;
    Animal* next = nullptr;
};

TEST_F(EcsTest, AReactiveSystemDropsWhatItFiltersAndDefersWhatItCauses) {
    Feature tree;
    FeedNext& system = tree.Add<Feature>().Add<FeedNext>(zoo);
    system.next = c;
    a->isAsleep(true);
    a->isFed(true);
    tree.Execute();
    // Waking a does not bring it back: it left the collector in the turn that filtered it out, and
    // only being fed is a trigger.
    a->isAsleep(false);
    tree.Execute();
    EXPECT_THAT(system.seen, IsEmpty());

    b->isFed(true);
    tree.Execute();
    EXPECT_THAT(system.seen, ElementsAre(b));
    tree.Execute();
    EXPECT_THAT(system.seen, ElementsAre(b, c));

    // The system sits in a nested feature, so this call has to pass through that feature to stop
    // its collector.
    tree.DeactivateReactiveSystems();
    zoo.CreateEntity()->isFed(true);
    tree.Execute();
    EXPECT_EQ(system.seen.size(), 2u);
}

}  // namespace
}  // namespace Engine
