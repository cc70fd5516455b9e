/*
 * Describes this desktop machine to the app in the terms of a phone. Hardware facts come from SDL
 * and the system, while traits such as the resolution, the safe area and the advertising id come
 * from the settings. Languages come from the settings if any are listed there, else from the
 * environment. The installation's identifier is kept in a file of the profile and remembered after
 * its first use.
 */
#include "engine/services/device.h"

#include <SDL.h>
#include <fmt/format.h>
#include <sys/utsname.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/guid.h"
#include "engine/scene/frame.h"
#include "engine/services/completions.h"
#include "engine/services/local/settings.h"

namespace Engine::Services {
namespace {

/// That of a system on which every feature that the app asks about exists.
constexpr int kApiLevel = 30;

// Chinese is missing here because SystemLanguage tells its two scripts apart before it searches
// this table.
constexpr std::pair<std::string_view, std::string_view> kLanguageNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},   {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},      {"da", "Danish"},   {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},    {"et", "Estonian"}, {"eu", "Basque"},     {"fi", "Finnish"},    {"fr", "French"},
    {"he", "Hebrew"},     {"hi", "Hindi"},    {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"nb", "Norwegian"},  {"nl", "Dutch"},    {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sv", "Swedish"},    {"th", "Thai"},     {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

// Turns SDL's pairs of language and country into tags: "pt" and "BR" become "pt-BR", "zh" and "TW"
// become "zh-Hant-TW", and "zh" alone becomes "zh-Hans".
std::vector<std::string> LocalesOfTheEnvironment() {
    std::vector<std::string> tags;
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(), &SDL_free);
    // SDL may return null, and ends the list with an entry whose language is null. The whole list
    // is one allocation, freed once.
    for (const SDL_Locale* locale = locales.get(); locale && locale->language; ++locale) {
        std::string tag = locale->language;
        // These name the neutral locale of a system without a chosen language.
        if (tag == "C" || tag == "POSIX") continue;
        const std::string country = locale->country ? locale->country : "";
        if (tag == "zh") tag += country == "TW" || country == "HK" || country == "MO" ? "-Hant" : "-Hans";
        tags.push_back(country.empty() ? tag : tag + "-" + country);
    }
    // Keeps the promise that the list is never empty; SystemLanguage takes its first element
    // without asking.
    if (tags.empty()) tags.emplace_back("en-US");
    return tags;
}

class LocalDevice final : public IDevice {
public:
    AppIdentity App() const override {
        return {"com.pimlow.quorvane", "Quorvane", QUORVANE_VERSION, "android", "google"};
    }

    Hardware Machine() const override {
        // Zeroed first, so that the texts are empty if the call fails.
        utsname system{};
        ::uname(&system);
        return {.model = fmt::format("Desktop {}", system.machine),
                .operatingSystem = fmt::format("{} {}", system.sysname, system.release),
                .graphics = "OpenGL ES",
                .graphicsVersion = "3.0",
                .apiLevel = kApiLevel,
                .memoryMegabytes = SDL_GetSystemRAM(),
                .processorCount = SDL_GetCPUCount(),
                .processorType = system.machine};
    }

    bool IsDebugBuild() const override { return Settings().debugBuild; }
    bool IsTv() const override { return Settings().tv; }
    float Dpi() const override { return Settings().dpi; }
    SafeInsets SafeArea() const override { return Settings().safeArea; }

    std::int64_t FreeDiskSpace() const override {
        // The profile folder may not exist yet, and asking for the space of a missing path fails.
        // The loop climbs to the nearest folder that exists: if only /home exists of
        // /home/app/profile, it asks about /home. The path is made absolute so that the climb can
        // end at the root.
        std::filesystem::path folder = std::filesystem::absolute(Files::ProfileFolder());
        while (!Files::Exists(folder) && folder.has_relative_path()) folder = folder.parent_path();
        std::error_code failure;
        const std::filesystem::space_info space = std::filesystem::space(folder, failure);
        // `available` is what an ordinary process may use, which can be less than what is free. A
        // failure counts as no space.
        return failure ? 0 : static_cast<std::int64_t>(space.available);
    }

    bool AllowsConnections() const override { return LocalSettings::Current().network; }

    /// A store in a folder is all the network that the app needs.
    Reachability InternetReachability() const override {
        const LocalSettings& settings = LocalSettings::Current();
        return settings.network || !settings.objectStore.folder.empty() ? Reachability::ViaLocalNetwork
                                                                        : Reachability::NotReachable;
    }

    std::vector<std::string> Locales() const override {
        return Settings().locales.empty() ? LocalesOfTheEnvironment() : Settings().locales;
    }

    std::string SystemLanguage() const override {
        // Copied, because the list that it comes from is gone after this line.
        const std::string tag = Locales().front();
        // "pt-BR" is cut to "pt"; a tag without a hyphen is kept whole.
        const std::string language = tag.substr(0, tag.find('-'));
        if (language == "zh") {
            // Tags from the environment carry the script, so the plain "zh-TW" serves a list
            // written in the settings.
            return tag.starts_with("zh-Hant") || tag == "zh-TW" ? "ChineseTraditional" : "ChineseSimplified";
        }
        for (const auto& [code, name] : kLanguageNames) {
            if (code == language) return std::string(name);
        }
        return "Unknown";
    }

    // The file is read only while nothing is remembered. A text that does not parse as an
    // identifier is replaced, in memory at once and on disk in the background, so the caller need
    // not wait and later calls get the same answer.
    std::string UniqueIdentifier() override {
        const std::filesystem::path file = Files::ProfileFolder() / "installation-id";
        if (identifier_.empty()) identifier_ = Files::ReadText(file).value_or("");
        if (!Guid::Parse(identifier_)) {
            // Only a first start has no file; an emptied one is as damaged as one that holds something else.
            if (!identifier_.empty() || Files::Exists(file))
                Log::Warning(fmt::format("{} holds no identifier; a new one is made", file.string()));
            identifier_ = Guid::NewGuid().ToString("N");
            Files::SaveInBackground(file, identifier_);
        }
        return identifier_;
    }

    bool RequestAdvertisingId(Owner owner, std::function<void(const AdvertisingId&)> answer) override {
        if (Settings().advertisingId.empty()) return false;
        // The settings are read again when the answer is given. The error is left empty.
        Completions::Post(owner, [answer] { answer({Settings().advertisingId, Settings().trackingAllowed}); });
        return true;
    }

    void Exit() override { Application::Quit(); }

private:
    static const LocalSettings::DeviceSettings& Settings() { return LocalSettings::Current().device; }

    std::string identifier_;
};

}  // namespace

IDevice& Device() { return Detail::Current<IDevice, LocalDevice>(); }

}  // namespace Engine::Services
