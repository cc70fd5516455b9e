#pragma once

// The records that only the EggsGame context has.

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/letters.h"
#include "engine/base/text/date_time.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Games::Eggs {
class EggData;
class PlatformColors;
}  // namespace Zelk::Quorvane::Games::Eggs

namespace Zelk::Quorvane::Vantorin::Components {

/// A collider that the game switches on and off (egg, hand).
struct ColliderComponent {
    Ref<Collider> value;
};

/// Animator state name of a cracked egg.
struct CrackedState {
    std::string value;
};

struct DeviceTilt {
    Vector3 value;
};

/// Animator trigger and state names of eggs, hand and letters, and hand, camera, shake and idle timings.
struct EggsAnimationSettings {
    std::string eggClickTrigger;
    std::string eggBreakTrigger;
    std::string eggBrokenState;
    std::string handSwingTrigger;
    std::string handGrabBool;
    std::string handGrabState;
    std::string joyfulShortStateName;
    std::string letterIdleStateName;
    int handSpeed = 0;
    int cameraSpeed = 0;
    int shakeDuration = 0;
    int idleInBasketDuration = 0;
};

struct EggsBezierPointId {
    int value = 0;
};

/// Eggs, platforms, particle templates and level borders of the scene.
struct EggsSceneObjects {
    std::vector<Ref<SceneObject>> eggs;
    std::vector<Ref<SceneObject>> platforms;
    Ref<SceneObject> eggParticles;
    Ref<SceneObject> starsParticles;
    std::vector<Ref<SceneObject>> horizontalLevelBorders;
    Ref<SceneObject> bottomBorder;
};

/// Hand name, egg layout, counts, voice clips, egg data, platform colours, whether eggs are blocked.
struct EggsLevelSettings {
    std::string handName;
    std::vector<Vector3> eggsLayout;
    int eggsCount = 0;
    int eggMaxCount = 0;
    int platformsCount = 0;
    std::vector<std::shared_ptr<AudioClip>> audioResource;
    std::shared_ptr<Games::Eggs::EggData> data;
    std::shared_ptr<Games::Eggs::PlatformColors> colors;
    bool eggsBlocked = false;
};

/// World point of a tap that hit nothing.
struct EmptyTap {
    Vector2 position;
};

struct FinalActionDelay {
    float value = 0;
};

/// Countdown in seconds of an idle pause.
struct IdleDelay {
    float value = 0;
};

/// Number of a letter's idle animation (random 1 to 3).
struct IdleState {
    int value = 0;
};

/// Times the hand was touched (the hand gets angry at 5).
struct Interacted {
    int times = 0;
};

/// Countdown in seconds before a letter introduces itself.
struct IntroductionDelay {
    float value = 0;
};

/// Platform transform that a letter is parented to.
struct LinkedPlatform {
    Ref<Transform> value;
};

/// Next position of a platform as platforms close up.
struct NextPosition {
    float value = 0;
};

/// Countdown in seconds of a platform step.
struct PlatformDelay {
    float value = 0;
};

/// Index of the letter in the word; selects its voice.
struct PositionInWord {
    int value = 0;
};

/// The egg's rigid body.
struct RigidBody {
    Ref<Rigidbody> value;
};

/// Times an egg was tapped.
struct Tapped {
    int times = 0;
};

/// Taps needed to open an egg.
struct TapsToOpen {
    int number = 0;
};

struct TotalElapsed {
    TimeSpan time;
};

/// Tween sequence playing on the entity (letter idle, egg shake).
struct TweenSequence {
    Sequence value;
};

/// Variant number of an egg.
struct Variant {
    int number = 0;
};

}  // namespace Zelk::Quorvane::Vantorin::Components
