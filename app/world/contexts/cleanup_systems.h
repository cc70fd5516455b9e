/*
 * Removes entities in two steps: other code sets the `Destroyed` flag, and a later clean-up pass
 * destroys the entities that carry it. One template does this for a given context and entity
 * class, a second wraps that system in a feature, and the aliases at the end bind both for six
 * contexts.
 */
#pragma once

// The clean-up features of the letter contexts, which destroy the entities that are flagged `Destroyed`.

#include "app/world/contexts/contexts.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {

// `Get` picks the context by its type and the base collects its flagged entities, so `Context` and
// `Entity` must belong together. Code that instantiates this needs the header of that context.
template <class Context, class Entity>
class DestroyDestroyedSystem final : public GroupCleanupSystem<Entity> {
public:
    explicit DestroyDestroyedSystem(Contexts& contexts)
        : GroupCleanupSystem<Entity>(contexts.Get<Context>(), Context::Matcher::Destroyed) {}

private:
    void Process(Entity* entity) override { entity->Destroy(); }
};

template <class System>
class CleanupSystems final : public Feature {
public:
    explicit CleanupSystems(Contexts& contexts) { Add<System>(contexts); }
};

using DestroyDestroyedBathroomGameSystem = DestroyDestroyedSystem<BathroomGameContext, BathroomGameEntity>;
using BathroomGameCleanupSystems = CleanupSystems<DestroyDestroyedBathroomGameSystem>;

using DestroyDestroyedBoxesGameSystem = DestroyDestroyedSystem<BoxesGameContext, BoxesGameEntity>;
using BoxesGameCleanupSystems = CleanupSystems<DestroyDestroyedBoxesGameSystem>;

using DestroyDestroyedEggsGameSystem = DestroyDestroyedSystem<EggsGameContext, EggsGameEntity>;
using EggsGameCleanupSystems = CleanupSystems<DestroyDestroyedEggsGameSystem>;

using DestroyDestroyedEraserGameSystem = DestroyDestroyedSystem<EraserGameContext, EraserGameEntity>;
using EraserGameCleanupSystems = CleanupSystems<DestroyDestroyedEraserGameSystem>;

using DestroyDestroyedLiveLettersSystem = DestroyDestroyedSystem<LiveLettersContext, LiveLettersEntity>;
using LiveLettersCleanupSystems = CleanupSystems<DestroyDestroyedLiveLettersSystem>;

using DestroyDestroyedSplashGameSystem = DestroyDestroyedSystem<SplashGameContext, SplashGameEntity>;
using SplashGameCleanupSystems = CleanupSystems<DestroyDestroyedSplashGameSystem>;

}  // namespace Zelk::Quorvane
