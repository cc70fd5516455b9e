/*
 * Puts the local time and the source before a message and hands it to the engine's log.
 */
#include "toolkit/core/logging/color_logger.h"

#include "engine/base/log.h"
#include "engine/base/text/date_time.h"

namespace Zelk::ToolKit::ColorLogger {

void WriteLine(MessageType type, std::string_view source, std::string_view text) {
    // A type other than Info or Warning is logged as an error.
    const LogType logType = type == MessageType::Info      ? LogType::Log
                            : type == MessageType::Warning ? LogType::Warning
                                                           : LogType::Error;
    Log::Write(logType, Text::Format("{0:HH:mm:ss.fff} {1}: {2}", DateTime::Now(), source, text));
}

}  // namespace Zelk::ToolKit::ColorLogger
