#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// A double-ended list over a circular array. It either grows as needed or has a fixed size, at which adding at one
/// end drops the element at the other. A negative index counts from the end. In erase mode the slot of a removed
/// element is reset, so that the buffer does not keep it alive.
template <class T>
class RingBuffer {
public:
    /// Looks at the buffer anew at every step, so a change during a walk shows in the steps that follow.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(const RingBuffer& buffer) : buffer_(&buffer) {}

        const T& operator*() const { return buffer_->Slot(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        void operator++(int) { ++index_; }
        bool operator==(std::default_sentinel_t) const { return index_ >= buffer_->count_; }

    private:
        const RingBuffer* buffer_;
        int index_ = 0;
    };

    /// A size above 0 is fixed; otherwise the buffer grows.
    explicit RingBuffer(int size = 0, bool erase = true) : fixedSize_(size > 0 ? size : kGrowable), erase_(erase) {
        Resize(size);
    }
    explicit RingBuffer(bool erase) : RingBuffer(0, erase) {}

    template <std::ranges::input_range Range>
        requires(!std::same_as<Range, RingBuffer>)
    explicit RingBuffer(const Range& collection, bool erase = true) : erase_(erase) {
        if constexpr (std::ranges::sized_range<const Range>) Resize(static_cast<int>(std::ranges::size(collection)));
        AddRange(collection);
    }

    int Count() const { return count_; }
    bool IsReadOnly() const { return false; }
    int Capacity() const { return fixedSize_ == kGrowable ? SlotCount() : fixedSize_; }
    /// Makes the buffer growable for good. No element is lost.
    void SetCapacity(int value) {
        fixedSize_ = kGrowable;
        Resize(std::max(count_, value));
    }
    void TrimExcess() { Resize(std::max(count_, kLeastSlots)); }

    T& First() { return Slot(CheckNotEmpty(0)); }
    const T& First() const { return Slot(CheckNotEmpty(0)); }
    T& Last() { return Slot(CheckNotEmpty(count_ - 1)); }
    const T& Last() const { return Slot(CheckNotEmpty(count_ - 1)); }
    T& operator[](int index) { return Slot(CheckIndex(index, count_ - 1)); }
    const T& operator[](int index) const { return Slot(CheckIndex(index, count_ - 1)); }

    /// Makes room for one more element and gives its index. The slot keeps whatever it held.
    int GrowFirst() {
        if (count_ == fixedSize_) DropLast();
        MakeRoom();
        startIndex_ = Wrap(startIndex_ - 1);
        ++count_;
        return 0;
    }
    int GrowLast() {
        if (count_ == fixedSize_) DropFirst();
        MakeRoom();
        return count_++;
    }

    void AddFirst(T item) { Slot(GrowFirst()) = std::move(item); }
    void AddLast(T item) { Slot(GrowLast()) = std::move(item); }
    void Add(T item) { AddLast(std::move(item)); }
    template <std::ranges::input_range Range>
    void AddRange(const Range& collection) {
        for (const auto& item : collection) AddLast(item);
    }

    /// The item ends at `index`. The shorter side moves; in a full fixed-size buffer the far end is dropped.
    void Insert(int index, T item) {
        index = CheckIndex(index, count_);
        if (index == count_ && index > 0) return AddLast(std::move(item));
        if (index > count_ / 2) {
            for (int to = GrowLast(); to > index; --to) Slot(to) = std::move(Slot(to - 1));
        } else {
            for (int to = GrowFirst(); to < index; ++to) Slot(to) = std::move(Slot(to + 1));
        }
        Slot(index) = std::move(item);
    }

    T PopFirst() {
        T item = erase_ ? std::move(First()) : First();
        RemoveFirst();
        return item;
    }
    T PopLast() {
        T item = erase_ ? std::move(Last()) : Last();
        RemoveLast();
        return item;
    }

    void RemoveFirst(int count = 1) {
        CheckRemovable(count);
        for (; count > 0; --count) {
            Erase(0);
            DropFirst();
        }
    }
    void RemoveLast(int count = 1) {
        CheckRemovable(count);
        for (; count > 0; --count) {
            Erase(count_ - 1);
            DropLast();
        }
    }

    void RemoveAt(int index) {
        index = CheckIndex(index, count_ - 1);
        if (index > count_ / 2 || (index == count_ - 1 && index > 0)) {
            for (int to = index; to < count_ - 1; ++to) Slot(to) = std::move(Slot(to + 1));
            RemoveLast();
        } else {
            for (int to = index; to > 0; --to) Slot(to) = std::move(Slot(to - 1));
            RemoveFirst();
        }
    }
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }
    /// Keeps the storage and the mode.
    void Clear() { RemoveLast(count_); }

    /// -1 if there is none.
    int IndexOf(const T& item) const {
        for (int index = 0; index < count_; ++index) {
            if (Slot(index) == item) return index;
        }
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (count_ == 0) return;
        if (arrayIndex < 0 || std::ssize(array) - arrayIndex < count_) throw RangeError("Index is out of range");
        std::ranges::copy(*this, array.begin() + arrayIndex);
    }
    std::vector<T> ToArray() const {
        std::vector<T> items;
        items.reserve(static_cast<std::size_t>(count_));
        std::ranges::copy(*this, std::back_inserter(items));
        return items;
    }

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    static constexpr int kGrowable = -1;
    static constexpr int kLeastSlots = 4;

    /// Keeps a buffer of flags from being packed into bits.
    struct Cell {
        T value{};
    };

    int SlotCount() const { return static_cast<int>(slots_.size()); }
    int Wrap(int position) const { return position & (SlotCount() - 1); }
    T& Slot(int index) { return slots_[static_cast<std::size_t>(Wrap(startIndex_ + index))].value; }
    const T& Slot(int index) const { return slots_[static_cast<std::size_t>(Wrap(startIndex_ + index))].value; }

    void Erase(int index) {
        if (erase_) Slot(index) = T{};
    }
    void DropFirst() {
        startIndex_ = Wrap(startIndex_ + 1);
        --count_;
    }
    void DropLast() { --count_; }

    void MakeRoom() {
        if (count_ == SlotCount()) Resize(std::max(2 * count_, kLeastSlots));
    }

    /// The number of slots is 0 or a power of two, so that a mask wraps a position.
    void Resize(int request) {
        const std::size_t size = request > 0 ? std::bit_ceil(static_cast<std::size_t>(request)) : 0;
        if (size == slots_.size()) return;
        std::vector<Cell> resized(size);
        for (int index = 0; index < count_; ++index) {
            resized[static_cast<std::size_t>(index)].value = std::move(Slot(index));
        }
        slots_ = std::move(resized);
        startIndex_ = 0;
    }

    int CheckNotEmpty(int index) const {
        if (count_ == 0) throw InvalidOperationError("Buffer is empty");
        return index;
    }
    int CheckIndex(int index, int highest) const {
        if (index < 0) index += count_;
        if (index < 0 || index > highest) throw RangeError("Index is out of range");
        return index;
    }
    void CheckRemovable(int count) const {
        if (count < 0) throw InvalidOperationError("Cannot remove negative number of elements");
        if (count > count_) throw RangeError("Cannot remove more elements than contained");
    }

    std::vector<Cell> slots_;
    int startIndex_ = 0;
    int count_ = 0;
    int fixedSize_ = kGrowable;
    bool erase_ = true;
};

}  // namespace Zelk::ToolKit
