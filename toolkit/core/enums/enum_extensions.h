#pragma once

#include <string>
#include <string_view>

#include "engine/base/enums.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit::EnumExtensions {

/// The language code of assets that belong to no language.
inline constexpr const char* LangCodeToUniAssets = "uni";

/// What the typed forms below rest on.
std::int64_t ConvertToEnum(const EnumInfo& info, std::string_view text);
std::int64_t ConvertToEnum(const EnumInfo& info, std::string_view text, std::int64_t fallback);

/// Empty for a number without a name.
template <class E>
std::string ConvertToString(E value) {
    return IsEnumDefined(value) ? EnumName(value) : "";
}

/// Reads a name, in its exact case, or a number. Anything else throws `ArgumentError`.
template <class E>
E ConvertToEnum(std::string_view text) {
    return static_cast<E>(ConvertToEnum(EnumInfoOf<E>(), text));
}

/// An empty text gives the fallback; an unknown one is logged and gives it too.
template <class E>
E ConvertToEnum(std::string_view text, E fallback) {
    return static_cast<E>(ConvertToEnum(EnumInfoOf<E>(), text, static_cast<std::int64_t>(fallback)));
}

/// Turns `std` into the store of this build.
constexpr TolvaneAppStore AutoDetect(TolvaneAppStore store) {
    return store == TolvaneAppStore::std ? TolvaneAppStore::google : store;
}

/// The platform that the app runs on, asked for once.
TolvaneAppPlatform Platform();
/// From the device's name for its platform.
TolvaneAppPlatform ToTolvaneAppPlatform(std::string_view runtimePlatform);

/// "pt-BR"; no language counts as "en".
std::string ToBCP47Tag(TolvaneAppUILang language);
/// "pt_BR".
std::string ToXCodeLocalIdentifier(TolvaneAppUILang language);
TolvaneAppUILang ConvertBCP47TagToTolvaneAppLanguage(std::string_view tag,
                                                     TolvaneAppUILang defaultLanguage = TolvaneAppUILang::none);
/// The language's name, "ptBR"; no language gives `LangCodeToUniAssets`.
std::string ToISO639_1(TolvaneAppUILang language);
/// From the device's English name for its language.
TolvaneAppUILang ToTolvaneAppUILang(std::string_view systemLanguage);

}  // namespace Zelk::ToolKit::EnumExtensions
