#include "engine/scene/tests/probe.h"

namespace Engine {
namespace {

using Objects = SceneTest;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f) << ToString(actual) << " is not " << ToString(expected);
}

TEST_F(Objects, HooksFollowTheLifeOfABehaviour) {
    const Ref<Probe> probe = NewProbe("a");
    EXPECT_EQ(Happened(), "a.created a.enabled");
    Step();
    EXPECT_EQ(Happened(), "a.start a.update a.late");

    probe->SetEnabled(false);
    Step();
    probe->SetEnabled(true);
    probe->sceneObject->SetActive(false);
    probe->sceneObject->SetActive(true);
    EXPECT_EQ(Happened(), "a.disabled a.enabled a.disabled a.enabled");

    Destroy(probe->sceneObject);
    EXPECT_TRUE(probe);
    Step();
    EXPECT_EQ(Happened(), "a.update a.late a.disabled a.destroyed");
    EXPECT_FALSE(probe);
}

TEST_F(Objects, FrameHooksGoByOrderNumberAndALateArrivalStartsBeforeDrawing) {
    NewProbe("a");
    NewProbe("b")->order = -5;
    Probe::actions["a.update"] = [](Probe&) {
        if (Time::FrameCount() == 1) NewProbe("c");
    };
    Happened();
    Step();
    EXPECT_EQ(Happened(), "a.start b.start b.update a.update c.created c.enabled c.start b.late a.late c.late");
}

TEST_F(Objects, AChildDetachedInItsParentsDestroyedHookSurvives) {
    const Ref<Probe> parent = NewProbe("parent");
    const Ref<Probe> kept = NewProbe("kept", parent->transform);
    const Ref<Probe> lost = NewProbe("lost", parent->transform);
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
    Probe::actions["child.disabled"] = [&](Probe&) { DestroyImmediate(parent->sceneObject); };
    DestroyImmediate(child->sceneObject);
    EXPECT_THAT(Probe::diary, testing::Contains("child.destroyed").Times(1));
    EXPECT_TRUE(Scenes::AllRoots().empty());
}

TEST_F(Objects, AHuskWorksUntilALaterLoadFreesItAndThenThrows) {
    const Ref<Probe> probe = NewProbe("a");
    probe->number = 4;
    LoadScene("First");
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe->number, 4);
    EXPECT_EQ(probe->transform->Position(), Vector3());
    LoadScene("Second");
    EXPECT_THROW(probe->Count(), NullReferenceError);
}

TEST_F(Objects, AHandlerLastsAsLongAsItsOwnersHusk) {
    static Event<int> lasting;  // a service's event, which outlives every scene
    const Ref<Probe> probe = NewProbe("a");
    lasting.Add(probe.Get(), &Probe::Add);
    lasting.Add(probe, [probe](int amount) { probe->number += 10 * amount; });
    probe->Run("CountSlowly");
    lasting(1);
    EXPECT_EQ(probe->number, 12);

    LoadScene("First");
    Step(3);
    lasting(1);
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
    Probe::actions["b.update"] = [](Probe&) { throw Error("oops"); };
    Step();
    ExpectBoundaryErrors(1);
    EXPECT_TRUE(Logged("oops (in a/b (Probe))"));
    EXPECT_THAT(Probe::diary, testing::Contains("c.update"));
}

TEST_F(Objects, ACopyTakesDescribedFieldsAndRemapsReferencesIntoItsTree) {
    const Ref<Probe> outside = NewProbe("outside");
    const Ref<Probe> original = NewProbe("a");
    original->target = SceneObject::Create("child", original->transform)->transform;
    original->peer = outside;
    original->number = original->undescribed = 3;
    Vector3 seenWhenCreated;
    Probe::actions["a(Clone).created"] = [&](Probe& probe) { seenWhenCreated = probe.transform->Position(); };

    const Ref<Probe> copy = Instantiate(original, Vector3(1, 2, 3), Quaternion());
    EXPECT_EQ(seenWhenCreated, Vector3(1, 2, 3));
    EXPECT_EQ(copy->target, copy->transform->GetChild(0));
    EXPECT_EQ(copy->peer, outside);
    EXPECT_EQ(copy->number, 3);
    EXPECT_EQ(copy->undescribed, 0);
    EXPECT_EQ(Instantiate(original, original->target)->transform->GetChild(0)->ChildCount(), 0);
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseUnderAnyScale) {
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

        parent->SetLocalScale({});
        child->SetPosition({7, 7, 7});
        ExpectNear(child->Position(), {5, 0, 0});
    }
}

TEST_F(Objects, SearchesRespectActivityAndMessagesNeedAReceiver) {
    const Ref<Probe> root = NewProbe("root");
    const Ref<Probe> hidden = NewProbe("hidden", root->transform);
    const Ref<Probe> shown = NewProbe("shown", root->transform);
    hidden->sceneObject->SetActive(false);
    EXPECT_FALSE(SceneObject::Find("hidden"));
    EXPECT_EQ(SceneObject::Find("/root/shown"), shown->sceneObject);
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 3u);

    shown->sceneObject->SendMessage("Add", 2.f);
    EXPECT_EQ(shown->number, 2);
    shown->sceneObject->SendMessage("Unknown", Receiver::Optional);
    shown->sceneObject->SendMessage("Unknown");
    ExpectBoundaryErrors(1);

    root->sceneObject->SetActive(false);
    EXPECT_THAT(root->GetComponentsInChildren<Probe>(), testing::ElementsAre(root, shown));
}

}  // namespace
}  // namespace Engine
