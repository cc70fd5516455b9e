#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/services/service.h"

namespace Engine::Services {

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    std::string className;
    AdapterState state = AdapterState::NotReady;
    std::string description;
    /// In milliseconds.
    int latency = 0;
};

/// What holds for every request. A tag without a value is left unspecified.
struct AdRequestConfiguration {
    std::vector<std::string> testDeviceIds;
    std::optional<bool> childDirected;
    std::optional<bool> underAgeOfConsent;
    std::string maxContentRating;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

/// In density-independent points.
struct AdSize {
    enum class Kind { Fixed, Smart, AnchoredAdaptive };
    static constexpr int kFullWidth = -1;

    Kind kind = Kind::Fixed;
    int width = 0;
    int height = 0;

    static constexpr AdSize Banner() { return {Kind::Fixed, 320, 50}; }
    static constexpr AdSize MediumRectangle() { return {Kind::Fixed, 300, 250}; }
    static constexpr AdSize FullBanner() { return {Kind::Fixed, 468, 60}; }
    static constexpr AdSize Leaderboard() { return {Kind::Fixed, 728, 90}; }
    static constexpr AdSize Smart() { return {Kind::Smart, kFullWidth, 0}; }
    static constexpr AdSize AnchoredAdaptive(int width) { return {Kind::AnchoredAdaptive, width, 0}; }

    bool operator==(const AdSize&) const = default;
};

enum class AdAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdError {
    int code = 0;
    std::string message;
    std::string responseInfo;

    std::string ToString() const;
};

struct AdValue {
    /// In millionths of the currency.
    std::int64_t value = 0;
    std::string currencyCode;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

/// One ad of one unit. Its events come on the main thread, never inside a call, and not after `Destroy`.
class IAdView {
public:
    Event<> loaded;
    Event<const AdError&> failedToLoad;
    /// A banner was tapped, or a full-screen ad has appeared.
    Event<> opening;
    Event<const AdValue&> paid;

    virtual ~IAdView() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    /// Of the adapter that served it; empty until it has loaded.
    virtual std::string MediationAdapterClassName() const = 0;
};

/// It shows itself as soon as it has loaded.
class IBannerView : public IAdView {
public:
    virtual void Hide() = 0;
    virtual void SetPosition(AdAnchor anchor) = 0;
    /// Its top left corner, in points from that of the screen.
    virtual void SetPosition(int x, int y) = 0;
    virtual float WidthInPixels() const = 0;
    virtual float HeightInPixels() const = 0;
};

/// An interstitial or a rewarded ad. It can be shown once, and having opened it always reports `closed`.
class IFullScreenAd : public IAdView {
public:
    Event<const AdError&> failedToShow;
    Event<> impressionRecorded;
    /// Only on a rewarded ad, before `closed`.
    Event<const AdReward&> userEarnedReward;
    Event<> closed;

    virtual bool IsLoaded() const = 0;
};

/// The ad network.
class IAds : public Service {
public:
    virtual void Initialize(Owner owner, std::function<void(const std::vector<AdapterStatus>&)> answer) = 0;
    virtual void SetRequestConfiguration(AdRequestConfiguration configuration) = 0;

    virtual std::shared_ptr<IBannerView> CreateBanner(std::string unitId, AdSize size, AdAnchor anchor) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateInterstitial(std::string unitId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewarded(std::string unitId) = 0;

    /// The height in pixels of the banner on the screen; 0 if there is none.
    virtual float ShownBannerHeight() const = 0;
    virtual bool IsFullScreenAdShowing() const = 0;
};

IAds& Ads();

}  // namespace Engine::Services
