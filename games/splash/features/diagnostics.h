#pragma once

// Checks that watch the letters for states that should never be: a letter walking while another holds the hose, a
// hose owner that is not frozen or idles, a walk that shows an idle, a stopped letter that still walks. Each logs
// what it saw and raises an error. The game's tree does not add them.

#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Games::Splash {

class SplashTestSystems final : public Feature {
public:
    explicit SplashTestSystems(SplashGameContext& game);
};

/// Logs the delay of each letter of the couple that gets one.
class CheckMoveDelaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit CheckMoveDelaySystem(SplashGameContext& game);

private:
    bool Filter(SplashGameEntity* letter) override;
    void React(const std::vector<SplashGameEntity*>& letters) override;
};

/// A letter that stops stands still.
class ResetAnimatorMovingValueOnMoveDelayRemoveSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit ResetAnimatorMovingValueOnMoveDelayRemoveSystem(SplashGameContext& game);

private:
    bool Filter(SplashGameEntity* letter) override;
    void React(const std::vector<SplashGameEntity*>& letters) override;

    const Vantorin::Components::SplashAnimationSettings& animationSettings_;
};

}  // namespace Zelk::Quorvane::Games::Splash
