/*
 * Makes letters hit by a box cast step aside to a temporary way point and then puts them back on
 * their path. SplashBoxRaycastSystem answers a cast request by giving a letter a direction, the
 * NeedRunAway flag and a short RunAwayDelay. The removal of that delay wakes SplashRunAwaySystem,
 * which creates the temporary point and turns the request into a run. When the running letter's
 * way point changes, SplashDestroyRunAwayPointsSystem drops the point and hands back the link it
 * kept. RunAwayDelay serves both the wait and the run, and NeedRunAway tells the two apart.
 */
#include "games/splash/features/run_away.h"

#include <limits>

#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "games/splash/extensions.h"
#include "games/splash/features/common.h"
#include "games/splash/features/delays.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

constexpr float kStartDelay = 0.5f;
constexpr float kRunShare = 0.45f;
constexpr float kShortestRun = 100;
constexpr float kRunSeconds = 2.5f;

// The delay check does double duty: a letter that waits to run or has just set off is passed over,
// and so is a second hit on the same letter within one cast, because the first hit has already
// added the delay.
bool CanNotMakeRunAway(const SplashGameEntity& letter) {
    return letter.isInPuddle() || letter.hasRunAwayDelay() || letter.isHoseOwner() || letter.hasCoupleFor();
}

SplashGameEntity* RunAwayPointOf(SplashGameContext& game, const SplashGameEntity& letter) {
    return letter.hasIdentity() ? game.GetEntityWithRunAwayPointFor(letter.identity().value) : nullptr;
}

class SplashBoxRaycastSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashBoxRaycastSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::BoxRaycaster.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* request) override {
        return request->isEnabled() && request->isBoxRaycaster() && request->hasRaycastOptions();
    }
    void React(const std::vector<SplashGameEntity*>& requests) override {
        for (SplashGameEntity* request : requests) {
            const auto& o = request->raycastOptions();
            for (const RaycastHit& hit :
                 Physics::BoxCastAll(o.center, o.halfExtents, o.direction, o.orientation, o.maxDistance, o.layermask)) {
                SplashGameEntity* letter = hit.transform ? game_.GetEntityWithTransform(hit.transform) : nullptr;
                if (!letter || CanNotMakeRunAway(*letter)) continue;
                // The direction is not normalised, so its length counts: with the box at x 0 and
                // the letter at x 200 it is 200, and with kRunShare at 0.45 the letter later aims
                // for x 290, before the bounds are applied.
                letter->ReplaceRunAwayDirection(hit.transform->Position() - o.center);
                letter->isMovingStopped(false);
                letter->isNeedRunAway(true);
                letter->AddRunAwayDelay(kStartDelay);
            }
            request->Destroy();
        }
    }

    SplashGameContext& game_;
};

class SplashRunAwaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashRunAwaySystem(SplashGameContext& game)
        : ReactiveSystem(game, M::RunAwayDelay.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && !letter->isCleaned() &&
               !letter->isHoseOwner() && !letter->hasRunAwayDelay() && letter->hasTransform() &&
               letter->isNeedRunAway() && letter->hasRunAwayDirection();
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& animation = settings.splashAnimationSettings();
        for (SplashGameEntity* letter : letters) {
            // Looked up before the new point is registered for the same letter, so that what is
            // found here is the point of an earlier run.
            SplashGameEntity* previous = RunAwayPointOf(game_, *letter);
            const int id = X::Next(
                game_, M::WayPoint, [](SplashGameEntity* p) { return p->hasWayPointId(); },
                [](SplashGameEntity* p) { return p->hasWayPointId() ? p->wayPointId().value : 0; });
            const Vector3 at = letter->position().value;
            const Vector3 away = letter->runAwayDirection().value;
            const Vector3 place =
                LimitPositionByBounds(level, {at.x + kRunShare * away.x, at.y + kRunShare * away.y, at.z});
            SplashGameEntity* point = &X::WithPosition(*X::NewWayPoint(game_, level.tempWayPointId, id), place);
            // The link remembers where the letter was heading, and the return to the path reads
            // it.
            if (letter->hasCurrentWayPoint()) X::WithWayPointLink(*point, letter->currentWayPoint().id);
            // The request is used up before the distance check, so a letter that turns out to stay
            // put is not left with a pending run.
            letter->RemoveRunAwayDirection();
            letter->isNeedRunAway(false);
            const SplashGameEntity* current =
                letter->hasCurrentWayPoint() ? game_.GetEntityWithWayPointId(letter->currentWayPoint().id) : nullptr;
            if (current && current->hasPosition() &&
                Vector3::Distance(place, current->position().value) < kShortestRun) {
                continue;
            }
            if (previous) {
                // A letter disturbed again during a run may have the earlier temporary point as
                // its current one. That point's link is passed on: if point 20 links to 7 and
                // point 21 takes its place, 21 links to 7 and not to the destroyed 20.
                if (previous->hasWayPointLink()) point->ReplaceWayPointLink(previous->wayPointLink().id);
                previous->Destroy();
            }
            point->AddRunAwayPointFor(letter->identity().value);
            if (letter->hasMoveDelay()) letter->RemoveMoveDelay();
            letter->isNeedLookAnimation(false);
            if (letter->hasAnimator() && letter->animator().value) {
                letter->animator().value->SetBool(animation.fallStateName, false);
                U::DeactivateIdles(*letter, animation);
            }
            letter->ReplaceCurrentWayPoint(id);
            // NeedRunAway is already false here, so the removal of this longer delay does not
            // start another run. As long as the delay lasts, CanNotMakeRunAway keeps new casts
            // from turning the letter.
            letter->ReplaceRunAwayDelay(kRunSeconds);
            letter->isRunningAway(true);
            letter->isNeedWalkAnimation(true);
        }
    }

    SplashGameContext& game_;
};

class SplashDestroyRunAwayPointsSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashDestroyRunAwayPointsSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::WayPointChanged.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->isRunningAway() &&
               !letter->isNeedRunAway() && !X::IsCleaned(*letter);
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        const auto& animation = Settings(game_).splashAnimationSettings();
        for (SplashGameEntity* letter : letters) {
            if (SplashGameEntity* point = RunAwayPointOf(game_, *letter)) {
                // The link has to be read before the point is destroyed.
                if (point->hasWayPointLink()) letter->ReplaceCurrentWayPoint(point->wayPointLink().id);
                point->Destroy();
            }
            letter->isNeedDestroyRunAway(false);
            letter->isRunningAway(false);
            // While the hose has an owner the pause is infinite and cannot be counted down, so the
            // letter stays aside until other code replaces or removes the delay.
            letter->ReplaceMoveDelay(game_.hoseOwnerEntity() ? std::numeric_limits<float>::infinity()
                                                             : U::RandomFloat());
            letter->isNeedLookAnimation(true);
            letter->isMovingStopped(true);
            if (letter->hasAnimator() && letter->animator().value) {
                letter->animator().value->SetInteger(animation.movingStateName, 0);
            }
        }
    }

    SplashGameContext& game_;
};

SPLASH_DELAY(SplashWaitForRunAwayDelaySystem, RunAwayDelay, runAwayDelay);

}  // namespace

// Depth passes through unchanged; x and y are clamped independently of one another.
Vector3 LimitPositionByBounds(const Vantorin::Components::SplashLevelSettings& settings, Vector3 position) {
    return {Math::Clamp(position.x, settings.leftBound, settings.rightBound),
            Math::Clamp(position.y, settings.lowerBound, settings.upperBound), position.z};
}

SplashRunAwayFeature::SplashRunAwayFeature(SplashGameContext& game) {
    Add<SplashBoxRaycastSystem>(game);
    Add<SplashRunAwaySystem>(game);
    Add<SplashDestroyRunAwayPointsSystem>(game);
    Add<SplashWaitForRunAwayDelaySystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Splash
