#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/text/version.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/storage/apps/remote_json_config.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::TolvaneAppCountryCode;

/// One app-version line of a promoted app: its icon and banner bundles and their languages.
struct AppBundleVersionInfo {
    std::string appVersion;
    std::string icoBundleCode;
    std::string bannerBundleCode;
    std::optional<std::vector<int>> languages;

    static void Describe(Type<AppBundleVersionInfo>& type);
};

/// One promoted app of the bundle list.
class AppBundleInfo {
public:
    std::string appTag;
    std::optional<std::vector<AppBundleVersionInfo>> versions;

    static void Describe(Type<AppBundleInfo>& type);

    const std::string& AppTag() const { return appTag; }
    /// Validated once, on the first question.
    bool ItemIsValid();
    bool IsInstalled() const;
    bool IsAvailableInCurrentCountry() const;

    const AppBundleVersionInfo& ActiveVersion();
    const std::string& IcoBundleCode() { return ActiveVersion().icoBundleCode; }
    const std::string& BannerBundleCode() { return ActiveVersion().bannerBundleCode; }
    std::vector<int> Languages() { return ActiveVersion().languages.value_or(std::vector<int>{}); }
    bool IsLanguageAvailable(TolvaneAppUILang language);

    std::string GetIconAssetBundleName(TolvaneAppUILang language);
    std::string GetBannerAssetBundleName(TolvaneAppUILang language);
    std::string GetAssetBundleName(std::string_view type, std::string_view code, TolvaneAppUILang language) const;

    /// Three numbers or more, each all digits; the first three are kept.
    static std::optional<Version> TryParseVersion(std::string_view text);
    /// The app's own version, parsed once; tests may set it.
    static std::optional<Version>& OwnVersion();

private:
    std::optional<AppBundleVersionInfo> active_;
    bool checked_ = false;
    bool valid_ = true;
};

/// The catalogue of promotable apps: per app tag its versions with their bundles and languages.
class Bundles final : public ToolKit::RemoteJsonConfig<Bundles> {
public:
    static constexpr int Revision = 2;
    /// A longer catalogue is refused: each of its apps is looked up and checked as promos are chosen.
    static constexpr std::size_t kMostApps = 1000;

    static void Describe(Type<Bundles>& type);

    static std::string AssetName();
    static std::string AssetNameWithExtension() { return AssetName() + ".json"; }
    static std::filesystem::path LocalUri();
    static std::string BuildRemoteABUri(int version, std::string_view appTag);

    int FormatIteration() const override { return 0; }
    std::string LocalPrefsTopic() const override { return "cpb"; }
    bool StoreDependent() const override { return true; }
    using RemoteJsonConfig::SaveToFile;
    bool SaveToFile() { return SaveToFile(LocalUri()); }

    int CodeVersion() const { return codeVersion; }
    void SetCodeVersion(int version) { codeVersion = version; }
    std::shared_ptr<AppBundleInfo> GetBundleWithTag(std::string_view appTag) const;
    /// Empty when the tag is not listed.
    std::string GetBannerBundleName(std::string_view appTag, TolvaneAppUILang language) const;
    std::string Refusal() const override;

    int codeVersion = 0;
    std::vector<std::shared_ptr<AppBundleInfo>> bundles;
};

/// One app's countries.
class AppCountriesInfo {
public:
    enum class CountryListUsageMode { None = 0, LimitToList = 1, ExcludeList = 2, All = 3 };

    std::string _tag;
    std::optional<std::vector<std::string>> _google;
    std::optional<std::vector<std::string>> _amazon;
    std::optional<std::vector<std::string>> _apple;

    static void Describe(Type<AppCountriesInfo>& type);

    const std::string& tag() const { return _tag; }
    void Init();
    bool IsAvailableInCountry(TolvaneAppCountryCode country);
    CountryListUsageMode Mode() {
        Init();
        return mode_;
    }

private:
    bool initialized_ = false;
    CountryListUsageMode mode_ = CountryListUsageMode::All;
    std::vector<TolvaneAppCountryCode> countries_;
};

/// In which countries each sister app may be promoted.
class AppsCountriesState final : public ToolKit::RemoteJsonConfig<AppsCountriesState> {
public:
    static constexpr const char* NestedFolder = "svc-dynamic-links";
    static constexpr int Revision = 1;

    std::string _schemaVersion = "20181211";
    int _codeVersion = 0;
    std::vector<std::shared_ptr<AppCountriesInfo>> _apps;

    static void Describe(Type<AppsCountriesState>& type);

    static std::shared_ptr<AppsCountriesState> CreateInstanceFromSavedData();
    static std::string AssetName() { return "appscountriesstate-" + std::to_string(Revision); }
    static std::filesystem::path LocalUri();
    static std::string ResourcePath();
    static std::string RemoteUri();

    int FormatIteration() const override { return 0; }
    std::string LocalPrefsTopic() const override { return "ac"; }
    bool StoreDependent() const override { return false; }
    using RemoteJsonConfig::SaveToFile;
    bool SaveToFile() { return SaveToFile(LocalUri()); }

    int codeVersion() const { return _codeVersion; }
    /// By tag; the first of a tag wins and empty tags are left out.
    const OrderedMap<std::string, std::shared_ptr<AppCountriesInfo>>& apps();

private:
    std::optional<OrderedMap<std::string, std::shared_ptr<AppCountriesInfo>>> byTag_;
};

/// Keeps the apps-by-country state current and answers whether an app may be promoted in a country.
class AppsCountriesController final : public ToolKit::GlobalSingletonBehaviour<AppsCountriesController> {
public:
    /// Has the application state make the controller in its first step.
    static void AddToInitialization();

    bool IsAvailableInCountry(const std::string& appTag, TolvaneAppCountryCode country);
    void HandleRemoteUpdate();
    void ProcessRequestResponse(const ToolKit::StorageServices::RestResponse<>& response, int requestedVersion);
    const std::shared_ptr<AppsCountriesState>& State() const { return state_; }

private:
    void DoAwake() override;
    void DoDestroy() override;

    std::shared_ptr<AppsCountriesState> state_;
};

}  // namespace Zelk::Legacy::CrossPromotion
