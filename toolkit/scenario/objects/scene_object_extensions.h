#pragma once

// References from one scene object to another as a relative path: how many levels up, "☺", then the names down.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace Zelk::ToolKit::Scenario::SceneObjectExtensions {

using namespace ::Engine;

/// Separates the number of levels up from the names down.
inline constexpr std::string_view kLevelsMark = "\xE2\x98\xBA";  // U+263A

/// The path from `root` to `value`, the empty text when they are the same; none when either is gone.
std::optional<std::string> GeneratePath(Ref<SceneObject> value, Ref<SceneObject> root);
/// The object that the path leads to from `root`; failing that, one of that path or name anywhere.
Ref<SceneObject> RestorePath(Ref<SceneObject> root, const std::optional<std::string>& path);

}  // namespace Zelk::ToolKit::Scenario::SceneObjectExtensions
