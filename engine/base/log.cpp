/*
 * Delivers each log line to one replaceable handler and then to the event's subscribers, with the
 * console as the fallback. The handler, the event, the quiet flag and the error count sit in one
 * shared state made on first use. `ReportBoundaryError` counts the exception in flight and sends
 * it down the same path.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/base/error.h"
#include "engine/base/immortal.h"

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Handler handler;
    Event<const std::string&, const std::string&, LogType> received;
    std::atomic<bool> quiet = false;
    std::atomic<int> boundaryErrors = 0;
};

LogState& State() {
    static Immortal<LogState> state;
    return *state;
}

}  // namespace

void Log::Write(LogType type, std::string_view message, std::string_view trace) {
    // Set while this thread delivers a line. A line written by a handler or subscriber meanwhile
    // goes straight to the console, which stops endless recursion.
    thread_local bool writing = false;
    const std::string line(message);
    if (writing) return WriteToConsole(type, line);

    writing = true;
    try {
        Handler handler;
        {
            // Copied under the lock but called after it is released, so a handler may itself call
            // `SetHandler` without deadlock.
            const std::scoped_lock lock(State().mutex);
            handler = State().handler;
        }
        handler ? handler(type, line) : WriteToConsole(type, line);
        State().received(line, std::string(trace), type);
    } catch (...) {
        // Catching here lets control reach the reset below; otherwise this thread would keep
        // bypassing the handler.
        WriteToConsole(LogType::Error, "A log handler failed: " + DescribeError(std::current_exception()));
    }
    writing = false;
}

void Log::Exception(const std::exception& error) { Write(LogType::Exception, DescribeError(error)); }

Log::Handler Log::SetHandler(Handler handler) {
    const std::scoped_lock lock(State().mutex);
    Handler previous = std::exchange(State().handler, std::move(handler));
    // An empty stored handler stands for the console, so the caller gets one it can call.
    return previous ? previous : WriteToConsole;
}

void Log::WriteToConsole(LogType type, const std::string& message) {
    if (type == LogType::Log && State().quiet) return;
    const char* prefix = type == LogType::Log ? "" : type == LogType::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

void Log::SetConsoleQuiet(bool quiet) { State().quiet = quiet; }

Event<const std::string&, const std::string&, LogType>& Log::MessageReceived() { return State().received; }

void ReportBoundaryError(std::string_view where) {
    ++State().boundaryErrors;
    Log::Write(LogType::Exception, DescribeError(std::current_exception()) + " (in " + std::string(where) + ")", where);
}

int BoundaryErrorCount() { return State().boundaryErrors; }

}  // namespace Engine
