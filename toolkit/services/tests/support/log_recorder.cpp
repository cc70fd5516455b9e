/*
 * Registers a logging target that stores entries as text under a mutex, so that they can be logged
 * on one thread and searched on another.
 */
#include "toolkit/services/tests/support/log_recorder.h"

#include <algorithm>

namespace Zelk::ToolKit::Testing {

std::shared_ptr<LogRecorder> LogRecorder::Install() {
    auto recorder = std::make_shared<LogRecorder>();
    LoggerKernel::RegisterTarget(recorder);
    return recorder;
}

void LogRecorder::Log(LogLevel level, const std::type_info&, const std::string&, const std::string& message,
                      const std::exception*) {
    const std::scoped_lock lock(mutex_);
    // The level comes first, so a search for "ERR " and a message checks both at once.
    entries_.push_back(LogLevelExtensions::AsShortening(level) + " " + message);
}

std::vector<std::string> LogRecorder::Entries() const {
    const std::scoped_lock lock(mutex_);
    // A copy, so the caller can walk it while logging goes on.
    return entries_;
}

int LogRecorder::Count(std::string_view text) const {
    const std::scoped_lock lock(mutex_);
    // An entry that holds the text several times counts once.
    return static_cast<int>(
        std::ranges::count_if(entries_, [&](const std::string& entry) { return entry.find(text) != entry.npos; }));
}

}  // namespace Zelk::ToolKit::Testing
