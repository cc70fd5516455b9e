#pragma once

#include <functional>
#include <memory>

#include "engine/base/text/date_time.h"
#include "toolkit/storage/remote/bundle_info.h"
#include "toolkit/storage/remote/storage_service.h"

namespace Zelk::ToolKit::StorageServices {

/// One download of a bundle, with its retries. Letting go of the last handle drops it.
class DownloadingProgress final : public Tracked, public std::enable_shared_from_this<DownloadingProgress> {
public:
    /// It may give none, which ends the download.
    using RequestCreator = std::function<std::shared_ptr<RestRequest>()>;
    using OnComplitedContainer = Event<DownloadingProgress&>::Handler;
    using OnRetryContainer = OnComplitedContainer;

    const BundleVersion bundleVersion;
    /// Over, whether well or not.
    bool isDone = false;
    /// Of the last response.
    int responseCode = 0;
    std::shared_ptr<AssetBundle> result;
    /// The most requests that it sends (no more than five), the responses so far, and the seconds before the first
    /// retry; each later one waits twice as long as the one before.
    int Attempts = 0;
    int AttemptsPast = 0;
    float AttemptsDelay = 0;
    DateTime StartTimeUTC = DateTime::UtcNow();
    DateTime EndTimeUTC;
    /// Whether the disk cache held this version at the start.
    bool isLoadedFromCache = false;

    /// Raised once. Look at `isDone` before subscribing.
    Event<DownloadingProgress&> OnComplited;
    Event<DownloadingProgress&> OnRetry;

    explicit DownloadingProgress(BundleVersion version) : bundleVersion(std::move(version)) {}
    ~DownloadingProgress() override;

    /// For a bundle that is already in memory: done from the start.
    static std::shared_ptr<DownloadingProgress> Create(BundleVersion version, std::shared_ptr<AssetBundle> assetBundle);
    /// Sends the request at once. A failed transfer is tried again with a new request; a 404, or an answer refused for
    /// what it is (too long, damaged, not a bundle), ends it at once. A download that ends without its bundle has told
    /// why in one warning that names the file: the engine's, or its own.
    static std::shared_ptr<DownloadingProgress> Create(std::shared_ptr<RestRequest> restRequest, BundleVersion version,
                                                       RequestCreator requestCreator, int attempts,
                                                       float attemptsDelay);

    /// Of the present request, from 0 to 1; 1 without any.
    float progress() const { return restRequest_ ? restRequest_->Request->Progress() : 1; }
    const std::string& name() const { return bundleVersion.Name; }
    const std::string& bundleSubpath() const { return bundleVersion.Subpath; }
    BundleInfo bundleInfo() const { return {name(), bundleSubpath()}; }
    /// The percentage of the responses that did not fail for want of a network.
    int ConnectionQuality() const;
    TimeSpan TimePast() const { return (isDone ? EndTimeUTC : DateTime::UtcNow()) - StartTimeUTC; }
    float TimePastInSeconds() const { return static_cast<float>(TimePast().TotalSeconds()); }

    /// Drops the request. It does not become done, and raises nothing.
    void StopAndDispose();

private:
    void ReTry();
    Task ReTryCaller();
    /// The wait before the next request, after `AttemptsPast` failures.
    float RetryDelay() const;
    void OnResponseResult(const BundleResponse& response);
    bool ScheduleRetry();
    /// Ends it without a bundle, and tells why in one line that names the file unless the engine's log has.
    void GiveUp(const BundleResponse& response);
    void Finish(std::shared_ptr<AssetBundle> bundle);

    int noConnection_ = 0;
    std::shared_ptr<RestRequest> restRequest_;
    RequestCreator requestCreator_;
};

}  // namespace Zelk::ToolKit::StorageServices
