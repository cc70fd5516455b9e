#pragma once

#include <string_view>

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The shared code takes a game's own branch where the active scene's name contains that game's mark.
namespace SceneMarks {
inline constexpr std::string_view Rocket = "Rocket";
inline constexpr std::string_view Elevators = "Elevators";
inline constexpr std::string_view Fireworks = "Fireworks";
/// The shorter mark that some steps look for.
inline constexpr std::string_view Firework = "Firework";
}  // namespace SceneMarks

bool ActiveSceneNameContains(std::string_view mark);

/// Which syllable game is running, by the active scene's name.
namespace PhonicsSceneInfo {
inline bool IsElevatorGame() { return ActiveSceneNameContains(SceneMarks::Elevators); }
inline bool IsRocketGame() { return ActiveSceneNameContains(SceneMarks::Rocket); }
inline bool IsFireworksGame() { return ActiveSceneNameContains(SceneMarks::Fireworks); }
}  // namespace PhonicsSceneInfo

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
