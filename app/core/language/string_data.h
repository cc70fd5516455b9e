#pragma once

#include <string>
#include <vector>

#include "app/core/language/data_for_language.h"
#include "engine/base/ordered_map.h"

namespace Zelk::Quorvane {

/// The games that are built around a named character.
enum class MinigameName { Boxes = 0, HideAndSeek = 1, SwimCatch = 2, DrawABC = 3, Drellic = 4 };

/// A word, and the sound keys of its letters joined by "_".
struct WordLettersPair {
    std::string Word;
    std::string Letters;

    static void Describe(Type<WordLettersPair>& type) {
        type.Field("Word", &WordLettersPair::Word).Field("Letters", &WordLettersPair::Letters);
    }
};

/// The app's per-language tables of text. Read one as `LettersLanguage.Current()`.
class StringData {
public:
    using Texts = std::vector<std::string>;

    /// The letters in alphabet order.
    DataForLanguageQRV<Texts> LettersLanguage{"StringData/LettersLanguage", "LettersLanguage"};
    /// The letters from which a game without a given element draws one.
    DataForLanguageQRV<Texts> Alphabet{"StringData/Alphabets", "Alphabet"};
    /// The names of the characters that each game offers.
    DataForLanguageQRV<OrderedMap<MinigameName, Texts>> CharacterSet{"StringData/CharacterSets", "CharacterSet"};
    DataForLanguageQRV<Texts> Numbers{"Numbers"};
    DataForLanguageQRV<std::vector<WordLettersPair>> Phonics{"Syllables", "wordsToVoiceLettersVantorin"};

    StringData();
    ~StringData();
};

}  // namespace Zelk::Quorvane
