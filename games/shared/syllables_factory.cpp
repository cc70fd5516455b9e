/*
 * Supplies syllable games with syllables, letters, word voices and wrong letters. Two static
 * values are shared by all callers: the loaded family, replaced by each `GetSyllableList` call,
 * and the pool of wrong letters, replaced by each `GetFakeLetters` call. `GetSyllableListByFamily`
 * reads the first and `GetRandLetter` draws from the second, so their results depend on which call
 * came before.
 */
#include "games/shared/syllables_factory.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

// The position in this list is the index that `GetLetterIndex` returns, so the order matters.
const std::vector<std::string> SyllablesFactory::_englishAlphabet = [] {
    std::vector<std::string> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) letters.emplace_back(1, letter);
    return letters;
}();

namespace {

std::shared_ptr<MinigameSceneParameters> RunningGameParameters() {
    return QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
}

}  // namespace

std::vector<std::string> SyllablesFactory::GetSyllableList(
    int syllablesCount, const std::shared_ptr<MinigameSceneParameters>& minigameSceneParameters) {
    std::shared_ptr<MinigameSceneParameters> parameters = minigameSceneParameters;
    if (!parameters) parameters = RunningGameParameters();
    if (!parameters) throw InvalidOperationError("A syllable game was started without its parameters");

    // The family is loaded before the search, since the list may still hold that of an earlier
    // game. This happens even if no syllables are asked for.
    InitSyllablesData(0, parameters);
    const std::string target = Text::ToUpper(parameters->Syllable);
    std::vector<std::string> result;
    if (syllablesCount <= 0) return result;

    // The scene's syllable comes first even where its family lacks it; the family then follows from its start.
    const auto found = std::ranges::find(_syllables, target);
    // With the family CAT, HAT, MAT and a count of 4, the target HAT gives HAT, MAT, CAT, HAT,
    // while DOG gives DOG, CAT, HAT, MAT.
    std::size_t index = found == _syllables.end() ? 0 : static_cast<std::size_t>(found - _syllables.begin());
    if (found == _syllables.end()) result.push_back(target);
    while (static_cast<int>(result.size()) < syllablesCount) {
        // This also keeps an empty family away from the indexing and the division by its size
        // below.
        if (_syllables.empty()) {
            result.push_back(target);
            continue;
        }
        result.push_back(_syllables[index]);
        index = (index + 1) % _syllables.size();
    }
    return result;
}

// The parameters must not be null here; `GetSyllableList` checks them before it calls.
void SyllablesFactory::InitSyllablesData(int, const std::shared_ptr<MinigameSceneParameters>& minigameSceneParameters) {
    _syllables.clear();
    std::vector<std::string> family =
        SyllableLearningSystem::GetSyllablesFromCurrentFamily(minigameSceneParameters->SyllableFamily);
    // The target is upper-cased as well, and the search for it compares exactly.
    for (std::string& syllable : family) syllable = Text::ToUpper(syllable);
    _syllables = std::move(family);
}

// Searches the family already loaded and does not reload it. The match is case-sensitive against
// upper-case syllables: "AT" finds CAT, "at" finds nothing.
std::vector<std::string> SyllablesFactory::GetSyllableListByFamily(const std::string& family, int syllablesCount) {
    std::vector<std::string> selected;
    for (const std::string& syllable : _syllables) {
        if (syllable.find(family) != std::string::npos) selected.push_back(syllable);
    }
    std::vector<std::string> result;
    for (int i = 0; i < syllablesCount && !selected.empty(); ++i) {
        const int pick = Random::Range(0, static_cast<int>(selected.size()));
        result.push_back(selected[static_cast<std::size_t>(pick)]);
        // A drawn syllable leaves the candidates, so it cannot be drawn twice. With two candidates
        // and a count of five the loop ends after two.
        selected.erase(selected.begin() + pick);
    }
    return result;
}

std::vector<std::string> SyllablesFactory::GetLettersBySyllable(const std::string& syllable) {
    std::vector<std::string> letters;
    // Makes one entry per `char`, so the number of entries equals the string's size.
    // `VoiceRequest` relies on this to tell a letter from a word.
    for (char letter : syllable) letters.emplace_back(1, letter);
    return letters;
}

std::shared_ptr<AudioClip> SyllablesFactory::GetAudioClipBySyllable(const std::string& syllableName) {
    return MinigamesSoundsManager::GetAudioClip(BundleName::SoundCuteWords, Text::ToUpper(syllableName));
}

std::vector<std::string> SyllablesFactory::GetFakeLetters(const std::vector<std::string>& syllable, int count) {
    std::string correct;
    for (const std::string& letter : syllable) correct += letter;
    // The pool is made anew for this syllable and kept, so later `GetRandLetter` calls avoid the
    // letters of the syllable given last.
    wrongLettersRandomizer =
        std::make_shared<SeededSymbolPool>(App::StringData().LettersLanguage.Current(), Text::ToUpper(correct), 4);
    std::vector<std::string> letters;
    for (int i = 0; i < count; ++i) letters.push_back(wrongLettersRandomizer->Wrong());
    return letters;
}

std::string SyllablesFactory::GetRandLetter() {
    // The pool is empty until the first `GetFakeLetters` call, so the order of calls is enforced
    // here.
    if (!wrongLettersRandomizer) throw InvalidOperationError("GetFakeLetters makes the wrong letters first");
    return wrongLettersRandomizer->Wrong();
}

std::string SyllablesFactory::GetRandLetter(char withoutLetter) {
    if (!wrongLettersRandomizer) throw InvalidOperationError("GetFakeLetters makes the wrong letters first");
    const std::string without(1, withoutLetter);
    // With a single wrong letter that is the one to avoid, no draw could end.
    if (std::ranges::all_of(wrongLettersRandomizer->AllWrong, [&](const std::string& l) { return l == without; }))
        throw InvalidOperationError("There is no wrong letter but " + without);
    // The test above is also true for an empty `AllWrong`, so that case throws too and does not
    // get as far as a draw.
    std::string letter = wrongLettersRandomizer->Wrong();
    while (letter == without) letter = wrongLettersRandomizer->Wrong();
    return letter;
}

// Only a single capital matches: "C" gives 2, while "c" and "CA" give -1.
int SyllablesFactory::GetLetterIndex(const std::string& name) {
    const auto found = std::ranges::find(_englishAlphabet, name);
    return found == _englishAlphabet.end() ? -1 : static_cast<int>(found - _englishAlphabet.begin());
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
