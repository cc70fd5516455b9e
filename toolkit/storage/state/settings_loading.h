#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "toolkit/core/configuration/settings.h"

namespace Zelk::ToolKit::SettingsLoading {

/// The settings asset of that name, or its defaults if it is missing or cannot be read.
template <std::derived_from<SettingsAsset> T>
std::shared_ptr<T> LoadOrDefaults(std::string_view subPath, std::string_view assetName) {
    try {
        return EngineHelper::CreateFromResources<T>(subPath, assetName);
    } catch (const std::exception& error) {
        Log::Warning(std::string(subPath) + std::string(assetName) +
                     " cannot be loaded, so its defaults hold: " + error.what());
        return CreateSettings<T>();
    }
}

}  // namespace Zelk::ToolKit::SettingsLoading
