#pragma once

#include <array>
#include <deque>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/scene/behaviour.h"

namespace Engine {

/// Owns every scene object and runs the hooks of their lives. Only this module uses it.
class World {
public:
    /// What a root belongs to, if not to a loaded scene, whose id is 0 or more.
    static constexpr int kPersistent = -1;
    static constexpr int kTemplates = -2;

    static World& Get();

    /// The scene that new roots join.
    int activeScene = 0;

    /// An object that runs no hook until `UpdateActivity` is called for it or an ancestor.
    SceneObject& NewObject(std::string name, Transform* parent, int scene, bool active);
    Component& AddSleeping(SceneObject& object, const TypeInfo& type, std::shared_ptr<Component> component,
                           bool enabled);
    /// A sleeping, deep copy.
    SceneObject& Clone(const SceneObject& original, Transform* parent);

    /// Wakes the tree or puts it to sleep, whichever its switches and its place now call for.
    void UpdateActivity(SceneObject& object) { UpdateActivity(std::array{&object}); }
    void UpdateActivity(std::span<SceneObject* const> objects);
    void SetActive(SceneObject& object, bool active);
    static void SetActiveWhileSleeping(SceneObject& object, bool active) { object.activeSelf_ = active; }
    void SetEnabled(Component& component, bool enabled);
    void Wake(Component& component);

    /// Whether `SetParent` may move it there.
    static bool CanMove(const Transform& child, const Transform* parent);
    /// Changes the tree and nothing else; `AnnounceMove` then runs the hooks.
    void Move(Transform& child, Transform* parent);
    void AnnounceMove(Transform& child);
    std::vector<Transform*>& SiblingsOf(const Transform& transform);
    /// Makes room for so many children, for a builder that knows how many it will add.
    void ReserveChildren(Transform& parent, std::size_t count);

    const std::vector<Transform*>& SceneRoots() const { return sceneRoots_; }
    const std::vector<Transform*>& TemplateRoots() const { return templateRoots_; }
    static int SceneOf(const SceneObject& object);
    static void SetScene(SceneObject& root, int scene) { root.scene_ = scene; }
    /// What the object keeps alive for the handles in its fields.
    static void SetNamed(SceneObject& object, std::shared_ptr<const std::vector<std::shared_ptr<const Asset>>> named) {
        object.named_ = std::move(named);
    }
    static Behaviour* AsBehaviour(Component& component) {
        return component.isBehaviour_ ? static_cast<Behaviour*>(&component) : nullptr;
    }
    static bool CanHostRoutines(const Behaviour& behaviour);

    void DestroyLater(const Handle& target, float delay);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void DestroyDue();
    /// Destroys the roots of the loaded scenes, and the persistent ones if asked.
    void DestroyScenes(bool persistentToo);
    /// Frees the husks that were made before the last call. Scene loads call it, and so does a long scene now and then.
    void FreeOldHusks();

    void RunStartHooks();
    void RunFrameHook(void (Behaviour::*hook)());

private:
    struct Running {
        int order;
        Behaviour* behaviour;
        /// A copy of its `unused_`, so that a hook it does not override is passed by without reading the behaviour.
        std::uint8_t unused = 0;
    };
    struct Doomed {
        Handle target;
        double due;
    };
    class Copier;

    void SpreadActivity(SceneObject& object, bool parentActive, std::vector<Component*>& changed);
    /// Runs the enabled or disabled hook if it is due.
    void Reconcile(Component& component);
    void Dismiss(Component& component);
    void Dismiss(SceneObject& object);
    void Bury(std::shared_ptr<Component> component);
    void Bury(SceneObject& object);
    void Unlink(Transform& transform);
    void ForgetDestroyedBehaviours();

    /// Each at its `worldSlot_`. The world only owns them here; keeping them in a map by address had cost about a
    /// tenth of building a template.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> sceneRoots_;
    std::vector<Transform*> templateRoots_;
    std::deque<Ref<Behaviour>> awaitingStart_;
    std::vector<Running> running_;  // by order number, then by start
    bool runningHasHusks_ = false;
    std::uint64_t starts_ = 0;
    std::vector<Doomed> doomed_;
    std::vector<std::shared_ptr<Tracked>> husks_;
    std::vector<std::shared_ptr<Tracked>> oldHusks_;
    double lastHuskBatch_ = 0;  // when the husks were last sorted, in real seconds
};

/// Runs a hook of a component inside a boundary.
template <class Action>
void GuardHook(const Component& component, Action&& action) {
    Guard([&] { return component.Path(); }, std::forward<Action>(action));
}

/// Clocks are sums of steps, so a time counts as reached when it is only a rounding error away.
inline bool IsDue(double now, double due) { return now >= due - 1e-5; }

}  // namespace Engine
