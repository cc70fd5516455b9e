#pragma once

#include "app/core/flow/progress_stores.h"
#include "app/core/flow/universal_map_type.h"

/// The learning paths and the child's progress on them. One of the three stores is current, at first the main path's;
/// each is made, and its file checked, on first use.
namespace Zelk::Quorvane::GameFlow {

enum class MinigameLearningType { Letters, Syllables, None };
enum class ColorEnumWordsTheme { None, White, DarkBlue, Blue, Pink, Green, LightGreen, Violet, Orange, Yellow };
enum class MiniGameLaunchSource { MainMap, GameRoom };
enum class TypeTheme { Default, Alphabet, Words, Numbers };
enum class SceneLaunchGameRoom { MainMap, SelectionScene };

/// Makes the main path current.
void Initialize();
void CleanUp();
bool IsInitialized();
/// Makes sure that the main path's file has been loaded and checked.
void ValidateGameFlow();

/// The game room and the numbers have no store, and throw `RangeError`.
void SetCurrentTheme(UniversalMapType theme);
ISaveProgress& CurrentTheme();
DefaultGameFlowProgress& GetDefaultGameFlowProgress();
AlphabetGameFlowProgress& GetAlphabetGameFlowProgress();
WordsGameFlowProgress& GetWordsGameFlowProgress();

// Of the current store.

ProgressPtr GetGameFlowProgressContainer();
/// Writes the current container, which is what the caller got above and has changed.
void SaveProgressContainer(const ProgressPtr& container);
void ReloadGameFlowProgressContainer();
void UnlockGames();
void ClearProgress();

// These read the flow and the progress file anew: keep the result for the scene.

GameFlowInfoContainer GetFlowInfo();
GameFlowConstructInformation GetGameFlowConstructInformationCurrentTheme();
/// The game room and the numbers give the main path's.
GameFlowConstructInformation GetGameFlowConstructInformation(UniversalMapType mapType);

}  // namespace Zelk::Quorvane::GameFlow
