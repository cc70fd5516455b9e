#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/tracked.h"
#include "engine/services/service.h"

namespace Engine::Services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The check that comes before any use of analytics, crash reports or the cloud's remote configuration.
class ICloud : public Service {
public:
    /// `error` is set, and the status means nothing, if the check itself broke down.
    virtual void CheckDependencies(Owner owner,
                                   std::function<void(DependencyStatus status, std::exception_ptr error)> answer) = 0;
};

ICloud& Cloud();

struct EventParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    bool operator==(const EventParameter&) const = default;
};

class IAnalytics : public Service {
public:
    /// Events are dropped while it is off, as it is at first.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    /// An event after so long a silence begins a new visit.
    virtual void SetSessionTimeout(double seconds) = 0;
    virtual void LogEvent(std::string_view name, std::span<const EventParameter> parameters = {}) = 0;
};

IAnalytics& Analytics();

enum class ForcedCrash { AccessViolation, FatalError, Abort, PureVirtualFunction };

/// It may be called from any thread.
class ICrashReports : public Service {
public:
    /// A breadcrumb.
    virtual void Log(std::string_view line) = 0;
    /// A non-fatal report.
    virtual void RecordException(const std::exception& error) = 0;
    /// Ends the process in that way, so that the reporting can be tried out.
    virtual void ForceCrash(ForcedCrash kind) = 0;
};

ICrashReports& CrashReports();

}  // namespace Engine::Services
