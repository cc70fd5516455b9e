#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"

namespace Zelk::Quorvane {
class MinigameSceneParameters;
class SeededSymbolPool;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Where the syllable games take their syllables and letters from: the scene's syllable family, the letters of a
/// syllable, its voice, and wrong letters to go with it.
class SyllablesFactory {
public:
    /// `syllablesCount` syllables of the family, from the scene's syllable on, round the family's end as often as
    /// need be. Without parameters, those of the running game. A syllable that its family lacks comes first all the
    /// same, followed by the family from its start; an empty family gives the syllable alone, repeated.
    static std::vector<std::string> GetSyllableList(
        int syllablesCount, const std::shared_ptr<MinigameSceneParameters>& minigameSceneParameters = {});
    /// Reloads the family of the parameters, upper-cased.
    static void InitSyllablesData(int unused, const std::shared_ptr<MinigameSceneParameters>& minigameSceneParameters);
    /// At most `syllablesCount` of the family's syllables that contain `family`, each once, in random order.
    static std::vector<std::string> GetSyllableListByFamily(const std::string& family, int syllablesCount);
    static std::vector<std::string> GetLettersBySyllable(const std::string& syllable);
    /// None if the syllable has no voice.
    static std::shared_ptr<AudioClip> GetAudioClipBySyllable(const std::string& syllableName);
    /// `count` wrong letters, drawn from four of the language's letters that the syllable does not hold.
    static std::vector<std::string> GetFakeLetters(const std::vector<std::string>& syllable, int count);
    /// One more of those four; `GetFakeLetters` makes them.
    static std::string GetRandLetter();
    static std::string GetRandLetter(char withoutLetter);
    /// 0 for "A" to 25 for "Z"; -1 otherwise.
    static int GetLetterIndex(const std::string& name);

    /// The family as the last list left it.
    static const std::vector<std::string>& Syllables() { return _syllables; }

private:
    static inline std::vector<std::string> _syllables{"CAT", "HAT", "MAT"};
    static const std::vector<std::string> _englishAlphabet;
    static inline std::shared_ptr<SeededSymbolPool> wrongLettersRandomizer;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
