#pragma once

#include <string_view>

#include "engine/base/log.h"
#include "engine/services/device.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// For faults that the app rides out and only a developer need hear of.
inline void LogDebugError(std::string_view message) {
    if (Services::Device().IsDebugBuild()) Log::Error(message);
}

}  // namespace Zelk::ToolKit
