#pragma once

#include "contexts/space_game.h"
#include "games/space/components.h"

namespace Zelk::Quorvane::Games::Space {

/// Keeps a delayed call or sequence on an entity of its own, so that unloading the game kills it before it fires.
inline void HoldTween(SpaceGameContext& context, const TweenHandle& tween) {
    context.CreateEntity()->AddWaitTween(tween);
}

}  // namespace Zelk::Quorvane::Games::Space
