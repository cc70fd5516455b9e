/*
 * Picks a label's line and character spacing from the current language's name, read afresh on each
 * call, so it must be applied again after the language changes.
 */
#include "toolkit/engine/text/asian_languages_text.h"

#include <algorithm>

#include "engine/text/localization.h"

namespace Zelk::ToolKit {

void AsianLanguagesText::TryApplyAsianSpacing() {
    if (ShouldApplyAsianSpacing()) {
        ApplySpacing(AsianSpacing, AsianSpacing);
    } else {
        ApplySpacing(DefaultLineSpacing, DefaultCharacterSpacing);
    }
}

bool AsianLanguagesText::ShouldApplyAsianSpacing() const {
    const std::string language = Localization::LanguageName();
    return std::ranges::any_of(asianLanguages,
                               [&](const std::string& name) { return language.find(name) != std::string::npos; });
}

void AsianLanguagesText::ApplySpacing(float lineSpacing, float characterSpacing) {
    // Without a label the choice is dropped and not remembered for one assigned later.
    if (!text) return;
    text->lineSpacing = lineSpacing;
    text->characterSpacing = characterSpacing;
}

}  // namespace Zelk::ToolKit
