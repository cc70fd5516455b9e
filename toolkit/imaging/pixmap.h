#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "engine/base/math/color.h"
#include "toolkit/engine/math/integer_geometry.h"
#include "toolkit/imaging/grid_operations.h"
#include "toolkit/imaging/pixel_array.h"

namespace Engine {
class Texture;
}

namespace Zelk::ToolKit::ImageProcessing {

namespace PixmapDetail {

/// The pixels of a 2D texture, or an `InvalidCastError` for another kind of texture.
PixelArray<Color> ReadFloatColors(const Texture& texture);
PixelArray<Color32> ReadByteColors(const Texture& texture);
[[noreturn]] void ThrowNoTextureConversion(const std::string& typeName);

constexpr int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }
constexpr int StepFrom(int from, int to) { return from < to ? 1 : -1; }

}  // namespace PixmapDetail

/// A callback on a cell: its index (−1 outside the pixmap), x, y and its value.
template <class F, class T, class R>
concept CellCallback = std::is_invocable_r_v<R, F, int, int, int, const T&>;

/// A grid of `Width` × `Height` pixels, row after row in one array that may be shared. Copying a pixmap shares its
/// array; `Copy` makes an independent one.
template <class T>
class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height) { Initialize(width, height); }
    explicit Pixmap(Int2D size) : Pixmap(size.X, size.Y) {}
    Pixmap(int width, int height, const T& value) {
        Initialize(width, height);
        Fill(value);
    }
    Pixmap(Int2D size, const T& value) : Pixmap(size.X, size.Y, value) {}
    /// Adopts the array without copying it. Throws `ArgumentError` for a bad size or an array too short for it.
    Pixmap(PixelArray<T> pixels, int width, int height) { Initialize(std::move(pixels), width, height); }
    Pixmap(PixelArray<T> pixels, Int2D size) : Pixmap(std::move(pixels), size.X, size.Y) {}
    /// The pixels of a 2D texture as the engine delivers them, row 0 first. Only `Color` and `Color32` pixmaps
    /// convert; another kind of texture is an `InvalidCastError`.
    explicit Pixmap(const Texture& texture) {
        if constexpr (std::is_same_v<T, Color>) {
            pixels_ = PixmapDetail::ReadFloatColors(texture);
        } else if constexpr (std::is_same_v<T, Color32>) {
            pixels_ = PixmapDetail::ReadByteColors(texture);
        } else {
            PixmapDetail::ThrowNoTextureConversion(PixelTypeName<T>());
        }
        SetSizeOf(texture);
    }

    /// Leaves the pixmap unchanged when the size is bad.
    void Initialize(int width, int height) {
        Initialize(PixelArray<T>(PixelDetail::CountOf(width, height)), width, height);
    }
    void Initialize(Int2D size) { Initialize(size.X, size.Y); }
    void Initialize(PixelArray<T> pixels, int width, int height) {
        ViewOf(pixels, width, height);
        pixels_ = std::move(pixels);
        width_ = width;
        height_ = height;
    }
    void Initialize(PixelArray<T> pixels, Int2D size) { Initialize(std::move(pixels), size.X, size.Y); }

    Int2D Size() const { return {width_, height_}; }
    IntRect Rect() const { return {0, 0, width_, height_}; }
    int Count() const { return width_ * height_; }
    const PixelArray<T>& Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    GridView<T> View() const { return {pixels_.data(), width_, height_}; }
    void Deconstruct(PixelArray<T>& pixels, Int2D& size) const {
        pixels = pixels_;
        size = Size();
    }

    /// Only the flat index is checked, so (width, 0) is pixel (0, 1).
    T& operator()(int x, int y) const { return pixels_[std::int64_t{y} * width_ + x]; }
    T Get(int x, int y, const T& outside = T{}) const { return Inside(x, y) ? View().At(x, y) : outside; }
    void Set(int x, int y, const T& value) const {
        if (Inside(x, y)) View().At(x, y) = value;
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int ToIndex(int x, int y) const { return x + y * width_; }
    int ToIndex(Int2D point) const { return ToIndex(point.X, point.Y); }
    Int2D ToPoint(int index) const {
        int x = 0;
        int y = 0;
        ToPoint(index, x, y);
        return {x, y};
    }
    void ToPoint(int index, int& x, int& y) const {
        x = width_ == 0 ? index : index % width_;
        y = width_ == 0 ? 0 : index / width_;
    }

    Pixmap Copy() const {
        Pixmap copy(width_, height_);
        PixelDetail::CopyBlock(pixels_.data(), copy.pixels_.data(), Count());
        return copy;
    }
    void Fill(const T& value) const { std::fill_n(pixels_.data(), Count(), value); }
    void Fill(const T& value, const IntRect& region) const {
        Apply([&](int, int, int, const T&) { return value; }, region);
    }

    /// By nearest neighbour, aligned at the top-left corner.
    Pixmap Resized(int newWidth, int newHeight, bool keepAspect = false) const {
        if (IsAspectSizeSame(newWidth, newHeight, keepAspect)) return Copy();
        Pixmap result(newWidth, newHeight);
        GridOperations::ResizeNearest<T>(View(), result.View());
        return result;
    }
    void Resize(int newWidth, int newHeight, bool keepAspect = false) {
        if (!IsAspectSizeSame(newWidth, newHeight, keepAspect)) *this = Resized(newWidth, newHeight);
    }
    /// Fits the size into the pixmap's proportions when asked; whether it equals the present size.
    bool IsAspectSizeSame(int& newWidth, int& newHeight, bool keepAspect = false) const {
        return GridOperations::AspectSizeSame(width_, height_, newWidth, newHeight, keepAspect);
    }

    /// Clipped; each row is one block.
    void Blit(const Pixmap& source, int x, int y) const { GridOperations::Blit<T>(source.View(), View(), x, y); }
    void Blit(const Pixmap& source, Int2D position) const { Blit(source, position.X, position.Y); }
    /// The pixels under the rectangle, taken with its corners in order; `background` where it leaves the pixmap.
    Pixmap Extract(const IntRect& rect, const T& background = T{}) const {
        const Int2D origin = rect.AbsMin();
        Pixmap result(rect.AbsSize(), background);
        result.Blit(*this, -origin.X, -origin.Y);
        return result;
    }

    /// The tight bounds of the pixels that match, or an empty rectangle at the origin.
    template <std::predicate<const T&> P>
    IntRect CropRect(P&& predicate) const {
        const int yMin = FindY(predicate, 0, 0, width_, height_, 1, 1);
        if (yMin < 0) return {};
        const int xMin = FindX(predicate, 0, yMin, width_, height_, 1, 1);
        const int yMax = FindY(predicate, xMin, height_ - 1, width_, yMin - 1, 1, -1);
        const int xMax = FindX(predicate, width_ - 1, yMin, xMin - 1, yMax + 1, -1, 1);
        return {xMin, yMin, xMax - xMin + 1, yMax - yMin + 1};
    }
    template <std::predicate<const T&> P>
    Pixmap Cropped(P&& predicate) const {
        return Extract(CropRect(predicate));
    }
    template <std::predicate<const T&> P>
    void Crop(P&& predicate) {
        const IntRect rect = CropRect(predicate);
        if (rect != Rect()) *this = Extract(rect);
    }
    /// The first row, walked from `yMin` by `yStep` until `yMax`, with a match between `xMin` and `xMax`; −1 if none.
    /// The ends must be reached exactly by the steps.
    template <std::predicate<const T&> P>
    int FindY(P&& predicate, int xMin, int yMin, int xMax, int yMax, int xStep, int yStep) const {
        for (int y = yMin; y != yMax; y += yStep) {
            for (int x = xMin; x != xMax; x += xStep) {
                if (predicate((*this)(x, y))) return y;
            }
        }
        return -1;
    }
    template <std::predicate<const T&> P>
    int FindX(P&& predicate, int xMin, int yMin, int xMax, int yMax, int xStep, int yStep) const {
        for (int x = xMin; x != xMax; x += xStep) {
            for (int y = yMin; y != yMax; y += yStep) {
                if (predicate((*this)(x, y))) return x;
            }
        }
        return -1;
    }

    template <std::invocable<const T&> F>
    void Scan(F&& scanner) const {
        for (const T& value : std::span(pixels_.data(), static_cast<std::size_t>(Count()))) scanner(value);
    }
    template <std::invocable<const T&> F>
        requires std::convertible_to<std::invoke_result_t<F, const T&>, T>
    void Apply(F&& filter) const {
        for (T& value : std::span(pixels_.data(), static_cast<std::size_t>(Count())))
            value = filter(std::as_const(value));
    }

    /// Walks the region as given, rows outer: its axes run from `Min` toward `Max`, which they leave out. Cells
    /// outside the pixmap come with index −1 and `outside`.
    template <CellCallback<T, void> F>
    void Scan(F&& callback, const IntRect& region, const T& outside) const {
        Walk<false>(region, outside, [&](int index, int x, int y, const T& value) {
            callback(index, x, y, value);
            return false;
        });
    }
    template <CellCallback<T, void> F>
    void Scan(F&& callback) const {
        Scan(callback, Rect(), T{});
    }
    /// Stops when the callback gives `stopValue` and returns it, with the cell in `position` and its value in
    /// `value`; otherwise returns the opposite, (−1, −1) and the default pixel.
    template <CellCallback<T, bool> F>
    bool Scan(F&& callback, const IntRect& region, const T& outside, bool stopValue, Int2D& position, T& value) const {
        return Stopping<false>(callback, region, outside, stopValue, position, value);
    }
    template <CellCallback<T, bool> F>
    bool Scan(F&& callback, const IntRect& region, const T& outside, bool stopValue) const {
        Int2D position;
        T value{};
        return Scan(callback, region, outside, stopValue, position, value);
    }
    template <CellCallback<T, bool> F>
    bool Scan(F&& callback, bool stopValue, Int2D& position, T& value) const {
        return Scan(callback, Rect(), T{}, stopValue, position, value);
    }
    template <CellCallback<T, bool> F>
    bool Scan(F&& callback, bool stopValue) const {
        return Scan(callback, Rect(), T{}, stopValue);
    }
    /// As `Scan`, with columns outer.
    template <CellCallback<T, bool> F>
    bool ScanYX(F&& callback, const IntRect& region, const T& outside, bool stopValue, Int2D& position,
                T& value) const {
        return Stopping<true>(callback, region, outside, stopValue, position, value);
    }
    template <CellCallback<T, bool> F>
    bool ScanYX(F&& callback, const IntRect& region, const T& outside, bool stopValue) const {
        Int2D position;
        T value{};
        return ScanYX(callback, region, outside, stopValue, position, value);
    }
    template <CellCallback<T, bool> F>
    bool ScanYX(F&& callback, bool stopValue, Int2D& position, T& value) const {
        return ScanYX(callback, Rect(), T{}, stopValue, position, value);
    }
    template <CellCallback<T, bool> F>
    bool ScanYX(F&& callback, bool stopValue) const {
        return ScanYX(callback, Rect(), T{}, stopValue);
    }
    /// The border cells once each: the top row, the bottom row, then the inner cells of the left and right columns.
    template <CellCallback<T, bool> F>
    bool ScanPerimeter(F&& callback, bool stopValue) const {
        if (width_ <= 0 || height_ <= 0) return !stopValue;
        if (width_ == 1 || height_ == 1) return Scan(callback, stopValue);
        for (const IntRect side : {IntRect(0, 0, width_, 1), IntRect(0, height_ - 1, width_, 1),
                                   IntRect(0, 1, 1, height_ - 2), IntRect(width_ - 1, 1, 1, height_ - 2)}) {
            if (Scan(callback, side, T{}, stopValue) == stopValue) return stopValue;
        }
        return !stopValue;
    }

    /// Replaces each cell of the region, clamped to the pixmap, by the callback's value.
    template <CellCallback<T, T> F>
    void Apply(F&& callback, const IntRect& region) const {
        Clamped(region, [&](int index, int x, int y) {
            T& cell = pixels_.data()[index];
            cell = callback(index, x, y, std::as_const(cell));
        });
    }
    template <CellCallback<T, T> F>
    void Apply(F&& callback) const {
        Apply(callback, Rect());
    }
    /// Sets each cell of the region, clamped, from the source pixel at the cell minus `offset`, or `outside`.
    template <class T2, CellCallback<T2, T> F>
    void Apply(F&& callback, const IntRect& region, const T2& outside, const Pixmap<T2>& source,
               Int2D offset = {}) const {
        Clamped(region, [&](int index, int x, int y) {
            pixels_.data()[index] = callback(index, x, y, source.Get(x - offset.X, y - offset.Y, outside));
        });
    }
    template <class T2, CellCallback<T2, T> F>
    void Apply(F&& callback, const T2& outside, const Pixmap<T2>& source, Int2D offset = {}) const {
        Apply(callback, Rect(), outside, source, offset);
    }

    template <class T2, std::invocable<const T&> F>
    Pixmap<T2> Convert(F&& converter) const {
        Pixmap<T2> result(width_, height_);
        const T* from = pixels_.data();
        T2* to = result.Pixels().data();
        for (int i = 0; i < Count(); ++i) to[i] = converter(from[i]);
        return result;
    }
    /// A new pixmap of the region's size; its pixel (x, y) comes from this pixmap's (x, y) + the region's `Min`.
    template <class T2, CellCallback<T, T2> F>
    Pixmap<T2> Convert(F&& callback, const IntRect& region, const T& outside = T{}) const {
        Pixmap<T2> result(region.AbsSize());
        result.Apply(callback, result.Rect(), outside, *this, -region.Min);
        return result;
    }
    template <class T2, CellCallback<T, T2> F>
    Pixmap<T2> Convert(F&& callback) const {
        return Convert<T2>(callback, Rect(), T{});
    }

private:
    void SetSizeOf(const Texture& texture);

    /// Calls `visit(index, x, y, value)` for the walk of the region until it returns true; whether it did.
    template <bool columnsOuter, class F>
    bool Walk(const IntRect& region, const T& outside, F&& visit) const {
        const int xStep = PixmapDetail::StepFrom(region.Min.X, region.Max.X);
        const int yStep = PixmapDetail::StepFrom(region.Min.Y, region.Max.Y);
        const auto cell = [&](int x, int y) {
            return Inside(x, y) ? visit(ToIndex(x, y), x, y, View().At(x, y)) : visit(-1, x, y, outside);
        };
        if constexpr (columnsOuter) {
            for (int x = region.Min.X; x != region.Max.X; x += xStep) {
                for (int y = region.Min.Y; y != region.Max.Y; y += yStep) {
                    if (cell(x, y)) return true;
                }
            }
        } else {
            for (int y = region.Min.Y; y != region.Max.Y; y += yStep) {
                for (int x = region.Min.X; x != region.Max.X; x += xStep) {
                    if (cell(x, y)) return true;
                }
            }
        }
        return false;
    }

    template <bool columnsOuter, class F>
    bool Stopping(F&& callback, const IntRect& region, const T& outside, bool stopValue, Int2D& position,
                  T& value) const {
        const bool stopped = Walk<columnsOuter>(region, outside, [&](int index, int x, int y, const T& cell) {
            value = cell;
            if (static_cast<bool>(callback(index, x, y, cell)) != stopValue) return false;
            position = {x, y};
            return true;
        });
        if (stopped) return stopValue;
        value = T{};
        position = {-1, -1};
        return !stopValue;
    }

    /// Calls `visit(index, x, y)` over the region with each corner clamped to the pixmap.
    template <class F>
    void Clamped(const IntRect& region, F&& visit) const {
        if (width_ <= 0 || height_ <= 0) return;
        const int x0 = PixmapDetail::Clamp(region.Min.X, 0, width_ - 1);
        const int x1 = PixmapDetail::Clamp(region.Max.X, -1, width_);
        const int y0 = PixmapDetail::Clamp(region.Min.Y, 0, height_ - 1);
        const int y1 = PixmapDetail::Clamp(region.Max.Y, -1, height_);
        const int xStep = PixmapDetail::StepFrom(x0, x1);
        const int yStep = PixmapDetail::StepFrom(y0, y1);
        for (int y = y0; y != y1; y += yStep) {
            for (int x = x0; x != x1; x += xStep) visit(ToIndex(x, y), x, y);
        }
    }

    PixelArray<T> pixels_;
    int width_ = 0;
    int height_ = 0;
};

namespace PixmapDetail {
Int2D TextureSize(const Texture& texture);
}

template <class T>
void Pixmap<T>::SetSizeOf(const Texture& texture) {
    const Int2D size = PixmapDetail::TextureSize(texture);
    width_ = size.X;
    height_ = size.Y;
}

}  // namespace Zelk::ToolKit::ImageProcessing
