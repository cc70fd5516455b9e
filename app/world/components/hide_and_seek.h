#pragma once

// The records of the hide-and-seek state on the Game context that the character boxes game shares with the
// hide-and-seek game: its letters are hide-and-seek members too.

#include <string>

#include "engine/base/math/geometry.h"
#include "engine/base/tracked.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
class IHideAndSeekCharacter;
}

namespace Zelk::Quorvane::Games::HideAndSeek::Components {

/// A member of the hide-and-seek play: its behaviour, which the character boxes game leaves empty, and its name.
struct HideAndSeekCharacter {
    Ref<IHideAndSeekCharacter> behaviour;
    std::string name;
};

/// A scale that the scale-lerp system approaches.
struct ScaleToValueComponent {
    Vector3 value;
};

struct ToShowUpPosition {
    Vector3 value;
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek::Components
