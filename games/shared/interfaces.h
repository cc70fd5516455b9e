#pragma once

// The interfaces through which the syllable games' systems reach scene behaviours. Those that a game owns itself (a
// firework station, an elevator cabin, the rocket's capsule ...) are only declared here, for the records that hold
// them; the game that builds the behaviour defines them.

#include <memory>
#include <optional>
#include <string>

#include "app/world/components/engine_types.h"
#include "contexts/fwd.h"
#include "engine/base/math/vector.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class ILetter;
class ISilhouette;
class ISounds;
class ILevel;
class ILevelInitBehavior;
class ICamera;
class ISpaceItem;
class ILettersPool;

// Declared for the records; the games that own them define them.
class IFirework;
class IFireworkButton;
class IElevatorLetterBehaviour;
class ElevatorSettings;

/// One layer of the space background: how many items of which templates, their sizes, turning, clips and falling
/// speed, and the grid they start on. Speeds are units and degrees a frame.
struct PlanetLayerData {
    int Layer = 0;
    int ObjectsCount = 0;
    int PlanetsOnScreen = 1;
    float Scale = 1;
    float ScaleRandKof = 1;
    float ZRotationSpeed = 0;
    float ZRotationRandKof = 0;
    float AnimationSpeed = 0;
    float MovementSpeedKof = 0;
    float PlanetOffset = 0;
    float YOffsetDiv = 1;
    std::string NamePrefix;
    int TemplatesCount = 1;
    std::optional<float> FixedX;
};

/// The rocket and its capsules: one capsule is shown a level, with the clips that make it fly, wiggle, idle, react to
/// the child and assemble, and an end-of-game scenario of the rocket's own that is switched on for the final flight.
class IRocketCabin {
public:
    virtual ~IRocketCabin() = default;

    /// The chosen end-of-game scenario, a child index of the rocket; -1 until one is chosen.
    virtual int numOfCutscene() const = 0;
    virtual void CreateEntity() = 0;
    virtual void DestroyEntity() = 0;
    virtual void ReplacePosition(Vector3 position) = 0;
    virtual Ref<SceneObject> GetSceneObject() const = 0;
    /// Shows or hides the capsule of that level and makes it the current one.
    virtual void SetActiveCabinByIndex(int index, bool isEnable) = 0;
    /// On the current capsule.
    virtual void PlayAnim(const std::string& animName, WrapMode mode, float speed) = 0;
    virtual void PlayAnim(Ref<SceneObject> go, const std::string& animName, WrapMode mode, float speed) = 0;
    /// Starts the clip, looped, on every capsule that plays nothing.
    virtual void PlayForegroundAnimIfAnimationIsReady(const std::string& animName) = 0;
    virtual void StopAnim() = 0;
    virtual void EnableEndGameScenario() = 0;
    /// The length of the chosen scenario in seconds; it chooses one if none is chosen yet.
    virtual float TimeToAwaitForEndOfCutscene() = 0;
    virtual bool IsAnimPlaying(Ref<SceneObject> go) const = 0;
};

/// An elevator shaft of the elevator game, which the letters and the game's systems reach.
class IElevatorBehaviour {
public:
    virtual ~IElevatorBehaviour() = default;

    /// How far the shaft's inner edge lies from the centre line; unused by the game.
    virtual float ReturnDistanceToCenter() const = 0;
    /// A shaft whose collider is off takes no presses.
    virtual void TurnCollider(bool state) = 0;
    /// True for a shaft left of the centre line.
    virtual bool LookAtLeftElevator() const = 0;
    /// The motor's pitch and volume follow the belt's speed.
    virtual void PlaySoundLoop(float speed) = 0;
};

/// A cabin of an elevator shaft.
class ICabin {
public:
    virtual ~ICabin() = default;

    virtual void ReplacePosition(float x, float y, float z) = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual void DestroyObject() = 0;
};

/// The camera of the elevator and rocket games: its orthographic size and height, which the camera moves ease.
class IElevatorCameraBehaviour {
public:
    virtual ~IElevatorCameraBehaviour() = default;

    virtual void ReplacePosition(float x, float y, float z) = 0;
    virtual void ReplaceCameraSize(float size) = 0;
    virtual float ReturnCameraSize() const = 0;
    virtual float ReturnCameraHeight() const = 0;
    /// The bottom and top of the view.
    virtual Vector2 ReturnYBordersOfCamera() const = 0;
    /// The left and right of the view.
    virtual Vector2 ReturnXBordersOfCamera() const = 0;
};

/// The toy that a fireworks letter holds.
class IObjectInHand {
public:
    virtual ~IObjectInHand() = default;

    virtual void SetParent(Ref<Transform> parent) = 0;
    virtual void StartAction() = 0;
};

/// The rocking of a floating letter about its own axis, and its return upright. The game whose letters float makes
/// one for each level; a letter's idle motion turns its own copy.
class IRotationHelper {
public:
    virtual ~IRotationHelper() = default;

    virtual void SetTransform(Ref<Transform> neededTransform) = 0;
    /// One rocking step; at the borders it turns the other way when `isCheckBorders` is set.
    virtual void Rotation(bool isCheckBorders) = 0;
    /// One step back upright; false once it is there.
    virtual bool RotationToZero() = 0;
    /// A copy for one letter, with its own random direction and border.
    virtual std::shared_ptr<IRotationHelper> CopyObject() const = 0;
};

/// The ranges from which a floating letter's drift is drawn: its amplitudes in world units and its half periods in
/// seconds.
struct SinusoidalParams {
    float xMinOffset = 0;
    float xMaxOffset = 0;
    float yMinOffset = 0;
    float yMaxOffset = 0;
    float deltaMinX = 0;
    float deltaMaxX = 0;
    float deltaMinY = 0;
    float deltaMaxY = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
