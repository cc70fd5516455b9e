#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/logging/logger_kernel.h"

namespace Zelk::ToolKit::Testing {

/// Keeps every entry of the logging kernel, as "LEVEL message".
class LogRecorder final : public ILoggerTarget {
public:
    /// Made and registered as a target of the kernel.
    static std::shared_ptr<LogRecorder> Install();

    void Log(LogLevel level, const std::type_info& source, const std::string& tag, const std::string& message,
             const std::exception* exception) override;

    std::vector<std::string> Entries() const;
    /// How many entries hold the text.
    int Count(std::string_view text) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

}  // namespace Zelk::ToolKit::Testing
