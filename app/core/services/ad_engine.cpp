/*
 * Shows banners and interstitials, and draws the band of colour behind a banner. AdLauncher builds
 * the ad service and an AdEngine over it; AdEngine checks the switches in the settings and hands
 * the work to BannerAd and InterstitialAd. These two read the remote configuration once, in their
 * constructors, and write it into the settings object that they share with the engine. BannerAd
 * creates a BannerFade when a scene first shows a banner, and BannerCameraAdapter keeps that band
 * fitted to the camera. The end of an interstitial travels back through two events, from
 * InterstitialAd to AdEngine and on to its listeners.
 */
#include "app/core/services/ad_engine.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/settings/remote_records.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/services/device.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/legacy/shell/country_analyzer.h"
#include "toolkit/services/ads/ad_composition.h"
#include "toolkit/services/ads/network/sdk_ad_network.h"
#include "toolkit/services/analytics/ad_analytics.h"

namespace Zelk::Quorvane {
namespace {

namespace Ads = ToolKit::AdvertisementService;
using namespace QuorvaneSceneUtilities;

/// The camera size of a scene that makes no room for a banner.
constexpr float kBaseCameraSize = 768;
/// Screens of about 4:3 lay the banner out as a screen without a notch would.
constexpr float kSquareAspectFrom = 1.3f;
constexpr float kSquareAspectTo = 1.432f;
/// The widths of safe area, in pixels, on which the banner comes out twice as high.
constexpr float kWideSafeAreas[] = {1693, 1439, 1465, 1440};
/// The letters of the word films that leave no room for a banner.
constexpr std::string_view kFilmsWithoutBanner[] = {"G", "U", "T", "K", "N", "C", "A"};

/// The display options of the banner: adaptive, at the bottom, on a clear background.
class AdNetworkSettings final : public Ads::IAdDisplayOptions {
public:
    std::shared_ptr<Ads::BannerSize> BannerAdSize() const override {
        return std::make_shared<Ads::AdaptiveBannerSize>();
    }
    Ads::BannerPosition BannerPosition() const override { return Ads::BannerPosition::Bottom; }
    // Fully transparent, so the colour behind the banner is the one that the BannerFade band
    // draws.
    Color BannerBackgroundColor() const override { return {0, 0, 0, 0}; }
};

// Without a main camera the aspect of the screen stands in, so the banner layout can be chosen
// before a scene has one.
float MainCameraAspect() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->Aspect() : Screen::Aspect();
}

}  // namespace

void BannerSettings::Describe(Type<BannerSettings>& type) {
    type.Field("CameraOrthographicSize", &BannerSettings::CameraOrthographicSize)
        .Field("OffsetYCamera", &BannerSettings::OffsetYCamera)
        .Field("ColorBackground", &BannerSettings::ColorBackground);
}

void BannerConfiguration::Describe(Type<BannerConfiguration>& type) {
    type.Field("Enabled", &BannerConfiguration::Enabled).Field("Settings", &BannerConfiguration::Settings);
}

void QuorvaneAdSettings::Describe(Type<QuorvaneAdSettings>& type) {
    using S = QuorvaneAdSettings;
    type.Field("isAdsEnabled", &S::isAdsEnabled)
        .Field("debugAdsPrefix", &S::debugAdsPrefix)
        .Field("isBannerAdsEnabled", &S::isBannerAdsEnabled)
        .Field("BannerSettingsWithCurtain", &S::BannerSettingsWithCurtain)
        .Field("BannerSettingsWithoutCurtain", &S::BannerSettingsWithoutCurtain)
        .Field("DefaultSettings", &S::DefaultSettings)
        .Field("isInterstitialAdsEnabled", &S::isInterstitialAdsEnabled)
        .Field("CountMiniGamesForRepeatAdShow", &S::CountMiniGamesForRepeatAdShow)
        .Field("InterstitialSceneConfiguration", &S::InterstitialSceneConfiguration);
}

void BannerFade::Describe(Type<BannerFade>& type) {
    type.Base<Behaviour>()
        .Field("FadeHeight", &BannerFade::FadeHeight)
        .Field("gradientHeight", &BannerFade::gradientHeight)
        .Field("isFadeCreate", &BannerFade::isFadeCreate)
        .Field("isHideBanner", &BannerFade::isHideBanner);
}

// The width must match a listed one exactly, as the floats are compared for equality. A screen
// 1600 pixels wide with insets of 80 on both sides leaves 1440 and gives 2; one with insets of 79
// and 80 leaves 1441 and gives 1.
float BannerFade::GetAdaptiveMultiplier() {
    const Services::SafeInsets insets = Services::Device().SafeArea();
    const float width = static_cast<float>(Screen::Width()) - insets.left - insets.right;
    return std::ranges::find(kWideSafeAreas, width) != std::end(kWideSafeAreas) ? 2.f : 1.f;
}

float BannerFade::GetFadeHeight(float bannerHeight) {
    return GetAdaptiveMultiplier() * kAndroidMultiplier * bannerHeight;
}

// Makes a strip one pixel wide: solid up to fadeStart, then fading out up to fadeHeight. With a
// start of 100 and a height of 150, rows 0 to 100 have the full colour, row 125 is halfway, and
// row 149 is clear.
std::shared_ptr<Texture> BannerFade::MakeGradient(Color color, float fadeStart, float fadeHeight) {
    // At least one row, so that a banner height of 0 still yields a valid texture.
    const int height = std::max(1, static_cast<int>(fadeHeight));
    auto texture = std::make_shared<Texture>(1, height, TextureFormat::RGBA32, true);
    texture->wrapMode = TextureWrapMode::Clamp;
    // Keeps the red, green and blue of the band and drops only the alpha, so the fade changes in
    // opacity and not in hue.
    Color clear = color;
    clear.a = 0;
    for (int row = 0; row < height; ++row) {
        const float t = std::clamp((static_cast<float>(row) - fadeStart) / (fadeHeight - fadeStart), 0.f, 1.f);
        texture->SetPixel(0, row, static_cast<float>(row) <= fadeStart ? color : Color::Lerp(color, clear, t));
    }
    // The last row would come out slightly visible, at t = 0.98 in the example of 100 and 150, so
    // it is cleared outright to leave no edge.
    texture->SetPixel(0, height - 1, clear);
    texture->Apply();
    return texture;
}

void BannerFade::CreateFade(Color color, float bannerHeight) {
    // Reset before the early returns, because HideFade does nothing while this flag is set.
    isHideBanner = false;
    // A band that already exists is only switched on again. It keeps the colour and the height of
    // its first call, whatever is passed now.
    if (isFadeCreate) {
        sceneObject->SetActive(true);
        return;
    }
    const Ref<Camera> camera = Camera::Main();
    // Nothing has been built yet and isFadeCreate is still false, so a later call tries again.
    if (!camera) return;
    const float platformHeight = GetFadeHeight(bannerHeight);
    // The solid part is as high as the adjusted banner, and the gradient comes on top of it.
    // FadeHeight is the sum of both, and BannerAd reports it as the banner's height.
    gradientHeight = platformHeight * gradientMultiplier;
    FadeHeight = platformHeight + gradientHeight;
    const std::shared_ptr<Texture> texture = MakeGradient(color, platformHeight, FadeHeight);
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    // The pivot is at the middle of the bottom edge, so the band grows upwards from the point
    // where the adapter places it.
    renderer->sprite = Sprite::Create(texture, {0, 0, 1, static_cast<float>(texture->Height())}, {0.5f, 0});
    // The orthographic size is half the height of the view, hence the factor 2: a size of 768 at
    // an aspect of 4:3 gives a width of 2048.
    GetComponent<BannerCameraAdapter>()->Initialize({2 * camera->orthographicSize * camera->Aspect(), FadeHeight},
                                                    camera);
    isFadeCreate = true;
}

void BannerFade::HideFade() {
    if (isHideBanner) return;
    sceneObject->SetActive(false);
    isHideBanner = true;
}

// With isHideBanner set, a HideFade that comes after the destruction returns before it touches the
// scene object.
void BannerFade::OnDestroyed() {
    isFadeCreate = false;
    isHideBanner = true;
}

void BannerCameraAdapter::Describe(Type<BannerCameraAdapter>& type) {
    type.Base<Behaviour>()
        .Field("workCamera", &BannerCameraAdapter::workCamera)
        .Field("spriteRenderer", &BannerCameraAdapter::spriteRenderer)
        .Field("bannerSize", &BannerCameraAdapter::bannerSize)
        .Field("cameraSizePrev", &BannerCameraAdapter::cameraSizePrev)
        .Field("isInitialize", &BannerCameraAdapter::isInitialize);
}

// Hangs the band on the camera so that it moves along with it. The local y of minus the
// orthographic size is the bottom edge of the view. The scale is not set here but in LateUpdate.
void BannerCameraAdapter::Initialize(Vector2 size, Ref<Camera> camera) {
    workCamera = camera;
    bannerSize = size;
    spriteRenderer = GetComponent<SpriteRenderer>();
    transform->SetParent(camera->transform, false);
    transform->SetLocalPosition({0, -camera->orthographicSize, PositionZ});
    isInitialize = true;
}

void BannerCameraAdapter::LateUpdate() {
    if (!isInitialize || !workCamera || !spriteRenderer || !spriteRenderer->sprite) return;
    const float size = workCamera->orthographicSize;
    // Position and scale are worked out anew only when the camera size has moved by more than the
    // sensitivity, not on each frame.
    if (std::abs(size - cameraSizePrev) <= SensitivityCamSize) return;
    cameraSizePrev = size;
    transform->SetLocalPosition({0, -size, PositionZ});
    const Vector3 sprite = spriteRenderer->sprite->GetBounds().Size();
    // Dividing by the sprite's own size turns the wanted size into a scale. The width fills the
    // view, and the height grows with the camera: at twice CameraBaseSize the band is 2 *
    // bannerSize.y units high, which is the same share of the screen.
    transform->SetLocalScale({2 * size * workCamera->Aspect() / sprite.x,
                              (size / CameraBaseSize) * (bannerSize.y / sprite.y), TransformScaleZ});
}

BannerAd::BannerAd(Ads::IAdService& adService, std::shared_ptr<QuorvaneAdSettings> adSettings)
    : adService(adService), adSettings(std::move(adSettings)) {
    // The parameter adSettings has been moved from by now, so the body has to go through
    // this->adSettings.
    const float aspect = MainCameraAspect();
    // An aspect of 4:3, about 1.333, counts as square and takes the settings without a curtain
    // even if the device has one; 16:9, about 1.778, follows the device.
    const bool square = aspect > kSquareAspectFrom && aspect <= kSquareAspectTo;
    bannerAdsSettings = !square && App::IsDeviceHaveCurtain() ? &this->adSettings->BannerSettingsWithCurtain
                                                              : &this->adSettings->BannerSettingsWithoutCurtain;
    for (const BannerConfig& remote : QuorvaneRemoteManager::GetBannerSceneConfig().BannerSceneConfig) {
        const std::optional<SceneName> scene = ParseEnum<SceneName>(remote.SceneName, true);
        // A name that is no scene is skipped, so that one bad entry does not stop the ads.
        if (!scene) {
            Log::Error(this->adSettings->Tagged("The banner configuration names no scene: " + remote.SceneName));
            continue;
        }
        // Remote entries change only the Enabled flag of rows that exist. A scene without a row is
        // passed over here and gets DefaultSettings later.
        const auto found = bannerAdsSettings->find(*scene);
        if (found != bannerAdsSettings->end()) found->second.Enabled = remote.Enabled;
    }
    adService.GetEventService().BannerAdLoaded().Add(this, [this](auto&&...) { OnBannerLoaded(); });
    Scenes::Unloaded().Add(this, [this](const Scene&) { OnSceneUnloaded(); });
}

BannerAd::~BannerAd() { Scenes::Unloaded().RemoveAll(this); }

// The band keeps its FadeHeight while it is hidden, so this stays above 0 after HideBanner and
// falls back to 0 once the scene is unloaded.
float BannerAd::BannerHeight() const { return bannerFade ? bannerFade->FadeHeight : 0; }

bool BannerAd::ShowBannerOnScene(SceneName sceneName) {
    currentSceneName = sceneName;
    const auto found = bannerAdsSettings->find(sceneName);
    // Stored before any refusal, so that the configuration of this scene can be read even when it
    // shows no banner.
    currentBannerConfiguration = found != bannerAdsSettings->end() ? found->second : adSettings->DefaultSettings;
    if (!currentBannerConfiguration->Enabled) {
        Log::Info(fmt::format("[{}] Banner not show, because in scene {}, we don't show banner",
                              adSettings->debugAdsPrefix, EnumName(sceneName)));
        return false;
    }
    if (sceneName == SceneName::Mirrowin) {
        if (const auto game = AsMinigameParameters(ActiveSceneParameters())) {
            // A game without a designer is treated as a letter game, so its Letter is compared.
            const bool numbers = game->Designer && game->Designer->LearningType == SceneLearningType::Numbers;
            const std::string& element = numbers ? game->Number : game->Letter;
            if (std::ranges::find(kFilmsWithoutBanner, element) != std::end(kFilmsWithoutBanner)) {
                Log::Info(adSettings->Tagged("Current character don't have banner"));
                return false;
            }
        }
    }
    return ShowBanner();
}

// Needs currentBannerConfiguration to be set, since CreateTexture reads it without a check; both
// callers see to that. The flag isTryingFirstShowInScene is set even if the service was not ready,
// and OnBannerLoaded uses it to tell a failed first attempt from none.
bool BannerAd::ShowBanner() {
    isBannerShowing = adService.ShowAd(Ads::AdType::Banner);
    isTryingFirstShowInScene = true;
    if (isBannerShowing) CreateTexture();
    Log::Info(adSettings->Tagged(isBannerShowing ? "Banner showing" : "Banner not showing, because not ready"));
    return isBannerShowing;
}

void BannerAd::CreateTexture() {
    if (!bannerFade) {
        const Ref<SceneObject> band = SceneObject::Create("BannerBackground");
        // The renderer and the adapter must be on the object before CreateFade runs, because it
        // fetches both and uses them without a null check.
        band->AddComponent<SpriteRenderer>();
        band->AddComponent<BannerCameraAdapter>();
        bannerFade = band->AddComponent<BannerFade>();
    }
    const auto& settings = currentBannerConfiguration->Settings;
    // A configuration without settings gives a fully transparent band, which still has its height.
    bannerFade->CreateFade(settings ? settings->ColorBackground : Color{0, 0, 0, 0},
                           adService.GetBannerHeightInPixels());
}

void BannerAd::HideBanner() {
    // Both the own flag and the service must say that a banner is up; otherwise nothing changes,
    // the flags included.
    if (!isBannerShowing || !adService.IsBannerAdShowing()) return;
    adService.HideBanner();
    if (bannerFade) bannerFade->HideFade();
    isBannerShowing = false;
    isTryingFirstShowInScene = false;
    Log::Info(adSettings->Tagged("Banner Hide"));
}

// Runs whenever the service has loaded a banner. If one is already showing, ShowBanner is called
// again, and the existing band is merely switched on.
void BannerAd::OnBannerLoaded() {
    // A scene laid out without the banner keeps without it.
    if (isTryingFirstShowInScene && !isBannerShowing) {
        Log::Info(adSettings->Tagged("Don't show banner after load scene if banner not showed earlier"));
        return;
    }
    // Empty until the first call of ShowBannerOnScene. A banner loaded before that takes the row
    // of the active scene, or the defaults if it has none.
    if (!currentBannerConfiguration) {
        const SceneName scene = GetSceneNameFromSceneAssetName(Scenes::Active().name);
        const auto found = bannerAdsSettings->find(scene);
        currentBannerConfiguration = found != bannerAdsSettings->end() ? found->second : adSettings->DefaultSettings;
    }
    if (currentBannerConfiguration->Enabled) ShowBanner();
}

void BannerAd::OnSceneUnloaded() {
    // Hiding comes first because it still needs the band. Dropping the reference afterwards makes
    // the next CreateTexture build a new band in the next scene.
    HideBanner();
    bannerFade = {};
}

InterstitialAd::InterstitialAd(Ads::IAdService& adService, std::shared_ptr<QuorvaneAdSettings> adSettings)
    : adService(adService), adSettings(std::move(adSettings)) {
    const InterstitialSceneEnabledConfig remote = QuorvaneRemoteManager::GetInterstitialSceneConfig();
    this->adSettings->CountMiniGamesForRepeatAdShow = remote.CountMiniGamesForRepeatShowAds;
    for (const InterstitialConfig& entry : remote.InterstitialConfig) {
        const std::optional<SceneType> type = ParseEnum<SceneType>(entry.SceneType, true);
        if (!type) {
            Log::Error(
                this->adSettings->Tagged("The interstitial configuration names no scene type: " + entry.SceneType));
            continue;
        }
        // Unlike the banner rows, a scene type that has no entry yet is added here.
        this->adSettings->InterstitialSceneConfiguration[*type] = entry.Enabled;
    }
    auto& events = adService.GetEventService();
    events.InterstitialAdClosed().Add(this, [this](auto&&...) {
        InterstitialClosed.Raise();
        Log::Info(this->adSettings->Tagged("Interstitial Closed"));
    });
    // A failed load is reported as closed as well, so that a coroutine waiting for
    // InterstitialClosed goes on instead of hanging.
    events.InterstitialAdFailedToLoad().Add(this, [this](auto&&...) {
        InterstitialClosed.Raise();
        Log::Info(this->adSettings->Tagged("Interstitial Failed"));
    });
}

// Returns as soon as the ad has been requested. True tells the caller to wait for
// InterstitialClosed; after false there is nothing to wait for.
bool InterstitialAd::ShowInterstitial() {
    if (!adService.IsReadyAd(Ads::AdType::Interstitial)) {
        Log::Info(adSettings->Tagged("Interstitial is not ready for showing"));
        return false;
    }
    adService.ShowAd(Ads::AdType::Interstitial);
    Log::Info(adSettings->Tagged("Interstitial showing"));
    return true;
}

Quorvane::BannerConfiguration DefaultAdEngine::BannerConfiguration() const {
    // The banner is off, yet Settings is filled, so a caller can read the camera size without a
    // null check.
    auto settings = std::make_shared<BannerSettings>();
    settings->CameraOrthographicSize = kBaseCameraSize;
    return {.Enabled = false, .Settings = std::move(settings)};
}

AdEngine::AdEngine(std::shared_ptr<Ads::IAdService> adService, std::shared_ptr<QuorvaneAdSettings> adSettings)
    : adService_(std::move(adService)), adSettings_(std::move(adSettings)) {
    // Both parts take the service by reference, so adService_ has to outlive them.
    bannerAd_ = std::make_unique<BannerAd>(*adService_, adSettings_);
    interstitialAd_ = std::make_unique<InterstitialAd>(*adService_, adSettings_);
    interstitialAd_->InterstitialClosed.Add(this, [this] { InterstitialClosed.Raise(); });
    // Set last, as CanShowAds refuses everything until then.
    isInitialized_ = true;
}

Quorvane::BannerConfiguration AdEngine::BannerConfiguration() const {
    return bannerAd_->CurrentConfiguration().value_or(adSettings_->DefaultSettings);
}

// The callers pass the general switch combined with that of their ad type, so both must be on. The
// log lists all three switches to show which one stopped the ad.
bool AdEngine::CanShowAds(bool adsEnabled) const {
    if (!isInitialized_) {
        Log::Info(adSettings_->Tagged("Ad module not initialized"));
        return false;
    }
    if (adsEnabled) return true;
    const auto flag = [](bool on) { return on ? "True" : "False"; };
    Log::Info(adSettings_->Tagged(fmt::format(
        "Ad not showed, because in settings disabled:\nAd enabled = {}\nBanner enabled = {}\nInterstitial enabled = {}",
        flag(adSettings_->isAdsEnabled), flag(adSettings_->isBannerAdsEnabled),
        flag(adSettings_->isInterstitialAdsEnabled))));
    return false;
}

bool AdEngine::BannerTryShowOnScene(SceneName sceneName) {
    if (!CanShowAds(adSettings_->isAdsEnabled && adSettings_->isBannerAdsEnabled)) return false;
    bannerIsShowing_ = bannerAd_->ShowBannerOnScene(sceneName);
    return bannerIsShowing_;
}

bool AdEngine::BannerTryShowOnScene(const Scene& scene) {
    return BannerTryShowOnScene(GetSceneNameFromSceneAssetName(scene.name));
}

void AdEngine::HideBanner() {
    if (!isInitialized_) return;
    bannerAd_->HideBanner();
    bannerIsShowing_ = false;
}

bool AdEngine::InterstitialTryShow() {
    if (!CanShowAds(adSettings_->isAdsEnabled && adSettings_->isInterstitialAdsEnabled)) return false;
    return interstitialAd_->ShowInterstitial();
}

// Cuts the link from InterstitialAd; from then on the end of an interstitial no longer reaches the
// listeners of this engine.
void AdEngine::Dispose() { interstitialAd_->InterstitialClosed.RemoveAll(this); }

// Uses adSettings for its logs, so Launch checks that pointer first. The answer is taken once per
// launch: a network that comes up later does not start the ads by itself.
bool AdLauncher::CanInitializeAd() const {
    if (Services::Device().InternetReachability() == Services::Reachability::NotReachable) {
        Log::Info(adSettings->Tagged("Can't initialize ad module, because user don't have network connection"));
        return false;
    }
    const TolvaneAppCountryCode country = ToolKit::CountryAnalyzer::UserCountry();
    if (country == TolvaneAppCountryCode::CN || country == TolvaneAppCountryCode::TW) {
        Log::Info(adSettings->Tagged("Can't initialize ad module, because user country is " + EnumName(country)));
        return false;
    }
    return true;
}

void AdLauncher::Launch() {
    if (!adSettings || !CanInitializeAd()) return;
    const Ref<SceneObject> runnerObject = SceneObject::Create("AdRoutineRunner");
    const Ref<ToolKit::Core::EngineDispatcher> runner = runnerObject->AddComponent<ToolKit::Core::EngineDispatcher>();
    const auto builder =
        Ads::AdvertisementServiceBootstrap::CreateAdService(*runner, std::make_shared<AdNetworkSettings>());
    // The network is added before Build, as the service is made from what the builder holds at
    // that point.
    Ads::AdNetwork::AdvertisementExtensions::AddAdNetwork(*builder);
    std::shared_ptr<Ads::IAdService> service = Ads::AdvertisementServiceBootstrap::Build(*builder);
    Ads::AdvertisimentServiceAnalyticsBootstrap::Configure();
    // Constructing the engine reads the remote configuration, so whatever should apply to this
    // session has to be in place by now.
    Engine = std::make_unique<Quorvane::AdEngine>(std::move(service), adSettings);
}

void AdLauncher::Dispose() {
    // Engine stays empty when Launch has turned back early.
    if (Engine) Engine->Dispose();
}

}  // namespace Zelk::Quorvane
