#include "toolkit/core/logging/logger_inject.h"

namespace Zelk::ToolKit {
namespace {

constexpr int kInstallerExecutionOrder = -20;

}  // namespace

LoggerInject& LoggerInject::BindLoggerFactory() {
    const auto make = [](const InjectContext& context) {
        return std::make_shared<LogSystem>(context.objectType ? *context.objectType : typeid(InjectionContainer));
    };
    Container.Bind<ILog>().FromMethod(make).AsTransient();
    return *this;
}

LoggerInject& LoggerInject::BindReleaseFilter(LogLevel releaseFilterLogLevel) {
    return BindFilter(
        std::make_shared<FuncFilter>([=](LogLevel level, const auto&...) { return level >= releaseFilterLogLevel; }));
}

LoggerInject& LoggerInject::BindFilter(std::shared_ptr<ILoggerFilter> filter) {
    Container.Bind<ILoggerFilter>().FromInstance(std::move(filter));
    return *this;
}

LoggerInject& LoggerInject::BindEngineLogTarget() {
    Container.Bind<ILoggerTarget>().To<EngineLogTarget>();
    return *this;
}

LoggerInject& LoggerInject::InitLogger() {
    BindLoggerFactory();
    Container.Bind<StaticSystemInstaller, IInitializable>()
        .To<StaticSystemInstaller, AllBound<ILoggerTarget>, AllBound<ILoggerFilter>>()
        .WithExecutionOrder(kInstallerExecutionOrder);
    return *this;
}

void StaticSystemInstaller::Construct(LoggerTargets loggerTargets, LoggerFilters loggerFilters) {
    loggerTargets_ = std::move(loggerTargets);
    loggerFilters_ = std::move(loggerFilters);
}

void StaticSystemInstaller::Initialize() {
    LoggerKernel::RegisterTargets(loggerTargets_);
    LoggerKernel::RegisterFilters(loggerFilters_);
}

void LoggerScriptableInstaller::Describe(Type<LoggerScriptableInstaller>& type) {
    type.Field("ReleaseFilterLogLevel", &LoggerScriptableInstaller::ReleaseFilterLogLevel);
}

void LoggerScriptableInstaller::InstallBindings(InjectionContainer& container) {
    LoggingInjectExtension::DiLogger(container).BindReleaseFilter(ReleaseFilterLogLevel).InitLogger();
}

}  // namespace Zelk::ToolKit
