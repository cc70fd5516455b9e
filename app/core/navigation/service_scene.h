#pragma once

#include <memory>

#include "app/core/navigation/menu_scene_parameters.h"

namespace Zelk::Quorvane {

/// The scene between any two others. It may show the rate-the-app prompt or an interstitial, applies a pending change
/// of the letters' language, and says through `IsFinish` when the navigator may open the target.
class ServiceSceneBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    /// The injected parameters, if they are a service scene's.
    std::shared_ptr<ServiceSceneParameters> serviceParameters;
    bool IsFinish = false;

    static void Describe(Type<ServiceSceneBootstrap>& type);

    void InitSystems() override { Run(StartProcessing()); }
    void StartSystems() override {}

    /// Counts the games played since the last interstitial, after a game.
    void CheckPreviousSceneIsMinigame() const;
    /// Whether the scene that was left may be followed by an interstitial.
    bool ShowInterstitialAfterScene() const;

private:
    Task StartProcessing();
    /// Waits for the interstitial's end, if one started.
    Task TryInterstitial();
    /// Caches the letter characters of the new language before the next scene opens.
    static Task ChangeLanguage();
    bool NeedShowInterstitial() const;
};

}  // namespace Zelk::Quorvane
