#pragma once

#include "engine/base/math/geometry.h"

namespace Engine {

/// What a component implements to be drawn by the canvas above it, in tree order.
class CanvasElement {
public:
    /// Whether it takes pointers, and hides from them what lies behind.
    bool raycastTarget = true;

    virtual void DrawOnCanvas() = 0;
    virtual Rect LocalRect() const = 0;

protected:
    ~CanvasElement() = default;
};

}  // namespace Engine
