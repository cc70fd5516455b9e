#pragma once

// The interfaces through which the syllable games' systems reach scene behaviours. Those that a game owns itself (a
// firework station, an elevator cabin, the rocket's capsule ...) are only declared here, for the records that hold
// them; the game that builds the behaviour defines them.

#include <memory>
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
class IRocketCabin;
class IFirework;
class IFireworkButton;
class ICabin;
class IElevatorBehaviour;
class IElevatorCameraBehaviour;
class IElevatorLetterBehaviour;
class ElevatorSettings;
struct PlanetLayerData;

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

/// Where the level dance takes its dance from: the elevator game's settings give a name and its length.
class IDanceSettings {
public:
    virtual ~IDanceSettings() = default;

    virtual std::string ReturnAnimationDance() const = 0;
    virtual float ReturnLengthOfAnimationDance(const std::string& name) const = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
