#pragma once

// The app's ads over the toolkit's ad service: a banner at the bottom of the scenes that make room for it, and an
// interstitial between scenes. Until the ad service is launched, the engine is an inert one that shows nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/navigation/scene_name.h"
#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scenes.h"
#include "toolkit/core/serialization/serializable_dictionary.h"
#include "toolkit/services/ads/ad_service.h"

namespace Engine {
class Camera;
class SpriteRenderer;
class Texture;
}  // namespace Engine

namespace Zelk::Quorvane {

/// How a scene's camera makes room for the banner, and the colour of the band behind it.
class BannerSettings final : public SettingsAsset {
public:
    float CameraOrthographicSize = 0;
    float OffsetYCamera = 0;
    Color ColorBackground{0, 0, 0, 0};

    static void Describe(Type<BannerSettings>& type);
};

struct BannerConfiguration {
    bool Enabled = false;
    std::shared_ptr<BannerSettings> Settings;

    static void Describe(Type<BannerConfiguration>& type);
};

using BannerSettingsForScenes = ToolKit::EngineSerializedDictionary<SceneName, BannerConfiguration>;
/// Whether an interstitial may follow a scene of each type.
using InterstitialSettings = ToolKit::EngineSerializedDictionary<SceneType, bool>;

/// The app's ad settings, shipped with the app; the remote values change some of them in memory.
class QuorvaneAdSettings final : public SettingsAsset {
public:
    bool isAdsEnabled = false;
    /// Begins every ad log line, in brackets.
    std::string debugAdsPrefix = "Ads";
    bool isBannerAdsEnabled = false;
    BannerSettingsForScenes BannerSettingsWithCurtain;
    /// Also for every screen of about 4:3.
    BannerSettingsForScenes BannerSettingsWithoutCurtain;
    BannerConfiguration DefaultSettings;
    bool isInterstitialAdsEnabled = false;
    int CountMiniGamesForRepeatAdShow = 0;
    InterstitialSettings InterstitialSceneConfiguration;

    static void Describe(Type<QuorvaneAdSettings>& type);

    std::string Tagged(std::string_view message) const { return "[" + debugAdsPrefix + "] " + std::string(message); }
};

class IBannerShowed {
public:
    virtual ~IBannerShowed() = default;
    virtual bool BannerIsShowing() const = 0;
    virtual Quorvane::BannerConfiguration BannerConfiguration() const = 0;
    /// Of the band behind the banner, in pixels.
    virtual float BannerHeight() const = 0;
    virtual bool RepeatShowBannerInCurrentScene() = 0;
    virtual bool BannerTryShowOnScene(SceneName sceneName) = 0;
    virtual bool BannerTryShowOnScene(const Scene& scene) = 0;
    virtual void HideBanner() = 0;
};

class IInterstitialShowed {
public:
    /// When a shown interstitial ends, or one fails to load.
    Event<> InterstitialClosed;

    virtual ~IInterstitialShowed() = default;
    /// Whether one was started.
    virtual bool InterstitialTryShow() = 0;
};

class IAdEngine : public IBannerShowed, public IInterstitialShowed {
public:
    virtual void Dispose() {}
};

/// The band behind the banner: the background colour, fading upwards into the scene.
class BannerFade final : public Behaviour {
public:
    /// Of the band, above the banner's own height.
    static constexpr float gradientMultiplier = 0.15f;
    /// The platform's factor for the banner's height in pixels.
    static constexpr float kAndroidMultiplier = 1.26f;

    float FadeHeight = 0;
    float gradientHeight = 0;
    bool isFadeCreate = false;
    bool isHideBanner = false;

    static void Describe(Type<BannerFade>& type);
    /// The band's full height for a banner of that height.
    static float GetFadeHeight(float bannerHeight);
    /// Twice the height on the screens whose safe area is one of a few widths.
    static float GetAdaptiveMultiplier();
    /// The band's texture: the colour up to `fadeStart`, then fading out; the top row clear.
    static std::shared_ptr<Texture> MakeGradient(Color color, float fadeStart, float fadeHeight);

    void CreateFade(Color color, float bannerHeight);
    void HideFade();

private:
    void OnDestroyed() override;
};

/// Keeps the band at the bottom of the camera at its size.
class BannerCameraAdapter final : public Behaviour {
public:
    static constexpr float SensitivityCamSize = 0.1f;
    static constexpr float CameraBaseSize = 768;
    static constexpr float PositionZ = 10;
    static constexpr float TransformScaleZ = 0.1f;

    Ref<Camera> workCamera;
    Ref<SpriteRenderer> spriteRenderer;
    /// Width in world units, height in pixels.
    Vector2 bannerSize;
    float cameraSizePrev = 0;
    bool isInitialize = false;

    static void Describe(Type<BannerCameraAdapter>& type);
    void Initialize(Vector2 size, Ref<Camera> camera);

private:
    void LateUpdate() override;
};

/// Shows the banner in the scenes whose configuration asks for it.
class BannerAd final : public Tracked {
public:
    BannerAd(ToolKit::AdvertisementService::IAdService& adService, std::shared_ptr<QuorvaneAdSettings> adSettings);
    ~BannerAd() override;

    const std::optional<BannerConfiguration>& CurrentConfiguration() const { return currentBannerConfiguration; }
    float BannerHeight() const;
    bool ShowBannerOnScene(SceneName sceneName);
    void HideBanner();

private:
    bool ShowBanner();
    void CreateTexture();
    void OnBannerLoaded();
    void OnSceneUnloaded();

    ToolKit::AdvertisementService::IAdService& adService;
    std::shared_ptr<QuorvaneAdSettings> adSettings;
    BannerSettingsForScenes* bannerAdsSettings = nullptr;
    std::optional<BannerConfiguration> currentBannerConfiguration;
    SceneName currentSceneName = SceneName::None;
    Ref<BannerFade> bannerFade;
    bool isBannerShowing = false;
    bool isTryingFirstShowInScene = false;
};

/// Shows an interstitial when one is ready, and tells when it is over.
class InterstitialAd final : public Tracked {
public:
    Event<> InterstitialClosed;

    InterstitialAd(ToolKit::AdvertisementService::IAdService& adService,
                   std::shared_ptr<QuorvaneAdSettings> adSettings);

    bool ShowInterstitial();

private:
    ToolKit::AdvertisementService::IAdService& adService;
    std::shared_ptr<QuorvaneAdSettings> adSettings;
};

/// Shows nothing: the engine until the ad service is launched.
class DefaultAdEngine final : public IAdEngine {
public:
    bool BannerIsShowing() const override { return false; }
    Quorvane::BannerConfiguration BannerConfiguration() const override;
    float BannerHeight() const override { return 0; }
    bool RepeatShowBannerInCurrentScene() override { return false; }
    bool BannerTryShowOnScene(SceneName) override { return false; }
    bool BannerTryShowOnScene(const Scene&) override { return false; }
    void HideBanner() override {}
    bool InterstitialTryShow() override { return false; }
};

class AdEngine final : public IAdEngine, public Tracked {
public:
    AdEngine(std::shared_ptr<ToolKit::AdvertisementService::IAdService> adService,
             std::shared_ptr<QuorvaneAdSettings> adSettings);

    bool BannerIsShowing() const override { return bannerIsShowing_; }
    Quorvane::BannerConfiguration BannerConfiguration() const override;
    float BannerHeight() const override { return bannerAd_ ? bannerAd_->BannerHeight() : 0; }
    bool RepeatShowBannerInCurrentScene() override { return BannerTryShowOnScene(Scenes::Active()); }
    bool BannerTryShowOnScene(SceneName sceneName) override;
    bool BannerTryShowOnScene(const Scene& scene) override;
    void HideBanner() override;
    bool InterstitialTryShow() override;
    void Dispose() override;

    /// Whether the switches let an ad of that kind show; a refusal is logged.
    bool CanShowAds(bool adsEnabled) const;

private:
    std::shared_ptr<ToolKit::AdvertisementService::IAdService> adService_;
    std::shared_ptr<QuorvaneAdSettings> adSettings_;
    std::unique_ptr<BannerAd> bannerAd_;
    std::unique_ptr<InterstitialAd> interstitialAd_;
    bool bannerIsShowing_ = false;
    bool isInitialized_ = false;
};

/// Launches the ad service once remote configuration is ready.
class AdLauncher {
public:
    explicit AdLauncher(std::shared_ptr<QuorvaneAdSettings> adSettings) : adSettings(std::move(adSettings)) {}

    /// Not without a network, nor in China or Taiwan.
    bool CanInitializeAd() const;
    void Launch();
    void Dispose();

    std::unique_ptr<IAdEngine> Engine;

private:
    std::shared_ptr<QuorvaneAdSettings> adSettings;
};

/// What the app asks of ads.
class AdService {
public:
    explicit AdService(std::shared_ptr<QuorvaneAdSettings> adSettings) : AdLauncher(std::move(adSettings)) {}

    /// Read it anew at each use: it changes once, at the launch.
    IAdEngine& AdEngine() { return AdLauncher.Engine ? *AdLauncher.Engine : defaultAdEngine; }

    Quorvane::AdLauncher AdLauncher;

private:
    DefaultAdEngine defaultAdEngine;
};

}  // namespace Zelk::Quorvane
