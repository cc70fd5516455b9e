/*
 * Finds, adds and describes components. Typed and untyped searches by type end in Search, which
 * walks the hierarchy and lets its visitor decide when to stop. Adding goes through Attach, which
 * hands the component to World and sees to the order of its first hooks.
 */
#include "engine/scene/component.h"

#include "engine/scene/world.h"

namespace Engine {
namespace {

/// Calls `visit` for each matching component until it gives true.
template <class Visit>
bool Search(const SceneObject& object, const std::type_info& type, Reach reach, const Visit& visit) {
    for (const auto& owned : object.ComponentList()) {
        Component& component = *owned;
        if (DerivesFrom(typeid(component), type) && visit(component)) return true;
    }
    if (reach == Reach::ActiveChildren || reach == Reach::AllChildren) {
        // Only the child's own flag is tested, so an inactive child takes its whole subtree out.
        // The object where the search starts is not tested.
        for (const Transform* child : object.transform->ChildList()) {
            const SceneObject& below = *child->sceneObject;
            if ((reach == Reach::AllChildren || below.ActiveSelf()) && Search(below, type, reach, visit)) return true;
        }
    } else if (reach != Reach::Self) {
        // An inactive parent is passed over but the climb goes on, so an active grandparent is
        // still found. Reach::Self keeps the search out of the parents' other children.
        for (Ref<Transform> parent = object.transform->Parent(); parent; parent = parent->Parent()) {
            const SceneObject& above = *parent->sceneObject;
            if ((reach == Reach::AllParents || above.ActiveSelf()) && Search(above, type, Reach::Self, visit))
                return true;
        }
    }
    return false;
}

}  // namespace

Ref<Component> ComponentAccess::AddComponent(const TypeInfo& type) const {
    return Attach(type, type.Create<Component>());
}

Component* ComponentAccess::Attach(const TypeInfo& type, std::shared_ptr<Component> component) const {
    SceneObject* object = HostObject();
    if (!object || object->IsDestroyed()) {
        throw InvalidOperationError(fmt::format("A {} cannot be added to a destroyed object", type.name));
    }
    // Read beforehand, since the move in the next call's arguments could empty the pointer first.
    const bool enabled = component->Enabled();
    Component& added = World::Get().AddSleeping(*object, type, std::move(component), enabled);
    // The component sleeps until Wake, so this hook comes before the created and enabled ones.
    added.OnAdded();
    World::Get().Wake(added);
    return &added;
}

Ref<Component> ComponentAccess::GetComponent(std::string_view typeName) const {
    // An exact type name wins over a base: asked for a base by name, this prefers a later
    // component of just that type to an earlier derived one.
    for (Component* component : FindComponents(typeid(Component), Reach::Self)) {
        const TypeInfo& type = *component->Description().type;
        if (type.name == typeName || type.fullName == typeName) return component;
    }
    const TypeInfo* base = Types::Find(typeName);
    return base ? FindComponent(*base->type, Reach::Self) : nullptr;
}

Component* ComponentAccess::FindComponent(const std::type_info& type, Reach reach) const {
    Component* found = nullptr;
    if (const SceneObject* object = HostObject()) {
        Search(*object, type, reach, [&](Component& component) { return (found = &component) != nullptr; });
    }
    return found;
}

std::vector<Component*> ComponentAccess::FindComponents(const std::type_info& type, Reach reach) const {
    std::vector<Component*> found;
    if (const SceneObject* object = HostObject()) {
        Search(*object, type, reach, [&](Component& component) {
            found.push_back(&component);
            return false;
        });
    }
    return found;
}

const std::string& Component::Name() const { return sceneObject->name; }

std::string Component::Path() const {
    const SceneObject* object = HostObject();
    return fmt::format("{} ({})", object ? object->Path() : "no object", UnqualifiedName(typeid(*this)));
}

Described Component::Description() const {
    if (!type_) return Described::Of(*this);
    // type_ describes the whole type, so the address must be that of the whole object. The
    // dynamic_cast to void gives it even where the Component part is not at its start.
    return {const_cast<void*>(dynamic_cast<const void*>(this)), type_};
}

void Component::SetEnabled(bool enabled) { World::Get().SetEnabled(*this, enabled); }

SceneObject* Component::HostObject() const { return static_cast<SceneObject*>(sceneObject.Target()); }

}  // namespace Engine
