#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/scene/task.h"
#include "engine/services/cloud.h"
#include "toolkit/core/logging/logger_kernel.h"

namespace Zelk::ToolKit {

using ::Engine::Services::DependencyStatus;

/// The check that the cloud services need before their first use, and the start-ups that wait for it.
class CloudBootstrap {
public:
    /// The check, as a routine for `RoutineHelper`. It ends at once once a check has succeeded, and raises the error
    /// of a check that broke down.
    static Task Configure();
    /// Called at once with the status once a check has succeeded; else queued for the next check to answer. A
    /// callback queued after a failed check waits for a later one.
    static void RegisterCallback(std::function<void(DependencyStatus)> initialize);
    static bool IsInitialized();
};

struct BootstrapConfig {
    bool EnableCrashReportLoggerTarget = false;
};

/// Connects the logging kernel to the crash reports once the cloud check has succeeded.
class CloudCrashReportBootstrap {
public:
    static void Configure(BootstrapConfig config);
    static bool IsInitialized();
};

/// Hands every log entry to the crash reports: a breadcrumb "[INF | Type | tag] message", and for an error a non-fatal
/// report.
class CrashReportLoggerTarget final : public ILoggerTarget {
public:
    void Log(LogLevel level, const std::type_info& source, const std::string& tag, const std::string& message,
             const std::exception* exception) override;

    /// The breadcrumb's text.
    static std::string Line(LogLevel level, const std::type_info& source, std::string_view tag,
                            std::string_view message);
};

/// A log line that stands as an exception in a report.
struct LogError : Error {
    using Error::Error;
};

namespace LogErrorExtensions {

inline LogError AsException(std::string_view text) { return LogError(std::string(text)); }

}  // namespace LogErrorExtensions

/// Connects the target without waiting for the check.
namespace CrashReportLoggerTargetBootstrap {

void Configure(bool force = false);
bool Initialized();

}  // namespace CrashReportLoggerTargetBootstrap

/// Crashes, diagnostics and errors on purpose, so that the crash reports can be tried out on a device.
class Force {
public:
    static void AccessViolationCrash();
    static void FatalErrorCrash();
    static void AbortCrash();
    static void PureVirtualFunctionCrash();
    static void NativeAssert();
    static void NativeError();
    static void NativeWarning();
    static void LogError();
    /// Throws.
    static void ThrowException();

    /// The commands of the log console, one an operation.
    struct Command {
        const char* name;
        void (*run)();
    };
    static std::span<const Command> Commands();
};
}  // namespace Zelk::ToolKit
