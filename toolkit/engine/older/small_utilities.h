#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// Text to and from the system clipboard. Modes 0 and 1 use the copy buffer directly, others go through a text
/// editor, which here reaches the same buffer.
namespace Clipboard {

/// None while the clipboard holds no text.
std::optional<std::string> Get(int mode = 0);
/// Empty text changes nothing unless `even_empty`.
void Set(const std::string& data, bool even_empty = false, int mode = 0);

}  // namespace Clipboard

/// Calls back when a watched value changes. The first value seen by a listener made without one calls back too, but
/// does not count as a change.
template <class T>
class ChangeListener {
public:
    explicit ChangeListener(std::function<void()> on_change) : on_change_(std::move(on_change)) {}
    ChangeListener(std::function<void()> on_change, T init)
        : saved_(std::move(init)), on_change_(std::move(on_change)), initialized_(true) {}

    /// The callback sees the previous value as `saved`, except for the first value of an uninitialised listener.
    void Update(const T& new_value) {
        changed_ = false;
        if (!initialized_) {
            saved_ = new_value;
            initialized_ = true;
            Call();
            return;
        }
        if (saved_ == new_value) return;
        changed_ = true;
        Call();
        saved_ = new_value;
    }

    const T& saved() const { return saved_; }
    bool initialized() const { return initialized_; }
    /// Whether the last `Update` was a change.
    bool changed() const { return changed_; }

private:
    void Call() const {
        if (on_change_) on_change_();
    }

    T saved_{};
    std::function<void()> on_change_;
    bool initialized_ = false;
    bool changed_ = false;
};

/// A value in a box that several holders share and change.
template <class T>
struct Boxed {
    T Value{};

    Boxed() = default;
    Boxed(T v) : Value(std::move(v)) {}  // NOLINT(google-explicit-constructor): a value converts to its box
    explicit operator T() const { return Value; }
};

}  // namespace Zelk::Modules::ToolKit::Scenario
