#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::Quorvane {

enum class WordsReadingMode;

/// A written piece of a name, and the key of its recording.
struct PhonicsPair {
    std::string Spelling;
    std::string SoundKey;

    static void Describe(Type<PhonicsPair>& type);
};

/// How a word character is named and read out in one language.
struct CharacterData {
    std::string Name;
    std::string EnglishName;
    /// The syllables joined by "_"; a space or a dash is an item of its own.
    std::string LegacySpelling;
    std::vector<PhonicsPair> Phonics;

    static void Describe(Type<CharacterData>& type);

    bool PronounceWholeWord() const { return Phonics.size() == 1; }
};

/// By the name in capitals.
using CharacterDataCollection = ToolKit::EngineSerializedDictionary<std::string, CharacterData>;

/// The word characters of the current language and reading mode.
class CharacterDataStorage {
public:
    static constexpr std::string_view SubPath = "Characters/CharacterDataCollection";

    /// Loads those of the app's language and reading mode.
    CharacterDataStorage();
    explicit CharacterDataStorage(CharacterDataCollection dataCollection) : cache_(std::move(dataCollection)) {}

    /// By name in any case. An unknown name throws `KeyNotFoundError`.
    const CharacterData& operator[](std::string_view name) const;
    /// The name as the language writes it, SUN as the Russian СОЛНЦЕ; a name that it has no character of, or none
    /// written, as it is given.
    std::string WrittenName(std::string_view name) const;

    const CharacterDataCollection& Cache() const { return cache_; }
    /// None leaves the storage empty.
    void SetCache(std::optional<CharacterDataCollection> collection);

    /// These read a file and store nothing; none if it is missing.
    static std::optional<CharacterDataCollection> Load(TolvaneAppUILang language, WordsReadingMode readingMode);
    static std::optional<CharacterDataCollection> Load(std::string_view subPath);

    /// For tools. They give the path written.
    std::string Save(TolvaneAppUILang language, WordsReadingMode readingMode) const;
    std::string Save(std::string_view subPath) const;

private:
    CharacterDataCollection cache_;
};

/// The name as the app's language writes it (`CharacterDataStorage::WrittenName`); before the app has its character
/// data, as it is given.
std::string WrittenCharacterName(std::string_view name);

}  // namespace Zelk::Quorvane
