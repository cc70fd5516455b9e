#include "toolkit/core/logging/logger_kernel.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <typeindex>

#include "engine/base/immortal.h"

namespace Zelk::ToolKit {
namespace {

/// The source type of the kernel's own reports.
struct LoggerKernelSource {};

struct Kernel {
    /// Guards the three lists, and is never held while a filter or a target runs.
    std::mutex registryLock;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<LogSystem>> registeredLoggers;
    LoggerTargets targets;
    LoggerFilters loggerFilters;

    /// Held while targets run. A target may log.
    std::recursive_mutex loggingLock;
    EngineLogTarget defaultLogTarget;
};

Kernel& TheKernel() {
    static Immortal<Kernel> kernel;
    return *kernel;
}

template <class List>
List Snapshot(const List& list) {
    const std::scoped_lock lock(TheKernel().registryLock);
    return list;
}

template <class List>
List Union(const List& first, const List& second) {
    List all;
    for (const List* list : {&first, &second}) {
        for (const auto& item : *list) {
            if (item && std::ranges::find(all, item) == all.end()) all.push_back(item);
        }
    }
    return all;
}

void ReportFailure(const std::string& tag, const std::exception& failure) {
    TheKernel().defaultLogTarget.Log(LogLevel::Error, typeid(LoggerKernelSource), tag, {}, &failure);
}

bool AcceptedByFilter(LogLevel level, const std::type_info& source, const std::string& tag,
                      const std::exception* exception) {
    try {
        return std::ranges::all_of(Snapshot(TheKernel().loggerFilters),
                                   [&](const auto& filter) { return filter->Accepts(level, source, tag, exception); });
    } catch (const std::exception& failure) {
        ReportFailure(tag, failure);
        return true;
    }
}

void LogToTargets(LogLevel level, const std::type_info& source, const std::string& tag, const std::string& message,
                  const std::exception* exception) {
    Kernel& kernel = TheKernel();
    const std::scoped_lock lock(kernel.loggingLock);
    const LoggerTargets targets = Snapshot(kernel.targets);
    if (targets.empty()) kernel.defaultLogTarget.Log(level, source, tag, message, exception);
    for (const auto& target : targets) {
        try {
            target->Log(level, source, tag, message, exception);
        } catch (const std::exception& failure) {
            ReportFailure(tag, failure);
        }
    }
}

bool bootstrapInitialized = false;

}  // namespace

void LogSystem::Write(LogLevel level, const TextBuilder& text, const std::exception* forTargets,
                      const std::exception* forFilters) const {
    if (AcceptedByFilter(level, source_, Tag, forFilters)) LogToTargets(level, source_, Tag, text(), forTargets);
}

std::shared_ptr<ILog> LogFactory::Create(const std::type_info* source, std::string_view tag) {
    if (!source) throw ArgumentError("Logger source type cannot be null");
    const std::scoped_lock lock(TheKernel().registryLock);
    auto& logger = TheKernel().registeredLoggers[{*source, std::string(tag)}];
    if (!logger) logger = std::make_shared<LogSystem>(*source, std::string(tag));
    return logger;
}

FuncFilter::FuncFilter(Predicate filter) : filter_(std::move(filter)) {
    if (!filter_) throw ArgumentError("filter");
}

bool FuncFilter::Accepts(LogLevel level, const std::type_info& source, const std::string& tag,
                         const std::exception* exception) {
    return filter_(level, source, tag, exception);
}

void LoggerKernel::RegisterTarget(std::shared_ptr<ILoggerTarget> target) {
    const std::scoped_lock lock(TheKernel().registryLock);
    TheKernel().targets = Union(TheKernel().targets, {std::move(target)});
}

void LoggerKernel::RegisterTargets(const LoggerTargets& targets) {
    const std::scoped_lock lock(TheKernel().registryLock);
    TheKernel().targets = Union(targets, TheKernel().targets);
}

void LoggerKernel::RegisterFilters(const LoggerFilters& filters) {
    const std::scoped_lock lock(TheKernel().registryLock);
    TheKernel().loggerFilters = Union(filters, TheKernel().loggerFilters);
}

void LoggerKernel::RegisterFilter(std::shared_ptr<ILoggerFilter> filter) {
    if (!filter) throw ArgumentError("filter");
    const std::scoped_lock lock(TheKernel().registryLock);
    TheKernel().loggerFilters.push_back(std::move(filter));
}

void LoggerKernel::RegisterFilter(FuncFilter::Predicate filter) {
    RegisterFilter(std::make_shared<FuncFilter>(std::move(filter)));
}

bool LoggingTargetsBootstrap::Initialized() { return bootstrapInitialized; }

void LoggingTargetsBootstrap::Configure(const LoggerTargets& targets, std::shared_ptr<ILoggerFilter> filter) {
    if (targets.empty() || bootstrapInitialized) return;
    LoggerKernel::RegisterTargets(targets);
    LoggerKernel::RegisterFilter(filter ? std::move(filter) : std::make_shared<ReleaseFilter>());
    bootstrapInitialized = true;
}

std::string LogLevelExtensions::AsShortening(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DBG";
        case LogLevel::Info: return "INF";
        case LogLevel::Warning: return "WRN";
        case LogLevel::Error: return "ERR";
    }
    return "???";
}

LogType LogLevelExtensions::ToEngine(LogLevel level) {
    return level == LogLevel::Error ? LogType::Error : level == LogLevel::Warning ? LogType::Warning : LogType::Log;
}

LogLevel LogLevelExtensions::ToLogger(LogType type) {
    return type == LogType::Log ? LogLevel::Debug : type == LogType::Warning ? LogLevel::Warning : LogLevel::Error;
}

}  // namespace Zelk::ToolKit
