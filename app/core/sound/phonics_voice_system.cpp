/*
 * Turns lists of words and their letter sounds into voices, one position at a time. Two tables
 * last as long as the process, one for English and one for the current language, and the two
 * namespaces are thin fronts over the same table code. Initialize fills a table by splitting each
 * row into keys; Play then picks the key at a position and hands it to Sounds::VoicePhonics.
 * Before its Initialize a table is empty, so every query answers false.
 */
#include "app/core/sound/phonics_voice_system.h"

#include <unordered_map>
#include <vector>

#include "app/core/app.h"
#include "app/core/language/serializer.h"
#include "app/core/language/string_data.h"
#include "app/core/sound/sounds.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"

namespace Zelk::Quorvane {
namespace {

using Keys = std::vector<std::string>;

/// A word's letter sounds in order. So short a list is a mistake in the data, and a placeholder is heard instead.
Keys SplitWordForAudio(const WordLettersPair& row) {
    Keys keys = Text::Split(row.Letters, '_');
    // Markers count as entries too. "C_A_T" gives three keys and is kept, while "A_T" gives two
    // and becomes T, E, S, T.
    if (keys.size() > 2) return keys;
    return {"T", "E", "S", "T"};
}

/// The letter sounds of each word of a list.
class VoiceTable {
public:
    // Empties the table first, so nothing of an earlier language stays. Words are stored as the
    // data spells them, while Play and HasEntry search in upper case, so the rows must be in upper
    // case to be found.
    void Build(const std::vector<WordLettersPair>& rows) {
        wordsCache_.clear();
        // A word listed twice keeps its first row.
        for (const WordLettersPair& row : rows) wordsCache_.try_emplace(row.Word, SplitWordForAudio(row));
    }

    // The pointer leads into the table and is good only until the next Build.
    const Keys* Find(const std::string& word) const {
        const auto found = wordsCache_.find(word);
        return found == wordsCache_.end() ? nullptr : &found->second;
    }

    bool Play(const std::string& currentWord, int letterOrder) const {
        const std::string word = Text::ToUpper(currentWord);
        const Keys* keys = Find(word);
        // The position counts entries of the list, not letters of the word. With the placeholder
        // for "AT", position 3 plays T and logs an empty letter, while 4 and -1 are refused.
        if (letterOrder < 0 || !keys || static_cast<std::size_t>(letterOrder) >= keys->size()) return false;
        const std::vector<std::string> letters = Text::Characters(word);
        // A placeholder list can be longer than its word, which then has no letter there to name.
        const std::string letter = static_cast<std::size_t>(letterOrder) < letters.size() ? letters[letterOrder] : "";
        const std::string& key = (*keys)[static_cast<std::size_t>(letterOrder)];
        Log::Info("PLAYED LETTER NAME - " + letter + " in word: " + word + " cache: " + key);
        Sounds::VoicePhonics(key);
        return true;
    }

    bool Contains(const std::string& word) const {
        const Keys* keys = Find(word);
        return keys && keys->size() > 1;
    }

    bool HasEntry(const std::string& word, std::string_view entry) const {
        const Keys* keys = Find(Text::ToUpper(word));
        return keys && std::ranges::find(*keys, entry) != keys->end();
    }

private:
    std::unordered_map<std::string, Keys> wordsCache_;
};

struct English {
    VoiceTable table;
    bool isInitialized = false;
};

struct OfTheLanguage {
    VoiceTable table;
    bool isInitialized = false;
    std::string language;
};

English& EnglishTable() {
    static English english;
    return english;
}

OfTheLanguage& LanguageTable() {
    static OfTheLanguage table;
    return table;
}

}  // namespace

namespace PhonicsVoiceSystem {

void Initialize() {
    English& english = EnglishTable();
    if (english.isInitialized) return;
    // Set before the load, so a list that cannot be read leaves the table empty and is not tried
    // again.
    english.isInitialized = true;
    SerializerQRV serializer;
    english.table.Build(serializer.SetSubPath("Syllables/wordsToVoiceLetters")
                            .Localize("en")
                            .Load<std::vector<WordLettersPair>>()
                            .value_or(std::vector<WordLettersPair>()));
}

bool PlayOrderedLetterVoice(const std::string& currentWord, int letterOrder) {
    return EnglishTable().table.Play(currentWord, letterOrder);
}

bool ContainsWordVoice(const std::string& word) { return EnglishTable().table.Contains(word); }

}  // namespace PhonicsVoiceSystem

namespace PhonicsVoiceSystemVantorin {

void Initialize() {
    OfTheLanguage& current = LanguageTable();
    // The table follows the language: one built for another would voice the wrong letters.
    const std::string language = LanguageDetail::CurrentLanguage();
    if (current.isInitialized && current.language == language) return;
    const std::vector<WordLettersPair>* rows = App::StringData().Phonics.FindCurrent();
    if (!rows) {
        Log::Error("[Adressables. Dont cashe App.StringData.Phonics]");
        return;
    }
    // Marked only once there are rows, so a call that finds none keeps the old table and the next
    // call tries again.
    current.isInitialized = true;
    current.language = language;
    current.table.Build(*rows);
}

bool PlayOrderedLetterVoice(const std::string& currentWord, int letterOrder) {
    return LanguageTable().table.Play(currentWord, letterOrder);
}

bool ContainsWordVoice(const std::string& word) { return LanguageTable().table.Contains(word); }
bool LastLetterMuted(const std::string& word) { return LanguageTable().table.HasEntry(word, kMuteMarker); }
bool CoupleVoicesTogether(const std::string& word) { return LanguageTable().table.HasEntry(word, kTogetherMarker); }

}  // namespace PhonicsVoiceSystemVantorin
}  // namespace Zelk::Quorvane
