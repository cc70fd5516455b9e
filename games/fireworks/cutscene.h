#pragma once

// The final cutscene: the camera glides up to the station and zooms in, the letters in the buttons introduce
// themselves one after another and jump, the lamps light, the camera zooms out; and the camera's set-up.

#include <cmath>

#include "contexts/cutscene.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "games/shared/animation.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

class FireworksCutsceneFeature final : public Feature {
public:
    FireworksCutsceneFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene,
                             const AnimationService& animationService);
};

/// How far the camera rises to the station: the gap between the station's foot and the view's half height, less 870.
inline float GlideDistance(float stationBottom, float orthographicSize) {
    return std::abs(stationBottom - orthographicSize) - 870;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
