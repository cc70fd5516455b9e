// The logic of a busy scene, without drawing: tweened things and skinned characters on one large controller.

#include <benchmark/benchmark.h>

#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/host/install.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"

namespace {

// Counts calls, not bytes, and for the whole program, so only a difference between two readings
// says anything.
std::size_t allocations = 0;

}  // namespace

// Replaces the global operator, so allocations inside the standard containers count too. The
// default array form comes through here as well.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
// Memory from `malloc` has to go back through `free`, so both the plain and the sized form are
// replaced along with `new`.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace Engine {
namespace {

constexpr int kBones = 60;
constexpr int kBonesInLimb = 6;
constexpr int kStates = 150;
constexpr int kExtraLayers = 10;
constexpr int kVertices = 1200;
constexpr int kWarmUpSteps = 120;

// Empty on purpose of measurement: what remains is the cost of calling the hooks.
class Watcher final : public StateBehaviour {};

/// Keys the position, rotation and scale of every so many bones.
Json Clip(int every) {
    const Json properties = Json::Parse(R"({"position": [[0, [0, 0]], [0.5, [3, 8]], [1, [0, 0]]],
        "rotation": [[0, 0], [0.25, 20], [0.75, -20], [1, 0]], "scale": [[0, 1], [0.5, 1.1], [1, 1]]})");
    Json tracks;
    // With 60 bones, `Clip(2)` keys 30 of them and `Clip(10)` keys six, from BONE_0 to BONE_50.
    for (int bone = 0; bone < kBones; bone += every) tracks.Set(fmt::format("BONE_{}", bone), properties);
    return Json::Object{{"wrap", "Loop"}, {"relative", true}, {"tracks", tracks}};
}

// At 26 characters or more, the name exceeds what common standard libraries store inside a string,
// so a stray copy in a step shows up as an allocation.
std::string StateName(int index) { return fmt::format("A_STATE_WITH_A_LONG_NAME_{}", index); }

std::shared_ptr<AnimatorController> MakeController() {
    const std::string clip = Clip(2).ToString();
    Json parameters, states, any;
    for (int i = 0; i < kStates; ++i) {
        Resources::Provide(fmt::format("Clips/{}.clip", StateName(i)), clip);
        parameters.Set(StateName(i), "bool");
        states.Set(StateName(i), Json());
        // Each state is entered from any other when the bool of the same name is true, so one
        // `SetBool` picks the state.
        any.Add(Json::Object{{"to", StateName(i)}, {"when", StateName(i)}});
    }
    Json layers;
    layers.Add(Json::Object{{"states", states}, {"any", any}, {"behaviours", Json::Parse(R"([{"type": "Watcher"}])")}});
    for (int i = 0; i < kExtraLayers; ++i) {
        const Json state = Json::Object{{"clip", Clip(10)}};
        // Layers 0, 3, 6 and 9 get weight 1 and the other six get 0, so both cases are measured.
        layers.Add(
            Json::Object{{"weight", i % 3 == 0 ? 1 : 0}, {"additive", true}, {"states", Json::Object{{"ON", state}}}});
    }
    const Json controller = Json::Object{{"parameters", parameters}, {"clipFolder", "Clips"}, {"layers", layers}};
    // Has to come before `Find`, which looks the controller up by this name without the extension.
    Resources::Provide("Character.controller", controller.ToString());
    return Resources::Find<AnimatorController>("Character");
}

std::shared_ptr<Mesh> MakeSkin() {
    std::vector<Vector3> vertices;
    std::vector<BoneWeight> weights;
    std::vector<int> triangles;
    for (int i = 0; i < kVertices; ++i) {
        vertices.emplace_back(Random::InsideUnitCircle() * 100);
        // Half on one bone and half on the next. The remainder wraps, so vertex 59 hangs on bones
        // 59 and 0.
        weights.push_back({{i % kBones, (i + 1) % kBones}, {0.5f, 0.5f}});
        triangles.push_back(i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindPoses(std::vector<Matrix4x4>(kBones));
    return mesh;
}

class Stage {
public:
    Stage() {
        Install();
        // Before `MakeController`, whose first layer names this type.
        Types::Register<Watcher>();
        root_ = SceneObject::Create("Stage")->transform;
        const auto camera = SceneObject::Create("Camera", root_)->AddComponent<Camera>();
        camera->orthographicSize = 768;
        camera->transform->SetPosition({0, 0, -500});

        const Ref<SceneObject> shelf = SceneObject::Create("Shelf", root_);
        // The template sits under an inactive parent and so stays out of the steps. `AddCharacter`
        // puts its copies under the active root.
        shelf->SetActive(false);
        model_ = SceneObject::Create("Character", shelf->transform)->AddComponent<Animator>();
        model_->SetController(MakeController());
        const auto skin = model_->AddComponent<SkinnedMeshRenderer>();
        skin->mesh = MakeSkin();
        for (int i = 0; i < kBones; ++i) {
            // Bones 0, 6, 12 and so on hang on the model and each other bone on the one before it,
            // which gives ten chains of six. `back()` is not reached for bone 0, when the list is
            // still empty.
            const Ref<Transform> parent = i % kBonesInLimb == 0 ? model_->transform : skin->bones.back();
            skin->bones.push_back(SceneObject::Create(fmt::format("BONE_{}", i), parent)->transform);
        }
    }
    // Takes everything under the root with it, so one run leaves no objects to the next.
    ~Stage() { DestroyImmediate(root_->sceneObject); }

    Ref<Animator> AddCharacter() const { return Instantiate(model_, root_); }

    void AddThing() const {
        const Ref<SceneObject> thing = SceneObject::Create("Thing", root_);
        thing->AddComponent<MeshRenderer>()->mesh = quad_;
        // Endless, so the things are still moving in the steps that are measured.
        Tweens::Move(thing->transform, Random::InsideUnitCircle() * 700, 1).SetLoops(kEndless, LoopType::Yoyo);
    }

private:
    Ref<Transform> root_;
    Ref<Animator> model_;
    std::shared_ptr<Mesh> quad_ = Mesh::Quad();
};

/// The budget is 2 ms for 2,000 things and 20 characters.
void LogicStep(benchmark::State& state) {
    const Stage stage;
    for (int i = 0; i < state.range(0); ++i) stage.AddThing();
    // Counts down from state 149, so 20 characters play 20 different states. More than 150 would
    // run out of names.
    for (int i = 0; i < state.range(1); ++i) stage.AddCharacter()->SetBool(StateName(kStates - 1 - i), true);
    // Lets the start-up work and first allocations pass before counting begins.
    for (int i = 0; i < kWarmUpSteps; ++i) Frame::Step();

    std::size_t made = 0;
    for (auto _ : state) {
        // Read right around the step, which leaves out what the benchmark library allocates.
        const std::size_t before = allocations;
        Frame::Step();
        made += allocations - before;
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    if (made > 0) state.SkipWithError("a quiet step must not allocate");
}
// Both kinds together, then things alone and characters alone, to show which of them a change in
// time comes from.
BENCHMARK(LogicStep)->Args({2000, 20})->Args({2000, 0})->Args({0, 20})->Unit(benchmark::kMillisecond);

/// From the template to the first pose, and away again.
void MakeCharacter(benchmark::State& state) {
    const Stage stage;
    for (auto _ : state) {
        const Ref<Animator> character = stage.AddCharacter();
        // A step of 0 seconds makes the rig and poses the copy without waiting for a frame.
        character->Advance(0);
        DestroyImmediate(character->sceneObject);
    }
}
BENCHMARK(MakeCharacter)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Engine
