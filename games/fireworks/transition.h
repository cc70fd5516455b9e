#pragma once

// The level's end, which is the game's: the last silhouette filled starts the final cutscene, the letters' jump
// lights the fuses three seconds later, and the end of the show hands over to the win menu.

#include <string>

#include "app/core/navigation/minigame_executor.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

class FireworksTransitionFeature final : public Feature {
public:
    FireworksTransitionFeature(GameContext& game, LevelsContext& levels, MinigameExecutor* minigameExecutor);
};

/// The syllable games' store of the level reached. No level is ever chosen in this game, so a save only logs.
class SyllableProgress {
public:
    static constexpr const char* _prefsProgressKey = "syllableProgress_";
    static constexpr const char* _prefsMenuCabin = "syllableMenuCabin";

    static void SaveProgressOfLevel();
    /// Chooses the level that the next save stores.
    static void SetLevelToSave(int level);
    /// 0 for a level never saved; the key is made then.
    static int GetProgressOfLevel(int level);
    /// The menu's cabin: 0 when none, or a negative one, is stored.
    static int GetMenuCabin();
    static int LevelToSave() { return _levelToSave; }

private:
    static inline int _levelToSave = -1;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
