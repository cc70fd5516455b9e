/*
 * Turns the syllable families into JSON and back. Load reads the file and hands its text to
 * LoadFromText, so both ways in share one parser.
 */
#include "app/core/language/syllables.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"

namespace Zelk::Quorvane {

void Syllable::Describe(Type<Syllable>& type) {
    type.Field("SyllableFamilyValue", &Syllable::SyllableFamilyValue).Field("Syllables", &Syllable::Syllables);
}

void SyllableContainer::Describe(Type<SyllableContainer>& type) {
    type.Field("SyllableFamilies", &SyllableContainer::SyllableFamilies);
}

// The text is logged before the write, so it is in the log even when IoError follows.
void SyllableContainer::Save(const std::filesystem::path& path) const {
    const std::string text = RecordJson::ToJson(*this);
    Log::Info(text);
    if (!Files::Save(path, text)) throw IoError("Could not write " + path.string());
}

std::optional<SyllableContainer> SyllableContainer::Load(const std::filesystem::path& path) {
    // A file that cannot be read becomes empty text.
    return LoadFromText(Files::ReadText(path).value_or(""));
}

std::optional<SyllableContainer> SyllableContainer::LoadFromText(std::string_view text) {
    return DataJson::Deserialize<SyllableContainer>(text);
}

}  // namespace Zelk::Quorvane
