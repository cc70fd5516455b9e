/*
 * Finds out which campaign link led to the install and keeps the result in the engine's
 * preferences. Init looks for a stored entry first; only without one does it start a coroutine
 * that connects to the store's referrer service, polls it and hands the link to ParseLink. Success
 * stores the record as JSON and failure stores an empty text, and either entry keeps later runs
 * from asking.
 */
#include "toolkit/legacy/shell/install_referrer.h"

#include "engine/assets/preferences.h"
#include "engine/base/serializer.h"
#include "engine/base/text/strings.h"
#include "engine/services/other_apps.h"
#include "toolkit/legacy/shell/debug.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

constexpr double kPollInterval = 1;  // seconds

}  // namespace

void InstallReferrerInfo::Describe(Type<InstallReferrerInfo>& type) {
    type.Field("Source", &InstallReferrerInfo::Source)
        .Field("Medium", &InstallReferrerInfo::Medium)
        .Field("Campaign", &InstallReferrerInfo::Campaign)
        .Field("Term", &InstallReferrerInfo::Term)
        .Field("Content", &InstallReferrerInfo::Content);
}

void AndroidInstallReferrerService::AddToInitialization() {
    instance();
    AppState::AndroidInstallReferrerServiceInitialization().Add(Owner::RunLong(), [] {
        if (const Ref<AndroidInstallReferrerService> service = instance()) service->Init();
    });
}

void AndroidInstallReferrerService::Init() {
    // Start and the app state's step both call Init. isBusy_ stays set after the coroutine ends,
    // so the second call cannot begin another request.
    if (isInited_ || isBusy_) return;
    if (ReadSavedData()) {
        isInited_ = true;
        return;
    }
    Run(ConnectAndRead());
}

bool AndroidInstallReferrerService::ReadSavedData() {
    if (!Preferences::HasKey(StorageKey)) return false;
    const std::string saved = Preferences::GetString(StorageKey);
    // The key's presence alone ends the search. An empty or unreadable entry also gives true, but
    // leaves the record unset.
    if (saved.empty()) return true;
    try {
        referrerInfo_ = RecordJson::FromJson<InstallReferrerInfo>(saved);
    } catch (const std::exception& error) {
        Debug::LogError(error.what());
        referrerInfo_.reset();
    }
    return true;
}

Task AndroidInstallReferrerService::ConnectAndRead() {
    isBusy_ = true;
    bool connected = false;
    try {
        connected = Services::OtherApps().ConnectToReferrerService();
    } catch (const std::exception& error) {
        Debug::LogError(error.what());
    }
    if (!connected) {
        Debug::LogError(" was now found.");
        Preferences::SetString(StorageKey, "");
        co_return;
    }
    bool parsed = false;
    // Poll runs before the count is checked, so with MaxPolls at 6 there are up to six polls and
    // five waits between them, with no wait after the last.
    for (int poll = 1; !Poll(parsed) && poll < MaxPolls; ++poll) co_await RealSeconds(kPollInterval);
    // So that later runs do not ask again.
    if (!parsed) Preferences::SetString(StorageKey, "");
}

bool AndroidInstallReferrerService::Poll(bool& parsed) {
    const std::optional<Services::InstallReferrer> answer = Services::OtherApps().Referrer();
    if (!answer) return false;
    failReason_ = answer->failReason;
    // A stated failure ends the polling as an answer does, but parsed stays false and the caller
    // stores the empty text.
    if (!failReason_.empty()) return true;
    parsed = ParseLink(answer->link, answer->clickTime, answer->installTime);
    return true;
}

bool AndroidInstallReferrerService::ParseLink(const std::string& link, std::int64_t clickSeconds,
                                              std::int64_t installSeconds) {
    if (link == OrganicLink) Debug::Log("Link is base string. No information.");
    InstallReferrerInfo info;
    bool anyPair = false;
    for (const std::string& piece : Text::Split(link, '&', Text::kRemoveEmpty)) {
        const std::vector<std::string> parts = Text::Split(piece, '=', Text::kRemoveEmpty);
        // Empty parts are dropped, so "utm_term=" leaves only its name and is skipped.
        if (parts.size() < 2) continue;
        // A pair with an unknown name counts too, so a record may be stored with all five texts
        // empty.
        anyPair = true;
        const std::string& name = parts[0];
        const std::string& value = parts[1];
        if (name == "utm_source") {
            info.Source = value;
        } else if (name == "utm_medium") {
            info.Medium = value;
        } else if (name == "utm_campaign") {
            info.Campaign = value;
        } else if (name == "utm_term") {
            info.Term = value;
        } else if (name == "utm_content") {
            info.Content = value;
        }
    }
    // Zero stands for no time, and the field then stays unset.
    if (installSeconds != 0) info.InstallTime = DateTime::FromUnixSeconds(installSeconds);
    if (clickSeconds != 0) info.ClickTime = DateTime::FromUnixSeconds(clickSeconds);
    if (!anyPair) return false;
    referrerInfo_ = info;
    Preferences::SetString(StorageKey, RecordJson::ToJson(info));
    Preferences::SaveInBackground();
    return true;
}

}  // namespace Zelk::ToolKit
