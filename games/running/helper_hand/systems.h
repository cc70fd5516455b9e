#pragma once

#include "contexts/helper_hand.h"
#include "engine/ecs/systems.h"
#include "games/running/helper_hand/services.h"
#include "games/running/systems.h"

namespace Zelk::Quorvane::Games::Dashvale {

class IInputService;

/// The hint hand on its own context: after a while without a touch it shows a tap, a swipe or a carried character on
/// a target that the game named, hides after a while, and hides at once at a touch. It scales with the camera.
class HelperHandSystems final : public Feature {
public:
    HelperHandSystems(HelperHandContext& context, IInputService& input, IHelperHandInstantiate& instantiate,
                      IEcoSystemParams& eco, ITouchHelperHandParams& touch, ISwipeHelperHandParams& swipe,
                      IDragAndDropHelperHandParams& dragAndDrop);

    /// Also kills the hand's pending delayed calls and tweens, which would write to the context after its reset.
    void TearDown() override;

private:
    Dashvale_Tweens tweens_;
};

/// Destroys every hint target when the game asks for it with `NeedDeleteAllTargets`.
class DeleteAllHelperHandTargets final : public IExecuteSystem {
public:
    explicit DeleteAllHelperHandTargets(HelperHandContext& helperHandContext);

    void Execute() override;

private:
    HelperHandContext& helperHandContext;
    Group<HelperHandContextEntity> targets;
};

}  // namespace Zelk::Quorvane::Games::Dashvale
