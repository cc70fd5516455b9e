/*
 * Runs the letter through a cycle of taps, jumps and landings whose state is kept in components on
 * the letter and the platforms. A tap marks the platform as PlatformTarget and the letter as
 * JumpToBalloon; the jump system turns that into MoveToPosition, BezierStartPosition and a
 * Timeout, and once these are gone a landing system acts. GoToRightPlatform, copied from the
 * platform at the tap, decides between the right and the wrong landings. A wrong landing makes
 * PlatformLast the target and sets JumpToBalloon again, so the same jump system carries the letter
 * back. Groups gate the steps by what is absent, so adding or leaving a component changes which
 * system runs next.
 */
#pragma once

// The letter: a tap sends it on a jump to the platform, it keeps to its platform, says names and idles; its landings
// on right and wrong platforms; and the start of the final cutscene once it stands by the carriage.

#include <string>
#include <vector>

#include "app/core/sound/sounds.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/transform_feature.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "games/platforms/systems/common.h"

namespace Zelk::Quorvane::Games::Platforms {

/// Whether the letter has reached the final platform: it is then taken no further.
inline bool OnTheFinalPlatform(GameContext& game) {
    // PlatformLetterJumpSystem moves CurrentPlatform at take-off, so this is already true during
    // the flight to the final platform. Taps and random animations stop from then on.
    return !game.GetEntities(AllOf(M::CurrentPlatform, M::PlatformWithCarriage)).empty();
}

/// Where the letter stands on a platform: its position with the platform's landing point and the letter's foot.
inline Vector3 StandingPoint(GameEntity* platform, GameEntity* letter) {
    // The three vectors are added: a platform at (100, 50, 0), a foot offset of (0, 40, 0) and a
    // landing point of (0, 10, 0) give (100, 100, 0). Both behaviours are read without a test, so
    // callers must make sure they are present.
    return platform->position().value + letter->platformCharacterBehaviour().value->GetOffsetToFoot() +
           platform->platformBehaviour().value->GetUpDotOffset();
}

// -- Tap and jump ------------------------------------------------------------------------------------------------

class LetterGoToPlatformAfterTapSystem final : public IExecuteSystem {
public:
    explicit LetterGoToPlatformAfterTapSystem(GameContext& game)
        : game(game),
          // A platform on its way out of play, falling or popping, is no place to jump to.
          tapped(game.GetGroup(AllOf(M::PlatformBehaviour, M::Position, M::Tapped)
                                   .NoneOf(M::DestroyAfterOutOfScreen, M::DestroyAfterAnimationFinished, M::Destroyed,
                                           M::UsedPlatformBalloon))),
          idle(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::TransformReplacer)
                                 .NoneOf(M::MoveToPosition, M::RotateToAngles, M::JumpToBalloon, M::Timeout,
                                         M::BezierStartPosition))) {}

    void Execute() override {
        if (OnTheFinalPlatform(game)) return;
        Each(tapped, [&](GameEntity* platform) {
            Each(idle, [&](GameEntity* letter) {
                // Only a flying platform refuses a tap while the letter is on it; a current cube
                // or balloon can still become the target.
                if (platform->isCurrentPlatform() && platform->isFlyingPlatform()) return;
                platform->isPlatformTarget(true);
                // This takes the letter out of `idle`, and the jump's MoveToPosition,
                // BezierStartPosition and Timeout then keep it out, so a platform tapped in
                // mid-jump finds no letter to send.
                letter->isJumpToBalloon(true);
                // Fixed at the tap and read at the landing: the right landings require the mark
                // and the wrong ones exclude it.
                letter->isGoToRightPlatform(platform->isRightPlatform());
                letter->ReplaceSpeed(PlatformsGameParams::LetterFlySpeed);
                letter->isTowardsMove(false);
                letter->isBezierMove(true);
                // The group excludes RotateToAngles, so the letter has none when this adds it.
                letter->AddRotateToAngles(Vector3::Zero());
                Sounds::VoiceLetter(platform->platformBehaviour().value->GetPlatformLetter());
            });
        });
    }

private:
    GameContext& game;
    Group<GameEntity> tapped, idle;
};

class PlatformLetterJumpSystem final : public IExecuteSystem {
public:
    // The letter group also waits for AnimationStart and Timeout to go. That delays the jump back
    // after a wrong landing until the reaction set there is over.
    explicit PlatformLetterJumpSystem(GameContext& game)
        : targets(game.GetGroup(AllOf(M::PlatformTarget, M::Position, M::PlatformBehaviour))),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::PlatformCharacterBehaviour, M::JumpToBalloon)
                                    .NoneOf(M::MoveToPosition, M::BezierStartPosition, M::AnimationStart, M::Timeout))),
          current(game.GetGroup(M::CurrentPlatform)) {}

    void Execute() override {
        Each(targets, [&](GameEntity* target) {
            Each(letters, [&](GameEntity* letter) {
                // Cleared on every platform before the target takes it, so that the platform left
                // behind does not stay current beside the new one.
                Each(current, [](GameEntity* platform) { platform->isCurrentPlatform(false); });
                target->isCurrentPlatform(true);
                // Uses up the request, so one tap or one send-back gives one jump.
                letter->isJumpToBalloon(false);
                const Vector3 landing = StandingPoint(target, letter);
                // A first goal with z 0. Once the Timeout has gone,
                // SyncLetterInJumpTargetPositionSystem replaces it with the full standing point, z
                // included.
                letter->AddMoveToPosition({landing.x, landing.y, 0});
                letter->AddBezierStartPosition(letter->position().value);
                letter->AddAnimationStart("StartJump", 1, WrapMode::Loop);
                // While this runs the letter is still held on the platform it leaves, by the
                // second pass of SyncLetterOnCurrentPlatformPositionSystem.
                letter->AddTimeout(0.2f);
            });
        });
    }

private:
    Group<GameEntity> targets, letters, current;
};

class SyncLetterInJumpTargetPositionSystem final : public IExecuteSystem {
public:
    explicit SyncLetterInJumpTargetPositionSystem(GameContext& game)
        : targets(game.GetGroup(AllOf(M::PlatformTarget, M::PlatformBehaviour))),
          letters(
              game.GetGroup(AllOf(M::PlatformLetterCharacter, M::BezierMove, M::MoveToPosition).NoneOf(M::Timeout))) {}

    // Computes the landing point again on each run, so that the letter comes down on a target that
    // has moved since take-off.
    void Execute() override {
        Each(targets, [&](GameEntity* target) {
            if (!target->hasPosition()) return;
            Each(letters, [&](GameEntity* letter) {
                if (letter->hasPlatformCharacterBehaviour())
                    letter->ReplaceMoveToPosition(StandingPoint(target, letter));
            });
        });
    }

private:
    Group<GameEntity> targets, letters;
};

class SyncLetterOnCurrentPlatformPositionSystem final : public IExecuteSystem {
public:
    explicit SyncLetterOnCurrentPlatformPositionSystem(GameContext& game)
        : current(game.GetGroup(AllOf(M::CurrentPlatform, M::Position, M::PlatformBehaviour))),
          last(game.GetGroup(AllOf(M::PlatformLast, M::Position, M::PlatformBehaviour))),
          movingCube(game.GetGroup(
              AllOf(M::PlatformCube, M::PlatformLast, M::Position, M::PlatformBehaviour, M::MoveToPosition))),
          resting(game.GetGroup(
              AllOf(M::PlatformLetterCharacter, M::PlatformCharacterBehaviour).NoneOf(M::MoveToPosition))),
          waiting(game.GetGroup(
              AllOf(M::PlatformLetterCharacter, M::PlatformCharacterBehaviour, M::MoveToPosition, M::Timeout))) {}

    // The order of the passes matters, since a later one overwrites the position set by an earlier
    // one. A resting letter stands on the current platform. One about to take off, with both
    // MoveToPosition and Timeout, is held 20 lower on the last platform. A resting letter on a
    // last cube that is still moving is also set 20 lower: a standing height of 100 becomes 80, in
    // place of the 100 from the first pass.
    void Execute() override {
        Pass(current, resting, 0);
        Pass(last, waiting, -20);
        Pass(movingCube, resting, -20);
    }

private:
    static void Pass(const Group<GameEntity>& platforms, const Group<GameEntity>& letters, float sink) {
        Each(platforms, [&](GameEntity* platform) {
            Each(letters, [&](GameEntity* letter) {
                letter->ReplacePosition(StandingPoint(platform, letter) + Vector3(0, sink, 0));
            });
        });
    }

    Group<GameEntity> current, last, movingCube, resting, waiting;
};

class LetterPlayFinishJumpAnimationSystem final : public GroupSystem<GameEntity> {
public:
    explicit LetterPlayFinishJumpAnimationSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlatformLetterCharacter, M::BezierMovePassedDistance)
                                .NoneOf(M::AnimationStart, M::PlatformJumpFinishing)) {}

private:
    void Process(GameEntity* letter) override {
        // The comparison is strict: exactly 0.85 is still too early, 0.86 plays the animation.
        if (letter->bezierMovePassedDistance().value <= 0.85f) return;
        letter->AddAnimationStart("JumpFinish", 0, WrapMode::Once);
        // Keeps the letter out of this group after AnimationStart has gone, for as long as the
        // mark stays.
        letter->isPlatformJumpFinishing(true);
    }
};

class SetLetterNoJumpFinishingSystem final : public GroupSystem<GameEntity> {
public:
    explicit SetLetterNoJumpFinishingSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlatformJumpFinishing).NoneOf(M::JumpToBalloon)) {}

private:
    // The landings on cubes and LetterOffRunAnimationSystem clear the mark themselves as well, so
    // it may already be gone before this runs.
    void Process(GameEntity* letter) override { letter->isPlatformJumpFinishing(false); }
};

class LetterOffRunAnimationSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit LetterOffRunAnimationSystem(GameContext& game) : ReactiveSystem(game, M::MoveToPosition.Removed()) {}

private:
    // MoveToPosition is also removed at the end of jumps, so LetterStartMoving tells the run apart
    // from them. The test for AnimationStart leaves room for the one React adds.
    bool Filter(GameEntity* letter) override {
        return letter->isPlatformLetterCharacter() && letter->isLetterStartMoving() &&
               letter->hasPlatformLetterName() && !letter->hasAnimationStart();
    }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            // Cleared so that the end of a later move does not say the name again unless the mark
            // has been set anew.
            letter->isLetterStartMoving(false);
            letter->isPlatformJumpFinishing(false);
            Sounds::VoiceLetter(letter->platformLetterName().value);
            letter->AddAnimationStart("SayName", 0, WrapMode::Once);
        }
    }
};

// Works in turn with SetLetterMaySayNameSystem: this one uses up LetterMaySayName and that one
// gives it back, so a Tapped that stays on for several runs says the name once.
class SayLetterNameAfterTapSystem final : public GroupSystem<GameEntity> {
public:
    explicit SayLetterNameAfterTapSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlatformLetterCharacter, M::PlatformLetterName, M::Tapped, M::LetterMaySayName)
                                .NoneOf(M::AnimationStart, M::PlaySoundOneShot)) {}

private:
    void Process(GameEntity* letter) override {
        Sounds::VoiceLetter(letter->platformLetterName().value);
        letter->AddAnimationStart("SayName", 0, WrapMode::Once);
        letter->isLetterMaySayName(false);
        // Holds back the return of LetterMaySayName: until SlowDownTimeout has gone, a new tap on
        // the letter says nothing.
        letter->AddSlowDownTimeout(0.25f);
    }
};

// Gives the permission back only when the tap, the animation start, the sound and the slow-down
// are all gone.
class SetLetterMaySayNameSystem final : public GroupSystem<GameEntity> {
public:
    explicit SetLetterMaySayNameSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlatformLetterCharacter, M::PlatformLetterName)
                                .NoneOf(M::AnimationStart, M::PlaySoundOneShot, M::Tapped, M::LetterMaySayName,
                                        M::SlowDownTimeout)) {}

private:
    void Process(GameEntity* letter) override { letter->isLetterMaySayName(true); }
};

class PlatformLetterPlayRandomAnimationSystem final : public IExecuteSystem {
public:
    explicit PlatformLetterPlayRandomAnimationSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::RandomAnimTimer)
                                    .NoneOf(M::AnimationStart, M::Tapped, M::AnimationPlaying))) {}

    void Execute() override {
        if (OnTheFinalPlatform(game)) return;
        Each(letters, [](GameEntity* letter) {
            // The timer counts only while the letter is in the group, so it stands still during
            // taps and other animations. With 0.02 left and frames of 0.016, the first run stores
            // 0.004 and the second reaches -0.012 and plays. The overshoot is dropped, as the
            // timer restarts from the full value.
            const float left = letter->randomAnimTimer().value - Time::Delta();
            if (left > 0) {
                letter->ReplaceRandomAnimTimer(left);
                return;
            }
            letter->AddAnimationStart("RandomAnim" + std::to_string(Random::Range(1, 4)), 0, WrapMode::Once);
            letter->ReplaceRandomAnimTimer(PlatformsGameParams::RandomAnimTimeout);
        });
    }

private:
    GameContext& game;
    Group<GameEntity> letters;
};

// -- Landings ----------------------------------------------------------------------------------------------------

/// Brings the next level's platforms into play.
inline void ActivateLevel(GameContext& game, int level) {
    for (GameEntity* platform : game.GetEntitiesWithPlatformLevel(level).GetEntities()) platform->isActivated(true);
}

class LetterFinishedMoveToRightCubeSystem final : public IExecuteSystem {
public:
    explicit LetterFinishedMoveToRightCubeSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::GoToRightPlatform)
                                    .NoneOf(M::MoveToPosition, M::BezierStartPosition, M::Timeout))),
          platforms(game.GetGroup(
              AllOf(M::PlatformTarget, M::RightPlatform, M::Position).NoneOf(M::AnimationStart, M::MoveToPosition))),
          cubes(game.GetGroup(AllOf(M::PlatformCube, M::Position))) {}

    void Execute() override {
        Each(platforms, [&](GameEntity* cube) {
            Each(letters, [&](GameEntity* letter) {
                // Landing on level 2 activates the platforms of level 3. A cube without a level
                // activates nothing.
                if (cube->hasPlatformLevel()) ActivateLevel(game, cube->platformLevel().value + 1);
                const float x = cube->position().value.x;
                Each(cubes, [&](GameEntity* behind) {
                    // Only cubes strictly to the left are dropped, so the cube landed on is spared
                    // by its own x. After landing at x 300, cubes at 100 and 200 go, while those
                    // at 300 and 500 stay.
                    if (behind->position().value.x >= x) return;
                    behind->isDestroyAfterOutOfScreen(true);
                    behind->ReplaceDirectionAxis({0, -1, 0});
                    behind->isDirectionMove(true);
                    behind->isActivated(false);
                });
                cube->AddAnimationStart("JELLY_RIGHT", 1, WrapMode::Once);
                // The cube dips 100 below its place. Having MoveToPosition also takes it out of
                // `platforms`, and SyncLetterOnCurrentPlatformPositionSystem uses it to tell that
                // the cube is moving.
                cube->ReplaceMoveToPosition(cube->position().value - Vector3(0, 100, 0));
                cube->isCubePingPongMove(true);
                // Losing the target is what makes ChangeTargetPlatformToLastSystem mark this cube
                // as PlatformLast, the place a later wrong jump returns to.
                cube->isPlatformTarget(false);
                cube->isHandHelperElementActive(false);
                letter->isJumpToBalloon(false);
                // The tap system passes over a letter with a Timeout, so the next jump cannot
                // start until this has gone.
                letter->ReplaceTimeout(0.2f);
                letter->isPlatformJumpFinishing(false);
                letter->ReplacePlaySoundOneShot("CorrectLetter");
            });
        });
    }

private:
    GameContext& game;
    Group<GameEntity> letters, platforms, cubes;
};

/// The letter goes back to the platform it came from: `PlatformLast`, which becomes the target again.
inline void SendBack(GameEntity* wrong, GameEntity* last, GameEntity* letter) {
    last->isPlatformTarget(true);
    wrong->isPlatformTarget(false);
    // Asks PlatformLetterJumpSystem for a jump without a tap.
    letter->isJumpToBalloon(true);
    // Set although the last jump was wrong: the wrong landings exclude this mark, so they leave
    // the letter alone when it comes down on the platform it came from.
    letter->isGoToRightPlatform(true);
}

class LetterFinishedMoveToNotRightCubeSystem final : public IExecuteSystem {
public:
    explicit LetterFinishedMoveToNotRightCubeSystem(GameContext& game)
        : letters(
              game.GetGroup(AllOf(M::PlatformLetterCharacter)
                                .NoneOf(M::MoveToPosition, M::GoToRightPlatform, M::BezierStartPosition, M::Timeout))),
          platforms(game.GetGroup(AllOf(M::PlatformTarget).NoneOf(M::MoveToPosition, M::RightPlatform))),
          last(game.GetGroup(M::PlatformLast)) {}

    void Execute() override {
        Each(platforms, [&](GameEntity* wrong) {
            Each(letters, [&](GameEntity* letter) {
                Each(last, [&](GameEntity* back) {
                    // The walks go over copies, so a platform already dealt with can come up again
                    // with another letter or another last platform. SendBack has cleared its
                    // target mark by then, and this stops a second round.
                    if (!wrong->isPlatformTarget()) return;
                    // The goal lies 2000 below, far enough down for DestroyAfterOutOfScreen to
                    // apply on the way.
                    wrong->ReplaceMoveToPosition(wrong->position().value - Vector3(0, 2000, 0));
                    wrong->isDestroyAfterOutOfScreen(true);
                    SendBack(wrong, back, letter);
                    // The letter stands on the falling cube until it jumps back: it has no
                    // MoveToPosition yet, so the first sync pass keeps placing it on the current
                    // platform.
                    wrong->isCurrentPlatform(true);
                    wrong->isTapped(false);
                    // Without the handler and the Tapped mark, the falling cube cannot be chosen
                    // as a target again.
                    if (wrong->hasInputTapHandler()) wrong->RemoveInputTapHandler();
                    letter->isPlatformJumpFinishing(false);
                    // The jump back waits for both this Timeout and the "Wrong" animation start to
                    // be gone.
                    letter->ReplaceTimeout(0.5f);
                    letter->ReplaceAnimationStart("Wrong", 1, WrapMode::Once);
                });
            });
        });
    }

private:
    Group<GameEntity> letters, platforms, last;
};

class LetterFinishedMoveToRightBalloonSystem final : public IExecuteSystem {
public:
    explicit LetterFinishedMoveToRightBalloonSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::GoToRightPlatform)
                                    .NoneOf(M::MoveToPosition, M::BezierStartPosition, M::Timeout))),
          platforms(
              game.GetGroup(AllOf(M::PlatformBalloon, M::PlatformTarget, M::RightPlatform).NoneOf(M::AnimationStart))) {
    }

    void Execute() override {
        Each(platforms, [&](GameEntity* balloon) {
            Each(letters, [&](GameEntity* letter) {
                balloon->isPlatformTarget(false);
                balloon->isHandHelperElementActive(false);
                // A right balloon has to carry a PlatformLevel; landing on level 3 brings in level
                // 4.
                ActivateLevel(game, balloon->platformLevel().value + 1);
                balloon->ReplaceAnimationStart("BALLOON_REACTION", 1, WrapMode::Once);
                letter->isJumpToBalloon(false);
                letter->ReplacePlaySoundOneShot("CorrectLetter");
                // A balloon sways after the landing unless it has the carriage, in which case
                // swaying is switched off.
                balloon->isPlatformSinusoidalIdle(!balloon->isPlatformWithCarriage());
            });
        });
    }

private:
    GameContext& game;
    Group<GameEntity> letters, platforms;
};

class LetterFinishedMoveToNotRightBalloonSystem final : public IExecuteSystem {
public:
    // Nothing here tests for a balloon: a wrong target of whatever kind is treated as one, so the
    // system belongs only where the platforms are balloons.
    explicit LetterFinishedMoveToNotRightBalloonSystem(GameContext& game)
        : letters(
              game.GetGroup(AllOf(M::PlatformLetterCharacter)
                                .NoneOf(M::MoveToPosition, M::GoToRightPlatform, M::BezierStartPosition, M::Timeout))),
          platforms(game.GetGroup(AllOf(M::PlatformTarget).NoneOf(M::RightPlatform))),
          last(game.GetGroup(M::PlatformLast)) {}

    void Execute() override {
        Each(platforms, [&](GameEntity* wrong) {
            Each(letters, [&](GameEntity* letter) {
                Each(last, [&](GameEntity* back) {
                    if (!wrong->isPlatformTarget()) return;
                    wrong->ReplaceAnimationStart("BALLOON_REACTION", 1, WrapMode::Once);
                    wrong->isDestroyAfterAnimationFinished(true);
                    SendBack(wrong, back, letter);
                    // Hands the balloon to DestroyNotRightBalloonSystem, which acts once this
                    // reaction's AnimationStart has gone. The mark also bars the balloon from
                    // being tapped as a target.
                    wrong->isUsedPlatformBalloon(true);
                    wrong->isTapped(false);
                    if (wrong->hasInputTapHandler()) wrong->RemoveInputTapHandler();
                    letter->ReplaceAnimationStart("Wrong", 1, WrapMode::Once);
                    // Twice the cube's 0.5, so the letter stays longer on the balloon, still the
                    // current platform, before it jumps back.
                    letter->ReplaceTimeout(1);
                });
            });
        });
    }

private:
    Group<GameEntity> letters, platforms, last;
};

class DestroyNotRightBalloonSystem final : public GroupSystem<GameEntity> {
public:
    explicit DestroyNotRightBalloonSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::UsedPlatformBalloon).NoneOf(M::AnimationStart)) {}

private:
    void Process(GameEntity* balloon) override {
        // Cleared first so that the second animation is started once.
        // DestroyAfterAnimationFinished still keeps the balloon from being a jump target.
        balloon->isUsedPlatformBalloon(false);
        balloon->ReplaceAnimationTimeout(1.1f);
        balloon->AddAnimationStart("BALLOON_WRONG", 1, WrapMode::Once);
        balloon->isDestroyAfterAnimationFinished(true);
    }
};

class LetterFinishedMoveToRightFlyingPlatformSystem final : public IExecuteSystem {
public:
    // A platform with the carriage is left out: landing there is the business of
    // StartLetterCutsceneSystem.
    explicit LetterFinishedMoveToRightFlyingPlatformSystem(GameContext& game)
        : letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::GoToRightPlatform, M::LayerIndex)
                                    .NoneOf(M::MoveToPosition, M::BezierStartPosition, M::AnimationStart, M::Timeout))),
          platforms(game.GetGroup(AllOf(M::FlyingPlatform, M::PlatformTarget, M::RightPlatform, M::LayerIndex)
                                      .NoneOf(M::PlatformWithCarriage))) {}

    void Execute() override {
        Each(platforms, [&](GameEntity* platform) {
            Each(letters, [&](GameEntity* letter) {
                platform->ReplaceAnimationStart("UFO_RIGHT", 1, WrapMode::Once);
                platform->isActivated(false);
                // Letter and platform tilt by the same angle, so they lean together. The tap
                // system excludes RotateToAngles, so no new jump starts until the letter's tilt is
                // done.
                letter->ReplaceRotateToAngles({0, 0, -5});
                platform->ReplaceRotateToAngles({0, 0, -5});
                letter->isJumpToBalloon(false);
                letter->ReplacePlaySoundOneShot("CorrectLetter");
                platform->isPlatformSinusoidalIdle(false);
                platform->isPlatformTarget(false);
                platform->isDirectionMove(false);
                // The platform's own layer must be saved before it takes the letter's. With the
                // platform on 7 and the letter on 11, it keeps 7 as last and moves to 11; the
                // other way round 11 would be saved and 7 lost.
                platform->ReplaceLastLayerIndex(platform->layerIndex().value);
                platform->ReplaceLayerIndex(letter->layerIndex().value);
                platform->isHandHelperElementActive(false);
            });
        });
    }

private:
    Group<GameEntity> letters, platforms;
};

class LetterFinishedMoveToNotRightFlyingPlatformSystem final : public IExecuteSystem {
public:
    // As with the balloons, the matchers do not test the kind of platform, so a wrong target of
    // another kind would get the flying reaction too.
    explicit LetterFinishedMoveToNotRightFlyingPlatformSystem(GameContext& game)
        : letters(
              game.GetGroup(AllOf(M::PlatformLetterCharacter)
                                .NoneOf(M::MoveToPosition, M::GoToRightPlatform, M::BezierStartPosition, M::Timeout))),
          platforms(game.GetGroup(AllOf(M::PlatformTarget).NoneOf(M::RightPlatform))),
          last(game.GetGroup(M::PlatformLast)) {}

    void Execute() override {
        Each(platforms, [&](GameEntity* wrong) {
            Each(letters, [&](GameEntity* letter) {
                Each(last, [&](GameEntity* back) {
                    if (!wrong->isPlatformTarget()) return;
                    wrong->ReplaceAnimationStart("UFO_WRONG", 1, WrapMode::Once);
                    wrong->ReplaceAnimationTimeout(0.2f);
                    wrong->ReplaceSpeed(20);
                    wrong->ReplaceDirectionAxis({0, -1, 0});
                    wrong->ReplaceTimeout(0.2f);
                    // Does the work of SendBack in place and adds the layers to it: the target
                    // moves to the last platform and the letter is asked to jump.
                    wrong->isPlatformTarget(false);
                    // The handler is only reset here, whereas the cube and balloon landings remove
                    // it.
                    if (wrong->hasInputTapHandler()) wrong->inputTapHandler().value->SetTapped(false);
                    back->isPlatformTarget(true);
                    // Undoes the layer change made when the letter landed there: a platform moved
                    // from 7 to 11 goes back to 7.
                    if (back->hasLastLayerIndex()) back->ReplaceLayerIndex(back->lastLayerIndex().value);
                    letter->isJumpToBalloon(true);
                    letter->isGoToRightPlatform(true);
                    letter->ReplaceTimeout(0.2f);
                    // Saved before the next line overwrites it, in the same order as at a right
                    // landing.
                    if (wrong->hasLayerIndex()) wrong->ReplaceLastLayerIndex(wrong->layerIndex().value);
                    if (letter->hasLayerIndex()) wrong->ReplaceLayerIndex(letter->layerIndex().value);
                });
            });
        });
    }

private:
    Group<GameEntity> letters, platforms, last;
};

// -- The final cutscene ------------------------------------------------------------------------------------------

class StartLetterCutsceneSystem final : public IExecuteSystem {
public:
    // The letter must be without MoveToPosition and Timeout, because the platform becomes current
    // while the letter is still on its way.
    explicit StartLetterCutsceneSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::PlatformWithCarriage, M::CurrentPlatform))),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter).NoneOf(M::MoveToPosition, M::Destroyed, M::Timeout))),
          carriages(game.GetGroup(AllOf(M::Carriage, M::CarriageBehaviour).NoneOf(M::Destroyed, M::Timeout))),
          cameras(game.GetGroup(AllOf(M::CameraEntity).NoneOf(M::Destroyed, M::Timeout))) {}

    void Execute() override {
        Each(platforms, [&](GameEntity*) {
            Each(letters, [&](GameEntity* letter) {
                Each(carriages, [&](GameEntity* carriage) {
                    Each(cameras, [&](GameEntity* camera) {
                        // The walks go over copies, so an entity retired by an earlier combination
                        // can still come up. This keeps a second letter or camera from starting
                        // the cutscene again with the same carriage.
                        if (letter->isDestroyed() || carriage->isDestroyed() || camera->isDestroyed()) return;
                        // A letter without a scene object starts no cutscene, but all three
                        // entities are still retired.
                        if (letter->hasTransformReplacer()) {
                            carriage->carriageBehaviour().value->StartCutscene(
                                letter->transformReplacer().value->GetTransform());
                        }
                        for (GameEntity* retired : {camera, carriage, letter}) {
                            // Destroyed and Timeout are set together, and the letter, carriage and
                            // camera groups exclude both, so the next run finds none of the three
                            // and StartCutscene is not repeated.
                            retired->isDestroyed(true);
                            retired->ReplaceTimeout(PlatformsGameParams::CutsceneDelay);
                        }
                    });
                });
            });
        });
    }

private:
    Group<GameEntity> platforms, letters, carriages, cameras;
};

}  // namespace Zelk::Quorvane::Games::Platforms
