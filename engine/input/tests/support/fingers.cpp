/*
 * Plays finger and key input for tests by feeding events and running the frames that take them in,
 * so the effects are there when a call returns. `Down`, `Move` and `Up` run a frame each; slides,
 * taps, holds and drags are built from them. A scene object is turned into a screen point by
 * looking for a spot where `Pick` really finds it.
 */
#include "engine/input/tests/support/fingers.h"

#include <map>

#include "engine/base/time.h"
#include "engine/input/feed.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame.h"

namespace Engine::Fingers {
namespace {

constexpr int kSearchRings = 5;  // of points round the middle of a collider

// The last place of each finger, kept between calls so that `Up` and `Slide` need not be told.
Vector2& PositionOf(int finger) {
    static std::map<int, Vector2> positions;
    return positions[finger];
}

int FramesIn(float seconds) { return Math::Max(1, Math::RoundToInt(seconds / Time::kStep)); }

bool Reaches(Vector2 screenPoint, Ref<SceneObject> object) {
    const std::optional<RaycastHit> hit = Pointer::Pick(screenPoint);
    return hit && hit->transform->IsChildOf(object->transform);
}

/// Searches the collider from its middle outwards.
std::optional<Vector2> OpenPoint(const Collider& collider, Ref<SceneObject> object) {
    const Bounds bounds = collider.WorldBounds();
    // The outermost ring lies at 5 / 5.5 of the extents, about 0.91, and so inside the edge.
    const Vector3 step = bounds.extents / (kSearchRings + 0.5f);
    for (int ring = 0; ring <= kSearchRings; ++ring) {
        for (int x = -ring; x <= ring; ++x) {
            // Walks only the rim of the ring: its left and right columns in full, the others at
            // top and bottom. Ring 0 takes the first case, which keeps the step from being 0.
            for (int y = -ring; y <= ring; y += Math::Abs(x) == ring ? 1 : 2 * ring) {
                const Vector2 point = ScreenPoint(bounds.center + Vector3::Scale(step, Vector2(Vector2Int(x, y))),
                                                  collider.sceneObject->layer);
                if (Reaches(point, object)) return point;
            }
        }
    }
    return std::nullopt;
}

template <class Part>
std::optional<Vector3> MiddleOf(Ref<SceneObject> object) {
    const std::vector<Ref<Part>> parts = object->GetComponentsInChildren<Part>();
    if (parts.empty()) return std::nullopt;
    // Starting from a real part keeps the origin from being pulled into the bounds.
    Bounds bounds = parts.front()->WorldBounds();
    for (const Ref<Part>& part : parts) bounds.Encapsulate(part->WorldBounds());
    return bounds.center;
}

Ref<Camera> CameraOf(int layer) {
    const std::vector<Ref<Camera>> cameras = Camera::All();
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        if (!(*camera)->targetTexture && ((*camera)->cullingMask & Layers::Bit(layer))) return *camera;
    }
    return nullptr;
}

}  // namespace

Vector2 ScreenPoint(Vector3 world, int layer) {
    const Ref<Camera> camera = CameraOf(layer);
    if (!camera) throw InvalidOperationError("No camera shows the layer " + std::to_string(layer));
    return camera->WorldToScreenPoint(world).XY();
}

Vector2 ScreenPoint(Ref<SceneObject> object) {
    for (const Ref<Collider>& collider : object->GetComponentsInChildren<Collider>()) {
        // Without a camera for the layer, `OpenPoint` would throw through `ScreenPoint`.
        if (!collider->IsActiveAndEnabled() || !CameraOf(collider->sceneObject->layer)) continue;
        if (const std::optional<Vector2> point = OpenPoint(*collider, object)) return *point;
    }
    // Nothing open was found, so aim at the middle of the colliders, else of the drawn parts, else
    // at the position; a tap there may hit what covers the object.
    const Vector3 drawnAt = MiddleOf<Renderer>(object).value_or(object->transform->Position());
    return ScreenPoint(MiddleOf<Collider>(object).value_or(drawnAt), object->layer);
}

bool CanReach(Ref<SceneObject> object) {
    return object && CameraOf(object->layer) && Reaches(ScreenPoint(object), object);
}

void Down(Vector2 position, int finger) {
    InputFeed::TouchDown(finger, PositionOf(finger) = position);
    Frame::Step();
}

void Move(Vector2 position, int finger) {
    InputFeed::TouchMove(finger, PositionOf(finger) = position);
    Frame::Step();
}

void Up(int finger) {
    InputFeed::TouchUp(finger, PositionOf(finger));
    Frame::Step();
}

void Slide(Vector2 to, float seconds, int finger) {
    const Vector2 from = PositionOf(finger);
    const int frames = FramesIn(seconds);
    // With 4 frames the finger stops at 1/4, 2/4 and 3/4; the last move lands exactly on the
    // target.
    for (int frame = 1; frame < frames; ++frame)
        Move(Vector2::Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)), finger);
    Move(to, finger);
}

// Still takes three frames, as `Slide` makes at least one move.
void Tap(Vector2 position) { Hold(position, 0); }

void Tap(Ref<SceneObject> object) { Tap(ScreenPoint(object)); }

void Hold(Vector2 position, float seconds) { Drag(position, position, seconds); }

void Drag(Vector2 from, Vector2 to, float seconds) {
    Down(from);
    Slide(to, seconds);
    Up();
}

void Drag(Ref<SceneObject> from, Ref<SceneObject> to, float seconds) {
    // Both points are found before the finger goes down, so a target that moves is not followed.
    Drag(ScreenPoint(from), ScreenPoint(to), seconds);
}

void Press(Key key) {
    InputFeed::KeyDown(key);
    Frame::Step();
    InputFeed::KeyUp(key);
    Frame::Step();
}

}  // namespace Engine::Fingers
