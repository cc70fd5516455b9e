#pragma once

// Makes a scene object a group: a command aimed at it acts on its children that pass the filter instead.

#include <functional>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "toolkit/core/collections/lazy_sequence.h"

namespace Zelk::ToolKit::Scenario::Core {

using namespace ::Engine;

/// One implementation for both generations; each registers its own type.
class SceneObjectGroupBase : public Behaviour {
public:
    std::string FilterName;
    std::string FilterTag;
    int FilterLayers = Layers::kAllMask;
    bool FilterChildren = false;
    bool FilterInverse = false;
    bool FilterRegex = false;
    bool FilterPath = false;

    template <class T>
    static void DescribeFilter(Type<T>& type) {
        type.Field("FilterName", &T::FilterName)
            .Field("FilterTag", &T::FilterTag)
            .Field("FilterLayers", &T::FilterLayers)
            .Field("FilterChildren", &T::FilterChildren)
            .Field("FilterInverse", &T::FilterInverse)
            .Field("FilterRegex", &T::FilterRegex)
            .Field("FilterPath", &T::FilterPath);
    }

    /// A pattern in `FilterName` that is not valid throws.
    bool CanPass(Ref<SceneObject> object) const;
    /// Children from `fromTransform`, or from the group's own; depth first with `FilterChildren`.
    LazySequence<Ref<Transform>> FilteredChildren(Ref<Transform> fromTransform = {}) const;
    void WalkFiltered(const std::function<void(Ref<Transform>)>& action, Ref<Transform> fromTransform = {}) const;
};

}  // namespace Zelk::ToolKit::Scenario::Core

namespace Zelk::ToolKit::Scenario {

/// The newer generation's group.
class SceneObjectGroup final : public Core::SceneObjectGroupBase {
public:
    static void Describe(Type<SceneObjectGroup>& type) { DescribeFilter(type); }
};

}  // namespace Zelk::ToolKit::Scenario

namespace Zelk::Modules::ToolKit::Scenario {

/// The older generation's group.
class SceneObjectGroup final : public Zelk::ToolKit::Scenario::Core::SceneObjectGroupBase {
public:
    static void Describe(Type<SceneObjectGroup>& type) { DescribeFilter(type); }
};

}  // namespace Zelk::Modules::ToolKit::Scenario
