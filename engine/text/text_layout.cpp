/*
 * Sets a text into a box and draws it. The constructor hands the work to a short-lived `Setter`,
 * which parses the tags into runs, shapes them once with measures in em, and can then break the
 * lines again at different sizes cheaply. When the size is settled, `Place` turns glyphs into
 * quads through `AddQuad`, which sorts them by font page, and notes the areas of links. `Draw` and
 * `LinkAt` only read what was stored, so a changed text needs a new layout.
 */
#include "engine/text/text_layout.h"

#include "engine/base/immortal.h"
#include "engine/text/rich_text.h"

namespace Engine {
namespace {

// In em. The fonts' own measures leave room for stacked accents; these centre a line on its capitals.
constexpr float kAscent = 0.95f;
constexpr float kDescent = 0.25f;
// Only y and height are used: the bar runs from 0.16 to 0.10 em below the baseline.
constexpr Rect kUnderline{0, -0.16f, 0, 0.06f};
constexpr Vector3 kUnderlayOffset{0, -0.06f, 0};
constexpr float kSpacingUnit = 0.01f;
// Each round halves the range: from 18 to 72 points, twelve leave 54 / 4096, about 0.013 of a
// point.
constexpr int kAutoSizeRounds = 12;

/// A text is drawn up to three times over, so that no outline covers its neighbour. The shader reads this from uv2.
enum class Layer { Face, Outline, Underlay };

}  // namespace

const Shader& TextShader() {
    // In the fragment code `depth` is above 0 inside a glyph, and dividing it by its change per
    // pixel gives an edge one pixel wide. Outline and underlay both grow by the outline's width,
    // so the shadow matches the outlined shape. The cap of 0.85 limits growth to 0.425, so a texel
    // of alpha 0 still has a depth of -0.075.
    static const Shader& shader = Shader::Register({
        .name = "Text/DistanceField",
        .properties = {{"_MainTex", PropertyKind::DataTexture},
                       {"_Color", PropertyKind::Color, {1, 1, 1, 1}},
                       {"_OutlineColor", PropertyKind::Color, {0, 0, 0, 1}},
                       {"_OutlineWidth"},
                       {"_UnderlayColor", PropertyKind::Color}},
        .fragment = R"(
            float depth = texture(_MainTex, uv).a - 0.5;
            float pixel = max(length(vec2(dFdx(depth), dFdy(depth))), 1e-3);
            float grown = uv2.x < 0.5 ? 0.0 : min(_OutlineWidth, 0.85) * 0.5;
            vec4 ink = uv2.x < 0.5 ? tint : (uv2.x < 1.5 ? _OutlineColor : _UnderlayColor) * tint.a;
            return ink * clamp((depth + grown) / pixel + 0.5, 0.0, 1.0);)",
    });
    return shader;
}

/// Shapes a text once, then breaks it into lines at any size.
class TextLayout::Setter {
public:
    // `limited_` looks at the box before the margins come off: a side of 0 must stay unlimited
    // although margins make it negative.
    Setter(const TextSettings& settings, Font& font, Rect box, float unitsPerPoint)
        : settings_(settings), font_(font), unitsPerPoint_(unitsPerPoint), limited_{box.width > 0, box.height > 0} {
        const Vector4 margin = settings.margin;
        // Y points up, so the bottom margin `w` raises the lower edge and the top margin `y`
        // lowers the upper one.
        box_ = Rect::MinMax(box.x + margin.x, box.y + margin.w, box.XMax() - margin.z, box.YMax() - margin.y);
        runs_ = settings.richText ? ParseRichText(settings.text) : std::vector{TextRun{settings.text}};
        for (const TextRun& run : runs_) {
            for (const Font::ShapedGlyph& shaped : font.Shape(run.text))
                glyphs_.push_back({shaped, &run, run.text[shaped.source]});
        }
    }

    void SetInto(TextLayout& layout) {
        // The search may have tried a size that is too large last, so the lines are broken once
        // more at the size it returned.
        Break(settings_.autoSize ? LargestFittingSize() : settings_.fontSize);
        layout.fontSize_ = size_;
        layout.em_ = size_ * unitsPerPoint_;
        layout.lineCount_ = static_cast<int>(lines_.size());

        // The alignments are in rows of three: `Right` is 5, row 1 and column 2, which puts half
        // the spare height above the text and the whole spare width to its left.
        const auto [row, column] = std::div(static_cast<int>(settings_.alignment), 3);
        const auto leftFor = [&](float width) {
            return box_.x + (box_.width - width) * static_cast<float>(column) / 2;
        };
        const float top = box_.YMax() - (box_.height - extent_.y) * static_cast<float>(row) / 2;
        layout.area_ = {leftFor(extent_.x), top - extent_.y, extent_.x, extent_.y};
        PrepareGlyphs();
        for (const Line& line : lines_) {
            Vector2 pen(leftFor(line.width), top - line.baseline);
            for (std::size_t index = line.begin; index < line.end; ++index) {
                Place(glyphs_[index], pen, layout);
                pen.x += AdvanceOf(glyphs_[index]);
            }
        }
    }

private:
    struct Glyph {
        Font::ShapedGlyph shaped;
        const TextRun* run;
        char firstByte;

        bool IsBlank() const { return firstByte == ' ' || firstByte == '\t' || firstByte == '\r' || firstByte == '\n'; }
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width = 0;
        float baseline = 0;  // below the top of the text
    };

    // A run with factor 0 and 20 points stays at 20 points whatever size auto-size tries.
    float EmOf(const Glyph& glyph) const {
        return (size_ * glyph.run->sizeFactor + glyph.run->sizePoints) * unitsPerPoint_;
    }

    // With an advance of 0.5, a character spacing of 10 and an em of 60 this is (0.5 + 0.1) * 60 =
    // 36. The spacing also follows the last glyph of a line and counts in its width.
    float AdvanceOf(const Glyph& glyph) const {
        const float spacing = settings_.characterSpacing + (glyph.IsBlank() ? settings_.wordSpacing : 0);
        return (glyph.shaped.advance + spacing * kSpacingUnit) * EmOf(glyph);
    }

    float LargestFittingSize() {
        const auto fits = [this](float size) {
            Break(size);
            return (!limited_[0] || extent_.x <= box_.width) && (!limited_[1] || extent_.y <= box_.height);
        };
        // From here `high` is a size that does not fit. `low` is not tested, so a text too large
        // even for the smallest size gets about that size and overflows.
        float low = std::min(settings_.fontSizeMin, settings_.fontSizeMax), high = settings_.fontSizeMax;
        if (fits(high)) return high;
        for (int round = 0; round < kAutoSizeRounds; ++round) {
            const float middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        return low;
    }

    /// The line that starts there, without blanks at its end. `next` becomes the start of the one after.
    Line TakeLine(std::size_t& next) const {
        Line line{next, next};
        const bool wraps = settings_.wordWrap && limited_[0];
        // The line as it was before the latest blank, and the index after that blank, where the
        // next line would start.
        std::optional<std::pair<Line, std::size_t>> beforeWord;
        for (float x = 0; next < glyphs_.size();) {
            const Glyph& glyph = glyphs_[next++];
            // The line break is consumed but belongs to no line, so an empty line still moves
            // `next` on and `Break` comes to an end.
            if (glyph.firstByte == '\n') break;
            x += AdvanceOf(glyph);
            if (glyph.IsBlank()) {
                // Blanks that open a line are no place to break, as that would give a line without
                // a word.
                if (line.end > line.begin) beforeWord = {line, next};
            } else if (wraps && x > box_.width && beforeWord) {
                // Steps back to the start of the word. For "aa bb" with advances of 10 and a width
                // of 35, the second word passes the limit at 40, so the line ends at 20 and `next`
                // returns from 4 to 3. A first word wider than the box has no such place and
                // overflows.
                next = beforeWord->second;
                return beforeWord->first;
            } else {
                line.end = next;
                line.width = x;
            }
        }
        return line;
    }

    void Break(float size) {
        size_ = size;
        lines_.clear();
        extent_ = {};
        for (std::size_t next = 0; next < glyphs_.size();) {
            const bool startsParagraph = next > 0 && glyphs_[next - 1].firstByte == '\n';
            Line& line = lines_.emplace_back(TakeLine(next));
            // A line without glyphs takes its height from the glyph it starts at, such as its own
            // line break.
            float em = EmOf(glyphs_[line.begin]);
            for (std::size_t index = line.begin; index < line.end; ++index) em = std::max(em, EmOf(glyphs_[index]));

            const float gap = settings_.lineSpacing + (startsParagraph ? settings_.paragraphSpacing : 0);
            // The gap lies above a line, so the first has none. At an em of 10 and a line spacing
            // of 20, the baselines are at 9.5 and 12 + 11.5 = 23.5.
            line.baseline = extent_.y + (kAscent + (lines_.size() > 1 ? gap * kSpacingUnit : 0)) * em;
            extent_ = {std::max(extent_.x, line.width), line.baseline + kDescent * em};
        }
    }

    /// The glyphs that `Place` will ask for, in its order. An underline takes room on a page as well, so a text with
    /// one is left to ask for each glyph as it comes.
    void PrepareGlyphs() const {
        std::vector<unsigned> placed;
        for (const Line& line : lines_) {
            for (std::size_t index = line.begin; index < line.end; ++index) {
                const Glyph& glyph = glyphs_[index];
                if (glyph.run->underlined) return;
                if (!glyph.IsBlank()) placed.push_back(glyph.shaped.glyph);
            }
        }
        font_.Prepare(placed);
    }

    // The pen is a copy, so a raised run does not shift the glyphs after it. Blanks get links and
    // underlines too, which keeps both unbroken between words.
    void Place(const Glyph& glyph, Vector2 pen, TextLayout& layout) const {
        const TextRun& run = *glyph.run;
        const float em = EmOf(glyph), advance = AdvanceOf(glyph);
        pen.y += run.raise * em;
        if (run.link)
            layout.links_.emplace_back(Rect(pen.x, pen.y - kDescent * em, advance, (kAscent + kDescent) * em),
                                       *run.link);
        if (run.underlined)
            layout.AddQuad(font_.Solid(), {pen.x, pen.y + kUnderline.y * em, advance, kUnderline.height * em},
                           run.color);
        if (glyph.IsBlank()) return;
        const Font::GlyphImage& image = font_.Image(glyph.shaped.glyph);
        layout.AddQuad(image, {pen + (image.quad.Position() + glyph.shaped.offset) * em, image.quad.Size() * em},
                       run.color);
    }

    const TextSettings& settings_;
    Font& font_;
    float unitsPerPoint_;
    bool limited_[2];
    Rect box_;
    // The glyphs point into this vector, so it must not change once they are made.
    std::vector<TextRun> runs_;
    std::vector<Glyph> glyphs_;
    float size_ = 0;
    std::vector<Line> lines_;
    Vector2 extent_;
};

// Without a font the layout stays empty, with no lines. The font is held for as long as the
// batches point to its pages.
TextLayout::TextLayout(const TextSettings& settings, Rect box, float unitsPerPoint)
    : font_(settings.font ? settings.font : Font::Default()), fontSize_(settings.fontSize) {
    if (font_) Setter(settings, *font_, box, unitsPerPoint).SetInto(*this);
}

void TextLayout::AddQuad(const Font::GlyphImage& image, Rect quad, std::optional<Color> color) {
    if (!image.page) return;
    auto batch = std::ranges::find(batches_, image.page, &Batch::page);
    if (batch == batches_.end()) batch = batches_.insert(batch, {image.page});
    // The indices must come before the positions, whose count is their base: a second quad gets 4,
    // 5, 6, 6, 5, 7.
    for (const int corner : {0, 1, 2, 2, 1, 3})
        batch->indices.push_back(static_cast<int>(batch->positions.size()) + corner);
    for (const Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)}) {
        batch->positions.emplace_back(quad.NormalizedToPoint(corner));
        batch->uvs.push_back(image.uvs.NormalizedToPoint(corner));
    }
    batch->tagColors.push_back(color);
}

std::optional<std::string> TextLayout::LinkAt(Vector2 point) const {
    for (const auto& [area, id] : links_) {
        if (area.Contains(point)) return id;
    }
    return std::nullopt;
}

void TextLayout::Draw(const Matrix4x4& matrix, Color color, const Material* material, DrawOptions options) const {
    static Immortal<Material> plain(&TextShader());
    static const PropertyId outlineWidth = "_OutlineWidth", underlayColor = "_UnderlayColor";
    // These buffers are shared by all layouts and refilled for each batch, keeping their capacity.
    static Immortal<std::vector<Color32>> colors;
    static Immortal<std::vector<Vector2>> layers;
    if (!material) material = &*plain;

    const auto drawLayer = [&](Layer layer, const Matrix4x4& place) {
        for (const Batch& batch : batches_) {
            colors->clear();
            for (const std::optional<Color>& tag : batch.tagColors) {
                // One colour for each corner, to match the four positions that `AddQuad` adds. A
                // tag of alpha 0.5 under a colour of alpha 0.5 comes out at 0.25.
                colors->insert(colors->end(), 4, tag ? tag->WithAlpha(tag->a * color.a) : color);
            }
            layers->assign(batch.positions.size(), {static_cast<float>(layer), 0});
            options.mainTexture = batch.page;
            Draw::Triangles({batch.positions, batch.indices, *colors, batch.uvs, *layers}, place, *material, options);
        }
    };
    // The layers go from back to front, and the face must come last to cover the inner part of the
    // outline.
    if (material->GetColor(underlayColor).a > 0)
        drawLayer(Layer::Underlay, matrix * Matrix4x4::Translate(kUnderlayOffset * em_));
    if (material->GetFloat(outlineWidth) > 0) drawLayer(Layer::Outline, matrix);
    drawLayer(Layer::Face, matrix);
}

}  // namespace Engine
