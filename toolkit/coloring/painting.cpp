/*
 * Turns two kinds of in-memory painting, a flattened picture with its tile list or a set of canvas
 * tiles, into packed binary records and back. The append templates hold each layout once and work
 * on a byte vector or a string, so both outputs carry the same bytes. Reading goes through a
 * cursor that checks the remaining length, and the first failed check ends it with no result.
 * Values are copied in the machine's own byte order with no padding, so the order and width of the
 * fields in the append functions must match the reading functions exactly.
 */
#include "toolkit/coloring/painting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/imaging/quantization.h"
#include "toolkit/imaging/resampling.h"

namespace Zelk::ToolKit::Coloring {
namespace {

constexpr std::int32_t kTagHalfDepth = 0x4444;
constexpr std::int32_t kTagFullDepth = 0x8888;
// A canvas steps by its tile size less one, so a tile must be two pixels or more.
constexpr int kSmallestTile = 2;
// Both readers refuse a larger tile size. At this limit one tile's pixels at full depth take 1024
// * 1024 * 4 = 4,194,304 bytes.
constexpr int kLargestTile = 1024;

// Appends to a byte vector or to the text that a save in the background takes.
template <class T, class Out>
void Put(Out& bytes, T value) {
    // The old length is kept as an offset, not a pointer, because the resize may move the buffer.
    const auto at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

/// Room for `count` bytes more at the end, to be written through the span.
template <class Out>
std::span<std::uint8_t> Grow(Out& bytes, std::size_t count) {
    // The span points into the output's own buffer, so it is good only until the output next
    // grows.
    const auto at = bytes.size();
    bytes.resize(at + count);
    return {reinterpret_cast<std::uint8_t*>(bytes.data()) + at, count};
}

// A cursor over the input. `at` must never pass the end: the checks subtract it from the size, and
// an unsigned result would wrap to a huge number. Code that moves `at` by hand has to check the
// length first.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    template <class T>
    bool Get(T& value) {
        // A failed read leaves both `value` and `at` as they were.
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

}  // namespace

namespace {

/// A picture record's size: the picture of `scale` and its pixels at full or half depth.
Int2D RecordSize(const Pixmap<Color32>& pixmap, float scale) {
    // Any scale outside the open range 0 to 1 keeps the full size. Rounding up keeps at least one
    // pixel of a side that had any: a width of 5 at 0.5 gives 3, and a width of 1 at 0.1 still
    // gives 1.
    if (scale < 1 && scale > 0) {
        return Int2D(static_cast<int>(std::ceil(static_cast<float>(pixmap.Width()) * scale)),
                     static_cast<int>(std::ceil(static_cast<float>(pixmap.Height()) * scale)));
    }
    return pixmap.Size();
}

// The 8 bytes are two 16-bit sides and the 32-bit tag. A 10 by 10 picture takes 8 + 200 = 208
// bytes at half depth and 408 at full depth.
std::size_t RecordBytes(Int2D size, bool halfDepth) {
    return 8 + static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y) * (halfDepth ? 2 : 4);
}

// The pixels are packed straight into the output, which is sized once, so that a large picture is held only there
// besides the caller's pixmap.
template <class Out>
void AppendPixmap(Out& bytes, const Pixmap<Color32>& pixmap, float scale, bool halfDepth, bool dither) {
    namespace Texture = ImageProcessing::PixmapTextureExtensions;
    // Points at the caller's pixmap or at `smaller`, which is declared out here so that it
    // outlives the block that fills it.
    const Pixmap<Color32>* picture = &pixmap;
    Pixmap<Color32> smaller;
    const Int2D size = RecordSize(pixmap, scale);
    if (size != pixmap.Size()) {
        smaller = ImageProcessing::PixmapResampling::Resampled(pixmap, size.X, size.Y);
        picture = &smaller;
    }
    bytes.reserve(bytes.size() + RecordBytes(picture->Size(), halfDepth));
    Put<std::int16_t>(bytes, static_cast<std::int16_t>(picture->Width()));
    Put<std::int16_t>(bytes, static_cast<std::int16_t>(picture->Height()));
    if (halfDepth) {
        // The caller's pixmap is never altered.
        Pixmap<Color32> packed = picture->Copy();
        // Dithering has to come before the packing, while the pixels still hold the channel bits
        // that the packing drops.
        if (dither) ImageProcessing::PixmapQuantization::DitherFloydSteinberg(packed, TextureFormat::RGBA4444);
        Put<std::int32_t>(bytes, kTagHalfDepth);
        Texture::ToBytes(packed, Grow(bytes, static_cast<std::size_t>(packed.Count()) * 2), TextureFormat::RGBA4444);
    } else {
        Put<std::int32_t>(bytes, kTagFullDepth);
        Texture::ToBytes(*picture, Grow(bytes, static_cast<std::size_t>(picture->Count()) * 4), TextureFormat::RGBA32);
    }
}

/// A painting file's bytes around its picture record, which `picture` appends: the tile size and the tiles before it,
/// the count and the average colour after it.
template <class Out, class Picture>
void AppendPainting(Out& bytes, const PaintingFile& file, Int2D pictureSize, bool halfDepth, Picture&& picture) {
    // The first 8 bytes are the tile size and tile count, the last 8 the contour count and average
    // colour. Three tiles and a 10 by 10 picture at full depth give 8 + 12 + 408 + 8 = 436.
    // `pictureSize` only serves this reservation; `picture` writes the record's own header.
    bytes.reserve(bytes.size() + 8 + 4 * file.nonemptyTiles.size() + RecordBytes(pictureSize, halfDepth) + 8);
    Put<std::int32_t>(bytes, file.tileSize);
    Put<std::int32_t>(bytes, static_cast<std::int32_t>(file.nonemptyTiles.size()));
    for (const auto& [x, y] : file.nonemptyTiles) {
        Put<std::int16_t>(bytes, x);
        Put<std::int16_t>(bytes, y);
    }
    picture();
    Put<std::int32_t>(bytes, file.contourCount);
    const Color32 c = file.averageColor;
    // Red goes in the lowest byte and alpha in the highest: (1, 2, 3, 4) becomes 0x04030201.
    // `ReadPainting` takes the channels out by the same shifts.
    Put<std::uint32_t>(bytes, std::uint32_t{c.r} | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16) |
                                  (std::uint32_t{c.a} << 24));
}

template <class Out>
void AppendPainting(Out& bytes, const PaintingFile& file, float scale, bool halfDepth, bool dither) {
    // `AppendPixmap` works out the size with the same `RecordSize`, so the room reserved matches
    // what it writes.
    AppendPainting(bytes, file, RecordSize(file.picture, scale), halfDepth,
                   [&] { AppendPixmap(bytes, file.picture, scale, halfDepth, dither); });
}

template <class Out>
void AppendTiles(Out& bytes, const TilesFile& file) {
    // Six floats, then the tile size and tile count: 32 bytes. Each tile adds 4 bytes of position
    // and its record, so two tiles of 4 by 4 pixels make 32 + 2 * (4 + 8 + 64) = 184.
    std::size_t length = 6 * 4 + 8;
    for (const TilesFile::Tile& tile : file.tiles) length += 4 + RecordBytes(tile.pixels.Size(), false);
    bytes.reserve(bytes.size() + length);
    for (const Vector3& v : {file.position, file.scale}) {
        Put<float>(bytes, v.x);
        Put<float>(bytes, v.y);
        Put<float>(bytes, v.z);
    }
    Put<std::int32_t>(bytes, file.tileSize);
    Put<std::int32_t>(bytes, static_cast<std::int32_t>(file.tiles.size()));
    for (const TilesFile::Tile& tile : file.tiles) {
        Put<std::int16_t>(bytes, tile.x);
        Put<std::int16_t>(bytes, tile.y);
        // Tiles must stay at full size and depth, since `ReadTiles` expects four bytes a pixel and
        // sides equal to the canvas's tile size.
        AppendPixmap(bytes, tile.pixels, 1, false, false);
    }
}

}  // namespace

void WritePixmap(std::vector<std::uint8_t>& bytes, const Pixmap<Color32>& pixmap, float scale, bool halfDepth,
                 bool dither) {
    AppendPixmap(bytes, pixmap, scale, halfDepth, dither);
}

std::vector<std::uint8_t> WritePainting(const PaintingFile& file, float scale, bool halfDepth, bool dither) {
    std::vector<std::uint8_t> bytes;
    AppendPainting(bytes, file, scale, halfDepth, dither);
    return bytes;
}

// The string holds binary data and may contain zero bytes, so its length must come from `size()`
// and not from a terminator.
std::string WritePaintingText(const PaintingFile& file, float scale, bool halfDepth, bool dither) {
    std::string bytes;
    AppendPainting(bytes, file, scale, halfDepth, dither);
    return bytes;
}

std::string WritePaintingText(const PaintingFile& file, Int2D size,
                              const std::function<void(std::span<Color32>)>& lay) {
    std::string bytes;
    // Writes by hand the record header that `AppendPixmap` would write, so that no pixmap is
    // needed. The two must stay alike for `ReadPainting` to accept both.
    AppendPainting(bytes, file, size, false, [&] {
        Put<std::int16_t>(bytes, static_cast<std::int16_t>(size.X));
        Put<std::int16_t>(bytes, static_cast<std::int16_t>(size.Y));
        Put<std::int32_t>(bytes, kTagFullDepth);
        const std::size_t count = static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y);
        // `lay` gets room for exactly `count` pixels and may use it only during the call, as the
        // output grows again afterwards. The room starts as zero bytes, so a pixel it skips stays
        // zero in every channel.
        lay({reinterpret_cast<Color32*>(Grow(bytes, count * 4).data()), count});
    });
    return bytes;
}

std::optional<std::size_t> PicturePixelsAt(const PaintingFile& file, float scale, bool halfDepth) {
    // Sizes are compared, not the scale, because rounding up can give the full size back: 10 by 10
    // at 0.95 is still 10 by 10, and its pixels are stored unchanged.
    if (halfDepth || RecordSize(file.picture, scale) != file.picture.Size()) return std::nullopt;
    // The tile size and count, the tiles, then the picture's size and tag.
    return 8 + 4 * file.nonemptyTiles.size() + 8;
}

std::optional<PaintingFile> ReadPainting(std::span<const std::uint8_t> bytes) {
    namespace Texture = ImageProcessing::PixmapTextureExtensions;
    Reader in{bytes};
    PaintingFile file;
    std::int32_t count = 0;
    if (!in.Get(file.tileSize) || !in.Get(count)) return std::nullopt;
    // A tile size that no canvas can use, or more tiles than the file could hold, mark a damaged file.
    if (file.tileSize < kSmallestTile || file.tileSize > kLargestTile || count < 0 ||
        static_cast<std::size_t>(count) > (bytes.size() - in.at) / 4) {
        return std::nullopt;
    }
    // The count was checked against the bytes left, at 4 a tile, so a damaged count cannot ask for
    // more memory than the input accounts for.
    file.nonemptyTiles.resize(static_cast<std::size_t>(count));
    for (auto& [x, y] : file.nonemptyTiles) {
        if (!in.Get(x) || !in.Get(y)) return std::nullopt;
    }
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int32_t tag = 0;
    if (!in.Get(width) || !in.Get(height) || !in.Get(tag) || width <= 0 || height <= 0) return std::nullopt;
    // Any tag but the half-depth one is read as full depth.
    const bool half = tag == kTagHalfDepth;
    // The width is widened before multiplying, as the product can pass the range of an int: 32767
    // * 32767 * 4 is 4,294,705,156.
    const std::size_t length = static_cast<std::size_t>(width) * height * (half ? 2 : 4);
    // The 8 are the count and average colour after the pixels. Checking before the pixmap is made
    // means a short file costs no large allocation.
    if (bytes.size() - in.at < length + 8) return std::nullopt;
    file.picture = Pixmap<Color32>(width, height);
    Texture::FromBytes(file.picture, bytes.subspan(in.at, length),
                       half ? TextureFormat::RGBA4444 : TextureFormat::RGBA32);
    // The pixels were read through a subspan, which does not move the cursor.
    in.at += length;
    std::uint32_t average = 0;
    if (!in.Get(file.contourCount) || !in.Get(average) || file.contourCount < 0) return std::nullopt;
    file.averageColor = Color32(static_cast<std::uint8_t>(average), static_cast<std::uint8_t>(average >> 8),
                                static_cast<std::uint8_t>(average >> 16), static_cast<std::uint8_t>(average >> 24));
    return file;
}

}  // namespace Zelk::ToolKit::Coloring

namespace Zelk::ToolKit::Coloring {

std::vector<std::uint8_t> WriteTiles(const TilesFile& file) {
    std::vector<std::uint8_t> bytes;
    AppendTiles(bytes, file);
    return bytes;
}

std::string WriteTilesText(const TilesFile& file) {
    std::string bytes;
    AppendTiles(bytes, file);
    return bytes;
}

std::optional<TilesFile> ReadTiles(std::span<const std::uint8_t> bytes) {
    namespace Texture = ImageProcessing::PixmapTextureExtensions;
    Reader in{bytes};
    TilesFile file;
    float v[6] = {};
    for (float& each : v) {
        // A NaN or an infinity in the position or scale rejects the whole file.
        if (!in.Get(each) || !std::isfinite(each)) return std::nullopt;
    }
    file.position = Vector3(v[0], v[1], v[2]);
    file.scale = Vector3(v[3], v[4], v[5]);
    std::int32_t count = 0;
    if (!in.Get(file.tileSize) || !in.Get(count)) return std::nullopt;
    // A tile takes at least 12 bytes: 2 each for x, y, width and height, and 4 for the tag. With
    // 100 bytes left, a count above 8 is refused.
    if (file.tileSize < kSmallestTile || file.tileSize > kLargestTile || count < 0 ||
        static_cast<std::size_t>(count) > (bytes.size() - in.at) / 12) {
        return std::nullopt;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        TilesFile::Tile tile;
        std::int16_t width = 0;
        std::int16_t height = 0;
        std::int32_t tag = 0;
        if (!in.Get(tile.x) || !in.Get(tile.y) || !in.Get(width) || !in.Get(height) || !in.Get(tag))
            return std::nullopt;
        // Every tile of a canvas has the canvas's size.
        if (width != file.tileSize || height != file.tileSize) return std::nullopt;
        const std::size_t length = static_cast<std::size_t>(width) * height * 4;
        // Checked for each tile, because the test on the count covered only the tile headers and
        // not their pixels.
        if (bytes.size() - in.at < length) return std::nullopt;
        tile.pixels = Pixmap<Color32>(width, height);
        Texture::FromBytes(tile.pixels, bytes.subspan(in.at, length), TextureFormat::RGBA32);
        in.at += length;
        file.tiles.push_back(std::move(tile));
    }
    return file;
}

}  // namespace Zelk::ToolKit::Coloring
