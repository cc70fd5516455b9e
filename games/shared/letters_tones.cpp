/*
 * Finds the voice tone of a letter and builds the sound path of its animation from it; without a
 * tone of its own, "run" becomes "anim/U/run".
 */
#include "games/shared/letters_tones.h"

#include "games/shared/letter.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::LettersTones {

std::string GetLetterTone(const std::string& letterName) {
    std::string tone = LetterBehaviour::GetLetterTone(letterName);
    return tone.empty() ? std::string(defaultTone) : tone;
}

std::string GetPathToSoundByAnimation(const std::string& letterName, const std::string& animationName) {
    return "anim/" + GetLetterTone(letterName) + "/" + animationName;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::LettersTones
