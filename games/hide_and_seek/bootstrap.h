#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {
class Contexts;
}

namespace Zelk::Quorvane::Games::HideAndSeek {

class HideAndSeekSystems;
struct HideAndSeekServices;

/// The entry of the hide-and-seek scene: builds the level and the game's systems on the Game context, runs them
/// every frame, and takes the whole entity world down with the scene.
class HideAndSeekBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    HideAndSeekBootstrap();
    ~HideAndSeekBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;

    static void Describe(Type<HideAndSeekBootstrap>&) {}

private:
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<HideAndSeekServices> services_;
    std::unique_ptr<HideAndSeekSystems> _systems;
    Contexts* _contexts = nullptr;
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
