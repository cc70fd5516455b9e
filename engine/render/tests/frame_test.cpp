/*
 * Checks the order in which one frame calls hooks, routines, a tween and a clip event. Objects
 * carrying the same behaviour append to one shared diary, each entry led by the frame number. The
 * first step starts main, which sets the routines, tween and clip going; the second is the one
 * compared, entry by entry, with the expected list. What the second frame needs, a touch and a
 * newly added behaviour, is therefore put in place between the two steps.
 */
#include <gmock/gmock.h>

#include "engine/animation/clip_player.h"

#include "engine/input/feed.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/tween/tweens.h"

namespace Engine {
namespace {

/// Every hook of one object, and routines of each kind, write into a diary with the number of the frame.
class Stages final : public Behaviour {
public:
    static inline std::vector<std::string> diary;

    static void Note(const std::string& what) { diary.push_back(fmt::format("{}:{}", Time::FrameCount(), what)); }

    static void Describe(Type<Stages>& type) { type.Method("Mark", &Stages::Mark); }
    void Mark(const std::string& what) { Note(what); }

private:
    // Both parameters are taken by value because the coroutine outlives the call that starts it; a
    // reference to the temporary string would dangle at the first resume. Awaiting before noting
    // means that starting a routine writes nothing.
    static Task Every(Wait wait, std::string what) {
        for (;;) {
            co_await wait;
            Note(what);
        }
    }

    void OnCreated() override { Note(Name() + ".created"); }
    void Start() override {
        Note(Name() + ".start");
        // Only main goes on, so each routine, the tween and the clip enter the diary once a frame
        // at most.
        if (Name() != "main") return;
        Run(Every(FixedStep(), "fixed routine"));
        Run(Every(NextFrame(), "routine"));
        Run(Every(EndOfFrame(), "end of frame"));
        Tweens::MoveX(transform, 100, 10).OnUpdate([] { Note("tween"); });
        Resources::Provide("marks.clip", R"({"events": [[0.025, "Mark", "clip"]], "tracks": {}})");
        // The event lies at 0.025 s, within one frame of 1/30 s, and names its method by the
        // string under which Describe registers Mark.
        const Ref<ClipPlayer> player = sceneObject->AddComponent<ClipPlayer>();
        player->AddClip(Resources::Find<AnimationClip>("marks"));
        player->Play("marks");
    }
    void FixedUpdate() override { Note(Name() + ".fixed"); }
    void Update() override {
        Note(Name() + ".update");
        if (Name() != "main" || Time::FrameCount() != 2) return;
        // The new object's created hook runs at once, its start and the destruction later in this frame.
        SceneObject::Create("late")->AddComponent<Stages>();
        // Doomed still gets its update, late update and GUI calls in this frame; its last two
        // entries follow the end-of-frame routine.
        Destroy(SceneObject::Find("doomed"));
    }
    void OnPointerDown() override { Note(Name() + ".down"); }
    void OnTriggerStay(Collider&) override { Note(Name() + ".trigger"); }
    void LateUpdate() override { Note(Name() + ".late"); }
    // This and the two render hooks leave out the name: four objects carry the behaviour in the
    // second frame, but only main has a camera, and each entry is expected once.
    void OnPreCull() override { Note("cull"); }
    void OnPreRender() override { Note("pre-render"); }
    void OnPostRender() override { Note("post-render"); }
    // Expected twice a frame, in two full rounds over the objects.
    void OnGui() override { Note(Name() + ".gui"); }
    void OnDisabled() override { Note(Name() + ".disabled"); }
    void OnDestroyed() override { Note(Name() + ".destroyed"); }
};

using FrameTest = EngineTest;

TEST_F(FrameTest, EachStageHasItsPlaceInTheFrame) {
    Types::Register<Stages>();
    const Ref<SceneObject> main = SceneObject::Create("main");
    main->transform->SetPosition({0, 0, -10});
    const Ref<Camera> camera = main->AddComponent<Camera>();
    main->AddComponent<Stages>();
    main->AddComponent<BoxCollider>()->isTrigger = true;
    const Ref<SceneObject> visitor = SceneObject::Create("visitor");
    // The same place as main, so that the sphere overlaps its trigger box.
    visitor->transform->SetPosition({0, 0, -10});
    visitor->AddComponent<SphereCollider>();
    visitor->AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject::Create("doomed")->AddComponent<Stages>();
    const Ref<SceneObject> touched = SceneObject::Create("touched");
    touched->AddComponent<BoxCollider>();
    Stages::diary.clear();
    Step();
    // Added after the first step, so its created entry bears frame 1 and is filtered out below,
    // while its start falls in frame 2.
    touched->AddComponent<Stages>();
    // The tween moves the camera along with main, so the screen point is worked out only now.
    InputFeed::TouchDown(0, camera->WorldToScreenPoint({}).XY());
    Step();

    std::vector<std::string> second;
    for (const std::string& entry : Stages::diary) {
        // Cuts the prefix, so "2:main.update" becomes "main.update".
        if (entry.starts_with("2:")) second.push_back(entry.substr(2));
    }
    // The second frame has a fixed step, since 1/30 s of game time has passed and the fixed step is 0.02 s. The
    // touched object starts in it, and so before its pointer hook.
    EXPECT_THAT(second,
                testing::ElementsAre("touched.start", "touched.down", "main.fixed", "doomed.fixed", "touched.fixed",
                                     "fixed routine", "main.trigger", "main.update", "late.created", "doomed.update",
                                     "touched.update", "tween", "routine", "late.start", "clip", "main.late",
                                     "doomed.late", "touched.late", "late.late", "cull", "pre-render", "post-render",
                                     "main.gui", "doomed.gui", "touched.gui", "late.gui", "main.gui", "doomed.gui",
                                     "touched.gui", "late.gui", "end of frame", "doomed.disabled", "doomed.destroyed"));
}

}  // namespace
}  // namespace Engine
