#pragma once

// Objects made while a script runs are marked, and one sweep destroys them all.

#include <string>
#include <unordered_set>
#include <vector>

#include <memory>

#include "engine/base/asset.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Modules::ToolKit::Scenario::RuntimeAssets {

using namespace ::Engine;

/// The name that marks an object for the sweep: bell, " DELETE ME ", bell.
inline const std::string GC_NAME = "\a DELETE ME \a";

/// Cleared by the sweep.
std::unordered_set<const EngineObject*>& to_destroy_set();

/// The assets that were marked, since the engine keeps no list of every asset that it holds.
std::vector<std::weak_ptr<Asset>>& marked_assets();

/// Renames an object that was made at run time to the mark; one loaded from content keeps its name.
template <class T>
T* MarkGC(T* obj, bool mark = true) {
    if (!obj || obj->InstanceId() >= 0) return obj;
    if constexpr (std::derived_from<T, Asset>) {
        obj->name = GC_NAME;
        marked_assets().push_back(obj->weak_from_this());
    } else if constexpr (requires { obj->name; }) {
        obj->name = GC_NAME;
    }
    return obj;
}

/// Destroys every marked object, materials first; a failure to destroy one does not stop the sweep.
void GCCollect();

/// Moves the objects that are `T` to the front, keeping their order.
template <class T, class Item>
void Order(std::vector<Item>& list) {
    std::size_t write = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (dynamic_cast<const T*>(&*list[i])) std::swap(list[i], list[write++]);
    }
}

}  // namespace Zelk::Modules::ToolKit::Scenario::RuntimeAssets
