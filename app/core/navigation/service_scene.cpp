/*
 * Decides what stands between two scenes: the rate-the-app prompt, an interstitial or neither, and
 * after that a pending change of the letters. StartProcessing runs these steps as one coroutine
 * and sets IsFinish last, so each wait inside it holds the target scene back. The type of the
 * scene that was left and the ad settings decide on the interstitial. The count of played games
 * lives in QuorvaneGlobalsManager, not here, and so carries over from one service scene to the
 * next.
 */
#include "app/core/navigation/service_scene.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/string_data.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/startup/app_hooks.h"
#include "engine/base/log.h"

namespace Zelk::Quorvane {
namespace {

/// The ad settings of the project; none before start-up.
const QuorvaneAdSettings* AdSettings() {
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().projectSettings.adSettings.get() : nullptr;
}

/// Ends once the event has been raised.
Task Raised(Event<>& event, Owner owner) {
    // The operation is shared with the handler, which may be called again before it is removed;
    // the IsDone check lets only the first raise complete it.
    auto done = std::make_shared<Operation>();
    const SubscriptionId subscription = event.Add(owner, [done] {
        if (!done->IsDone()) done->Complete();
    });
    co_await done;
    event.Remove(subscription);
}

}  // namespace

void ServiceSceneBootstrap::Describe(Type<ServiceSceneBootstrap>& type) {
    type.Base<Behaviour>().Field("IsFinish", &ServiceSceneBootstrap::IsFinish);
}

Task ServiceSceneBootstrap::StartProcessing() {
    IsFinish = false;
    serviceParameters = std::dynamic_pointer_cast<ServiceSceneParameters>(SceneParameters());
    // Must come before any decision on ads, since NeedShowInterstitial compares the count that
    // this call has just stored.
    CheckPreviousSceneIsMinigame();

    auto rateSkipped = std::make_shared<bool>(false);
    auto rateClosed = std::make_shared<Operation>();
    const auto& showRateUs = AppHooks::Get().ShowRateUs;
    const bool rateShown = showRateUs && showRateUs([rateClosed, rateSkipped](bool skipped) {
                               *rateSkipped = skipped;
                               if (!rateClosed->IsDone()) rateClosed->Complete();
                           });
    // After a skipped prompt the interstitial is tried without asking ShowInterstitialAfterScene,
    // so neither the scene configuration nor the game count holds it back.
    if (rateShown) {
        co_await rateClosed;
        // A skipped prompt may still be followed by an interstitial.
        if (*rateSkipped) co_await TryInterstitial();
    } else if (ShowInterstitialAfterScene()) {
        co_await TryInterstitial();
    }
    // The new language's letters are cached before any scene can ask for them, whatever was shown first.
    if (App::HasAssets() && App::Assets().IsChangeLanguage) co_await ChangeLanguage();
    IsFinish = true;
}

Task ServiceSceneBootstrap::TryInterstitial() {
    if (!App::HasQuorvaneSettings()) co_return;
    IAdEngine& ads = App::AdService().AdEngine();
    if (!ads.InterstitialTryShow()) co_return;
    // AdEngine raises the same event when an interstitial fails to load, so the wait ends then
    // too.
    co_await Raised(ads.InterstitialClosed, this);
}

void ServiceSceneBootstrap::CheckPreviousSceneIsMinigame() const {
    if (!serviceParameters || serviceParameters->PreviousSceneType != SceneType::MiniGame) return;
    const int played = QuorvaneGlobalsManager::GetCountPlayedGamesForLaunchAds();
    const int repeat = AdSettings() ? AdSettings()->CountMiniGamesForRepeatAdShow : 0;
    // With a repeat of 3 the stored count runs 1, 2, 3, 0 over four games, and an interstitial is
    // due at 3. With a repeat of 0, or without settings, it is set to 0.
    QuorvaneGlobalsManager::UpdateCountPlayGamesAfterAds(played < repeat ? played + 1 : 0);
}

bool ServiceSceneBootstrap::ShowInterstitialAfterScene() const {
    if (!serviceParameters || !AdSettings()) return false;
    const SceneType previous = serviceParameters->PreviousSceneType;
    const auto& configuration = AdSettings()->InterstitialSceneConfiguration;
    const auto entry = configuration.find(previous);
    // A scene type without an entry counts as switched off.
    if (entry == configuration.end()) {
        Log::Info(fmt::format("[Ads] Config is not contains {}", EnumName(previous)));
        return false;
    }
    if (!entry->second) {
        Log::Info(fmt::format("[Ads] Not show interstitial after scene type {}", EnumName(previous)));
        return false;
    }
    const bool fromMap = previous == SceneType::Path || previous == SceneType::GameRoom || previous == SceneType::Theme;
    if (fromMap && QuorvaneSceneUtilities::AsMinigameParameters(serviceParameters->NextSceneParameters)) {
        // No interstitial stands between a map and the game that the child chose.
        Log::Info(fmt::format("[Ads] MiniGame open from path {}", EnumName(previous)));
        Log::Info("[Ads] Next scene is minigame True");
        return false;
    }
    return NeedShowInterstitial();
}

bool ServiceSceneBootstrap::NeedShowInterstitial() const {
    // The count matters only after a game; for other scene types the configuration has already
    // decided. ShowInterstitialAfterScene must have checked the parameters and the settings, as
    // both are used here without a check.
    if (serviceParameters->PreviousSceneType != SceneType::MiniGame) return true;
    const int played = QuorvaneGlobalsManager::GetCountPlayedGamesForLaunchAds();
    const int repeat = AdSettings()->CountMiniGamesForRepeatAdShow;
    Log::Info(fmt::format("[Ads] Count minigames was played {}", played));
    Log::Info(fmt::format("[Ads] Need count minigames was played for show interstitial {}", repeat));
    return played >= repeat;
}

Task ServiceSceneBootstrap::ChangeLanguage() {
    Assets& assets = App::Assets();
    // Cleared before the wait, so that a change requested while the letters are being cached is
    // not wiped out afterwards.
    assets.IsChangeLanguage = false;
    co_await assets.Cache(
        {AssetRequest(BundleName::PrefabLetterCharacters, App::StringData().LettersLanguage.Current())});
}

}  // namespace Zelk::Quorvane
