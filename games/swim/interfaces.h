#pragma once

// The links from the swim-and-catch game's entities to the touch, trigger and renderer behaviours of their objects.

#include "engine/base/math/vector.h"
#include "engine/base/tracked.h"

namespace Engine {
class Renderer;
}

namespace Zelk::Quorvane::Games::SwimAndCatch {

/// The screen's touch, sampled once a frame.
class ITouchable {
public:
    virtual ~ITouchable() = default;
    /// A finger is on the screen in this frame.
    virtual bool Touched() const = 0;
    /// The first finger, in world units.
    virtual Vector2 TouchPosition() const = 0;
};

/// An object's trigger.
class ITriggerable {
public:
    virtual ~ITriggerable() = default;
    virtual bool IsInCollision() const = 0;
};

/// A background tile's renderer, whose gradient can drift.
class IRendererReplacer {
public:
    virtual ~IRendererReplacer() = default;
    virtual void AddOffset(Vector2 offset) = 0;
    virtual Ref<Engine::Renderer> GetRenderer() const = 0;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
