#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace Engine {

/// A typeface. Its glyphs are drawn from distance fields, made when first needed, so they stay sharp at any size.
/// All measures are in em.
class Font final : public Asset {
public:
    struct ShapedGlyph {
        unsigned glyph;
        /// The byte of the text at which its character begins.
        std::size_t source;
        float advance;
        Vector2 offset;
    };

    struct GlyphImage {
        /// Null for a glyph without ink.
        Texture* page = nullptr;
        Rect uvs;
        /// The quad, from the pen's place on the baseline. It is larger than the ink by `kSpread` on each side.
        Rect quad;
    };

    /// How far the distance field reaches beyond the ink, and so the widest outline.
    static constexpr float kSpread = 10.f / 64;

    /// Reads the font file afresh, on any thread; none if it can no longer be read.
    using ReadAgain = std::function<std::optional<Bytes>()>;

    /// Throws `FormatError` if the bytes are no font. With `readAgain`, the font keeps the file only while it draws
    /// glyphs, and shapes from copies of the tables that shaping reads.
    explicit Font(Bytes file, ReadAgain readAgain = nullptr);
    ~Font() override;

    /// Steps without a glyph drawn after which a font that can read its file again lets go of it.
    static constexpr int kIdleFrames = 120;
    /// Once a step: lets those fonts that have drawn no glyph for that long go of their files.
    static void LetIdleOutlinesGo();

    /// "Fonts/Andika-Bold".
    static std::shared_ptr<Font> Default();

    std::vector<ShapedGlyph> Shape(std::string_view utf8) const;
    const GlyphImage& Image(unsigned glyph);
    /// Makes the images of those glyphs that have none yet, several at a time, and files them as `Image` would one
    /// after another in that order.
    void Prepare(std::span<const unsigned> glyphs);
    /// Begins to make, on worker threads, the images of the glyphs of that text that have none yet. They are filed in
    /// the order of the text when a glyph is next made, before it, so the pages do not depend on when the work ends.
    void PrepareAhead(std::string_view text);
    /// An image that is all ink, for underlines.
    GlyphImage Solid();

private:
    struct Faces;
    struct Outlines;

    struct Field;
    struct FieldBatch;

    /// As `Shape`, with nothing but the faces, so that a worker can shape too.
    static std::vector<ShapedGlyph> ShapeWith(const Faces& faces, std::string_view utf8);
    /// A batch of those glyphs that have no image yet, each once.
    std::shared_ptr<FieldBatch> Missing(std::span<const unsigned> glyphs) const;
    /// Queues the making of the batch's fields on up to that many worker threads, each with a face of its own.
    void StartHelpers(const std::shared_ptr<FieldBatch>& batch, std::size_t helpers);
    /// Makes what the helpers have not, waits for them and files the batch in its order.
    void Finish(FieldBatch& batch);
    /// Files what `PrepareAhead` began, which must come before any other glyph is made.
    void FinishAhead();
    /// Finds room for a block of pixels on the last page, or on a new one.
    RectInt Reserve(int width, int height);
    /// Puts a rendered glyph on a page.
    void File(GlyphImage& image, const Field& field);

    /// Those that can read their files again.
    static std::vector<Font*>& Readers();
    /// Opens them if they are not, and notes that glyphs are drawn.
    const std::shared_ptr<Outlines>& DrawingOutlines();

    std::shared_ptr<Faces> faces_;        // shared with the helpers
    std::shared_ptr<Outlines> outlines_;  // none while it has let go of its file; shared with the helpers
    ReadAgain readAgain_;
    int lastDrawn_ = 0;
    std::shared_ptr<FieldBatch> ahead_;
    std::unordered_map<unsigned, GlyphImage> images_;
    std::vector<std::shared_ptr<Texture>> pages_;
    Vector2Int pen_;
    int shelfHeight_ = 0;
};

}  // namespace Engine
