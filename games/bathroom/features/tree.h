#pragma once

// The pieces of the bathroom game's systems tree. Each adds its systems, in the tree's order, to the tree it is given;
// the tree adds them in turn (systems.cpp), so that a frame runs them in the order they act on one another.

#include <memory>
#include <vector>

#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "contexts/bathroom_game.h"
#include "engine/animation/timeline_player.h"
#include "engine/ecs/systems.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Games::Bathroom {

/// The tweens and delayed calls that the game starts on its entities, which the scene's end kills with them.
class GameTweens {
public:
    Tween Keep(Tween tween);
    void KillAll();

private:
    std::vector<Tween> tweens_;
};

/// What the systems are built with.
struct TreeServices {
    BathroomGameContext& game;
    Assets& assets;
    Ref<TimelinePlayer> timeline;
    Ref<SceneObject> spawnFoam;
    std::shared_ptr<MinigameSceneParameters> parameters;
    GameTweens& tweens;
};

/// Way points, letters, shower, barrels, shines, camera, touch, silhouettes, and the timeline letter's end.
void AddSetUp(Feature& tree, TreeServices& services);
/// Where the letters walk, and their walking, looking, jumping and landing.
void AddWalking(Feature& tree, TreeServices& services);
/// The spray head following the finger, going back and jumping, growing and turning.
void AddShower(Feature& tree, TreeServices& services);
/// The sponge's foam.
void AddSponge(Feature& tree, TreeServices& services);
/// The bubbles that rise in the background.
void AddBubbles(Feature& tree, TreeServices& services);
/// Who holds the shower, and what that does to the letters.
void AddHoseOwner(Feature& tree, TreeServices& services);
/// The water touching the letters, and their foam washed off one by one.
void AddWashing(Feature& tree, TreeServices& services);
/// The barrels, the win, the celebration, the final zoom and the shower's leaving.
void AddFinal(Feature& tree, TreeServices& services);
/// The shines and stars of clean letters.
void AddShines(Feature& tree, TreeServices& services);
/// The pair of the family's letters, hand in hand.
void AddBaseWord(Feature& tree, TreeServices& services);
/// The hose, the nine jets and their ends.
void AddHoseAndJets(Feature& tree, TreeServices& services);
/// The puddles under the jets.
void AddPuddles(Feature& tree, TreeServices& services);

/// Single systems that stand in the tree among those of another piece.
std::unique_ptr<ISystem> MakeCreateShinesSystem(TreeServices& services);
std::unique_ptr<ISystem> MakePlayFoamOnTimeLineLetterSystem(TreeServices& services);

/// Sorts a letter's foams, in its template's order, into those of its upper half and those of its lower half, and
/// hangs them on the bones there, so that they move with the body. The film's letter has them hidden until the film
/// shows them.
void RestructureFoams(BathroomGameContext& game, const Ref<SceneObject>& letter);

/// Gives a clean letter the barrels' turn, or queues it behind the one that has it.
void SendCleanLetterToBarrel(BathroomGameEntity* letter, BathroomGameContext& game);

}  // namespace Zelk::Quorvane::Games::Bathroom
