#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace Engine {

/// Whether a message that no behaviour takes is an error.
enum class Receiver { Required, Optional };

/// A named node of a scene or a template, with its components. The engine owns it; hold it through a `Ref`.
class SceneObject final : public EngineObject, public ComponentAccess {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = Layers::kDefault;
    /// Set by the engine.
    Ref<Transform> transform;

    /// A new, active object at the origin of its parent, or a root of the active scene.
    static Ref<SceneObject> Create(std::string name = "New Object", Ref<Transform> parent = {});

    /// Active objects only, by name or by "a/b". A leading "/" starts at the roots.
    static Ref<SceneObject> Find(std::string_view nameOrPath);
    static Ref<SceneObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);

    bool ActiveSelf() const { return activeSelf_; }
    /// Never true in a template.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    /// Part of a template asset rather than of a scene.
    bool IsTemplate() const;
    /// Under a root that is kept across scene loads.
    bool IsPersistent() const;
    /// The name of its scene; empty if it is persistent or part of a template.
    std::string SceneName() const;
    /// "Root/Child/Name".
    std::string Path() const;

    /// The live list, the transform first.
    const std::vector<std::shared_ptr<Component>>& ComponentList() const { return components_; }

    /// Calls the described method of that name on every behaviour of this object, enabled or not, if the object is
    /// active. Gives whether there was one.
    bool SendMessage(std::string_view method, const std::any& argument = {}, Receiver receiver = Receiver::Required);
    bool SendMessage(std::string_view method, Receiver receiver) { return SendMessage(method, {}, receiver); }

private:
    friend class World;
    SceneObject* HostObject() const override { return const_cast<SceneObject*>(this); }

    std::vector<std::shared_ptr<Component>> components_;
    /// The templates that its components' fields name by handles, which keep nothing alive; a copy shares its
    /// original's. Kept while it lives.
    std::shared_ptr<const std::vector<std::shared_ptr<const Asset>>> named_;
    /// For a copy of a template's object, or of such a copy: that template, which its references may still reach.
    std::shared_ptr<const Asset> copiedFrom_;
    std::size_t worldSlot_ = 0;  // where the world holds it
    int scene_ = 0;              // meaningful on roots
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dying_ = false;
};

/// A deep copy named with "(Clone)". It takes every component but only described fields; references into the copied
/// tree point at the copies. The local pose is kept, or with `keepWorldPose` the world pose.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent = {}, bool keepWorldPose = false);
/// The same at a world pose, which the created hooks already see.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Vector3 position, Quaternion rotation,
                             Ref<Transform> parent = {});

namespace Detail {

Component* CounterpartOf(const Component& original, const SceneObject& copy);
std::vector<Component*> FindInScenes(const std::type_info& type, bool includeInactive, bool includeTemplates);

}  // namespace Detail

/// Copies the component's whole object and gives the component's copy.
template <std::derived_from<Component> T, class... Placement>
Ref<T> Instantiate(const Ref<T>& original, Placement&&... placement) {
    const Ref<SceneObject> copy = Instantiate(original->sceneObject, std::forward<Placement>(placement)...);
    return Detail::UncheckedRef<T>(Detail::CounterpartOf(*original, *copy));
}

/// Destroys an object with all below it, or one component, at the frame's end or after a delay in game time.
/// An empty or stale handle is harmless.
void Destroy(const Handle& objectOrComponent, float delay = 0);
void DestroyImmediate(const Handle& objectOrComponent);
inline void Destroy(const Component* component, float delay = 0) { Destroy(Handle(component), delay); }
inline void DestroyImmediate(const Component* component) { DestroyImmediate(Handle(component)); }

/// Lets a root object and all below it outlive scene loads. On any other object it does nothing.
void KeepAcrossSceneLoads(Ref<SceneObject> root);

/// Components of a type or interface in the loaded scenes, persistent objects included, in tree order.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false, bool includeTemplates = false) {
    return Detail::UncheckedRefs<T>(Detail::FindInScenes(typeid(T), includeInactive, includeTemplates));
}
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    const auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? Ref<T>() : all.front();
}

}  // namespace Engine
