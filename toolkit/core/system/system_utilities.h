#pragma once

// What only the platform can tell about the device and the app.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit {

namespace SystemUtilitiesProxy {

/// In bytes, where the profile lies.
std::int64_t FreeDiskSpace();
bool AppIsInstalled(std::string_view urlApp);
/// An app that cannot be opened is logged.
void OpenApp(std::string_view urlApp);

/// These four are asked for once.
int ApiLevel();
/// The diagonal in inches.
float ScreenSize();
float Dpi();
bool IsTV();

/// The user's favourite among the supported languages, or a regional sibling of it; else the default.
TolvaneAppUILang GetPreferredAppLanguage(const std::vector<TolvaneAppUILang>& supportedLanguages,
                                         TolvaneAppUILang defaultLanguage);

}  // namespace SystemUtilitiesProxy

namespace BundleInfoBindings {

std::string BundleIdentifier();
std::string BundleVersion();
std::string BundleDisplayName();
/// The name and the version.
std::string BundleProductName();

}  // namespace BundleInfoBindings

namespace AppVersionPlugin {
inline std::string GetAppVersion() { return BundleInfoBindings::BundleVersion(); }
}  // namespace AppVersionPlugin

}  // namespace Zelk::ToolKit
