#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/core/assets/bundle_name.h"

namespace Zelk::Quorvane {

/// Assets of one bundle that a scene needs.
struct AssetRequest {
    BundleId bundleName;
    /// Empty for the whole bundle.
    std::vector<std::string> keys;

    AssetRequest(BundleId bundle, std::vector<std::string> keys) : bundleName(bundle), keys(std::move(keys)) {}
    AssetRequest(BundleId bundle, std::initializer_list<std::string> keys) : bundleName(bundle), keys(keys) {}
    /// Without a key it asks for the whole bundle.
    explicit AssetRequest(BundleId bundle, std::string key = {}) : bundleName(bundle) {
        if (!key.empty()) keys.push_back(std::move(key));
    }

    bool operator==(const AssetRequest&) const = default;
};

/// Says what a scene will read from the asset cache. The list never changes once it has been read, so that leaving the
/// scene releases just what was cached for it.
class IAssetRequestProvider {
public:
    virtual ~IAssetRequestProvider() = default;
    virtual const std::vector<AssetRequest>& Requests() = 0;
};

}  // namespace Zelk::Quorvane
