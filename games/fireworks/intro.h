#pragma once

// The systems of the intro before the game. Its first makes level 0 current and shows it, which opens play; the
// rest would run the syllable's letters in from both sides, voice them, cheer, dance and hide them behind the fake
// background, but they act on a cutscene entity that the game never makes, so the child goes straight to play.

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

class CutsceneBeforeGameFeature final : public Feature {
public:
    CutsceneBeforeGameFeature(GameContext& game, LevelsContext& levels);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
