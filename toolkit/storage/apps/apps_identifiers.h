#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/storage/apps/remote_json_config.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::ToolKit {

enum class StoreItemType { Unknown, App, Bundle };

/// One of the maker's apps.
class AppIdentifierInfo {
public:
    static void Describe(Type<AppIdentifierInfo>& type);

    const std::string& Tag() const { return tag_; }
    /// The tag that it goes by now.
    const std::string& CurrentTag() const { return currentTag_.empty() ? tag_ : currentTag_; }
    /// The tag under which it was found.
    const std::string& AnalyticsTag() const { return analyticsTag_.empty() ? CurrentTag() : analyticsTag_; }
    bool IsOriginalTagUsed() const { return AnalyticsTag() == CurrentTag(); }
    /// Each once, its own tag among them.
    std::vector<std::string> Aliases() const;

    TolvaneAppBrand Brand() const { return TolvaneAppBrand::ZELK; }
    /// Its package name on this platform.
    const std::string& AppId() const { return googlePackageName_; }
    bool HasCurrentPlatformEntry() const { return !AppId().empty(); }
    StoreItemType ItemType() const;

    /// A copy that reports under another tag.
    std::shared_ptr<AppIdentifierInfo> With(std::string analyticsTag) const;
    /// The system is asked the first time, and again if that is forced.
    bool IsInstalled(bool forceCheck);

private:
    std::string tag_;
    std::vector<std::string> aliases_;
    std::string currentTag_;
    std::string googlePackageName_;
    std::string amazonPackageName_;
    std::string appleId_;
    std::string appleBrand_;

    std::string analyticsTag_;
    std::optional<bool> installed_;
};

/// The document that lists the maker's apps.
class AppsIdentifiersState final : public RemoteJsonConfig<AppsIdentifiersState> {
public:
    using List = std::vector<std::shared_ptr<AppIdentifierInfo>>;
    using Table = OrderedMap<std::string, std::shared_ptr<AppIdentifierInfo>>;

    static constexpr const char* NestedFolder = "svc-dynamic-links";
    static constexpr int Revision = 2;
    /// A longer list is refused: every app and alias of it is indexed at each start.
    static constexpr std::size_t kMostApps = 1000;

    static void Describe(Type<AppsIdentifiersState>& type);
    void OnAfterRead();

    static std::shared_ptr<AppsIdentifiersState> CreateInstanceFromSavedData();
    /// The cache file, and the path in the object store.
    static std::filesystem::path LocalUri();
    static std::string RemoteUri();

    int FormatIteration() const override { return 2; }
    std::string LocalPrefsTopic() const override { return "ai"; }
    bool StoreDependent() const override { return false; }
    std::string Refusal() const override;
    using RemoteJsonConfig::SaveToFile;
    bool SaveToFile() { return SaveToFile(LocalUri()); }

    int CodeVersion() const { return codeVersion_; }
    const List& Identifiers() const { return identifiers_; }
    /// Each app under its current tag, and a copy under each alias that no other app has taken.
    const Table& TagIdentifiers() const { return tagIdentifiers_; }

private:
    std::string schemaVersion_ = "20180124";
    int codeVersion_ = 0;
    List identifiers_;
    Table tagIdentifiers_;
};

/// The registry of the maker's apps. It fetches a new document when the remote values announce another version.
class AppsIdentifiersContoller final : public GlobalSingletonBehaviour<AppsIdentifiersContoller> {
public:
    /// Has the application state make it.
    static void SubscribeToStartUp();

    bool TryGetAppInfoByTag(const std::string& tag, std::shared_ptr<AppIdentifierInfo>& info) const;
    bool HasCurrentPlatformEntry(const std::string& tag) const;
    bool IsInstalled(const std::string& tag, bool forceCheck = true) const;
    std::shared_ptr<AppIdentifierInfo> GetAppIdentifierInfoById(std::string_view appId) const;
    AppsIdentifiersState::List GetAppIdentifiers() const;

private:
    void DoAwake() override;
    void DoDestroy() override;
    void UpdateAppLinks();
    void HandleRemoteUpdate();
    /// `downloaded` is what was read of the response, on a worker, and `why` says why it is none.
    void ProcessResponse(const StorageServices::RestResponse<>& response, int requestedVersion,
                         std::shared_ptr<AppsIdentifiersState> downloaded, std::string_view why);

    std::shared_ptr<AppsIdentifiersState> state_;
};

}  // namespace Zelk::ToolKit
