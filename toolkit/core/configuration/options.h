#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/injection/container.h"
#include "engine/base/reflection.h"
#include "toolkit/core/analytics/analytics_key.h"

namespace Zelk::ToolKit {

/// Typed settings by key.
class IConfiguration {
public:
    virtual ~IConfiguration() = default;
    virtual bool HasValue(const AnalyticsKey& key) = 0;
    /// Fills `value`, which is of that type. Gives false if what is stored does not read as one.
    virtual bool ReadInto(const AnalyticsKey& key, const ValueType& type, void* value) = 0;

    /// None if what is stored does not read as a `T`.
    template <class T>
    std::optional<T> GetValue(const AnalyticsKey& key) {
        T value{};
        if (!ReadInto(key, ValueTypeOf<T>(), &value)) return std::nullopt;
        return value;
    }
};

/// One place that settings come from.
class IConfigurationProvider : public IConfiguration {};
/// What options read from.
class IConfigurationSource : public IConfiguration {};

/// Asks its providers in order. Reading a key that none of them has throws `KeyNotFoundError`.
class ConfigurationSource final : public IConfigurationSource {
public:
    using Providers = std::vector<std::shared_ptr<IConfigurationProvider>>;

    explicit ConfigurationSource(Providers providers) : providers_(std::make_shared<Providers>(std::move(providers))) {}
    /// Shares the list, so that providers added to it later are asked too.
    explicit ConfigurationSource(std::shared_ptr<const Providers> providers) : providers_(std::move(providers)) {}

    bool HasValue(const AnalyticsKey& key) override { return ProviderOf(key) != nullptr; }
    bool ReadInto(const AnalyticsKey& key, const ValueType& type, void* value) override;

private:
    IConfigurationProvider* ProviderOf(const AnalyticsKey& key) const;

    std::shared_ptr<const Providers> providers_;
};

template <class T>
class IOptions {
public:
    virtual ~IOptions() = default;
    /// None if what is stored does not read as a `T`.
    virtual std::optional<T> Value() = 0;
};

/// One setting, read anew at every access so that remote changes show.
template <class T>
class Options final : public IOptions<T> {
public:
    Options(std::shared_ptr<IConfigurationSource> configurationSource, AnalyticsKey analyticsKey,
            std::optional<T> defaultValue = std::nullopt)
        : configurationSource_(std::move(configurationSource)),
          analyticsKey_(std::move(analyticsKey)),
          defaultValue_(std::move(defaultValue)) {}

    std::optional<T> Value() override {
        if (defaultValue_ && !configurationSource_->HasValue(analyticsKey_)) return defaultValue_;
        return configurationSource_->GetValue<T>(analyticsKey_);
    }

private:
    std::shared_ptr<IConfigurationSource> configurationSource_;
    AnalyticsKey analyticsKey_;
    std::optional<T> defaultValue_;
};

namespace InjectExtensions {

/// Binds `IOptions<T>` over the container's `IConfigurationSource`.
template <class T>
void Configure(InjectionContainer& container, AnalyticsKey key, T defaultValue) {
    container.Bind<IOptions<T>>().FromMethod([key, defaultValue](const InjectContext& context) {
        return std::make_shared<Options<T>>(context.container.Resolve<IConfigurationSource>(), key, defaultValue);
    });
}

}  // namespace InjectExtensions
}  // namespace Zelk::ToolKit
