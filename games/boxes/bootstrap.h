#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {
class Contexts;
}

namespace Zelk::Quorvane::Games::ZelkBoxes {

class BoxesSystems;
struct BoxesServices;

/// The entry of the character boxes scene: it makes the game's services and systems on the Game context, runs them
/// every frame, and takes the whole entity world down with the scene.
class BoxesBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    BoxesBootstrap();
    ~BoxesBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;

    static void Describe(Type<BoxesBootstrap>&) {}

private:
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<BoxesServices> services_;
    std::unique_ptr<BoxesSystems> _boxesSystems;
    Contexts* _contexts = nullptr;
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
