#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace Engine {

/// Interface texts by term. A language is the asset `Localization/TAG.json`: {"name": "English", "terms": {...}}.
/// What a language lacks is taken from English.
namespace Localization {

/// The BCP 47 tags of the languages that ship.
std::vector<std::string> Languages();
/// Chooses the language of that tag, else one of the same first subtag, else English.
void SetLanguage(std::string_view tag);
const std::string& Language();
/// Its name in English.
std::string LanguageName();
/// Raised after every `Localize` has followed.
Event<>& Changed();

std::optional<std::string> Find(std::string_view term);
/// Every text of the language, one after another, for making their glyphs ahead.
std::string AllTexts();
/// A term that no language has is noted as a missing asset and gives empty text.
std::string Translate(std::string_view term);

}  // namespace Localization

/// Keeps the `TextLabel` of its object in the current language.
class Localize final : public Component {
public:
    std::string term;
    /// A term whose translation is the path of a font. Without one the font stays.
    std::string fontTerm;

    static void Describe(Type<Localize>& type);

    /// Sets the text at once, even while inactive.
    void SetTerm(std::string newTerm, std::string newFontTerm = {});
    void Apply();

private:
    void OnEnabled() override { Apply(); }
};

}  // namespace Engine
