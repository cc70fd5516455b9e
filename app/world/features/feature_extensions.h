#pragma once

#include <concepts>

#include "engine/ecs/systems.h"
#include "toolkit/core/zelk.h"

/// Adds systems that are all built from the same arguments, in the order named:
/// `AddExecuteSystems<Move, Turn>(*this, context)`. Each still joins every phase that it implements.
namespace Zelk::Quorvane::FeatureExtensions {

template <std::derived_from<ISystem>... Systems>
void AddReactiveSystems(Feature& feature, auto&... arguments) {
    (feature.Add<Systems>(arguments...), ...);
}

template <std::derived_from<IInitializeSystem>... Systems>
void AddInitializeSystems(Feature& feature, auto&... arguments) {
    (feature.Add<Systems>(arguments...), ...);
}

template <std::derived_from<IExecuteSystem>... Systems>
void AddExecuteSystems(Feature& feature, auto&... arguments) {
    (feature.Add<Systems>(arguments...), ...);
}

template <std::derived_from<ICleanupSystem>... Systems>
void AddCleanupSystems(Feature& feature, auto&... arguments) {
    (feature.Add<Systems>(arguments...), ...);
}

template <std::derived_from<ITearDownSystem>... Systems>
void AddTearDownSystems(Feature& feature, auto&... arguments) {
    (feature.Add<Systems>(arguments...), ...);
}

}  // namespace Zelk::Quorvane::FeatureExtensions
