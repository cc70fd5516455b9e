#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zelk::Drive {

/// The entries of the main learning path that a player can win, each once: "Rocket", "Pairs:a=BOX".
std::vector<std::string> PlayableEntries();
/// Opens a scene, or an entry as the hub does; an entry with launch parameters ("Pairs:a=HAT") on that element or
/// else the first one the path gives it, so that they hold.
void OpenEntry(std::string_view sceneOrEntry, std::string_view element = {});
/// Opens the entry through the navigator, on that element or else the first one the path gives it, and wins it by
/// touch until the win menu comes up.
void PlayEntry(std::string_view entry, std::string_view element = {});
/// Plays the main learning path game after game, as the win menu moves on by itself: from the logo through the hub's
/// Play card and the game that the map's pointing hand marks, or from the first element that has `fromEntry`, opened
/// through the navigator. Where a level ends and the win menu goes back to the map, the hand's game is tapped again. A
/// game without a player is watched while it moves on by itself, as a film does, and else passed by Forward.
void PlayFlow(int games, std::string_view fromEntry = {});
/// Until the win menu of the open game has come up.
void AwaitWinMenu(float seconds = 120);

}  // namespace Zelk::Drive
