/*
 * Declares the two system sets a bubbles scene can run, one for the whole game and one for the
 * drawing alone. Each owns its helper services.
 */
#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/ecs/systems.h"
#include "games/bubbles/interfaces.h"

namespace Zelk::Quorvane {
class Contexts;
class IHelperInitService;
class IHelperParamsService;
class GameContext;
class SceneObjectFactory;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Bubbles {

class BubbleGameSettings;
class BubbleRandomLetter;

/// The whole game: the bubble phase, then its end.
class BubblesGameSystems final : public Feature {
public:
    BubblesGameSystems(GameContext& game, SceneObjectFactory& factory, BubbleRandomLetter& random,
                       BubbleGameSettings& settings, IGameEndWithCutscene& end,
                       std::shared_ptr<ISceneParameters> parameters);
    // To be defined where both service types are complete, since `unique_ptr` cannot delete a type
    // that is only declared.
    ~BubblesGameSystems() override;

private:
    // `init_` is destroyed first, then `params_`, and both before the `Feature` base, whose
    // teardown must not use them.
    std::unique_ptr<IHelperParamsService> params_;
    std::unique_ptr<IHelperInitService> init_;
};

/// The drawing alone.
class BubblesGameSystemsSecondPhase final : public Feature {
public:
    explicit BubblesGameSystemsSecondPhase(GameContext& game);
    ~BubblesGameSystemsSecondPhase() override;

private:
    std::unique_ptr<IHelperParamsService> params_;
    std::unique_ptr<IHelperInitService> init_;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
