#include "toolkit/storage/apps/remote_json_config.h"

#include "engine/base/log.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit {

std::string RemoteJsonConfigBase::FormatIterationLocalPrefsKey() const {
    return VexaAnalyticsKey(LocalPrefsTopic(), "formatIteration", StoreDependent()).ToString();
}

bool RemoteJsonConfigBase::CanUseCache() const {
    return LocalPrefs::GetInt(FormatIterationLocalPrefsKey(), 0) == FormatIteration();
}

void RemoteJsonConfigBase::Refuse(std::string_view source, std::string_view why) {
    ::Engine::Log::Warning("The list " + std::string(source) + " is not used: " + std::string(why));
}

bool RemoteJsonConfigBase::TryReading(const std::function<void()>& read) { return Attempt(read); }

bool RemoteJsonConfigBase::SaveToFile(const std::filesystem::path& path) {
    return Attempt([&] {
        const bool couldUseCache = CanUseCache();
        WriteFile(path, fileContent_.empty() ? ToJson() : fileContent_);
        // A cache counts only once it was written in the present format.
        if (!couldUseCache) {
            LocalPrefs::SetInt(FormatIterationLocalPrefsKey(), FormatIteration());
            LocalPrefs::SaveInBackground();
        }
        fileContent_.clear();
    });
}

}  // namespace Zelk::ToolKit
