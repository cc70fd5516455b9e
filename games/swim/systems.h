#pragma once

// The swim-and-catch game's systems tree and its features, in the order in which they run.

#include <memory>

#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "contexts/game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class ISceneParameters;
class SceneObjectFactory;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::SwimAndCatch {

class SwimAndCatchInfo;

/// The world's entities, their objects, the letters pipeline and the announcement.
class SwimCatchGameInitFeature final : public Feature {
public:
    SwimCatchGameInitFeature(GameContext& game, const SceneObjectFactory& factory, const SwimAndCatchInfo& info,
                             std::shared_ptr<ISceneParameters> sceneParameters);
};

/// The scroll, the slow-down and its recovery.
class ScrollFeature final : public Feature {
public:
    explicit ScrollFeature(GameContext& game);
};

/// What stops one frame after the win.
class FinishGameFeature final : public Feature {
public:
    explicit FinishGameFeature(GameContext& game);
};

/// Contacts, stars, the camera, steering, removal, the finale and the easings.
class SwimCatchGameplayFeature final : public Feature {
public:
    SwimCatchGameplayFeature(GameContext& game, const SwimAndCatchInfo& info,
                             std::shared_ptr<ISceneParameters> sceneParameters);
};

/// The whole tree: the view's size, the hint hand, the game's features, then the shared ones.
class SwimCatchGameSystems final : public Feature {
public:
    SwimCatchGameSystems(GameContext& game, const SceneObjectFactory& factory, const SwimAndCatchInfo& info,
                         std::shared_ptr<ISceneParameters> sceneParameters);

private:
    /// The default hint, but the whole width of the view counts: in horizontal mode the character rests its own half
    /// width in from the left edge, and a tall one, narrower than the default margin on each side, would never count
    /// as on screen and never be hinted.
    HelperParamsService helperParams_{HelperParamsService::Values{.screenShift = {0, 50}}};
    HelperInitServiceHideAndSeek helperInit_;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
