#pragma once

// The remote configuration of the older shell: which configuration serves the running app version, where it lies in
// the object store, and the configuration itself, a list of downloadable bundles. Nothing here runs until a host calls
// `ShellManager::Init`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/text/version.h"
#include "toolkit/storage/remote/bundle_info.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::ToolKit::Shell {

using StorageServices::BundleInfo;
using StorageServices::BundleVersion;

/// A configuration: its version and one record for each bundle. Its file is "config.json".
struct BundleVersions {
    int VersionOfFile = 0;
    /// None when the file names no list.
    std::optional<std::vector<BundleVersion>> VersionsInfo;

    static void Describe(Type<BundleVersions>& type);

    bool isEmpty() const { return !VersionsInfo.has_value(); }
    /// The first record equal to it; none for an empty name.
    const BundleVersion* Find(const BundleInfo& bundleInfo) const;
    bool Contain(const BundleInfo& bundleInfo) const;
    /// The record of the same name takes the flagged fields of the new one; a new name is appended.
    void AddOrUpdate(const BundleVersion& newBundleVersion, bool rewriteSubpath, bool rewriteCRC, bool rewriteHash);

    /// The first thing wrong, or "".
    std::string ErrorCheck() const;
    std::string CheckBundleNames() const;
    std::string CheckBundleSubpath() const;
    std::string CheckHash() const;
    std::string CheckCRC() const;
    /// What a configuration from outside must pass before its names and sub-paths become paths.
    std::string CheckNamesAndPaths() const;
};

/// Chooses the configuration for the running app from the version table that remote values give.
class RemoteSettingsManager {
public:
    /// An app version and the configuration that serves it and those after it.
    struct ConfigVersion {
        std::optional<Version> appVersion;
        int configVersion = 0;

        std::string ToLogStr() const;
        bool operator==(const ConfigVersion&) const = default;
    };

    /// The preference under which the table is kept, and the remote value's key.
    static constexpr const char* SETTINGS_KEY = "SHELLCONFIG";

    /// Reads the kept table, then the remote one, now and whenever remote values arrive.
    static void Init();

    static std::optional<Version> GetCompatibleAppVersion() { return compatibleVersion().appVersion; }
    /// Major, minor and build; empty while no version serves.
    static std::string GetCompatibleAppVersionString();
    static int GetConfigVersion() { return compatibleVersion().configVersion; }
    static int GetCompatibleConfigVersion() { return compatibleVersion().configVersion; }
    static const std::string& laseConfigVersionsString();

    /// "1.0.0 3;1.2.0 5": in rising order of app version; the last entry not above the running app's wins.
    static void ParseVersions(std::string_view versions);

private:
    static ConfigVersion& compatibleVersion();
    static void ReadSavedData();
    static void UpdateInfo();
};

/// Turns the compatible version into object-store paths.
class PathUtil {
public:
    static constexpr const char* filename = "config.json";
    static constexpr const char* BuildMode = "release";

    /// "shell/STORE/TAG/1.2.0/release/config.json"; none while no version serves.
    static std::optional<std::string> GetConfigPath();
    /// None for a record without a name, and while no version serves.
    static std::optional<std::string> GetBundlePath(const BundleInfo* bundleInfo);

private:
    static const std::string& basePath();
    static std::optional<std::string> appPath();
};

/// Loads the configuration of the compatible version, keeps it in the preferences and announces it.
class ConfigManager {
public:
    enum class Status { none = 0, ready = 2, updating = 3 };

    static constexpr const char* PREFSCONFIGKEY = "SCM_CONFIG";
    static constexpr const char* PREFSAPPVERSIONKEY = "SCM_APPVERSION";
    /// Seconds before a new attempt.
    static constexpr float kRetryAfterFailure = 2;
    static constexpr float kRetryAfterBadFile = 4;

    /// Once: from the kept copy if it serves, else from the store.
    static void Init();
    /// Loads again when the configuration no longer matches the compatible version.
    static void Update();
    /// Starts `Init` if there is none yet.
    static std::shared_ptr<const BundleVersions> bundleVersions();
    static const std::string& configAppVersion();
    static Status ConfigStatus();

    /// Never raised.
    static Event<>& OnStartUpdating();
    /// Whenever a configuration becomes current.
    static Event<const BundleVersions&>& OnUpdated();

    /// For a host that starts afresh, and for tests.
    static void Reset();

private:
    static void LoadConfigFile();
    static void OnConfigFileLoaded(const StorageServices::RestResponse<>& response);
    static void RunLoadingWithDelay(float delay);
    static void Take(std::shared_ptr<const BundleVersions> versions, std::string appVersion);
};

}  // namespace Zelk::ToolKit::Shell
