#pragma once

#include <functional>

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

class IDragAndDrop {
public:
    virtual ~IDragAndDrop() = default;

    /// What to add to the member's position in this frame, while it is held.
    virtual Vector2 MoveDelta() const = 0;
    virtual void SetMoveDelta(Vector2 value) = 0;
};

/// Drag-and-drop values for the pairing ids from `applicabilityToIdFrom` up to, but without, `applicabilityToIdTo`.
struct IDragAndDropParams {
    float attachmentDistance = 0;
    bool attachmentWithUnTap = false;
    float freeTimeKeepBeforeTarget = 0;
    int applicabilityToIdFrom = 0;
    int applicabilityToIdTo = 0;
};

namespace DragAndDropExtensions {

constexpr bool InRange(const IDragAndDropParams& currentParams, int id) {
    return currentParams.applicabilityToIdFrom <= id && id < currentParams.applicabilityToIdTo;
}

}  // namespace DragAndDropExtensions

/// What the two ways of dragging share: while its object is pressed, it works out a step in every frame.
class PointerFollower : public Behaviour, public IDragAndDrop {
public:
    Vector2 MoveDelta() const override { return moveDelta_; }
    void SetMoveDelta(Vector2 value) override { moveDelta_ = value; }

protected:
    void OnPointerDown() override;
    Vector2 PointerInWorld() const;

private:
    void OnCreated() override;
    void OnPointerUp() override { pressed_ = false; }
    void Update() override;
    virtual Vector2 StepTo(Vector2 pointer) = 0;

    Ref<Camera> camera_;
    Vector2 moveDelta_;
    bool pressed_ = false;
};

/// Follows the finger at the offset at which it was grabbed.
class DragAndDropBehaviour : public PointerFollower {
private:
    void OnPointerDown() override;
    Vector2 StepTo(Vector2 pointer) override;

    Vector2 previous_;
};

/// Closes in on the finger until it lies under it.
class DragAndDropClickStickyBehaviour : public PointerFollower {
private:
    Vector2 StepTo(Vector2 pointer) override;
};

/// Moves the members that are `Tapped`, and attaches each to the nearest free target of its pairing id within its
/// reach: on release, or while held once its `DragAndDropTime` has run out there. Both then have the same, fresh
/// `DragAndDropAttached`; what follows is up to the game.
class DragAndDropFeature final : public Feature {
public:
    explicit DragAndDropFeature(GameContext& game);

    /// Gives `counter + 1`, then `counter + 2` and so on. Its copies count together.
    static std::function<int()> GetCounter(int counter);
};

}  // namespace Zelk::Quorvane
