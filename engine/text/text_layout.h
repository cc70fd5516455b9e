#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/draw.h"
#include "engine/text/font.h"

namespace Engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// All that decides where the glyphs of a text lie.
struct TextSettings {
    std::string text;
    /// None for the default.
    std::shared_ptr<Font> font;
    /// In points.
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Center;
    /// Left, top, right and bottom, inside the box.
    Vector4 margin;
    /// Each in hundredths of an em.
    float characterSpacing = 0;
    float wordSpacing = 0;
    float lineSpacing = 0;
    float paragraphSpacing = 0;
    /// Takes the largest size between the two limits at which the text fits its box, in place of `fontSize`.
    bool autoSize = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    /// Breaks lines between words where the box is too narrow.
    bool wordWrap = true;
    bool richText = true;

    bool operator==(const TextSettings&) const = default;
};

/// "Text/DistanceField": `_Color`, `_OutlineColor`, `_OutlineWidth` (0 to 1) and `_UnderlayColor`, a drop shadow.
const Shader& TextShader();

/// A text set into a box, with y upwards. A side of the box that is 0 sets no limit.
class TextLayout {
public:
    TextLayout() = default;
    TextLayout(const TextSettings& settings, Rect box, float unitsPerPoint);

    /// The size in points at which it was set.
    float FontSize() const { return fontSize_; }
    int LineCount() const { return lineCount_; }
    /// What its lines cover, without the margins.
    Rect Area() const { return area_; }
    /// The id of the link at that point.
    std::optional<std::string> LinkAt(Vector2 point) const;

    /// `color` is that of what has no colour tag; its alpha applies to all.
    void Draw(const Matrix4x4& matrix, Color color, const Material* material = nullptr, DrawOptions options = {}) const;

private:
    /// The quads that lie on one page of the font.
    struct Batch {
        Texture* page;
        std::vector<Vector3> positions;
        std::vector<Vector2> uvs;
        std::vector<int> indices;
        std::vector<std::optional<Color>> tagColors;  // one a quad
    };
    class Setter;

    void AddQuad(const Font::GlyphImage& image, Rect quad, std::optional<Color> color);

    std::shared_ptr<Font> font_;
    std::vector<Batch> batches_;
    std::vector<std::pair<Rect, std::string>> links_;
    Rect area_;
    float fontSize_ = 0;
    float em_ = 0;
    int lineCount_ = 0;
};

}  // namespace Engine
