/*
 * Keeps a list of enabled canvases, and lays out and draws from it. Enabling a canvas lists it and
 * lays it out at once; disabling removes it. A canvas in the world draws in `Submit`, an overlay
 * only through `DrawOverlays`, and both end in `DrawElements`, which walks `Elements` from back to
 * front.
 */
#include "engine/ui/canvas.h"

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/render/screen.h"

namespace Engine {
namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static Immortal<std::vector<Canvas*>> canvases;
    return *canvases;
}

}  // namespace

void Canvas::Describe(Type<Canvas>& type) {
    type.Base<Renderer>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("worldCamera", &Canvas::worldCamera);
}

Bounds Canvas::WorldBounds() const {
    // Starts as a point at the canvas's own position, so that point stays inside even when the
    // elements lie elsewhere. An overlay returns just the point.
    Bounds bounds(transform->Position(), {});
    if (renderMode != CanvasMode::WorldSpace) return bounds;
    for (Component* element : Elements()) {
        const Rect area = dynamic_cast<CanvasElement&>(*element).LocalRect();
        bounds.Encapsulate(Bounds(area.Center(), area.Size()).Transformed(element->transform->LocalToWorld()));
    }
    return bounds;
}

const Camera* Canvas::EventCamera() const {
    return renderMode == CanvasMode::WorldSpace ? (worldCamera ? worldCamera : Camera::Main()).Get() : nullptr;
}

std::vector<Component*> Canvas::Elements() const {
    std::vector<Component*> elements = FindComponents(typeid(CanvasElement), Reach::ActiveChildren);
    // Under nested canvases an element belongs to the nearest one above it. Without this test the
    // outer canvas would draw it a second time.
    std::erase_if(elements, [this](const Component* element) {
        return !element->IsActiveAndEnabled() || element->GetComponentInParent<Canvas>() != this;
    });
    return elements;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> canvases = EnabledCanvases();
    // False sorts before true, so a world canvas of order 5 still comes before an overlay of order
    // -1. Equal keys keep the order in which the canvases were enabled.
    std::ranges::stable_sort(canvases, {}, [](const Canvas* canvas) {
        return std::pair(canvas->renderMode != CanvasMode::WorldSpace, canvas->sortingOrder);
    });
    return canvases;
}

void Canvas::LayOutAll() {
    for (Canvas* canvas : EnabledCanvases()) canvas->LayOut();
}

void Canvas::DrawOverlays() {
    if (!Draw::IsActive()) return;
    for (const Canvas* canvas : All()) {
        if (canvas->renderMode != CanvasMode::WorldSpace) canvas->DrawElements();
    }
}

void Canvas::OnEnabled() {
    Renderer::OnEnabled();
    EnabledCanvases().push_back(this);
    LayOut();
}

void Canvas::OnDisabled() {
    Renderer::OnDisabled();
    std::erase(EnabledCanvases(), this);
}

void Canvas::Submit() {
    if (renderMode == CanvasMode::WorldSpace) DrawElements();
}

void Canvas::LayOut() {
    if (renderMode != CanvasMode::WorldSpace) {
        // With a 1920 by 1080 screen and a reference height of 540 the scale is 2: the size
        // becomes 960 by 540 units, and the position (960, 540).
        const float scale = referenceHeight > 0 ? Screen::Size().y / referenceHeight : 1;
        GetOrAddComponent<RectTransform>()->sizeDelta = Screen::Size() / scale;
        transform->SetLocalScale({scale, scale, 1});
        transform->SetPosition(Screen::Size() / 2);
    }
    // A canvas in the world keeps its own size and scale, and gets only this step.
    for (const Ref<RectTransform>& rectangle : GetComponentsInChildren<RectTransform>()) rectangle->FollowAnchors();
}

void Canvas::DrawElements() const {
    for (Component* element : Elements()) {
        Guard([&] { return element->Path(); }, [&] { dynamic_cast<CanvasElement&>(*element).DrawOnCanvas(); });
    }
}

Vector2 ScreenToLocal(const Transform& transform, Vector2 screenPoint, const Camera* camera) {
    // Without a camera, pixels are world units. On an overlay at (960, 540) with scale 2, the
    // point (1160, 540) becomes (100, 0).
    const Vector2 world = camera ? camera->ScreenToWorldPoint(screenPoint).XY() : screenPoint;
    return transform.InverseTransformPoint({world, transform.Position().z}).XY();
}

}  // namespace Engine
