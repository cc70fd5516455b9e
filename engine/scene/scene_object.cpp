/*
 * Finds, copies, messages and destroys scene objects, leaving storage, activity and destruction to
 * the World. Searches walk depth first from the scene roots and pass over inactive branches.
 * Creating and copying share one order: the object is made asleep with its name and parent, gets
 * any pose asked for, and is woken as the last step, so hooks that run on waking see it in place.
 */
#include "engine/scene/scene_object.h"

#include "engine/scene/scenes.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

/// Walks the active objects below and including `roots`, depth first, until `visit` gives true.
template <class Visit>
bool WalkActive(const std::vector<Transform*>& roots, const Visit& visit) {
    // An inactive object cuts off its whole subtree, since nothing below it can be active in the
    // hierarchy. The first true ends the walk on every level; a visitor that gives only false sees
    // each active object once.
    return std::ranges::any_of(roots, [&](const Transform* root) {
        SceneObject& object = *root->sceneObject;
        return object.ActiveInHierarchy() && (visit(object) || WalkActive(root->ChildList(), visit));
    });
}

// The copy still sleeps when this returns, so that callers can set its pose before they pass it to
// `Awake`.
SceneObject& SleepingCopy(const Ref<SceneObject>& original, const Ref<Transform>& parent) {
    if (!original) throw ArgumentError("The object to copy is missing or destroyed");
    SceneObject& copy = World::Get().Clone(*original, parent.Get());
    copy.name += "(Clone)";
    return copy;
}

Ref<SceneObject> Awake(SceneObject& object) {
    World::Get().UpdateActivity(object);
    return object;
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent) {
    World& world = World::Get();
    return Awake(world.NewObject(std::move(name), parent.Get(), world.activeScene, true));
}

// Matches the first segment against each active object and lets `Transform::Find` resolve the rest
// from there. For "/a/b/c" the slash is dropped and `rootsOnly` set, `first` is "a" and `rest` is
// "b/c". Where the rest leads nowhere, the walk goes on to the next object of that name.
Ref<SceneObject> SceneObject::Find(std::string_view nameOrPath) {
    const bool rootsOnly = nameOrPath.starts_with('/');
    if (rootsOnly) nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    // Without a slash, npos + 1 would wrap round to 0 and make the rest the whole name once more.
    const std::string_view rest = slash == nameOrPath.npos ? "" : nameOrPath.substr(slash + 1);

    Ref<SceneObject> found;
    WalkActive(World::Get().SceneRoots(), [&](const SceneObject& object) {
        if (object.name != first || (rootsOnly && object.transform->Parent())) return false;
        const Ref<Transform> end = object.transform->Find(rest);
        // The walk vouches only for the object it stands on; the end of the path may be switched
        // off further down.
        if (end && end->sceneObject->ActiveInHierarchy()) found = end->sceneObject;
        return static_cast<bool>(found);
    });
    return found;
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    Ref<SceneObject> found;
    WalkActive(World::Get().SceneRoots(), [&](SceneObject& object) {
        if (object.tag == tag) found = object;
        return static_cast<bool>(found);
    });
    return found;
}

std::vector<Ref<SceneObject>> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<Ref<SceneObject>> found;
    WalkActive(World::Get().SceneRoots(), [&](SceneObject& object) {
        if (object.tag == tag) found.emplace_back(object);
        return false;
    });
    return found;
}

void SceneObject::SetActive(bool active) { World::Get().SetActive(*this, active); }

bool SceneObject::IsTemplate() const { return World::SceneOf(*this) == World::kTemplates; }
bool SceneObject::IsPersistent() const { return World::SceneOf(*this) == World::kPersistent; }

std::string SceneObject::SceneName() const {
    const std::vector<Scene>& scenes = Scenes::All();
    const auto found = std::ranges::find(scenes, World::SceneOf(*this), &Scene::id);
    return found == scenes.end() ? "" : found->name;
}

std::string SceneObject::Path() const {
    // Error reports use this path too, so an object whose transform is already freed gives its
    // bare name.
    const Ref<Transform> parent = transform.IsFreed() ? nullptr : transform->Parent();
    return parent ? parent->sceneObject->Path() + "/" + name : name;
}

bool SceneObject::SendMessage(std::string_view method, const std::any& argument, Receiver receiver) {
    bool received = false;
    ForEachBehaviour(*this, true, [&](Behaviour& behaviour) {
        const Described self = behaviour.Description();
        if (const MethodInfo* found = self.type->FindMethod(method)) {
            received = true;
            found->Invoke(self.object, argument);
        }
    });
    // Thrown and caught on the spot: the error is reported under the object's path while the
    // caller merely gets false. An inactive object takes no messages, so a missing receiver is no
    // error there.
    if (!received && receiver == Receiver::Required && activeInHierarchy_) {
        Guard(Path(), [&] { throw InvalidOperationError(fmt::format("The message \"{}\" has no receiver", method)); });
    }
    return received;
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent, bool keepWorldPose) {
    SceneObject& copy = SleepingCopy(original, parent);
    // With a parent and no `keepWorldPose` the local pose carries over: a child at (1, 0, 0) of
    // its old parent stands at (1, 0, 0) of the new one.
    const Transform& source = *original->transform;
    // Without a parent to be local to, a copy of a child stands where that does.
    if (keepWorldPose || (!parent && source.Parent()))
        copy.transform->SetWorldPose(source.LocalToWorld(), source.Rotation());
    return Awake(copy);
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Vector3 position, Quaternion rotation, Ref<Transform> parent) {
    SceneObject& copy = SleepingCopy(original, parent);
    copy.transform->SetPosition(position);
    copy.transform->SetRotation(rotation);
    return Awake(copy);
}

// Pairs components by their rank among those of the original's dynamic type: the second on the
// original gives the second on the copy. This relies on both objects listing them in the same
// order.
Component* Detail::CounterpartOf(const Component& original, const SceneObject& copy) {
    const std::vector<Component*> originals = original.FindComponents(typeid(original), Reach::Self);
    const std::vector<Component*> copies = copy.FindComponents(typeid(original), Reach::Self);
    const auto index = static_cast<std::size_t>(std::ranges::find(originals, &original) - originals.begin());
    return index < copies.size() ? copies[index] : nullptr;
}

std::vector<Component*> Detail::FindInScenes(const std::type_info& type, bool includeInactive, bool includeTemplates) {
    std::vector<Component*> found;
    const auto search = [&](const std::vector<Transform*>& roots, bool all) {
        for (const Transform* root : roots) {
            if (!all && !root->sceneObject->ActiveSelf()) continue;
            std::ranges::copy(root->FindComponents(type, all ? Reach::AllChildren : Reach::ActiveChildren),
                              std::back_inserter(found));
        }
    };
    search(World::Get().SceneRoots(), includeInactive);
    // Templates are searched whole whatever `includeInactive` says, since nothing in them counts
    // as active in the hierarchy.
    if (includeTemplates) search(World::Get().TemplateRoots(), true);
    return found;
}

void Destroy(const Handle& objectOrComponent, float delay) { World::Get().DestroyLater(objectOrComponent, delay); }

void DestroyImmediate(const Handle& objectOrComponent) {
    if (!objectOrComponent) return;
    if (auto* component = dynamic_cast<Component*>(objectOrComponent.Target())) {
        World::Get().DestroyNow(*component);
    } else if (auto* object = dynamic_cast<SceneObject*>(objectOrComponent.Target())) {
        // A template goes only with its asset.
        if (object->transform->Parent() || !object->IsTemplate()) World::Get().DestroyNow(*object);
    }
}

void KeepAcrossSceneLoads(Ref<SceneObject> root) {
    // The scene number is meaningful on roots only, so changing it here carries the whole tree
    // along.
    if (root && !root->transform->Parent() && !root->IsTemplate()) World::SetScene(*root, World::kPersistent);
}

}  // namespace Engine
