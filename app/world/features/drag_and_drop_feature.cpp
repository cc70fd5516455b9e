/*
 * Moves held members by the step their pointer behaviour works out, and pairs them with free
 * targets. The behaviours compute the step in their own frame hook; the systems read it through
 * MoveDelta and add it to Position. Two systems, one for held members and one for released ones,
 * share the Attacher, which gives both partners the same DragAndDropAttached id. That component
 * then takes the member out of dragging and the target out of the free ones.
 */
#include "app/world/features/drag_and_drop_feature.h"

#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

// With 10 units to go the step is 4, then 2.4 of the remaining 6, so the object slows down as it
// gets near.
constexpr float kStickyShare = 0.4f;  // of the way to the finger, each frame

bool BelongTogether(const GameEntity* member, const GameEntity* target) {
    return member->dragAndDropMember().value == target->dragAndDropTarget().value;
}

float DistanceBetween(const GameEntity* member, const GameEntity* target) {
    return Vector2::Distance(member->transformReplacer().value->GetWorldPosition().XY(),
                             target->transformReplacer().value->GetWorldPosition().XY());
}

class Attacher {
public:
    Attacher(GameContext& game, std::function<int()> nextId)
        : freeTargets_(game.GetGroup(AllOf(M::DragAndDropTarget, M::TransformReplacer).NoneOf(M::DragAndDropAttached))),
          nextId_(std::move(nextId)) {}

    // The id is drawn only once a target is found, so a failed attempt uses none up.
    void TryAttach(GameEntity* member) const {
        GameEntity* target = ClosestTarget(member);
        if (!target) return;
        const int id = nextId_();
        member->AddDragAndDropAttached(id);
        // The target is no longer free from here on, so a member handled later in the same run
        // must find another.
        target->AddDragAndDropAttached(id);
    }

private:
    GameEntity* ClosestTarget(const GameEntity* member) const {
        GameEntity* closest = nullptr;
        // Starting from the member's own reach makes one comparison serve for both limit and
        // minimum. With a reach of 2, targets at 1.5 and 1.2 lower it to 1.5 and then 1.2; one at
        // exactly 2 is not taken, and of two equally near the first found wins.
        float best = member->dragAndDropAttachmentDistance().value;
        for (GameEntity* target : freeTargets_.GetEntities()) {
            if (!BelongTogether(member, target)) continue;
            if (const float distance = DistanceBetween(member, target); distance < best) {
                best = distance;
                closest = target;
            }
        }
        return closest;
    }

    Group<GameEntity> freeTargets_;
    std::function<int()> nextId_;
};

Matcher<GameEntity> Members() {
    return AllOf(M::DragAndDrop, M::DragAndDropMember, M::TransformReplacer, M::DragAndDropAttachmentDistance);
}

struct SyncMovingSystem final : GroupSystem<GameEntity> {
    explicit SyncMovingSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Position, M::DragAndDrop, M::DragAndDropBehaviour, M::Tapped)
                                .NoneOf(M::DragAndDropAttached, M::MoveToPosition)) {}

    void Process(GameEntity* member) override {
        // The delta is already the step of one frame, so it is not scaled by the frame time.
        member->ReplacePosition(member->position().value + member->dragAndDropBehaviour().value->MoveDelta());
    }
};

struct CheckDistanceSystem final : GroupSystem<GameEntity> {
    CheckDistanceSystem(GameContext& game, Attacher attacher)
        : GroupSystem(game, Members().AllOf(M::Position, M::Tapped, M::DragAndDropTime).NoneOf(M::DragAndDropAttached)),
          attacher(std::move(attacher)) {}

    void Process(GameEntity* member) override {
        // Members that attach on release are left to CheckDistanceOnUnTapSystem; the others must
        // first have used up their time.
        if (member->isDragAndDropAttachmentWithUnTap() || member->dragAndDropTime().value > 0) return;
        attacher.TryAttach(member);
    }

    const Attacher attacher;
};

struct CheckDistanceOnUnTapSystem final : ReactiveSystem<GameEntity> {
    CheckDistanceOnUnTapSystem(GameContext& game, Attacher attacher)
        : ReactiveSystem(game, M::Tapped.Removed()), attacher(std::move(attacher)) {}

    // Drops members that were already attached while held. The remaining time is not asked for, so
    // a release attaches even before it has run out.
    bool Filter(GameEntity* entity) override { return freeMembers.Matches(*entity); }
    void React(const std::vector<GameEntity*>& members) override {
        for (GameEntity* member : members) attacher.TryAttach(member);
    }

    const Matcher<GameEntity> freeMembers = Members().NoneOf(M::DragAndDropAttached);
    const Attacher attacher;
};

struct DecreaseDragAndDropTimeSystem final : GroupSystem<GameEntity> {
    explicit DecreaseDragAndDropTimeSystem(GameContext& game)
        : GroupSystem(game, Members().AllOf(M::DragAndDropTime)),
          targets(game.GetGroup(AllOf(M::DragAndDropTarget, M::TransformReplacer))) {}

    void Process(GameEntity* member) override {
        // Changed in place, and not reset when the member leaves: of 0.5 seconds, 0.3 spent within
        // reach of a target leave 0.2 for the next visit.
        float& seconds = member->dragAndDropTime().value;
        const float reach = member->dragAndDropAttachmentDistance().value;
        for (const GameEntity* target : targets.GetEntities()) {
            if (seconds > 0 && BelongTogether(member, target) && DistanceBetween(member, target) <= reach) {
                seconds -= Time::Delta();
            }
        }
    }

    const Group<GameEntity> targets;
};

struct DragAndDropAttachedShiftPositionSystem final : ReactiveSystem<GameEntity> {
    explicit DragAndDropAttachedShiftPositionSystem(GameContext& game)
        : ReactiveSystem(game, M::DragAndDropAttached.Added()) {}

    // Member and target both receive DragAndDropAttached, so either may be shifted; one without a
    // position or a shift is left where it is.
    bool Filter(GameEntity* entity) override {
        return entity->hasPosition() && entity->hasDragAndDropShiftPositionWhenAttached();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* entity : entities) {
            entity->ReplacePosition(entity->position().value + entity->dragAndDropShiftPositionWhenAttached().value);
        }
    }
};

}  // namespace

void PointerFollower::OnCreated() { camera_ = Camera::Main(); }

Vector2 PointerFollower::PointerInWorld() const { return camera_->ScreenToWorldPoint(Input::MousePosition()).XY(); }

void PointerFollower::OnPointerDown() {
    pressed_ = true;
    // The systems may run before this behaviour's frame hook, and must not repeat the last step of an earlier drag.
    moveDelta_ = {};
}

void PointerFollower::Update() {
    // After the release the last step stays stored; SyncMovingSystem stops adding it once Tapped
    // is gone.
    if (pressed_) moveDelta_ = StepTo(PointerInWorld());
}

void DragAndDropBehaviour::OnPointerDown() {
    PointerFollower::OnPointerDown();
    // Starts at the grab point, or the first step would span the way from where the previous drag
    // ended.
    previous_ = PointerInWorld();
}

// The exchange stores the new pointer and yields the old one: moving from 3 to 5 gives 2, and
// resting at 5 then gives 0.
Vector2 DragAndDropBehaviour::StepTo(Vector2 pointer) { return pointer - std::exchange(previous_, pointer); }

// Measured from the object's own position, so the offset of the grab is not kept.
Vector2 DragAndDropClickStickyBehaviour::StepTo(Vector2 pointer) {
    return (pointer - transform->Position().XY()) * kStickyShare;
}

DragAndDropFeature::DragAndDropFeature(GameContext& game) {
    // Both systems get copies of one Attacher and so draw from one counter. The time is decreased
    // after the check, so a member whose time runs out in this run attaches in the next at the
    // earliest.
    const Attacher attacher(game, GetCounter(0));
    Add<SyncMovingSystem>(game);
    Add<CheckDistanceSystem>(game, attacher);
    Add<CheckDistanceOnUnTapSystem>(game, attacher);
    Add<DecreaseDragAndDropTimeSystem>(game);
    Add<DragAndDropAttachedShiftPositionSystem>(game);
}

std::function<int()> DragAndDropFeature::GetCounter(int counter) {
    // The count is shared because copying the function copies the lambda: with a plain int each
    // attaching system would hand out its own 1.
    return [count = std::make_shared<int>(counter)] { return ++*count; };
}

}  // namespace Zelk::Quorvane
