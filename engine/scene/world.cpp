#include "engine/scene/world.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/base/time.h"
#include "engine/scene/resources.h"
#include "engine/scene/routines.h"

namespace Engine {
namespace {

constexpr int kMostUnloadRounds = 8;  // a destroyed hook may make new objects, whose own hooks may again
/// A scene that makes and destroys objects for as long as it is open, as the island map does while it scrolls, would
/// pile up husks without end. So a husk also goes once it has been one for this long, in real seconds.
constexpr double kLongestHuskSeconds = 30;

/// Hooks may add and remove components and children, so loops that run them walk a copy.
std::vector<Component*> SnapshotOf(const SceneObject& object) {
    std::vector<Component*> components;
    for (const auto& component : object.ComponentList()) components.push_back(component.get());
    return components;
}

}  // namespace

/// Makes the objects of a copy first and fills their fields after, when every reference can be remapped.
class World::Copier final : public CopyContext {
public:
    explicit Copier(World& world, std::shared_ptr<const Asset> from) : world_(world), from_(std::move(from)) {}

    SceneObject& Build(const SceneObject& original, Transform* parent) {
        // A copy placed under its own original must not be copied again.
        const std::vector<Transform*> children = original.transform->children_;
        SceneObject& copy = world_.NewObject(original.name, parent, world_.activeScene, original.activeSelf_);
        copy.tag = original.tag;
        copy.layer = original.layer;
        copy.named_ = original.named_;
        copy.copiedFrom_ = from_ ? from_ : original.copiedFrom_;
        Transform& pose = *copy.transform;
        pose.localPosition_ = original.transform->localPosition_;
        pose.localRotation_ = original.transform->localRotation_;
        pose.localScale_ = original.transform->localScale_;
        copies_[&original] = &copy;
        copies_[&*original.transform] = &pose;
        if (!root_) root_ = &pose;

        for (const auto& component : original.components_ | std::views::drop(1)) {
            const TypeInfo& type = *component->type_;
            Component& made = world_.AddSleeping(copy, type, type.Create<Component>(), component->enabled_);
            copies_[component.get()] = &made;
            components_.emplace_back(component.get(), &made);
        }
        for (const Transform* child : children) {
            if (child != root_) Build(*child->sceneObject, &pose);
        }
        return copy;
    }

    void Fill() const {
        for (const auto& [original, copy] : components_) {
            GuardHook(*copy, [&] {
                original->type_->Copy(original->Description().object, copy->Description().object, *this);
            });
        }
        for (const auto& [original, copy] : components_) GuardHook(*copy, [&] { copy->OnCopiedFrom(*original); });
    }

    Handle Remap(const Handle& original) const override {
        const auto found = copies_.find(original.Target());
        return found == copies_.end() ? original : Handle(found->second);
    }

private:
    World& world_;
    /// The template of the original, if it is part of one.
    std::shared_ptr<const Asset> from_;
    const Transform* root_ = nullptr;
    std::unordered_map<const Tracked*, const Tracked*> copies_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

World& World::Get() {
    static Immortal<World> world;
    return *world;
}

SceneObject& World::NewObject(std::string name, Transform* parent, int scene, bool active) {
    auto owned = std::make_unique<SceneObject>();
    SceneObject& object = *owned;
    object.worldSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    object.name = std::move(name);
    object.scene_ = scene;
    object.activeSelf_ = active;

    // Most objects have one component beside their transform, and growing the list from one to two costs a move.
    object.components_.reserve(2);
    const auto transform = std::make_shared<Transform>();
    object.transform = transform.get();
    AddSleeping(object, TypeOf<Transform>(), transform, true);
    transform->parent_ = parent;
    SiblingsOf(*transform).push_back(transform.get());
    return object;
}

Component& World::AddSleeping(SceneObject& object, const TypeInfo& type, std::shared_ptr<Component> component,
                              bool enabled) {
    component->sceneObject = object;
    component->transform = object.transform;
    component->type_ = &type;
    component->enabled_ = enabled;
    return *object.components_.emplace_back(std::move(component));
}

SceneObject& World::Clone(const SceneObject& original, Transform* parent) {
    Copier copier(*this, Template::Of(original));
    SceneObject& copy = copier.Build(original, parent);
    copier.Fill();
    return copy;
}

void World::SpreadActivity(SceneObject& object, bool parentActive, std::vector<Component*>& changed) {
    const bool active = parentActive && object.activeSelf_;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    for (const auto& component : object.components_) changed.push_back(component.get());
    for (const Transform* child : object.transform->children_) SpreadActivity(*child->sceneObject, active, changed);
}

void World::UpdateActivity(std::span<SceneObject* const> objects) {
    std::vector<Component*> changed;
    for (SceneObject* object : objects) {
        const Transform* parent = object->transform->parent_;
        SpreadActivity(*object, parent ? parent->sceneObject->activeInHierarchy_ : object->scene_ != kTemplates,
                       changed);
    }
    std::ranges::stable_sort(changed, {}, [](Component* component) {
        const Behaviour* behaviour = AsBehaviour(*component);
        return behaviour ? behaviour->ExecutionOrder() : INT_MIN;
    });
    for (Component* component : changed) {
        if (component->sceneObject->activeInHierarchy_) {
            Wake(*component);
        } else {
            if (const Behaviour* behaviour = AsBehaviour(*component))
                Routines::StopOn(*behaviour, Routines::Kind::Routine);
            Reconcile(*component);
        }
    }
}

void World::SetActive(SceneObject& object, bool active) {
    if (std::exchange(object.activeSelf_, active) != active && !object.dying_) UpdateActivity(object);
}

void World::SetEnabled(Component& component, bool enabled) {
    if (std::exchange(component.enabled_, enabled) != enabled && component.created_) Reconcile(component);
}

void World::Wake(Component& component) {
    if (component.dying_ || !component.sceneObject->activeInHierarchy_) return;
    if (!std::exchange(component.created_, true)) GuardHook(component, [&] { component.OnCreated(); });
    Reconcile(component);
}

void World::Reconcile(Component& component) {
    const bool live =
        component.enabled_ && component.created_ && !component.dying_ && component.sceneObject->activeInHierarchy_;
    if (std::exchange(component.live_, live) == live) return;

    Behaviour* behaviour = AsBehaviour(component);
    if (live && behaviour && !behaviour->HasStarted() && !std::exchange(behaviour->awaitingStart_, true)) {
        awaitingStart_.emplace_back(behaviour);
    }
    GuardHook(component, [&] { live ? component.OnEnabled() : component.OnDisabled(); });
}

bool World::CanMove(const Transform& child, const Transform* parent) {
    if (parent == child.parent_ || child.sceneObject->dying_) return false;
    return !parent || (!parent->IsDestroyed() && !parent->IsChildOf(const_cast<Transform*>(&child)));
}

void World::Move(Transform& child, Transform* parent) {
    // What leaves a persistent tree stays persistent, and what leaves a template stays out of the scenes.
    const int scene = SceneOf(*child.sceneObject);
    Unlink(child);
    child.sceneObject->scene_ = scene;
    child.parent_ = parent;
    SiblingsOf(child).push_back(&child);
    child.Moved();
}

void World::AnnounceMove(Transform& child) {
    UpdateActivity(*child.sceneObject);
    for (Component* component : child.FindComponents(typeid(Component), Reach::AllChildren)) {
        if (!component->dying_) GuardHook(*component, [&] { component->OnParentChanged(); });
    }
}

std::vector<Transform*>& World::SiblingsOf(const Transform& transform) {
    if (transform.parent_) return transform.parent_->children_;
    return transform.sceneObject->scene_ == kTemplates ? templateRoots_ : sceneRoots_;
}

void World::ReserveChildren(Transform& parent, std::size_t count) { parent.children_.reserve(count); }

void World::Unlink(Transform& transform) {
    std::erase(SiblingsOf(transform), &transform);
    transform.parent_ = nullptr;
}

int World::SceneOf(const SceneObject& object) { return object.transform->Root()->sceneObject->scene_; }

bool World::CanHostRoutines(const Behaviour& behaviour) {
    return behaviour.sceneObject && behaviour.sceneObject->activeInHierarchy_ && !behaviour.dying_;
}

void World::DestroyLater(const Handle& target, float delay) {
    if (target) doomed_.push_back({target, Time::NowExact() + std::max(0.f, delay)});
}

// Every hook of a tree runs before any of it counts as destroyed, so that hooks still find what they refer to.
void World::DestroyNow(SceneObject& object) {
    if (object.dying_) return;
    Dismiss(object);
    Bury(object);
}

void World::DestroyNow(Component& component) {
    if (component.dying_ || !component.sceneObject || component.transform == &component) return;
    component.dying_ = true;
    Reconcile(component);
    Dismiss(component);
    auto& components = component.sceneObject->components_;
    const auto found = std::ranges::find(components, &component, &std::shared_ptr<Component>::get);
    if (found == components.end()) return;
    std::shared_ptr<Component> owned = std::move(*found);
    components.erase(found);
    Bury(std::move(owned));
}

void World::Dismiss(Component& component) {
    if (std::exchange(component.created_, false)) GuardHook(component, [&] { component.OnDestroyed(); });
    if (const Behaviour* behaviour = AsBehaviour(component)) Routines::StopOn(*behaviour, std::nullopt);
}

void World::Dismiss(SceneObject& object) {
    if (std::exchange(object.dying_, true)) return;
    const std::vector<Component*> components = SnapshotOf(object);
    for (Component* component : components) component->dying_ = true;
    for (Component* component : components) Reconcile(*component);
    for (Component* component : components) Dismiss(*component);
    for (const Ref<Transform>& child : object.transform->Children()) {
        if (child->parent_ == &*object.transform) Dismiss(*child->sceneObject);
    }
}

void World::Bury(std::shared_ptr<Component> component) {
    component->dying_ = true;
    Reconcile(*component);
    Dismiss(*component);
    component->MarkDestroyed();
    GuardHook(*component, [&] { component->ReleaseAssets(); });
    if (const Behaviour* behaviour = AsBehaviour(*component); behaviour && behaviour->HasStarted())
        runningHasHusks_ = true;
    husks_.push_back(std::move(component));
}

void World::Bury(SceneObject& object) {
    Transform& transform = *object.transform;
    while (!transform.children_.empty()) {
        SceneObject& child = *transform.children_.back()->sceneObject;
        Dismiss(child);  // it may have been added by a hook
        Bury(child);
    }
    if (object.IsDestroyed()) return;

    // A husk keeps its place in the world, for whatever still asks where it was.
    const Vector3 position = transform.Position();
    Unlink(transform);
    transform.children_.shrink_to_fit();
    transform.SetLocalPosition(position);
    object.activeInHierarchy_ = false;
    object.MarkDestroyed();
    for (auto& component : std::exchange(object.components_, {})) Bury(std::move(component));
    std::unique_ptr<SceneObject> owned = std::move(objects_[object.worldSlot_]);
    if (object.worldSlot_ + 1 < objects_.size()) {
        objects_[object.worldSlot_] = std::move(objects_.back());
        objects_[object.worldSlot_]->worldSlot_ = object.worldSlot_;
    }
    objects_.pop_back();
    husks_.push_back(std::move(owned));
}

void World::DestroyDue() {
    // Hooks may append to the list.
    for (std::size_t index = 0; index < doomed_.size(); ++index) {
        if (IsDue(Time::NowExact(), doomed_[index].due)) DestroyImmediate(std::exchange(doomed_[index].target, {}));
    }
    std::erase_if(doomed_, [](const Doomed& doomed) { return !doomed.target; });
    ForgetDestroyedBehaviours();
    // Freed in batches: each call frees those made before the last one, which are at least this old by now.
    const bool anyHusks = !husks_.empty() || !oldHusks_.empty();
    if (anyHusks && Time::UnscaledExact() - lastHuskBatch_ >= kLongestHuskSeconds) FreeOldHusks();
}

void World::DestroyScenes(bool persistentToo) {
    const auto goes = [&](const Transform& root) {
        return !root.parent_ && (persistentToo || root.sceneObject->scene_ != kPersistent);
    };
    for (int round = 0; round < kMostUnloadRounds; ++round) {
        const std::vector<Transform*> roots = sceneRoots_;
        for (const Transform* root : roots) {
            if (goes(*root)) Dismiss(*root->sceneObject);
        }
        for (const Transform* root : roots) {
            if (root->sceneObject->dying_) Bury(*root->sceneObject);
        }
    }
}

void World::FreeOldHusks() {
    lastHuskBatch_ = Time::UnscaledExact();
    ForgetDestroyedBehaviours();
    // Destructors may destroy more, so the lists are settled before anything is freed.
    const auto freed = std::exchange(oldHusks_, std::exchange(husks_, {}));
}

void World::ForgetDestroyedBehaviours() {
    if (!std::exchange(runningHasHusks_, false)) return;
    std::erase_if(running_, [](const Running& entry) { return entry.behaviour->IsDestroyed(); });
}

void World::RunStartHooks() {
    while (!awaitingStart_.empty()) {
        Behaviour* behaviour = awaitingStart_.front().Get();
        awaitingStart_.pop_front();
        if (!behaviour) continue;
        behaviour->awaitingStart_ = false;
        if (!behaviour->live_) continue;

        behaviour->startOrder_ = ++starts_;
        const int order = behaviour->ExecutionOrder();
        running_.insert(std::ranges::upper_bound(running_, order, {}, &Running::order), {order, behaviour});
        GuardHook(*behaviour, [&] { behaviour->Start(); });
    }
}

void World::RunFrameHook(void (Behaviour::*hook)()) {
    using Hook = Behaviour::FrameHook;
    const std::uint8_t bit = hook == &Behaviour::Update           ? Hook::Update
                             : hook == &Behaviour::LateUpdate     ? Hook::LateUpdate
                             : hook == &Behaviour::FixedUpdate    ? Hook::FixedUpdate
                             : hook == &Behaviour::OnGui          ? Hook::OnGui
                             : hook == &Behaviour::OnRenderObject ? Hook::OnRenderObject
                                                                  : 0;
    // The behaviours and their transforms lie all over the heap, and a pass over a few hundred of them waits mostly
    // on memory: so what a hook most likely reads is asked for a few entries ahead, each part once the one that leads
    // to it has had time to arrive. The behaviour, then the slot of its transform, the transform, and its children.
    const std::size_t count = running_.size();
    const auto upcoming = [&](std::size_t ahead) -> Behaviour* {
        return ahead < count && !(running_[ahead].unused & bit) ? running_[ahead].behaviour : nullptr;
    };
    // The list changes only between the frame's steps, never under a hook.
    for (std::size_t index = 0; index < count; ++index) {
        if (const Behaviour* next = upcoming(index + 6)) {
            __builtin_prefetch(next);
            __builtin_prefetch(&next->live_);
        }
        if (const Behaviour* next = upcoming(index + 3)) next->transform.Prefetch();
        if (const Behaviour* next = upcoming(index + 2)) {
            if (const char* transform = reinterpret_cast<const char*>(next->transform.Target())) {
                for (int line = 0; line < 3; ++line) __builtin_prefetch(transform + line * 64);
            }
        }
        if (const Behaviour* next = upcoming(index + 1)) {
            if (const Transform* transform = next->transform.Get(); transform && transform->ChildCount() > 0) {
                __builtin_prefetch(transform->ChildList().data());
            }
        }

        if (running_[index].unused & bit) continue;
        Behaviour& behaviour = *running_[index].behaviour;
        if (!behaviour.live_) continue;
        GuardHook(behaviour, [&] { (behaviour.*hook)(); });
        running_[index].unused = behaviour.unused_;
    }
}

}  // namespace Engine
