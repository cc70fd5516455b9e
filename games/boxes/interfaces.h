#pragma once

// The interfaces through which the character boxes game's entities reach their scene behaviours.

#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/geometry.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// The scene's background overlay, which fades out when the first box opens.
class IBackground {
public:
    virtual ~IBackground() = default;
    virtual void ShowBackground(bool state) = 0;
};

/// A box: it fades away at the end, and the shadow under its lid fades when it throws out its parts.
class IBox {
public:
    virtual ~IBox() = default;
    virtual void StartHide(Ref<Transform> box) = 0;
    virtual void StartHideCapShadow(Ref<Transform> box) = 0;
    virtual void TurnOffHideMainMats() = 0;
    virtual Ref<SceneObject> SceneObject() = 0;
};

/// The word's character: its placement, its parts in groups, and its final animation.
class ICharacter {
public:
    virtual ~ICharacter() = default;
    virtual Vector3 GetStartPosition() = 0;
    virtual Vector3 GetStartScale() = 0;
    virtual Vector3 GetFinalPosition() = 0;
    virtual Vector3 GetFinalScale() = 0;
    virtual void UnpackCharacter() = 0;
    virtual void PackageCharacter() = 0;
    virtual void SetActive(bool value) = 0;
    virtual Ref<Transform> DetailsContainer() = 0;
    virtual int GroupsCount() = 0;
    virtual std::vector<Ref<::Engine::SceneObject>> GetDetailsByGroup(int group) = 0;
    virtual std::string GetFinalAnimName() = 0;
    virtual void StartFinalAnimation(float timeout) = 0;
    virtual int GetFinalAnimCount() = 0;
};

/// A part of the character: its flight out of a box and its place on the character.
class IDetail {
public:
    virtual ~IDetail() = default;
    virtual void StartFall(Vector3 start, Vector3 endScale) = 0;
    virtual Vector3 CurrentPosition() const = 0;
    virtual Vector3 CurrentScale() const = 0;
    virtual Vector3 TargetPosition() const = 0;
    virtual Ref<::Engine::SceneObject> GetTargetDetail() = 0;
};

/// The green pulse on the place where a held item belongs.
class IHighlighting {
public:
    virtual ~IHighlighting() = default;
    virtual void StartHighlight() = 0;
    virtual void StopHighlight() = 0;
};

/// A letter's touch area, which follows the letter while it peeks in at an edge.
class IHideAndSeekCharacter {
public:
    virtual ~IHideAndSeekCharacter() = default;
    /// 0 from the top, 1 from the right, -1 from the left.
    virtual void BeginActivity(int type) = 0;
    virtual void EndActivity() = 0;
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
