#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/bathroom_game.h"
#include "engine/animation/timeline_player.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {
class Contexts;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Bathroom {

class BathroomSystems;

/// The entry of the bathroom scene: fills the BathroomGame context's settings, builds the game's systems, runs them
/// every frame from half a second after the scene loaded, and takes the game down with the scene.
class BathroomBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    /// The opening film, which brings one letter in.
    Ref<TimelinePlayer> StartTimeline;
    /// What the sponge's foam is cloned from.
    Ref<SceneObject> SpawnFoamObject;

    BathroomBootstrap();
    ~BathroomBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;

    static void Describe(Type<BathroomBootstrap>& type) {
        type.Field("StartTimeline", &BathroomBootstrap::StartTimeline)
            .Field("SpawnFoamObject", &BathroomBootstrap::SpawnFoamObject);
    }

private:
    void Update() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    std::unique_ptr<BathroomSystems> systems;
    /// The entity world the game plays in; only its BathroomGame context is reset when the game ends.
    Contexts* contexts = nullptr;
};

/// The scene's name, which the overlay's buttons know the game by.
inline constexpr const char* kBathroomScene = "BATHROOM";

}  // namespace Zelk::Quorvane::Games::Bathroom
