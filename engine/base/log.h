#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/event.h"

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

/// The engine's log. It may be written from any thread.
namespace Log {

using Handler = std::function<void(LogType type, const std::string& message)>;

void Write(LogType type, std::string_view message, std::string_view trace = {});
inline void Info(std::string_view message) { Write(LogType::Log, message); }
inline void Warning(std::string_view message) { Write(LogType::Warning, message); }
inline void Error(std::string_view message) { Write(LogType::Error, message); }
void Exception(const std::exception& error);

/// Replaces what receives each line and gives the handler so far. An empty one restores the console.
Handler SetHandler(Handler handler);
/// The default handler: the standard error stream.
void WriteToConsole(LogType type, const std::string& message);
/// Keeps lines below warnings off the console, for tests and tools.
void SetConsoleQuiet(bool quiet);

/// Raised for every line with its message, trace and type. Lines that its handlers write do not raise it again.
Event<const std::string&, const std::string&, LogType>& MessageReceived();

}  // namespace Log

/// Logs the exception being handled, with where it was caught, and counts it.
void ReportBoundaryError(std::string_view where);
/// How many exceptions have been caught at a boundary since the process began.
int BoundaryErrorCount();

/// Runs a callback of the app from engine code. An exception is logged and counted, and the frame goes on.
/// `where` is a text, or a function that gives one. Returns false if the action threw.
template <class Where, class Action>
bool Guard(const Where& where, Action&& action) {
    try {
        action();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<Where>) {
            ReportBoundaryError(where());
        } else {
            ReportBoundaryError(where);
        }
        return false;
    }
}

}  // namespace Engine
