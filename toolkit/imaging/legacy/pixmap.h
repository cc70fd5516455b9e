#pragma once

// The older generation of the pixmap: a width by height grid of any element type with public fields.

#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math/color.h"
#include "toolkit/imaging/box_blur.h"
#include "toolkit/imaging/circle_coverage.h"
#include "toolkit/imaging/distance_transforms.h"
#include "toolkit/imaging/grid_operations.h"
#include "toolkit/imaging/legacy/accumulators.h"
#include "toolkit/imaging/legacy/flood_scanner.h"
#include "toolkit/imaging/legacy/int_rect.h"
#include "toolkit/imaging/legacy/magic_kernel.h"
#include "toolkit/imaging/legacy/tri_rasterizer.h"
#include "toolkit/imaging/pixel_array.h"
#include "toolkit/imaging/pixmap.h"
#include "toolkit/imaging/resample_loop.h"
#include "toolkit/imaging/staircase.h"

namespace Engine {
class Texture;
}

namespace Zelk::Modules::ToolKit::Scenario {

using Newer::ImageProcessing::GridView;
using Newer::ImageProcessing::PixelArray;

/// A skip map: one entry a source pixel. 0 paints it, 0xFFFFFFFF ends the walk, 1 passes to the next column, and any
/// other value jumps: the row step in its high 16 bits and the column step in its low ones.
using Skipmap = std::vector<std::uint32_t>;

namespace PixmapDetail {
PixelArray<Color> ReadFloatColors(const Texture& texture);
PixelArray<Color32> ReadByteColors(const Texture& texture);
[[noreturn]] void ThrowNoTextureConversion(const std::string& typeName);
[[noreturn]] void ThrowNoAccumulator(const std::string& typeName);
[[noreturn]] void ThrowBadSkipmap(std::size_t length, int count);
[[noreturn]] void ThrowBackwardJump(int dx, int dy);
/// (w + 1)² + (h + 1)² + 1, beyond every distance in the field; `RangeError` when an int cannot hold it.
int FieldFar(int w, int h);
}  // namespace PixmapDetail

}  // namespace Zelk::Modules::ToolKit::Scenario

namespace Zelk::ToolKit::ImageProcessing::DistanceTransforms {
template <>
struct VectorAccess<Older::Vector2i> {
    static int X(Older::Vector2i v) { return v.x; }
    static int Y(Older::Vector2i v) { return v.y; }
    static Older::Vector2i Make(int x, int y) { return {x, y}; }
};
}  // namespace Zelk::ToolKit::ImageProcessing::DistanceTransforms

namespace Zelk::Modules::ToolKit::Scenario {

namespace GraphicsExtensions {
void DistanceTransform(const GridView<Vector2i>& field);
void DistanceTransform(const GridView<int>& field);
void DistanceTransform(const GridView<float>& field);
}  // namespace GraphicsExtensions

template <class T>
class Pixmap {
public:
    PixelArray<T> pixels;
    int w = 0;
    int h = 0;

    Pixmap() = default;
    Pixmap(int w, int h) : Pixmap(PixelArray<T>(Newer::ImageProcessing::PixelDetail::CountOf(w, h)), w, h) {}
    Pixmap(int w, int h, const T& value) : Pixmap(w, h) { Fill(value); }
    /// Adopts the array; `ArgumentError` when it is too short for the size.
    Pixmap(PixelArray<T> pixels, int w, int h) : pixels(std::move(pixels)), w(w), h(h) { View(); }
    /// The pixels of a 2D texture; only `Color` and `Color32` pixmaps convert.
    explicit Pixmap(const Texture& texture) {
        if constexpr (std::is_same_v<T, Color>) {
            pixels = PixmapDetail::ReadFloatColors(texture);
        } else if constexpr (std::is_same_v<T, Color32>) {
            pixels = PixmapDetail::ReadByteColors(texture);
        } else {
            PixmapDetail::ThrowNoTextureConversion(Newer::ImageProcessing::PixelTypeName<T>());
        }
        const Newer::Int2D textureSize = Newer::ImageProcessing::PixmapDetail::TextureSize(texture);
        w = textureSize.X;
        h = textureSize.Y;
    }

    Vector2i size() const { return {w, h}; }
    int count() const { return w * h; }
    int width() const { return w; }
    /// Keeps the array: the same pixels are read with the new row length.
    void width(int value) { w = value; }
    int height() const { return h; }
    void height(int value) { h = value; }

    /// The grid over the array; `RangeError` when the fields have outgrown it.
    GridView<T> View() const { return Newer::ImageProcessing::ViewOf(pixels, w, h); }

    /// Only the flat index is checked.
    T& operator()(int x, int y) const { return pixels[std::int64_t{y} * w + x]; }
    T Get(int x, int y, const T& outside) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return outside;
        return (*this)(x, y);
    }
    void Set(int x, int y, const T& value) const {
        if (x >= 0 && y >= 0 && x < w && y < h) (*this)(x, y) = value;
    }
    int ToIndex(int x, int y) const { return x + y * w; }
    int ToIndex(Vector2i p) const { return ToIndex(p.x, p.y); }
    Vector2i ToPoint(int i) const {
        int x = 0;
        int y = 0;
        ToPoint(i, x, y);
        return {x, y};
    }
    void ToPoint(int i, int& x, int& y) const {
        const int q = w == 0 ? 0 : i / w;
        x = i - q * w;
        y = q;
    }

    Pixmap Copy() const {
        const GridView<T> view = View();
        Pixmap copy(w, h);
        std::copy(view.pixels, view.pixels + view.Count(), copy.pixels.data());
        return copy;
    }
    void Clear() const { Fill(T{}); }

    void Fill(const T& v) const {
        const GridView<T> view = View();
        std::fill(view.pixels, view.pixels + view.Count(), v);
    }
    template <std::invocable<int> F>
    void Fill(F&& filler) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) view.pixels[i] = filler(i);
    }
    template <std::invocable<int, int> F>
    void Fill(F&& filler) const {
        Rows([&](int x, int y, T& cell) { cell = filler(x, y); });
    }
    template <std::invocable<const T&> F>
    void Apply(F&& filter) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) view.pixels[i] = filter(std::as_const(view.pixels[i]));
    }
    template <std::invocable<int, const T&> F>
    void Apply(F&& filter) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) view.pixels[i] = filter(i, std::as_const(view.pixels[i]));
    }
    template <std::invocable<int, int, const T&> F>
    void Apply(F&& filter) const {
        Rows([&](int x, int y, T& cell) { cell = filter(x, y, std::as_const(cell)); });
    }
    template <std::invocable<int, int, const T&> F>
    void Apply(F&& filter, const IntRect& region) const {
        Region(region, [&](int x, int y, T& cell) {
            cell = filter(x, y, std::as_const(cell));
            return false;
        });
    }

    template <std::invocable<const T&> F>
        requires std::is_void_v<std::invoke_result_t<F, const T&>>
    void Scan(F&& scanner) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) scanner(std::as_const(view.pixels[i]));
    }
    template <std::invocable<int, const T&> F>
        requires std::is_void_v<std::invoke_result_t<F, int, const T&>>
    void Scan(F&& scanner) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) scanner(i, std::as_const(view.pixels[i]));
    }
    template <std::invocable<int, int, const T&> F>
        requires std::is_void_v<std::invoke_result_t<F, int, int, const T&>>
    void Scan(F&& scanner) const {
        Rows([&](int x, int y, T& cell) { scanner(x, y, std::as_const(cell)); });
    }
    template <std::invocable<int, int, const T&> F>
    void Scan(F&& scanner, const IntRect& region) const {
        Region(region, [&](int x, int y, T& cell) {
            scanner(x, y, std::as_const(cell));
            return false;
        });
    }
    /// Stops at the first result equal to `cmp` and returns it; otherwise returns the opposite.
    template <std::predicate<const T&> F>
    bool Scan(F&& scanner, bool cmp) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) {
            if (static_cast<bool>(scanner(std::as_const(view.pixels[i]))) == cmp) return cmp;
        }
        return !cmp;
    }
    template <std::predicate<int, const T&> F>
    bool Scan(F&& scanner, bool cmp) const {
        const GridView<T> view = View();
        for (int i = 0, n = view.Count(); i < n; ++i) {
            if (static_cast<bool>(scanner(i, std::as_const(view.pixels[i]))) == cmp) return cmp;
        }
        return !cmp;
    }
    template <std::predicate<int, int, const T&> F>
    bool Scan(F&& scanner, bool cmp) const {
        return Scan(scanner, IntRect(0, 0, w, h), cmp);
    }
    template <std::predicate<int, int, const T&> F>
    bool Scan(F&& scanner, const IntRect& region, bool cmp) const {
        const bool stopped = Region(region, [&](int x, int y, T& cell) {
            return static_cast<bool>(scanner(x, y, std::as_const(cell))) == cmp;
        });
        return stopped ? cmp : !cmp;
    }

    /// The whole first row, the whole last row, then the inner pixels of the left and right columns; a row or
    /// column that is both first and last is walked twice.
    template <std::invocable<const T&> F>
    void ScanPerimeter(F&& scanner) const {
        ScanPerimeter([&](int, int, const T& value) { scanner(value); });
    }
    template <std::invocable<int, int, const T&> F>
        requires std::is_void_v<std::invoke_result_t<F, int, int, const T&>>
    void ScanPerimeter(F&& scanner) const {
        ScanPerimeter(scanner, IntRect(0, 0, w, h));
    }
    template <std::invocable<int, int, const T&> F>
        requires std::is_void_v<std::invoke_result_t<F, int, int, const T&>>
    void ScanPerimeter(F&& scanner, const IntRect& region) const {
        Border(region, [&](int x, int y, const T& value) {
            scanner(x, y, value);
            return false;
        });
    }
    template <std::predicate<const T&> F>
    bool ScanPerimeter(F&& scanner, bool cmp) const {
        return ScanPerimeter([&](int, int, const T& value) { return scanner(value); }, cmp);
    }
    template <std::predicate<int, int, const T&> F>
    bool ScanPerimeter(F&& scanner, bool cmp) const {
        return ScanPerimeter(scanner, IntRect(0, 0, w, h), cmp);
    }
    template <std::predicate<int, int, const T&> F>
    bool ScanPerimeter(F&& scanner, const IntRect& region, bool cmp) const {
        return Border(region,
                      [&](int x, int y, const T& value) { return static_cast<bool>(scanner(x, y, value)) == cmp; })
                   ? cmp
                   : !cmp;
    }

    /// The size rule of every resizing: with `keep_aspect`, the smaller ratio wins and the products are truncated.
    bool AspectSizeSame(int& w_new, int& h_new, bool keep_aspect = false) const {
        return Newer::ImageProcessing::GridOperations::AspectSizeSame(w, h, w_new, h_new, keep_aspect);
    }
    Pixmap Resized(int w_new, int h_new, bool keep_aspect = false) const {
        AspectSizeSame(w_new, h_new, keep_aspect);
        Pixmap result(w_new, h_new);
        Newer::ImageProcessing::GridOperations::ResizeNearest<T>(View(), result.View());
        return result;
    }
    void Resize(int w_new, int h_new, bool keep_aspect = false) {
        if (!AspectSizeSame(w_new, h_new, keep_aspect)) *this = Resized(w_new, h_new);
    }
    void Blit(const Pixmap& pixmap, int x, int y) const {
        Newer::ImageProcessing::GridOperations::Blit<T>(pixmap.View(), View(), x, y);
    }
    Pixmap Extract(int dr, const T& background = T{}) const { return Extract(dr, dr, background); }
    Pixmap Extract(int dx, int dy, const T& background = T{}) const { return Extract(dx, dy, dx, dy, background); }
    Pixmap Extract(int dx0, int dy0, int dx1, int dy1, const T& background = T{}) const {
        return Extract(IntRect(-dx0, -dy0, w + dx0 + dx1, h + dy0 + dy1), background);
    }
    Pixmap Extract(const IntRect& rect, const T& background = T{}) const {
        Pixmap result(rect.wAbs(), rect.hAbs(), background);
        result.Blit(*this, -rect.xMinAbs(), -rect.yMinAbs());
        return result;
    }
    /// The bounds of the matching pixels, maxima left out; with no match a 1 × 1 rectangle at the origin that is
    /// not `initialized`.
    template <std::predicate<const T&> P>
    IntRect CropRect(P&& predicate) const;
    template <std::predicate<const T&> P>
    Pixmap Crop(P&& predicate) const {
        return Extract(CropRect(predicate));
    }

    template <std::derived_from<Accumulator<T>> A>
    Pixmap Resampled(A& accumulator, int w_new, int h_new, bool keep_aspect = false) const;
    template <std::derived_from<Accumulator<T>> A>
    void Resample(A& accumulator, int w_new, int h_new, bool keep_aspect = false) {
        if (!AspectSizeSame(w_new, h_new, keep_aspect)) *this = Resampled(accumulator, w_new, h_new);
    }

    /// Offsets to the features, or squared distances to them; a negative (or NaN) value is no feature.
    template <std::invocable<const T&> F>
    auto DistanceField(F&& featureOrValue) const;
    template <std::predicate<const T&> P>
    Pixmap<float> SignedDistanceField(P&& predicate, float scale = 1, float quality = 1) const;

    /// Zhang–Suen thinning of the pixels that match, into ones and zeros.
    template <std::predicate<const T&> P>
    Pixmap<std::uint8_t> Skeleton(P&& predicate, bool trim = true, int max_iterations = -1) const;

    /// Every pixel of the box around the feathered disc, each with its coverage, rows outer.
    template <std::invocable<int, int, const T&, float> F>
    void ApplyCircle(float CenterX, float CenterY, float Radius, float Feather, F&& filter) const {
        const GridView<T> view = View();
        Newer::ImageProcessing::CircleCoverage::Scan(
            CenterX, CenterY, Radius, Feather, 0, 0, w - 1, h - 1, [&](int x, int y, float coverage) {
                view.At(x, y) = filter(x, y, std::as_const(view.At(x, y)), coverage);
            });
    }
    Pixmap Blurred(float r) const { return Blurred(r, r, 3); }
    Pixmap Blurred(float rx, float ry, int n = 3) const {
        Pixmap copy = Copy();
        copy.Blur(rx, ry, n);
        return copy;
    }
    void Blur(float r) { Blur(r, r, 3); }
    /// Standard deviations along x and y; the pixmap may end up with the scratch array. A box longer than a row or
    /// column is shortened to fit it. `NotSupportedError` for an element type without an accumulator.
    void Blur(float rx, float ry, int n = 3);
    /// Blurs `source` with `dest` as the second array; gives the one that holds the result.
    static std::span<T> BoxGaussBlur(std::span<T> source, std::span<T> dest, int w, int h, float rx, float ry,
                                     int n = 3);
    static void BoxGaussSizes(float sigma, int n, int& wl, int& wu, int& m) {
        const auto sizes = Newer::ImageProcessing::BoxBlur::Calculate(sigma, n);
        wl = sizes.lower;
        wu = sizes.upper;
        m = sizes.lowerPasses;
    }
    template <std::derived_from<Accumulator<T>> A>
    static void BoxGaussH(std::span<const T> source, std::span<T> dest, int w, int h, int r, A& acc);
    template <std::derived_from<Accumulator<T>> A>
    static void BoxGaussV(std::span<const T> source, std::span<T> dest, int w, int h, int r, A& acc);

    /// The 4-connected region of pixels equal to the start pixel's becomes `replacement`.
    template <std::predicate<const T&, const T&> E>
    void FloodFill(int sx, int sy, const T& replacement, E&& equal) const;
    template <std::predicate<int, int> F>
    void FloodScan(int sx, int sy, F&& evaluate) const {
        FloodScanner::FloodScan(sx, sy, 0, 0, w - 1, h - 1, evaluate);
    }
    template <std::predicate<const T&> F>
    void FloodScan(int sx, int sy, F&& predicate) const {
        FloodScanner::FloodScan(sx, sy, 0, 0, w - 1, h - 1, [&](int x, int y) { return predicate((*this)(x, y)); });
    }

    template <std::invocable<int, int, Vector3> F>
    void TriScan(Vector2 v0, Vector2 v1, Vector2 v2, F&& callback, int cull = 0, int sub_bits = 4) const {
        if (w <= 0 || h <= 0) return;
        TriRasterizer::Rasterize(v0, v1, v2, IntRect(0, 0, w, h), callback, cull, sub_bits);
    }
    template <std::invocable<int, int, Vector3> F>
        requires std::convertible_to<std::invoke_result_t<F, int, int, Vector3>, T>
    void TriDraw(Vector2 v0, Vector2 v1, Vector2 v2, F&& callback, int cull = 0, int sub_bits = 4) const {
        TriScan(v0, v1, v2, [&](int x, int y, Vector3 bw) { (*this)(x, y) = callback(x, y, bw); }, cull, sub_bits);
    }
    template <std::invocable<const T&, Vector3> F>
    void TriDraw(Vector2 v0, Vector2 v1, Vector2 v2, F&& callback, int cull = 0, int sub_bits = 4) const {
        TriScan(
            v0, v1, v2, [&](int x, int y, Vector3 bw) { (*this)(x, y) = callback(std::as_const((*this)(x, y)), bw); },
            cull, sub_bits);
    }
    template <std::invocable<Vector3> F>
    void TriDraw(Vector2 v0, Vector2 v1, Vector2 v2, F&& callback, int cull = 0, int sub_bits = 4) const {
        TriScan(v0, v1, v2, [&](int x, int y, Vector3 bw) { (*this)(x, y) = callback(bw); }, cull, sub_bits);
    }

    template <std::invocable<const T&> F>
    auto Convert(F&& converter) const {
        using T2 = std::invoke_result_t<F, const T&>;
        const GridView<T> view = View();
        Pixmap<T2> result(w, h);
        for (int i = 0, n = view.Count(); i < n; ++i)
            result.pixels.data()[i] = converter(std::as_const(view.pixels[i]));
        return result;
    }
    template <std::invocable<int, const T&> F>
    auto Convert(F&& converter) const {
        using T2 = std::invoke_result_t<F, int, const T&>;
        const GridView<T> view = View();
        Pixmap<T2> result(w, h);
        for (int i = 0, n = view.Count(); i < n; ++i) {
            result.pixels.data()[i] = converter(i, std::as_const(view.pixels[i]));
        }
        return result;
    }
    template <std::invocable<int, int, const T&> F>
    auto Convert(F&& converter) const {
        using T2 = std::invoke_result_t<F, int, int, const T&>;
        Pixmap<T2> result(w, h);
        Rows([&](int x, int y, T& cell) { result.pixels.data()[x + y * w] = converter(x, y, std::as_const(cell)); });
        return result;
    }
    /// A pixmap of the region's size, not clipped: the converter sees this pixmap's coordinates, and `outside`
    /// where they leave it.
    template <std::invocable<int, int, const T&> F>
    auto Convert(F&& converter, const IntRect& region, const T& outside) const {
        using T2 = std::invoke_result_t<F, int, int, const T&>;
        const int x0 = region.xMinAbs();
        const int y0 = region.yMinAbs();
        Pixmap<T2> result(region.wAbs(), region.hAbs());
        for (int r = 0; r < result.h; ++r) {
            for (int c = 0; c < result.w; ++c) {
                result.pixels.data()[r * result.w + c] = converter(x0 + c, y0 + r, Get(x0 + c, y0 + r, outside));
            }
        }
        return result;
    }

    /// Lays this pixmap over `dst` at the offset and calls `operation(source index, destination index)` for each
    /// pixel of the overlap that the skip map leaves in.
    template <class T2, std::invocable<int, int> F>
    void Paint(const Pixmap<T2>& dst, int ofsX, int ofsY, F&& operation, const Skipmap* skipmap = nullptr) const;
    /// `Paint` with the destination pixel becoming `operation(source value, destination value)`.
    template <class T2, std::invocable<const T&, const T2&> F>
    void Blend(const Pixmap<T2>& dst, int ofsX, int ofsY, F&& operation, const Skipmap* skipmap = nullptr) const {
        const GridView<T2> target = dst.View();
        const GridView<T> source = View();
        Paint(
            dst, ofsX, ofsY, [&](int s, int d) { target.pixels[d] = operation(source.pixels[s], target.pixels[d]); },
            skipmap);
    }

private:
    template <class F>
    void Rows(F&& visit) const {
        const GridView<T> view = View();
        for (int y = 0; y < h; ++y) {
            T* row = view.Row(y);
            for (int x = 0; x < w; ++x) visit(x, y, row[x]);
        }
    }
    /// The region's normalised extent clipped to the pixmap, rows outer; stops when `visit` returns true.
    template <class F>
    bool Region(const IntRect& region, F&& visit) const {
        const GridView<T> view = View();
        const int x0 = std::max(0, region.xMinAbs());
        const int y0 = std::max(0, region.yMinAbs());
        const int x1 = std::min(w, region.xMaxAbs());
        const int y1 = std::min(h, region.yMaxAbs());
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (visit(x, y, view.At(x, y))) return true;
            }
        }
        return false;
    }
    /// A region left with no pixel inside the pixmap visits nothing.
    template <class F>
    bool Border(const IntRect& region, F&& visit) const {
        const GridView<T> view = View();
        const int x0 = std::max(0, region.xMinAbs());
        const int x1 = std::min(w, region.xMaxAbs());
        const int y0 = std::max(0, region.yMinAbs());
        const int y1 = std::min(h, region.yMaxAbs()) - 1;
        if (x0 >= x1 || y0 > y1) return false;
        for (const int y : {y0, y1}) {
            for (int x = x0; x < x1; ++x) {
                if (visit(x, y, std::as_const(view.At(x, y)))) return true;
            }
        }
        for (const int x : {x0, x1 - 1}) {
            for (int y = y0 + 1; y < y1; ++y) {
                if (visit(x, y, std::as_const(view.At(x, y)))) return true;
            }
        }
        return false;
    }
};

}  // namespace Zelk::Modules::ToolKit::Scenario

#include "toolkit/imaging/legacy/pixmap_algorithms.h"
