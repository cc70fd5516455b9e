#pragma once

#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace Zelk::Quorvane::CustomDebug {

/// An ordinary log line, marked to show in red.
inline void LogError(std::string_view message) {
    ::Engine::Log::Info("<color=red>Error:" + std::string(message) + " </color>");
}

/// Chatter that is switched off.
inline void Log(std::string_view message) {}

}  // namespace Zelk::Quorvane::CustomDebug
