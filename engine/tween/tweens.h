#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace Engine {

class AudioSource;
class Camera;
class Material;

enum class RotateMode {
    /// Each angle goes the short way.
    Shortest,
    /// From the present angles, read in [0, 360), to the given ones as they stand.
    Beyond360,
    /// Turns by the given angles, about the world's axes or its own.
    WorldAxisAdd,
    LocalAxisAdd,
};

struct Shake {
    float strength = 1;
    /// Swings a second.
    int vibrato = 10;
    /// Degrees by which a swing may miss the way straight back.
    float randomness = 90;
    bool fadeOut = true;
};

/// Makes and controls tweens; see tween.h. Times are seconds of game time. The first argument is the target: with an
/// empty or dead one the tween ends silently at its first step. `snap` rounds to whole units.
namespace Tweens {

Sequence NewSequence();
/// Unlike tweens, it counts unscaled time unless told otherwise.
Tween DelayedCall(float seconds, std::function<void()> action, bool unscaledTime = true);

Tween Move(Ref<Transform> target, Vector3 to, float seconds, bool snap = false);
Tween MoveX(Ref<Transform> target, float to, float seconds, bool snap = false);
Tween MoveY(Ref<Transform> target, float to, float seconds, bool snap = false);
Tween MoveZ(Ref<Transform> target, float to, float seconds, bool snap = false);
Tween LocalMove(Ref<Transform> target, Vector3 to, float seconds, bool snap = false);
Tween LocalMoveX(Ref<Transform> target, float to, float seconds, bool snap = false);
Tween LocalMoveY(Ref<Transform> target, float to, float seconds, bool snap = false);
Tween LocalMoveZ(Ref<Transform> target, float to, float seconds, bool snap = false);

Tween Scale(Ref<Transform> target, Vector3 to, float seconds);
/// All three axes.
Tween Scale(Ref<Transform> target, float to, float seconds);
Tween ScaleX(Ref<Transform> target, float to, float seconds);
Tween ScaleY(Ref<Transform> target, float to, float seconds);
Tween ScaleZ(Ref<Transform> target, float to, float seconds);

Tween Rotate(Ref<Transform> target, Vector3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Ref<Transform> target, Vector3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
Tween Rotate(Ref<Transform> target, Quaternion to, float seconds);
Tween LocalRotate(Ref<Transform> target, Quaternion to, float seconds);

/// Arcs that rise `height` above the straight way.
Tween Jump(Ref<Transform> target, Vector3 to, float height, int jumps, float seconds, bool snap = false);
Tween LocalJump(Ref<Transform> target, Vector3 to, float height, int jumps, float seconds, bool snap = false);

/// Cubic Bezier stretches from the present position, at a constant speed before easing. `points` are triples: a
/// stretch's end, the control at its start and the control at its end. Any other count throws `ArgumentError`.
Tween Path(Ref<Transform> target, std::vector<Vector3> points, float seconds);
Tween LocalPath(Ref<Transform> target, std::vector<Vector3> points, float seconds);

/// Out by `punch` and back to the local start value, in dying swings. `vibrato` is swings a second, and `elasticity`,
/// 0 to 1, how far they go to the other side.
Tween PunchPosition(Ref<Transform> target, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Ref<Transform> target, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Ref<Transform> target, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);

/// Random swings about the local start value, which it ends on. The position stays in its x-y plane.
Tween ShakePosition(Ref<Transform> target, float seconds, Shake shake = {});
Tween ShakeScale(Ref<Transform> target, float seconds, Shake shake = {});
Tween ShakeRotation(Ref<Transform> target, float seconds, Shake shake = {});

/// `Fade` changes only the alpha. The material is not kept alive.
Tween Tint(const std::shared_ptr<Material>& target, Color to, float seconds, std::string property = "_Color");
Tween Fade(const std::shared_ptr<Material>& target, float alpha, float seconds, std::string property = "_Color");
Tween MaterialFloat(const std::shared_ptr<Material>& target, std::string property, float to, float seconds);
/// Of any component that describes a "color": a sprite, a graphic, a text. Another throws `ArgumentError`.
Tween Tint(Ref<Component> target, Color to, float seconds);
Tween Fade(Ref<Component> target, float alpha, float seconds);

Tween Volume(Ref<AudioSource> target, float to, float seconds);
Tween OrthographicSize(Ref<Camera> target, float to, float seconds);

/// Any value behind a getter and a setter. These have no target until given one.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float seconds);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float seconds);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds);
Tween Value(float from, float to, float seconds, std::function<void(float)> set);
/// Through the values in turn, each reached in its own time and with the ease anew. With `SetRelative` they are offsets
/// from the start value. Lists of unequal length throw `ArgumentError`.
Tween Through(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> values,
              std::vector<float> seconds);

/// By target: the transform, material or component itself, not its object. Tweens inside sequences are not reached.
/// Each gives how many it found.
int Kill(const Handle& target, bool complete = false);
int Complete(const Handle& target);
int Pause(const Handle& target);
int Resume(const Handle& target);
int Restart(const Handle& target);
bool IsTweening(const Handle& target);
inline int Kill(const Tracked* target, bool complete = false) { return Kill(Handle(target), complete); }

/// Killing all spares those that were told to persist.
int KillAll(bool complete = false);
int PauseAll();
int ResumeAll();
int RestartAll();
/// Those in sequences aside.
int ActiveCount();

}  // namespace Tweens

/// Way points in world space, set in a scene or template for code to read. It moves nothing.
class TweenPath final : public Component {
public:
    std::vector<Vector3> points;

    static void Describe(Type<TweenPath>& type);
};

}  // namespace Engine
