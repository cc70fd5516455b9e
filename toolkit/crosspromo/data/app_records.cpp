/*
 * Decides which sister apps may be promoted on this device and which asset bundles show them. A
 * catalogue entry picks the version line that suits the running app, checks itself once and caches
 * both answers, so later questions are cheap but do not follow later changes. Country rules live
 * in a separate list that the controller loads from saved data when it awakes and replaces when
 * remote config names another version. That replacement passes through a download, a version check
 * and a save before the new list is used.
 */
#include "toolkit/crosspromo/data/app_records.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/services/device.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/legacy/shell/country_analyzer.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/remote/storage_service.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::ColorLogger::MessageType;
namespace FileLoader = ToolKit::StorageServices::FileLoader;
namespace Client = ToolKit::StorageServices::Client;

namespace {

void StateError(std::string_view text) {
    PromoLogs::Write(PromoLogs::Settings().crossPromoStateLog.processing, MessageType::Error, "CrossPromoState", text);
}

void CountriesLog(MessageType type, std::string_view text) {
    PromoLogs::Write(PromoLogs::Settings().appsCountriesStateLog, type, "AppsCountriesState", text);
}

}  // namespace

void AppBundleVersionInfo::Describe(Type<AppBundleVersionInfo>& type) {
    type.Field("appVersion", &AppBundleVersionInfo::appVersion)
        .Field("icoBundleCode", &AppBundleVersionInfo::icoBundleCode)
        .Field("bannerBundleCode", &AppBundleVersionInfo::bannerBundleCode)
        .Field("languages", &AppBundleVersionInfo::languages);
}

void AppBundleInfo::Describe(Type<AppBundleInfo>& type) {
    type.Field("appTag", &AppBundleInfo::appTag).Field("versions", &AppBundleInfo::versions);
}

std::optional<Version> AppBundleInfo::TryParseVersion(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto parts = Text::Split(text, '.');
    if (parts.size() < 2) return std::nullopt;
    for (const std::string& part : parts) {
        if (!std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    }
    if (parts.size() > 3) parts.resize(3);
    return Version::Parse(Text::Join(".", parts));
}

// Parsed on the first call and shared by all entries. The reference is writable, but an entry that
// has already chosen its active line keeps it, so a changed version reaches only entries that have
// not been asked yet.
std::optional<Version>& AppBundleInfo::OwnVersion() {
    static std::optional<Version> version = [] {
        const std::string text = ToolKit::AppVersionPlugin::GetAppVersion();
        ::Engine::Log::Info("DEBUGGABLE APPVERSION: " + text);
        std::optional<Version> parsed = TryParseVersion(text);
        ::Engine::Log::Info(Text::Format("DEBUGGABLE APPVERSION CONVERTED: {0}", parsed ? parsed->ToString() : ""));
        return parsed;
    }();
    return version;
}

const AppBundleVersionInfo& AppBundleInfo::ActiveVersion() {
    if (active_) return *active_;
    // The empty line is stored before the search, so an entry without versions, without a fitting
    // line or with an unreadable own version still returns a valid reference. ItemIsValid then
    // refuses it for its missing languages.
    active_ = AppBundleVersionInfo{};
    const std::optional<Version>& own = OwnVersion();
    if (!versions || !own) return *active_;
    std::optional<Version> best;
    for (const AppBundleVersionInfo& line : *versions) {
        // Two dots mean three numbers. "2.1" would pass the parser but is skipped here, since a
        // catalogue line has to name its patch number.
        const bool threeNumbers = std::ranges::count(line.appVersion, '.') >= 2;
        const std::optional<Version> version = threeNumbers ? TryParseVersion(line.appVersion) : std::nullopt;
        if (!version) {
            if (::Engine::Services::Device().IsDebugBuild()) {
                // Picks the message by cause: "2.1" parses yet has a single dot and gets the text
                // about three numbers, while "abc" or "1.2.x" gets the parsing one. The line is
                // skipped in release builds too, just without a report.
                StateError(threeNumbers || !TryParseVersion(line.appVersion)
                               ? Text::Concat("crosspromobundles: appVersion ", line.appVersion, " for ", appTag,
                                              " could not be parsed")
                               : Text::Concat("crosspromobundles: appVersion ", line.appVersion, " for ", appTag,
                                              " contains less than 3 numbers. ", "Must be: Major.Minor.Patch"));
            }
            continue;
        }
        if (*version > *own) continue;
        if (!best || *version > *best) {
            best = version;
            active_ = line;
        }
    }
    return *active_;
}

// Marks itself as checked before the work starts and returns the stored result from then on. The
// tests run from cheap to dependent: first the entry's own fields, then its path parts, then the
// identifiers record that the last checks read.
bool AppBundleInfo::ItemIsValid() {
    if (std::exchange(checked_, true)) return valid_;
    const auto fail = [&](std::string_view message) {
        StateError(Text::Concat(message, appTag));
        valid_ = false;
        return false;
    };
    const AppBundleVersionInfo& line = ActiveVersion();
    if (appTag.empty() || !line.languages || line.languages->empty() || line.icoBundleCode.empty() ||
        line.bannerBundleCode.empty())
        return fail("Check 'bundles' list in config file - this entry is unusable: appTag = ");
    // The tag and both codes come from the catalogue and end up in asset bundle names, so each has
    // to be a plain path part before the entry is used further.
    if (!StringUtils::IsSafePathPart(appTag) || !StringUtils::IsSafePathPart(line.icoBundleCode) ||
        !StringUtils::IsSafePathPart(line.bannerBundleCode)) {
        // A refusal of what the store sent, which the promotion's own logs, off as shipped, would keep to themselves.
        ::Engine::Log::Warning(
            Text::Concat("The promo catalogue names an unsafe path; its entry is not used: appTag = ", appTag,
                         ", bundle codes ", line.icoBundleCode, " and ", line.bannerBundleCode));
        valid_ = false;
        return false;
    }
    std::shared_ptr<ToolKit::AppIdentifierInfo> record;
    if (!ToolKit::AppsIdentifiersContoller::instance()->TryGetAppInfoByTag(appTag, record))
        return fail("appsidentifiersstate config does not contain this entry: appTag = ");
    // An app must not promote itself. Its tag is compared with the aliases as well as the current
    // tag, so an entry listed under a former name of this app is caught too.
    const std::string& ownTag = ToolKit::AppSettings::instance().appInfo.appTag;
    const auto aliases = record->Aliases();
    if (std::ranges::find(aliases, ownTag) != aliases.end() || record->CurrentTag() == ownTag)
        return fail("Remove your app's entry from 'bundles' list in config file: appTag = ");
    if (!record->HasCurrentPlatformEntry())
        return fail(
            "Remove this app's entry from 'bundles' list in config file - it does not support current platform: appTag "
            "= ");
    if (!PromoBundleRevisions::IsRevisionSupported(StringUtils::GetBundleRevisionFromBundleCode(line.icoBundleCode)))
        return fail("Icon bundle revision is not supported by this version of app: appTag = ");
    return true;
}

bool AppBundleInfo::IsInstalled() const {
    return ToolKit::AppsIdentifiersContoller::instance()->IsInstalled(appTag, true);
}

bool AppBundleInfo::IsAvailableInCurrentCountry() const {
    return AppsCountriesController::instance()->IsAvailableInCountry(appTag, ToolKit::CountryAnalyzer::UserCountry());
}

// The list holds plain numbers, so the enum value is compared as an int. An entry without a
// language list supports no language.
bool AppBundleInfo::IsLanguageAvailable(TolvaneAppUILang language) {
    const auto& languages = ActiveVersion().languages;
    return languages && std::ranges::find(*languages, static_cast<int>(language)) != languages->end();
}

// Joins six parts with dashes and lowers the whole name, so the letter case of the tag or of the
// language's enum name makes no difference to the result.
std::string AppBundleInfo::GetAssetBundleName(std::string_view type, std::string_view code,
                                              TolvaneAppUILang language) const {
    return Text::ToLower(Text::Format("{0}-{1}-{2}-{3}-{4}-{5}", StoreValueName(),
                                      CrossConstants::DefaultPrefabBundleName, appTag, type, code, EnumName(language)));
}

std::string AppBundleInfo::GetIconAssetBundleName(TolvaneAppUILang language) {
    return GetAssetBundleName(CrossConstants::DefaultIcoBundleName, IcoBundleCode(), language);
}

std::string AppBundleInfo::GetBannerAssetBundleName(TolvaneAppUILang language) {
    return GetAssetBundleName(CrossConstants::DefaultBannerBundleName, BannerBundleCode(), language);
}

void Bundles::Describe(Type<Bundles>& type) {
    type.Field("codeVersion", &Bundles::codeVersion).Field("bundles", &Bundles::bundles);
}

std::string Bundles::AssetName() { return Text::Format("{0}-crosspromobundles-{1}", StoreValueName(), Revision); }

std::filesystem::path Bundles::LocalUri() {
    return Files::ProfileFolder() / "svc-cross-promotion" / AssetNameWithExtension();
}

// For version 7 and tag "t1" the path under the container is /release/t1/, then the asset name,
// then -7.json. An empty tag leaves its folder out, which gives the catalogue shared between apps.
std::string Bundles::BuildRemoteABUri(int version, std::string_view appTag) {
    std::string path = Client::AppConfigContainer() + "/release/";
    if (!appTag.empty()) path += std::string(appTag) + "/";
    return path + AssetName() + "-" + std::to_string(version) + ".json";
}

// An empty text means the catalogue is accepted. Exactly 1000 apps still pass; 1001 are refused.
std::string Bundles::Refusal() const {
    if (bundles.size() <= kMostApps) return {};
    return Text::Concat("it lists ", bundles.size(), " apps, more than the ", kMostApps, " it may");
}

// Null entries are passed over, and the first entry wins if a tag is listed twice.
std::shared_ptr<AppBundleInfo> Bundles::GetBundleWithTag(std::string_view appTag) const {
    for (const auto& record : bundles) {
        if (record && record->appTag == appTag) return record;
    }
    return nullptr;
}

std::string Bundles::GetBannerBundleName(std::string_view appTag, TolvaneAppUILang language) const {
    const auto record = GetBundleWithTag(appTag);
    return record ? record->GetBannerAssetBundleName(language) : std::string();
}

void AppCountriesInfo::Describe(Type<AppCountriesInfo>& type) {
    type.Field("_tag", &AppCountriesInfo::_tag)
        .Field("_google", &AppCountriesInfo::_google)
        .Field("_amazon", &AppCountriesInfo::_amazon)
        .Field("_apple", &AppCountriesInfo::_apple);
}

// Turns the country codes into a mode and a list, once. No list, or an empty one, allows all
// countries. ["US", "CA"] limits the app to those two. UN in the list is a marker that inverts it:
// ["UN", "US"] means everywhere but US, and ["UN"] alone means nowhere.
void AppCountriesInfo::Init() {
    if (std::exchange(initialized_, true)) return;
    if (!_google || _google->empty()) {
        mode_ = CountryListUsageMode::All;
        return;
    }
    countries_.clear();
    for (const std::string& code : *_google) {
        TolvaneAppCountryCode country{};
        // Codes that do not parse are dropped. If none of them parses, the mode is still
        // LimitToList, but with no country in it.
        if (!CPRemoteSettings::TryParseEnum(code, country)) continue;
        if (std::ranges::find(countries_, country) == countries_.end()) countries_.push_back(country);
    }
    // The marker is taken out of the list before the mode is chosen, so that an emptied list shows
    // that UN stood alone.
    if (std::erase(countries_, TolvaneAppCountryCode::UN) > 0) {
        mode_ = countries_.empty() ? CountryListUsageMode::None : CountryListUsageMode::ExcludeList;
    } else {
        mode_ = CountryListUsageMode::LimitToList;
    }
}

// A user whose country is UN passes both list modes, since neither list can speak for that value;
// only the None mode turns such a user away.
bool AppCountriesInfo::IsAvailableInCountry(TolvaneAppCountryCode country) {
    Init();
    const bool listed = std::ranges::find(countries_, country) != countries_.end();
    switch (mode_) {
        case CountryListUsageMode::All: return true;
        case CountryListUsageMode::None: return false;
        case CountryListUsageMode::LimitToList: return country == TolvaneAppCountryCode::UN || listed;
        case CountryListUsageMode::ExcludeList: return country == TolvaneAppCountryCode::UN || !listed;
    }
    return true;
}

void AppsCountriesState::Describe(Type<AppsCountriesState>& type) {
    type.Field("_schemaVersion", &AppsCountriesState::_schemaVersion)
        .Field("_codeVersion", &AppsCountriesState::_codeVersion)
        .Field("_apps", &AppsCountriesState::_apps);
}

// The revision is part of the name, here appscountriesstate-1.json, so raising it makes the app
// look for a new file instead of reading one saved under the former number.
std::filesystem::path AppsCountriesState::LocalUri() {
    return Files::ProfileFolder() / NestedFolder / (AssetName() + ".json");
}

std::string AppsCountriesState::ResourcePath() { return std::string(NestedFolder) + "/" + AssetName(); }

std::string AppsCountriesState::RemoteUri() {
    return Client::AppConfigContainer() + "/release/" + AssetName() + ".json";
}

// An empty source tells that no saved data was found. The instance then stands at version 0, which
// differs from each remote number HandleRemoteUpdate accepts, so the next usable remote value
// leads to a download.
std::shared_ptr<AppsCountriesState> AppsCountriesState::CreateInstanceFromSavedData() {
    std::string source;
    auto state = CreateFromSavedData(LocalUri(), ResourcePath(), source);
    if (source.empty()) {
        CountriesLog(MessageType::Error, "can not find source file; init empty instance, v 0");
    } else {
        CountriesLog(MessageType::Info, Text::Concat("init v ", state->_codeVersion, " from ", source));
    }
    return state;
}

// Built on the first call and kept, so _apps has to be complete by then; entries added afterwards
// would not be found. The index shares the entries with _apps rather than copying them.
const OrderedMap<std::string, std::shared_ptr<AppCountriesInfo>>& AppsCountriesState::apps() {
    if (!byTag_) {
        byTag_.emplace();
        for (const auto& app : _apps) {
            if (app && !app->_tag.empty() && !byTag_->contains(app->_tag)) byTag_->emplace(app->_tag, app);
        }
    }
    return *byTag_;
}

void AppsCountriesController::AddToInitialization() {
    ToolKit::AppState::AppsCountriesControllerInitialization().Add(Owner::RunLong(), [] { Run(); });
}

// The saved state is loaded first because HandleRemoteUpdate compares its version and questions
// about countries need an answer from the start. If the remote clients have already answered, the
// update is handled at once instead of waiting for an event that may not come again.
void AppsCountriesController::DoAwake() {
    state_ = AppsCountriesState::CreateInstanceFromSavedData();
    if (ToolKit::StorageServices::EveryRemoteClientHasAnswered()) HandleRemoteUpdate();
    ToolKit::RemoteConfig::ClientInitialized().Add(this, [this](ToolKit::Source) {
        // Goes through the dispatcher, so the update runs on the main thread in a later frame step
        // and is dropped if this controller has been freed by then.
        ToolKit::Multithreading::EngineDispatcher::Dispatch(this, [this] { HandleRemoteUpdate(); });
    });
}

void AppsCountriesController::DoDestroy() { ToolKit::RemoteConfig::ClientInitialized().RemoveAll(this); }

// Open by default: without a state, or for an app the list does not name, the answer is yes. Only
// an empty tag or the app's own rule can say no.
bool AppsCountriesController::IsAvailableInCountry(const std::string& appTag, TolvaneAppCountryCode country) {
    if (appTag.empty()) return false;
    if (!state_) return true;
    const auto* rule = state_->apps().Find(appTag);
    return rule == nullptr || (*rule)->IsAvailableInCountry(country);
}

void AppsCountriesController::HandleRemoteUpdate() {
    // The list is asked for once a start, with the values of the last client to answer, rather than once for each.
    if (!ToolKit::StorageServices::EveryRemoteClientHasAnswered()) return;
    static const ToolKit::VexaAnalyticsKey key("ac", "configVersion");
    const std::string keyText = key.ToString();
    const int value = ToolKit::RemoteConfig::GetInteger(key, 0, true);
    if (value < 1) {
        CountriesLog(MessageType::Warning, Text::Concat("Remote Config update failed; can not process value. Key = ",
                                                        keyText, ". No further actions required."));
        return;
    }
    // Compares for equality, not for a higher number, so the server can also go back: with 5 saved
    // and 4 announced, version 4 is fetched.
    if (value == state_->_codeVersion) {
        CountriesLog(MessageType::Info,
                     Text::Concat("received Remote Config update. Key = ", keyText, ", value = ", value,
                                  ". Value is the same as the one saved previously, no further actions required."));
        return;
    }
    CountriesLog(MessageType::Info, Text::Concat("received Remote Config update. Key = ", keyText, ", value = ", value,
                                                 ". Saved instance is of v ", state_->_codeVersion,
                                                 ", so we'll proceed with config file update."));
    const std::string remote = AppsCountriesState::RemoteUri();
    CountriesLog(MessageType::Info, "requesting config: " + remote);
    // The requested number is captured by value, so the answer is checked against what was asked
    // for even if remote config has changed in the meantime.
    FileLoader::GetTextBlob(
        FileLoader::LoadSet::CROSS_PROMO, this,
        [this, value](const ToolKit::StorageServices::RestResponse<>& response) {
            ProcessRequestResponse(response, value);
        },
        remote, AppsCountriesState::kMostBytes);
}

// Each failed step returns with the current state untouched, both in memory and in its version
// number. As that number still differs from the announced one, a later update asks for the list
// again.
void AppsCountriesController::ProcessRequestResponse(const ToolKit::StorageServices::RestResponse<>& response,
                                                     int requestedVersion) {
    if (response.IsError) {
        AppsCountriesState::TellServerError(response,
                                            [](const std::string& line) { CountriesLog(MessageType::Error, line); });
        return;
    }
    std::string why;
    const auto fresh = AppsCountriesState::ReadServerResponse(response.Content, why);
    if (!fresh) {
        AppsCountriesState::TellCannotProcess(response.Url, response.Source, why, [](const std::string& line) {
            CountriesLog(MessageType::Error, line);
            return PromoLogs::Settings().appsCountriesStateLog.enabled();
        });
        return;
    }
    // The file may lag behind the announced number. If 7 was requested and the server still
    // delivers 6, the answer is dropped.
    if (fresh->_codeVersion != requestedVersion) {
        CountriesLog(MessageType::Warning, Text::Concat("received server response. Version on server (",
                                                        fresh->_codeVersion, ") is different from the requested one (",
                                                        requestedVersion, "). Url: ", response.Url));
        return;
    }
    // Saved before it is put to use, so the version in memory does not run ahead of the one on the
    // device.
    if (!fresh->SaveToFile()) {
        CountriesLog(MessageType::Error, "failed to save new data to the device. Url: " + response.Url);
        return;
    }
    // Replaces the pointer and not the contents, so a caller that still holds the former state
    // keeps a consistent list.
    state_ = fresh;
    CountriesLog(MessageType::Info,
                 Text::Concat("successfully updated from server (new version is ", fresh->_codeVersion, ")"));
}

}  // namespace Zelk::Legacy::CrossPromotion
