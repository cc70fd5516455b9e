#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"

// Private to the input module: the state that the feed writes and `Input` reads.

namespace Engine {

/// A key or a mouse button during one frame.
struct ButtonState {
    bool held = false;
    bool changed = false;

    bool WentDown() const { return changed && held; }
    bool WentUp() const { return changed && !held; }
    /// Gives false, and does nothing, if this would be its second change in the frame.
    bool TrySet(bool nowHeld);
};

/// Two pairs of opposite keys, and the eased value that follows them.
struct InputAxis {
    std::string_view name;
    std::array<Key, 2> negative;
    std::array<Key, 2> positive;
    float eased = 0;
};

/// Tells a finger from the others, and from the left mouse button.
struct TouchSource {
    bool isMouse = false;
    std::int64_t finger = 0;

    friend bool operator==(const TouchSource&, const TouchSource&) = default;
};

class Devices {
public:
    /// Applies one event. It gives false if it must wait for the next frame, which holds up all later ones.
    using DeviceEvent = std::function<bool(Devices&)>;

    std::vector<Touch> touches;
    std::array<ButtonState, kMouseButtonCount> buttons;
    std::array<ButtonState, static_cast<std::size_t>(Key::Other) + 1> keys;
    std::array<InputAxis, 2> axes = {{
        {"Horizontal", {Key::LeftArrow, Key::A}, {Key::RightArrow, Key::D}},
        {"Vertical", {Key::DownArrow, Key::S}, {Key::UpArrow, Key::W}},
    }};
    Vector2 pointer;
    Vector2 hover;
    Vector2 wheel;
    std::string typed;
    bool keysHidden = false;
    bool multiTouch = true;
    /// A touch has come with a measured pressure.
    bool pressureSupported = false;
    bool simulateMouse = true;

    static Devices& Get();

    void Queue(DeviceEvent event) { queue_.push_back(std::move(event)); }
    /// Begins a frame.
    void Refresh();

    ButtonState KeyState(Key key) const { return keysHidden ? ButtonState() : keys.at(static_cast<std::size_t>(key)); }
    float RawValue(const InputAxis& axis) const;
    bool IsHeld(TouchSource source) const;

    // Events, which give what a `DeviceEvent` gives.
    /// A pressure below 0 is one that the device does not measure.
    bool Begin(TouchSource source, Vector2 position, float pressure = -1);
    bool Move(TouchSource source, Vector2 position, float pressure = -1);
    bool Lift(TouchSource source, TouchPhase phase);
    bool CancelAll();

private:
    /// -1 unless it is down.
    int IndexOf(TouchSource source) const;
    void AgeTouches();
    void EaseAxes();

    std::deque<DeviceEvent> queue_;
    /// One for each touch.
    std::vector<TouchSource> sources_;
};

/// The frame stages of the module's other files.
void SendPointerHooks();
void AdvanceGestures();

}  // namespace Engine
