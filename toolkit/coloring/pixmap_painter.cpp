/*
 * Turns a brush grid into skip maps and runs, then walks those to stamp dabs into a target grid.
 * SetBrush installs a stamp with its cache, Move compares the new offset with the last one and
 * picks the map for that displacement, and Paint or Blend visits the pixels the map leaves.
 * Skipmap points into the cache that skipmap_cache holds, so it has to be chosen anew whenever the
 * cache is replaced. Move comes before the Paint of the same dab, since Paint uses whichever map
 * is current.
 */
#include "toolkit/coloring/pixmap_painter.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Zelk::ToolKit::LegacyDrawing {

ImageProcessing::CircleRasterizer PixmapPainter::circleRasterizer;

// Alpha is left out of the comparison, so a soft rim does not break the match: (255,0,0,40) beside
// (255,0,0,255) still gives opaque red. The scan stops at the first pixel of a second colour.
std::optional<Color32> SkipmapCache::OneColour(const Pixmap<Color32>& pixmap) {
    std::optional<Color32> colour;
    for (const Color32 pixel : pixmap.Pixels()) {
        if (pixel.a == 0) continue;
        const Color32 opaque(pixel.r, pixel.g, pixel.b, 255);
        if (!colour) {
            colour = opaque;
        } else if (opaque != *colour) {
            return std::nullopt;
        }
    }
    return colour;
}

std::optional<Color32> BrushStamp::OneColour() const {
    if (grid_) return SkipmapCache::OneColour(*grid_);
    const std::span<const std::uint8_t> alphas(Alphas(), static_cast<std::size_t>(alphas_.Count()));
    // With no visible pixel there is no colour to report, just as for a fully clear grid.
    if (std::ranges::all_of(alphas, [](std::uint8_t alpha) { return alpha == 0; })) return std::nullopt;
    return colour_;
}

bool BrushStamp::SameAlphas(const BrushStamp& other) const {
    if (size_ != other.size_) return false;
    // Grids are compared by pointer, so two separate grids with equal pixels count as different.
    // When one stamp has a grid and the other has alphas, one pointer is null and the answer is
    // false.
    if (grid_ || other.grid_) return grid_ == other.grid_;
    return std::ranges::equal(alphas_.Pixels().Span(), other.alphas_.Pixels().Span());
}

int SkipmapCache::ID(int dx, int dy) const {
    // Past the radius no map describes the overlap with the previous dab, so the centre's map,
    // which leaves out clear pixels alone, paints the whole brush. With a radius of 1, a step of
    // (2,0) gives slot 1 + 3 * 1 = 4.
    if (std::abs(dx) > radiusX || std::abs(dy) > radiusY) return radiusX + windowW * radiusY;
    return (dx + radiusX) + windowW * (dy + radiusY);
}

const SkipmapCache::Map* SkipmapCache::operator()(int dx, int dy) const {
    if (skipmaps.empty()) return nullptr;
    return &skipmaps[static_cast<std::size_t>(ID(dx, dy))];
}

void SkipmapCache::Update(const Pixmap<Color32>* pixmap, int rX, int rY) {
    // A null grid leaves the maps, the runs and oneColour as they were.
    if (!pixmap) return;
    oneColour = OneColour(*pixmap);
    const Color32* pixels = pixmap->Pixels().data();
    Build(pixmap->Width(), pixmap->Height(), [pixels](int index) { return pixels[index]; }, rX, rY);
}

void SkipmapCache::Update(const BrushStamp& stamp, int rX, int rY) {
    oneColour = stamp.OneColour();
    if (const auto& grid = stamp.Grid()) {
        const Color32* pixels = grid->Pixels().data();
        Build(stamp.Width(), stamp.Height(), [pixels](int index) { return pixels[index]; }, rX, rY);
        return;
    }
    const std::uint8_t* alphas = stamp.Alphas();
    const Color32 colour = stamp.Colour();
    Build(
        stamp.Width(), stamp.Height(),
        [alphas, colour](int index) { return Color32(colour.r, colour.g, colour.b, alphas[index]); }, rX, rY);
}

// Makes one map and its runs for each slot of the window. Storage is resized only when the pixel
// count or a radius changes, while the contents are rewritten on every call: an 8x4 grid followed
// by a 4x8 one has 32 pixels both times and reuses the same storage.
template <class Pixel>
void SkipmapCache::Build(int width, int height, Pixel&& pixel, int rX, int rY) {
    const int count = width * height;
    if (count != datasize || skipmaps.empty() || (rX >= 0 && rX != radiusX) || (rY >= 0 && rY != radiusY)) {
        if (rX >= 0) radiusX = rX;
        if (rY >= 0) radiusY = rY;
        windowW = 2 * radiusX + 1;
        windowH = 2 * radiusY + 1;
        windowArea = windowW * windowH;
        datasize = count;
        if (skipmaps.size() < static_cast<std::size_t>(windowArea))
            skipmaps.resize(static_cast<std::size_t>(windowArea));
        for (Map& map : skipmaps) {
            if (keepsMaps && map.size() < static_cast<std::size_t>(datasize))
                map.assign(static_cast<std::size_t>(datasize), 0);
        }
    }
    // A cache that keeps only the runs makes each map in turn in one scratch map: nine maps of a large brush take
    // several megabytes, their runs a few kilobytes.
    Map scratch;
    if (!keepsMaps) {
        // Swapping with an empty map gives the memory back, which clear() need not do. The emptied
        // maps remain as elements, so their addresses can still stand for their runs in SpansOf.
        for (Map& map : skipmaps) Map().swap(map);
        scratch.assign(static_cast<std::size_t>(datasize), 0);
    }
    const int centre = radiusX + windowW * radiusY;
    spans.assign(static_cast<std::size_t>(windowArea), Spans());
    for (int slot = 0; slot < windowArea; ++slot) {
        // Undoes the numbering of ID. With a radius of 1, slot 5 gives k = 5 % 3 - 1 = 1 and j = 5
        // / 3 - 1 = 0, a dab one pixel to the right of the last.
        const int k = slot % windowW - radiusX;
        const int j = slot / windowW - radiusY;
        std::uint32_t* entries = keepsMaps ? skipmaps[static_cast<std::size_t>(slot)].data() : scratch.data();
        // The map, from the last pixel back to the first: a pixel to skip notes where the next one to paint lies, or
        // that none is left.
        std::int64_t found = -1;
        for (int y = height - 1; y >= 0; --y) {
            const int row = y * width;
            const int ny = y + j;
            const bool neighbours = ny >= 0 && ny < height;
            std::uint32_t* out = entries + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = width - 1; x >= 0; --x) {
                const Color32 e = pixel(row + x);
                const int nx = x + k;
                // After a move by (k, j), brush pixel (x, y) lands where the previous dab put its
                // pixel (x + k, y + j). Outside the brush the previous dab left nothing, which
                // counts as clear.
                const Color32 n = neighbours && nx >= 0 && nx < width ? pixel(ny * width + nx) : Color32(0, 0, 0, 0);
                // The earlier pixel must be fully opaque and of the same colour, because a partly
                // covered one may still change under another dab. The centre slot has no neighbour
                // test: it serves the first dab of a stroke, and comparing each pixel with itself
                // would drop the opaque ones.
                const bool skip =
                    slot == centre ? e.a == 0 : e.a == 0 || (n.a == 255 && n.r == e.r && n.g == e.g && n.b == e.b);
                if (!skip) {
                    out[x] = 0;
                    found = static_cast<std::int64_t>(x) | (static_cast<std::int64_t>(y) << 16);
                } else if (found < 0) {
                    // PaintEach ends the whole dab on this value, not just the row.
                    out[x] = kEnd;
                } else {
                    const int lx = static_cast<int>(found & 0xFFFF);
                    const int ly = static_cast<int>(found >> 16);
                    // The rows to go down fill the high half and the signed column step the low
                    // half. From (5,2) to a next pixel at (3,4) the entry is 0x0002FFFE, read back
                    // as dy = 2 and dx = -2. The column step must fit 16 signed bits, which limits
                    // the brush width to 32768. The target lies later in scan order, so the entry
                    // cannot be 0, the mark for a pixel to paint.
                    out[x] =
                        (static_cast<std::uint32_t>(ly - y) << 16) | (static_cast<std::uint32_t>(lx - x) & 0xFFFFu);
                }
            }
        }
        // The pixels to paint, as runs along the rows: what the stamping reads, rather than hopping through a map.
        Spans& made = spans[static_cast<std::size_t>(slot)];
        made.width = width;
        made.rows.reserve(static_cast<std::size_t>(height) + 1);
        for (int y = 0; y < height; ++y) {
            made.rows.push_back(static_cast<int>(made.runs.size()));
            const std::uint32_t* row = entries + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = 0; x < width;) {
                // Any jump or kEnd closes a run. A row of 0, 0, jump, 0 gives the runs [0,2) and
                // [3,4).
                if (row[x] != 0) {
                    ++x;
                    continue;
                }
                const int begin = x;
                while (x < width && row[x] == 0) ++x;
                made.runs.emplace_back(begin, x);
            }
        }
        made.rows.push_back(static_cast<int>(made.runs.size()));
        made.runs.shrink_to_fit();
    }
}

const SkipmapCache::Spans* SkipmapCache::SpansOf(const Map* map) const {
    // Maps are recognised by address, so a copy of one finds nothing. The skipmaps list grows but
    // does not shrink, and after a smaller radius the sizes differ: Paint then falls back to the
    // map itself or to the whole brush.
    if (!map || spans.size() != skipmaps.size()) return nullptr;
    for (std::size_t slot = 0; slot < skipmaps.size(); ++slot) {
        if (&skipmaps[slot] == map) return &spans[slot];
    }
    return nullptr;
}

PixmapPainter::PixmapPainter() : skipmap_cache(std::make_shared<SkipmapCache>()) {}

Pixmap<Color32> PixmapPainter::CircleBrush(float size, float feather) {
    return CircleBrush(size, feather, Color32(255, 255, 255, 255));
}

Pixmap<Color32> PixmapPainter::CircleBrush(float size, float feather, Color32 color) {
    // The grid has at least one pixel, and the circle is sized from the rounded-up side. Size 5.2
    // with feather 1 gives n = 6, middle 2.5 and radius (6 - 1) / 2 = 2.5.
    const int n = std::max(1, static_cast<int>(std::ceil(size)));
    Pixmap<Color32> grid(n, n, Color32(0, 0, 0, 0));
    ImageProcessing::CircleRasterizer& rasterizer = circleRasterizer;
    rasterizer.SetViewport(grid.Rect());
    const float middle = static_cast<float>(n - 1) / 2;
    rasterizer.Set(Vector2(middle, middle), (static_cast<float>(n) - feather) / 2);
    rasterizer.ScanAntialiased(
        [&](int x, int y, float coverage) {
            if (!grid.Inside(x, y)) return;
            // Coverage is rounded down, so 0.5 becomes alpha 127.
            grid(x, y) = Color32(color.r, color.g, color.b,
                                 static_cast<std::uint8_t>(std::clamp(std::floor(coverage * 255), 0.f, 255.f)));
        },
        feather);
    return grid;
}

void PixmapPainter::SetBrush(std::shared_ptr<const Pixmap<Color32>> brush) {
    if (!brush) {
        SetBrush(nullptr, nullptr);
        return;
    }
    // The cache reads the pixels here, before the next line moves the grid into the stamp.
    auto cache = std::make_shared<SkipmapCache>(brush.get(), 1, 1);
    SetBrush(std::make_shared<const BrushStamp>(std::move(brush)), std::move(cache));
}

void PixmapPainter::SetBrush(std::shared_ptr<const BrushStamp> brush, std::shared_ptr<SkipmapCache> cache) {
    Brush = std::move(brush);
    skipmap_cache = std::move(cache);
    is_stroke = false;
    // The old Skipmap may point into a cache that has just been freed. A null cache sets it to
    // null, and Paint then goes over the whole brush.
    SetSkipmap(0, 0);
}

void PixmapPainter::SetSkipmap(int dx, int dy) { Skipmap = skipmap_cache ? (*skipmap_cache)(dx, dy) : nullptr; }

void PixmapPainter::EndStroke() {
    is_stroke = false;
    SetSkipmap(0, 0);
}

// The first dab of a stroke keeps the centre map that EndStroke or SetBrush chose. Later ones take
// the map of their step from the previous offset, so each offset has to be painted before the next
// Move, or pixels counted as covered are missing.
void PixmapPainter::Move(int x, int y, bool end_stroke) {
    if (end_stroke) EndStroke();
    if (is_stroke) {
        if (x == prev_x && y == prev_y) return;
        SetSkipmap(x - prev_x, y - prev_y);
    } else {
        is_stroke = true;
    }
    prev_x = x;
    prev_y = y;
}

void PixmapPainter::Blend(const Pixmap<Color32>& target, int offsetX, int offsetY,
                          const BlendOperation& operation) const {
    if (!Brush) return;
    const BrushStamp& source = *Brush;
    Color32* destination = target.Pixels().data();
    Paint(target, offsetX, offsetY,
          [&](int bi, int ti) { destination[ti] = operation(source.Pixel(bi), destination[ti]); });
}

void PixmapPainter::Paint(const Pixmap<Color32>& target, int offsetX, int offsetY,
                          const PaintOperation& operation) const {
    if (!Brush) return;
    // The runs are used only if their width and row count fit the current brush, since cache and
    // stamp are set separately and indices from another shape would read the wrong pixels.
    if (const SkipmapCache::Spans* spans = skipmap_cache ? skipmap_cache->SpansOf(Skipmap) : nullptr;
        spans && spans->width == Brush->Width() &&
        spans->rows.size() == static_cast<std::size_t>(Brush->Height()) + 1) {
        PaintSpans(Brush->Width(), Brush->Height(), *spans, target.Width(), target.Height(), offsetX, offsetY,
                   operation);
        return;
    }
    // A cache that keeps just the runs has empty maps. Without usable runs such a brush is stamped
    // whole, and the operation then sees its clear pixels too.
    if (Skipmap && !Skipmap->empty()) {
        PaintWithSkipmap(Brush->Width(), Brush->Height(), *Skipmap, target.Width(), target.Height(), offsetX, offsetY,
                         operation);
    } else {
        PaintWithoutSkipmap(Brush->Width(), Brush->Height(), target.Width(), target.Height(), offsetX, offsetY,
                            operation);
    }
}

void PixmapPainter::PaintWithoutSkipmap(int brushW, int brushH, int dstW, int dstH, int ofsX, int ofsY,
                                        const PaintOperation& operation) {
    PaintEach(brushW, brushH, nullptr, dstW, dstH, ofsX, ofsY, operation);
}

void PixmapPainter::PaintWithSkipmap(int brushW, int brushH, const SkipmapCache::Map& skipmap, int dstW, int dstH,
                                     int ofsX, int ofsY, const PaintOperation& operation) {
    PaintEach(brushW, brushH, &skipmap, dstW, dstH, ofsX, ofsY, operation);
}

}  // namespace Zelk::ToolKit::LegacyDrawing
