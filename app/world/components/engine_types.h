#pragma once

// What records hold of the engine, declared only where that is enough, so that a header of records stays light.

#include "engine/base/math/quaternion.h"
#include "engine/base/math/vector.h"
#include "engine/base/tracked.h"
#include "toolkit/core/zelk.h"

namespace Engine {

class AnimationClip;
class Animator;
class AnimatorController;
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class LineRenderer;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class RenderTexture;
class Rigidbody;
class SceneObject;
class TimelinePlayer;
class Transform;
enum class WrapMode;

}  // namespace Engine
