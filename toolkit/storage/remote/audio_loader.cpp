/*
 * Decides which version of each audio bundle suits the running app, and downloads bundles on
 * request. Init takes the newer of the built-in versions file and the one in the preferences, then
 * compares its number with the one the remote values announce. A higher number starts a download,
 * whose text is parsed on a worker and handed to Take, which puts it in force and stores it for
 * the next start. GetAssetBundle looks a version up in the index made from that file, then tries
 * the memory cache and the downloads already started before it sends a request.
 */
#include "toolkit/storage/remote/audio_loader.h"

#include <limits>

#include "engine/assets/web_request.h"
#include "engine/base/text/strings.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit::StorageServices::AudioLoader {
namespace {

constexpr const char* kConfigVersionKey = "_AL_VERSION";
constexpr const char* kFileName = "versioncontrol.json";
/// The cache version of every audio bundle; the bundle's own version is in its address.
constexpr Hash128 kHash{1, 1, 1, 1};

// Shared by all functions here and guarded by no lock. That is why the worker runs only Read,
// which does not touch it.
struct State {
    /// None until a valid versions file is known.
    std::optional<AudioVersions_r1> audioVersions;
    // Derived from audioVersions. Apply replaces both together, as lookups use the index while the
    // file's number comes from audioVersions.
    VersionIndex cachedAppBundleVersions;
    AssetBundleCache assetBundleRAMCache;
    // By the address of the request, so that callers who want the same bundle share one progress.
    std::map<std::string, std::shared_ptr<DownloadingProgress>> allDownloadingProgresses;
    bool isInited = false;
    bool isUpdated = false;
};

State& TheState() {
    static State state;
    return state;
}

AnalyticsKey ConfigVersionKey() {
    static const AnalyticsKey key = VexaAnalyticsKey("al", "configVersion", true);
    return key;
}

/// What a versions file may hold, checked before it is read and as it is: real files list a few hundred versions of
/// the app with a few bundles each, and a longer one would make every start pay for it.
constexpr std::size_t kMostBytes = 512 << 10;
constexpr std::size_t kMostAppVersions = 1000;
constexpr std::size_t kMostBundlesOfAVersion = 500;

/// A versions file that can be indexed, or why it is refused. One that names a version twice or an odd bundle is no use
/// at all. It touches nothing but the text, so it may run on any thread.
struct ReadFile {
    std::optional<AudioVersions_r1> versions;
    std::string refusal;
};

ReadFile Read(std::string_view json) {
    // The cheap limits come first: the length before any parsing, the counts before ErrorCheck
    // goes through the entries. A text of exactly 524288 bytes still passes.
    if (json.size() > kMostBytes) {
        return {{}, Text::Concat("it is ", json.size(), " bytes long, more than the ", kMostBytes, " it may be")};
    }
    std::optional<AudioVersions_r1> versions;
    try {
        versions = RecordJson::FromJson<AudioVersions_r1>(json);
    } catch (const std::exception& error) {
        return {{}, error.what()};
    }
    if (!versions) return {{}, "it is empty"};
    if (versions->VersionsInfo.size() > kMostAppVersions) {
        return {{},
                Text::Concat("it lists ", versions->VersionsInfo.size(), " versions of the app, more than the ",
                             kMostAppVersions, " it may")};
    }
    for (const AudioVersions_r1::AppBundleVersion& entry : versions->VersionsInfo) {
        if (entry.BundleVersions.size() > kMostBundlesOfAVersion) {
            return {{},
                    Text::Concat("it lists ", entry.BundleVersions.size(), " bundles for ", entry.AppVersion,
                                 ", more than the ", kMostBundlesOfAVersion, " it may")};
        }
    }
    // A file replaces the one in force only if the remote values announce a higher version, and no number is higher
    // than this one: taken, it would stay for good.
    if (versions->VersionOfFile == std::numeric_limits<int>::max()) {
        return {{}, Text::Concat("its version ", versions->VersionOfFile, " is one that no later file could follow")};
    }
    // CacheAppBundleVersions throws on a version it cannot read or meets twice, so a file has to
    // pass this check before it gets to Apply.
    if (std::string fault = versions->ErrorCheck(); !fault.empty()) return {{}, std::move(fault)};
    return {std::move(versions), {}};
}

/// The file, or none after a line that says why it is not used.
std::optional<AudioVersions_r1> Used(ReadFile read, std::string_view source) {
    if (!read.refusal.empty()) {
        Log::Warning("AudioLoader: the versions file from " + std::string(source) + " is not used: " + read.refusal);
    }
    return std::move(read.versions);
}

/// The text from its first "{" on.
std::string_view Trimmed(std::string_view content) {
    // Drops whatever precedes the JSON object, such as a byte order mark. The result points into
    // the given text, which has to outlive it; a text without a brace gives an empty view.
    const std::size_t start = content.find('{');
    return start == std::string_view::npos ? std::string_view() : content.substr(start);
}

// Declared ahead for ReadElsewhere. The body follows in the second unnamed namespace, which is the
// same one as this.
void Take(const RestResponse<>& response, ReadFile read);

/// A downloaded file is read on a worker, and taken on the main thread; one that is too long is refused at once.
void ReadElsewhere(const RestResponse<>& response) {
    // Neither case is worth a worker: an error needs no parsing, and Read refuses an overlong text
    // by its length alone.
    if (response.IsError || Trimmed(response.Content).size() > kMostBytes) return OnLoadedNewConfig(response);
    Http::ReadElsewhere(Owner::RunLong(), [response]() mutable -> std::function<void()> {
        // Parsed before the response is moved into the returned callback, as the text belongs to
        // the response. The result is held by pointer, so that a copy of the callback does not
        // copy the whole file.
        auto read = std::make_shared<ReadFile>(Read(Trimmed(response.Content)));
        return [response = std::move(response), read] { Take(response, std::move(*read)); };
    });
}

void Apply(AudioVersions_r1 versions) {
    State& state = TheState();
    // The index comes first because it can throw, and then both the old index and the old file
    // stay in force. It copies the entries, so the file can be moved afterwards.
    CacheAppBundleVersions(versions.VersionsInfo);
    state.audioVersions = std::move(versions);
}

int VersionOfFileInForce() {
    const auto& versions = TheState().audioVersions;
    // Without a file the version is 0, so any announced version from 1 on starts a download.
    return versions ? versions->VersionOfFile : 0;
}

}  // namespace

bool& isInited() { return TheState().isInited; }
bool& isUpdated() { return TheState().isUpdated; }

std::string basePath() {
    return Client::AppFilesContainer() + "/" + "release/" + AppSettings::instance().appInfo.appTag + "/" +
           EnumName(PrjSettings::instance().ActivePlatformSettings().AppStore) + "/" + "audio/";
}

// Runs once; later calls return at once, even if the first found no usable file. The stored file
// wins only with a higher number: with 7 built in, a stored 9 is used, while a stored 7 leaves the
// built-in one in force.
void Init() {
    State& state = TheState();
    if (state.isInited) return;
    const AudioVersions_r1& builtIn = AudioVersionsEditor::instance().GetVersionConfig();
    std::string fault = builtIn.ErrorCheck();
    // The built-in file skips the size limits of Read and has to pass only ErrorCheck. If it
    // fails, a stored file of any version is taken.
    std::optional<AudioVersions_r1> versions =
        Used({fault.empty() ? std::optional(builtIn) : std::nullopt, fault}, AudioVersionsEditor::assetFullName());
    if (LocalPrefs::HasKey(kConfigVersionKey)) {
        std::optional<AudioVersions_r1> stored = Used(Read(LocalPrefs::GetBy(kConfigVersionKey)), "the preferences");
        if (!stored) {
            // What cannot be used is not kept, so that no later start reads it again.
            LocalPrefs::DeleteKey(kConfigVersionKey);
            LocalPrefs::SaveInBackground();
        } else if (!versions || stored->VersionOfFile > versions->VersionOfFile) {
            versions = std::move(stored);
            Debug::Log("Loaded AL config file from prefs");
        }
    }
    // Applied after the choice, so that only the winner is indexed.
    if (versions) Apply(std::move(*versions));
    state.isInited = true;
    // The comparison runs right away with the values at hand, and again when the remote values
    // report that they are ready.
    RemoteConfig::Initialized().Add(Owner::RunLong(), [] { UpdateRemoteSettingsValue(); });
    UpdateRemoteSettingsValue();
    Debug::Log("AudioLoader: Init: Current AL config file version: ", VersionOfFileInForce());
}

const VersionIndex& CacheAppBundleVersions(const std::vector<AudioVersions_r1::AppBundleVersion>& versions) {
    // Built apart and moved into place at the end, so an exception leaves the index in force
    // untouched.
    VersionIndex index;
    for (const AudioVersions_r1::AppBundleVersion& entry : versions) {
        const std::optional<Version> version = entry.GetAppVersion();
        if (!version) throw FormatError("The audio versions name no version in '" + entry.AppVersion + "'");
        // Compares the parsed versions and not their texts, so two spellings of the same version
        // count as a repeat.
        if (!index.emplace(*version, entry).second) {
            throw FormatError("The audio versions name " + entry.AppVersion + " twice");
        }
    }
    return TheState().cachedAppBundleVersions = std::move(index);
}

// With 9 in force, an announced 9 or less sets isUpdated at once. An announced 10 starts the
// download, and isUpdated is then left to Take, which sets it once the file is accepted.
void UpdateRemoteSettingsValue() {
    const int remote = RemoteConfig::GetInteger(ConfigVersionKey(), 0, true);
    if (remote > VersionOfFileInForce()) {
        Debug::Log("Detected new version of AL config file: Start loading...");
        FileLoader::GetTextBlob(FileLoader::LoadSet::AUDIO_LOADER, Owner::RunLong(), &ReadElsewhere,
                                basePath() + kFileName, kMostBytes);
    } else {
        Debug::Log("AL used newest version of AL config file");
        TheState().isUpdated = true;
    }
}

void OnLoadedNewConfig(const RestResponse<>& response) {
    // Parses on the calling thread. A failed response gets an empty ReadFile, which is never
    // looked at, because Take checks for the error first.
    Take(response, response.IsError ? ReadFile() : Read(Trimmed(response.Content)));
}

namespace {

// Every early return leaves the file in force, the preferences and isUpdated as they were.
void Take(const RestResponse<>& response, ReadFile read) {
    const std::string where = "\nUrl: '" + response.Url + "'";
    if (response.IsError) {
        Debug::Log("AudioLoader: OnLoadedNewConfig(): Load error! ", response.ErrorMessage, where);
        return;
    }
    std::optional<AudioVersions_r1> versions = Used(std::move(read), response.Source);
    if (!versions) {
        Debug::Log("AudioLoader: OnLoadedNewConfig(): Load error! no data! Check content !", where);
        return;
    }
    // Checked against the file in force at this moment, which may have changed since the download
    // began. With 9 in force, an 8 is refused and another 9 is taken.
    if (versions->VersionOfFile < VersionOfFileInForce()) {
        Debug::Log("AudioLoader: OnLoadedNewConfig(): Load error! File loaded but it has older version!", where);
        return;
    }
    // Copied for the log line below, since the next line moves the file away.
    const int versionOfFile = versions->VersionOfFile;
    Apply(std::move(*versions));
    // Stored from the first brace on, because Init gives the stored text to Read without trimming
    // it. This follows Apply, so a file that could not be indexed is not kept.
    LocalPrefs::SetBy(kConfigVersionKey, Text::Trim(Trimmed(response.Content)));
    LocalPrefs::SaveInBackground();
    Debug::Log("AudioLoader: OnLoadedNewConfig(): config was loaded and updated. Now version is: ", versionOfFile);
    TheState().isUpdated = true;
}

}  // namespace

int GetBundleVersion(std::string_view bundleName) {
    if (!TheState().audioVersions) return -1;
    const Version app = AppInformation::GetAppVersion(AppSettings::instance().appInfo.bundleVersion());
    // The version to look up is rebuilt from major, minor and build. GetAssetBundle takes a
    // negative result to mean that the bundle has no version.
    return GetHighestSupportedBundleVersion({app.major, app.minor, app.build}, bundleName);
}

int GetHighestSupportedBundleVersion(const Version& appVersion, std::string_view bundleName) {
    const VersionIndex& index = TheState().cachedAppBundleVersions;
    for (Version version = GetHighestSupportedAppVersion(appVersion, true); version > MinVersion;
         version = GetHighestSupportedAppVersion(version, false)) {
        // Cannot miss: a version above MinVersion that comes from GetHighestSupportedAppVersion is
        // a key of the index.
        for (const auto& bundle : index.at(version).BundleVersions) {
            if (bundle.Name == bundleName) return bundle.Version;
        }
    }
    return -1;
}

Version GetHighestSupportedAppVersion(const Version& maxVersion, bool includeMaxVersion) {
    const VersionIndex& index = TheState().cachedAppBundleVersions;
    if (includeMaxVersion && index.contains(maxVersion)) return maxVersion;
    // The first key not below maxVersion, so the one before it is strictly lower, and the walk
    // above moves on with each step. If there is none, as in an empty index, MinVersion stands for
    // no result.
    const auto below = index.lower_bound(maxVersion);
    return below == index.begin() ? MinVersion : std::prev(below)->first;
}

std::shared_ptr<RestRequest> CreateRestRequest(std::string_view path, Hash128 hash128, std::uint32_t crc) {
    return FileLoader::GetAssetBundleRequest(FileLoader::LoadSet::AUDIO_LOADER, path, hash128, crc);
}

// Gives null if the bundle has no name, version or request, so callers have to check. Otherwise
// the progress may be a finished one from memory, one shared with earlier callers, or a new one.
std::shared_ptr<DownloadingProgress> GetAssetBundle(const std::string& bundleName, int attempts, float attemptsDelay) {
    State& state = TheState();
    // Covers a caller that comes before Init. If Init has already run without finding a file, it
    // returns at once and the check below fails.
    if (!state.audioVersions) Init();
    if (bundleName.empty()) {
        Debug::Log("AudioLoader: GetAssetBundle(): Loading error!!! Bundle name is empty.");
        return nullptr;
    }
    if (!state.audioVersions) {
        Debug::Log("AudioLoader: GetAssetBundle(): Loading error!!! Can't init AL version file.");
        return nullptr;
    }
    const int version = GetBundleVersion(bundleName);
    if (version < 0) {
        Debug::Log("AudioLoader: GetAssetBundle(): Loading error!!! No version for bundle '", bundleName, "'.");
        return nullptr;
    }
    BundleVersion record(bundleName, "", kHash.ToString(), 0);
    // A bundle in memory needs no request, so this is tried before one is created.
    if (const auto cached = state.assetBundleRAMCache.Get(bundleName)) {
        Debug::Log("AudioLoader: GetAssetBundle: Bundle is in RAM memory: ", bundleName);
        return DownloadingProgress::Create(std::move(record), cached);
    }
    const std::string path = basePath() + bundleName + "_" + std::to_string(version);
    // Holds the path by value, because the progress keeps the creator beyond this call.
    DownloadingProgress::RequestCreator creator = [path] { return CreateRestRequest(path, kHash, 0); };
    // Created before the search for a running download, because its address is the key of that
    // search.
    std::shared_ptr<RestRequest> request = creator();
    if (!request || request->Request->url.empty()) {
        Debug::Log("AudioLoader: GetAssetBundle: Can't create request for bundle: ", bundleName, "_", version);
        return nullptr;
    }
    const std::string url = request->Request->url;
    if (const auto running = state.allDownloadingProgresses.find(url);
        running != state.allDownloadingProgresses.end()) {
        Debug::Log("AudioLoader: GetAssetBundle: Bundle is in loading process : ", bundleName);
        return running->second;
    }
    Debug::Log("AudioLoader: GetAssetBundle: Start loading bundle ", bundleName);
    auto progress =
        DownloadingProgress::Create(std::move(request), std::move(record), std::move(creator), attempts, attemptsDelay);
    progress->OnComplited.Add(progress.get(), &OnBundleDownloaded);
    // The map's share keeps the progress alive even if the caller drops the one returned.
    state.allDownloadingProgresses.emplace(url, progress);
    return progress;
}

void OnBundleDownloaded(DownloadingProgress& progress) {
    // A download without a result is not cached. The key is the name given to the record in
    // GetAssetBundle, the same one its cache lookup uses.
    if (progress.result) TheState().assetBundleRAMCache.Add(progress.bundleVersion.Name, progress.result);
}

}  // namespace Zelk::ToolKit::StorageServices::AudioLoader
