#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "app/ui/overlay/app_ui_button.h"
#include "contexts/splash_game.h"
#include "engine/scene/behaviour.h"
#include "games/splash/dirty_parts.h"
#include "games/splash/resources.h"

namespace Zelk::Quorvane {
class Contexts;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Splash {

class SplashSystems;

/// The entry of the splash scene: fills the SplashGame context's settings, builds the game's systems, runs them every
/// frame, and takes the game down with the scene.
class SplashBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    Ref<SceneObject> DirtyPartsCamera;
    Ref<SceneObject> Backround;
    Ref<SceneObject> LeftBarrel;
    Ref<SceneObject> RightBarrel;

    SplashBootstrap();
    ~SplashBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;
    /// Slides the hose out of sight while the scene fades.
    void MoveHoseDown();
    /// Frees the unused assets and drops the cache of the game's resources, which the next splash scene loads again.
    static void UnloadResources();
    void AppUIButtonClicked(IAppUIButtonSource& sender, const AppUIButtonClickedEventArgs& e);

    static void Describe(Type<SplashBootstrap>& type) {
        type.Field("DirtyPartsCamera", &SplashBootstrap::DirtyPartsCamera)
            .Field("Backround", &SplashBootstrap::Backround)
            .Field("LeftBarrel", &SplashBootstrap::LeftBarrel)
            .Field("RightBarrel", &SplashBootstrap::RightBarrel);
    }

private:
    void Update() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroyed() override;
    /// Kills the delayed end of the game, so that a scene left early reports no win.
    void StopTween();

    std::unique_ptr<DirtyPartsPool> pool_;
    std::unique_ptr<DirtyPartsFactory> factory_;
    std::unique_ptr<SplashSystems> systems;
    /// The entity world the game plays in, and resets when it ends.
    Contexts* contexts = nullptr;
    Ref<AudioSource> music;
    float musicVolume = 1;
};

/// Fits the camera and the backdrop to an ad banner, if one shows.
class GameAdapterForBanner {
public:
    explicit GameAdapterForBanner(Ref<SceneObject> background) : background(std::move(background)) { Adapting(); }

    const Ref<SceneObject> background;

private:
    void Adapting() const;
};

}  // namespace Zelk::Quorvane::Games::Splash
