#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_element.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

enum class CanvasMode { ScreenSpaceOverlay, WorldSpace };

/// Lays out and draws the rectangles, graphics and texts below it, in tree order. An overlay covers the screen after
/// all cameras, one unit to a pixel; a canvas in the world is sorted among the other renderers as a whole.
class Canvas final : public Renderer {
public:
    CanvasMode renderMode = CanvasMode::ScreenSpaceOverlay;
    /// For an overlay: scales it so that the screen is this many units high. 0 leaves it unscaled.
    float referenceHeight = 0;
    /// Through which a canvas in the world is touched; none for the main camera.
    Ref<Camera> worldCamera;

    static void Describe(Type<Canvas>& type);

    Bounds WorldBounds() const override;
    /// Null for an overlay.
    const Camera* EventCamera() const;
    /// The enabled elements of active objects, from back to front.
    std::vector<Component*> Elements() const;

    /// The enabled ones from back to front: those in the world, then the overlays, each by sorting order.
    static std::vector<Canvas*> All();
    static void LayOutAll();
    static void DrawOverlays();

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void Submit() override;
    void LayOut();
    void DrawElements() const;
};

/// A screen point in an object's own x and y, as a camera sees it; no camera stands for an overlay.
Vector2 ScreenToLocal(const Transform& transform, Vector2 screenPoint, const Camera* camera);

}  // namespace Engine
