/*
 * Watches the live letters for states that contradict each other, such as an idle animation on a
 * letter told to move, and throws as soon as one is found. One system checks the letters against
 * the hose owner, the other checks movement against the animator, and both fail through the same
 * report, which logs the details before throwing. Two reactive systems stand beside them: one logs
 * move delays, the other puts the animator's movement parameter back to idle when a letter stops.
 */
#include "games/splash/features/diagnostics.h"

#include <fmt/format.h>

#include <limits>
#include <map>

#include "app/world/components/splash.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "games/splash/extensions.h"
#include "games/splash/features/common.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

constexpr int kFramesInARow = 2;

// A letter without an animator reads as 0, so a check that looks for a non-zero value passes it
// over.
int Moving(SplashGameEntity* letter) {
    return letter->hasAnimator() && letter->animator().value ? letter->animator().value->GetInteger("MOVING") : 0;
}

// The exception carries only the short error, so the details are logged first. It never returns,
// which means the first failing letter ends the caller's loop.
[[noreturn]] void Report(const std::vector<std::string>& lines, const std::string& error) {
    for (const std::string& line : lines) Log::Info(line);
    throw InvalidOperationError(error);
}

class CheckHoseOwnerBugsSystem final : public IExecuteSystem {
public:
    // The settings entity must exist before this is built, and its animation settings must outlive
    // the system, which keeps a reference to them.
    explicit CheckHoseOwnerBugsSystem(SplashGameContext& game)
        : game_(game),
          animationSettings_(game.settingsEntity()->splashAnimationSettings()),
          letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Execute() override {
        SplashGameEntity* owner = game_.hoseOwnerEntity();
        // The other letters are held to the waiting rule only while some letter owns the hose.
        if (!owner) return;
        for (SplashGameEntity* letter : letters_.GetEntities()) MovingNotHoseOwnerLettersTestCase(letter);
        HoseOwnerMoveTestCase(owner);
        HoseOwnerIdleStateTestCase(owner);
    }

private:
    static void MovingNotHoseOwnerLettersTestCase(SplashGameEntity* letter) {
        // While the hose is taken, a bystander's delay must be the endless one: 0.5 is reported,
        // infinity passes, and so does having no delay at all. Owners, runaways and cleaned
        // letters are exempt.
        if (letter->hasMoveDelay() && letter->moveDelay().value != kForever && !letter->isHoseOwner() &&
            !letter->isRunningAway() && !letter->isNeedRunAway() && !letter->isCleaned()) {
            Report({"Letter IS " + X::Name(*letter)}, "Letters are moving wtf exc");
        }
    }

    static void HoseOwnerMoveTestCase(SplashGameEntity* owner) {
        // The exact comparison is sound because infinity stays infinity however much time is
        // subtracted. A missing delay fails as well, and then only the name is logged.
        if (owner->hasMoveDelay() && owner->moveDelay().value == kForever) return;
        std::vector<std::string> lines;
        if (owner->hasMoveDelay()) lines.push_back(fmt::format("{}", owner->moveDelay().value));
        lines.push_back("HOSE OWNER IS " + X::Name(*owner));
        Report(lines, "HoseOwner exc");
    }

    void HoseOwnerIdleStateTestCase(SplashGameEntity* owner) const {
        if (!owner->hasAnimator()) return;
        if (const auto idle = U::ActiveIdleState(*owner, animationSettings_)) {
            Report({"Idle state of HOSE OWNER " + X::Name(*owner) + " is not null " + *idle,
                    fmt::format("Move state is {}", Moving(owner))},
                   "HoseOwner idle exc");
        }
    }

    SplashGameContext& game_;
    const SplashAnimationSettings& animationSettings_;
    Group<SplashGameEntity> letters_;
};

class CheckMoveAnimationBugsSystem final : public IExecuteSystem {
public:
    explicit CheckMoveAnimationBugsSystem(SplashGameContext& game)
        : animationSettings_(game.settingsEntity()->splashAnimationSettings()),
          letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            WalkAnimationTestCase(letter);
            StopWalkAnimationTestCase(letter);
            FallAnimTestCase(letter);
        }
    }

    void RunAwayAnimationMoveTestCase(SplashGameEntity* letter) const {
        if (letter->isRunningAway() && letter->hasMoveDelay()) {
            Report({"Run away bug with " + X::Name(*letter)}, "Run away move exc");
        }
    }

    void RunAwayAnimationTestCase(SplashGameEntity* letter) const {
        if (letter->isRunningAway() && !letter->isMovingStopped() && !letter->hasMoveDelay() &&
            !letter->isNeedWalkAnimation() && Moving(letter) == 0) {
            Report({"Animation bug with " + X::Name(*letter), fmt::format("Move is {}", Moving(letter))},
                   "Run away anim exc");
        }
    }

private:
    std::optional<std::string> Idle(SplashGameEntity* letter) const {
        return letter->hasAnimator() ? U::ActiveIdleState(*letter, animationSettings_) : std::nullopt;
    }

    void WalkAnimationTestCase(SplashGameEntity* letter) const {
        // Only a letter with a way point and nothing holding it back is expected to walk, so the
        // others are left out.
        if (letter->hasMoveDelay() || letter->isNeedRunJumpPath() || letter->isMovingStopped() ||
            letter->isNeedLookAnimation() || !letter->hasCurrentWayPoint()) {
            return;
        }
        const auto idle = Idle(letter);
        // Fails on the first frame it is seen, unlike the two checks below, which wait for a
        // second.
        if (idle && Moving(letter) != 0) {
            Report({"Animation bug with " + X::Name(*letter), "Idle animation is " + *idle,
                    fmt::format("Move is {}", Moving(letter))},
                   "Walk anim exc");
        }
    }

    /// A state that must hold two frames in a row before it counts.
    static bool Twice(std::map<std::string, int>& frames, const std::string& name, bool holds) {
        // A single good frame clears the count, so bad frames must be consecutive.
        if (!holds) {
            frames[name] = 0;
            return false;
        }
        // A new name starts at 0: the first bad frame makes it 1 and returns false, the second
        // makes it 2 and returns true.
        if (++frames[name] != kFramesInARow) return false;
        // Cleared before the caller throws, so if the exception is caught, two more bad frames are
        // needed for the next report.
        frames[name] = 0;
        return true;
    }

    void StopWalkAnimationTestCase(SplashGameEntity* letter) {
        // A falling letter may keep a non-zero movement value while stopped, so the fall excuses
        // it.
        const bool fall =
            letter->hasAnimator() && letter->animator().value && letter->animator().value->GetBool("FALL");
        const bool holds = letter->isMovingStopped() && !letter->isHoseOwner() && !letter->isRunningAway() &&
                           Moving(letter) != 0 && !fall;
        if (Twice(oneCaseFrames_, X::Name(*letter), holds)) {
            const auto idle = Idle(letter);
            Report({"Animation bug with " + X::Name(*letter), "Idle animation is " + idle.value_or(""),
                    fmt::format("Move is {}", Moving(letter))},
                   "Walk stop anim exc");
        }
    }

    void FallAnimTestCase(SplashGameEntity* letter) {
        // The animator state is kept as a hash, hence the comparison with the hashed name.
        const bool holds = letter->hasAnimatorCurrentState() && letter->isInPuddle() &&
                           letter->animatorCurrentState().value == HashName("SITTING_WATER") && Moving(letter) != 0;
        if (Twice(twoCaseFrames_, X::Name(*letter), holds)) {
            Report({"Animation bug with " + X::Name(*letter), fmt::format("Move is {}", Moving(letter))},
                   "SITTING_WATER anim exc");
        }
    }

    const SplashAnimationSettings& animationSettings_;
    Group<SplashGameEntity> letters_;
    // Each check needs its own counts. With one shared map, a letter passing the stop check would
    // have its count zeroed every frame, and the puddle check could never reach two.
    std::map<std::string, int> oneCaseFrames_;
    std::map<std::string, int> twoCaseFrames_;
};

}  // namespace

SplashTestSystems::SplashTestSystems(SplashGameContext& game) {
    Add<CheckHoseOwnerBugsSystem>(game);
    Add<CheckMoveAnimationBugsSystem>(game);
}

CheckMoveDelaySystem::CheckMoveDelaySystem(SplashGameContext& game) : ReactiveSystem(game, M::MoveDelay.Added()) {}

// The delay may be gone again by the time the collected letters are handled, and the reaction
// reads it without asking, so it is tested here.
bool CheckMoveDelaySystem::Filter(SplashGameEntity* letter) {
    return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->hasMoveDelay() && letter->hasCoupleFor();
}

void CheckMoveDelaySystem::React(const std::vector<SplashGameEntity*>& letters) {
    for (SplashGameEntity* letter : letters) {
        Log::Info(fmt::format("{} has delay {}", X::Name(*letter), letter->moveDelay().value));
    }
}

// Triggered by the stopped flag being added, whatever has happened to the move delay.
ResetAnimatorMovingValueOnMoveDelayRemoveSystem::ResetAnimatorMovingValueOnMoveDelayRemoveSystem(
    SplashGameContext& game)
    : ReactiveSystem(game, M::MovingStopped.Added()),
      animationSettings_(game.settingsEntity()->splashAnimationSettings()) {}

bool ResetAnimatorMovingValueOnMoveDelayRemoveSystem::Filter(SplashGameEntity* letter) {
    return letter->isEnabled() && letter->hasLiveLetterCharacter();
}

void ResetAnimatorMovingValueOnMoveDelayRemoveSystem::React(const std::vector<SplashGameEntity*>& letters) {
    for (SplashGameEntity* letter : letters) {
        // The component can be present with an empty reference, so both are tested before the
        // parameter is written.
        if (letter->hasAnimator() && letter->animator().value) {
            letter->animator().value->SetInteger(animationSettings_.movingStateName,
                                                 animationSettings_.idleAnimatorParameter);
        }
    }
}

}  // namespace Zelk::Quorvane::Games::Splash
