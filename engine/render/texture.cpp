/*
 * Keeps a picture twice, as pixels in memory and as up to two device images, and moves changes
 * from one to the other when needed. Writes go through `BeginWrite`, which gathers a dirty
 * rectangle; `Apply` passes that to the images as stale, and `DeviceImage` uploads the stale part
 * when something is drawn. Once the texture is no longer readable, `HandOver` brings the existing
 * images up to date and frees the memory, after which the device holds the sole copy. Render
 * textures turn this round: the picture lives in a surface, and `FetchPixels` copies it back when
 * pixels are read.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>

#include "engine/base/enums.h"
#include "engine/base/error.h"
#include "engine/base/immortal.h"
#include "engine/render/draw.h"
#include "engine/render/draw_internal.h"

namespace Engine {
namespace {

// The sides are 64-bit so that the unsigned 32-bit sizes in a PNG header are compared as they are;
// as `int`, a huge one could turn negative.
bool IsValidSize(std::int64_t width, std::int64_t height) {
    return std::min(width, height) >= 1 && std::max(width, height) <= Texture::kLargestSide;
}

void CheckSize(int width, int height) {
    if (!IsValidSize(width, height)) throw ArgumentError(fmt::format("A texture cannot be {} x {}", width, height));
}

bool HasAlpha(TextureFormat format) { return format != TextureFormat::RGB24 && format != TextureFormat::RGB565; }

/// What a texture of that format keeps of a pixel: an opaque one no alpha, one of alpha alone no colour.
Color32 Kept(TextureFormat format, Color32 pixel) {
    // For example, {10, 20, 30, 40} becomes {10, 20, 30, 255} in RGB24 and {255, 255, 255, 40} in
    // `Alpha8`.
    if (!HasAlpha(format)) pixel.a = 255;
    if (format == TextureFormat::Alpha8) pixel = {255, 255, 255, pixel.a};
    return pixel;
}

bool KeepsAll(TextureFormat format) { return HasAlpha(format) && format != TextureFormat::Alpha8; }

// The smallest rectangle round both, so it may cover pixels that neither touched: {0, 0, 2, 2} and
// {3, 1, 1, 4} give {0, 0, 4, 5}. An empty one adds nothing, wherever it lies; without that check,
// an empty rectangle at the origin would stretch the result down to it.
RectInt Union(RectInt a, RectInt b) {
    if (Draw::IsEmpty(a) || Draw::IsEmpty(b)) return Draw::IsEmpty(a) ? b : a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

Color32 Unpack(TextureFormat format, const std::uint8_t* bytes) {
    // Joins two bytes, low one first, cuts out a field and stretches it to 0..255, rounding down:
    // a five-bit 31 gives 255 and a 16 gives 16 * 255 / 31 = 131. The bytes are read when this is
    // called, so the formats of one byte a pixel do not touch `bytes[1]`.
    const auto field = [&](int shift, int bits) {
        const int largest = (1 << bits) - 1;
        return static_cast<std::uint8_t>(((bytes[0] | bytes[1] << 8) >> shift & largest) * 255 / largest);
    };
    switch (format) {
        case TextureFormat::Alpha8: return {255, 255, 255, bytes[0]};
        case TextureFormat::ARGB4444: return {field(8, 4), field(4, 4), field(0, 4), field(12, 4)};
        case TextureFormat::RGBA4444: return {field(12, 4), field(8, 4), field(4, 4), field(0, 4)};
        case TextureFormat::RGB565: return {field(11, 5), field(5, 6), field(0, 5)};
        case TextureFormat::RGB24: return {bytes[0], bytes[1], bytes[2]};
        case TextureFormat::ARGB32: return {bytes[1], bytes[2], bytes[3], bytes[0]};
        case TextureFormat::BGRA32: return {bytes[2], bytes[1], bytes[0], bytes[3]};
        default: return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
}

/// A negative stride tells the PNG library that the bottom row comes first.
int BottomUpStride(int width) { return -width * static_cast<int>(sizeof(Color32)); }

// The pool's own reference counts as one, so a target with a use count of 1 is free to be handed
// out again or dropped.
std::vector<std::shared_ptr<RenderTexture>>& TemporaryTargets() {
    static Immortal<std::vector<std::shared_ptr<RenderTexture>>> pool;
    return *pool;
}

TextureFormat StoredFormat(RenderTextureFormat format) {
    return format == RenderTextureFormat::RGB565 ? TextureFormat::RGB565 : TextureFormat::RGBA32;
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps) : format_(format), mipmaps_(mipmaps) {
    // Compares by the order of the enumerators, so the formats that can be stored must stay
    // together between these two.
    if (format < TextureFormat::Alpha8 || format > TextureFormat::BGRA32) {
        throw NotSupportedError(fmt::format("A texture cannot have the format {}", EnumName(format)));
    }
    Reinitialize(width, height);
}

Texture::Texture(int width, int height, std::vector<Color32> pixels, bool mipmaps)
    : format_(TextureFormat::RGBA32), mipmaps_(mipmaps) {
    CheckSize(width, height);
    if (pixels.size() != static_cast<std::size_t>(width) * height) {
        throw ArgumentError(fmt::format("{} pixels do not fill {} x {}", pixels.size(), width, height));
    }
    width_ = width;
    height_ = height;
    readable_ = true;
    // Not known yet: `written_` covers the whole picture, so the first `Apply` looks through the
    // alpha and settles it.
    opaque_ = false;
    pixels_ = std::move(pixels);
    written_ = {0, 0, width, height};
}

Texture::Texture(int width, int height, std::span<const Color32> pixels, std::shared_ptr<const void> holder,
                 bool mipmaps)
    : format_(TextureFormat::RGBA32), mipmaps_(mipmaps) {
    CheckSize(width, height);
    // The size must be set first, since `ShowHeldPixels` checks the number of pixels against it.
    width_ = width;
    height_ = height;
    ShowHeldPixels(pixels, std::move(holder));
}

Texture::Texture(int width, int height, std::span<const std::uint8_t> alpha, std::shared_ptr<const void> holder,
                 bool mipmaps)
    : format_(TextureFormat::Alpha8), mipmaps_(mipmaps) {
    CheckSize(width, height);
    if (alpha.size() != static_cast<std::size_t>(width) * height) {
        throw ArgumentError(fmt::format("{} bytes of alpha do not fill {} x {}", alpha.size(), width, height));
    }
    width_ = width;
    height_ = height;
    readable_ = false;
    heldAlpha_ = alpha;
    holder_ = std::move(holder);
    opaque_ = std::ranges::all_of(alpha, [](std::uint8_t a) { return a == 255; });
}

// `readable_` keeps its default of true and `pixels_` begins empty; a derived class fills it in
// `FetchPixels`.
Texture::Texture(int width, int height, TextureFormat format, OnDevice)
    : width_(width), height_(height), format_(format), writable_(false) {
    CheckSize(width, height);
}

Texture::~Texture() = default;

void Texture::Reinitialize(int width, int height) {
    CheckSize(width, height);
    // An empty block passes the check for readability, so a texture that has given up its pixels
    // can be started again, while a render texture is still refused.
    BeginWrite({});
    width_ = width;
    height_ = height;
    readable_ = true;
    opaque_ = !HasAlpha(format_);
    // `Kept` matters for `Alpha8`, whose blank pixel is white with alpha 0 rather than black.
    pixels_.assign(static_cast<std::size_t>(width) * height, Kept(format_, opaque_ ? Color::Black() : Color::Clear()));
    written_ = {};
    // Images of the old size cannot be reused. `DeviceImage` makes new ones and marks them stale
    // as a whole, which is why `written_` can be left empty.
    uploads_ = {};
    LetHeldPixelsGo();
}

std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> bytes) {
    png_image file{.version = PNG_IMAGE_VERSION};
    // Frees what the PNG library has allocated on every way out, also when `fail` or the
    // allocation of the texture throws.
    const std::unique_ptr<png_image, void (*)(png_imagep)> cleanUp(&file, png_image_free);
    const auto fail = [](std::string_view why) { throw FormatError(fmt::format("not a sound PNG picture: {}", why)); };
    if (!png_image_begin_read_from_memory(&file, bytes.data(), bytes.size())) fail(file.message);
    // Checked before the texture is made, so that a header claiming an enormous size does not lead
    // to an allocation of that size.
    if (!IsValidSize(file.width, file.height)) fail(fmt::format("{} x {} is too large", file.width, file.height));

    auto texture = std::make_shared<Texture>(file.width, file.height, TextureFormat::RGBA32, true);
    file.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&file, nullptr, texture->pixels_.data(), BottomUpStride(texture->width_), nullptr)) {
        fail(file.message);
    }
    texture->wrapMode = TextureWrapMode::Clamp;
    // The library has written straight into `pixels_`, past `SetPixels`, so the block has to be
    // noted by hand. Without it, `Apply` would have nothing to scan and the texture would count as
    // transparent even if each pixel is opaque.
    texture->BeginWrite({0, 0, texture->width_, texture->height_});
    texture->Apply();
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static Immortal<std::shared_ptr<Texture>> white([] {
        auto texture = std::make_shared<Texture>(1, 1);
        texture->name = "White";
        texture->Fill(Color::White());
        texture->Apply();
        return texture;
    }());
    return *white;
}

// Brings a place outside into the picture by the wrap mode: with a width of 4, x = -1 becomes 3
// when repeating and 0 when clamping. A place inside is left as it is, so checked blocks can use
// this too.
std::size_t Texture::IndexOf(int x, int y) const {
    const auto fit = [&](int value, int size) {
        return wrapMode == TextureWrapMode::Repeat ? Math::Modulo(value, size) : std::clamp(value, 0, size - 1);
    };
    return static_cast<std::size_t>(fit(y, height_)) * width_ + fit(x, width_);
}

Color Texture::GetPixel(int x, int y) const { return Pixels()[IndexOf(x, y)]; }

Color Texture::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at halves, hence the shift. With a width of 4, u = 0.5 gives 1.5, halfway
    // between pixels 1 and 2; u = 0 gives -0.5, which mixes pixels -1 and 0, and `GetPixel` wraps
    // or clamps the first.
    const Vector2 at = Vector2(u, v) * Size() - Vector2(0.5f, 0.5f);
    const int x = Math::FloorToInt(at.x);
    const int y = Math::FloorToInt(at.y);
    const auto row = [&](int which) {
        return Color::Lerp(GetPixel(x, which), GetPixel(x + 1, which), at.x - static_cast<float>(x));
    };
    return Color::Lerp(row(y), row(y + 1), at.y - static_cast<float>(y));
}

const std::vector<Color32>& Texture::Pixels() const {
    CheckReadable("read");
    // Does nothing for a plain texture; a render texture copies its surface into `pixels_` here if
    // it may have changed since the last read.
    FetchPixels();
    return pixels_;
}

std::vector<Color32> Texture::GetPixels(RectInt block) const {
    CheckReadable("read");
    CheckBlock(block);
    return CopyBlock(block);
}

std::vector<Color32> Texture::CopyBlock(RectInt block) const {
    std::vector<Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(block.width) * block.height);
    for (int y = block.y; y < block.YMax(); ++y) {
        const Color32* row = pixels_.data() + IndexOf(block.x, y);
        pixels.insert(pixels.end(), row, row + block.width);
    }
    return pixels;
}

Bytes Texture::EncodePng() const {
    png_image file{.version = PNG_IMAGE_VERSION,
                   .width = static_cast<png_uint_32>(width_),
                   .height = static_cast<png_uint_32>(height_),
                   .format = PNG_FORMAT_RGBA,
                   .flags = PNG_IMAGE_FLAG_FAST};
    // An upper bound for the encoded size, so one call suffices. The write then sets `size` to the
    // bytes really used, and the rest is cut off.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(file);
    Bytes bytes(size);
    if (!png_image_write_to_memory(&file, bytes.data(), &size, 0, Pixels().data(), BottomUpStride(width_), nullptr)) {
        throw IoError(fmt::format("The picture cannot be encoded: {}", file.message));
    }
    bytes.resize(size);
    bytes.shrink_to_fit();
    return bytes;
}

bool Texture::SavePng(const std::filesystem::path& file) const { return Files::Save(file, EncodePng()); }

void Texture::CheckBlock(RectInt block) const {
    // Negative values are ruled out first, and the size is compared with the room left rather than
    // added to the position, so a huge block cannot overflow. An empty block inside the texture or
    // on its edge passes.
    if (std::min({block.x, block.y, block.width, block.height}) < 0 || block.width > width_ - block.x ||
        block.height > height_ - block.y) {
        throw RangeError(fmt::format("A block of {} x {} at ({}, {}) does not fit a texture of {} x {}", block.width,
                                     block.height, block.x, block.y, width_, height_));
    }
}

void Texture::CheckReadable(std::string_view doing) const {
    if (!readable_)
        throw InvalidOperationError(fmt::format("The texture \"{}\" is not readable to be {}", name, doing));
}

// Must come before `pixels_` is touched: it is what stops a write to a texture whose pixels are
// gone. An empty block needs no readable pixels.
void Texture::BeginWrite(RectInt block) {
    if (!writable_) throw NotSupportedError("The pixels of a render texture cannot be written");
    if (!Draw::IsEmpty(block)) CheckReadable("written");
    CheckBlock(block);
    written_ = Union(written_, block);
}

void Texture::SetPixel(int x, int y, Color color) {
    // Wrapping or clamping comes first, so the block noted is where the pixel really lands: with a
    // width of 4, index 6 is column 2 of row 1.
    const auto index = static_cast<int>(IndexOf(x, y));
    BeginWrite({index % width_, index / width_, 1, 1});
    pixels_[index] = Kept(format_, color);
}

void Texture::SetPixels(RectInt block, std::span<const Color32> pixels) {
    BeginWrite(block);
    // Extra pixels are allowed and ignored. The rows are taken one after another from the start of
    // `pixels`, without gaps.
    if (std::ssize(pixels) < block.width * block.height) {
        throw ArgumentError(fmt::format("{} pixels do not fill {} x {}", pixels.size(), block.width, block.height));
    }
    for (int y = 0; y < block.height; ++y) {
        const std::span row = std::span(pixels_).subspan(IndexOf(block.x, block.y + y), block.width);
        std::ranges::copy(pixels.subspan(y * row.size(), row.size()), row.begin());
        // Applied after the copy so that reading back gives what the format can hold, not what was
        // passed in.
        if (!KeepsAll(format_)) std::ranges::for_each(row, [&](Color32& pixel) { pixel = Kept(format_, pixel); });
    }
}

void Texture::SetPixels(RectInt block, std::span<const Color> pixels) {
    SetPixels(block, std::vector<Color32>(pixels.begin(), pixels.end()));
}

void Texture::Fill(Color color) {
    BeginWrite({0, 0, width_, height_});
    std::ranges::fill(pixels_, Kept(format_, color));
}

void Texture::LoadRawData(std::span<const std::uint8_t> bytes) {
    BeginWrite({0, 0, width_, height_});
    const std::size_t stride = Formats::Info(Formats::ToGraphicsFormat(format_)).blockBytes;
    if (bytes.size() < pixels_.size() * stride) {
        throw ArgumentError(
            fmt::format("{} bytes do not fill {} x {} pixels of {}", bytes.size(), width_, height_, EnumName(format_)));
    }
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = Unpack(format_, &bytes[i * stride]);
}

void Texture::ReadPixels(RectInt source, int x, int y) {
    // Asked here as well as in `SetPixels`, because an empty overlap returns before that is
    // reached.
    CheckReadable("written");
    Gpu::Surface& surface = Draw::TargetSurface();
    // This texture's area in the coordinates of the surface, so that one overlap clips both sides.
    // Reading {10, 10, 20, 20} to (5, 0) of a 16 x 16 texture gives {5, 10, 16, 16}; the overlap
    // is {10, 10, 11, 16}, which lands at (5, 0).
    const RectInt ownArea{source.x - x, source.y - y, width_, height_};
    const RectInt area = Draw::Overlap(Draw::Overlap(source, ownArea), {0, 0, surface.Size().x, surface.Size().y});
    if (Draw::IsEmpty(area)) return;
    SetPixels({area.x - ownArea.x, area.y - ownArea.y, area.width, area.height}, surface.Read(area));
}

void Texture::Apply(bool makeNoLongerReadable) {
    const RectInt written = std::exchange(written_, {});
    for (Upload& upload : uploads_) upload.stale = Union(upload.stale, written);

    // Only a write of the whole picture can make it opaque again, since a partial one says nothing
    // of the pixels outside it. A partial write can still end opacity, and the scan stops at the
    // first row that does. If nothing was written, the answer stands.
    if (written == RectInt{0, 0, width_, height_}) opaque_ = true;
    for (int y = written.y; y < written.YMax() && opaque_; ++y) {
        const std::span row = std::span(pixels_).subspan(IndexOf(written.x, y), written.width);
        opaque_ = std::ranges::all_of(row, [](Color32 pixel) { return pixel.a == 255; });
    }
    if (!makeNoLongerReadable || !writable_) return;
    readable_ = false;
    // Before the first drawing there is no image to take the pixels, so they stay until
    // `DeviceImage` makes one.
    if (uploads_[0].image || uploads_[1].image) HandOver();
}

void Texture::Discard() {
    if (!writable_) return;
    readable_ = false;
    opaque_ = !HasAlpha(format_);
    written_ = {};
    // Swapping with an empty vector gives the memory back, which `clear` would not.
    std::vector<Color32>().swap(pixels_);
    uploads_ = {};
    LetHeldPixelsGo();
}

void Texture::ForgetDevicePictures() {
    // For a texture that is not readable, the images may be the sole copy of the picture, so they
    // must stay.
    if (!writable_ || !readable_) return;
    uploads_ = {};
}

void Texture::ShowHeldPixels(std::span<const Color32> pixels, std::shared_ptr<const void> holder) {
    if (!writable_) throw NotSupportedError("The pixels of a render texture cannot be written");
    if (format_ != TextureFormat::RGBA32) {
        throw NotSupportedError(fmt::format("A texture of {} cannot show pixels held elsewhere", EnumName(format_)));
    }
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
        throw ArgumentError(fmt::format("{} pixels do not fill {} x {}", pixels.size(), width_, height_));
    }
    readable_ = false;
    written_ = {};
    std::vector<Color32>().swap(pixels_);
    // A maker put off earlier would otherwise replace these pixels at the next drawing.
    // `heldAlpha_` needs no clearing, as it is set for `Alpha8` alone and that format has been
    // turned away above.
    make_ = nullptr;
    held_ = pixels;
    holder_ = std::move(holder);
    opaque_ = std::ranges::all_of(pixels, [](Color32 pixel) { return pixel.a == 255; });
    // The new picture shares nothing with what the images show, so both are uploaded whole.
    for (Upload& upload : uploads_) upload.stale = {0, 0, width_, height_};
    if (uploads_[0].image || uploads_[1].image) HandOver();
}

void Texture::ShowPixelsMadeWhenDrawn(std::function<HeldPixels()> make, bool opaque) {
    if (!writable_) throw NotSupportedError("The pixels of a render texture cannot be written");
    if (format_ != TextureFormat::RGBA32) {
        throw NotSupportedError(fmt::format("A texture of {} cannot show pixels held elsewhere", EnumName(format_)));
    }
    readable_ = false;
    written_ = {};
    std::vector<Color32>().swap(pixels_);
    LetHeldPixelsGo();
    make_ = std::move(make);
    // Has to be told in advance, because `DeviceImage` chooses between the two images by it before
    // the pixels are made.
    opaque_ = opaque;
    for (Upload& upload : uploads_) upload.stale = {0, 0, width_, height_};
    if (uploads_[0].image || uploads_[1].image) HandOver();
}

void Texture::MakeHeldPixels() {
    if (!make_) return;
    // `make_` is emptied before the call, so the maker runs at most once, and it is destroyed when
    // this statement ends. From then on `holder` is what keeps the pixels.
    auto [pixels, holder] = std::exchange(make_, nullptr)();
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
        throw ArgumentError(fmt::format("{} pixels do not fill {} x {}", pixels.size(), width_, height_));
    }
    held_ = pixels;
    holder_ = std::move(holder);
}

void Texture::LetHeldPixelsGo() {
    held_ = {};
    heldAlpha_ = {};
    holder_ = nullptr;
    make_ = nullptr;
}

std::vector<Color32> Texture::HeldPicture() const {
    if (heldAlpha_.empty()) return {held_.begin(), held_.end()};
    std::vector<Color32> picture(heldAlpha_.size());
    std::ranges::transform(heldAlpha_, picture.begin(), [](std::uint8_t a) { return Color32(255, 255, 255, a); });
    return picture;
}

// Takes one of two ways. While pixels are still kept, held or to be made, the block goes into
// `pixels_`; once they are gone, it goes into each existing image, multiplied by alpha where that
// image needs it.
void Texture::WriteToDevice(RectInt block, std::span<const Color32> pixels) {
    if (!writable_) throw NotSupportedError("The pixels of a render texture cannot be written");
    CheckBlock(block);
    if (std::ssize(pixels) < block.width * block.height) {
        throw ArgumentError(fmt::format("{} pixels do not fill {} x {}", pixels.size(), block.width, block.height));
    }
    if (Draw::IsEmpty(block)) return;
    std::vector<Color32> keptCopy;
    if (!KeepsAll(format_)) {
        keptCopy.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(block.width) * block.height);
        for (Color32& pixel : keptCopy) pixel = Kept(format_, pixel);
        pixels = keptCopy;
    }
    // A picture still to be made must exist before a part of it is overwritten, or the maker would
    // later hide the block.
    MakeHeldPixels();
    if (!held_.empty() || !heldAlpha_.empty()) {
        // Not drawn since it was shown pixels held elsewhere, which are not to be written: it keeps a copy of them.
        pixels_ = HeldPicture();
        LetHeldPixelsGo();
    }
    if (!pixels_.empty()) {
        // Readable, or not drawn yet: the pixels kept take the block, and `Apply` the images.
        for (int y = 0; y < block.height; ++y) {
            std::ranges::copy(pixels.subspan(static_cast<std::size_t>(y) * block.width, block.width),
                              pixels_.begin() + static_cast<std::ptrdiff_t>(IndexOf(block.x, block.y + y)));
        }
        // Noted directly, as `BeginWrite` would refuse a texture that is no longer readable.
        written_ = Union(written_, block);
        Apply();
        return;
    }
    if (!uploads_[0].image && !uploads_[1].image) {
        throw InvalidOperationError(fmt::format("The texture \"{}\" has let go of its pictures to be written", name));
    }
    const std::span<const Color32> written = pixels.first(static_cast<std::size_t>(block.width) * block.height);
    // Without pixels in memory, opacity follows from the old answer and the block alone. An opaque
    // 8 x 8 block in a transparent 64 x 64 texture leaves it transparent; one that covers the
    // whole texture makes it opaque.
    const bool opaque = (opaque_ || block == RectInt{0, 0, width_, height_}) &&
                        std::ranges::all_of(written, [](Color32 pixel) { return pixel.a == 255; });
    if (opaque && !opaque_) {
        // Written whole and opaque: the picture multiplied by its alpha is the same, and one image serves both.
        if (uploads_[0].image) {
            // `DeviceImage` uses the first image alone for an opaque texture, so a second one
            // would just be uploaded to in vain.
            uploads_[1] = {};
        } else {
            // The image made for the multiplied picture becomes the plain one. For `Alpha8` it was
            // set up to be sampled as multiplied, so that has to change along with its place.
            std::swap(uploads_[0], uploads_[1]);
            if (format_ == TextureFormat::Alpha8) uploads_[0].image->SampleAlphaAs(Gpu::Image::AlphaOnly::Straight);
        }
    }
    // Set before the loop, which decides by it whether to multiply. If the texture stops being
    // opaque here, a missing multiplied image is made later from the plain one.
    opaque_ = opaque;
    for (std::size_t premultiplied = 0; premultiplied < uploads_.size(); ++premultiplied) {
        const std::unique_ptr<Gpu::Image>& image = uploads_[premultiplied].image;
        if (!image) continue;
        std::vector<Color32> converted;
        if (premultiplied == 1 && !opaque_) {
            converted.assign(written.begin(), written.end());
            for (Color32& pixel : converted) pixel = Draw::Premultiplied(pixel);
        }
        image->Upload(block, converted.empty() ? written.data() : converted.data(), block.width);
        // Mipmaps need the whole picture, and the device is the one place that still has it.
        if (mipmaps_) image->UploadMipmaps(image->Read({0, 0, width_, height_}));
    }
}

// Uploads the stale rectangle from whichever source is present: alpha held elsewhere, pixels held
// elsewhere, or `pixels_`. The image must exist. The stale mark is cleared first, so a second call
// with nothing new returns at once.
void Texture::Refresh(Upload& upload, bool premultiplied) {
    const RectInt stale = std::exchange(upload.stale, {});
    if (Draw::IsEmpty(stale)) return;
    std::vector<Color32> expanded;
    if (!heldAlpha_.empty()) {
        // Its alpha is its picture, multiplied by it or not; mipmaps are filtered from pixels.
        if (!mipmaps_) {
            upload.image->UploadAlpha(stale, heldAlpha_.data() + static_cast<std::size_t>(stale.y) * width_ + stale.x,
                                      width_);
            return;
        }
        expanded = HeldPicture();
    }
    const std::span<const Color32> picture = !expanded.empty() ? std::span<const Color32>(expanded)
                                             : held_.empty()   ? std::span<const Color32>(pixels_)
                                                               : held_;
    const auto at = [&](int x, int y) { return picture.data() + static_cast<std::size_t>(y) * width_ + x; };
    if (premultiplied && mipmaps_ && !opaque_) {
        // Mipmaps are made from the whole picture.
        std::vector<Color32> pixels(picture.begin(), picture.end());
        for (Color32& pixel : pixels) pixel = Draw::Premultiplied(pixel);
        upload.image->Upload(stale, &pixels[static_cast<std::size_t>(stale.y) * width_ + stale.x], width_);
        upload.image->UploadMipmaps(pixels);
    } else if (premultiplied && !opaque_) {
        // A band of rows at a time, so that a large picture is not copied whole.
        constexpr int kBandPixels = 1 << 16;
        // For a stale part 1000 wide and 300 high, a band has 65536 / 1000 = 65 rows, so there are
        // four full bands and a last one of 40 rows.
        const int rows = std::clamp(kBandPixels / stale.width, 1, stale.height);
        std::vector<Color32> band(static_cast<std::size_t>(stale.width) * rows);
        for (int y = stale.y; y < stale.YMax(); y += rows) {
            const int height = std::min(rows, stale.YMax() - y);
            for (int row = 0; row < height; ++row) {
                std::transform(at(stale.x, y + row), at(stale.x, y + row) + stale.width,
                               band.begin() + static_cast<std::ptrdiff_t>(row) * stale.width,
                               [](Color32 pixel) { return Draw::Premultiplied(pixel); });
            }
            upload.image->Upload({stale.x, y, stale.width, height}, band.data(), stale.width);
        }
    } else {
        // The source is the whole picture, so the pointer starts at the corner of the stale part
        // and the stride is the full width. An opaque picture comes this way for either image.
        upload.image->Upload(stale, at(stale.x, stale.y), width_);
        upload.image->UploadMipmaps(picture);
    }
}

// Needs an image to exist already, or the picture would be lost with the pixels. The steps keep
// their order: make what was put off, upload, then free. An image that is missing now is later
// derived from the other.
void Texture::HandOver() {
    MakeHeldPixels();
    for (std::size_t premultiplied = 0; premultiplied < uploads_.size(); ++premultiplied) {
        if (uploads_[premultiplied].image) Refresh(uploads_[premultiplied], premultiplied == 1);
    }
    std::vector<Color32>().swap(pixels_);
    LetHeldPixelsGo();
}

Gpu::Image& Texture::DeviceImage(bool premultiplied) {
    // An opaque picture is the same multiplied by its alpha, so one image serves both.
    const bool own = premultiplied && !opaque_;
    // `own` doubles as the index: 0 is the plain image, 1 the one multiplied by alpha.
    Upload& upload = uploads_[own];
    const bool isNew = !upload.image;
    if (isNew) {
        // A texture of alpha alone keeps a byte a pixel on the device too.
        const Gpu::Image::AlphaOnly alphaOnly = format_ != TextureFormat::Alpha8 ? Gpu::Image::AlphaOnly::No
                                                : own                            ? Gpu::Image::AlphaOnly::Premultiplied
                                                                                 : Gpu::Image::AlphaOnly::Straight;
        upload = {std::make_unique<Gpu::Image>(width_, height_, true, mipmaps_, alphaOnly), {0, 0, width_, height_}};
    }
    // A readable texture uploads what is stale and keeps its pixels. One that is not readable but
    // still has a source uploads to both images where they exist, and then lets the source go.
    if (readable_) {
        Refresh(upload, own);
    } else if (!pixels_.empty() || !held_.empty() || !heldAlpha_.empty() || make_) {
        HandOver();
    } else if (isNew) {
        // The pixels are gone, so the picture comes from the other image, which holds all of them; a texture that let
        // go of both is blank.
        const std::unique_ptr<Gpu::Image>& other = uploads_[!own].image;
        std::vector<Color32> pixels = other ? other->Read({0, 0, width_, height_})
                                            : std::vector<Color32>(static_cast<std::size_t>(width_) * height_,
                                                                   Color32(opaque_ ? Color::Black() : Color::Clear()));
        // The other image is of the opposite kind, so its pixels are multiplied or divided to
        // suit. The blank colours, opaque black and clear, come out the same either way.
        for (Color32& pixel : pixels) pixel = own ? Draw::Premultiplied(pixel) : Draw::Straight(pixel);
        upload.image->Upload(std::exchange(upload.stale, {}), pixels.data(), width_);
        upload.image->UploadMipmaps(pixels);
    }
    return *upload.image;
}

std::optional<Color32> Texture::SolePixel() const {
    // `pixels_` is empty for a picture held elsewhere or gone to the device, so such a texture
    // gives none even at 1 x 1.
    if (width_ != 1 || height_ != 1 || !Draw::IsEmpty(written_) || pixels_.empty()) return std::nullopt;
    return Draw::Premultiplied(pixels_[0]);
}

RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format)
    : Texture(width, height, StoredFormat(format), OnDevice{}) {
    wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, RenderTextureFormat format) {
    constexpr std::size_t kMostPooled = 4;
    for (const std::shared_ptr<RenderTexture>& pooled : TemporaryTargets()) {
        // Returning a copy raises the count, so the target is not handed out twice while someone
        // holds it. The settings below are put back because the last user may have changed them.
        if (pooled.use_count() == 1 && pooled->Width() == width && pooled->Height() == height &&
            pooled->Format() == StoredFormat(format)) {
            pooled->filterMode = FilterMode::Bilinear;
            pooled->wrapMode = TextureWrapMode::Clamp;
            pooled->multisampled = true;
            return pooled;
        }
    }
    // Drops free targets that did not match. Those in use stay, so the pool can grow beyond four
    // while they are held.
    if (TemporaryTargets().size() >= kMostPooled) Draw::TrimTemporaryTargets();
    return TemporaryTargets().emplace_back(std::make_shared<RenderTexture>(width, height, format));
}

void Draw::TrimTemporaryTargets() {
    std::erase_if(TemporaryTargets(), [](const auto& pooled) { return pooled.use_count() == 1; });
}

std::shared_ptr<Texture> RenderTexture::ReadBack() const {
    auto copy = std::make_shared<Texture>(Width(), Height());
    copy->wrapMode = TextureWrapMode::Clamp;
    if (surface_) copy->SetPixels(surface_->Read({0, 0, Width(), Height()}));
    copy->Apply();
    return copy;
}

void RenderTexture::Release() {
    surface_ = nullptr;
    // Forgetting the cached pixels and the flag together makes the next reading give a blank
    // picture instead of the old one.
    pixels_ = std::vector<Color32>();
    fetched_ = false;
}

// Asks for `DeviceSurface` only when there is no surface yet: that call marks the cached pixels as
// out of date, and merely showing the picture should not force another read from the device.
Gpu::Image& RenderTexture::DeviceImage(bool) { return (surface_ ? *surface_ : DeviceSurface()).Resolved(); }

Gpu::Surface& RenderTexture::DeviceSurface() {
    if (!surface_) surface_ = std::make_unique<Gpu::Surface>(Width(), Height(), !IsOpaque());
    // Whoever asks for the surface may draw into it, so pixels read earlier no longer count.
    // Someone who keeps the reference and draws after a reading must call this again, or
    // `FetchPixels` will go on giving the older pixels.
    fetched_ = false;
    return *surface_;
}

void RenderTexture::EndDrawing() {
    if (surface_) surface_->EndMultisampling();
}

void RenderTexture::FetchPixels() const {
    // Copies from the device once, however many pixels are then read one by one, until
    // `DeviceSurface` or `Release` clears the flag.
    if (std::exchange(fetched_, true)) return;
    if (surface_) {
        pixels_ = surface_->Read({0, 0, Width(), Height()});
    } else {
        // Nothing has been drawn yet, so a blank picture is given without making a surface for it.
        pixels_.assign(static_cast<std::size_t>(Width()) * Height(), IsOpaque() ? Color::Black() : Color::Clear());
    }
}

}  // namespace Engine
