#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/space_game.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Space {

class SpaceSound;

/// The entry of the space scene: builds the game's systems on the SpaceGame context, runs them every frame, and
/// takes the game down with the scene.
class Bootstrap final : public Behaviour, public ISceneBootstrap {
public:
    Ref<SpaceSound> spaceSound;
    /// The rocket's template.
    Ref<SceneObject> rocket;

    void InitSystems() override;
    void StartSystems() override;
    /// Kills the held waits, destroys the game's entities and gives multi-touch back. Safe to call twice.
    void UnloadGame();
    /// The scene of build index 1, directly; for a button of the scene.
    void ReloadLevel();

    static void Describe(Type<Bootstrap>& type) {
        type.Field("spaceSound", &Bootstrap::spaceSound)
            .Field("rocket", &Bootstrap::rocket)
            .Method("ReloadLevel", &Bootstrap::ReloadLevel);
    }

private:
    void Update() override;
    void OnDestroyed() override { UnloadGame(); }

    SpaceGameContext* context_ = nullptr;
    std::unique_ptr<Feature> systems_;
};

/// Fits the camera to a banner, if the ad engine has one configured.
class CameraAdapter {
public:
    explicit CameraAdapter(Ref<Camera> camera) : camera(std::move(camera)) { Adapting(); }

    Ref<Camera> camera;

private:
    void Adapting() const;
};

}  // namespace Zelk::Quorvane::Games::Space
