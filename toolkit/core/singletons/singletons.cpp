/*
 * Finds or makes the one instance behind each singleton base. LoadGlobal and FindOrMakePersistent
 * search the active scene objects first and build a new one only when that fails; they store
 * nothing, so the calling template keeps the result. Registration does store its instance, with a
 * flag for a search already made, and both are read and changed under its lock. Once the app is
 * quitting, its Get returns nothing and its Set changes nothing.
 */
#include "toolkit/core/singletons/singletons.h"

#include "engine/base/text/format.h"
#include "engine/base/type_name.h"
#include "engine/scene/frame.h"
#include "toolkit/engine/scene/scene_objects.h"

namespace Zelk::ToolKit::SingletonDetail {
namespace {

constexpr const char* kGlobalPrefix = "_autoGlobal_";
constexpr const char* kGlobalParent = "_autoGlobal_Singleton";

Ref<Component> FirstActive(const TypeInfo& type) {
    return SceneObjects::Any(*type.type, /*includeInactive=*/false, /*checkOnlySceneObjects=*/true);
}

Ref<SceneObject> MakeObject(std::string name, bool persistent) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name));
    if (persistent) KeepAcrossSceneLoads(object);
    return object;
}

std::string Description(const Ref<Component>& component) {
    return component ? component->sceneObject->SceneName() + "/" + component->sceneObject->Path() : "null";
}

}  // namespace

Ref<Component> LoadGlobal(const TypeInfo& type) {
    if (const Ref<Component> found = FirstActive(type)) return found;
    Ref<SceneObject> parent = SceneObject::Find(kGlobalParent);
    if (!parent) parent = MakeObject(kGlobalParent, true);
    // Only the shared parent is marked to outlive scene loads; the child survives by hanging below
    // it.
    return SceneObject::Create(kGlobalPrefix + type.name, parent->transform)->AddComponent(type);
}

Ref<Component> FindOrMakePersistent(const TypeInfo& type) {
    if (const Ref<Component> found = FirstActive(type)) {
        Log::Warning("Object of type " + type.fullName + "was found and used as instance.");
        return found;
    }
    return MakeObject("(singleton) " + type.fullName, true)->AddComponent(type);
}

void ThrowDisposed(const std::type_info& type) {
    throw ObjectDisposedError("Attempt to get destroyed object. Object name: '" + QualifiedName(type) + "'.");
}

Ref<Component> Registration::Get(const TypeInfo& type, BehaviourSingletonAttribute attribute) {
    if (Application::IsQuitting()) return {};
    const std::scoped_lock lock(lockObject);
    // A search that found nothing is not repeated until Set or a creation clears the flag, so
    // asking again for a missing instance stays cheap.
    if (!instance && !wasSearched) {
        instance = SceneObjects::Any(*type.type, !attribute.OnlyActive, /*checkOnlySceneObjects=*/false);
        wasSearched = true;
    }
    if (!instance && attribute.AutoCreate) {
        wasSearched = false;
        // If AddComponent runs OnCreated at once, Set is entered on this same thread with the lock
        // held, which the recursive mutex allows.
        instance = MakeObject(type.fullName, attribute.KeepAcrossSceneLoads)->AddComponent(type);
    }
    return instance ? instance : Ref<Component>();
}

void Registration::Set(Ref<Component> value, const std::type_info& type) {
    if (Application::IsQuitting()) return;
    const std::scoped_lock lock(lockObject);
    wasSearched = false;
    // OnCreated and OnEnabled both pass the same object, so the repeat must leave here before it
    // is reported as a second instance.
    if (value == instance) return;
    if (instance && value) {
        Log::Error(Text::Format("{0} instance already exists!\nCurrent: {1}\nNew: {2}", QualifiedName(type),
                                Description(instance), Description(value)));
    } else {
        instance = value ? value : Ref<Component>();
    }
}

}  // namespace Zelk::ToolKit::SingletonDetail
