#pragma once

#include <string>
#include <string_view>

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The voice tone of each letter, "U", "S", "V" or "N", under which the sounds of its animations are kept.
namespace LettersTones {

/// The tone of a name outside A to Z (a small letter, one of another alphabet, an empty name), which the letters
/// returned to a pool still ask for.
inline constexpr std::string_view defaultTone = "U";

/// The tone of the letter, of a scene object's name too ("A(Clone)" is "A").
std::string GetLetterTone(const std::string& letterName);
/// "anim/TONE/ANIMATION".
std::string GetPathToSoundByAnimation(const std::string& letterName, const std::string& animationName);

}  // namespace LettersTones
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
