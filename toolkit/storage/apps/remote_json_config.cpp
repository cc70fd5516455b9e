/*
 * Holds the parts of a cached JSON document that do not depend on its record type: whether the
 * cache may be read, how it is written, and how failures become single log lines. A preference
 * stores the format number of the last successful save, which CanUseCache compares with the
 * present one.
 */
#include "toolkit/storage/apps/remote_json_config.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/log.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit {

std::string RemoteJsonConfigBase::FormatIterationLocalPrefsKey() const {
    return VexaAnalyticsKey(LocalPrefsTopic(), "formatIteration", StoreDependent()).ToString();
}

bool RemoteJsonConfigBase::CanUseCache() const {
    // A preference that was never written reads as 0, so a nonzero format number rejects a cache
    // that no save has vouched for.
    return LocalPrefs::GetInt(FormatIterationLocalPrefsKey(), 0) == FormatIteration();
}

void RemoteJsonConfigBase::Refuse(std::string_view source, std::string_view why) {
    ::Engine::Log::Warning("The list " + std::string(source) + " is not used: " + std::string(why));
}

void RemoteJsonConfigBase::TellCannotProcess(std::string_view url, std::string_view source, std::string_view why,
                                             const std::function<bool(const std::string& line)>& write) {
    std::string line = "received server response. Can not process file content. Url: " + std::string(url);
    if (!source.empty() && source != url) line += " (" + std::string(source) + ")";
    if (!why.empty()) line += ": " + std::string(why);
    if (!write(line)) ::Engine::Log::Warning(line);
}

void RemoteJsonConfigBase::TellServerError(const StorageServices::Response& response,
                                           const std::function<void(const std::string& line)>& write) {
    if (response.Cut) return;
    write("received server response with error. " + response.ErrorMessage + ". Url: " + response.Url);
}

namespace {

void WriteWholeNumbersPlainly(Json& json) {
    // Below 2^53 every whole double is exact, and so is its integer.
    constexpr double kExact = 9007199254740992.0;
    if (json.IsNumber() && !json.IsInteger()) {
        const double value = json.AsDouble();
        // 3.0 becomes 3, while 0.5 stays. Infinity fails the bound and NaN fails the comparison,
        // so neither reaches the cast.
        if (std::trunc(value) == value && std::abs(value) < kExact) json = Json(static_cast<std::int64_t>(value));
    } else if (json.IsArray()) {
        for (Json& item : json.Items()) WriteWholeNumbersPlainly(item);
    } else if (json.IsObject()) {
        for (auto& [name, member] : json.Members()) WriteWholeNumbersPlainly(member);
    }
}

}  // namespace

std::string RemoteJsonConfigBase::KeptText(Json json) {
    WriteWholeNumbersPlainly(json);
    return json.ToString();
}

std::string RemoteJsonConfigBase::TryReading(const std::function<void()>& read) {
    try {
        read();
        return {};
    } catch (const std::exception& error) {
        std::string why = error.what();
        std::ranges::replace(why, '\n', ' ');
        // An empty result means success to the caller, so an exception without a message needs
        // some text.
        return why.empty() ? "it does not read" : why;
    }
}

bool RemoteJsonConfigBase::SaveToFile(const std::filesystem::path& path) {
    // A failure is told in one line that names the file and says why, rather than in a banner of several lines: that
    // of the save, which says why it could not be written, or this one.
    try {
        // With 1 stored and 2 current, the cache is unusable until the write below succeeds and 2
        // is stored. A failed write leaves the 1.
        const bool couldUseCache = CanUseCache();
        if (!Files::Save(path, fileContent_.empty() ? ToJson() : fileContent_)) return false;
        // A cache counts only once it was written in the present format.
        if (!couldUseCache) {
            LocalPrefs::SetInt(FormatIterationLocalPrefsKey(), FormatIteration());
            LocalPrefs::SaveInBackground();
        }
        // Dropped only after a successful write, so a failed save can be repeated with the
        // server's text. A later save writes the record's own JSON.
        fileContent_.clear();
        return true;
    } catch (const std::exception& error) {
        std::string why = error.what();
        std::ranges::replace(why, '\n', ' ');
        ::Engine::Log::Warning("The list " + path.string() + " is not kept: " + why);
        return false;
    }
}

}  // namespace Zelk::ToolKit
