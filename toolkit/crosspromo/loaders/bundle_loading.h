#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/logging/color_logger.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::Legacy::CrossPromotion {

/// What a requester of a bundle's template gets: its own copy, or a failure that may be final.
struct PromoPrefabLoadEventArgs {
    std::string bundleName;
    bool completed = false;
    Ref<SceneObject> prefab;
};

using PrefabCallback = std::function<void(const PromoPrefabLoadEventArgs&)>;

/// What a bundle loader reports.
struct PromoBundleLoadEventArgs {
    std::string BundleName;
    std::string Storage;
    int Attempt = 0;
    std::string DownloadSpeed;
    std::shared_ptr<AssetBundle> Bundle;
    std::string Error;
    std::string ActualBundleName;

    static PromoBundleLoadEventArgs Success(std::string name, std::string storage, int attempt, std::string speed,
                                            std::shared_ptr<AssetBundle> bundle, std::string actualName) {
        return {std::move(name),      std::move(storage), attempt, std::move(speed), std::move(bundle), {},
                std::move(actualName)};
    }
    static PromoBundleLoadEventArgs Failure(std::string name, std::string storage, int attempt, std::string error,
                                            std::string actualName) {
        return {std::move(name), std::move(storage), attempt, {}, nullptr, std::move(error), std::move(actualName)};
    }
};

/// Fetches one promo bundle from the engine's cache or the object store, repeating a failed request.
class CrossBundleLoader final : public Behaviour {
public:
    enum class LoadState { Idle = 0, Downloading = 1, WaitingToRepeatRequest = 2, Completed = 3 };

    Event<const Tracked*, const PromoBundleLoadEventArgs&> FirstLoadFailed;
    Event<const Tracked*, const PromoBundleLoadEventArgs&> LoadCompleted;

    static void Describe(Type<CrossBundleLoader>& type);

    void LoadAsync(const std::string& bundleName);
    static int RepeatFailedRequestDelay();
    /// How long it waits after the attempt before it sends the next: twice as long after each.
    static int RepeatDelay(int attempt);
    static std::string SpeedLabel(double kilobytesPerSecond);
    /// Whether promo bundles, which the app instantiates, may come from that store: over HTTPS, which the transfer
    /// verifies, or from this machine.
    static bool IsTrustedStore(std::string_view endpoint);
    LoadState State() const { return state_; }
    int Attempt() const { return attempt_; }

private:
    void OnApplicationPause(bool paused) override;
    void FormUrls(const std::string& fileName, const std::string& appTag);
    bool CheckCache(const std::string& fileName);
    void SendRequest();
    void OnResponse(const ToolKit::StorageServices::RestResponse<std::shared_ptr<AssetBundle>>& response);
    /// `untold` says why, naming the file, where the engine's log has not: it is told once, when the loader gives up.
    void Fail(const std::string& storage, const std::string& reason, bool repeat, const std::string& untold = {});
    /// The one line that says that the bundle is given up on: in the loader's own log where that is shown, else as a
    /// warning.
    void TellGivenUp(std::string_view why) const;
    void Complete(bool success, const std::string& storage, const std::string& speedOrError,
                  std::shared_ptr<AssetBundle> bundle);
    Task WaitAndRepeatRequest();
    template <class... Parts>
    void Stage(ToolKit::ColorLogger::MessageType type, const Parts&... parts) const;

    std::vector<std::string> aliasesBundleNames_;
    std::vector<std::string> aliasesUrls_;
    std::string currentBundleName_;
    std::string actualBundleName_;
    std::string analyticsBundleName_;
    std::string url_;
    bool loadBundleFromCache_ = false;
    bool sendExtendedAnalytics_ = false;
    int attempt_ = 0;
    float startTime_ = 0;
    float savedTime_ = 0;
    LoadState state_ = LoadState::Idle;
};

/// Turns a bundle name into copies of its template, one for each requester, loading each bundle once.
class CrossBundleManager final : public Behaviour {
public:
    static constexpr const char* CacheStorageName = "cache";

    enum class BundleState {
        InitialDownload = 0,
        RepeatedDownload = 1,
        Processing = 2,
        Unavailable = 3,
        Available = 4
    };

    struct BundleData {
        BundleState State = BundleState::InitialDownload;
        std::shared_ptr<AssetBundle> Bundle;
        std::string Storage;
        std::string ActualName;
    };

    class PrefabRequestCallbacks {
    public:
        explicit PrefabRequestCallbacks(std::string name = {}) : bundleName(std::move(name)) {}
        bool HasSuccessCallbacks() const { return !success.empty(); }
        void AddCallbacks(PrefabCallback successCallback, PrefabCallback failureCallback);
        bool PerformNextSuccessCallback(Ref<SceneObject> prefabObj);
        void PerformFailureCallbacks(bool willbeReloaded);

        std::string bundleName;
        std::deque<PrefabCallback> success;
        std::vector<PrefabCallback> failure;
    };

    static void Describe(Type<CrossBundleManager>& type);

    void GetPrefabAsync(const std::string& bundleName, PrefabCallback successHandler, PrefabCallback failureHandler);
    static void DeleteCachedBundles();
    const std::map<std::string, Color>& BundleStorageMarkersColors();
    const BundleData* Find(const std::string& bundleName) const;

private:
    void StartLoader(const std::string& bundleName);
    void OnLoadCompleted(const Tracked* sender, const PromoBundleLoadEventArgs& args);
    void OnFirstLoadFailed(const Tracked* sender, const PromoBundleLoadEventArgs& args);
    BundleData& Registered(const std::string& name);
    Task GetPrefabFromBundleAsync(std::string bundleName, std::shared_ptr<AssetBundle> bundle, bool initialTest,
                                  int downloadAttempt, std::string downloadSpeed);
    void ProcessingFailure(const std::string& bundleName, const std::shared_ptr<AssetBundle>& bundle);
    void PreparePrefabForUse(const std::string& bundleName, const Ref<SceneObject>& prefabObj);

    std::map<std::string, BundleData> bundles_;
    std::map<std::string, PrefabRequestCallbacks> prefabsRequestCallbacks_;
    std::optional<std::map<std::string, Color>> bundleStorageMarkersColors_;
};

}  // namespace Zelk::Legacy::CrossPromotion
