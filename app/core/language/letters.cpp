/*
 * Writes an alphabet to a JSON file and reads one back, from a path, from text, or from the file
 * that the app's language selects.
 */
#include "app/core/language/letters.h"

#include "app/core/settings/globals_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {

// These names become the keys in the JSON, so a renamed one no longer matches files already
// written.
void Letter::Describe(Type<Letter>& type) {
    type.Field("LetterName", &Letter::LetterName)
        .Field("LetterTransliteration", &Letter::LetterTransliteration)
        .Field("SceneObjectName", &Letter::SceneObjectName);
}

void Letter::SetValues(std::string letterName, std::string letterTransliteration, std::string sceneObjectName) {
    LetterName = std::move(letterName);
    LetterTransliteration = std::move(letterTransliteration);
    SceneObjectName = std::move(sceneObjectName);
}

void LetterContainer::Describe(Type<LetterContainer>& type) { type.Field("Letters", &LetterContainer::Letters); }

void LetterContainer::Save(const std::filesystem::path& path) const {
    const std::string text = RecordJson::ToJson(*this);
    // Logged before the write, so the text is in the log even if the write then fails and throws.
    Log::Info(text);
    if (!Files::Save(path, text)) throw IoError("Could not write " + path.string());
}

std::optional<LetterContainer> LetterContainer::Load() {
    // Only the language is put in lower case; "_Alphabet" keeps its capital, which matters where
    // file names are case-sensitive.
    const std::string language = Text::ToLower(EnumName(QuorvaneGlobalsManager::GetCurrentLaunguage(true)));
    return Load(DataPathStringExtension::CreatePath("LetterContainers/" + language + "_Alphabet.json"));
}

std::optional<LetterContainer> LetterContainer::Load(std::string_view path) {
    return DataPathStringExtension::Load<LetterContainer>(path);
}

std::optional<LetterContainer> LetterContainer::LoadFromText(std::string_view text) {
    return RecordJson::FromJson<LetterContainer>(text);
}

}  // namespace Zelk::Quorvane
