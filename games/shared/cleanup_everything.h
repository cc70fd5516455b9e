#pragma once

#include "app/world/contexts/contexts.h"
#include "engine/ecs/context.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// A tree's last word as its scene goes: the reactive systems of a feature stop collecting, and then every context
/// loses its entities, its pools and its counters.
class CleanupAndDeactivateEverythingOnEndSystem final : public ITearDownSystem {
public:
    CleanupAndDeactivateEverythingOnEndSystem(Contexts& contexts, Feature& feature)
        : contexts_(contexts), feature_(feature) {}

    void TearDown() override {
        feature_.DeactivateReactiveSystems();
        for (ContextBase* context : contexts_.allContexts()) {
            context->DestroyAllEntities();
            context->ClearComponentPools();
            context->Reset();
        }
    }
    /// The first half alone: the feature's reactive systems stop collecting.
    void DeactiveSystems() { feature_.DeactivateReactiveSystems(); }

private:
    Contexts& contexts_;
    Feature& feature_;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
