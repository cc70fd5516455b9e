/*
 * Keeps the list of loaded scenes and turns requests into objects. `Load` only queues a request
 * and hands back its operation; `ApplyPendingLoads` later takes the queue and applies each in the
 * order asked. A single load first clears away the old scenes and raises their events, then either
 * mode builds the objects, wakes them and raises the loaded event.
 */
#include "engine/scene/scenes.h"

#include "engine/base/immortal.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene_loading.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

constexpr std::string_view kFolder = "Scenes/";

struct PendingLoad {
    std::string name;
    LoadMode mode;
    std::shared_ptr<Operation> operation;
};

struct SceneState {
    // Begins with the empty scene of id 0, so that `Active` has a front element before any load.
    std::vector<Scene> loaded{Scene()};
    std::vector<PendingLoad> pending;
    std::string first;
    std::string coming;
    int lastId = 0;
    std::vector<std::function<void()>> beforeFirst;
    std::vector<std::function<void()>> afterFirst;
    Event<const Scene&> unloadedEvent;
    Event<> changingEvent;
    Event<const Scene&, LoadMode> loadedEvent;
};

SceneState& State() {
    static Immortal<SceneState> state;
    return *state;
}

std::string PathOf(std::string_view name) { return std::string(kFolder).append(name); }

void RunOnce(std::vector<std::function<void()>>& hooks) {
    // The list is emptied before the first hook runs, so a hook added meanwhile waits for the next
    // call. Each has a guard of its own, so one that throws does not stop the rest.
    for (const auto& hook : std::exchange(hooks, {})) Guard("a start-up hook", hook);
}

void UnloadAll() {
    World::Get().DestroyScenes(false);
    // Goes through a copy, so the loop holds whatever a listener sets off. The starting scene, id
    // 0, was never loaded and raises no event.
    for (const Scene& scene : std::vector(State().loaded)) {
        if (scene.id != 0) Guard("the scene-unloaded event", [&] { State().unloadedEvent(scene); });
    }
    World::Get().FreeOldHusks();
    Guard("the scene-changing event", State().changingEvent);
    Detail::clocks.sceneLoaded = Time::NowExact();
}

void Apply(const PendingLoad& load) {
    // Looked up before anything is torn down: a missing scene throws here and leaves the old one
    // whole.
    const auto asset = Resources::Find<SceneAsset>(PathOf(load.name));
    if (!asset) throw ArgumentError(fmt::format("The scene \"{}\" is missing or unreadable", load.name));

    SceneState& state = State();
    World& world = World::Get();
    const std::vector<std::string> names = Scenes::Names();
    const auto index = static_cast<int>(std::ranges::find(names, asset->name) - names.begin());
    const Scene scene{asset->name, index, ++state.lastId};
    if (load.mode == LoadMode::Single) {
        // Set before the unloading, because listeners of the changing event read it. The list is
        // cleared only afterwards, since the unloaded events are raised from it.
        state.coming = scene.name;
        UnloadAll();
        state.loaded.clear();
        world.activeScene = scene.id;
    }
    state.loaded.push_back(scene);

    // Both hook lists are empty after the first load that gets through, so later loads pass these
    // calls without effect.
    RunOnce(state.beforeFirst);
    WakeObjects(BuildObjects(asset->objects.Items(), scene.id, asset->file, Resources::Store()));
    Guard("the scene-loaded event", [&] { state.loadedEvent(scene, load.mode); });
    RunOnce(state.afterFirst);
}

}  // namespace

std::vector<Ref<SceneObject>> Scene::Roots() const {
    std::vector<Ref<SceneObject>> roots = Scenes::AllRoots();
    std::erase_if(roots, [this](const Ref<SceneObject>& root) { return World::SceneOf(*root) != id; });
    return roots;
}

std::shared_ptr<Operation> Scenes::Load(std::string_view name, LoadMode mode) {
    return State().pending.emplace_back(PendingLoad{std::string(name), mode, std::make_shared<Operation>()}).operation;
}

std::shared_ptr<Operation> Scenes::Load(int index, LoadMode mode) {
    const std::vector<std::string> names = Names();
    const bool known = index >= 0 && index < std::ssize(names);
    // An unknown number becomes a name such as "number 7", which fails in `Apply` like any missing
    // scene, so the caller still gets an operation that ends.
    return Load(known ? names[static_cast<std::size_t>(index)] : fmt::format("number {}", index), mode);
}

void Scenes::ApplyPendingLoads() {
    // Taking the queue first leaves a load asked for by a hook or listener to the next call.
    // `Complete` stands outside the guard, so those waiting on a failed load go on too.
    for (const PendingLoad& load : std::exchange(State().pending, {})) {
        Guard("loading a scene", [&] { Apply(load); });
        load.operation->Complete();
    }
}

void Scenes::ReadAhead(std::string_view name) {
    Resources::Store().ReadAheadWithWhatItNames(PathOf(name), typeid(SceneAsset));
}

bool Scenes::Exists(std::string_view name) { return Resources::Store().Contains(PathOf(name), typeid(SceneAsset)); }

std::vector<std::string> Scenes::Names() {
    std::vector<std::string> names = Resources::Store().List(kFolder, typeid(SceneAsset));
    for (std::string& name : names) name.erase(0, kFolder.size());
    // Brings the first scene to the front, if one bears that name, and keeps the others in their
    // listed order.
    std::ranges::stable_partition(names, [](const std::string& name) { return name == State().first; });
    return names;
}

void Scenes::SetFirst(std::string name) { State().first = std::move(name); }

const Scene& Scenes::Active() { return State().loaded.front(); }
const std::vector<Scene>& Scenes::All() { return State().loaded; }

std::vector<Ref<SceneObject>> Scenes::AllRoots() {
    std::vector<Ref<SceneObject>> roots;
    for (const Transform* root : World::Get().SceneRoots()) roots.push_back(root->sceneObject);
    return roots;
}

Event<const Scene&>& Scenes::Unloaded() { return State().unloadedEvent; }
Event<>& Scenes::Changing() { return State().changingEvent; }
const std::string& Scenes::Coming() { return State().coming; }
Event<const Scene&, LoadMode>& Scenes::Loaded() { return State().loadedEvent; }

void Scenes::BeforeFirstScene(std::function<void()> hook) { State().beforeFirst.push_back(std::move(hook)); }
void Scenes::AfterFirstScene(std::function<void()> hook) { State().afterFirst.push_back(std::move(hook)); }

}  // namespace Engine
