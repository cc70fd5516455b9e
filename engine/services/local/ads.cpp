/*
 * Plays an ad network on this device: loads succeed or fail by the settings, ads appear as plain
 * panels, and requests, showings, hidings, clicks and closings are written as records. An ad on
 * the screen is an entry in the shared Network list, whose function builds the panel afresh
 * whenever ShownAdPanels is called. Outcomes go through Later, so handlers hear of them in a later
 * completions phase, in the order posted, and not inside the call that caused them. Ads must be
 * owned by a shared_ptr, as the creating methods of LocalAds ensure, because Later relies on
 * shared_from_this.
 */
#include "engine/services/ads.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/task.h"
#include "engine/services/completions.h"
#include "engine/services/local/ad_panels.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"

namespace Engine::Services {
namespace {

constexpr const char* kAdapterName = "LocalAdAdapter";
constexpr int kNoFillCode = 3;
constexpr int kNotReadyCode = 1;
constexpr float kPointsPerInch = 160;

const LocalSettings::AdSettings& Settings() { return LocalSettings::Current().ads; }

// At 320 dots per inch a point is 2 pixels.
float PixelsPerPoint() { return Device().Dpi() / kPointsPerInch; }

// The pointer only identifies the ad and does not own it. The entry must go before the ad does,
// which the destructor of LocalAd sees to.
struct Shown {
    const Tracked* ad;
    std::function<AdPanel()> panel;
};

struct Network {
    AdRequestConfiguration configuration;
    std::vector<Shown> shown;
};

Network& TheNetwork() {
    static Immortal<Network> network;
    return *network;
}

/// What banners and full-screen ads do alike.
template <class Interface>
class LocalAd : public Interface, public Tracked, public std::enable_shared_from_this<LocalAd<Interface>> {
public:
    LocalAd(std::string kind, std::string unitId) : kind_(std::move(kind)), unitId_(std::move(unitId)) {}
    ~LocalAd() override { TakeOffScreen(); }

    void Load(const AdRequest& request) override {
        const AdRequestConfiguration& configuration = TheNetwork().configuration;
        // A tag that was not set becomes an empty value, so that it stays apart from an explicit
        // false.
        const auto tag = [](std::optional<bool> value) { return value ? Json(*value) : Json(); };
        Json extras = Json::Object();
        for (const auto& [name, value] : request.extras) extras.Set(name, value);
        Record("request", Json()
                              .Set("childDirected", tag(configuration.childDirected))
                              .Set("underAgeOfConsent", tag(configuration.underAgeOfConsent))
                              .Set("maxContentRating", configuration.maxContentRating)
                              .Set("extras", extras));
        // The fill setting is read when the answer is due, not when the load is asked for. loaded_
        // is set before OnLoaded because a banner shows itself there, and Show refuses an ad that
        // is not loaded. A banner is therefore already up when `loaded` is raised.
        Later([this] {
            if (!Settings().fill) return this->failedToLoad.Raise({kNoFillCode, "No fill", kAdapterName});
            loaded_ = true;
            OnLoaded();
            this->loaded.Raise();
        });
    }

    void Destroy() override {
        // The panel's function may hold the last reference to the ad. Without this one,
        // TakeOffScreen would destroy the ad in the middle of erasing its entry.
        const auto self = this->shared_from_this();
        destroyed_ = true;
        loaded_ = false;
        TakeOffScreen();
    }

    // A full-screen ad clears loaded_ when it is shown, so served_ keeps the name available
    // afterwards.
    std::string MediationAdapterClassName() const override { return served_ || loaded_ ? kAdapterName : ""; }

protected:
    virtual void OnLoaded() {}

    void Record(std::string_view action, Json record = {}) const {
        Records::Append(Records::kAds, record.Set("ad", kind_).Set("unit", unitId_).Set("action", action));
    }

    /// The ad lives through the action, even if a handler lets go of it.
    void Later(std::function<void()> action) {
        Completions::Post(this, [this, action = std::move(action)] {
            const auto self = this->shared_from_this();
            // Tested when the action runs, so that events posted before Destroy are dropped too.
            if (!destroyed_) action();
        });
    }

    // False if the ad is already up, in which case nothing is added or recorded.
    bool PutOnScreen(std::function<AdPanel()> panel) {
        if (IsOnScreen()) return false;
        StartShowingAdPanels();
        TheNetwork().shown.push_back({this, std::move(panel)});
        Record("show");
        return true;
    }

    bool IsOnScreen() const { return std::ranges::count(TheNetwork().shown, this, &Shown::ad) > 0; }

    bool TakeOffScreen() {
        return std::erase_if(TheNetwork().shown, [this](const Shown& shown) { return shown.ad == this; }) > 0;
    }

    /// The first showing is the one that counts.
    void ReportPayment() {
        // The flag is set at once and not in the posted action, so a banner that is hidden and
        // shown again is paid for once.
        if (!std::exchange(served_, true)) Later([this] { this->paid.Raise({0, "USD"}); });
    }

    bool loaded_ = false;

private:
    std::string kind_;
    std::string unitId_;
    bool served_ = false;
    bool destroyed_ = false;
};

class LocalBanner final : public LocalAd<IBannerView> {
public:
    LocalBanner(std::string unitId, AdSize size, AdAnchor anchor)
        : LocalAd("banner", std::move(unitId)), size_(size), anchor_(anchor) {}

    void Show() override {
        // Cleared even if the ad is not loaded yet: OnLoaded reads it and then shows the banner by
        // itself.
        hidden_ = false;
        if (!loaded_ || !PutOnScreen([this] { return AdPanel{Area(), false, [this] { Tap(); }}; })) return;
        Later([this] {
            // A banner hidden again before this runs does not count as shown.
            if (IsOnScreen()) ReportPayment();
        });
    }

    void Hide() override {
        hidden_ = true;
        // A Hide before the load ends only sets the flag, which keeps OnLoaded from showing the
        // banner; there is nothing to record.
        if (TakeOffScreen()) Record("hide");
    }

    void SetPosition(AdAnchor anchor) override {
        anchor_ = anchor;
        // Area prefers the corner to the anchor, so a corner left over from an earlier call would
        // hide the new anchor.
        corner_.reset();
    }
    void SetPosition(int x, int y) override { corner_ = Vector2(static_cast<float>(x), static_cast<float>(y)); }

    float WidthInPixels() const override {
        return size_.width == AdSize::kFullWidth ? Screen::Size().x
                                                 : static_cast<float>(size_.width) * PixelsPerPoint();
    }

    /// Where the height is the network's choice, it goes by that of the screen.
    float HeightInPixels() const override {
        // A screen 2400 pixels high at 480 dots per inch has 3 pixels to a point and so 800
        // points. That chooses 90 points, or 270 pixels.
        const float screenPoints = Screen::Size().y / PixelsPerPoint();
        const int chosen = screenPoints <= 400 ? 32 : screenPoints <= 720 ? 50 : 90;
        return static_cast<float>(size_.kind == AdSize::Kind::Fixed ? size_.height : chosen) * PixelsPerPoint();
    }

private:
    void OnLoaded() override {
        if (!hidden_) Show();
    }

    void Tap() {
        Record("click");
        Later([this] { opening.Raise(); });
    }

    Rect Area() const {
        using enum AdAnchor;
        const Vector2 size(WidthInPixels(), HeightInPixels());
        const Vector2 room = Screen::Size() - size;
        // The corner is given in points from the top left, while the area counts pixels from the
        // bottom left. On a screen of 1080 by 1920 with 2 pixels to a point, a banner of 640 by
        // 100 leaves a room of 440 by 1820. The corner (10, 20) then gives x = 20 and y = 1820 -
        // 40 = 1780.
        if (corner_) return {corner_->x * PixelsPerPoint(), room.y - corner_->y * PixelsPerPoint(), size.x, size.y};
        const bool left = anchor_ == TopLeft || anchor_ == BottomLeft;
        const bool right = anchor_ == TopRight || anchor_ == BottomRight;
        const bool top = anchor_ == Top || anchor_ == TopLeft || anchor_ == TopRight;
        // The shares of the room that lie to the left of the banner and below it. With a room of
        // 440 by 1820, Top gives (220, 1820). An anchor that is neither at the top nor Center ends
        // at the bottom.
        const float across = left ? 0 : right ? 1 : 0.5f;
        const float up = top ? 1 : anchor_ == Center ? 0.5f : 0;
        return {room.x * across, room.y * up, size.x, size.y};
    }

    AdSize size_;
    AdAnchor anchor_;
    std::optional<Vector2> corner_;
    bool hidden_ = false;
};

class LocalFullScreenAd final : public LocalAd<IFullScreenAd> {
public:
    LocalFullScreenAd(std::string unitId, bool rewarded)
        : LocalAd(rewarded ? "rewarded" : "interstitial", std::move(unitId)), rewarded_(rewarded) {}

    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        // One load is good for one showing, so the flag is used up here and another Show needs
        // another Load.
        if (!std::exchange(loaded_, false)) {
            Later([this] { failedToShow.Raise({kNotReadyCode, "The ad is not ready to be shown"}); });
            return;
        }
        // The panel holds the ad, so that it is there to report its closing.
        PutOnScreen([this, self = shared_from_this()] {
            return AdPanel{{0, 0, Screen::Size().x, Screen::Size().y}, true, [this, self] { Close(); }};
        });
        Later([this] { opening.Raise(); });
        Later([this] { impressionRecorded.Raise(); });
        ReportPayment();
        // With zero or less the ad stays up until its button is tapped.
        if (Settings().closeAfterSeconds > 0) Tasks::Start(this, CloseAfter(Settings().closeAfterSeconds));
    }

private:
    Task CloseAfter(float seconds) {
        co_await RealSeconds(seconds);
        Later([this] { Close(); });
    }

    void Close() {
        // Taking the panel away lets go of the reference it held, which may be the last one.
        const auto self = shared_from_this();
        // A tap and the timer can both lead here. If the panel is already gone, neither the reward
        // nor the closing is reported again.
        if (!TakeOffScreen()) return;
        Record("close");
        // The reward is posted before the closing, so handlers hear of it first. Both actions hold
        // the ad, which nobody else may be keeping by now.
        if (rewarded_) Later([this, self] { userEarnedReward.Raise({"reward", 1}); });
        Later([this, self] { closed.Raise(); });
    }

    bool rewarded_;
};

class LocalAds final : public IAds {
public:
    void Initialize(Owner owner, std::function<void(const std::vector<AdapterStatus>&)> answer) override {
        Completions::Post(owner, [answer] {
            answer({{kAdapterName, Settings().adapterReady ? AdapterState::Ready : AdapterState::NotReady,
                     "Plain panels on this device"}});
        });
    }

    void SetRequestConfiguration(AdRequestConfiguration configuration) override {
        TheNetwork().configuration = std::move(configuration);
    }

    std::shared_ptr<IBannerView> CreateBanner(std::string unitId, AdSize size, AdAnchor anchor) override {
        return std::make_shared<LocalBanner>(std::move(unitId), size, anchor);
    }
    std::shared_ptr<IFullScreenAd> CreateInterstitial(std::string unitId) override {
        return std::make_shared<LocalFullScreenAd>(std::move(unitId), false);
    }
    std::shared_ptr<IFullScreenAd> CreateRewarded(std::string unitId) override {
        return std::make_shared<LocalFullScreenAd>(std::move(unitId), true);
    }

    float ShownBannerHeight() const override {
        // The highest banner counts, not the sum, and the result is 0 if none is shown.
        float height = 0;
        for (const AdPanel& panel : ShownAdPanels()) {
            if (!panel.closable) height = std::max(height, panel.area.height);
        }
        return height;
    }

    bool IsFullScreenAdShowing() const override { return std::ranges::any_of(ShownAdPanels(), &AdPanel::closable); }
};

}  // namespace

std::string AdError::ToString() const { return fmt::format("{} (code {})", message, code); }

// Panels are built from the present state of the ads, so a banner given a new position is there at
// the next call.
std::vector<AdPanel> ShownAdPanels() {
    std::vector<AdPanel> panels;
    for (const Shown& shown : TheNetwork().shown) panels.push_back(shown.panel());
    // False sorts before true, so full-screen panels come last and lie over the banners, even over
    // one shown later. Panels of one kind keep the order in which they were shown.
    std::ranges::stable_sort(panels, {}, &AdPanel::closable);
    return panels;
}

IAds& Ads() { return Detail::Current<IAds, LocalAds>(); }

}  // namespace Engine::Services
