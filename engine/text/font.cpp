#include "engine/text/font.h"

#include <ft2build.h>
#include <hb.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "engine/base/immortal.h"
#include "engine/scene/resources.h"

namespace Engine {
namespace {

constexpr int kEmPixels = 64;
constexpr int kSpreadPixels = static_cast<int>(Font::kSpread * kEmPixels);
constexpr int kPageSide = 512;
constexpr int kSolidSide = 4;  // every page begins with a block of ink

FT_Library Library() {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        FT_Property_Set(made, "bsdf", "spread", &kSpreadPixels);
        return made;
    }();
    return library;
}

Rect Scaled(RectInt pixels, float divisor) {
    const auto scale = [divisor](int value) { return static_cast<float>(value) / divisor; };
    return {scale(pixels.x), scale(pixels.y), scale(pixels.width), scale(pixels.height)};
}

}  // namespace

struct Font::Faces {
    FT_Face outlines = nullptr;
    hb_font_t* shaper = nullptr;

    ~Faces() {
        hb_font_destroy(shaper);
        if (outlines) FT_Done_Face(outlines);
    }
};

Font::Font(Bytes file) : file_(std::move(file)), faces_(std::make_unique<Faces>()) {
    if (FT_New_Memory_Face(Library(), file_.data(), std::ssize(file_), 0, &faces_->outlines) != 0 ||
        FT_Set_Pixel_Sizes(faces_->outlines, 0, kEmPixels) != 0) {
        throw FormatError("not a scalable font");
    }
    hb_blob_t* blob = hb_blob_create(AsText(file_).data(), static_cast<unsigned>(file_.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    faces_->shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    static Immortal<std::shared_ptr<Font>> font;
    if (!*font) *font = Resources::Load<Font>("Fonts/Andika-Bold");
    return *font;
}

std::vector<Font::ShapedGlyph> Font::Shape(std::string_view utf8) const {
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), &hb_buffer_destroy);
    hb_buffer_add_utf8(buffer.get(), utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer.get());
    // A child learning to read should see every letter by itself.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(faces_->shaper, buffer.get(), &noLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    const auto em = [this](hb_position_t units) { return static_cast<float>(units) / faces_->outlines->units_per_EM; };
    std::vector<ShapedGlyph> glyphs;
    for (unsigned index = 0; index < count; ++index) {
        glyphs.push_back({infos[index].codepoint,
                          infos[index].cluster,
                          em(places[index].x_advance),
                          {em(places[index].x_offset), em(places[index].y_offset)}});
    }
    return glyphs;
}

const Font::GlyphImage& Font::Image(unsigned glyph) {
    const auto [entry, isNew] = images_.try_emplace(glyph);
    GlyphImage& image = entry->second;
    if (!isNew) return image;

    // A field made from the rendered glyph is quicker than one from its outline, and copes with overlapping contours.
    const FT_GlyphSlot slot = faces_->outlines->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (FT_Load_Glyph(faces_->outlines, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0 || bitmap.rows == 0 ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0 || std::max(bitmap.width, bitmap.rows) > kPageSide / 2) {
        return image;
    }
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    std::vector<Color32> pixels;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) pixels.emplace_back(255, 255, 255, bitmap.buffer[row * bitmap.pitch + x]);
    }
    const RectInt block = Reserve(width, height);
    pages_.back()->SetPixels(block, pixels);
    pages_.back()->Apply();
    image = {pages_.back().get(), Scaled(block, kPageSide),
             Scaled({slot->bitmap_left, slot->bitmap_top - height, width, height}, kEmPixels)};
    return image;
}

Font::GlyphImage Font::Solid() {
    Reserve(0, 0);
    return {pages_.back().get(), Scaled({1, 1, kSolidSide - 2, kSolidSide - 2}, kPageSide), {}};
}

RectInt Font::Reserve(int width, int height) {
    if (pen_.x + width > kPageSide) pen_ = {0, pen_.y + std::exchange(shelfHeight_, 0) + 1};
    if (pages_.empty() || pen_.y + height > kPageSide) {
        Texture& page = *pages_.emplace_back(std::make_shared<Texture>(kPageSide, kPageSide));
        page.wrapMode = TextureWrapMode::Clamp;
        page.SetPixels({0, 0, kSolidSide, kSolidSide}, std::vector(kSolidSide * kSolidSide, Color32(255, 255, 255)));
        page.Apply();
        pen_ = {kSolidSide + 1, 0};
        shelfHeight_ = kSolidSide;
    }
    const RectInt block{pen_.x, pen_.y, width, height};
    if (width > 0) pen_.x += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return block;
}

}  // namespace Engine
