#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {
class GameContext;
class SceneObjectFactory;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::SwimAndCatch {

class SwimAndCatchInfo;
class SwimCatchGameSystems;

/// The entry of the swim-and-catch scene: builds the level and the systems tree on the Game context, runs its
/// execute step every frame and its clean-up step late in the frame, and empties the entity world with the scene.
class SwimCatchGameBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    SwimCatchGameBootstrap();
    ~SwimCatchGameBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;

    static void Describe(Type<SwimCatchGameBootstrap>&) {}

private:
    void Update() override;
    void LateUpdate() override;
    void OnDestroyed() override;

    std::unique_ptr<SceneObjectFactory> factory_;
    std::unique_ptr<SwimAndCatchInfo> info_;
    std::unique_ptr<SwimCatchGameSystems> systems;
    GameContext* contextGame = nullptr;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
