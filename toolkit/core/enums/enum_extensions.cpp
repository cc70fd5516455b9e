#include "toolkit/core/enums/enum_extensions.h"

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/services/device.h"

namespace Zelk::ToolKit::EnumExtensions {
namespace {

using enum TolvaneAppUILang;

constexpr std::string_view kSimplifiedChineseTag = "zh-CN";
constexpr std::size_t kLanguageCodeLength = 2;

constexpr std::pair<std::string_view, TolvaneAppUILang> kSystemLanguages[] = {
    {"Arabic", ar},    {"Belarusian", ru}, {"Chinese", zh}, {"ChineseSimplified", zh}, {"ChineseTraditional", zhTW},
    {"English", en},   {"French", fr},     {"German", de},  {"Italian", it},           {"Japanese", ja},
    {"Korean", ko},    {"Portuguese", pt}, {"Russian", ru}, {"Spanish", es},           {"Turkish", tr},
    {"Ukrainian", uk},
};

}  // namespace

std::int64_t ConvertToEnum(const EnumInfo& info, std::string_view text) {
    if (const auto value = info.Parse(text)) return *value;
    throw ArgumentError(Text::Format("Requested value '{0}' was not found.", text));
}

std::int64_t ConvertToEnum(const EnumInfo& info, std::string_view text, std::int64_t fallback) {
    if (text.empty()) return fallback;
    try {
        return ConvertToEnum(info, text);
    } catch (const ArgumentError& error) {
        Log::Info(Text::Format("Can not convert '{0}' to {1} Message:{2}", text, info.fullName, error.what()));
        return fallback;
    }
}

TolvaneAppPlatform Platform() {
    static const TolvaneAppPlatform runtimePlatform = ToTolvaneAppPlatform(Services::Device().App().platform);
    return runtimePlatform;
}

TolvaneAppPlatform ToTolvaneAppPlatform(std::string_view runtimePlatform) {
    return ParseEnum<TolvaneAppPlatform>(runtimePlatform, true).value_or(TolvaneAppPlatform::engineeditor);
}

std::string ToBCP47Tag(TolvaneAppUILang language) {
    if (language == zh) return std::string(kSimplifiedChineseTag);
    std::string tag = ConvertToString(language == none ? en : language);
    if (tag.size() > kLanguageCodeLength) tag.insert(kLanguageCodeLength, "-");
    return tag;
}

std::string ToXCodeLocalIdentifier(TolvaneAppUILang language) { return Text::Replace(ToBCP47Tag(language), "-", "_"); }

TolvaneAppUILang ConvertBCP47TagToTolvaneAppLanguage(std::string_view tag, TolvaneAppUILang defaultLanguage) {
    return tag == kSimplifiedChineseTag ? zh : ConvertToEnum(Text::Replace(tag, "-", ""), defaultLanguage);
}

std::string ToISO639_1(TolvaneAppUILang language) {
    return language == none ? LangCodeToUniAssets : ConvertToString(language);
}

TolvaneAppUILang ToTolvaneAppUILang(std::string_view systemLanguage) {
    for (const auto& [name, language] : kSystemLanguages) {
        if (name == systemLanguage) return language;
    }
    return none;
}

}  // namespace Zelk::ToolKit::EnumExtensions
