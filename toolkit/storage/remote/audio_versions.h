#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/reflection.h"
#include "engine/base/text/version.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::StorageServices {

/// The versions file: which version of each audio bundle serves which version of the app. Its checks give the first
/// fault as a message, or the empty text.
struct AudioVersions_r1 {
    struct BundleVersions {
        std::string Name;
        int Version = 0;

        static void Describe(Type<BundleVersions>& type);
    };

    struct AppBundleVersion {
        std::string AppVersion;
        std::vector<AudioVersions_r1::BundleVersions> BundleVersions;

        static void Describe(Type<AppBundleVersion>& type);

        /// None if it cannot be read.
        std::optional<Version> GetAppVersion() const { return Version::Parse(AppVersion); }
        bool hasCopy(std::string_view name, std::size_t start_index) const;
        std::string CheckBundleNames() const;
        static std::string checkChars(const std::string& str);
    };

    /// A higher one replaces a lower one.
    int VersionOfFile = 0;
    std::vector<AppBundleVersion> VersionsInfo;

    static void Describe(Type<AudioVersions_r1>& type);

    bool isEmpty() const { return VersionsInfo.empty(); }
    bool hasVersionCopy(const Version& version, std::size_t start_index) const;
    std::string CheckAppVersions() const;
    std::string ErrorCheck() const;
};

/// The settings asset with the built-in versions file.
class AudioVersionsEditor final : public SettingsAsset {
public:
    static constexpr const char* appConfigFolderPath = "toolkit/storage/content/Settings/";
    static constexpr const char* assetName = "AudioBundleSettings";
    static constexpr const char* subPath = "Settings/";

    /// For editors; it is not stored.
    std::string ErrorMessage;
    AudioVersions_r1 audioVersions;

    static void Describe(Type<AudioVersionsEditor>& type);

    /// Loaded once. Without the asset it is empty.
    static AudioVersionsEditor& instance();
    static std::string assetFullName();

    bool isError() const { return !ErrorMessage.empty(); }
    const AudioVersions_r1& GetVersionConfig() const { return audioVersions; }
};

}  // namespace Zelk::ToolKit::StorageServices
