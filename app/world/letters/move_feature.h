#pragma once

// Walks entities along paths of way points. Written once over the context: the letter games run it on their own.

#include <algorithm>

#include "app/world/components/letters.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"
#include "engine/scene/transform.h"

namespace Zelk::Quorvane {

namespace Utils {

/// One more than the highest way point id of the context; 0 when none has one.
template <class Context>
int GetNextFreeWayPointId(Context& context) {
    int highest = -1;
    for (const auto* point : context.GetGroup(Context::Matcher::WayPointId).GetEntities()) {
        highest = std::max(highest, point->wayPointId().value);
    }
    return highest + 1;
}

}  // namespace Utils

namespace Vantorin {

/// How a context's letter systems behave. The splash game's copy differs in the two marked points.
struct LetterSystemsTraits {
    /// A mover heading for a way point that does not exist is a fault ("Move feature bug"), not a mover that waits.
    static constexpr bool kMissingWayPointFails = false;
    /// Arrival is measured from the entity's `Position`, not from its transform.
    static constexpr bool kArrivesByPosition = false;
    /// Whether new way points are numbered by the feature; where the game numbers its own, they keep their ids.
    static constexpr bool kNumbersWayPoints = true;
    /// How near a mover comes to a way point to have reached it; 0 takes the settings' `MovementSettings`.
    static constexpr float kArrivalDistance = 0;
    /// Whether a letter is out of the walking: here when it is itself clean.
    template <class E>
    static bool IsWashed(E& letter) {
        return letter.isCleaned();
    }
};

namespace MoveSystems {

template <class Context>
class WayPointIdManagementSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit WayPointIdManagementSystem(Context& context)
        : ReactiveSystem<E>(context, Context::Matcher::WayPoint.Added()), context_(context) {}

private:
    bool Filter(E* point) override { return point->isEnabled() && !point->hasWayPointId(); }
    void React(const std::vector<E*>& points) override {
        for (E* point : points) point->AddWayPointId(Utils::GetNextFreeWayPointId(context_));
    }

    Context& context_;
};

template <class Context>
class WaitMoveDelaySystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit WaitMoveDelaySystem(Context& context) : GroupSystem<E>(context, AllOf(Context::Matcher::MoveDelay)) {}

private:
    void Process(E* mover) override {
        const float delay = mover->moveDelay().value;
        if (delay <= 0) {
            mover->RemoveMoveDelay();
            mover->isMovingStopped(false);
        } else {
            mover->ReplaceMoveDelay(delay - Time::Delta());
        }
    }
};

template <class Context>
Matcher<typename Context::Entity> Movers() {
    using M = typename Context::Matcher;
    return AllOf(M::CurrentWayPoint, M::FinalDestination, M::MoveSpeed).NoneOf(M::MoveDelay);
}

template <class Context, class Traits>
class MoveByPathSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit MoveByPathSystem(Context& context) : GroupSystem<E>(context, Movers<Context>()), context_(context) {}

private:
    void Process(E* mover) override {
        const E* point = context_.GetEntityWithWayPointId(mover->currentWayPoint().id);
        if (!point) {
            if constexpr (Traits::kMissingWayPointFails) throw InvalidOperationError("Move feature bug");
            return;
        }
        if (!mover->hasTransform() || !mover->transform().value || !point->hasPosition()) return;
        const Ref<Transform> transform = mover->transform().value;
        const Vector3 goal = point->position().value;
        const Vector3 next =
            Vector3::MoveTowards(transform->Position(), goal, mover->moveSpeed().value * Time::Delta());
        transform->SetPosition(next);
        mover->ReplacePosition(transform->Position());
        mover->isMoving(true);
        const Vector3 heading = (goal - next).Normalized();
        mover->ReplaceMoveDirection(Vector2(heading.x, heading.y));
    }

    Context& context_;
};

template <class Context, class Traits>
class ChangeWayPointSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit ChangeWayPointSystem(Context& context) : GroupSystem<E>(context, Movers<Context>()), context_(context) {}

private:
    void Process(E* mover) override {
        const E* point = context_.GetEntityWithWayPointId(mover->currentWayPoint().id);
        if (!point || !point->hasPosition()) return;
        Vector3 at;
        if constexpr (Traits::kArrivesByPosition) {
            if (!mover->hasPosition()) return;
            at = mover->position().value;
        } else {
            if (!mover->hasTransform() || !mover->transform().value) return;
            at = mover->transform().value->Position();
        }
        float reach = Traits::kArrivalDistance;
        if constexpr (Traits::kArrivalDistance <= 0) {
            const E* settings = context_.settingsEntity();
            if (!settings || !settings->hasMovementSettings()) return;
            reach = settings->movementSettings().minDistance;
        }
        if (Vector3::Distance(at, point->position().value) > reach) return;
        if (mover->currentWayPoint().id == mover->finalDestination().id) {
            mover->isMoving(false);
            return;
        }
        // A passed way point without a link, or a link to none, holds the mover where it stands.
        const E* next = point->hasWayPointLink() ? context_.GetEntityWithWayPointId(point->wayPointLink().id) : nullptr;
        if (!next) return;
        mover->currentWayPoint().id = next->wayPointId().value;
        mover->isWayPointChanged(true);
    }

    Context& context_;
};

template <class Context>
class DestroyMoveSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit DestroyMoveSystem(Context& context) : ReactiveSystem<E>(context, Context::Matcher::Moving.Removed()) {}

private:
    bool Filter(E* mover) override {
        return mover->isEnabled() && mover->hasFinalDestination() && mover->hasCurrentWayPoint() &&
               mover->hasMoveSpeed();
    }
    void React(const std::vector<E*>& movers) override {
        for (E* mover : movers) {
            mover->RemoveCurrentWayPoint();
            if (mover->hasMoveDirection()) mover->RemoveMoveDirection();
            mover->RemoveFinalDestination();
            mover->RemoveMoveSpeed();
        }
    }
};

}  // namespace MoveSystems

/// Every new way point starts free.
template <class Context>
class MarkInitialAvailableWayPointsSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit MarkInitialAvailableWayPointsSystem(Context& context)
        : ReactiveSystem<E>(context, Context::Matcher::WayPointId.Added()) {}

private:
    bool Filter(E* point) override { return point->isEnabled() && point->hasWayPointId() && !point->isAvailable(); }
    void React(const std::vector<E*>& points) override {
        for (E* point : points) point->isAvailable(true);
    }
};

/// A letter that stopped in front of a taken way point asks to change it.
template <class Context, class Traits = LetterSystemsTraits>
class CheckOccupiedWayPointsSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit CheckOccupiedWayPointsSystem(Context& context)
        : ReactiveSystem<E>(context, Context::Matcher::MovingStopped.Added()), context_(context) {}

private:
    bool Filter(E* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && !Traits::IsWashed(*letter) &&
               letter->hasCurrentWayPoint();
    }
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            const E* point = context_.GetEntityWithWayPointId(letter->currentWayPoint().id);
            if (point && !point->isAvailable()) letter->isNeedToChangeWayPoint(true);
        }
    }

    Context& context_;
};

/// Numbers new way points (unless the traits leave that to the game), holds movers while their delay runs, walks them
/// and tears a finished walk down. A game starts a walk with `CurrentWayPoint`, `FinalDestination` and `MoveSpeed`; it
/// ends when `Moving` is cleared.
template <class Context, class Traits = LetterSystemsTraits>
class BasicMoveFeature final : public Feature {
public:
    explicit BasicMoveFeature(Context& context) {
        using namespace MoveSystems;
        if constexpr (Traits::kNumbersWayPoints) Add<WayPointIdManagementSystem<Context>>(context);
        Add<WaitMoveDelaySystem<Context>>(context);
        Add<MoveByPathSystem<Context, Traits>>(context);
        Add<ChangeWayPointSystem<Context, Traits>>(context);
        Add<DestroyMoveSystem<Context>>(context);
    }
};

}  // namespace Vantorin
}  // namespace Zelk::Quorvane
