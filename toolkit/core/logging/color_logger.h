#pragma once

#include <string>
#include <string_view>

#include "engine/base/math/color.h"
#include "engine/base/text/format.h"
#include "toolkit/core/zelk.h"

/// Writes "time source: parts" straight to the engine's log. The parts are run together.
namespace Zelk::ToolKit::ColorLogger {

enum class MessageType { Info, Warning, Error };

void WriteLine(MessageType type, std::string_view source, std::string_view text);

/// The console of a device shows no colours.
template <class... Parts>
void LogMsg(MessageType type, Color, std::string_view source, const Parts&... parts) {
    WriteLine(type, source, Text::Concat(parts...));
}

template <class... Parts>
void LogInfoMsg(std::string_view source, const Parts&... parts) {
    LogMsg(MessageType::Info, Color::White(), source, parts...);
}

template <class... Parts>
void LogErrorMsg(std::string_view source, const Parts&... parts) {
    LogMsg(MessageType::Error, Color::Red(), source, parts...);
}

}  // namespace Zelk::ToolKit::ColorLogger
