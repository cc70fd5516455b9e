#pragma once

#include <vector>

#include "engine/base/log.h"
#include "toolkit/core/logging/log.h"

namespace Zelk::ToolKit {

/// Decides whether an entry is wanted, before its text is built. The exception may be null.
class ILoggerFilter {
public:
    virtual ~ILoggerFilter() = default;
    virtual bool Accepts(LogLevel level, const std::type_info& source, const std::string& tag,
                         const std::exception* exception) = 0;
};

/// Receives accepted entries, one at a time.
class ILoggerTarget {
public:
    virtual ~ILoggerTarget() = default;
    virtual void Log(LogLevel level, const std::type_info& source, const std::string& tag, const std::string& message,
                     const std::exception* exception) = 0;
};

using LoggerFilters = std::vector<std::shared_ptr<ILoggerFilter>>;
using LoggerTargets = std::vector<std::shared_ptr<ILoggerTarget>>;

class AllowAllFilter final : public ILoggerFilter {
public:
    bool Accepts(LogLevel, const std::type_info&, const std::string&, const std::exception*) override { return true; }
};

/// Drops the debug level.
class ReleaseFilter final : public ILoggerFilter {
public:
    bool Accepts(LogLevel level, const std::type_info&, const std::string&, const std::exception*) override {
        return level >= LogLevel::Info;
    }
};

class FuncFilter final : public ILoggerFilter {
public:
    using Predicate = std::function<bool(LogLevel, const std::type_info&, const std::string&, const std::exception*)>;

    explicit FuncFilter(Predicate filter);
    bool Accepts(LogLevel level, const std::type_info& source, const std::string& tag,
                 const std::exception* exception) override;

private:
    Predicate filter_;
};

/// The console, as "tag: message". Its first write also routes the engine's own log into the kernel.
class EngineLogTarget final : public ILoggerTarget {
public:
    void Log(LogLevel level, const std::type_info& source, const std::string& tag, const std::string& message,
             const std::exception* exception) override;
};

/// The handler through which the engine's log enters the kernel, and the source type of those entries.
struct EngineLogForwarding {
    void operator()(LogType type, const std::string& message) const;
};

struct LoggerInitializeException : Error {
    using Error::Error;
};

/// Several errors that happened side by side.
struct AggregateError : Error {
    std::vector<std::exception_ptr> errors;

    AggregateError(const std::string& message, std::vector<std::exception_ptr> errors)
        : Error(message), errors(std::move(errors)) {}
};

/// Filters every entry and hands it to the registered targets, or to the console while there is none.
namespace LoggerKernel {

void RegisterTarget(std::shared_ptr<ILoggerTarget> target);
/// The lists go in front of what is registered. Nothing is kept twice.
void RegisterTargets(const LoggerTargets& targets);
void RegisterFilters(const LoggerFilters& filters);
void RegisterFilter(std::shared_ptr<ILoggerFilter> filter);
void RegisterFilter(FuncFilter::Predicate filter);

/// Takes what the levels of `ILog` take.
template <class... Args>
void Log(LogLevel level, const std::type_info& source, std::string tag, const Args&... args) {
    LogSystem(source, std::move(tag)).Log(level, args...);
}

}  // namespace LoggerKernel

/// Configures the kernel from code, once.
namespace LoggingTargetsBootstrap {

bool Initialized();
/// Without a filter, a `ReleaseFilter` is registered. Without targets, nothing happens.
void Configure(const LoggerTargets& targets, std::shared_ptr<ILoggerFilter> filter = nullptr);

}  // namespace LoggingTargetsBootstrap

namespace LogLevelExtensions {

std::string AsShortening(LogLevel level);
LogType ToEngine(LogLevel level);
/// The engine's plain log counts as `Debug`.
LogLevel ToLogger(LogType type);

}  // namespace LogLevelExtensions

namespace ExceptionExtension {

/// The messages of an error and of all its causes, each followed by the type that was thrown.
std::string ToLogString(const std::exception& exception);

}  // namespace ExceptionExtension
}  // namespace Zelk::ToolKit
