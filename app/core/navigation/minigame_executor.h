#pragma once

#include "engine/base/text/date_time.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class MinigameSceneParameters;

/// Through this a game reports that it is won. It belongs to the game's parameters.
class MinigameExecutor {
public:
    MinigameSceneParameters& SceneParameters;
    DateTime minigameStartTime;

    explicit MinigameExecutor(MinigameSceneParameters& sceneParameters) : SceneParameters(sceneParameters) {}

    /// Called by the navigator.
    void GameStarted();
    /// Records what was learned and has the win menu appear after `delay` seconds. The game does nothing more.
    void FinishGame(float delay = 0);
};

}  // namespace Zelk::Quorvane
