#pragma once

#include <string_view>

namespace Zelk::Drive {

/// Opens a scene by its name.
void Open(std::string_view sceneOrEntry, std::string_view element = {});

}  // namespace Zelk::Drive
