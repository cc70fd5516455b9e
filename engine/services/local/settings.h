#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/services/cloud.h"
#include "engine/services/device.h"
#include "engine/services/other_apps.h"

namespace Engine::Services {

/// How the local stand-ins behave: `services.json` in the profile, which docs/services.md describes.
struct LocalSettings {
    struct DeviceSettings {
        /// Those of the environment if empty.
        std::vector<std::string> locales;
        float dpi = 160;
        bool tv = false;
        bool debugBuild = false;
        SafeInsets safeArea;
        /// Empty for a system that has none.
        std::string advertisingId;
        bool trackingAllowed = false;
    };
    struct AppsSettings {
        std::vector<std::string> installed;
        /// Hands links to the desktop instead of only recording them.
        bool openLinks = false;
        InstallReferrer referrer;
        std::string storefrontCountry;
        std::string storefrontCurrency;
        /// The folder that the info-share channel uses, below the profile unless it is absolute.
        std::string infoShareFolder = "info-share";
    };
    struct AdSettings {
        bool adapterReady = true;
        /// Whether a request finds an ad.
        bool fill = true;
        /// A full-screen ad closes by itself after so long; 0 leaves it to the user.
        float closeAfterSeconds = 0;
    };
    struct StoreSettings {
        std::string baseUrl = "https://storage.pimlow.invalid/v1/";
        std::string account = "00000000000000000000000000000000";
        std::string container = "apps";
        /// If set, the container is this folder, below the profile unless it is absolute.
        std::string folder;
    };

    /// Whether the app may open connections.
    bool network = false;
    DependencyStatus cloudStatus = DependencyStatus::Available;
    DeviceSettings device;
    AppsSettings apps;
    AdSettings ads;
    StoreSettings objectStore;

    /// Read on first use. The stand-ins look here every time, so a change holds at once.
    static LocalSettings& Current();
};

/// The files of remote values in the profile, which each fetch reads.
enum class RemoteFile { Cloud, Settings };
/// Writes one value to such a file; a JSON null removes it.
void PutRemoteValue(std::string_view key, const Json& value, RemoteFile file = RemoteFile::Cloud);

}  // namespace Engine::Services
