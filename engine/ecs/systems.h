#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "engine/ecs/collector.h"

namespace Engine {

/// A piece of a game's logic. It runs in every phase whose interface it implements, and can own subscriptions, tasks
/// and tweens.
class ISystem : public Tracked {};

class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};

/// Runs each frame after every execute step of the tree.
class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

class ITearDownSystem : public virtual ISystem {
public:
    virtual void TearDown() = 0;
};

class IReactiveSystem : public IExecuteSystem {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Clear() = 0;
};

/// An execute system that does the same to each entity that is in a group when its turn begins. One that has been
/// destroyed in the meantime is passed over.
template <class E>
class GroupSystem : public IExecuteSystem {
public:
    GroupSystem(Context<E>& context, const Matcher<E>& matcher) : group_(context.GetGroup(matcher)) {}

    void Execute() final {
        for (E* entity : group_.GetEntities()) {
            if (entity->isEnabled()) Process(entity);
        }
    }

protected:
    virtual void Process(E* entity) = 0;

private:
    Group<E> group_;
};

/// Like `GroupSystem`, in the clean-up step.
template <class E>
class GroupCleanupSystem : public ICleanupSystem {
public:
    GroupCleanupSystem(Context<E>& context, const Matcher<E>& matcher) : group_(context.GetGroup(matcher)) {}

    void Cleanup() final {
        for (E* entity : group_.GetEntities()) {
            if (entity->isEnabled()) Process(entity);
        }
    }

protected:
    virtual void Process(E* entity) = 0;

private:
    Group<E> group_;
};

/// An execute system that runs only for the entities on which one of its triggers fired since its last turn.
/// What fires during its own turn or later waits for the next.
template <class E>
class ReactiveSystem : public IReactiveSystem {
public:
    template <class... More>
    ReactiveSystem(Context<E>& context, const CollectorTrigger<E>& trigger, const More&... more)
        : collector_(context, trigger, more...) {}

    void Execute() final {
        if (collector_.Count() == 0) return;
        EntityList<E> entities = collector_.GetEntities();
        collector_.Clear();
        std::erase_if(entities, [this](E* entity) { return !Filter(entity); });
        if (!entities.empty()) React(entities);
    }
    void Activate() final { collector_.Activate(); }
    void Deactivate() final { collector_.Deactivate(); }
    void Clear() final { collector_.Clear(); }

protected:
    /// The entity may have changed again since the trigger, or have been destroyed.
    virtual bool Filter(E* entity) { return true; }
    /// Never called with an empty list.
    virtual void React(const std::vector<E*>& entities) = 0;

private:
    Collector<E> collector_;
};

/// An ordered list of systems, which may be features themselves. Each system's turn is a boundary: an exception is
/// logged with the system's name and counted, and the next system runs.
class Feature : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem, public ITearDownSystem {
public:
    /// Makes a system, appends it and gives it back.
    template <std::derived_from<ISystem> System, class... Args>
    System& Add(Args&&... args) {
        auto system = std::make_unique<System>(std::forward<Args>(args)...);
        System& added = *system;
        Add(std::move(system));
        return added;
    }
    void Add(std::unique_ptr<ISystem> system);

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

    // These reach the reactive systems of nested features too.
    void ActivateReactiveSystems();
    void DeactivateReactiveSystems();
    void ClearReactiveSystems();

private:
    void ForEachReactive(void (IReactiveSystem::*action)());

    std::vector<std::unique_ptr<ISystem>> systems_;
    std::vector<IInitializeSystem*> initialize_;
    std::vector<IExecuteSystem*> execute_;
    std::vector<ICleanupSystem*> cleanup_;
    std::vector<ITearDownSystem*> tearDown_;
};

}  // namespace Engine
