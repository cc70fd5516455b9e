#pragma once

// The storage that both pixmap libraries share: a run of pixels that several pixmaps and callers may hold at once, and
// the plain view of a grid over it on which the algorithms work.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/type_name.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::ImageProcessing {

namespace PixelDetail {

[[noreturn]] void ThrowBadSize(std::int64_t width, std::int64_t height);
[[noreturn]] void ThrowBadIndex(std::int64_t index, int length);
[[noreturn]] void ThrowShortArray(int length, int width, int height);

/// width × height, or an `ArgumentError` for a negative side or a count that an int cannot hold.
inline int CountOf(std::int64_t width, std::int64_t height) {
    const std::int64_t count = width * height;
    if (width < 0 || height < 0 || count > INT32_MAX) ThrowBadSize(width, height);
    return static_cast<int>(count);
}

/// Moves `count` elements; the two runs may overlap.
template <class T>
void CopyBlock(const T* from, T* to, std::int64_t count) {
    if (count <= 0 || from == to) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
        std::memmove(static_cast<void*>(to), static_cast<const void*>(from),
                     static_cast<std::size_t>(count) * sizeof(T));
    } else if (to < from || to >= from + count) {
        std::copy(from, from + count, to);
    } else {
        std::copy_backward(from, from + count, to + count);
    }
}

}  // namespace PixelDetail

/// A fixed run of pixels held by reference: copies of it are the same run, and a write through one is seen by all.
/// Indexing checks the index.
template <class T>
class PixelArray {
public:
    PixelArray() = default;
    /// Default pixels.
    explicit PixelArray(int length) : PixelArray(length, T{}) {}
    PixelArray(int length, const T& value) {
        if (length < 0) PixelDetail::ThrowBadSize(length, 1);
        if (length > 0) data_ = std::make_shared<T[]>(static_cast<std::size_t>(length), value);
        length_ = length;
    }
    PixelArray(std::initializer_list<T> values) : PixelArray(std::span<const T>(values.begin(), values.size())) {}
    explicit PixelArray(std::span<const T> values) : PixelArray(static_cast<int>(values.size())) {
        std::copy(values.begin(), values.end(), data());
    }
    explicit PixelArray(const std::vector<T>& values) : PixelArray(std::span<const T>(values)) {}
    /// `length` pixels as the allocator hands them out, for a caller that writes every one before it reads it. They are
    /// not written here, so that one thread may take them from its heap and another fill them.
    static PixelArray Unwritten(int length)
        requires std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>
    {
        if (length < 0) PixelDetail::ThrowBadSize(length, 1);
        PixelArray array;
        if (length > 0) {
            array.data_ =
                std::shared_ptr<T[]>(static_cast<T*>(::operator new(sizeof(T) * static_cast<std::size_t>(length))),
                                     [](T* pixels) { ::operator delete(pixels); });
        }
        array.length_ = length;
        return array;
    }

    /// `length` pixels that lie in storage that `data` keeps alive, such as a run of bytes that also holds other
    /// things: they are shared, not copied.
    PixelArray(std::shared_ptr<T[]> data, int length) : data_(std::move(data)), length_(length) {
        if (length < 0) PixelDetail::ThrowBadSize(length, 1);
    }
    int Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    T* data() const { return data_.get(); }
    std::span<T> Span() const { return {data(), static_cast<std::size_t>(length_)}; }
    T* begin() const { return data(); }
    T* end() const { return data() + length_; }

    T& operator[](std::int64_t index) const {
        if (index < 0 || index >= length_) PixelDetail::ThrowBadIndex(index, length_);
        return data_[static_cast<std::size_t>(index)];
    }

    /// Whether the two are one run, not merely equal.
    bool SameAs(const PixelArray& other) const { return data_ == other.data_ && length_ == other.length_; }

private:
    std::shared_ptr<T[]> data_;
    int length_ = 0;
};

/// A grid of `width` × `height` pixels, row after row, over memory that someone else holds.
template <class T>
struct GridView {
    T* pixels = nullptr;
    int width = 0;
    int height = 0;

    GridView() = default;
    GridView(T* pixels, int width, int height) : pixels(pixels), width(width), height(height) {}
    /// A view that only reads.
    template <class U>
        requires std::is_same_v<const U, T> && (!std::is_same_v<U, T>)
    GridView(GridView<U> other) : GridView(other.pixels, other.width, other.height) {}

    int Count() const { return width * height; }
    T& At(int x, int y) const { return pixels[static_cast<std::ptrdiff_t>(y) * width + x]; }
    T* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * width; }
};

/// The view of a grid over an array, or a `RangeError` when the array is too short for it.
template <class T>
GridView<T> ViewOf(const PixelArray<T>& pixels, int width, int height) {
    const int count = PixelDetail::CountOf(width, height);
    if (pixels.Length() < count) PixelDetail::ThrowShortArray(pixels.Length(), width, height);
    return {pixels.data(), width, height};
}

/// The pixel type's name as error messages give it: "Color32", "int".
template <class T>
std::string PixelTypeName() {
    return UnqualifiedName(typeid(T));
}

}  // namespace Zelk::ToolKit::ImageProcessing
