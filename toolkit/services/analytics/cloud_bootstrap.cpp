#include "toolkit/services/analytics/cloud_bootstrap.h"

#include <mutex>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/type_name.h"

namespace Zelk::ToolKit {
namespace {

namespace Services = ::Engine::Services;

struct CloudState {
    /// Callbacks may register others while it is held.
    std::recursive_mutex initializeMethodsLocker;
    std::vector<std::function<void(DependencyStatus)>> initializeMethods;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool initialized = false;
};

CloudState& State() {
    static Immortal<CloudState> state;
    return *state;
}

/// Whoever answers first may be freed; the check's answer outlives it here.
struct Check {
    bool done = false;
    std::exception_ptr error;
};

void Answer(DependencyStatus status) {
    CloudState& state = State();
    const std::scoped_lock lock(state.initializeMethodsLocker);
    state.dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        static const std::shared_ptr<ILog> log = LogFactory::CreateFor<CloudBootstrap>();
        log->Error("Could not resolve all Cloud dependencies: {0}", EnumName(status));
    } else {
        state.initialized = true;
    }
    for (const auto& initialize : std::exchange(state.initializeMethods, {})) initialize(status);
}

struct CrashReportState {
    bool initialized = false;
    BootstrapConfig config;
};

CrashReportState& ReportState() {
    static Immortal<CrashReportState> state;
    return *state;
}

const ILog& CrashReportLog() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<CloudCrashReportBootstrap>();
    return *log;
}

void InitializeCrashReport(DependencyStatus status) {
    CrashReportState& state = ReportState();
    if (state.initialized) return;
    if (status == DependencyStatus::Available) {
        if (state.config.EnableCrashReportLoggerTarget) {
            LoggerKernel::RegisterTarget(std::make_shared<CrashReportLoggerTarget>());
        }
        state.initialized = true;
        CrashReportLog().Debug("Cloud CrashReport is ready to use");
        return;
    }
    CrashReportLog().Debug("Cloud DependencyStatus: {0}", EnumName(status));
    CrashReportLog().Error("Couldn't resolve all Cloud dependencies. Cloud Engine SDK isn't safe to use");
    // The failed check has emptied the queue; a later check that succeeds still connects the reports.
    CloudBootstrap::RegisterCallback(&InitializeCrashReport);
}

bool& TargetBootstrapped() {
    static bool initialized = false;
    return initialized;
}

const ILog& ForceLog() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<Force>();
    return *log;
}

}  // namespace

Task CloudBootstrap::Configure() {
    if (State().initialized) co_return;
    const auto check = std::make_shared<Check>();
    Services::Cloud().CheckDependencies(Owner::RunLong(), [check](DependencyStatus status, std::exception_ptr error) {
        check->error = error;
        if (!error) Answer(status);
        check->done = true;
    });
    while (!check->done) co_await NextFrame();
    if (check->error) std::rethrow_exception(check->error);
}

void CloudBootstrap::RegisterCallback(std::function<void(DependencyStatus)> initialize) {
    CloudState& state = State();
    const std::scoped_lock lock(state.initializeMethodsLocker);
    if (state.initialized) {
        initialize(state.dependencyStatus);
    } else {
        state.initializeMethods.push_back(std::move(initialize));
    }
}

bool CloudBootstrap::IsInitialized() { return State().initialized; }

void CloudCrashReportBootstrap::Configure(BootstrapConfig config) {
    ReportState().config = config;
    CloudBootstrap::RegisterCallback(&InitializeCrashReport);
}

bool CloudCrashReportBootstrap::IsInitialized() { return ReportState().initialized; }

std::string CrashReportLoggerTarget::Line(LogLevel level, const std::type_info& source, std::string_view tag,
                                          std::string_view message) {
    return "[" + LogLevelExtensions::AsShortening(level) + " | " + UnqualifiedName(source) + " | " + std::string(tag) +
           "] " + std::string(message);
}

void CrashReportLoggerTarget::Log(LogLevel level, const std::type_info& source, const std::string& tag,
                                  const std::string& message, const std::exception* exception) {
    switch (level) {
        case LogLevel::Debug:
        case LogLevel::Info:
        case LogLevel::Warning: Services::CrashReports().Log(Line(level, source, tag, message)); return;
        case LogLevel::Error:
            if (exception) {
                Services::CrashReports().RecordException(*exception);
            } else {
                Services::CrashReports().RecordException(LogError(Line(level, source, tag, message)));
            }
            return;
    }
    const std::string unexpected = "Unexpected enum value - [LogLevel: " + EnumName(level) + "]";
    Services::CrashReports().RecordException(
        LogError(Line(LogLevel::Error, typeid(CrashReportLoggerTarget), tag, unexpected)));
}

namespace CrashReportLoggerTargetBootstrap {

void Configure(bool force) {
    if (TargetBootstrapped() && !force) return;
    LoggerKernel::RegisterTarget(std::make_shared<CrashReportLoggerTarget>());
    TargetBootstrapped() = true;
}

bool Initialized() { return TargetBootstrapped(); }

}  // namespace CrashReportLoggerTargetBootstrap

void Force::AccessViolationCrash() { Services::CrashReports().ForceCrash(Services::ForcedCrash::AccessViolation); }
void Force::FatalErrorCrash() { Services::CrashReports().ForceCrash(Services::ForcedCrash::FatalError); }
void Force::AbortCrash() { Services::CrashReports().ForceCrash(Services::ForcedCrash::Abort); }
void Force::PureVirtualFunctionCrash() {
    Services::CrashReports().ForceCrash(Services::ForcedCrash::PureVirtualFunction);
}
void Force::NativeAssert() { ::Engine::Log::Write(LogType::Assert, "Force |> NativeAssert"); }
void Force::NativeError() { ::Engine::Log::Error("Force |> NativeError"); }
void Force::NativeWarning() { ::Engine::Log::Warning("Force |> NativeWarning"); }

void Force::LogError() {
    ForceLog().Debug("This is test debug log right before warning log");
    ForceLog().Warning("This is test warning log between debug log and error log");
    ForceLog().Error("This is test error log after debug and warning logs");
}

void Force::ThrowException() {
    ForceLog().Debug("This is test debug log right before exception");
    ForceLog().Warning("This is test warning log between debug log and exception");
    throw Error("This is test exception after debug and warning logs");
}

std::span<const Force::Command> Force::Commands() {
    static constexpr Command commands[] = {
        {"ForceAccessViolationCrashCommand", &AccessViolationCrash},
        {"ForceFatalErrorCrashCommand", &FatalErrorCrash},
        {"ForceAbortCrashCommand", &AbortCrash},
        {"ForcePureVirtualFunctionCrashCommand", &PureVirtualFunctionCrash},
        {"ForceNativeAssertCommand", &NativeAssert},
        {"ForceNativeErrorCommand", &NativeError},
        {"ForceNativeWarningCommand", &NativeWarning},
        {"ForceLogErrorCommand", &LogError},
        {"ForceThrowExceptionCommand", &ThrowException},
    };
    return commands;
}

}  // namespace Zelk::ToolKit
