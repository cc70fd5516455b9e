#pragma once

// Stamps a brush grid into a target grid. Along a stroke most of a dab lands where the previous dab already put the
// same opaque colour; a skip map per small displacement tells the stamping loop which brush pixels it may pass over
// and where the next one to paint lies, so that a dab costs about its leading edge.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math/color.h"
#include "toolkit/imaging/pixmap.h"
#include "toolkit/imaging/rasterization/shape_rasterizer.h"

namespace Zelk::ToolKit::LegacyDrawing {

using ImageProcessing::Pixmap;

/// The grid a dab stamps: its pixels or, where every pixel that is not clear shows one colour, as a tinted round
/// brush's do, the alpha of each pixel and that colour, in a quarter of the room. A pixel of such a stamp shows the
/// colour at its alpha, clear ones too: no blend rule reads the colour of a clear brush pixel, so both stamp alike.
class BrushStamp {
public:
    explicit BrushStamp(std::shared_ptr<const Pixmap<Color32>> grid) : grid_(std::move(grid)) {
        if (grid_) size_ = grid_->Size();
    }
    BrushStamp(Pixmap<std::uint8_t> alphas, Color32 colour)
        : size_(alphas.Size()), alphas_(std::move(alphas)), colour_(colour.r, colour.g, colour.b, 255) {}

    int Width() const { return size_.X; }
    int Height() const { return size_.Y; }
    Int2D Size() const { return size_; }
    /// The grid; none for a stamp of one colour.
    const std::shared_ptr<const Pixmap<Color32>>& Grid() const { return grid_; }
    /// Those of a stamp of one colour, row after row; none for a grid.
    const std::uint8_t* Alphas() const { return grid_ ? nullptr : alphas_.Pixels().data(); }
    /// The colour of a stamp of one colour, opaque.
    Color32 Colour() const { return colour_; }
    Color32 Pixel(int index) const {
        if (grid_) return grid_->Pixels()[index];
        Color32 pixel = colour_;
        pixel.a = alphas_.Pixels()[index];
        return pixel;
    }
    /// As `SkipmapCache::OneColour` finds it.
    std::optional<Color32> OneColour() const;
    /// Both the same size and, each of one colour, the same alphas, or both the same grid.
    bool SameAlphas(const BrushStamp& other) const;

private:
    Int2D size_;
    std::shared_ptr<const Pixmap<Color32>> grid_;
    Pixmap<std::uint8_t> alphas_;
    Color32 colour_;
};

/// The skip maps of one brush grid, one for each displacement of up to `radiusX`, `radiusY` between two dabs.
class SkipmapCache {
public:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
    using Map = std::vector<std::uint32_t>;

    /// What one map leaves to paint, row by row of the brush, as runs [first, second) along each row.
    struct Spans {
        int width = 0;
        /// Where each row's runs begin in `runs`, and after the last row, where they end.
        std::vector<int> rows;
        std::vector<std::pair<int, int>> runs;
        bool operator==(const Spans&) const = default;
    };

    SkipmapCache() = default;
    SkipmapCache(const Pixmap<Color32>* pixmap, int rX, int rY) { Update(pixmap, rX, rY); }

    int datasize = 0;
    /// Whether the maps are kept beside their runs. A cache that keeps only the runs, as the brushes do, holds one
    /// map for each displacement that is empty: it stands for its runs (`SpansOf`), which are what is painted.
    bool keepsMaps = true;
    std::vector<Map> skipmaps;
    int radiusX = 0, radiusY = 0;
    int windowW = 1, windowH = 1;
    int windowArea = 1;
    /// Those of each map, in the same order.
    std::vector<Spans> spans;
    /// The colour, opaque, of every pixel of the grid that is not clear, when they all have one.
    std::optional<Color32> oneColour;

    /// The slot of that displacement, or the centre's when it lies beyond the radius.
    int ID(int dx, int dy) const;
    /// None while no maps exist.
    const Map* operator()(int dx, int dy) const;
    /// Rebuilds every map for the grid; a negative radius keeps the current one.
    void Update(const Pixmap<Color32>* pixmap, int rX, int rY);
    void Update(const BrushStamp& stamp, int rX, int rY);
    /// The runs of one of these maps; none for any other.
    const Spans* SpansOf(const Map* map) const;
    /// The colour, opaque, that every pixel of the grid not clear shows; none when they differ or all are clear.
    static std::optional<Color32> OneColour(const Pixmap<Color32>& pixmap);

private:
    /// `pixel` gives the grid's pixel at an index.
    template <class Pixel>
    void Build(int width, int height, Pixel&& pixel, int rX, int rY);
};

/// An operation on (brush pixel index, target pixel index).
using PaintOperation = std::function<void(int brushIndex, int targetIndex)>;
/// An operation on (brush colour, target colour) that gives the new target colour.
using BlendOperation = std::function<Color32(Color32 brush, Color32 target)>;

class PixmapPainter {
public:
    PixmapPainter();

    /// The one rasterizer of the round brushes, so they are made one at a time.
    static ImageProcessing::CircleRasterizer circleRasterizer;

    std::shared_ptr<SkipmapCache> skipmap_cache;
    const SkipmapCache::Map* Skipmap = nullptr;
    std::shared_ptr<const BrushStamp> Brush;
    bool is_stroke = false;
    int prev_x = 0, prev_y = 0;

    /// A white disc of ⌈size⌉ pixels with a soft rim `feather` wide.
    static Pixmap<Color32> CircleBrush(float size, float feather);
    /// The same in `color`, whose own alpha is not used.
    static Pixmap<Color32> CircleBrush(float size, float feather, Color32 color);

    /// Builds the skip maps of a radius of one.
    void SetBrush(std::shared_ptr<const Pixmap<Color32>> brush);
    /// Ends the stroke.
    void SetBrush(std::shared_ptr<const BrushStamp> brush, std::shared_ptr<SkipmapCache> cache);
    void SetSkipmap(int dx, int dy);
    void EndStroke();
    /// Places the next dab at that offset.
    void Move(int x, int y, bool end_stroke);

    void Blend(const Pixmap<Color32>& target, int offsetX, int offsetY, const BlendOperation& operation) const;
    void Paint(const Pixmap<Color32>& target, int offsetX, int offsetY, const PaintOperation& operation) const;

    /// The brush's lower-left pixel lands on target pixel (offsetX, offsetY); with a map only what it leaves to paint.
    template <class TBrush, class TTarget>
    static void Paint(const Pixmap<TBrush>& brush, const Pixmap<TTarget>& target, int offsetX, int offsetY,
                      const PaintOperation& operation, const SkipmapCache::Map* skipmap) {
        if (skipmap) {
            PaintWithSkipmap(brush.Width(), brush.Height(), *skipmap, target.Width(), target.Height(), offsetX, offsetY,
                             operation);
        } else {
            PaintWithoutSkipmap(brush.Width(), brush.Height(), target.Width(), target.Height(), offsetX, offsetY,
                                operation);
        }
    }
    template <class TBrush, class TTarget>
    static void Blend(const Pixmap<TBrush>& brush, const Pixmap<TTarget>& target, int offsetX, int offsetY,
                      const std::function<TTarget(const TBrush&, const TTarget&)>& operation,
                      const SkipmapCache::Map* skipmap) {
        const TBrush* source = brush.Pixels().data();
        TTarget* destination = target.Pixels().data();
        Paint(
            brush, target, offsetX, offsetY,
            [&](int bi, int ti) { destination[ti] = operation(source[bi], destination[ti]); }, skipmap);
    }

    static void PaintWithoutSkipmap(int brushW, int brushH, int dstW, int dstH, int ofsX, int ofsY,
                                    const PaintOperation& operation);
    static void PaintWithSkipmap(int brushW, int brushH, const SkipmapCache::Map& skipmap, int dstW, int dstH, int ofsX,
                                 int ofsY, const PaintOperation& operation);

    /// The same pixels as the skip map that the runs were made from, each row read straight from them.
    template <class Operation>
    static void PaintSpans(int brushW, int brushH, const SkipmapCache::Spans& spans, int dstW, int dstH, int ofsX,
                           int ofsY, Operation&& operation) {
        const int x0 = std::max(0, ofsX);
        const int x1 = std::min(dstW, ofsX + brushW);
        const int y0 = std::max(0, ofsY);
        const int y1 = std::min(std::min(dstH, ofsY + brushH), ofsY + static_cast<int>(spans.rows.size()) - 1);
        if (x0 >= x1) return;
        const std::pair<int, int>* runs = spans.runs.data();
        for (int y = y0; y < y1; ++y) {
            const int row = y - ofsY;
            const int brushStart = row * brushW - ofsX;
            const int targetStart = y * dstW;
            const int last = spans.rows[static_cast<std::size_t>(row) + 1];
            for (int k = spans.rows[static_cast<std::size_t>(row)]; k < last; ++k) {
                const int begin = std::max(runs[k].first + ofsX, x0);
                const int end = std::min(runs[k].second + ofsX, x1);
                for (int x = begin; x < end; ++x) operation(brushStart + x, targetStart + x);
            }
        }
    }

    /// The stamping loops themselves, for an operation whose type the compiler sees, so that it runs inline for each
    /// pixel: a dab of a large brush visits a few hundred thousand of them.
    template <class Operation>
    static void PaintEach(int brushW, int brushH, const SkipmapCache::Map* skipmap, int dstW, int dstH, int ofsX,
                          int ofsY, Operation&& operation) {
        const int x0 = std::max(0, ofsX);
        const int x1 = std::min(dstW, ofsX + brushW);
        const int y0 = std::max(0, ofsY);
        const int y1 = std::min(dstH, ofsY + brushH);
        if (!skipmap) {
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) operation((y - ofsY) * brushW + (x - ofsX), y * dstW + x);
            }
            return;
        }
        if (x0 >= x1) return;
        const std::uint32_t* entries = skipmap->data();
        const std::size_t count = skipmap->size();
        for (int y = y0; y < y1; ++y) {
            int x = x0;
            while (x < x1) {
                const int bi = (y - ofsY) * brushW + (x - ofsX);
                if (bi < 0 || static_cast<std::size_t>(bi) >= count) return;
                const std::uint32_t e = entries[bi];
                if (e == SkipmapCache::kEnd) return;
                if (e == 0) {
                    operation(bi, y * dstW + x);
                    ++x;
                    continue;
                }
                if (e == 1) {
                    ++x;
                    continue;
                }
                const int dy = static_cast<int>(e >> 16);
                const int dx = static_cast<std::int16_t>(e & 0xFFFFu);
                if (dy > 0) {
                    y += dy;
                    if (y >= y1) return;
                }
                const int next = x + dx;
                if (next >= x1) break;
                x = std::max(next, x0);
            }
        }
    }
};

}  // namespace Zelk::ToolKit::LegacyDrawing
