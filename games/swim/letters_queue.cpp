/*
 * Keeps a short run of right and wrong flags for the coming letters: the third flag is the one
 * read, and dropping the first refills the run from the two that are left.
 */
#include "games/swim/letters_queue.h"

#include "engine/base/error.h"
#include "engine/base/math/random.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

using namespace Engine;

bool LettersQueue::isTopCharacterCorrect() const {
    if (characterQue.size() <= 2) throw RangeError("The letters queue holds too few kinds");
    return characterQue[2];
}

std::string LettersQueue::topCharacter() const { throw NotSupportedError("The letters queue holds no characters"); }

void LettersQueue::Pop() {
    if (!characterQue.empty()) characterQue.erase(characterQue.begin());
    if (characterQue.size() > 2) return;
    const bool e0 = characterQue.size() > 0 && characterQue[0];
    const bool e1 = characterQue.size() > 1 && characterQue[1];
    // A wrong flag forces a right one next, and two right ones force a wrong and a right, so
    // {true, true} grows to {true, true, false, true, random}.
    if (!e1) {
        characterQue.push_back(true);
    } else if (e0) {
        characterQue.push_back(false);
        characterQue.push_back(true);
    }
    characterQue.push_back(Random::Range(0, 2) == 1);
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
