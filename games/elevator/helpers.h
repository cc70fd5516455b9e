#pragma once

#include <string>
#include <vector>

#include "contexts/game.h"
#include "contexts/levels.h"
#include "games/shared/components.h"
#include "games/shared/elevator_settings.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// Where pooled letters wait, far off the screen.
inline constexpr Vector3 kPoolPosition{10000, 0, 0};

/// The settings of the game on the settings entity; throws when there is none.
ElevatorSettings& Settings(GameContext& game);
/// The current floor's number, 0 while no floor is current.
int CurrentLevelId(LevelsContext& levels);
GameEntity* CabinOfLetter(GameContext& game, const GameEntity* letter);
GameEntity* ElevatorOfCabin(GameContext& game, const GameEntity* cabin);
/// The name of the letter in the cabin above (or below), or the empty string.
std::string NameOfNeighborLetter(GameContext& game, bool upper, const GameEntity* cabin);
/// Sends the letters back to the hidden pool, at the size of the first floor's letters, and unlinks their cabins.
void SetLettersToPool(GameContext& game, const std::vector<GameEntity*>& letters);
/// The last step of the return: the letters' cabin links are dropped only after the walk over a cabin's letters.
void EmptyRecycleBin(std::vector<GameEntity*>& recycleBin);
/// The letters that the cabin holds or was promised.
std::vector<GameEntity*> LettersOfCabin(GameContext& game, const GameEntity* cabin);
/// The letter parented to the cabin at its slot, with its rest and blinking asked for.
void PutLetterIntoCabin(GameContext& game, GameEntity* cabin, GameEntity* letter);
/// Rest pose and blinking at a random pace, for a letter that has come into a cabin.
void AskForRestInCabin(GameEntity* letter);
/// The floor's letters, left to right.
std::vector<GameEntity*> LettersOfFloor(GameContext& game, int floor);
/// The pointer in the world.
Vector3 PointerInWorld();
/// The pointer on the screen, in pixels.
Vector3 PointerOnScreen();

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
