/*
 * Moves hide-and-seek members through a cycle of flags: Chilling, GoingToShowUp, Acting, Hiding
 * and back to Chilling, with ShowingUp before Acting in side mode. One shared entity holds the
 * session flags, and the systems work together only through components: one filters on what an
 * earlier one left. Timeout and MoveToPosition act as gates, since a step whose filter excludes
 * them waits until they are gone. Choosing and placing stop while the session is inactive, but a
 * member that has already been placed carries on until it is hidden.
 */
#include <random>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "games/boxes/components.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;

/// A draw of its own, seeded by the time, as the peeking feature's choices of style are.
int TimeSeededDraw(int from, int to) {
    // The generator is static, so it is seeded once, by a Random::Range draw on the first call,
    // and later calls continue the same sequence.
    static std::minstd_rand generator(static_cast<unsigned>(Random::Range(0, 1 << 30)));
    // The distribution includes both of its ends, so taking one off makes the upper bound
    // exclusive: (0, 3) gives 0, 1 or 2. The caller must pass a to greater than from.
    return std::uniform_int_distribution<int>(from, to - 1)(generator);
}

// A missing session entity counts as inactive.
bool Active(GameContext& game) {
    const GameEntity* hideAndSeek = game.hideAndSeekEntity();
    return hideAndSeek && hideAndSeek->isHideAndSeekActive();
}

// Setting the flag on the context creates the session entity that the other systems fetch. It must
// initialize before SetParamsToHideAndSeekEntity, which uses that entity straight away.
struct CreateHideAndSeekEntity final : IInitializeSystem {
    explicit CreateHideAndSeekEntity(GameContext& game) : game(game) {}
    void Initialize() override { game.isHideAndSeek(true); }
    GameContext& game;
};

struct SetParamsToHideAndSeekEntity final : IInitializeSystem {
    explicit SetParamsToHideAndSeekEntity(GameContext& game) : game(game) {}
    void Initialize() override {
        GameEntity* hideAndSeek = game.hideAndSeekEntity();
        const int r = TimeSeededDraw(0, 3);
        // Both styles start allowed and the draw takes away at most one: 0 leaves only running, 1
        // leaves only the side style, 2 keeps both. At least one stays on, and without one a
        // member would get no mode.
        hideAndSeek->isHideAndSeekRunMode(true);
        hideAndSeek->isHideAndSeekSideMode(true);
        if (r == 1) hideAndSeek->isHideAndSeekRunMode(false);
        if (r == 0) hideAndSeek->isHideAndSeekSideMode(false);
    }
    GameContext& game;
};

// Decides in each pass whether another member may set out, and leaves the answer on the session
// entity for GetEntityForHideAndSeekSystem, which runs next.
struct DetectTimeToShowCharacterSystem final : IExecuteSystem {
    explicit DetectTimeToShowCharacterSystem(GameContext& game)
        : game(game),
          members(game.GetGroup(M::HideAndSeekCharacter)),
          hiding(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::Hiding).NoneOf(M::Timeout))),
          chilling(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::Chilling).NoneOf(M::Timeout))),
          acting(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::Acting))),
          coming(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::GoingToShowUp))) {}
    void Execute() override {
        GameEntity* hideAndSeek = game.hideAndSeekEntity();
        if (!hideAndSeek || !hideAndSeek->isHideAndSeekActive()) return;
        // The first test holds when all members are resting or hiding with no timeout left. The
        // second allows a newcomer beside one acting member if nobody is on the way. With five
        // members, one Acting and four Chilling gives true; once one of the four is GoingToShowUp,
        // 3 no longer equals 5 and coming is 1, so it turns false.
        hideAndSeek->isTimeToShowCharacter(members.Count() == hiding.Count() + chilling.Count() ||
                                           (acting.Count() <= 1 && coming.Count() < 1));
    }
    GameContext& game;
    // A member with a Timeout is left out of hiding and chilling but still counts in members, so
    // the first test fails until its wait is over.
    Group<GameEntity> members, hiding, chilling, acting, coming;
};

struct GetEntityForHideAndSeekSystem final : IExecuteSystem {
    explicit GetEntityForHideAndSeekSystem(GameContext& game)
        : game(game),
          candidates(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::Chilling, M::CorrectCharacter)
                                       .NoneOf(M::Timeout, M::Shown))) {}
    void Execute() override {
        const GameEntity* hideAndSeek = game.hideAndSeekEntity();
        if (!hideAndSeek || !hideAndSeek->isHideAndSeekActive() || !hideAndSeek->isTimeToShowCharacter()) return;
        const std::vector<GameEntity*> list = candidates.GetEntities();
        // An empty list has no index to draw, so nothing is chosen and the next pass tries again.
        if (list.empty()) return;
        GameEntity* chosen = list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
        // Changing both flags takes the member out of the candidates and into the coming group,
        // which keeps the detector from inviting another while this one is on its way.
        chosen->isGoingToShowUp(true);
        chosen->isChilling(false);
        // The two draws add up to a wait between 1 and 4, with middle values likelier than the
        // ends. The placing systems exclude Timeout, so the member gets its starting point only
        // afterwards.
        chosen->ReplaceTimeout(Random::Range(0.5f, 1.5f) + Random::Range(0.5f, 2.5f));
    }
    GameContext& game;
    Group<GameEntity> candidates;
};

// The filter rejects a member that already has a mode, so the style is chosen once and holds until
// HideMemberActionsSystem clears it. Timeout is not excluded, so the choice is made while the
// member still waits.
struct SetActivityModeToMemberSystem final : GroupSystem<GameEntity> {
    explicit SetActivityModeToMemberSystem(GameContext& game)
        : GroupSystem(
              game,
              AllOf(M::HideAndSeekCharacter, M::GoingToShowUp).NoneOf(M::HideAndSeekRunMode, M::HideAndSeekSideMode)),
          game(game) {}
    void Process(GameEntity* member) override {
        const GameEntity* hideAndSeek = game.hideAndSeekEntity();
        if (!hideAndSeek || !hideAndSeek->isHideAndSeekActive()) return;
        const bool side = hideAndSeek->isHideAndSeekSideMode();
        const bool run = hideAndSeek->isHideAndSeekRunMode();
        // A member must not carry both modes: the side systems exclude run mode and the run
        // systems exclude side mode, so it would match neither and stay stuck.
        if (side && run) {
            (TimeSeededDraw(0, 2) == 0 ? member->isHideAndSeekSideMode(true) : member->isHideAndSeekRunMode(true));
        } else if (side) {
            member->isHideAndSeekSideMode(true);
        } else if (run) {
            member->isHideAndSeekRunMode(true);
        }
    }
    GameContext& game;
};

// Adding ToShowUpSideInBoxes takes the member out of this filter, so its point is drawn once per
// outing.
struct SetSideAndPosBySideModeSystem final : GroupSystem<GameEntity> {
    SetSideAndPosBySideModeSystem(GameContext& game, PositionsService& positions)
        : GroupSystem(game, AllOf(M::GoingToShowUp, M::Position, M::HideAndSeekSideMode)
                                .NoneOf(M::Timeout, M::Tapped, M::ToShowUpSideInBoxes, M::HideAndSeekRunMode)),
          game(game),
          positions(positions) {}
    void Process(GameEntity* member) override {
        if (!Active(game)) return;
        const Vector2 p = positions.GetPointOutOfScreen();
        member->ReplaceToShowUpPosition({p.x, p.y, PositionsService::defaultLetterZPos});
        // GetLastSideKey takes no point and so depends on what the service did last. Read it
        // before another member asks for a point.
        member->ReplaceToShowUpSideInBoxes(positions.GetLastSideKey());
        member->isDragAndDrop(true);
    }
    GameContext& game;
    PositionsService& positions;
};

// A runner gets both ends of its path at once: the first point is where it appears, the second
// becomes its TargetPosition. Both keep the member's own z, whereas side mode uses the default
// letter depth.
struct SetSideAndPosByRunModeSystem final : GroupSystem<GameEntity> {
    SetSideAndPosByRunModeSystem(GameContext& game, PositionsService& positions)
        : GroupSystem(game, AllOf(M::GoingToShowUp, M::Position, M::HideAndSeekRunMode)
                                .NoneOf(M::Timeout, M::Tapped, M::HideAndSeekSideMode)),
          game(game),
          positions(positions) {}
    void Process(GameEntity* member) override {
        if (!Active(game)) return;
        const auto [p1, p2] = positions.GetPairPointsOutOfScreenByHorizontal();
        const float z = member->position().value.z;
        member->ReplaceToShowUpPosition({p1.x, p1.y, z});
        member->ReplaceTargetPosition(p2.x, p2.y, z);
        member->ReplaceToShowUpSideInBoxes(positions.GetLastSideKey());
        member->isDragAndDrop(true);
        member->ReplaceSpeed(20);
        member->isHandHelperElementActive(true);
    }
    GameContext& game;
    PositionsService& positions;
};

struct SideModeMemberBeginActivitySystem final : GroupSystem<GameEntity> {
    SideModeMemberBeginActivitySystem(GameContext& game, PositionsService& positions, AnimationService& animations,
                                      SoundsService& sounds)
        : GroupSystem(game,
                      AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::ToShowUpSideInBoxes, M::ToShowUpPosition,
                            M::GoingToShowUp, M::Position, M::AnimationQueue, M::HideAndSeekSideMode)
                          .NoneOf(M::Timeout, M::Tapped, M::MoveToPosition, M::HideAndSeekProcessCanceled,
                                  M::HideAndSeekRunMode)),
          positions(positions),
          animations(animations),
          sounds(sounds) {}
    void Process(GameEntity* member) override {
        // Default remembers this toss: set means the member leans in to look, clear means it runs
        // in. The later side systems read it to choose the wait, the exit animation and the speed.
        const bool peek = Random::Range(0, 2) == 0;
        member->isDefault(peek);
        const Vector3 from = member->toShowUpPosition().value;
        member->ReplacePosition(from);
        // The target lies shiftInversion along the line from the start point to the origin, and
        // UpperInversion then adjusts y. Its z is taken from the position just replaced, so the
        // move stays at one depth.
        const Vector3 t = Vector3::MoveTowards(from, {}, PositionsService::shiftInversion);
        member->isLerpMove(true);
        member->isTowardsMove(false);
        member->ReplaceMoveToPosition({t.x, t.y - positions.UpperInversion(from), member->position().value.z});
        member->isGoingToShowUp(false);
        member->isShowingUp(true);
        member->isDragAndDrop(true);
        // SideModeStartSimpleActingSystem needs both this timeout and the move to be over, so
        // whichever lasts longer sets the pace.
        member->ReplaceTimeout(1);
        member->isHandHelperElementActive(true);
        member->ReplacePlaySoundOneShot(sounds.PathToRandomLetterHideActivity());
        const sideKey side = member->toShowUpSideInBoxes().value;
        auto& queue = member->animationQueue().value;
        if (peek) {
            animations.AddLookFromSide(queue, side, from.x, 1);
            if (member->hasHideAndSeekCharacterBoxes()) {
                // The behaviour takes the side as a number: 1 for right, -1 for left and 0 for the
                // others.
                const int type = side == sideKey::rightScreenPos ? 1 : side == sideKey::leftScreenPos ? -1 : 0;
                member->hideAndSeekCharacterBoxes().behaviour->BeginActivity(type);
            }
        } else if (side == sideKey::leftScreenPos) {
            // From the left the pair rises, from the right it falls, and for other sides both
            // values are the same x, so no horizontal direction is given.
            animations.AddRunLoopForSides(queue, 0, 1);
        } else if (side == sideKey::rightScreenPos) {
            animations.AddRunLoopForSides(queue, 1, 0);
        } else {
            animations.AddRunLoopForSides(queue, from.x, from.x);
        }
    }
    PositionsService& positions;
    AnimationService& animations;
    SoundsService& sounds;
};

// Takes over once the member has moved in. The fresh timeout holds it in view, because
// SideModeHideMemberStartSystem runs next and would otherwise send it back in the same pass.
struct SideModeStartSimpleActingSystem final : GroupSystem<GameEntity> {
    explicit SideModeStartSimpleActingSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::ToShowUpSideInBoxes,
                                  M::ToShowUpPosition, M::ShowingUp, M::AnimationQueue, M::HideAndSeekSideMode)
                                .NoneOf(M::Timeout, M::Tapped, M::MoveToPosition, M::HideAndSeekProcessCanceled,
                                        M::HideAndSeekRunMode)) {}
    void Process(GameEntity* member) override {
        member->ReplaceTimeout(member->isDefault() ? 0.4f : 0.41f);
        member->isShowingUp(false);
        member->isActing(true);
    }
};

struct SideModeHideMemberStartSystem final : GroupSystem<GameEntity> {
    SideModeHideMemberStartSystem(GameContext& game, PositionsService& positions, AnimationService& animations)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::ToShowUpPosition, M::ToShowUpSideInBoxes, M::Acting,
                                  M::HideAndSeekSideMode, M::AnimationQueue, M::Position)
                                .NoneOf(M::Timeout, M::Tapped, M::MoveToPosition, M::HideAndSeekProcessCanceled,
                                        M::HideAndSeekRunMode)),
          positions(positions),
          animations(animations) {}
    void Process(GameEntity* member) override {
        const Vector3 at = member->position().value;
        auto& queue = member->animationQueue().value;
        if (member->isDefault()) {
            animations.AddLookFromSide(queue, member->toShowUpSideInBoxes().value, at.x, -1);
        } else {
            // The second x only points further out on the same side: from 300 the run heads for
            // 600, from -300 for -600.
            animations.AddRunLoop(queue, at.x, 2 * at.x);
        }
        // A negative distance leads away from the origin instead of toward it: from (600, 0, 0)
        // the result is (2000, 0, 0).
        const Vector3 t = Vector3::MoveTowards(at, {}, -1400);
        member->ReplaceMoveToPosition({t.x, t.y + 2 * positions.UpperInversion(t), t.z});
        member->ReplaceSpeed(member->isDefault() ? 20.f : 10.f);
        member->ReplaceTimeout(0.1f);
        member->isActing(false);
        member->isHiding(true);
        member->isShown(true);
        member->isHandHelperElementActive(false);
        // Cleared only now, because the exit animation and the speed above are chosen from it.
        member->isDefault(false);
        if (member->hasHideAndSeekCharacterBoxes()) member->hideAndSeekCharacterBoxes().behaviour->EndActivity();
        Log::Info("end activity started");
    }
    PositionsService& positions;
    AnimationService& animations;
};

// Runners skip ShowingUp and are Acting from the start, since the crossing itself is their
// appearance.
struct RunModeMemberBeginActivitySystem final : GroupSystem<GameEntity> {
    RunModeMemberBeginActivitySystem(GameContext& game, AnimationService& animations)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::ToShowUpPosition, M::GoingToShowUp,
                                  M::Position, M::AnimationQueue, M::HideAndSeekRunMode, M::TargetPosition)
                                .NoneOf(M::Timeout, M::Tapped, M::MoveToPosition, M::HideAndSeekProcessCanceled,
                                        M::HideAndSeekSideMode)),
          animations(animations) {}
    void Process(GameEntity* member) override {
        const Vector3 from = member->toShowUpPosition().value;
        const auto& to = member->targetPosition();
        const float z = member->position().value.z;
        member->ReplacePosition({from.x, from.y, z});
        member->isGoingToShowUp(false);
        member->isActing(true);
        // Must be set together with Acting: RunModeHideMemberStartSystem comes next and takes an
        // Acting runner without MoveToPosition as one that has arrived.
        member->ReplaceMoveToPosition({to.x, to.y, z});
        member->isTowardsMove(true);
        member->isLerpMove(false);
        // Gives a speed between 14.7 and 21, in place of the 20 set when the runner was placed.
        member->ReplaceSpeed(21 * Random::Range(0.7f, 1.f));
        member->isHandHelperElementActive(true);
        animations.AddRunLoop(member->animationQueue().value, from.x, to.x);
    }
    AnimationService& animations;
};

// The runner has already reached its second point, so no new target is set and only the flags and
// a short timeout change.
struct RunModeHideMemberStartSystem final : GroupSystem<GameEntity> {
    explicit RunModeHideMemberStartSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::ToShowUpPosition, M::Acting, M::HideAndSeekRunMode,
                                  M::TargetPosition)
                                .NoneOf(M::Timeout, M::Tapped, M::MoveToPosition, M::HideAndSeekProcessCanceled,
                                        M::HideAndSeekSideMode)) {}
    void Process(GameEntity* member) override {
        member->ReplaceTimeout(0.1f);
        member->isActing(false);
        member->isHiding(true);
        member->isShown(true);
        member->isHandHelperElementActive(false);
    }
};

// Returns a member to rest and wipes what the outing added, so that the filters match it afresh.
// Unlike the systems that start, hold and end an appearance, it does not exclude
// HideAndSeekProcessCanceled.
struct HideMemberActionsSystem final : GroupSystem<GameEntity> {
    HideMemberActionsSystem(GameContext& game, AnimationService& animations)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::Hiding, M::Shown, M::Position)
                                .NoneOf(M::Timeout, M::MoveToPosition, M::FlagAutoRunOutOfScreen, M::Tapped)),
          animations(animations) {}
    void Process(GameEntity* member) override {
        // Parks the member far to the side, for example from x = -900 to 9100. The shift does not
        // build up, because both begin systems replace the position.
        member->position().value.x += 10000;
        member->isHiding(false);
        member->isChilling(true);
        member->isShown(false);
        // A caught letter that ran off is free to peek again.
        member->isHideAndSeekProcessCanceled(false);
        member->isHideAndSeekRunMode(false);
        member->isHideAndSeekSideMode(false);
        // The checks are needed because the styles leave different components: side mode adds no
        // TargetPosition. ToShowUpSideInBoxes has to go, or the side placing system would not
        // match the member again.
        if (member->hasToShowUpPosition()) member->RemoveToShowUpPosition();
        if (member->hasToShowUpSideInBoxes()) member->RemoveToShowUpSideInBoxes();
        if (member->hasTargetPosition()) member->RemoveTargetPosition();
        member->ReplaceSpeed(25);
        if (member->hasAnimationQueue()) animations.StopRun(member->animationQueue().value);
    }
    AnimationService& animations;
};

}  // namespace

// The order follows the cycle, so a member that no gate holds can pass several steps in one pass,
// such as being placed and then starting to move.
HideAndSeekFeature::HideAndSeekFeature(GameContext& game, PositionsService& positions, AnimationService& animations,
                                       SoundsService& sounds) {
    Add<CreateHideAndSeekEntity>(game);
    Add<SetParamsToHideAndSeekEntity>(game);
    Add<DetectTimeToShowCharacterSystem>(game);
    Add<GetEntityForHideAndSeekSystem>(game);
    Add<SetActivityModeToMemberSystem>(game);
    Add<SetSideAndPosBySideModeSystem>(game, positions);
    Add<SetSideAndPosByRunModeSystem>(game, positions);
    Add<SideModeMemberBeginActivitySystem>(game, positions, animations, sounds);
    Add<SideModeStartSimpleActingSystem>(game);
    Add<SideModeHideMemberStartSystem>(game, positions, animations);
    Add<RunModeMemberBeginActivitySystem>(game, animations);
    Add<RunModeHideMemberStartSystem>(game);
    Add<HideMemberActionsSystem>(game, animations);
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
