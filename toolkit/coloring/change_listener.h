#pragma once

// Turns polling into change events: a value handed over every frame calls back when it is new or differs.

#include <functional>
#include <utility>

#include "engine/base/error.h"

namespace Zelk::ToolKit::LegacyDrawing {

/// Calls back the first time it sees a value and whenever the value differs from the one before; during the callback
/// `SavedValue` still holds the old value. Values compare exactly.
template <class T>
class ChangeListener {
public:
    explicit ChangeListener(std::function<void()> callback) : callback_(std::move(callback)) {}
    ChangeListener(std::function<void()> callback, T value)
        : callback_(std::move(callback)), SavedValue(std::move(value)), IsInitialized(true) {}

    void Update(const T& value) {
        IsChanged = false;
        if (IsInitialized) {
            if (value == SavedValue) return;
            IsChanged = true;
            Call();
            SavedValue = value;
            return;
        }
        SavedValue = value;
        Call();
        IsInitialized = true;
    }

private:
    void Call() {
        if (!callback_) throw Engine::NullReferenceError("a change listener without a callback");
        callback_();
    }
    std::function<void()> callback_;

public:
    T SavedValue{};
    bool IsInitialized = false;
    bool IsChanged = false;
};

}  // namespace Zelk::ToolKit::LegacyDrawing
