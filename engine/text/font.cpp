#include "engine/text/font.h"

#include <ft2build.h>
#include <hb.h>
#include FT_FREETYPE_H

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "engine/base/immortal.h"
#include "engine/base/text/strings.h"
#include "engine/base/thread_pool.h"
#include "engine/base/time.h"
#include "engine/render/gpu/device.h"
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

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < size; ++index) value = value << 8 | bytes[at + index];
    return value;
}

/// The tables of a font file that shaping reads, copied out of it, so that the file need not be kept for shaping: all
/// but the outlines, which only drawing reads, where the font places its marks itself and so never asks for the
/// glyphs' extents. None if the file is not a single font whose tables lie within it.
class ShapingTables {
public:
    static std::unique_ptr<ShapingTables> Of(std::span<const std::uint8_t> file) {
        constexpr std::size_t kHeader = 12, kRecord = 16;
        if (file.size() < kHeader) return nullptr;
        const std::uint32_t version = BigEndian(file, 0, 4);
        if (version != 0x00010000 && version != HB_TAG('O', 'T', 'T', 'O') && version != HB_TAG('t', 'r', 'u', 'e'))
            return nullptr;
        const std::size_t count = BigEndian(file, 4, 2);
        if (file.size() < kHeader + count * kRecord) return nullptr;
        auto tables = std::make_unique<ShapingTables>();
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t record = kHeader + index * kRecord;
            const std::size_t offset = BigEndian(file, record + 8, 4), length = BigEndian(file, record + 12, 4);
            if (offset > file.size() || length > file.size() - offset) return nullptr;
            tables->tables_[BigEndian(file, record, 4)].assign(
                file.begin() + static_cast<std::ptrdiff_t>(offset),
                file.begin() + static_cast<std::ptrdiff_t>(offset + length));
        }
        // Names, hinting and the tables that only rasterisers read are not wanted either.
        for (const hb_tag_t unread :
             {HB_TAG('p', 'o', 's', 't'), HB_TAG('n', 'a', 'm', 'e'), HB_TAG('f', 'p', 'g', 'm'),
              HB_TAG('p', 'r', 'e', 'p'), HB_TAG('c', 'v', 't', ' '), HB_TAG('g', 'a', 's', 'p'),
              HB_TAG('h', 'd', 'm', 'x'), HB_TAG('L', 'T', 'S', 'H'), HB_TAG('V', 'D', 'M', 'X'),
              HB_TAG('D', 'S', 'I', 'G')})
            tables->tables_.erase(unread);
        if (tables->tables_.contains(HB_TAG('G', 'P', 'O', 'S'))) {
            for (const hb_tag_t outlines : {HB_TAG('g', 'l', 'y', 'f'), HB_TAG('l', 'o', 'c', 'a'),
                                            HB_TAG('C', 'F', 'F', ' '), HB_TAG('C', 'F', 'F', '2')})
                tables->tables_.erase(outlines);
        }
        return tables;
    }

    /// A face that reads them, and frees them with itself.
    static hb_face_t* Face(std::unique_ptr<ShapingTables> tables) {
        return hb_face_create_for_tables(&Reference, tables.release(),
                                         [](void* tables) { delete static_cast<ShapingTables*>(tables); });
    }

private:
    static hb_blob_t* Reference(hb_face_t*, hb_tag_t tag, void* data) {
        const auto& tables = static_cast<const ShapingTables*>(data)->tables_;
        const auto found = tables.find(tag);
        if (found == tables.end()) return nullptr;
        const std::vector<std::uint8_t>& table = found->second;
        return hb_blob_create(reinterpret_cast<const char*>(table.data()), static_cast<unsigned>(table.size()),
                              HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    }

    std::map<hb_tag_t, std::vector<std::uint8_t>> tables_;
};

}  // namespace

/// A glyph's distance field, with the bottom row first, placed as FreeType places its bitmap.
struct Font::Field {
    bool inked = false;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<Color32> pixels;

    /// Without a face, as when the font file can no longer be read, the glyph has no ink.
    Field(FT_Face face, unsigned glyph) {
        if (!face) return;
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
    hb_font_t* shaper = nullptr;
    int unitsPerEm = 1;
    /// The font file, where the shaper reads from it rather than from tables of its own.
    std::shared_ptr<const Bytes> file;

    ~Faces() { hb_font_destroy(shaper); }
};

/// The font file and FreeType's faces over it, which glyphs are drawn with: one for the main thread, and one for each
/// helper, opened by whoever first asks for it, since that takes milliseconds. The file is read then, unless given.
struct Font::Outlines {
    std::mutex mutex;
    ReadAgain read;
    std::shared_ptr<const Bytes> file;
    std::vector<FT_Face> faces;

    ~Outlines() {
        for (const FT_Face face : faces) CloseFace(face);
    }

    /// 0 for the main thread's, and 1 on for the helpers'. None if it cannot be opened.
    FT_Face Face(std::size_t user) {
        const std::scoped_lock lock(mutex);
        if (!file) file = std::make_shared<const Bytes>(read ? read().value_or(Bytes()) : Bytes());
        if (faces.size() <= user) faces.resize(user + 1, nullptr);
        if (!faces[user]) faces[user] = OpenFace(*file);
        return faces[user];
    }
};

/// Glyphs whose fields are made by several threads at once. Each takes the next glyph that nobody has taken, so a
/// helper that starts late finds nothing left and touches no face.
struct Font::FieldBatch {
    std::shared_ptr<Outlines> outlines;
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

Font::Font(Bytes file, ReadAgain readAgain)
    : faces_(std::make_shared<Faces>()), outlines_(std::make_shared<Outlines>()), readAgain_(std::move(readAgain)) {
    outlines_->read = readAgain_;
    outlines_->file = std::make_shared<const Bytes>(std::move(file));
    const Bytes& bytes = *outlines_->file;
    const FT_Face face = OpenFace(bytes);
    if (!face) throw FormatError("not a scalable font");
    outlines_->faces.push_back(face);
    faces_->unitsPerEm = std::max<int>(face->units_per_EM, 1);
    std::unique_ptr<ShapingTables> tables = readAgain_ ? ShapingTables::Of(bytes) : nullptr;
    hb_face_t* shaping = nullptr;
    if (tables) {
        shaping = ShapingTables::Face(std::move(tables));
    } else {
        faces_->file = outlines_->file;
        hb_blob_t* blob = hb_blob_create(AsText(bytes).data(), static_cast<unsigned>(bytes.size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        shaping = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
    }
    faces_->shaper = hb_font_create(shaping);
    hb_face_destroy(shaping);
    if (readAgain_) Readers().push_back(this);
}

Font::~Font() {
    // The helpers use faces that go with the batch.
    if (ahead_) {
        ahead_->ListGlyphs(*faces_);
        ahead_->MakeFields(ahead_->outlines->Face(0));
        ahead_->WaitForAll();
    }
    std::erase(Readers(), this);
}

std::vector<Font*>& Font::Readers() {
    static Immortal<std::vector<Font*>> fonts;
    return *fonts;
}

void Font::LetIdleOutlinesGo() {
    for (Font* font : Readers()) {
        if (font->outlines_ && !font->ahead_ && Time::FrameCount() - font->lastDrawn_ > kIdleFrames)
            font->outlines_ = nullptr;
    }
}

const std::shared_ptr<Font::Outlines>& Font::DrawingOutlines() {
    lastDrawn_ = Time::FrameCount();
    if (!outlines_) {
        outlines_ = std::make_shared<Outlines>();
        outlines_->read = readAgain_;
    }
    return outlines_;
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
    const auto em = [&faces](hb_position_t units) { return static_cast<float>(units) / faces.unitsPerEm; };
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
    if (isNew) File(entry->second, Field(DrawingOutlines()->Face(0), glyph));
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
    batch->outlines = DrawingOutlines();
    StartHelpers(batch, std::min(kMostHelpers, batch->glyphs.size() - 1));
    Finish(*batch);
}

void Font::PrepareAhead(std::string_view text) {
    // Enough to be done while a scene plays, without taking over the machine.
    static constexpr std::size_t kHelpers = 2;
    if (ahead_) FinishAhead();
    auto batch = std::make_shared<FieldBatch>();
    batch->outlines = DrawingOutlines();
    batch->text = text;
    // Shaping a text for the first time reads the font's tables, which takes a step's time: the glyphs are listed on a
    // worker too, before the helpers are queued. Each character once: shaping the whole of a long text would take
    // long, and out of their words they have the same glyphs.
    ThreadPool::Queue([batch, faces = faces_] {
        batch->ListGlyphs(*faces);
        for (std::size_t helper = 0; helper < std::min(kHelpers, batch->glyphs.size()); ++helper) {
            ThreadPool::Queue([batch, helper] {
                if (const FT_Face face = batch->outlines->Face(helper + 1)) batch->MakeFields(face);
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
        ThreadPool::Queue([batch, helper] {
            if (const FT_Face face = batch->outlines->Face(helper + 1)) batch->MakeFields(face);
        });
    }
}

void Font::Finish(FieldBatch& batch) {
    lastDrawn_ = Time::FrameCount();
    const FT_Face face = batch.outlines->Face(0);
    batch.MakeFields(face);
    batch.WaitForAll();
    for (std::size_t index = 0; index < batch.glyphs.size(); ++index) {
        const unsigned glyph = batch.glyphs[index];
        const std::optional<Field>& field = batch.fields[index];
        // A batch made ahead lists the text's glyphs whether or not they had images then.
        const auto [entry, isNew] = images_.try_emplace(glyph);
        if (isNew) File(entry->second, field ? *field : Field(face, glyph));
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
        // A field is read by its alpha alone.
        Texture& page = *pages_.emplace_back(std::make_shared<Texture>(kPageSide, kPageSide, TextureFormat::Alpha8));
        page.wrapMode = TextureWrapMode::Clamp;
        page.SetPixels({0, 0, kSolidSide, kSolidSide}, std::vector(kSolidSide * kSolidSide, Color32(255, 255, 255)));
        // Only ever written glyph by glyph, a page keeps no copy of its pixels once it is drawn. Where the device has
        // started, its picture is made there at once, so that a page whose glyphs nothing has drawn yet, such as one
        // begun by a text that is measured but not shown, keeps none either.
        page.Apply(true);
        if (Gpu::Started()) page.DeviceImage(false);
        pen_ = {kSolidSide + 1, 0};
        shelfHeight_ = kSolidSide;
    }
    const RectInt block{pen_.x, pen_.y, width, height};
    if (width > 0) pen_.x += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return block;
}

}  // namespace Engine
