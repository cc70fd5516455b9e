/*
 * Keeps one group of cached assets for each bundle and passes the requests of scenes on to them.
 * `BuildGroups` has to come first, since it makes the groups; the caching tasks then fill them,
 * look-ups read them and `Release` empties them. For a change of language the present groups are
 * moved aside, so that new ones can take their places while the old ones are let go separately.
 * The logging subclass hooks into the look-up and files the bundle under the active scene's name.
 */
#include "app/core/assets/assets.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/language/serializer.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/qrv_resources.h"
#include "engine/base/log.h"
#include "engine/base/type_name.h"

namespace Zelk::Quorvane {
namespace {

/// The folder below the read-only data folder that holds the address maps.
constexpr std::string_view kAppTag = "zelk-quorvane";
constexpr std::string_view kUsagesFile = "_AssetUsages";

// Drops the status so that the tasks fit in one list for `WhenAll`. It ends alike whether or not
// the loads succeeded; a failed asset shows later as a null from `Get`.
Task Finish(TaskOf<CachingStatus> caching) { co_await caching; }

}  // namespace

// True when there are no groups. Groups set aside by `MarkAllCachesAsOld` are not asked.
bool Assets::AllCachingFinished() const {
    return std::ranges::all_of(groups, [](const auto& entry) { return entry.second->Idle(); });
}

Task Assets::Cache(std::vector<AssetRequest> assetRequests) {
    std::vector<Task> caching;
    for (const AssetRequest& request : assetRequests) {
        // `GroupOf` is used in place of the index operator, so that caching is not noted as a use.
        // It throws for a bundle without a group before the wait begins, so in that case none of
        // the requests is loaded.
        ICachingGroup& group = GroupOf(request.bundleName);
        caching.push_back(Finish(request.keys.empty() ? group.CacheAll() : group.Cache(request.keys)));
    }
    co_await Tasks::WhenAll(std::move(caching));
}

Task Assets::CacheWhole(std::vector<BundleId> bundles) {
    std::vector<Task> caching;
    // Walks the groups, not the bundles, so a bundle that has no group is skipped here, where
    // `Cache` would throw.
    for (const auto& [bundle, group] : groups) {
        if (std::ranges::find(bundles, bundle) != bundles.end()) caching.push_back(Finish(group->CacheAll()));
    }
    co_await Tasks::WhenAll(std::move(caching));
    OnCachedAll.Raise();
    // Listeners serve for one round and must be added again to hear of the next.
    OnCachedAll.Clear();
}

Task Assets::DownloadFor(TolvaneAppUILang language) {
    const LoadHandle download = Catalogue::DownloadDependencies(EnumName(language));
    co_await download;
    // Ends the download's own handle. The groups load their assets later through handles of their
    // own.
    download->Release();
}

Task Assets::DownloadFor(TolvaneAppUILang language, BundleId bundleName) {
    // The assets that carry both labels; all of them ship with the app, so only their presence is checked.
    const std::vector<std::string>& ofLanguage = Catalogue::AddressesOf(EnumName(language));
    for (const std::string& address : Catalogue::AddressesOf(bundleName.Name())) {
        if (std::ranges::find(ofLanguage, address) == ofLanguage.end()) continue;
        if (!Catalogue::Contains(address)) Log::Error(fmt::format("{} is not on the device", address));
    }
    // Makes the function a coroutine, so the check runs when the task is awaited and not at the
    // call.
    co_return;
}

Assets& Assets::Release(const std::vector<AssetRequest>& unloadedRequests) {
    for (const AssetRequest& request : unloadedRequests) {
        // Unlike `Cache`, this goes through the index operator, so `LoggingUsagesAssets` notes it
        // as a use. A bundle without a group throws, and the requests before it have been released
        // by then.
        ICachingGroup& group = (*this)[request.bundleName];
        request.keys.empty() ? group.ReleaseAll() : group.Release(request.keys);
    }
    return *this;
}

Assets& Assets::InLanguage(BundleId bundle, TolvaneAppUILang language) {
    const std::string code = EnumName(language);
    // Without a builder no groups have been made yet, so there is nothing to switch. A group that
    // is in the language already is kept with all that it has loaded.
    if (!groupsBuilder || (groupLanguages.contains(bundle) && groupLanguages.at(bundle) == code)) return *this;
    // A language without the bundle keeps the group that there is.
    if (!addressProvider->Find(bundle, code)) return *this;
    // The new group is empty and has to be cached before it is read. The former one releases its
    // assets in its destructor, once no running task shares it.
    groups[bundle] = groupsBuilder->BuildFor(code, bundle);
    groupLanguages[bundle] = code;
    return *this;
}

Assets& Assets::MarkAllCachesAsOld() {
    oldGroups = std::exchange(groups, {});
    // If the entries stayed, `InLanguage` would take a bundle as built although its group is gone.
    // Until new groups are made, a look-up throws.
    groupLanguages.clear();
    return *this;
}

Assets& Assets::ReleaseAllOldCaches() {
    // Released explicitly, because a task that still shares a group would otherwise keep its
    // assets loaded.
    for (const auto& [bundle, group] : oldGroups) group->ReleaseAll();
    oldGroups.clear();
    QrvResources::CleanUp();
    return *this;
}

void Assets::ThrowWrongType(BundleId bundle, const Asset& asset) {
    throw InvalidOperationError(fmt::format("An asset of {} is a {}", bundle.Name(), UnqualifiedName(typeid(asset))));
}

ICachingGroup& Assets::GroupOf(BundleId bundle) const {
    const auto found = groups.find(bundle);
    if (found == groups.end()) {
        throw KeyNotFoundError(fmt::format("The asset cache has no group of {}", bundle.Name()));
    }
    return *found->second;
}

// Reads the address map of the current language, not of the one the group was built in; after
// `InLanguage` the two can differ. Without a provider or a map the list is empty.
std::vector<std::string> Assets::KeysOf(BundleId bundle) const {
    std::vector<std::string> keys;
    if (!addressProvider) return keys;
    if (const AddressMap* addresses = addressProvider->Find(bundle, App::LanguageProvider().CurrentLanguage())) {
        for (const auto& [key, address] : *addresses) keys.push_back(key);
    }
    return keys;
}

Assets& Assets::BuildGroups(const std::vector<BundleId>& bundles, std::optional<TolvaneAppUILang> language) {
    // A new provider reads the address maps afresh. Existing groups are not affected, as they hold
    // their own copies.
    addressProvider = std::make_shared<AddressProvider>(std::string(kAppTag));
    groupsBuilder = std::make_unique<AssetGroupsFactory>(addressProvider);
    const std::string code = EnumName(language.value_or(App::GameplayLanguage()));
    // A bundle without a map in this language is not in the result: it gets no group, or keeps the
    // one it had.
    for (auto& [bundle, group] : groupsBuilder->BuildFor(code, bundles)) {
        groups[bundle] = std::move(group);
        groupLanguages[bundle] = code;
    }
    return *this;
}

void LoggingUsagesAssets::ReportUsage(BundleId bundle) {
    try {
        usages = Serializer(kAppTag).SetSubPath(std::string(kUsagesFile)).Load<UsageTable>().value_or(UsageTable{});
    } catch (const FormatError& error) {
        Log::Error(fmt::format("The table of asset usages cannot be read: {}", error.what()));
        // An unreadable table counts as empty, so the look-up that led here goes on.
        usages.clear();
    }
    SaveUsage(usages[Scenes::Active().name], bundle.Name());
}

void LoggingUsagesAssets::SaveUsage(std::vector<std::string>& list, const std::string& bundleName) {
    // The list is used as a set: a name that is in it already is not added again.
    if (std::ranges::find(list, bundleName) == list.end()) list.push_back(bundleName);
}

namespace PreloadAssetsUtil {

std::string GetLetterName(const MinigameSceneParameters& parameters) {
    // Without a `Designer` the game counts as one of letters. A learning type without a case of
    // its own gives the letter too.
    switch (parameters.Designer ? parameters.Designer->LearningType : SceneLearningType::Letters) {
        case SceneLearningType::Numbers: return parameters.Number;
        case SceneLearningType::Colors: return parameters.Color;
        case SceneLearningType::Shapes: return parameters.Shape;
        default: return parameters.Letter;
    }
}

}  // namespace PreloadAssetsUtil
}  // namespace Zelk::Quorvane
