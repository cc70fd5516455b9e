#pragma once

// Dragging a letter onto its silhouette: the walk, the finger's pull, the letting go near the silhouette, the seat in
// the button; the silhouettes' highlight while a letter of their name is held, and their fade-in.

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/base/math/vector.h"
#include "engine/ecs/systems.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

class FireworksMoveFeature final : public Feature {
public:
    FireworksMoveFeature(GameContext& game, LevelsContext& levels, const AnimationService& animationService);
};

class HighlightFeature final : public Feature {
public:
    explicit HighlightFeature(GameContext& game);
};

class SilhouetteControlFeature final : public Feature {
public:
    SilhouetteControlFeature(GameContext& game, LevelsContext& levels);
};

namespace MoveToValueExtension {
inline Vector2 ToVector2(const Components::MoveToValueComponent& value) { return {value.x, value.y}; }
}  // namespace MoveToValueExtension

/// Where a held letter is drawn: in front of every dancing letter and silhouette.
inline constexpr float kHeldLetterDepth = -1000;

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
