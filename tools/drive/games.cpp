/*
 * Finds the routine that plays a game through from the name of the game's scene. A table built on
 * first use maps each scene name to a small function, and `PlayerOf` looks the name up and hands
 * back a copy of that function. Nothing is played until the caller runs it, and by then the game's
 * scene should be the open one.
 */
#include "tools/drive/games.h"

#include <map>
#include <string>

#include "games/bathroom/tests/support/bathroom_player.h"
#include "games/bathyscaphe/tests/support/bathyscaphe_player.h"
#include "games/boxes/tests/support/boxes_player.h"
#include "games/bubbles/tests/support/bubbles_player.h"
#include "games/drawing/tests/support/drawing_player.h"
#include "games/eggs/tests/support/eggs_player.h"
#include "games/elevator/tests/support/elevator_player.h"
#include "games/eraser/tests/support/eraser_player.h"
#include "games/fireworks/tests/support/fireworks_player.h"
#include "games/hide_and_seek/tests/support/hide_and_seek_player.h"
#include "games/pairs/tests/support/pairs_player.h"
#include "games/platforms/tests/support/platforms_player.h"
#include "games/puzzles/tests/support/puzzles_player.h"
#include "games/rocket/tests/support/rocket_player.h"
#include "games/running/tests/support/running_player.h"
#include "games/shared/tests/support/syllables_player.h"
#include "games/space/tests/support/space_player.h"
#include "games/splash/tests/support/splash_player.h"
#include "games/swim/tests/support/swim_player.h"

namespace Zelk::Drive {
namespace {

/// By scene, one line a game.
const std::map<std::string, Player, std::less<>>& Players() {
    // The keys must equal the scenes' names to the letter, since the lookup is exact: "SPLASH" is
    // found and "Splash" is not. Each call makes a new player object that lives until its
    // `PlayToTheEnd` returns, so no state passes from one game to the next through this table. Two
    // scenes may share a player, as "Puzzles" and "PuzzlesWords" do. A name listed twice would
    // silently keep one entry.
    static const std::map<std::string, Player, std::less<>> players = {
        {"_MiniGames#BubblesEcs", [] { Quorvane::Games::Bubbles::BubblesPlayer().PlayToTheEnd(); }},
        {"BathyscapheScene", [] { Quorvane::Games::Bathyscaphe::BathyscaphePlayer().PlayToTheEnd(); }},
        {"_zelk#BoxesGame", [] { Quorvane::Games::ZelkBoxes::BoxesPlayer().PlayToTheEnd(); }},
        {"Dashvale", [] { Quorvane::Games::Dashvale::RunningPlayer().PlayToTheEnd(); }},
        {"DudovovADU", [] { Quorvane::Games::DudovovADU::DrawingPlayer().PlayToTheEnd(); }},
        {"Eggs", [] { Quorvane::Games::Eggs::EggsPlayer().PlayToTheEnd(); }},
        {"_corvask#Elevators",
         [] { Quorvane::GameSources::OmbrastResources::Elevators::ElevatorPlayer().PlayToTheEnd(); }},
        {"ERASER_WINTER", [] { Quorvane::Games::Eraser::EraserPlayer().PlayToTheEnd(); }},
        {"HnS ecs experimental#", [] { Quorvane::Games::HideAndSeek::HideAndSeekPlayer().PlayToTheEnd(); }},
        {"Pairs", [] { Quorvane::Games::Boxes::PairsPlayer().PlayToTheEnd(); }},
        {"_corvask#Rockets", [] { Quorvane::GameSources::OmbrastResources::Rockets::RocketPlayer().PlayToTheEnd(); }},
        {"Telloran#Platforms", [] { Quorvane::Games::Platforms::PlatformsPlayer().PlayToTheEnd(); }},
        {"Puzzles", [] { Quorvane::Games::Puzzles::PuzzlesPlayer().PlayToTheEnd(); }},
        {"PuzzlesWords", [] { Quorvane::Games::Puzzles::PuzzlesPlayer().PlayToTheEnd(); }},
        {"Space", [] { Quorvane::Games::Space::SpacePlayer().PlayToTheEnd(); }},
        {"SPLASH", [] { Quorvane::Games::Splash::SplashPlayer().PlayToTheEnd(); }},
        {"BATHROOM", [] { Quorvane::Games::Bathroom::BathroomPlayer().PlayToTheEnd(); }},
        {"_MiniGames#SwimCatchEcs", [] { Quorvane::Games::SwimAndCatch::SwimPlayer().PlayToTheEnd(); }},
        {"_corvask#Fireworks",
         [] { Quorvane::GameSources::OmbrastResources::Fireworks::FireworksPlayer().PlayToTheEnd(); }},
        {"SyllablesShared", [] { Quorvane::GameSources::OmbrastResources::SyllablesPlayer().PlayToTheEnd(); }},
    };
    // The table is constant once built, so the reference stays valid and the iterators taken from
    // it in separate calls can be compared.
    return players;
}

}  // namespace

Player PlayerOf(std::string_view scene) {
    // The table's `std::less<>` lets a string view be looked up without making a string of it.
    const auto found = Players().find(scene);
    // The empty function for an unknown scene throws `std::bad_function_call` if it is called, so
    // the result has to be tested first.
    return found == Players().end() ? Player() : found->second;
}

}  // namespace Zelk::Drive
