#pragma once

// What the platforms game's systems ask of the scene objects of its platforms, its letter, its carriage and its sky.

#include <string>

#include "app/core/assets/bundle_name.h"
#include "app/world/components/engine_types.h"

namespace Zelk::Quorvane::Games::Platforms {

/// Which height the letter's right hand is at, from its origin.
enum class LetterHandPosition { TopMiddle = 0, Middle = 1, Down = 2, Top = 3 };

namespace Behaviours {

/// A cube, a balloon or a flying platform: it shows a letter and tells the letter where to land.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    /// Shows the outline of the letter, in upper case, from the bundle.
    virtual void SetLetter(const std::string& letter, BundleName bundle) = 0;
    /// From the platform's position to the point where the letter's foot lands.
    virtual Vector3 GetUpDotOffset() = 0;
    virtual std::string GetPlatformLetter() const = 0;
};

/// The letter character that the child sends from platform to platform.
class IPlatformCharacter {
public:
    virtual ~IPlatformCharacter() = default;
    /// From the letter's foot to its origin.
    virtual Vector3 GetOffsetToFoot() = 0;
    virtual LetterHandPosition HandPosition() const = 0;
};

/// The carriage that carries the letter off in the final cutscene.
class ICarriageBehaviour {
public:
    virtual ~ICarriageBehaviour() = default;
    virtual void StartCutscene(Ref<Transform> letter) = 0;
};

/// Scrolls the texture of the flying variant's sky.
class IMaterialMover {
public:
    virtual ~IMaterialMover() = default;
    virtual void StartMove() = 0;
    virtual void StopMove() = 0;
};

}  // namespace Behaviours
}  // namespace Zelk::Quorvane::Games::Platforms
