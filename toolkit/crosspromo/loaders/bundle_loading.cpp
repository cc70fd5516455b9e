/*
 * Brings promo asset bundles in from the cache or the object store and hands each requester its
 * own instance of the template inside. The manager keeps one record and one callback queue per
 * bundle name; the first request creates a loader on its own scene object, and later ones are
 * answered by the record's state. The loader repeats failed requests, reports through its two
 * events and then destroys itself. The manager next reads the template, serves the queue and only
 * then marks the bundle Available. Callbacks and handlers must be in place before a load starts,
 * because it can end within the same call.
 */
#include "toolkit/crosspromo/loaders/bundle_loading.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/assets/bundle_cache.h"
#include "engine/base/text/format.h"
#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/services/device.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/runtime/safety.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/remote/file_loader.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::ColorLogger::MessageType;
namespace FileLoader = ToolKit::StorageServices::FileLoader;
namespace Client = ToolKit::StorageServices::Client;

namespace {

/// The cache version under which every promo bundle is kept: new content comes under a new name.
constexpr Hash128 kHashSet{1, 1, 1, 1};

/// A failed request is sent again at most so many times in all, each wait twice the one before from the remote delay,
/// and never less than the least: a store that keeps failing is not asked without end, nor many times a second.
constexpr int kMostAttempts = 5;
constexpr int kLeastRepeatSeconds = 5;

const LogOptions& LoaderLog() { return PromoLogs::Settings().loadingBundlesLog.processing; }

void ManagerError(std::string_view text) {
    ToolKit::ColorLogger::WriteLine(MessageType::Error, "CrossBundleManager", text);
}

std::string RoundedTwo(double value) { return Text::FormatNumber(value, "0.##"); }

}  // namespace

void CrossBundleLoader::Describe(Type<CrossBundleLoader>&) {}

int CrossBundleLoader::RepeatFailedRequestDelay() { return CPRemoteSettings::GetBundleRequestDelayValue(); }

// Bounds are tried from the lowest up and each belongs to its own range: exactly 256 gives "(128,
// 256] KB/sec", 256.5 goes on to the 512 entry, and anything above 102400 gets the last label. The
// table must stay in ascending order, or a slow speed would stop at a bound that is too high.
std::string CrossBundleLoader::SpeedLabel(double kbps) {
    static const std::vector<std::pair<double, const char*>> speedRanges{
        {128, "<=128 KB/sec"},   {256, "(128, 256] KB/sec"}, {512, "(256, 512] KB/sec"}, {1024, "(512, 1024] KB/sec"},
        {2048, "(1, 2] MB/sec"}, {10240, "(2, 10] MB/sec"},  {51200, "(10, 50] MB/sec"}, {102400, "(50, 100] MB/sec"}};
    for (const auto& [bound, label] : speedRanges) {
        if (kbps <= bound) return label;
    }
    return ">100 MB/sec";
}

template <class... Parts>
void CrossBundleLoader::Stage(MessageType type, const Parts&... parts) const {
    PromoLogs::Write(LoaderLog(), type, "CrossBundleLoader",
                     Text::Concat(currentBundleName_, " (attempt #", attempt_, ") - ", parts...));
}

// A loader serves one bundle: the state never goes back to Idle, so a second call only writes an
// error and raises no event. An empty name does raise LoadCompleted, as a failure with attempt 0.
void CrossBundleLoader::LoadAsync(const std::string& bundleName) {
    if (bundleName.empty()) {
        ToolKit::ColorLogger::WriteLine(MessageType::Error, "CrossBundleLoader",
                                        "received empty bundle name, download will be cancelled!");
        Complete(false, {}, "wrong bundle name", nullptr);
        return;
    }
    if (state_ != LoadState::Idle) {
        ToolKit::ColorLogger::WriteLine(
            MessageType::Error, "CrossBundleLoader",
            currentBundleName_ + "- loader is already running, new download request is useless!");
        return;
    }
    currentBundleName_ = actualBundleName_ = bundleName;
    // The request and the waits between repeats can outlast the scene they began in.
    KeepAcrossSceneLoads(sceneObject);
    const std::string fileName = bundleName + CrossConstants::AssetBundleSuffix;
    // The URLs come first because CheckCache() goes through the alias names collected here and may
    // replace url_ with an alias's URL.
    FormUrls(fileName, StringUtils::GetAppTag(bundleName));
    loadBundleFromCache_ = CheckCache(fileName);
    if (loadBundleFromCache_) {
        PromoLogs::Write(LoaderLog(), MessageType::Info, "CrossBundleLoader",
                         fileName + " - starting download from cache.");
    } else {
        PromoLogs::Write(LoaderLog(), MessageType::Info, "CrossBundleLoader",
                         fileName + " - starting download from server.");
        // Counted once per bundle, as repeats go through SendRequest() alone. The analytics name
        // and the extended flag are set for server loads only, so the analytics calls further down
        // leave cache loads out.
        CPBundleLoadingAnalytics::IncreaseBundlesToLoadCounter();
        analyticsBundleName_ = StringUtils::GetAnalyticsBundleName(fileName);
        sendExtendedAnalytics_ = CPRemoteSettings::GetExtendedBundleAnalyticsValue();
    }
    SendRequest();
}

// Builds the store path for the bundle and, when the app is registered, the same path for each
// other tag it goes by. The two alias lists are filled in step, one entry each per alias. An
// unknown tag leaves just the main URL.
void CrossBundleLoader::FormUrls(const std::string& fileName, const std::string& appTag) {
    url_ = Client::AppCommunicationContainer() + "/release/" + appTag + "/" + fileName;
    std::shared_ptr<ToolKit::AppIdentifierInfo> record;
    if (!ToolKit::AppsIdentifiersContoller::instance()->TryGetAppInfoByTag(appTag, record)) return;
    aliasesBundleNames_.clear();
    aliasesUrls_.clear();
    // The tag is swapped for a placeholder once, then the placeholder for each alias: with tag abc
    // and alias xyz, name-abc-ico becomes name-#-ico and then name-xyz-ico.
    const std::string pattern = Text::Replace(fileName, appTag, "#");
    for (const std::string& alias : record->Aliases()) {
        // An alias becomes both a folder and part of a file name in the URL, so one that fails the
        // path check is left out.
        if (alias == appTag || !StringUtils::IsSafePathPart(alias)) continue;
        const std::string aliasFile = Text::Replace(pattern, "#", alias);
        aliasesBundleNames_.push_back(aliasFile);
        aliasesUrls_.push_back(Client::AppCommunicationContainer() + "/release/" + alias + "/" + aliasFile);
    }
}

// Tries the bundle's own name first, then each alias, and stops at the first with a cached
// version. A hit under an alias moves actualBundleName_ and url_ to that alias, while
// currentBundleName_ keeps the name that was asked for: the manager finds its record by the latter
// and the template's tag by the former.
bool CrossBundleLoader::CheckCache(const std::string& fileName) {
    std::vector<std::string> candidates{fileName};
    for (const std::string& alias : aliasesBundleNames_) {
        if (std::ranges::find(candidates, alias) == candidates.end()) candidates.push_back(alias);
    }
    for (const std::string& candidate : candidates) {
        // The cache is asked by the name without the suffix.
        const std::string bare =
            candidate.substr(0, candidate.size() - std::string_view(CrossConstants::AssetBundleSuffix).size());
        if (BundleCache::GetCachedVersions(bare).empty()) continue;
        if (candidate != fileName) {
            actualBundleName_ = bare;
            // The URL is found by the file name in it and not by position, since the candidates
            // begin with the bundle's own name and leave out duplicates.
            for (const std::string& aliasUrl : aliasesUrls_) {
                if (aliasUrl.find(candidate) != std::string::npos) {
                    url_ = aliasUrl;
                    break;
                }
            }
        }
        return true;
    }
    return false;
}

bool CrossBundleLoader::IsTrustedStore(std::string_view endpoint) {
    if (endpoint.starts_with("https://")) return true;
    for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        // Plain HTTP passes only when one of these loopback prefixes is followed by nothing, a
        // colon or a slash: localhost:8080 has a colon there and passes, localhost2 has a digit
        // and fails.
        const std::string_view prefix(local);
        if (endpoint.starts_with(prefix) &&
            (endpoint.size() == prefix.size() || endpoint[prefix.size()] == ':' || endpoint[prefix.size()] == '/'))
            return true;
    }
    return false;
}

// Sends one attempt, first or repeated, and does nothing while one is under way. The store is
// checked before each server attempt, and a store that is not accepted ends the load without a
// repeat and without counting an attempt; a bundle from the cache skips that check.
void CrossBundleLoader::SendRequest() {
    if (state_ == LoadState::Downloading) return;
    if (!loadBundleFromCache_ && !IsTrustedStore(Client::crossPromotionClient().PrimaryEndpoint())) {
        Stage(MessageType::Error, "the store is neither HTTPS nor this machine; the bundle is not downloaded.");
        Complete(false, {}, "untrustedStore", nullptr);
        return;
    }
    // All this is set before the request goes out, so the answer finds the state, number and start
    // time of its own attempt. Clearing savedTime_ keeps time saved in an earlier attempt out of
    // this one.
    savedTime_ = 0;
    state_ = LoadState::Downloading;
    ++attempt_;
    startTime_ = Time::Real();
    if (loadBundleFromCache_) {
        Stage(MessageType::Info, "requesting download.");
    } else {
        Stage(MessageType::Info, "requesting download. Folder hierarchy = ", url_, ".");
        if (sendExtendedAnalytics_ || attempt_ == 1)
            CPBundleLoadingAnalytics::SendStageAnalytics(analyticsBundleName_, "request", attempt_,
                                                         CrossStorageUtils::GetCurrentStorageType());
    }
    FileLoader::GetAssetBundle(
        FileLoader::LoadSet::CROSS_PROMO, this,
        [this](const ToolKit::StorageServices::RestResponse<std::shared_ptr<AssetBundle>>& response) {
            OnResponse(response);
        },
        url_, ToolKit::StorageServices::BundleOptions(kHashSet, 0));
}

// Keeps time in the background out of the measured download. Started at 100, paused at 104 and
// resumed at 160, the loader holds savedTime_ 4 and startTime_ 160, so an answer at 163 counts 3 +
// 4 = 7 seconds and not 63.
void CrossBundleLoader::OnApplicationPause(bool paused) {
    if (state_ != LoadState::Downloading) return;
    if (paused) {
        savedTime_ = Time::Real() - startTime_;
    } else {
        startTime_ = Time::Real();
    }
}

// An answer ends in one of three ways: a failure, which Fail() may repeat; a cached bundle, which
// completes without storage or speed; or a download with its speed. A speed that can't be measured
// does not fail the load: the bundle is passed on with a word such as zeroTime in place of the
// label.
void CrossBundleLoader::OnResponse(
    const ToolKit::StorageServices::RestResponse<std::shared_ptr<AssetBundle>>& response) {
    const std::string storage = CrossStorageUtils::GetStorageTypeFromUrl(response.Url);
    const double seconds = Time::Real() - startTime_ + savedTime_;
    if (response.IsError) {
        // The reason starts with the status code and goes to the log, analytics and listeners
        // alike. A 404 ends the load at once, since asking again for a file that is not there
        // would only use up attempts.
        const std::string reason = std::to_string(response.StatusCode) +
                                   CrossStorageUtils::GetFailureReason(response.StatusCode, response.ErrorMessage);
        Stage(MessageType::Error, "received server response with error. Response error status = ", reason,
              ". Url = ", url_);
        // A file refused for what it is would be refused again: it is not fetched again in this run.
        Fail(storage, reason, response.StatusCode != 404 && !response.Refused,
             response.Cut ? "" : ToolKit::StorageServices::Why(response));
        return;
    }
    if (!response.Data) {
        Stage(MessageType::Error, "failed to process responce content (empty data). Url = ", url_);
        Fail(storage, "emptyContent", !response.Refused);
        return;
    }
    if (loadBundleFromCache_) {
        Stage(MessageType::Info, "cache download finished successfully! Download time = ", RoundedTwo(seconds),
              " sec.");
        // The empty storage is what marks a cached bundle for the manager: OnLoadCompleted() turns
        // it into CacheStorageName.
        Complete(true, {}, {}, response.Data);
        return;
    }
    std::string speed;
    // Size is in bytes: 1048576 bytes in 4 seconds are 1024 KB at 256 KB/sec, labelled (128, 256]
    // KB/sec. The time is tested first because it is the divisor.
    const double kilobytes = response.Size / 1024.0;
    if (seconds <= 0) {
        Stage(MessageType::Warning,
              "download finished successfully, but download timer failed to follow bundle loading process, so no "
              "download speed data available. Url = ",
              url_);
        speed = response.Size > 0 ? "zeroTime" : "zeroTimeAndSize";
    } else if (response.Size > 0) {
        const double kbps = kilobytes / seconds;
        Stage(MessageType::Info, "server download finished successfully! Bundle size = ", RoundedTwo(kilobytes),
              " KB; download time = ", RoundedTwo(seconds), " sec; download speed = ", RoundedTwo(kbps),
              " KB/sec. Url = ", url_);
        speed = SpeedLabel(kbps);
    } else {
        Stage(
            MessageType::Warning,
            "download finished successfully, but bundle size is 0, so no download speed data available. Url = ", url_);
        speed = "zeroSize";
    }
    Complete(true, storage, speed, response.Data);
}

// Gives up or plans another attempt. A repeatable failure is followed by a new request after
// attempts 1 to 4 and ends the load after attempt 5; with repeat false it ends at any attempt.
// Analytics get the first failure, and later ones only with the extended setting.
void CrossBundleLoader::Fail(const std::string& storage, const std::string& reason, bool repeat,
                             const std::string& untold) {
    if (!loadBundleFromCache_ && (sendExtendedAnalytics_ || attempt_ == 1))
        CPBundleLoadingAnalytics::SendFailedLoadAnalytics(analyticsBundleName_, attempt_, storage, reason);
    if (!repeat || attempt_ >= kMostAttempts) {
        // At most one closing line is written. A failure that is not repeatable and has no untold
        // reason adds nothing to the error logged before.
        if (!untold.empty()) {
            TellGivenUp(untold);
        } else if (repeat) {
            Stage(MessageType::Warning, "failed ", attempt_, " times; it is not requested again.");
        }
        Complete(false, storage, reason, nullptr);
        return;
    }
    // Raised only when a repeat follows, so listeners hear it at most once, and a failure that is
    // final comes through LoadCompleted alone.
    if (attempt_ == 1)
        FirstLoadFailed.Raise(
            this, PromoBundleLoadEventArgs::Failure(currentBundleName_, storage, 1, reason, actualBundleName_));
    // Leaving Downloading is what lets SendRequest() past its guard when the wait is over.
    state_ = LoadState::WaitingToRepeatRequest;
    Run(WaitAndRepeatRequest());
}

void CrossBundleLoader::TellGivenUp(std::string_view why) const {
    const std::string line =
        Text::Concat("The promo bundle ", currentBundleName_, " did not arrive",
                     attempt_ > 1 ? Text::Concat(" after ", attempt_, " requests") : "", ": ", why);
    if (LoaderLog().enabled()) {
        ToolKit::ColorLogger::WriteLine(MessageType::Warning, "CrossBundleLoader", line);
    } else {
        ::Engine::Log::Warning(line);
    }
}

// The remote delay, but no less than 5 seconds, is doubled for each attempt after the first: a
// remote value of 3 gives 5, 10, 20 and 40 seconds after attempts 1 to 4. Shifting in long long
// lets a large remote value be cut to INT_MAX instead of overflowing.
int CrossBundleLoader::RepeatDelay(int attempt) {
    const long long first = std::max(RepeatFailedRequestDelay(), kLeastRepeatSeconds);
    return static_cast<int>(std::min<long long>(first << std::clamp(attempt - 1, 0, kMostAttempts), INT_MAX));
}

Task CrossBundleLoader::WaitAndRepeatRequest() {
    const int delay = RepeatDelay(attempt_);
    Stage(MessageType::Info, "waiting ", delay, " seconds to repeat request.");
    co_await Seconds(static_cast<float>(delay));
    SendRequest();
}

// The single way out of a load. speedOrError becomes DownloadSpeed on success and Error on
// failure. Listeners are told before the scene object is destroyed, so the sender they receive
// still exists.
void CrossBundleLoader::Complete(bool success, const std::string& storage, const std::string& speedOrError,
                                 std::shared_ptr<AssetBundle> bundle) {
    state_ = LoadState::Completed;
    PromoLogs::Write(
        LoaderLog(), MessageType::Info, "CrossBundleLoader",
        currentBundleName_ + (success ? " - loading finished successfully." : " - loading finished with failure."));
    LoadCompleted.Raise(this,
                        success ? PromoBundleLoadEventArgs::Success(currentBundleName_, storage, attempt_, speedOrError,
                                                                    std::move(bundle), actualBundleName_)
                                : PromoBundleLoadEventArgs::Failure(currentBundleName_, storage, attempt_, speedOrError,
                                                                    actualBundleName_));
    Destroy(sceneObject);
}

void CrossBundleManager::Describe(Type<CrossBundleManager>&) {}

// Empty functions are dropped, so a requester may leave out either handler.
void CrossBundleManager::PrefabRequestCallbacks::AddCallbacks(PrefabCallback successCallback,
                                                              PrefabCallback failureCallback) {
    if (successCallback) success.push_back(std::move(successCallback));
    if (failureCallback) failure.push_back(std::move(failureCallback));
}

// The callback leaves the queue before it is called, so one that asks for the same bundle again
// does not disturb the entry being served.
bool CrossBundleManager::PrefabRequestCallbacks::PerformNextSuccessCallback(Ref<SceneObject> prefabObj) {
    if (success.empty()) return false;
    PrefabCallback next = std::move(success.front());
    success.pop_front();
    if (next) next({bundleName, true, std::move(prefabObj)});
    return true;
}

// Each waiting callback is told once and then forgotten; the list is emptied before the calls, so
// a request made from inside one waits for a later round. completed false means that a copy may
// still come. Success callbacks stay queued, and a repeated download that works still serves them.
void CrossBundleManager::PrefabRequestCallbacks::PerformFailureCallbacks(bool willbeReloaded) {
    const auto callbacks = std::move(failure);
    failure.clear();
    for (const auto& callback : callbacks) {
        if (callback) callback({bundleName, !willbeReloaded, {}});
    }
}

const CrossBundleManager::BundleData* CrossBundleManager::Find(const std::string& bundleName) const {
    const auto found = bundles_.find(bundleName);
    return found == bundles_.end() ? nullptr : &found->second;
}

// Answers by the state of the bundle's record: an unknown name starts a loader, a load under way
// takes the request into its queue, Unavailable fails at once without a new download, and
// Available makes a copy from the bundle in memory. The callbacks may therefore run inside this
// call.
void CrossBundleManager::GetPrefabAsync(const std::string& bundleName, PrefabCallback success, PrefabCallback failure) {
    auto [callbacks, fresh] = prefabsRequestCallbacks_.try_emplace(bundleName, PrefabRequestCallbacks(bundleName));
    const auto found = bundles_.find(bundleName);
    if (found == bundles_.end()) {
        callbacks->second.AddCallbacks(std::move(success), std::move(failure));
        bundles_[bundleName] = BundleData{};
        StartLoader(bundleName);
        return;
    }
    switch (found->second.State) {
        case BundleState::InitialDownload:
        case BundleState::Processing: callbacks->second.AddCallbacks(std::move(success), std::move(failure)); break;
        case BundleState::RepeatedDownload:
            // Earlier requesters have already been told of the first failure, so a late one hears
            // it at once. Only its success callback is queued, or it could be told of failure
            // twice.
            if (failure) failure({bundleName, false, {}});
            callbacks->second.AddCallbacks(std::move(success), nullptr);
            break;
        case BundleState::Unavailable:
            if (failure) failure({bundleName, true, {}});
            break;
        case BundleState::Available:
            callbacks->second.AddCallbacks(std::move(success), std::move(failure));
            // The attempt of -1 and the empty speed go unused, as only the first test sends
            // analytics.
            Run(GetPrefabFromBundleAsync(bundleName, found->second.Bundle, false, -1, {}));
            break;
    }
}

// LoadAsync() can complete at once, for an empty name or a store that is not accepted. Handlers
// added after it would miss that event, and the requesters would be left without an answer.
void CrossBundleManager::StartLoader(const std::string& bundleName) {
    const Ref<SceneObject> holder = SceneObject::Create(StringUtils::GetBundleLoaderSceneObjectName(bundleName));
    const Ref<CrossBundleLoader> loader = holder->AddComponent<CrossBundleLoader>();
    loader->LoadCompleted.Add(this, &CrossBundleManager::OnLoadCompleted);
    loader->FirstLoadFailed.Add(this, &CrossBundleManager::OnFirstLoadFailed);
    loader->LoadAsync(bundleName);
}

// The reference stays valid while other bundles are added, because std::map does not move its
// elements, and nothing in the manager erases a record. GetPrefabFromBundleAsync() relies on this
// to hold one across its wait.
CrossBundleManager::BundleData& CrossBundleManager::Registered(const std::string& name) {
    if (!bundles_.contains(name)) {
        ManagerError("Bundle " + name + " supposed to be registered, but it is not! Registering it now.");
        prefabsRequestCallbacks_.try_emplace(name, PrefabRequestCallbacks(name));
    }
    return bundles_[name];
}

void CrossBundleManager::OnLoadCompleted(const Tracked*, const PromoBundleLoadEventArgs& args) {
    BundleData& data = Registered(args.BundleName);
    data.ActualName = args.ActualBundleName;
    data.Storage = args.Storage.empty() ? CacheStorageName : args.Storage;
    if (args.Bundle) {
        Run(GetPrefabFromBundleAsync(args.BundleName, args.Bundle, true, args.Attempt, args.DownloadSpeed));
        return;
    }
    data.State = BundleState::Unavailable;
    prefabsRequestCallbacks_[args.BundleName].PerformFailureCallbacks(false);
}

// The loader goes on by itself; the state changes so that new requests learn of the trouble at
// once instead of waiting through the repeats.
void CrossBundleManager::OnFirstLoadFailed(const Tracked*, const PromoBundleLoadEventArgs& args) {
    BundleData& data = Registered(args.BundleName);
    data.ActualName = args.ActualBundleName;
    data.State = BundleState::RepeatedDownload;
    prefabsRequestCallbacks_[args.BundleName].PerformFailureCallbacks(true);
}

// Loads the template from the bundle and serves the queued success callbacks. initialTest is true
// right after a load and false when an Available bundle is used again; it governs the analytics,
// the renewed fetch and the wording of errors. Name, bundle and speed are taken by value because
// the coroutine outlives its caller's arguments.
Task CrossBundleManager::GetPrefabFromBundleAsync(std::string name, std::shared_ptr<AssetBundle> bundle,
                                                  bool initialTest, int downloadAttempt, std::string downloadSpeed) {
    BundleData& data = bundles_[name];
    data.State = BundleState::Processing;
    if (!bundle) {
        ManagerError("Lost bundle " + name + " somewhere. Does not suppose to happen.");
        if (initialTest) CPBundleLoadingAnalytics::SendFailedProcessingAnalytics(name, downloadAttempt, data.Storage);
        ProcessingFailure(name, bundle);
        co_return;
    }
    // The asset is named after the app tag, and a bundle found under an alias is searched by the
    // alias's tag.
    const std::string tag = StringUtils::GetAppTag(data.ActualName.empty() ? name : data.ActualName);
    const LoadHandle load = bundle->LoadAssetAsync<Template>(tag);
    co_await load;
    const std::shared_ptr<Template> asset = load->Result<Template>();
    if ((!asset || !asset->root) && initialTest) {
        // A bundle without its template is of no use: it is not kept, and one that the cache gave is fetched anew.
        const std::string file = (data.ActualName.empty() ? name : data.ActualName) + CrossConstants::AssetBundleSuffix;
        BundleCache::ClearCachedVersion(file, kHashSet);
        // The record is reset before the new loader starts and the callbacks stay queued, so
        // requesters go on waiting and hear of no failure. A bundle from the server falls through
        // to the failure below.
        if (data.Storage == CacheStorageName) {
            ::Engine::Log::Warning("The cached bundle " + file + " does not hold " + tag +
                                   "; it is dropped and fetched again");
            bundle->Unload(true);
            data = BundleData{};
            StartLoader(name);
            co_return;
        }
    }
    if (!asset || !asset->root) {
        ManagerError(initialTest ? "Bundle " + name + " is supposed to contain asset named " + tag +
                                       " so we can process it, but it does not contain it. Bundle is unusable and "
                                       "won't be reloaded."
                                 : "Bundle " + name +
                                       " somehow lost its content even though it was fine previously. "
                                       "Does not suppose to happen.");
        if (initialTest) CPBundleLoadingAnalytics::SendFailedProcessingAnalytics(name, downloadAttempt, data.Storage);
        ProcessingFailure(name, bundle);
        co_return;
    }
    // One copy is made even when nobody waits, as proof that the content can be instantiated.
    Ref<SceneObject> copy = PromoSafety::InstantiateInQuarantine(asset->root, transform);
    if (!copy) {
        ManagerError(initialTest ? "Can not instantiate bundle's " + name +
                                       " content. Bundle is unusable and won't be reloaded."
                                 : "Can not instantiate bundle's " + name +
                                       " content even though it was fine previously. "
                                       "Does not suppose to happen.");
        if (initialTest) CPBundleLoadingAnalytics::SendFailedProcessingAnalytics(name, downloadAttempt, data.Storage);
        ProcessingFailure(name, bundle);
        co_return;
    }
    if (initialTest && data.Storage != CacheStorageName)
        CPBundleLoadingAnalytics::SendSuccessfulLoadAnalytics(name, downloadAttempt, data.Storage, downloadSpeed);
    PrefabRequestCallbacks& callbacks = prefabsRequestCallbacks_[name];
    if (callbacks.HasSuccessCallbacks()) {
        bool first = true;
        // The queue is checked anew each round, because a callback may ask for the same bundle and
        // join it. Three requesters take three copies: the one made above and two more from the
        // same template.
        while (callbacks.HasSuccessCallbacks()) {
            Ref<SceneObject> next = first ? copy : PromoSafety::InstantiateInQuarantine(asset->root, transform);
            first = false;
            PreparePrefabForUse(name, next);
            if (!callbacks.success.front()) {
                callbacks.success.pop_front();
                Destroy(next);
                continue;
            }
            callbacks.PerformNextSuccessCallback(next);
        }
    } else {
        Destroy(copy);
    }
    // Available is set only once the queue is empty; set earlier, a request from inside a callback
    // would start a second run over the same queue.
    data.Bundle = bundle;
    data.State = BundleState::Available;
}

// Unavailable is set before the callbacks run, so one that asks again gets a final failure at once
// instead of a new load.
void CrossBundleManager::ProcessingFailure(const std::string& name, const std::shared_ptr<AssetBundle>& bundle) {
    BundleData& data = bundles_[name];
    // The bundle being processed is stored only once it has served, so it is the one to close.
    if (bundle) bundle->Unload(true);
    // A bundle used again is the stored one, and the comparison keeps it from being unloaded
    // twice.
    if (data.Bundle && data.Bundle != bundle) data.Bundle->Unload(true);
    data.Bundle = nullptr;
    data.State = BundleState::Unavailable;
    prefabsRequestCallbacks_[name].PerformFailureCallbacks(false);
}

// The storage marker is optional: without a colour for the storage, a template or a colour
// property, the copy is handed out unmarked.
void CrossBundleManager::PreparePrefabForUse(const std::string& bundleName, const Ref<SceneObject>& prefabObj) {
    CrossUtils::SetParent(prefabObj->transform, transform, true);
    if (!prefabObj->GetComponent<ReApplyShadersBehaviour>()) prefabObj->AddComponent<ReApplyShadersBehaviour>();
    const auto* data = Find(bundleName);
    if (!data) return;
    const auto& colors = BundleStorageMarkersColors();
    const auto color = colors.find(data->Storage);
    if (color == colors.end()) return;
    const auto markerTemplate = Resources::Find<Template>("UI/bundleServerMark");
    if (!markerTemplate || !markerTemplate->root) return;
    const Ref<SceneObject> marker = Instantiate(markerTemplate->root);
    marker->name = "(tech)serverMarker";
    const Ref<Renderer> renderer = marker->GetComponent<Renderer>();
    if (renderer && renderer->SharedMaterial() && renderer->SharedMaterial()->HasProperty("_Color")) {
        // The colour goes into this renderer's property block, as a change to the shared material
        // would show on other objects that use it.
        renderer->propertyBlock.SetColor("_Color", color->second);
        CrossUtils::SetParent(marker->transform, prefabObj->transform, true);
        marker->SetActive(false);
    } else {
        Destroy(marker);
    }
}

// Parsed on first use and kept, so a later change of the remote value does not reach this manager.
// An entry without exactly two parts, or with a colour that does not parse, is skipped. For
// a=X,a=Y with both colours valid the first stays, as try_emplace does not overwrite.
const std::map<std::string, Color>& CrossBundleManager::BundleStorageMarkersColors() {
    if (!bundleStorageMarkersColors_) {
        bundleStorageMarkersColors_.emplace();
        const std::string text = Text::Replace(CPRemoteSettings::GetShowBundleStorageValue(), " ", "");
        for (const std::string& pair : Text::Split(text, ',', Text::kRemoveEmpty)) {
            const auto parts = Text::Split(pair, '=', Text::kRemoveEmpty);
            if (parts.size() != 2) continue;
            if (const auto color = Color::Parse(parts[1])) bundleStorageMarkersColors_->try_emplace(parts[0], *color);
        }
    }
    return *bundleStorageMarkersColors_;
}

// Works on the cache folder only; the manager's records and bundles in memory stay as they are. A
// standard exception is logged and ends the run, and what was cleared before it stays cleared.
void CrossBundleManager::DeleteCachedBundles() {
    const auto log = [](MessageType type, std::string_view text) {
        ToolKit::ColorLogger::WriteLine(type, "CrossBundleManager", text);
    };
    try {
        const std::filesystem::path folder = BundleCache::Folder();
        log(MessageType::Info, "Deleting cp bundles at " + folder.string() + ":");
        const Regex pattern(Text::Format("{0}-prefab-.*-(ico|banner)-.*", StoreValueName()));
        std::vector<std::string> names;
        if (std::filesystem::exists(folder)) {
            // Names are gathered first and cleared in a second pass, since removing entries under
            // a running directory iterator leaves it unspecified what it still visits.
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.is_directory() && pattern.IsMatch(entry.path().filename().string()))
                    names.push_back(entry.path().filename().string());
            }
        }
        for (const std::string& name : names) {
            BundleCache::ClearAllCachedVersions(name);
            log(MessageType::Info, "Deleted bundle named " + name + ";");
        }
        log(MessageType::Info, "Finished deleting cp bundles.");
    } catch (const std::exception& error) {
        log(MessageType::Error, std::string("Failed to delete cp bundles: ") + error.what() + ".");
    }
}

}  // namespace Zelk::Legacy::CrossPromotion
