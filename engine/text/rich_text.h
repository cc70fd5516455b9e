#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/color.h"

namespace Engine {

/// A stretch of text in one style.
struct TextRun {
    std::string text;
    /// Its size is the text's own times `sizeFactor`, plus `sizePoints`.
    float sizeFactor = 1;
    float sizePoints = 0;
    std::optional<Color> color;
    /// Above the baseline, in em.
    float raise = 0;
    bool underlined = false;
    std::optional<std::string> link;
};

/// Reads the tags `<size=30>` (also `+5`, `80%`, `0.8em`), `<color=#f80>`, `<u>`, `<voffset=0.2em>` and `<link="id">`.
/// One left open holds to the end, and whatever is no such tag is text.
std::vector<TextRun> ParseRichText(std::string_view text);

}  // namespace Engine
