/*
 * Keeps a list of apps and answers lookups by tag or by package name. The state comes from the
 * cache file, else the bundled resource, else starts empty, and OnAfterRead builds the tag table
 * that both lookups search. The controller loads the state first, waits until every remote client
 * has answered, and then compares the announced version with that of its state. If they differ, it
 * downloads the document, has it parsed on a worker, and saves it before swapping the shared state
 * pointer.
 */
#include "toolkit/storage/apps/apps_identifiers.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/remote/storage_service.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

// With Revision 2 this gives "appsidentifiersstate-2". The resource, the cache file and the object
// in the store all share this name, so a new Revision moves all three at once.
const std::string& AssetName() {
    static const std::string name = "appsidentifiersstate-" + std::to_string(AppsIdentifiersState::Revision);
    return name;
}

std::string ResourcePath() { return std::string(AppsIdentifiersState::NestedFolder) + "/" + AssetName(); }

const ILog& StateLog() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<AppsIdentifiersState>();
    return *log;
}

const ILog& ControllerLog() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<AppsIdentifiersContoller>();
    return *log;
}

}  // namespace

// These strings are the member names in the JSON. The analytics tag and the installed answer are
// not listed, so they exist only in memory.
void AppIdentifierInfo::Describe(Type<AppIdentifierInfo>& type) {
    type.Field("_tag", &AppIdentifierInfo::tag_)
        .Field("_aliases", &AppIdentifierInfo::aliases_)
        .Field("_currentTag", &AppIdentifierInfo::currentTag_)
        .Field("_googlePackageName", &AppIdentifierInfo::googlePackageName_)
        .Field("_amazonPackageName", &AppIdentifierInfo::amazonPackageName_)
        .Field("_appleId", &AppIdentifierInfo::appleId_)
        .Field("_appleBrand", &AppIdentifierInfo::appleBrand_);
}

std::vector<std::string> AppIdentifierInfo::Aliases() const {
    std::vector<std::string> aliases;
    for (const std::string& alias : aliases_) {
        if (!alias.empty() && std::ranges::find(aliases, alias) == aliases.end()) aliases.push_back(alias);
    }
    // The app's own tag goes first unless the list already has it. Tag "a" with aliases "b", "",
    // "b" gives "a", "b".
    if (std::ranges::find(aliases, tag_) == aliases.end()) aliases.insert(aliases.begin(), tag_);
    return aliases;
}

StoreItemType AppIdentifierInfo::ItemType() const {
    if (tag_.empty()) return StoreItemType::Unknown;
    // Only the last non-empty piece decides: "foo-bundle" is a bundle, while "bundle-foo" is an
    // app. It looks at the original tag, not the current one.
    const std::vector<std::string> pieces = Text::Split(tag_, '-', Text::kRemoveEmpty);
    return !pieces.empty() && pieces.back() == "bundle" ? StoreItemType::Bundle : StoreItemType::App;
}

// The installed answer is not copied, so the copy asks the system for itself the first time.
std::shared_ptr<AppIdentifierInfo> AppIdentifierInfo::With(std::string analyticsTag) const {
    auto copy = std::make_shared<AppIdentifierInfo>();
    copy->tag_ = tag_;
    copy->aliases_ = aliases_;
    copy->currentTag_ = currentTag_;
    copy->googlePackageName_ = googlePackageName_;
    copy->amazonPackageName_ = amazonPackageName_;
    copy->appleId_ = appleId_;
    copy->appleBrand_ = appleBrand_;
    copy->analyticsTag_ = std::move(analyticsTag);
    return copy;
}

bool AppIdentifierInfo::IsInstalled(bool forceCheck) {
    // A bundle is never installed as such, so the system is not asked about it even when the check
    // is forced.
    if (ItemType() == StoreItemType::Bundle) return false;
    if (!installed_ || forceCheck) {
        installed_ = SystemUtilitiesProxy::AppIsInstalled(UriUtilities::GetAppLocalUri(AppId()));
    }
    return *installed_;
}

// The tag table is not a member of the document. It is derived from the identifiers, so whatever
// changes them has to rebuild it through OnAfterRead.
void AppsIdentifiersState::Describe(Type<AppsIdentifiersState>& type) {
    type.Field("_schemaVersion", &AppsIdentifiersState::schemaVersion_)
        .Field("_codeVersion", &AppsIdentifiersState::codeVersion_)
        .Field("_identifiers", &AppsIdentifiersState::identifiers_);
}

void AppsIdentifiersState::OnAfterRead() {
    tagIdentifiers_.clear();
    // The loop below and the id lookup dereference entries without a check, so nulls have to go
    // first.
    std::erase(identifiers_, nullptr);
    for (const std::shared_ptr<AppIdentifierInfo>& identifier : identifiers_) {
        // Plain assignment, so an entry replaces an alias copy that an earlier app left under this
        // tag. Of two entries with the same current tag, the later one stays.
        tagIdentifiers_[identifier->CurrentTag()] = identifier;
        // An app found under an old tag reports that tag; an alias never takes the place of an entry.
        for (const std::string& alias : identifier->Aliases()) {
            if (!tagIdentifiers_.contains(alias)) tagIdentifiers_.Add(alias, identifier->With(alias));
        }
    }
}

std::string AppsIdentifiersState::Refusal() const {
    // The bound itself is allowed: 1000 apps pass and 1001 are refused.
    if (identifiers_.size() <= kMostApps) return {};
    return Text::Concat("it lists ", identifiers_.size(), " apps, more than the ", kMostApps, " it may");
}

std::filesystem::path AppsIdentifiersState::LocalUri() {
    return Files::ProfileFolder() / NestedFolder / (AssetName() + ".json");
}

std::string AppsIdentifiersState::RemoteUri() {
    return StorageServices::Client::AppConfigContainer() + "/release/" + AssetName() + ".json";
}

std::shared_ptr<AppsIdentifiersState> AppsIdentifiersState::CreateInstanceFromSavedData() {
    std::string source;
    auto state = CreateFromSavedData(LocalUri(), ResourcePath(), source);
    // An empty source means that neither the cache nor the resource gave a document. The state
    // then has version 0, so any valid announced version, being at least 1, leads to a download.
    if (source.empty()) {
        StateLog().Error("can not find source file; init empty instance, v 0");
    } else {
        StateLog().Info("init v {0} from {1}", state->codeVersion_, source);
    }
    return state;
}

void AppsIdentifiersContoller::SubscribeToStartUp() {
    AppState::AppsIdentifiersContollerInitialization().Add(Owner::RunLong(), [] { Run(); });
}

void AppsIdentifiersContoller::DoAwake() {
    // The state has to be there before the next two calls, which read it to find this app's tag
    // and the saved version.
    state_ = AppsIdentifiersState::CreateInstanceFromSavedData();
    UpdateAppLinks();
    // Covers the case where the clients had all answered before this object subscribed. Otherwise
    // the handler below does the work once the last of them reports.
    if (StorageServices::EveryRemoteClientHasAnswered()) HandleRemoteUpdate();
    RemoteConfig::ClientInitialized().Add(
        this, [this](Source) { Multithreading::EngineDispatcher::Dispatch(this, [this] { HandleRemoteUpdate(); }); });
}

// The handler captures this object, so it must not outlive it.
void AppsIdentifiersContoller::DoDestroy() { RemoteConfig::ClientInitialized().RemoveAll(this); }

bool AppsIdentifiersContoller::TryGetAppInfoByTag(const std::string& tag,
                                                  std::shared_ptr<AppIdentifierInfo>& info) const {
    // Cleared first, so that a failed lookup never leaves the caller with an older result.
    info = nullptr;
    if (tag.empty() || !state_) return false;
    if (const auto* found = state_->TagIdentifiers().Find(tag)) info = *found;
    return info != nullptr;
}

bool AppsIdentifiersContoller::HasCurrentPlatformEntry(const std::string& tag) const {
    std::shared_ptr<AppIdentifierInfo> info;
    return TryGetAppInfoByTag(tag, info) && info->HasCurrentPlatformEntry();
}

// An unknown tag gives false, just like an app that is not installed. With the default force the
// system is asked on each call; pass false to reuse the answer kept in the entry.
bool AppsIdentifiersContoller::IsInstalled(const std::string& tag, bool forceCheck) const {
    std::shared_ptr<AppIdentifierInfo> info;
    return TryGetAppInfoByTag(tag, info) && info->IsInstalled(forceCheck);
}

std::shared_ptr<AppIdentifierInfo> AppsIdentifiersContoller::GetAppIdentifierInfoById(std::string_view appId) const {
    if (appId.empty() || !state_) return nullptr;
    // Walks the whole table, alias copies included, so the match may be such a copy. Its
    // CurrentTag is still that of the app, while its AnalyticsTag is the alias.
    for (const auto& [tag, info] : state_->TagIdentifiers()) {
        if (info->AppId() == appId) return info;
    }
    return nullptr;
}

AppsIdentifiersState::List AppsIdentifiersContoller::GetAppIdentifiers() const {
    return state_ ? state_->Identifiers() : AppsIdentifiersState::List();
}

// Fills in this app's own tag only while it is empty. It runs after the load and again after an
// accepted download, so an app that the saved list lacks can still get its tag from a newer one.
void AppsIdentifiersContoller::UpdateAppLinks() {
    if (!state_) return;
    AppInformation& appInfo = AppSettings::instance().appInfo;
    if (!appInfo.appTag.empty()) return;
    if (const auto own = GetAppIdentifierInfoById(appInfo.appId())) appInfo.UpdateAppTag(own->CurrentTag());
}

void AppsIdentifiersContoller::HandleRemoteUpdate() {
    // The list is asked for once a start, with the values of the last client to answer, rather than once for each.
    if (!StorageServices::EveryRemoteClientHasAnswered()) return;
    static const AnalyticsKey remoteConfigKey = VexaAnalyticsKey("ai", "configVersion");
    const std::string key = remoteConfigKey.ToString();
    const int version = RemoteConfig::GetInteger(remoteConfigKey, 0, true);
    // A missing value reads as the default 0, so versions have to start at 1.
    if (version < 1) {
        ControllerLog().Warning(
            "Remote Config update failed; can not process value. Key = {0}. No further actions required.", key);
        return;
    }
    const int saved = state_ ? state_->CodeVersion() : 0;
    // Only equality stops here. With 7 saved and 5 announced the document is fetched as well, so
    // an older version can be put back.
    if (version == saved) {
        ControllerLog().Info(
            "received Remote Config update. Key = {0}, value = {1}. Value is the same as the one saved "
            "previously, no further actions required.",
            key, version);
        return;
    }
    ControllerLog().Info(
        "received Remote Config update. Key = {0}, value = {1}. Saved instance is of v {2}, so we'll "
        "proceed with config file update.",
        key, version, saved);
    const std::string remote = AppsIdentifiersState::RemoteUri();
    ControllerLog().Info("requesting config at {0}", remote);
    StorageServices::FileLoader::GetTextBlob(
        StorageServices::FileLoader::LoadSet::CROSS_PROMO, this,
        [this, version](const StorageServices::RestResponse<>& response) {
            // No document and no reason are passed here, because ProcessResponse looks at the
            // error before it looks at either.
            if (response.IsError) return ProcessResponse(response, version, nullptr, {});
            AppsIdentifiersState::ReadElsewhere(
                this, response.Content, true,
                [this, response = response.WithoutContent(), version](std::shared_ptr<AppsIdentifiersState> downloaded,
                                                                      const std::string& why) {
                    ProcessResponse(response, version, std::move(downloaded), why);
                });
        },
        remote, AppsIdentifiersState::kMostBytes);
}

void AppsIdentifiersContoller::ProcessResponse(const StorageServices::RestResponse<>& response, int requestedVersion,
                                               std::shared_ptr<AppsIdentifiersState> downloaded, std::string_view why) {
    // This test has to come before the one for a missing document, since a failed transfer has
    // none either and would be reported as unreadable content.
    if (response.IsError) {
        AppsIdentifiersState::TellServerError(response,
                                              [](const std::string& line) { ControllerLog().Error("{0}", line); });
        return;
    }
    if (!downloaded) {
        AppsIdentifiersState::TellCannotProcess(response.Url, response.Source, why, [](const std::string& line) {
            ControllerLog().Error("{0}", line);
            // True says that the line was shown, which keeps it from being written to the engine's
            // log too.
            return true;
        });
        return;
    }
    // If 8 was announced but the store still serves 7, the download is dropped, and both the cache
    // and the state in use stay as they were.
    if (downloaded->CodeVersion() != requestedVersion) {
        ControllerLog().Warning(
            "received server response. Version on server ({0}) is different from the requested one ({1}). Url: {2}",
            downloaded->CodeVersion(), requestedVersion, response.Url);
        return;
    }
    // Saved before the swap: if the write fails, the old state stays in use and its version still
    // differs from the announced one, so a later start tries again.
    if (!downloaded->SaveToFile()) {
        ControllerLog().Error("failed to save new data to the device. Url: {0}", response.Url);
        return;
    }
    // Entries handed out earlier stay valid through their shared pointers, but they belong to the
    // old list and no longer follow the registry.
    state_ = downloaded;
    UpdateAppLinks();
    ControllerLog().Info("successfully updated from server (new version is {0})", requestedVersion);
}

}  // namespace Zelk::ToolKit
