/*
 * Finds out which bundle configuration suits the running app, fetches it and keeps it. A table
 * from the remote config, or its saved copy, is parsed into one compatible pair of app version and
 * configuration number. A change of that pair is saved and makes the configuration manager update,
 * which uses the saved configuration or loads the file from a folder named after the app version.
 * A configuration that passes the name and path checks becomes current and is announced by an
 * event. The state lives in two function statics without a lock.
 */
#include "toolkit/legacy/shell/shell_config.h"

#include <algorithm>

#include "engine/base/math/scalar.h"
#include "engine/base/serializer.h"
#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/legacy/shell/debug.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/apps/remote_json_config.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit::Shell {
namespace {

constexpr std::size_t kHashLength = 32;
/// A CRC at or below it is taken for a made-up one.
constexpr std::uint32_t kLowestCrc = 100000000;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

/// Three numbers, with a missing build as 0.
std::string ThreePart(const Version& version) {
    // The text serves both as a folder name and as the saved version that is compared later, so
    // both must come from here. Major 2, minor 5 and build -1 give "2.5.0".
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(Math::Max(version.build, 0));
}

// Gives nothing when the parser returns nothing, when a name or sub-path breaks the rules, or when
// parsing throws; the last two also fill the error. Hashes and CRCs are not looked at here, only
// in the full check.
std::optional<BundleVersions> ReadConfiguration(std::string_view text, std::string* error = nullptr) {
    try {
        std::optional<BundleVersions> read = RecordJson::FromJson<BundleVersions>(text);
        // Names and sub-paths become paths and cache keys, so a configuration that breaks their rules is refused.
        if (const std::string wrong = read ? read->CheckNamesAndPaths() : ""; !wrong.empty()) {
            if (error) *error = wrong;
            return std::nullopt;
        }
        return read;
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

struct ConfigState {
    Tracked owner;
    ConfigManager::Status status = ConfigManager::Status::none;
    Event<> onStartUpdating;
    Event<const BundleVersions&> onUpdated;
    // Shared and constant: a new configuration replaces the pointer, and whoever holds the former
    // one can go on reading it.
    std::shared_ptr<const BundleVersions> bundleVersions;
    // The app version the configuration was taken for, in three-part form. Together with the
    // number inside the file it tells whether the configuration is still the wanted one.
    std::string configAppVersion;
};

ConfigState& Config() {
    static ConfigState state;
    return state;
}

struct SettingsState {
    Tracked owner;
    // The table text behind the present pair; the same text arriving again is skipped without
    // parsing.
    std::string lastVersionsString;
    RemoteSettingsManager::ConfigVersion compatible;
    bool subscribed = false;
};

SettingsState& Settings() {
    static SettingsState state;
    return state;
}

}  // namespace

// The configuration record.

void BundleVersions::Describe(Type<BundleVersions>& type) {
    type.Field("VersionOfFile", &BundleVersions::VersionOfFile).Field("VersionsInfo", &BundleVersions::VersionsInfo);
}

// The result points into the list, so it holds only until the list changes or the record goes
// away. A missing list and an empty name both give null.
const BundleVersion* BundleVersions::Find(const BundleInfo& bundleInfo) const {
    if (bundleInfo.Name.empty() || !VersionsInfo) return nullptr;
    const auto found =
        std::ranges::find_if(*VersionsInfo, [&](const BundleVersion& each) { return each == bundleInfo; });
    return found == VersionsInfo->end() ? nullptr : &*found;
}

bool BundleVersions::Contain(const BundleInfo& bundleInfo) const { return Find(bundleInfo) != nullptr; }

void BundleVersions::AddOrUpdate(const BundleVersion& newBundleVersion, bool rewriteSubpath, bool rewriteCRC,
                                 bool rewriteHash) {
    if (!VersionsInfo) VersionsInfo.emplace();
    // Matches by name alone. The flags matter just for a record found here; a new one is added
    // whole, whatever they say.
    const auto found = std::ranges::find(*VersionsInfo, newBundleVersion.Name, &BundleVersion::Name);
    if (found == VersionsInfo->end()) {
        VersionsInfo->push_back(newBundleVersion);
        return;
    }
    if (rewriteSubpath) found->Subpath = newBundleVersion.Subpath;
    if (rewriteCRC) found->CRC = newBundleVersion.CRC;
    if (rewriteHash) found->Hash = newBundleVersion.Hash;
}

// Like the other checks, returns the first problem as text, and an empty string when there is
// none. A missing list passes.
std::string BundleVersions::CheckBundleNames() const {
    static const Regex allowed("^[a-zA-Z0-9_]+$");
    for (const BundleVersion& record : VersionsInfo.value_or(std::vector<BundleVersion>())) {
        if (record.Name.empty()) return "Empty bundle name!";
        if (!allowed.IsMatch(record.Name))
            return Quoted(record.Name) + " Name must contain only letters, numbers and '_'";
    }
    return {};
}

std::string BundleVersions::CheckBundleSubpath() const {
    static const Regex allowed("^[a-zA-Z0-9_/]+$");
    for (const BundleVersion& record : VersionsInfo.value_or(std::vector<BundleVersion>())) {
        if (record.Subpath.empty()) return "Empty bundle subpath! " + Quoted(record.Name);
        if (!allowed.IsMatch(record.Subpath))
            return Quoted(record.Subpath) + " Subpath must contain only letters, numbers and '_' '/' ";
        // The bundle path puts its own slashes around the sub-path, so one at either end would be
        // doubled: "ui/main" passes, "/ui" and "ui/" do not.
        if (record.Subpath.front() == '/' || record.Subpath.back() == '/')
            return Quoted(record.Subpath) + " Subpath must not contain '/' at start or end.";
    }
    return {};
}

// Needs the list to be present, which the full check makes sure of before it calls this.
std::string BundleVersions::CheckHash() const {
    static const Regex allowed("^[a-z0-9]+$");
    const std::vector<BundleVersion>& records = *VersionsInfo;
    for (const BundleVersion& record : records) {
        if (record.Hash.empty()) return "Empty hash field!";
        if (record.Hash.size() != kHashLength) return "Hash " + Quoted(record.Hash) + " length must be 32 symbols!";
        if (!allowed.IsMatch(record.Hash)) return "Hash " + Quoted(record.Hash) + " must contain only a-z and 0-9!";
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        // Starting after the current record compares each pair once and no record with itself:
        // four records take six comparisons.
        for (std::size_t later = index + 1; later < records.size(); ++later) {
            if (records[later].Hash == records[index].Hash) return "Hash '" + records[index].Hash + "' has copy!";
        }
    }
    return {};
}

std::string BundleVersions::CheckCRC() const {
    const std::vector<BundleVersion>& records = *VersionsInfo;
    for (const BundleVersion& record : records) {
        // Zero gets its own message, though the next test would refuse it too. That test refuses
        // 100000000 and lets 100000001 pass.
        if (record.CRC == 0) return "Empty CRC field!";
        if (record.CRC <= kLowestCrc) return "CRC '" + std::to_string(record.CRC) + "' is not correct!";
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        for (std::size_t later = index + 1; later < records.size(); ++later) {
            if (records[later].CRC == records[index].CRC)
                return "CRC '" + std::to_string(records[index].CRC) + "' has copy!";
        }
    }
    return {};
}

// The part of the checks that also runs on each configuration read, saved or loaded. Names come
// first, so a message about a sub-path can quote a name that passed.
std::string BundleVersions::CheckNamesAndPaths() const {
    if (std::string wrong = CheckBundleNames(); !wrong.empty()) return wrong;
    return CheckBundleSubpath();
}

std::string BundleVersions::ErrorCheck() const {
    // Stricter than reading, which accepts a configuration without records. This test must stay
    // first, since the code below dereferences the list.
    if (!VersionsInfo || VersionsInfo->empty()) return "Empty.";
    if (std::string wrong = CheckNamesAndPaths(); !wrong.empty()) return wrong;
    const std::vector<BundleVersion>& records = *VersionsInfo;
    for (std::size_t index = 0; index < records.size(); ++index) {
        for (std::size_t later = index + 1; later < records.size(); ++later) {
            if (records[later] == records[index]) return "Bundle " + records[index].Name + " has copy!";
        }
    }
    if (std::string wrong = CheckHash(); !wrong.empty()) return wrong;
    return CheckCRC();
}

// The version table.

std::string RemoteSettingsManager::ConfigVersion::ToLogStr() const {
    return (appVersion ? appVersion->ToString() : std::string()) + " " + std::to_string(configVersion);
}

RemoteSettingsManager::ConfigVersion& RemoteSettingsManager::compatibleVersion() { return Settings().compatible; }

const std::string& RemoteSettingsManager::laseConfigVersionsString() { return Settings().lastVersionsString; }

std::string RemoteSettingsManager::GetCompatibleAppVersionString() {
    const std::optional<Version>& version = compatibleVersion().appVersion;
    // Empty while no version serves.
    return version ? ThreePart(*version) : std::string();
}

void RemoteSettingsManager::Init() {
    ReadSavedData();
    SettingsState& state = Settings();
    // The saved table is read first, so a version can serve before the remote config answers. The
    // exchange sets the flag and returns its former value, so repeated calls subscribe once. The
    // direct call below covers a remote config that was ready before the subscription.
    if (!std::exchange(state.subscribed, true)) RemoteConfig::Initialized().Add(state.owner, &UpdateInfo);
    UpdateInfo();
}

void RemoteSettingsManager::ReadSavedData() {
    if (LocalPrefs::HasKey(SETTINGS_KEY)) ParseVersions(LocalPrefs::GetBy(SETTINGS_KEY));
}

void RemoteSettingsManager::UpdateInfo() {
    const std::string versions = RemoteConfig::GetString(StringExtensions::AsAnalyticsKey(SETTINGS_KEY), "", true);
    if (versions.empty() || versions == Settings().lastVersionsString) return;
    ParseVersions(versions);
    Debug::Log("Shell: RemoteSettingsManager: Compatible version: ", compatibleVersion().ToLogStr());
}

// Takes pieces split by semicolons, each an app version, a space and a configuration number, and
// picks the last entry not newer than the running app. With "1.0.0 3;1.2.0 5;2.0.0 7" and a
// running 1.5.0, the first two are taken in turn, the third ends the search, and 1.2.0 with 5
// remains.
void RemoteSettingsManager::ParseVersions(std::string_view versions) {
    std::vector<ConfigVersion> table;
    for (const std::string& piece : Text::Split(versions, ';', Text::kRemoveEmpty)) {
        const std::vector<std::string> parts = Text::Split(piece, ' ', Text::kRemoveEmpty);
        // A piece without exactly two parts is passed over silently; one whose parts cannot be
        // read is logged as well. Neither spoils the rest of the table.
        if (parts.size() != 2) continue;
        const std::optional<Version> appVersion = Version::Parse(parts[0]);
        const std::optional<int> configVersion = Text::ParseInt(parts[1]);
        if (!appVersion || !configVersion) {
            Debug::Log("Shell: RemoteSettingsManager: ParseVersions: parsing error:\n", piece);
            continue;
        }
        table.push_back({appVersion, *configVersion});
    }
    // A table without one usable entry leaves the present pair as it is.
    if (table.empty()) return;

    // Stays empty when the running version cannot be read or the first entry is already newer; an
    // earlier pair is then replaced by none.
    ConfigVersion candidate;
    if (const std::optional<Version> running = Version::Parse(AppVersionPlugin::GetAppVersion())) {
        for (const ConfigVersion& entry : table) {
            // Stopping at the first newer entry relies on a table in ascending order of app
            // version.
            if (*entry.appVersion > *running) break;
            candidate = entry;
        }
    }
    SettingsState& state = Settings();
    // Another text that leads to the same pair ends here, so neither the kept text nor the saved
    // one changes and no update starts.
    if (candidate == state.compatible) return;
    Debug::Log("Shell: RemoteSettingsManager: Compatible version was changed from ", state.compatible.ToLogStr(),
               " to ", candidate.ToLogStr());
    // The pair must be in place before the update below, which compares against it and builds the
    // file path from it.
    state.compatible = candidate;
    state.lastVersionsString = std::string(versions);
    LocalPrefs::SetBy(SETTINGS_KEY, versions);
    LocalPrefs::SaveInBackground();
    ConfigManager::Update();
}

// Paths.

const std::string& PathUtil::basePath() {
    // Built once, at the first call, so the platform settings and the app tag must be set by then;
    // later changes to them do not show.
    static const std::string path = "shell/" + EnumName(PrjSettings::instance().ActivePlatformSettings().AppStore) +
                                    "/" + AppSettings::instance().appInfo.appTag + "/";
    return path;
}

std::optional<std::string> PathUtil::appPath() {
    static std::optional<Version> builtFor;
    static std::string path;
    const std::optional<Version> version = RemoteSettingsManager::GetCompatibleAppVersion();
    // Until a version serves there is no folder to ask for.
    if (!version) return std::nullopt;
    // The built path is kept until the version changes. The first call builds it in any case,
    // since a version is present here and the kept one starts empty. For 1.2.0 the base path is
    // followed by "1.2.0/", the build mode and a slash.
    if (version != builtFor) {
        builtFor = version;
        path = basePath() + ThreePart(*version) + "/" + BuildMode + "/";
    }
    return path;
}

std::optional<std::string> PathUtil::GetConfigPath() {
    const std::optional<std::string> folder = appPath();
    return folder ? std::optional(*folder + filename) : std::nullopt;
}

// The folder ends in a slash, so sub-path "ui/main" and name "shop" add "ui/main/shop" to it. A
// null or unnamed bundle gives no path, nor does any bundle while no version serves.
std::optional<std::string> PathUtil::GetBundlePath(const BundleInfo* bundleInfo) {
    if (!bundleInfo || bundleInfo->Name.empty()) return std::nullopt;
    const std::optional<std::string> folder = appPath();
    if (!folder) return std::nullopt;
    return *folder + bundleInfo->Subpath + "/" + bundleInfo->Name;
}

// The configuration.

Event<>& ConfigManager::OnStartUpdating() { return Config().onStartUpdating; }
Event<const BundleVersions&>& ConfigManager::OnUpdated() { return Config().onUpdated; }
ConfigManager::Status ConfigManager::ConfigStatus() { return Config().status; }
const std::string& ConfigManager::configAppVersion() { return Config().configAppVersion; }

std::shared_ptr<const BundleVersions> ConfigManager::bundleVersions() {
    // The first request starts the initialization. A usable save is there at once; otherwise the
    // result can be null until the load ends, and the update event tells when.
    if (!Config().bundleVersions) Init();
    return Config().bundleVersions;
}

// Leaves the saved data and the event handlers alone, so the next initialization may take the
// configuration from the save again.
void ConfigManager::Reset() {
    ConfigState& state = Config();
    state.status = Status::none;
    state.bundleVersions.reset();
    state.configAppVersion.clear();
}

void ConfigManager::Init() {
    ConfigState& state = Config();
    // Going on only from none makes repeated calls harmless: a load under way is not doubled, and
    // a ready configuration is not read again.
    if (state.status != Status::none) return;
    // Until a version serves there is nothing to load; a later `Update` starts again from here.
    if (!RemoteSettingsManager::GetCompatibleAppVersion()) return;
    state.status = Status::updating;
    Debug::Log("Shell: ConfigManager: Init: Start initialization...");

    if (!LocalPrefs::HasKey(PREFSAPPVERSIONKEY)) {
        Debug::Log("Shell: ConfigManager: Init: No saved data. Start loading.");
        return LoadConfigFile();
    }
    const std::string savedVersion = LocalPrefs::GetBy(PREFSAPPVERSIONKEY);
    // A configuration belongs to one app version, since its folder carries that version. A save
    // for another one is not used even for the time of the load.
    if (savedVersion != RemoteSettingsManager::GetCompatibleAppVersionString()) {
        Debug::Log("Shell: ConfigManager: Init: Saved data is old. Start loading.");
        return LoadConfigFile();
    }
    if (!LocalPrefs::HasKey(PREFSCONFIGKEY)) {
        Debug::Log("Shell: ConfigManager: Init: No configs was saved. Start loading.");
        return LoadConfigFile();
    }
    // The saved text goes through the same checks as a loaded one, and a failure leads to a fresh
    // load.
    const std::optional<BundleVersions> saved = ReadConfiguration(LocalPrefs::GetBy(PREFSCONFIGKEY));
    if (!saved) {
        Debug::Log("Shell: ConfigManager: Init: Saved config parsing error. Start loading.");
        return LoadConfigFile();
    }
    // A save for the right app version is used at once, even when its number is behind. With 4
    // saved and 5 wanted, callers get 4 while 5 loads.
    Take(std::make_shared<const BundleVersions>(*saved), savedVersion);
    Debug::Log("Shell: ConfigManager: Init: Config was loaded from save: ", savedVersion, " ", saved->VersionOfFile);
    Debug::Log("Shell: ConfigManager: Init: Initialization is finished.");
    if (saved->VersionOfFile == RemoteSettingsManager::GetCompatibleConfigVersion()) return;
    Debug::Log("Shell: ConfigManager: Init: Saved data is old. Start loading new data.");
    LoadConfigFile();
}

void ConfigManager::Update() {
    Init();
    const ConfigState& state = Config();
    // Both must match. Holding file 5 for 1.2.0 when the table now names 6 for 1.2.0 falls through
    // to a load.
    if (state.bundleVersions && state.configAppVersion == RemoteSettingsManager::GetCompatibleAppVersionString() &&
        state.bundleVersions->VersionOfFile == RemoteSettingsManager::GetCompatibleConfigVersion()) {
        return;
    }
    // The initialization above may just have started a load, or a retry may be waiting; both show
    // as updating and must not get a second one beside them.
    if (state.status != Status::updating) LoadConfigFile();
}

void ConfigManager::LoadConfigFile() {
    const std::optional<std::string> path = PathUtil::GetConfigPath();
    if (!path) return;
    Debug::Log("Shell: ConfigManager: LoadConfigFile: attempt loading config file.");
    // Set here too, because an update and a delayed retry come without passing through the
    // initialization steps. Without a path the status is left as it was.
    Config().status = Status::updating;
    StorageServices::FileLoader::GetTextBlob(StorageServices::FileLoader::LoadSet::SHELL, Config().owner,
                                             &OnConfigFileLoaded, *path, RemoteJsonConfigBase::kMostBytes);
}

void ConfigManager::OnConfigFileLoaded(const StorageServices::RestResponse<>& response) {
    Debug::Log("Shell: ConfigManager: OnConfigFileLoaded...", response.ErrorMessage);
    // Each failure below returns before anything is stored, so the current configuration and the
    // saved one stay in use.
    if (response.IsError || response.Content.empty()) {
        Debug::Log("Shell: ConfigManager: OnConfigFileLoaded: Can't load config: ", response.ErrorMessage);
        // One refused for what it is would come alike, with its line, every two seconds. The status stays, so that
        // nothing asks for it again in the run.
        if (response.Refused) return Debug::Log("Shell: ConfigManager: OnConfigFileLoaded: not asked for again.");
        return RunLoadingWithDelay(kRetryAfterFailure);
    }
    // Whatever stands before the first brace is dropped, such as a byte order mark. A text without
    // a brace counts as a bad file, with an empty error in the log.
    const std::size_t brace = response.Content.find('{');
    const std::string text = brace == std::string::npos ? std::string() : response.Content.substr(brace);
    std::string error;
    const std::optional<BundleVersions> loaded = text.empty() ? std::nullopt : ReadConfiguration(text, &error);
    if (!loaded) {
        Debug::Log("Shell: ConfigManager: OnConfigFileLoaded: Can't parse config: ", error);
        return RunLoadingWithDelay(kRetryAfterBadFile);
    }
    const std::string appVersion = RemoteSettingsManager::GetCompatibleAppVersionString();
    Debug::Log("Shell: ConfigManager: OnConfigFileLoaded: Config file was updated: ", appVersion, "  ",
               loaded->VersionOfFile);
    // The two entries belong together: the next start compares the version first and reads the
    // configuration only if it matches.
    LocalPrefs::SetBy(PREFSAPPVERSIONKEY, appVersion);
    LocalPrefs::SetBy(PREFSCONFIGKEY, Text::Trim(text));
    LocalPrefs::SaveInBackground();
    Take(std::make_shared<const BundleVersions>(*loaded), appVersion);
}

void ConfigManager::Take(std::shared_ptr<const BundleVersions> versions, std::string appVersion) {
    ConfigState& state = Config();
    state.bundleVersions = std::move(versions);
    state.configAppVersion = std::move(appVersion);
    // The status and both values are set before the event, so a handler that asks the manager sees
    // the new configuration as ready.
    state.status = Status::ready;
    // A handler may replace the configuration, so the event gets a copy that stays alive.
    const std::shared_ptr<const BundleVersions> current = state.bundleVersions;
    state.onUpdated.Raise(*current);
}

void ConfigManager::RunLoadingWithDelay(float delay) {
    Debug::Log("Shell: ConfigManager: RunLoadingWithDelay: next attempt to load config will start after ", delay, ".");
    // The status stays at updating while it waits, so that nothing else starts a load meanwhile.
    AppState::instance()->Run(Task([](float seconds) -> Task {
        // The delay comes in as a parameter because the coroutine keeps its parameters across the
        // wait, while a capture would end with the lambda object, before the wait is over.
        co_await Seconds(seconds);
        LoadConfigFile();
    }(delay)));
}

}  // namespace Zelk::ToolKit::Shell
