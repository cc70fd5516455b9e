/*
 * Builds the settings from a JSON file in the profile, on top of the defaults in the struct. Load
 * opens a Section on the whole document and further ones on its inner objects; each Read
 * overwrites one setting if the file has a usable value for it. A Section also collects the names
 * it was asked for, and its destructor warns of the members that nobody asked for. ReadJsonObject,
 * which the remote configurations use as well, turns a missing or faulty file into none.
 */
#include "engine/services/local/settings.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/reflection.h"
#include "engine/services/local/profile_json.h"

namespace Engine::Services {
namespace {

constexpr const char* kFileName = "services.json";

/// Reads the members of one object of the file. One that is misspelt or of the wrong kind is reported and skipped.
class Section {
public:
    // The JSON is held by reference and must outlive the section, whose destructor still walks it.
    // The place is the prefix for messages, as in "services.json: device.safeArea.left".
    Section(const Json& json, std::string place) : json_(json), place_(std::move(place)) {}

    // The check has to wait until here, since the known names are complete only after the last
    // Read or Inner. For a temporary section that is the end of its whole chain of calls.
    ~Section() {
        if (!json_.IsObject()) return;
        for (const auto& [name, value] : json_.Members()) {
            if (!known_.contains(name)) Log::Warning(fmt::format("{}{}: there is no such setting", place_, name));
        }
    }

    template <class T>
    Section& Read(const std::string& name, T& setting) {
        // Noted before the lookup and the conversion, so a member of the wrong kind is not also
        // reported as unknown.
        known_.insert(name);
        const Json* json = json_.Find(name);
        if (!json) return *this;
        try {
            ReadContext context;
            context.source = place_ + name;
            // Converted into a separate value first, so that a failure halfway leaves the setting
            // with its default.
            T value{};
            ReadValue(value, *json, context);
            setting = std::move(value);
        } catch (const FormatError& error) {
            Log::Warning(error.what());
        }
        return *this;
    }

    Section Inner(const std::string& name) {
        // The outer section only needs to know the name; the inner one checks its own members. It
        // is constructed directly in its destination, not copied, so its warnings appear once.
        known_.insert(name);
        return {json_[name], place_ + name + "."};
    }

private:
    const Json& json_;
    std::string place_;
    std::set<std::string> known_;
};

void ReadDevice(Section section, LocalSettings::DeviceSettings& device) {
    section.Read("locales", device.locales)
        .Read("dpi", device.dpi)
        .Read("tv", device.tv)
        .Read("debugBuild", device.debugBuild)
        .Read("advertisingId", device.advertisingId)
        .Read("trackingAllowed", device.trackingAllowed);
    section.Inner("safeArea")
        .Read("left", device.safeArea.left)
        .Read("right", device.safeArea.right)
        .Read("top", device.safeArea.top)
        .Read("bottom", device.safeArea.bottom);
}

void ReadApps(Section section, LocalSettings::AppsSettings& apps) {
    section.Read("installed", apps.installed)
        .Read("openLinks", apps.openLinks)
        .Read("storefrontCountry", apps.storefrontCountry)
        .Read("storefrontCurrency", apps.storefrontCurrency)
        .Read("infoShareFolder", apps.infoShareFolder);
    section.Inner("referrer")
        .Read("failReason", apps.referrer.failReason)
        .Read("link", apps.referrer.link)
        .Read("clickTime", apps.referrer.clickTime)
        .Read("installTime", apps.referrer.installTime);
}

LocalSettings Load() {
    LocalSettings settings;
    // The document is declared before the root section and so is destroyed after it, as the
    // section's reference requires. Without a usable file the defaults remain.
    const Json json = ReadJsonObject(Files::ProfileFolder() / kFileName).value_or(Json());
    Section root(json, fmt::format("{}: ", kFileName));
    root.Read("network", settings.network).Read("cloudStatus", settings.cloudStatus);
    ReadDevice(root.Inner("device"), settings.device);
    ReadApps(root.Inner("apps"), settings.apps);
    root.Inner("ads")
        .Read("adapterReady", settings.ads.adapterReady)
        .Read("fill", settings.ads.fill)
        .Read("closeAfterSeconds", settings.ads.closeAfterSeconds);
    root.Inner("objectStore")
        .Read("baseUrl", settings.objectStore.baseUrl)
        .Read("account", settings.objectStore.account)
        .Read("container", settings.objectStore.container)
        .Read("folder", settings.objectStore.folder);
    return settings;
}

}  // namespace

// None stands for an absent file and a faulty one alike, so a caller that must tell them apart
// looks for the file first, as the cloud fetch does.
std::optional<Json> ReadJsonObject(const std::filesystem::path& file) {
    const std::optional<std::string> text = Files::ReadText(file);
    if (!text) return std::nullopt;
    try {
        Json json = Json::Parse(*text, file.string());
        if (json.IsObject()) return json;
        Log::Warning(fmt::format("{}: expected an object, not {}", file.string(), json.KindName()));
    } catch (const FormatError& error) {
        Log::Warning(error.what());
    }
    return std::nullopt;
}

LocalSettings& LocalSettings::Current() {
    // Load runs once, during the first call, and must not call Current itself, since entering a
    // static's initialization again is undefined. Later edits of the file have no effect on a
    // running app, while changes through the returned reference do.
    static Immortal<LocalSettings> settings(Load());
    return *settings;
}

}  // namespace Engine::Services
