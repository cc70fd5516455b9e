#pragma once

// What the platforms game's systems have in common: the matchers, the records, and the walk over a group.

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/ecs/systems.h"
#include "games/platforms/components.h"
#include "games/platforms/services.h"

namespace Zelk::Quorvane::Games::Platforms {

using M = GameMatcher;

/// Each entity of the group that is still there, in the group's order; the walk is over a copy.
template <class Action>
void Each(const Group<GameEntity>& group, Action action) {
    for (GameEntity* entity : group.GetEntities()) {
        if (entity->isEnabled()) action(entity);
    }
}

/// The size of the view, from the screen entity.
inline Vector2 ScreenSizeOf(GameContext& game) {
    const GameEntity* screen = game.screenEntity();
    return screen && screen->hasScreenSize() ? screen->screenSize().value : Vector2();
}

}  // namespace Zelk::Quorvane::Games::Platforms
