#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"

namespace Engine {

enum class LoadMode { Single, Additive };

/// A loaded scene.
struct Scene {
    std::string name;
    /// Its place in `Scenes::Names()`; -1 for the empty scene in which the process begins.
    int index = -1;
    /// Different for every load.
    int id = 0;

    std::vector<Ref<SceneObject>> Roots() const;
};

/// Scenes are the assets `Scenes/NAME.scene`.
namespace Scenes {

/// The load is applied at the start of a later frame, never inside this call. Awaiting it resumes after the created
/// and enabled hooks and the loaded event, and before any start hook. An unknown or unreadable scene is logged and
/// counted, and its operation ends with the old scene still in place.
std::shared_ptr<Operation> Load(std::string_view name, LoadMode mode = LoadMode::Single);
std::shared_ptr<Operation> Load(int index, LoadMode mode = LoadMode::Single);
bool Exists(std::string_view name);
/// Starts reading the scene's file, and the JSON files that it names, on worker threads, so that a load of it asked
/// for later finds most of them parsed: for a scene whose load is known to come while the process is busy otherwise.
void ReadAhead(std::string_view name);

/// All scenes: the one named as first, then the others by name.
std::vector<std::string> Names();
void SetFirst(std::string name);

/// The scene of the latest single load.
const Scene& Active();
/// The active scene, then those added to it.
const std::vector<Scene>& All();
/// The roots of all loaded scenes and the persistent ones.
std::vector<Ref<SceneObject>> AllRoots();

/// After the old objects have been destroyed.
Event<const Scene&>& Unloaded();
/// Between the old scene and the new one's objects: the only moment at which the screen size may change.
Event<>& Changing();
/// The name of the scene of the latest single load begun: during the changing event, the scene whose objects come next.
const std::string& Coming();
Event<const Scene&, LoadMode>& Loaded();

/// Start-up hooks: before the first scene's objects are built, and after its loaded event.
void BeforeFirstScene(std::function<void()> hook);
void AfterFirstScene(std::function<void()> hook);

}  // namespace Scenes
}  // namespace Engine
