/*
 * Keeps the input state of one frame and applies queued device events to it. Refresh first ages
 * the last frame's changes away, then runs events in order until one refuses, and eases the axes
 * last, from the keys as they then stand. Begin, Move and Lift refuse what would overwrite a
 * change that the frame must still show, so a tap faster than one frame spreads over several.
 */
#include "engine/input/devices.h"

#include <algorithm>

#include "engine/base/time.h"

namespace Engine {
namespace {

constexpr float kAxisSpeed = 3;  // units a second
constexpr int kMouseFingerId = 0;

}  // namespace

bool ButtonState::TrySet(bool nowHeld) {
    // A repeat counts as done: refusing it would block the queue for good, since it would still be
    // a repeat next frame.
    if (held == nowHeld) return true;
    if (changed) return false;
    *this = {nowHeld, true};
    return true;
}

Devices& Devices::Get() {
    static Devices devices;
    return devices;
}

void Devices::Refresh() {
    AgeTouches();
    for (ButtonState& button : buttons) button.changed = false;
    for (ButtonState& key : keys) key.changed = false;
    wheel = {};
    typed.clear();
    keysHidden = false;
    while (!queue_.empty() && queue_.front()(*this)) queue_.pop_front();
    EaseAxes();
}

void Devices::AgeTouches() {
    // Backwards, so that an erasure shifts only entries already visited. Both lists lose the same
    // index, as sources_[i] belongs to touches[i].
    for (auto index = std::ssize(touches) - 1; index >= 0; --index) {
        if (touches[index].IsLifted()) {
            touches.erase(touches.begin() + index);
            sources_.erase(sources_.begin() + index);
        } else {
            touches[index].phase = TouchPhase::Stationary;
            touches[index].deltaPosition = {};
        }
    }
}

void Devices::EaseAxes() {
    for (InputAxis& axis : axes) {
        const float target = RawValue(axis);
        // Reversing starts from the centre: at 0.5 with target -1 the product is -0.5, so the
        // value drops to 0 first. With target 0 it eases down instead.
        if (target * axis.eased < 0) axis.eased = 0;
        axis.eased = Math::MoveTowards(axis.eased, target, kAxisSpeed * Time::kStep);
    }
}

float Devices::RawValue(const InputAxis& axis) const {
    const auto isHeld = [this](Key key) { return KeyState(key).held; };
    // Two keys on one side count once, and opposite sides cancel to 0.
    return static_cast<float>(std::ranges::any_of(axis.positive, isHeld) - std::ranges::any_of(axis.negative, isHeld));
}

int Devices::IndexOf(TouchSource source) const {
    for (int index = 0; index < std::ssize(touches); ++index) {
        if (sources_[index] == source && !touches[index].IsLifted()) return index;
    }
    return -1;
}

bool Devices::IsHeld(TouchSource source) const { return IndexOf(source) >= 0; }

bool Devices::Begin(TouchSource source, Vector2 position, float pressure) {
    if (IsHeld(source)) return true;
    // Waiting for the lifted finger's id to come free makes the second of two quick taps the mouse as well.
    if (std::ranges::any_of(touches, &Touch::IsLifted)) return false;
    // The dropped finger gets no entry, so its later moves and lift find nothing and are dropped
    // too.
    if (!multiTouch && !touches.empty()) return true;

    // Takes the lowest free id and keeps the touches sorted by it: with ids 0 and 2, the new touch
    // gets id 1 and index 1.
    int id = 0;
    while (id < std::ssize(touches) && touches[id].fingerId == id) ++id;
    touches.insert(touches.begin() + id, {.fingerId = id, .position = position});
    if (pressure >= 0) {
        touches[id].pressure = std::min(pressure, 1.f);
        pressureSupported = true;
    }
    sources_.insert(sources_.begin() + id, source);
    if (id == kMouseFingerId) {
        pointer = hover = position;
        buttons[kLeftButton].TrySet(true);
    }
    return true;
}

bool Devices::Move(TouchSource source, Vector2 position, float pressure) {
    const int index = IndexOf(source);
    if (index >= 0 && pressure >= 0) {
        touches[index].pressure = std::min(pressure, 1.f);
        pressureSupported = true;
    }
    if (index < 0 || touches[index].position == position) return true;
    Touch& touch = touches[index];
    if (touch.phase == TouchPhase::Began) return false;
    // Adds up, as several moves may fall in one frame: 10 to 14 to 20 gives 4 + 6 = 10.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    touch.phase = TouchPhase::Moved;
    if (touch.fingerId == kMouseFingerId) pointer = hover = position;
    return true;
}

bool Devices::Lift(TouchSource source, TouchPhase phase) {
    const int index = IndexOf(source);
    if (index < 0) return true;
    if (touches[index].phase == TouchPhase::Began) return false;
    touches[index].phase = phase;
    if (touches[index].fingerId == kMouseFingerId) buttons[kLeftButton].TrySet(false);
    return true;
}

bool Devices::CancelAll() {
    for (TouchSource source : sources_) {
        if (!Lift(source, TouchPhase::Canceled)) return false;
    }
    if (!buttons[kRightButton].TrySet(false) || !buttons[kMiddleButton].TrySet(false)) return false;
    for (ButtonState& key : keys) {
        // Clears `changed` as well, so WentUp stays false.
        if (key.held) key = {};
    }
    return true;
}

}  // namespace Engine
