#pragma once

// The fireworks station as the entity systems see it: the station itself, its buttons under the silhouettes, and the
// toy that a dancing letter holds (`IObjectInHand`, with the other syllable games' interfaces).

#include <vector>

#include "engine/base/math/vector.h"
#include "engine/scene/transform.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class IFireworkButton;

/// A firework station, as the level set-up and the end of the level use it.
class IFirework {
public:
    virtual ~IFirework() = default;

    /// How far below the view's centre the station's foot lies, by its width class.
    virtual float BotSize() = 0;
    /// Ordered by world x.
    virtual std::vector<Ref<IFireworkButton>> GetButtons() = 0;
    virtual void ChangeParent(Ref<Transform> newParent) = 0;
    /// Lights the fuses, once.
    virtual void StartFinalPart() = 0;
};

/// The station as its fuses, rockets and stars report back to it.
class IFireworkBehaviour {
public:
    virtual ~IFireworkBehaviour() = default;

    virtual float BotSize() = 0;
    virtual void StartFinalPart() = 0;
    virtual float GetBotSize() = 0;
    /// A fuse has burnt down; the rockets go once every fuse has.
    virtual void StartFireworks() = 0;
    virtual void DestroySound() = 0;
    virtual void FinishedFireworks() = 0;
    virtual std::vector<Ref<IFireworkButton>> GetButtons() = 0;
    virtual void ChangeParent(Ref<Transform> newParent) = 0;
};

/// One button under a silhouette: the letter that stands on it presses it down.
class IFireworkButton {
public:
    virtual ~IFireworkButton() = default;

    /// Local y scale per unit of world height.
    virtual float ScaleKof() const = 0;
    virtual void StartAnim() = 0;
    virtual void ReplacePosition(Vector3 pos) = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual float GetUpDot() const = 0;
    virtual Vector3 GetScale() const = 0;
    virtual void SetYScale(float scale) = 0;
    virtual void StartLights(float delay) = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
