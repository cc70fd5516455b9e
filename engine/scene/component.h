#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/reflection.h"

namespace Engine {

class Component;
class SceneObject;
class Transform;

/// How far a search for components reaches. It is depth first, and always includes the object where it starts.
enum class Reach { Self, ActiveChildren, AllChildren, ActiveParents, AllParents };

/// Searching for and adding components, which reads the same on an object and on any of its components.
/// `T` may be a base class or an interface.
class ComponentAccess {
public:
    /// If the object is active, the created and enabled hooks run inside this call.
    template <class T>
    Ref<T> AddComponent() const {
        return static_cast<T*>(Attach(TypeOf<T>(), std::make_shared<T>()));
    }
    Ref<Component> AddComponent(const TypeInfo& type) const;

    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Reach::Self);
    }
    template <class T>
    Ref<T> GetOrAddComponent() const {
        const Ref<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(includeInactive ? Reach::AllChildren : Reach::ActiveChildren);
    }
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(includeInactive ? Reach::AllParents : Reach::ActiveParents);
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return Every<T>(Reach::Self);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return Every<T>(includeInactive ? Reach::AllChildren : Reach::ActiveChildren);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        return Every<T>(includeInactive ? Reach::AllParents : Reach::ActiveParents);
    }

    /// By the short or full name of its type, or of a registered base.
    Ref<Component> GetComponent(std::string_view typeName) const;

    /// The untyped forms.
    Component* FindComponent(const std::type_info& type, Reach reach) const;
    std::vector<Component*> FindComponents(const std::type_info& type, Reach reach) const;

protected:
    ~ComponentAccess() = default;
    /// Null for a behaviour that was built without an object.
    virtual SceneObject* HostObject() const = 0;

private:
    Component* Attach(const TypeInfo& type, std::shared_ptr<Component> component) const;

    template <class T>
    Ref<T> First(Reach reach) const;
    template <class T>
    std::vector<Ref<T>> Every(Reach reach) const;
};

/// A part of a scene object. The engine owns it; hold it through a `Ref`.
class Component : public EngineObject, public ComponentAccess {
public:
    /// Set by the engine before any hook runs, though not yet in the constructor.
    Ref<SceneObject> sceneObject;
    Ref<Transform> transform;

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The name of its object.
    const std::string& Name() const;
    /// "Root/Child (Type)", for messages.
    std::string Path() const;
    /// The component with the description of its whole type.
    Described Description() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// True between the enabled and the disabled hook.
    bool IsActiveAndEnabled() const { return live_; }

protected:
    /// When code adds it, as against a load or a copy: before the other hooks, and on an inactive object too.
    virtual void OnAdded() {}
    /// Once, when it is first on an active object, even if it is not enabled. When a whole tree wakes, the engine's
    /// components do so before the behaviours.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    /// Only if the created hook has run.
    virtual void OnDestroyed() {}
    /// After every destruction, created or not: let go of large assets here, since the husk stays a while.
    virtual void ReleaseAssets() {}
    /// After the described fields of a copy have been filled, before its hooks.
    virtual void OnCopiedFrom(const Component& original) {}
    /// On the components of an object and of all below it, once it has a new parent.
    virtual void OnParentChanged() {}

    SceneObject* HostObject() const final;

private:
    friend class ComponentAccess;
    friend class World;

    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool dying_ = false;
    bool isBehaviour_ = false;
    friend class Behaviour;
};

namespace Detail {

/// For searches, which have already checked the type.
template <class T>
Ref<T> UncheckedRef(const Tracked* object) {
    Ref<T> ref;
    static_cast<Handle&>(ref) = Handle(object);
    return ref;
}

template <class T>
std::vector<Ref<T>> UncheckedRefs(const std::vector<Component*>& components) {
    std::vector<Ref<T>> refs;
    refs.reserve(components.size());
    for (const Component* component : components) refs.push_back(UncheckedRef<T>(component));
    return refs;
}

}  // namespace Detail

template <class T>
Ref<T> ComponentAccess::First(Reach reach) const {
    return Detail::UncheckedRef<T>(FindComponent(typeid(T), reach));
}

template <class T>
std::vector<Ref<T>> ComponentAccess::Every(Reach reach) const {
    return Detail::UncheckedRefs<T>(FindComponents(typeid(T), reach));
}

}  // namespace Engine
