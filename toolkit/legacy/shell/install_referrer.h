#pragma once

// From which campaign link the app was installed, asked once per installation and kept in the engine's preferences.
// Two empty shells of older cloud services sit beside it.

#include <optional>
#include <string>

#include "engine/base/text/date_time.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::ToolKit {

/// The store's answer. Only the five texts are stored, so a record read back has no times.
struct InstallReferrerInfo {
    std::optional<DateTime> InstallTime;
    std::optional<DateTime> ClickTime;
    std::string Source;
    std::string Medium;
    std::string Campaign;
    std::string Term;
    std::string Content;

    static void Describe(Type<InstallReferrerInfo>& type);
};

class AndroidInstallReferrerService final : public GlobalSingletonBehaviour<AndroidInstallReferrerService> {
public:
    /// An empty text under it means that the store was asked and had nothing to tell.
    static constexpr const char* StorageKey = "AndroidInstallReferrerData";
    /// What the store answers by default for an install that no campaign brought.
    static constexpr const char* OrganicLink = "utm_source=google-play&utm_medium=organic";
    static constexpr int MaxPolls = 6;

    /// Reads what an earlier run kept, or else asks the store, at most once a run.
    void Init();
    bool IsInited() const { return isInited_; }
    const std::optional<InstallReferrerInfo>& ReferrerInfo() const { return referrerInfo_; }

    /// Splits "utm_source=a&utm_medium=b..." into the record. Gives whether any piece had a name and a value.
    bool ParseLink(const std::string& link, std::int64_t clickSeconds, std::int64_t installSeconds);

    /// The app state's install-referrer step starts it; the instance is made at once.
    static void AddToInitialization();

private:
    void Start() override { Init(); }
    bool ReadSavedData();
    Task ConnectAndRead();
    /// Gives whether the store is done, with or without an answer.
    bool Poll(bool& parsed);

    std::string failReason_;
    bool isBusy_ = false;
    bool isInited_ = false;
    std::optional<InstallReferrerInfo> referrerInfo_;
};

/// An empty shell of a cloud link service.
namespace DynamicLinksService {
inline bool isInited = false;
inline void Init() {}
inline std::string CreateAppStoreLink(std::string_view /*appId*/, TolvaneAppReferalsSource /*source*/) { return {}; }
}  // namespace DynamicLinksService

/// An empty shell of a cloud start-up service.
namespace CloudService {
inline bool isInited = false;
inline void Init() {}
}  // namespace CloudService

}  // namespace Zelk::ToolKit
