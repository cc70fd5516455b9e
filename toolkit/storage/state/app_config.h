#pragma once

#include <array>
#include <string>

#include "engine/base/math/color.h"
#include "engine/base/reflection.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit {

/// The toolkit's fixed names and addresses.
namespace AppConfig {

inline constexpr const char* ToolKitEnginePrefsPrefix = "vexa_";
inline constexpr const char* UIContainerName = "UIContainer";
/// Of objects that are made automatically, and of those that are copied from the resources.
inline constexpr const char* AutoObjectPrefix = "_auto_";
inline constexpr const char* AutoFvtObjectPrefix = "_fvtAuto_";

/// The variant of a localised asset that serves every language.
inline constexpr const char* UniLanguage = "uni";
inline constexpr const char* UniLanguageAssetSuffix = "_uni";
inline constexpr const char* AlphaTextureSuffix = "_Alpha";
inline constexpr std::array AlphaTextureShaderProperties = {"_MainTex_Alpha", "_AlphaMap"};
inline constexpr const char* MeshAssetSuffix = "_mesh";
inline constexpr const char* PortraitOrientationAssetSuffix = "_P";

/// Folders of the object store.
inline constexpr const char* AppConfigContainer = "app-config";
inline constexpr const char* AppCommunicationContainer = "app-communication";
inline constexpr const char* AppFilesContainer = "app-files";
inline constexpr const char* BuildModeContainer = "release";

/// Where the store is unless remote values say otherwise. These come from the settings of the services; the address
/// and the container end with "/".
std::string OVHStorageUrl();
std::string OVHContainer();
std::string OVHStorageAccount();
/// No token ships with the app.
inline constexpr const char* OvhStorageToken = "";

/// In seconds.
inline constexpr float TimeWaitRunServices = 1;
inline constexpr float TimeWaitFinishing = 0.2f;

inline constexpr const char* BundleVersionPattern = R"(^([\d\.]+)$)";
inline constexpr const char* DefaultProductName = "dummy";
inline constexpr const char* DefaultBundleIdPrefix = "com.pimlow";
inline constexpr const char* CustomUrlAppPrefix = "id";
inline constexpr const char* UtcDateTimeFormat = "yyyy.MM.dd HH:mm:ss.fff";

AnalyticsKey SupportEmailKey();
AnalyticsKey HomeUrlKey();
AnalyticsKey PrivacyPolicyUrlKey();

/// The remote value, or if that is empty the built-in one.
std::string SupportEmail();
std::string HomeUrl();
std::string PrivacyPolicyUrl();

/// The legal name behind a brand; empty for an unknown one.
std::string GetCompanyName(TolvaneAppBrand brand = TolvaneAppBrand::ZELKACAD);

}  // namespace AppConfig

/// A fade of the whole screen.
struct FadingParams {
    /// In seconds.
    float duration = 0.5f;
    TolvaneAppFadingMode mode = TolvaneAppFadingMode::OutContinued;
    Color color = Color::White();
    /// Whether the fader sets the view mode's `FadingView` while it fades.
    bool isAutoSetUIViewMode = true;

    static void Describe(Type<FadingParams>& type);

    FadingParams ShallowCopy() const { return *this; }
    /// The colour stays.
    void SetDefaultValues() { *this = {.color = color}; }
};

/// The dimmed screen behind a modal view.
struct BackScreenParams {
    Color color{0, 0, 0, 0.67f};

    static void Describe(Type<BackScreenParams>& type);

    BackScreenParams ShallowCopy() const { return *this; }
    void SetDefaultValues() { *this = {}; }
};

}  // namespace Zelk::ToolKit
