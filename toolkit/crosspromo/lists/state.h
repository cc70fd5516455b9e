#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/tracked.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/storage/apps/apps_identifiers.h"

namespace Zelk::Legacy::CrossPromotion {

class CrossManager;
class IPriorityListStorage;

/// A sister app of a promo list, with its weight in [0, 100].
class TagInfo {
public:
    TagInfo() = default;
    TagInfo(std::string tag, double weight) : tag_(std::move(tag)), weight_(weight) {}

    static void Describe(Type<TagInfo>& type);

    const std::string& Tag() const { return tag_; }
    double Weight() const { return weight_; }
    /// Refuses, with an error, a weight outside [0, 100].
    bool SetWeight(double weight);
    std::shared_ptr<TagInfo> Copy() const { return std::make_shared<TagInfo>(tag_, weight_); }

private:
    std::string tag_;
    double weight_ = 0;
};

using TagList = std::vector<std::shared_ptr<TagInfo>>;

/// The apps of one language; language 0 is the standard list.
struct PriorityListEntry {
    int language = 0;
    TagList tags;

    PriorityListEntry() = default;
    PriorityListEntry(int lang, TagList list) : language(lang), tags(std::move(list)) {}
    static void Describe(Type<PriorityListEntry>& type);
};

/// The lists of one audience segment.
struct UserTypeList {
    int userType = 0;
    std::vector<std::shared_ptr<PriorityListEntry>> languages;

    static void Describe(Type<UserTypeList>& type);
};

/// Which sister apps this app promotes, per audience and language.
class State final : public ToolKit::RemoteJsonConfig<State> {
public:
    static constexpr const char* NestedFolder = "svc-cross-promotion";
    static constexpr int Revision = 3;
    /// A state with more lists, or a list with more apps, is refused: each list is converted and picked from as
    /// promos are chosen.
    static constexpr std::size_t kMostLists = 200;
    static constexpr std::size_t kMostTagsOfAList = 1000;

    int codeVersion = 0;
    std::vector<std::shared_ptr<UserTypeList>> priorities;
    std::vector<std::shared_ptr<PriorityListEntry>> inappPriorities;

    std::shared_ptr<Bundles> Bundles;
    std::shared_ptr<IPriorityListStorage> CrossPromoStorage;
    int UserType = 0;

    static void Describe(Type<State>& type);

    static std::string AssetName();
    static std::string AssetNameWithExtension() { return AssetName() + ".json"; }
    static std::filesystem::path LocalUri();
    static std::string ResourcePath() { return std::string(NestedFolder) + "/" + AssetName(); }
    static std::string BuildRemoteABUri(int version, std::string_view appTag);
    static std::shared_ptr<State> CreateInstanceFromSavedData();

    int FormatIteration() const override { return 0; }
    std::string LocalPrefsTopic() const override { return "cps"; }
    bool StoreDependent() const override { return true; }
    std::string Refusal() const override;
    using RemoteJsonConfig::SaveToFile;
    bool SaveToFile();

    int CodeVersion() const { return codeVersion; }
    void SetCodeVersion(int version) { codeVersion = version; }

    /// The language that every "current" operation uses: the manager's.
    TolvaneAppUILang CurrentLanguage() const;
    std::shared_ptr<UserTypeList> CurrentUserTypeList() const;
    /// Made from the standard list when the language has none.
    std::shared_ptr<PriorityListEntry> CurrentIconsPriorityEntry();
    TagList CurrentTags();
    std::vector<std::string> ValidTags();
    int AvailableIconsCount() { return static_cast<int>(ValidTags().size()); }
    std::vector<std::shared_ptr<AppBundleInfo>> Tags(int count);
    std::vector<std::shared_ptr<AppBundleInfo>> Tags() { return Tags(AvailableIconsCount()); }
    void ClearTags();
    std::vector<std::shared_ptr<AppBundleInfo>> GetPromoTagsListForLanguage(TolvaneAppUILang lang) const;
    std::string GetBannerBundleName(std::string_view appTag, TolvaneAppUILang lang) const;
    void ChangeCrossPromos(const ToolKit::AppIdentifierInfo& appIdentifier);
    std::vector<std::shared_ptr<AppBundleInfo>> ConvertToBundles(const std::vector<std::string>& tags,
                                                                 TolvaneAppUILang language) const;

    /// Owns the state's subscriptions to the manager and the store proxy.
    Tracked subscriptions;

private:
    std::map<TolvaneAppUILang, std::vector<std::shared_ptr<AppBundleInfo>>> cache_;
};

enum class SwitchingListAlgorithm { Shifting = 0, Weights = 1, UniformDistribution = 2 };

/// The current state and bundle list of the run.
namespace StateProvider {

SwitchingListAlgorithm& SwitchingAlgorithm();
int CurrentUserType();
const std::shared_ptr<State>& CurrentState();
void SetCurrentState(std::shared_ptr<State> state);
const std::shared_ptr<Bundles>& GetBundles();
void SetBundles(std::shared_ptr<Bundles> bundles);
/// Loads the saved list and state on first use; tests call it to start again.
void EnsureStarted();
void Reset();

}  // namespace StateProvider

}  // namespace Zelk::Legacy::CrossPromotion
