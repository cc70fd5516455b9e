#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/text/format.h"
#include "engine/base/tracked.h"
#include "engine/scene/task.h"
#include "toolkit/core/logging/color_logger.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::Legacy::CrossPromotion {

/// Downloads the promo state file of the version that the remote values announce.
class StateUpdater final : public Tracked {
public:
    StateUpdater();
    ~StateUpdater() override;

    Event<std::shared_ptr<State>> Updated;

    void Run();
    void SendConfigVersionAnalytics(std::string_view parameterName) const;
    bool ProcessingUpdate() const { return currentlyProcessedVersion != -1; }
    static float RetryTimeout();
    static std::shared_ptr<State> CurrentInstance() { return StateProvider::CurrentState(); }

    void UpdateRemoteConfigData(ToolKit::Source client);
    void DownloadFromServer();
    /// `fresh` is what was read of the response, on a worker, and `why` says why it is none.
    void ProcessServerResponse(const ToolKit::StorageServices::RestResponse<>& response, int version, int attempt,
                               std::shared_ptr<State> fresh, std::string_view why);
    /// After a failed attempt; a list cut off for its length is not asked for again.
    void RetryServerDownload(bool refused);
    void CancelServerDownload();
    void StopTimeoutRoutine();
    static std::string RemoteConfigSourceToAnalyticsText(ToolKit::Source source);

    int remoteConfigUpdatesCounter = 0;
    int currentlyProcessedVersion = -1;
    int currentlyProcessedRemoteConfigUpdate = -1;
    int currentDownloadAttempt = 0;

private:
    void SendStage(std::string_view stage, ToolKit::AnalyticsParameters parameters) const;
    ToolKit::AnalyticsParameters DownloadParameters(std::string_view server) const;
    Task WaitForNextAttempt(float timeout);

    ToolKit::AnalyticsKey versionKey_;
    std::string versionKeyString_;
    bool isRunning_ = false;
    Routine retryRoutine_;
};

/// Downloads the bundle list of the version that the remote values announce.
class BundlesUpdater final : public Tracked {
public:
    BundlesUpdater();
    ~BundlesUpdater() override;

    Event<std::shared_ptr<Bundles>> Updated;

    void Run();
    bool ProcessingUpdate() const { return currentlyProcessedVersion != -1; }
    static float RetryTimeout();
    static std::shared_ptr<Bundles> CurrentInstance() { return StateProvider::GetBundles(); }
    static std::string RemoteUri(int version);

    void UpdateRemoteConfigData(ToolKit::Source client);
    void DownloadFromServer();
    /// After a failed attempt; a list cut off for its length is not asked for again.
    void RetryServerDownload(bool refused);
    void StopTimeoutRoutine();
    template <class... Parts>
    static void Log(const Parts&... parts) {
        Write(ToolKit::ColorLogger::MessageType::Info, Text::Concat(parts...));
    }
    static void Write(ToolKit::ColorLogger::MessageType type, std::string_view text);

    int currentlyProcessedVersion = -1;

private:
    void CancelServerDownload();
    void ProcessServerResponse(const ToolKit::StorageServices::RestResponse<>& response, int version,
                               std::shared_ptr<Bundles> fresh, std::string_view why);
    Task WaitForNextAttempt(float timeout);

    ToolKit::AnalyticsKey versionKey_;
    std::string versionKeyString_;
    bool isRunning_ = false;
    Routine retryRoutine_;
    int attempt_ = 0;
};

}  // namespace Zelk::Legacy::CrossPromotion
