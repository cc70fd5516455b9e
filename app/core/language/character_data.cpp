/*
 * Keeps the word characters of one language and reading mode in memory and looks them up by name.
 * The two settings choose a file, and its contents become the cache that the lookups read. A
 * missing file leaves that cache empty, so the strict lookup throws and the lenient one hands the
 * name back.
 */
#include "app/core/language/character_data.h"

#include "app/core/app.h"
#include "app/core/settings/qrv_settings.h"
#include "engine/base/error.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {

void PhonicsPair::Describe(Type<PhonicsPair>& type) {
    type.Field("Spelling", &PhonicsPair::Spelling).Field("SoundKey", &PhonicsPair::SoundKey);
}

void CharacterData::Describe(Type<CharacterData>& type) {
    type.Field("Name", &CharacterData::Name)
        .Field("EnglishName", &CharacterData::EnglishName)
        .Field("LegacySpelling", &CharacterData::LegacySpelling)
        .Field("Phonics", &CharacterData::Phonics);
}

namespace {

// Loading and saving both build the name here, so the two agree on it: the sub-path, then the
// language and the mode, each after an underscore.
std::string FileOf(TolvaneAppUILang language, WordsReadingMode readingMode) {
    return std::string(CharacterDataStorage::SubPath) + "_" + EnumName(language) + "_" + EnumName(readingMode);
}

}  // namespace

CharacterDataStorage::CharacterDataStorage() {
    SetCache(Load(App::GameplayLanguage(), QrvSettings::GetCurrentReadingMode()));
}

// Keys are matched in capitals, so "sun" finds SUN, and a key stored in lower case would not be
// found. The reference points into the cache: do not keep it across `SetCache`.
const CharacterData& CharacterDataStorage::operator[](std::string_view name) const {
    const CharacterData* found = cache_.Find(Text::ToUpper(name));
    if (!found) throw KeyNotFoundError("There is no word character " + std::string(name));
    return *found;
}

std::string CharacterDataStorage::WrittenName(std::string_view name) const {
    const CharacterData* found = cache_.Find(Text::ToUpper(name));
    // The fallback keeps the caller's own case: an unknown "Sun" comes back as "Sun", not "SUN".
    return found && !found->Name.empty() ? found->Name : std::string(name);
}

void CharacterDataStorage::SetCache(std::optional<CharacterDataCollection> collection) {
    cache_ = collection ? std::move(*collection) : CharacterDataCollection{};
}

std::optional<CharacterDataCollection> CharacterDataStorage::Load(TolvaneAppUILang language,
                                                                  WordsReadingMode readingMode) {
    return Load(FileOf(language, readingMode));
}

std::optional<CharacterDataCollection> CharacterDataStorage::Load(std::string_view subPath) {
    return DataPathStringExtension::LoadFromStreamingAssets<CharacterDataCollection>(subPath);
}

std::string CharacterDataStorage::Save(TolvaneAppUILang language, WordsReadingMode readingMode) const {
    return Save(FileOf(language, readingMode));
}

std::string CharacterDataStorage::Save(std::string_view subPath) const {
    return DataPathStringExtension::SaveToStreamingAssets(subPath, cache_);
}

std::string WrittenCharacterName(std::string_view name) {
    return App::HasCharacterData() ? App::CharacterData().WrittenName(name) : std::string(name);
}

}  // namespace Zelk::Quorvane
