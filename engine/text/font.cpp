#include "engine/text/font.h"

#include <ft2build.h>
#include <hb.h>
#include FT_FREETYPE_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "engine/base/immortal.h"
#include "engine/base/text/strings.h"
#include "engine/base/thread_pool.h"
#include "engine/scene/resources.h"
#include "engine/text/distance_field.h"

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
        return made;
    }();
    return library;
}

Rect Scaled(RectInt pixels, float divisor) {
    const auto scale = [divisor](int value) { return static_cast<float>(value) / divisor; };
    return {scale(pixels.x), scale(pixels.y), scale(pixels.width), scale(pixels.height)};
}

/// A face may be used by one thread at a time, and making or freeing one must not overlap another such call.
std::mutex& FacesMutex() {
    static Immortal<std::mutex> mutex;
    return *mutex;
}

FT_Face OpenFace(const Bytes& file) {
    const std::scoped_lock lock(FacesMutex());
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Library(), file.data(), std::ssize(file), 0, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, kEmPixels) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

void CloseFace(FT_Face face) {
    const std::scoped_lock lock(FacesMutex());
    if (face) FT_Done_Face(face);
}

}  // namespace

/// A glyph's distance field, with the bottom row first, placed as FreeType places its bitmap.
struct Font::Field {
    bool inked = false;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<Color32> pixels;

    Field(FT_Face face, unsigned glyph) {
        // A field made from the rendered glyph copes with overlapping contours, which one from the outline would not.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0 || bitmap.rows == 0 ||
            bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0 ||
            static_cast<int>(std::max(bitmap.width, bitmap.rows)) + 2 * kSpreadPixels > kPageSide / 2) {
            return;
        }
        inked = true;
        width = static_cast<int>(bitmap.width) + 2 * kSpreadPixels;
        height = static_cast<int>(bitmap.rows) + 2 * kSpreadPixels;
        left = slot->bitmap_left - kSpreadPixels;
        top = slot->bitmap_top + kSpreadPixels;
        const std::vector<std::uint8_t> depths =
            DistanceField({bitmap.buffer, static_cast<std::size_t>(bitmap.pitch) * bitmap.rows},
                          static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch, kSpreadPixels);
        pixels.reserve(depths.size());
        for (int row = height - 1; row >= 0; --row) {
            for (int x = 0; x < width; ++x) pixels.emplace_back(255, 255, 255, depths[row * width + x]);
        }
    }
};

struct Font::Faces {
    /// The font file, which the faces read from.
    Bytes file;
    FT_Face outlines = nullptr;
    hb_font_t* shaper = nullptr;
    /// Further faces of the same file, for making fields on worker threads.
    std::mutex spareMutex;
    std::vector<FT_Face> spare;

    /// The helper's own face, opened by the helper itself the first time, since that takes milliseconds. None if it
    /// cannot be opened.
    FT_Face Spare(std::size_t helper) {
        const std::scoped_lock lock(spareMutex);
        if (spare.size() <= helper) spare.resize(helper + 1, nullptr);
        if (!spare[helper]) spare[helper] = OpenFace(file);
        return spare[helper];
    }

    ~Faces() {
        hb_font_destroy(shaper);
        CloseFace(outlines);
        for (const FT_Face face : spare) CloseFace(face);
    }
};

/// Glyphs whose fields are made by several threads at once. Each takes the next glyph that nobody has taken, so a
/// helper that starts late finds nothing left and touches no face.
struct Font::FieldBatch {
    std::vector<unsigned> glyphs;
    std::vector<std::optional<Field>> fields;
    /// For a batch made ahead: the text whose glyphs it makes, until they are listed.
    std::string text;
    std::once_flag listed;
    std::atomic<std::size_t> next = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t finished = 0;

    void MakeFields(FT_Face face) {
        for (std::size_t index; (index = next++) < glyphs.size();) {
            std::optional<Field> field;
            try {
                field.emplace(face, glyphs[index]);
            } catch (...) {
                // Left for the main thread to make.
            }
            const std::scoped_lock lock(mutex);
            fields[index] = std::move(field);
            ++finished;
            changed.notify_all();
        }
    }

    /// Lists the glyphs of the text, each once, on whichever thread comes first; the others wait for it.
    void ListGlyphs(const Faces& faces) {
        std::call_once(listed, [&] {
            std::string characters;
            std::unordered_set<char32_t> seen;
            for (std::string_view rest = text; !rest.empty();) {
                const char32_t character = Text::TakeCharacter(rest);
                if (!Text::IsWhiteSpace(character) && seen.insert(character).second)
                    characters += Text::Encode(character);
            }
            std::unordered_set<unsigned> distinct;
            for (const ShapedGlyph& shaped : ShapeWith(faces, characters)) {
                if (distinct.insert(shaped.glyph).second) glyphs.push_back(shaped.glyph);
            }
            fields.resize(glyphs.size());
            text = {};
        });
    }

    void WaitForAll() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return finished == glyphs.size(); });
    }
};

Font::Font(Bytes file) : faces_(std::make_shared<Faces>()) {
    faces_->file = std::move(file);
    const Bytes& bytes = faces_->file;
    faces_->outlines = OpenFace(bytes);
    if (!faces_->outlines) throw FormatError("not a scalable font");
    hb_blob_t* blob = hb_blob_create(AsText(bytes).data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    faces_->shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

Font::~Font() {
    // The helpers use faces that go with this.
    if (ahead_) {
        ahead_->ListGlyphs(*faces_);
        ahead_->MakeFields(faces_->outlines);
        ahead_->WaitForAll();
    }
}

std::shared_ptr<Font> Font::Default() {
    static Immortal<std::shared_ptr<Font>> font;
    if (!*font) *font = Resources::Load<Font>("Fonts/Andika-Bold");
    return *font;
}

std::vector<Font::ShapedGlyph> Font::Shape(std::string_view utf8) const { return ShapeWith(*faces_, utf8); }

std::vector<Font::ShapedGlyph> Font::ShapeWith(const Faces& faces, std::string_view utf8) {
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), &hb_buffer_destroy);
    hb_buffer_add_utf8(buffer.get(), utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer.get());
    // A child learning to read should see every letter by itself.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(faces.shaper, buffer.get(), &noLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    const auto em = [&faces](hb_position_t units) { return static_cast<float>(units) / faces.outlines->units_per_EM; };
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
    if (ahead_ && !images_.contains(glyph)) FinishAhead();
    const auto [entry, isNew] = images_.try_emplace(glyph);
    if (isNew) File(entry->second, Field(faces_->outlines, glyph));
    return entry->second;
}

void Font::Prepare(std::span<const unsigned> glyphs) {
    constexpr std::size_t kMostHelpers = 3;
    std::shared_ptr<FieldBatch> batch = Missing(glyphs);
    if (ahead_ && !batch->glyphs.empty()) {
        FinishAhead();
        batch = Missing(glyphs);
    }
    if (batch->glyphs.size() < 2) return;
    StartHelpers(batch, std::min(kMostHelpers, batch->glyphs.size() - 1));
    Finish(*batch);
}

void Font::PrepareAhead(std::string_view text) {
    // Enough to be done while a scene plays, without taking over the machine.
    static constexpr std::size_t kHelpers = 2;
    if (ahead_) FinishAhead();
    auto batch = std::make_shared<FieldBatch>();
    batch->text = text;
    // Shaping a text for the first time reads the font's tables, which takes a step's time: the glyphs are listed on a
    // worker too, before the helpers are queued. Each character once: shaping the whole of a long text would take
    // long, and out of their words they have the same glyphs.
    ThreadPool::Queue([batch, faces = faces_] {
        batch->ListGlyphs(*faces);
        for (std::size_t helper = 0; helper < std::min(kHelpers, batch->glyphs.size()); ++helper) {
            ThreadPool::Queue([batch, faces, helper] {
                if (const FT_Face face = faces->Spare(helper)) batch->MakeFields(face);
            });
        }
    });
    ahead_ = std::move(batch);
}

std::shared_ptr<Font::FieldBatch> Font::Missing(std::span<const unsigned> glyphs) const {
    auto batch = std::make_shared<FieldBatch>();
    for (const unsigned glyph : glyphs) {
        if (!images_.contains(glyph) && std::ranges::find(batch->glyphs, glyph) == batch->glyphs.end())
            batch->glyphs.push_back(glyph);
    }
    return batch;
}

void Font::StartHelpers(const std::shared_ptr<FieldBatch>& batch, std::size_t helpers) {
    batch->fields.resize(batch->glyphs.size());
    helpers = std::min(helpers, batch->glyphs.size());
    for (std::size_t helper = 0; helper < helpers; ++helper) {
        ThreadPool::Queue([batch, faces = faces_, helper] {
            if (const FT_Face face = faces->Spare(helper)) batch->MakeFields(face);
        });
    }
}

void Font::Finish(FieldBatch& batch) {
    batch.MakeFields(faces_->outlines);
    batch.WaitForAll();
    for (std::size_t index = 0; index < batch.glyphs.size(); ++index) {
        const unsigned glyph = batch.glyphs[index];
        const std::optional<Field>& field = batch.fields[index];
        // A batch made ahead lists the text's glyphs whether or not they had images then.
        const auto [entry, isNew] = images_.try_emplace(glyph);
        if (isNew) File(entry->second, field ? *field : Field(faces_->outlines, glyph));
    }
}

void Font::FinishAhead() {
    const std::shared_ptr<FieldBatch> batch = std::exchange(ahead_, nullptr);
    batch->ListGlyphs(*faces_);
    Finish(*batch);
}

void Font::File(GlyphImage& image, const Field& field) {
    if (!field.inked) return;
    const RectInt block = Reserve(field.width, field.height);
    pages_.back()->WriteToDevice(block, field.pixels);
    image = {pages_.back().get(), Scaled(block, kPageSide),
             Scaled({field.left, field.top - field.height, field.width, field.height}, kEmPixels)};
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
        // Only ever written glyph by glyph, a page keeps no copy of its pixels once it is drawn.
        page.Apply(true);
        pen_ = {kSolidSide + 1, 0};
        shelfHeight_ = kSolidSide;
    }
    const RectInt block{pen_.x, pen_.y, width, height};
    if (width > 0) pen_.x += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return block;
}

}  // namespace Engine
