/*
 * Tests how scene objects live, move and end, mostly by what the hooks of Probe write into its
 * shared diary. A test builds a small tree with NewProbe, steps frames, loads scenes or destroys
 * objects, and compares the text that Happened returns. Happened also empties the diary, so a call
 * whose result is dropped only clears what the set-up wrote. Functions put into Probe::actions let
 * a test act in the middle of a hook. The transform tests use no probes and compare cached
 * matrices and places with ones computed afresh.
 */
#include "engine/base/math/random.h"
#include "engine/scene/tests/probe.h"

namespace Engine {
namespace {

using Objects = SceneTest;

// The tolerance is on the distance and not on each axis, so errors on several axes add up. It is
// absolute, at a thousandth of a unit or, for angles, of a degree.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f) << ToString(actual) << " is not " << ToString(expected);
}

TEST_F(Objects, HooksFollowTheLifeOfABehaviour) {
    const Ref<Probe> probe = NewProbe("a");
    // Creation and enabling happen inside AddComponent, before any frame runs, while Start waits
    // for the first step.
    EXPECT_EQ(Happened(), "a.created a.enabled");
    Step();
    EXPECT_EQ(Happened(), "a.start a.update a.late");

    // The step taken while the probe is disabled leaves no entry, which is why the expected text
    // has no update between the first disabled and enabled. Switching the object off and on runs
    // the same pair of hooks as switching the behaviour, and Start does not run again.
    probe->SetEnabled(false);
    Step();
    probe->SetEnabled(true);
    probe->sceneObject->SetActive(false);
    probe->sceneObject->SetActive(true);
    EXPECT_EQ(Happened(), "a.disabled a.enabled a.disabled a.enabled");

    // Destroy only marks the object: the reference still holds until the step, and that frame's
    // update and late update run before the disabled and destroyed hooks.
    Destroy(probe->sceneObject);
    EXPECT_TRUE(probe);
    Step();
    EXPECT_EQ(Happened(), "a.update a.late a.disabled a.destroyed");
    EXPECT_FALSE(probe);
}

TEST_F(Objects, FrameHooksGoByOrderNumberAndALateArrivalStartsBeforeDrawing) {
    NewProbe("a");
    // The number is set after the probe has been created and still counts: -5 comes before the 0
    // of "a", so "b" updates first. The starts nevertheless come in the order of creation.
    NewProbe("b")->order = -5;
    // The third probe arrives while the updates of frame 1 are running. It gets no update in that
    // frame, but its start still comes ahead of the late updates, and it takes part in those.
    Probe::actions["a.update"] = [](Probe&) {
        if (Time::FrameCount() == 1) NewProbe("c");
    };
    Happened();
    Step();
    EXPECT_EQ(Happened(), "a.start b.start b.update a.update c.created c.enabled c.start b.late a.late c.late");
}

/// Each counts the frame hooks that it overrides; the last inherits one and adds two.
class Late : public Behaviour {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
class Fixed : public Behaviour {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
class Every : public Late {
public:
    int fixed = 0;
    int updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

TEST_F(Objects, EachBehaviourGetsEveryFrameTheHooksThatItOverridesAndNoOthersAreMissed) {
    Types::Register<Late, Fixed, Every>();
    std::vector<Ref<Late>> lates;
    std::vector<Ref<Fixed>> fixeds;
    std::vector<Ref<Every>> everys;
    // Interleaved, so that a hook passed by for one does not carry over to its neighbours.
    for (int index = 0; index < 12; ++index) {
        const Ref<SceneObject> object = SceneObject::Create(fmt::format("o{}", index));
        // Twelve objects give four of each kind. The ones switched off below are everys[1], made
        // at index 5, and lates[2], made at index 6, so they are neighbours too.
        switch (index % 3) {
            case 0: lates.push_back(object->AddComponent<Late>()); break;
            case 1: fixeds.push_back(object->AddComponent<Fixed>()); break;
            default: everys.push_back(object->AddComponent<Every>()); break;
        }
    }
    NewProbe("probe");
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame) Step();
    // One is switched off through the behaviour and the other through its object; either way
    // exactly one frame is missed. Of 30 + 1 + 1 = 32 frames these two see 31.
    everys[1]->SetEnabled(false);
    lates[2]->sceneObject->SetActive(false);
    Step();
    everys[1]->SetEnabled(true);
    lates[2]->sceneObject->SetActive(true);
    Step();

    // Fixed steps do not come once a frame, so their number is taken from a behaviour that was
    // never switched off and the others are held against it. The lower bound, more than 15 in 32
    // frames, keeps the comparison from passing with zeros.
    const int fixedSteps = everys[0]->fixed;
    EXPECT_GT(fixedSteps, kFrames / 2);
    for (const Ref<Late>& late : lates) EXPECT_EQ(late->late, late == lates[2] ? kFrames + 1 : kFrames + 2);
    for (const Ref<Fixed>& fixed : fixeds) EXPECT_EQ(fixed->fixed, fixedSteps);
    for (const Ref<Every>& every : everys) {
        const int missed = every == everys[1] ? 1 : 0;
        EXPECT_EQ(every->updates, kFrames + 2 - missed);
        EXPECT_EQ(every->late, kFrames + 2 - missed);
        // Whether a fixed step fell into the one frame that everys[1] missed depends on the clock,
        // so its count is left out.
        if (every != everys[1]) EXPECT_EQ(every->fixed, fixedSteps);
    }
    // Happened is not called in this test, so the diary still holds the entries of all 32 frames.
    EXPECT_EQ(std::ranges::count(Probe::diary, "probe.update"), kFrames + 2);
    EXPECT_EQ(std::ranges::count(Probe::diary, "probe.late"), kFrames + 2);
}

TEST_F(Objects, AChildDetachedInItsParentsDestroyedHookSurvives) {
    const Ref<Probe> parent = NewProbe("parent");
    const Ref<Probe> kept = NewProbe("kept", parent->transform);
    const Ref<Probe> lost = NewProbe("lost", parent->transform);
    // The parent's own hooks run before its children are destroyed, so a child moved out at this
    // point is no longer among them. The empty reference makes it a root.
    Probe::actions["parent.destroyed"] = [&](Probe&) { kept->transform->SetParent({}); };
    Happened();
    DestroyImmediate(parent->sceneObject);
    EXPECT_EQ(Happened(), "parent.disabled parent.destroyed lost.disabled lost.destroyed");
    EXPECT_TRUE(kept && kept->IsActiveAndEnabled());
    EXPECT_FALSE(lost);
}

TEST_F(Objects, AHookMayDestroyTheTreeThatIsBeingDestroyed) {
    const Ref<Probe> parent = NewProbe("parent");
    const Ref<Probe> child = NewProbe("child", parent->transform);
    // Destroying the child runs its disabled hook, which destroys the parent and so reaches the
    // same child a second time from above. The child must still get its destroyed hook once, and
    // the outer call must cope with a tree that is gone when it resumes.
    Probe::actions["child.disabled"] = [&](Probe&) { DestroyImmediate(parent->sceneObject); };
    DestroyImmediate(child->sceneObject);
    EXPECT_THAT(Probe::diary, testing::Contains("child.destroyed").Times(1));
    EXPECT_TRUE(Scenes::AllRoots().empty());
}

TEST_F(Objects, AHuskWorksUntilALaterLoadFreesItAndThenThrows) {
    const Ref<Probe> probe = NewProbe("a");
    probe->number = 4;
    // The load destroys the probe but leaves its memory in place as a husk: the reference tests
    // false, yet fields and transform can still be read. The next load frees it, and from then on
    // going through the reference throws instead of reading freed memory.
    LoadScene("First");
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe->number, 4);
    EXPECT_EQ(probe->transform->Position(), Vector3());
    LoadScene("Second");
    EXPECT_THROW(probe->Count(), NullReferenceError);
}

TEST_F(Objects, InALongSceneAHuskLastsHalfAMinuteAndIsThenFreed) {
    // Husks are sorted half a minute after the load; one made just before lives the shortest.
    for (const float madeAfterLoad : {5.f, 29.9f}) {
        LoadScene("Long");
        // The husk is read 34.9 s after the load in the first round and 59.8 s in the second, and
        // must be gone by 65.9 s and 90.8 s. DestroyImmediate is used so that its age counts from
        // this very moment and not from the end of a frame.
        StepSeconds(madeAfterLoad);
        const Ref<Probe> probe = NewProbe("a");
        probe->number = 4;
        DestroyImmediate(probe->sceneObject);
        StepSeconds(29.9f);
        EXPECT_EQ(probe->number, 4) << "made " << madeAfterLoad << " s after the load";
        StepSeconds(31);
        EXPECT_TRUE(probe.IsFreed()) << "made " << madeAfterLoad << " s after the load";
        EXPECT_THROW(probe->Count(), NullReferenceError);
    }
}

TEST_F(Objects, AHandlerLastsAsLongAsItsOwnersHusk) {
    static Event<int> lasting;  // a service's event, which outlives every scene
    const Ref<Probe> probe = NewProbe("a");
    lasting.Add(probe.Get(), &Probe::Add);
    // This handler holds a reference to its own owner. That does not keep the probe alive, as the
    // last check of the test shows.
    lasting.Add(probe, [probe](int amount) { probe->number += 10 * amount; });
    probe->Run("CountSlowly");
    lasting(1);
    // The routine counts 1 as soon as it is run, Add gives 1 and the second handler 10, which
    // makes 12.
    EXPECT_EQ(probe->number, 12);

    LoadScene("First");
    Step(3);
    lasting(1);
    // Both handlers still run on the husk and add 11 to the 12. Had the routine gone on, the three
    // steps would have added more.
    EXPECT_EQ(probe->number, 23) << "a husk still hears, and its routine has ended";
    LoadScene("Second");
    lasting(1);
    Step(3);
    EXPECT_FALSE(lasting.HasHandlers());
    EXPECT_THROW(probe->Count(), NullReferenceError);
}

TEST_F(Objects, AThrowingHookIsLoggedWithItsPathAndTheFrameGoesOn) {
    NewProbe("b", NewProbe("a")->transform);
    NewProbe("c");
    // Only the update of "b" is lost: the error is caught around the single hook, so "c", which
    // comes later in the same frame, still gets its own. The logged path names the parent as well
    // as the object.
    Probe::actions["b.update"] = [](Probe&) { throw Error("oops"); };
    Step();
    ExpectBoundaryErrors(1);
    EXPECT_TRUE(Logged("oops (in a/b (Probe))"));
    EXPECT_THAT(Probe::diary, testing::Contains("c.update"));
}

TEST_F(Objects, ACopyTakesDescribedFieldsAndRemapsReferencesIntoItsTree) {
    const Ref<Probe> outside = NewProbe("outside");
    const Ref<Probe> original = NewProbe("a");
    // The target lies inside the tree that is copied and the peer outside it. The copy's target
    // must therefore be the copied child, while its peer stays the very same probe.
    original->target = SceneObject::Create("child", original->transform)->transform;
    original->peer = outside;
    original->number = original->undescribed = 3;
    Vector3 seenWhenCreated;
    // The copy bears the name "a(Clone)", which is what its diary entries start with. Its position
    // has to be in place before the created hook runs, so that the hook can rely on it.
    Probe::actions["a(Clone).created"] = [&](Probe& probe) { seenWhenCreated = probe.transform->Position(); };

    const Ref<Probe> copy = Instantiate(original, Vector3(1, 2, 3), Quaternion());
    EXPECT_EQ(seenWhenCreated, Vector3(1, 2, 3));
    EXPECT_EQ(copy->target, copy->transform->GetChild(0));
    EXPECT_EQ(copy->peer, outside);
    EXPECT_EQ(copy->number, 3);
    // Probe::Describe does not list this field, so the copy keeps the initial 0 and not the 3 of
    // the original.
    EXPECT_EQ(copy->undescribed, 0);
    // Here the copy goes below a child of the very object being copied. Its own child must have no
    // children, or the copy would have taken itself in.
    EXPECT_EQ(Instantiate(original, original->target)->transform->GetChild(0)->ChildCount(), 0);
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseUnderAnyScale) {
    // A plain scale, one mirrored axis and two mirrored axes. Two mirrored axes amount to a half
    // turn about z, so the matrix alone cannot tell them from a rotation. The x and y factors are
    // of equal size, so that the quarter turn causes no skew that a local scale could not undo.
    for (const Vector3 scale : {Vector3(2, 2, 1), Vector3(-2, 2, 1), Vector3(-1, -1, 1)}) {
        const Ref<Transform> parent = SceneObject::Create()->transform;
        parent->SetLocalScale(scale);
        parent->SetLocalEulerAngles({0, 0, 90});
        parent->SetPosition({5, 0, 0});
        const Ref<Transform> child = SceneObject::Create()->transform;
        child->SetPosition({1, 2, 3});
        child->SetEulerAngles({0, 0, 30});
        const Vector3 corner = child->TransformPoint({10, 20, 0});

        child->SetParent(parent);
        ExpectNear(child->TransformPoint({10, 20, 0}), corner);
        ExpectNear(child->EulerAngles(), {0, 0, 30});
        ExpectNear(child->WorldScale(), Vector3::One());

        // With a scale of zero every point below the parent falls onto the parent's own position,
        // so (7, 7, 7) cannot be reached. The child must end at (5, 0, 0) and not at some
        // undefined place.
        parent->SetLocalScale({});
        child->SetPosition({7, 7, 7});
        ExpectNear(child->Position(), {5, 0, 0});
    }
}

TEST_F(Objects, APlaceReadWhileTheMatrixIsStaleAndAnInverseTakenAgainAreThoseOfTheWholeMatrix) {
    // The fixed seed gives the same poses in every run, so a failing round can be repeated.
    RandomGenerator random(7);
    const auto pose = [&](const Ref<Transform>& transform, Vector3 scale) {
        transform->SetLocalPosition(
            {random.Range(-500.f, 500.f), random.Range(-500.f, 500.f), random.Range(-9.f, 9.f)});
        transform->SetLocalEulerAngles({random.Range(0.f, 360.f), random.Range(0.f, 360.f), random.Range(0.f, 360.f)});
        transform->SetLocalScale(scale);
    };
    for (const Vector3 scale : {Vector3(1, 1, 1), Vector3(0.35f, 0.35f, 1), Vector3(-2, 3, 1), Vector3(0, 1, 1)}) {
        const Ref<Transform> top = SceneObject::Create()->transform;
        const Ref<Transform> middle = SceneObject::Create()->transform;
        middle->SetParent(top, false);
        std::vector<Ref<Transform>> items;
        for (int index = 0; index < 3; ++index) {
            items.push_back(SceneObject::Create()->transform);
            items.back()->SetParent(middle, false);
        }
        // The top is posed in rounds 0, 4, 8 and so on, which are even, so it keeps scale one. The
        // middle is posed in rounds 1, 5, 9 with the scale under test, and the items share the
        // remaining rounds with both.
        for (int round = 0; round < 20; ++round) {
            // Now one object of the tree moves, now another, as scenery moved in the world every frame does.
            pose(round % 4 == 0 ? top : round % 4 == 1 ? middle : items[round % 3], round % 2 ? scale : Vector3::One());
            for (const Ref<Transform>& item : items) {
                item->SetPosition(item->Position() + Vector3(0, -random.Range(0.f, 40.f), 0));
                // This must be read before LocalToWorld, which would refresh the matrix and make
                // Position take its short way out. The comparison is exact, since both ways must
                // give the same bits.
                const Vector3 stale = item->Position();
                EXPECT_EQ(stale, item->LocalToWorld().Position()) << ToString(scale) << " round " << round;
                // WorldToLocal keeps only the last inverse, so asking for the middle and the item
                // in turn makes each replace the other's.
                EXPECT_EQ(middle->WorldToLocal(), middle->LocalToWorld().Inverse())
                    << ToString(scale) << " round " << round;
                EXPECT_EQ(item->WorldToLocal(), item->LocalToWorld().Inverse());
            }
        }
        DestroyImmediate(top->sceneObject);
    }
}

TEST_F(Objects, AMatrixReadAfterAnyChangeAboveItFollowsTheWholeChainAndItsVersionOnlyChangesWithIt) {
    // A chain of four, each read once, as drawing reads every object of a tree, before anything above it moves.
    std::vector<Ref<Transform>> chain;
    for (int index = 0; index < 4; ++index) {
        chain.push_back(SceneObject::Create()->transform);
        if (index > 0) chain.back()->SetParent(chain[index - 1], false);
        chain.back()->SetLocalPosition({1.f + index, 2, 0});
        chain.back()->SetLocalEulerAngles({0, 0, 10.f * index});
    }
    const Ref<Transform> other = SceneObject::Create()->transform;
    other->SetLocalPosition({-40, 5, 0});
    other->SetLocalScale({2, -1, 1});
    // From the top down, as each matrix is its parent's times its own pose.
    const std::function<Matrix4x4(const Transform*)> worldOf = [&](const Transform* at) {
        const Matrix4x4 own = Matrix4x4::TRS(at->LocalPosition(), at->LocalRotation(), at->LocalScale());
        return at->Parent() ? worldOf(at->Parent().Get()) * own : own;
    };
    const auto expected = [&](std::size_t index) { return worldOf(chain[index].Get()); };
    const auto readAll = [&] {
        for (const Ref<Transform>& each : chain) each->LocalToWorld();
    };
    const auto lastVersions = [&] {
        std::vector<std::uint32_t> versions;
        for (const Ref<Transform>& each : chain) versions.push_back(each->Version());
        return versions;
    };

    // Which of the chain's four then stand elsewhere in the world, as 1s.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* moved;
    } cases[] = {
        {"the top moves", [&] { chain[0]->SetLocalPosition({30, -7, 0}); }, "1111"},
        {"the second turns", [&] { chain[1]->SetLocalEulerAngles({0, 0, 75}); }, "0111"},
        {"the third grows", [&] { chain[2]->SetLocalScale({3, 0.5f, 1}); }, "0011"},
        {"the second goes under another", [&] { chain[1]->SetParent(other, false); }, "0111"},
        {"the top goes under it too", [&] { chain[0]->SetParent(other, false); }, "1000"},
        {"the other moves", [&] { other->SetLocalPosition({9, 9, 0}); }, "1111"},
        {"the last moves", [&] { chain[3]->SetLocalPosition({0, 50, 0}); }, "0001"},
        {"nothing moves", [] {}, "0000"},
    };
    // Each case starts from the tree that the one before it left. Once the second object has gone
    // under the other, the top stands alone, so moving the top gives "1000"; when both hang under
    // the other, moving that one moves all four.
    for (const auto& each : cases) {
        readAll();
        // Everything has been read just before, so these versions belong to matrices that are up
        // to date. A version that differs afterwards can then only come from the change itself.
        const std::vector<std::uint32_t> before = lastVersions();
        each.make();
        // The deepest first, so that nothing above it has been brought up to date by another read.
        for (std::size_t index = chain.size(); index-- > 0;) {
            EXPECT_EQ(chain[index]->LocalToWorld(), expected(index)) << each.change << ", object " << index;
            EXPECT_EQ(chain[index]->Position(), expected(index).Position()) << each.change << ", object " << index;
        }
        const std::vector<std::uint32_t> after = lastVersions();
        for (std::size_t index = 0; index < chain.size(); ++index) {
            EXPECT_EQ(after[index] != before[index], each.moved[index] == '1') << each.change << ", object " << index;
        }
    }
    // By now the whole chain hangs below this object and goes with it.
    DestroyImmediate(other->sceneObject);
}

TEST_F(Objects, SearchesRespectActivityAndMessagesNeedAReceiver) {
    const Ref<Probe> root = NewProbe("root");
    const Ref<Probe> hidden = NewProbe("hidden", root->transform);
    const Ref<Probe> shown = NewProbe("shown", root->transform);
    // An object that is switched off is passed over by Find and, unless asked for with true, by
    // the search for components.
    hidden->sceneObject->SetActive(false);
    EXPECT_FALSE(SceneObject::Find("hidden"));
    EXPECT_EQ(SceneObject::Find("/root/shown"), shown->sceneObject);
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 3u);

    // Add takes an int, so the message has to convert the float.
    shown->sceneObject->SendMessage("Add", 2.f);
    EXPECT_EQ(shown->number, 2);
    shown->sceneObject->SendMessage("Unknown", Receiver::Optional);
    // Only this message is an error: nobody receives it and, unlike the one before, it does not
    // say that a receiver is optional.
    shown->sceneObject->SendMessage("Unknown");
    ExpectBoundaryErrors(1);

    root->sceneObject->SetActive(false);
    // The search still begins at an object that is itself inactive, and returns "shown", which is
    // inactive only through its parent. "hidden" stays out because its own switch is off.
    EXPECT_THAT(root->GetComponentsInChildren<Probe>(), testing::ElementsAre(root, shown));
}

/// An interface that some behaviours carry beside their base.
class ITappable {
public:
    virtual ~ITappable() = default;
    virtual int Taps() const = 0;
};

class Pad final : public Behaviour, public ITappable {
public:
    int Taps() const override { return 1; }
};

TEST_F(Objects, TagsAndInterfacesFindActiveObjectsInTreeOrder) {
    Types::Register<Pad>();
    const Ref<Probe> root = NewProbe("root");
    const Ref<SceneObject> first = SceneObject::Create("first", root->transform);
    const Ref<SceneObject> hidden = SceneObject::Create("hidden", root->transform);
    const Ref<SceneObject> second = SceneObject::Create("second");
    for (const Ref<SceneObject>& object : {first, hidden, second}) {
        object->tag = "Player";
        object->AddComponent<Pad>();
    }
    hidden->SetActive(false);

    EXPECT_EQ(SceneObject::FindWithTag("Player"), first);
    EXPECT_THAT(SceneObject::FindAllWithTag("Player"), testing::ElementsAre(first, second));
    EXPECT_FALSE(SceneObject::FindWithTag("Enemy"));

    const auto owners = [](const std::vector<Ref<ITappable>>& found) {
        std::vector<std::string> names;
        // The interface has no name to offer, so the cast goes across to the class that implements
        // it. It would throw for any other implementer.
        for (const Ref<ITappable>& tappable : found) names.push_back(dynamic_cast<Pad&>(*tappable).Name());
        return names;
    };
    EXPECT_THAT(owners(FindObjectsOfType<ITappable>()), testing::ElementsAre("first", "second"));
    EXPECT_THAT(owners(FindObjectsOfType<ITappable>(true)), testing::ElementsAre("first", "hidden", "second"));
    EXPECT_EQ(FindObjectOfType<ITappable>()->Taps(), 1);
    // The third pad sits on the hidden object and is not counted.
    EXPECT_EQ(FindObjectsOfType<Behaviour>().size(), 3u) << "the probe and two pads";

    Destroy(first);
    Step();
    EXPECT_EQ(SceneObject::FindWithTag("Player"), second);
    EXPECT_THAT(owners(FindObjectsOfType<ITappable>()), testing::ElementsAre("second"));
}

TEST_F(Objects, QuittingTellsEveryBehaviourThenEachHandlerThenDestroysTheScenesOnce) {
    const Ref<Probe> kept = NewProbe("kept");
    // This keeps an object through scene loads only; the shutdown below destroys it like the plain
    // one.
    KeepAcrossSceneLoads(kept->sceneObject);
    NewProbe("plain");
    Step();
    Happened();

    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_FALSE(Application::IsQuitting()) << "a request only, until the frame loop ends";
    std::vector<std::string> handlers;
    // The handler notes itself before it throws, so the test can see both that it ran and that the
    // second one still got its turn.
    Application::Quitting().Add(Owner::RunLong(), [&] {
        handlers.push_back("first");
        throw std::runtime_error("a broken handler");
    });
    Application::Quitting().Add(Owner::RunLong(), [&] {
        handlers.push_back("second");
        Probe::diary.push_back("quitting");
    });
    // So too with pausing, which also comes from outside.
    std::vector<bool> pauses;
    Application::PauseChanged().Add(Owner::RunLong(), [](bool) { throw std::runtime_error("another broken one"); });
    Application::PauseChanged().Add(Owner::RunLong(), [&](bool paused) { pauses.push_back(paused); });
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_THAT(pauses, testing::ElementsAre(true, false));
    // Two errors come from the broken pause handler, called once for true and once for false. The
    // third comes from the first quitting handler, which throws only in the shutdown below.
    ExpectBoundaryErrors(3);
    Happened();

    Application::Shutdown();
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_THAT(handlers, testing::ElementsAre("first", "second"));
    const std::string happened = Happened();
    // Both quit hooks come before any handler, and the handlers before any destruction, so a
    // handler still finds the scenes whole.
    EXPECT_THAT(happened, testing::StartsWith("kept.quit plain.quit quitting"));
    EXPECT_THAT(happened, testing::HasSubstr("kept.destroyed"));
    EXPECT_THAT(happened, testing::HasSubstr("plain.destroyed"));

    Application::Shutdown();
    EXPECT_EQ(Happened(), "") << "a second shutdown does nothing";
    EXPECT_EQ(handlers.size(), 2u);
}

}  // namespace
}  // namespace Engine
