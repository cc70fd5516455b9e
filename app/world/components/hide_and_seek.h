#pragma once

// The records of the hide-and-seek state on the Game context that the character boxes game shares with the
// hide-and-seek game (its letters are hide-and-seek members too), and the characters' queue that the swim-and-catch
// game implements.

#include <string>

#include "app/world/components/engine_types.h"
#include "engine/base/math/geometry.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

class IHideAndSeekCharacter;

/// A queue of characters to come, of which a game reads whether the next one is a right one. The swim-and-catch
/// game's letters queue is one.
class ICharacterQueue {
public:
    virtual ~ICharacterQueue() = default;
    virtual bool isTopCharacterCorrect() const = 0;
    virtual std::string topCharacter() const = 0;
    virtual void Pop() = 0;
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek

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
