#pragma once

#include "engine/base/injection/container.h"
#include "engine/base/reflection.h"
#include "toolkit/core/logging/logger_kernel.h"

namespace Zelk::ToolKit {

/// Binds loggers, filters and targets in a container. Calls can be chained.
class LoggerInject {
public:
    InjectionContainer& Container;

    explicit LoggerInject(InjectionContainer& container) : Container(container) {}

    /// Every injection gets a logger of its own, whose source is the class that asked.
    LoggerInject& BindLoggerFactory();
    LoggerInject& BindReleaseFilter(LogLevel releaseFilterLogLevel = LogLevel::Info);
    LoggerInject& BindReleaseFilter(std::shared_ptr<ILoggerFilter> filter) { return BindFilter(std::move(filter)); }
    template <class T>
    LoggerInject& BindReleaseFilter() {
        return BindFilter<T>();
    }
    LoggerInject& BindFilter(std::shared_ptr<ILoggerFilter> filter);
    template <class T>
    LoggerInject& BindFilter() {
        Container.Bind<ILoggerFilter>().To<T>();
        return *this;
    }
    LoggerInject& BindEngineLogTarget();
    /// Binds the loggers, and has the container hand its targets and filters to the kernel before anything else starts.
    LoggerInject& InitLogger();
};

namespace LoggingInjectExtension {
inline LoggerInject DiLogger(InjectionContainer& container) { return LoggerInject(container); }
}  // namespace LoggingInjectExtension

class StaticSystemInstaller final : public IInitializable {
public:
    void Construct(LoggerTargets loggerTargets, LoggerFilters loggerFilters);
    void Initialize() override;

private:
    LoggerTargets loggerTargets_;
    LoggerFilters loggerFilters_;
};

/// Installs logging with a least level taken from a settings asset. It binds no target.
class LoggerScriptableInstaller final : public SettingsAsset, public IInstaller {
public:
    LogLevel ReleaseFilterLogLevel = LogLevel::Info;

    static void Describe(Type<LoggerScriptableInstaller>& type);
    void InstallBindings(InjectionContainer& container) override;
};

}  // namespace Zelk::ToolKit
