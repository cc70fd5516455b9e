#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// One walk over the values that a coroutine gives with `co_yield`. Nothing runs before the first step.
template <class T>
class Generator {
public:
    struct promise_type {
        std::optional<T> current;
        std::exception_ptr error;

        Generator get_return_object() { return Generator(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T value) {
            current.emplace(std::move(value));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Generator(Generator&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Generator& operator=(Generator other) noexcept {
        std::swap(coroutine_, other.coroutine_);
        return *this;
    }
    ~Generator() {
        if (coroutine_) coroutine_.destroy();
    }

    /// Runs to the next value; none at the end. An error of the coroutine is thrown here.
    std::optional<T> Next() {
        if (coroutine_.done()) return std::nullopt;
        coroutine_.resume();
        if (coroutine_.promise().error) std::rethrow_exception(coroutine_.promise().error);
        return std::exchange(coroutine_.promise().current, std::nullopt);
    }

private:
    using Coroutine = std::coroutine_handle<promise_type>;

    explicit Generator(Coroutine coroutine) : coroutine_(coroutine) {}

    Coroutine coroutine_;
};

/// A query that computes nothing until it is walked, and starts afresh for every walk.
template <class T>
class LazySequence {
public:
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(Generator<T> walk) : walk_(std::move(walk)), current_(walk_.Next()) {}

        const T& operator*() const { return *current_; }
        Iterator& operator++() {
            current_ = walk_.Next();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !current_; }

    private:
        Generator<T> walk_;
        std::optional<T> current_;
    };

    /// `start` is an ordinary function that calls a coroutine.
    explicit LazySequence(std::function<Generator<T>()> start) : start_(std::move(start)) {}

    Iterator begin() const { return Iterator(start_()); }
    std::default_sentinel_t end() const { return {}; }

    std::vector<T> ToVector() const {
        std::vector<T> items;
        for (const T& item : *this) items.push_back(item);
        return items;
    }

private:
    std::function<Generator<T>()> start_;
};

}  // namespace Zelk::ToolKit
