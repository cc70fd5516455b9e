#include "toolkit/storage/remote/downloading_progress.h"

#include <algorithm>

#include "engine/assets/bundle_cache.h"
#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/services/device.h"
#include "toolkit/engine/scene/routine_helper.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

constexpr int kPercent = 100;

/// A failed transfer is sent at most so many times in all, however many attempts the caller allows: a store that keeps
/// failing is not asked all session.
constexpr int kMostAttempts = 5;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

DownloadingProgress::~DownloadingProgress() {
    if (restRequest_) restRequest_->Dispose();
}

std::shared_ptr<DownloadingProgress> DownloadingProgress::Create(BundleVersion version,
                                                                 std::shared_ptr<AssetBundle> assetBundle) {
    auto progress = std::make_shared<DownloadingProgress>(std::move(version));
    progress->isDone = true;
    progress->responseCode = assetBundle ? HttpStatusCode::OK : 0;
    progress->result = std::move(assetBundle);
    progress->EndTimeUTC = progress->StartTimeUTC;
    return progress;
}

std::shared_ptr<DownloadingProgress> DownloadingProgress::Create(std::shared_ptr<RestRequest> restRequest,
                                                                 BundleVersion version, RequestCreator requestCreator,
                                                                 int attempts, float attemptsDelay) {
    auto progress = std::make_shared<DownloadingProgress>(std::move(version));
    progress->Attempts = requestCreator ? std::clamp(attempts, 1, kMostAttempts) : 1;
    progress->AttemptsDelay = std::max(0.f, attemptsDelay);
    progress->requestCreator_ = std::move(requestCreator);
    progress->restRequest_ = std::move(restRequest);
    if (progress->restRequest_ && !progress->restRequest_->Request->url.empty()) {
        progress->isLoadedFromCache =
            BundleCache::IsVersionCached(progress->restRequest_->Request->url, progress->bundleVersion.GetHash128());
    }
    progress->ReTry();
    return progress;
}

int DownloadingProgress::ConnectionQuality() const {
    if (noConnection_ == 0) return kPercent;
    const double lost = AttemptsPast > 0 ? static_cast<double>(noConnection_) * kPercent / AttemptsPast : kPercent;
    return static_cast<int>(std::clamp(kPercent - lost, 0.0, static_cast<double>(kPercent)));
}

void DownloadingProgress::StopAndDispose() {
    EndTimeUTC = DateTime::UtcNow();
    if (restRequest_) std::exchange(restRequest_, nullptr)->Dispose();
}

void DownloadingProgress::ReTry() {
    if (!restRequest_) return;
    SendThen(restRequest_, this, [this](RestRequest& ended) { OnResponseResult(ended.GetAssetBundle()); });
}

float DownloadingProgress::RetryDelay() const {
    // Twice as long after each failure: the first wait is the delay given.
    return AttemptsDelay * static_cast<float>(1 << std::clamp(AttemptsPast - 1, 0, kMostAttempts));
}

Task DownloadingProgress::ReTryCaller() {
    co_await RealSeconds(RetryDelay());
    ReTry();
}

void DownloadingProgress::OnResponseResult(const BundleResponse& response) {
    ++AttemptsPast;
    responseCode = response.StatusCode;
    if (response.Data) {
        Debug::Log("DownloadingProgress: OnResponseResult: finish dowloading ", Quoted(name()), ".");
        return Finish(response.Data);
    }
    if (response.StatusCode == HttpStatusCode::NotFound) {
        // The file is not there, and asking again will not put it there.
        Attempts = 0;
        AttemptsDelay = 0;
        Debug::Log("DownloadingProgress: OnResponseResult: failed downloading: file ", Quoted(name()),
                   " was not found .");
        return GiveUp(response);
    }
    if (response.Refused) {
        // The answer came and was refused for what it is, which the transfer has told with the file and the reason:
        // asking again would give the same.
        Debug::Log("DownloadingProgress: OnResponseResult: failed downloading ", Quoted(name()),
                   ". It was refused and is not requested again.");
        return Finish(nullptr);
    }
    if (Services::Device().InternetReachability() == Services::Reachability::NotReachable) ++noConnection_;
    if (!ScheduleRetry()) GiveUp(response);
}

void DownloadingProgress::GiveUp(const BundleResponse& response) {
    // Told once, as it ends, for every caller alike; a failure that the engine's log has told is not told again.
    if (!response.Cut) {
        ::Engine::Log::Warning(Text::Concat("The bundle ", name(), " did not arrive",
                                            AttemptsPast > 1 ? Text::Concat(" after ", AttemptsPast, " requests") : "",
                                            ": ", Why(response)));
    }
    Finish(nullptr);
}

bool DownloadingProgress::ScheduleRetry() {
    if (Attempts - AttemptsPast <= 0 || !requestCreator_) return false;
    Debug::Log("DownloadingProgress: OnResponseResult: failed downloading ", Quoted(name()),
               ". Attempts pas: ", AttemptsPast, " Response code: ", responseCode);
    std::shared_ptr<RestRequest> next = requestCreator_();
    if (!next) {
        Debug::Log("DownloadingProgress: OnResponseResult: failed downloading ", Quoted(name()),
                   ". Can not create request.");
        return false;
    }
    Debug::Log("DownloadingProgress: OnResponseResult: restart downloading ", Quoted(name()),
               " with delay: ", RetryDelay());
    OnRetry.Raise(*this);
    restRequest_ = std::move(next);
    RoutineHelper::StartRoutine(this, ReTryCaller());
    return true;
}

void DownloadingProgress::Finish(std::shared_ptr<AssetBundle> bundle) {
    isDone = true;
    result = std::move(bundle);
    EndTimeUTC = DateTime::UtcNow();
    restRequest_ = nullptr;
    OnComplited.Raise(*this);
}

}  // namespace Zelk::ToolKit::StorageServices
