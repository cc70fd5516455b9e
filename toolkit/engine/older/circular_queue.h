#pragma once

#include <atomic>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// A first-in first-out queue of fixed size that threads may share. A full queue overwrites its oldest item, and
/// walking the queue takes its items out.
template <class T>
class CircularQueue {
public:
    /// Takes one item a step until the queue is empty, items added meanwhile included.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(CircularQueue& queue) : queue_(&queue) { ++*this; }

        const T& operator*() const { return *current_; }
        Iterator& operator++() {
            current_.reset();
            if (!queue_->IsEmpty()) current_.emplace(queue_->Dequeue());
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !current_; }

    private:
        CircularQueue* queue_;
        std::optional<T> current_;
    };

    /// `bufferSize` is at least 1.
    explicit CircularQueue(int bufferSize)
        : buffer_(static_cast<std::size_t>(bufferSize)), head_(bufferSize - 1), bufferSize_(bufferSize) {}

    bool IsEmpty() const { return length_ == 0; }
    bool IsFull() const { return length_ == bufferSize_; }

    void Enqueue(T toAdd) {
        const std::scoped_lock lock(lock_);
        head_ = (head_ + 1) % bufferSize_;
        buffer_[static_cast<std::size_t>(head_)] = std::move(toAdd);
        if (IsFull()) {
            tail_ = (tail_ + 1) % bufferSize_;
        } else {
            ++length_;
        }
    }

    T Dequeue() {
        const std::scoped_lock lock(lock_);
        if (IsEmpty()) throw InvalidOperationError("Queue exhausted");
        T item = buffer_[static_cast<std::size_t>(tail_)];
        tail_ = (tail_ + 1) % bufferSize_;
        --length_;
        return item;
    }

    Iterator begin() { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<T> buffer_;
    int head_;
    int tail_ = 0;
    /// Read without the lock by the emptiness tests.
    std::atomic<int> length_ = 0;
    const int bufferSize_;
    std::mutex lock_;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
