#pragma once

#include <filesystem>
#include <optional>

#include "engine/base/json.h"

namespace Engine::Services {

/// The JSON object in a file that the user may have edited. None if the file is absent; none and a warning if it is
/// anything else, and then it stays as it is, to be corrected.
std::optional<Json> ReadJsonObject(const std::filesystem::path& file);

}  // namespace Engine::Services
