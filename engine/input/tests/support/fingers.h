#pragma once

#include "engine/input/keys.h"
#include "engine/scene/scene_object.h"

/// Touches the screen as a child would, for tests and the driver. Each call runs the frames that it takes, so its
/// effect shows when it returns. Positions are in screen pixels from the bottom left.
namespace Engine::Fingers {

/// Where the camera that draws that layer shows a point. Throws if none does.
Vector2 ScreenPoint(Vector3 world, int layer = Layers::kDefault);
/// A place at which a touch reaches a collider of the object, or of one below it. If there is none, the middle of
/// its colliders, else of its renderers, else its position.
Vector2 ScreenPoint(Ref<SceneObject> object);
/// Whether a touch at `ScreenPoint(object)` is on the screen and reaches it.
bool CanReach(Ref<SceneObject> object);

/// One frame each.
void Down(Vector2 position, int finger = 0);
void Move(Vector2 position, int finger = 0);
void Up(int finger = 0);
/// Moves a finger that is down, at an even speed.
void Slide(Vector2 to, float seconds, int finger = 0);

/// Three frames: down, held and up.
void Tap(Vector2 position);
void Tap(Ref<SceneObject> object);
void Hold(Vector2 position, float seconds);
/// Presses, slides and lifts at once, so the finger is still moving in its last held frame.
void Drag(Vector2 from, Vector2 to, float seconds = 0.5f);
void Drag(Ref<SceneObject> from, Ref<SceneObject> to, float seconds = 0.5f);

/// Down for one frame, then up.
void Press(Key key);
inline void Back() { Press(Key::Escape); }

}  // namespace Engine::Fingers
