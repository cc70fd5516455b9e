#include "toolkit/core/configuration/options.h"

namespace Zelk::ToolKit {

IConfigurationProvider* ConfigurationSource::ProviderOf(const AnalyticsKey& key) const {
    for (const auto& provider : *providers_) {
        if (provider->HasValue(key)) return provider.get();
    }
    return nullptr;
}

bool ConfigurationSource::ReadInto(const AnalyticsKey& key, const ValueType& type, void* value) {
    if (IConfigurationProvider* provider = ProviderOf(key)) return provider->ReadInto(key, type, value);
    throw KeyNotFoundError("Configuration key: " + key.ToString() + " not found from config providers");
}

}  // namespace Zelk::ToolKit
