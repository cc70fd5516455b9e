#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/text/text_label.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Gives a label looser spacing in Chinese, Japanese and Korean, and the default one in every other language. Its owner
/// decides when that happens.
class AsianLanguagesText final : public Behaviour {
public:
    static constexpr float AsianSpacing = 4;
    static constexpr float DefaultLineSpacing = -8;
    static constexpr float DefaultCharacterSpacing = 0;

    /// Matched, case and all, anywhere in the current language's name, so "Chinese (Traditional)" counts.
    std::vector<std::string> asianLanguages{"Chinese", "Japanese", "Korean"};
    Ref<TextLabel> text;

    static void Describe(Type<AsianLanguagesText>& type) {
        type.Field("asianLanguages", &AsianLanguagesText::asianLanguages).Field("text", &AsianLanguagesText::text);
    }

    void TryApplyAsianSpacing();
    bool ShouldApplyAsianSpacing() const;
    void ApplySpacing(float lineSpacing, float characterSpacing);
};

}  // namespace Zelk::ToolKit
