/*
 * Passes flags from one system to the next: an element in view gets DestroyAfterOutOfScreen, and
 * one that has a parent and is then out of view gets DestroyWithParent, which climbs the parent
 * chain while its links are marked Destroyed. The creation of the ExplosionSpawner entity drives
 * the rest: it sets off the systems that burst letters, take drops away, stop spawners and create
 * the number's character. Several of those only set the same flags, so the first systems must keep
 * running after the level is over.
 */
#pragma once

// How elements leave: with everything that carries them once they have been on screen and left it, and all at once
// when the level ends. Also the end of the game's scene by a fade, which nothing in this game sets off.

#include "games/bubbles/systems/common.h"
#include "toolkit/engine/screen/screen_fader.h"

namespace Zelk::Quorvane::Games::Bubbles {

// Being in view once is what arms an element. One that is created outside the screen has
// OutOfScreen, stays out of this group and so isn't taken for one that has already left.
class AppearInScreenSystem final : public GroupSystem<GameEntity> {
public:
    explicit AppearInScreenSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::CheckInScreen).NoneOf(M::DestroyAfterOutOfScreen, M::OutOfScreen)) {}

private:
    void Process(GameEntity* entity) override { entity->isDestroyAfterOutOfScreen(true); }
};

class MarkToDestroyWithParentWhenOutOfScreenSystem final : public GroupSystem<GameEntity> {
public:
    explicit MarkToDestroyWithParentWhenOutOfScreenSystem(GameContext& game)
        : GroupSystem(
              game, AllOf(M::ParentHandler, M::DestroyAfterOutOfScreen, M::OutOfScreen).NoneOf(M::DestroyWithParent)) {}

private:
    // Only the lowest element is marked here; DestroyWithParentSystem carries the mark upwards.
    // NoneOf keeps an element already marked from being taken again.
    void Process(GameEntity* entity) override { entity->isDestroyWithParent(true); }
};

class DestroyWithParentSystem final : public GroupSystem<GameEntity> {
public:
    explicit DestroyWithParentSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::ParentHandler, M::DestroyWithParent)) {}

private:
    void Process(GameEntity* entity) override {
        // Climbs one link per call: for a letter on a carrier that has a parent of its own, the
        // letter marks the carrier, then the carrier, now matching this group too, marks its
        // parent. A null or disabled parent ends the climb, but the element itself still goes.
        if (GameEntity* parent = entity->parentHandler().value.Get(); parent && parent->isEnabled()) {
            parent->isDestroyWithParent(true);
        }
        entity->isDestroyed(true);
    }
};

// Finishes the climb. The top of a chain has no ParentHandler, so DestroyWithParentSystem can't
// match it; this also destroys a lone element that was given DestroyWithParent.
class DestroyLastParentInHierarchySystem final : public GroupSystem<GameEntity> {
public:
    explicit DestroyLastParentInHierarchySystem(GameContext& game)
        : GroupSystem(game, AllOf(M::DestroyWithParent).NoneOf(M::ParentHandler)) {}

private:
    void Process(GameEntity* entity) override { entity->isDestroyed(true); }
};

// The end of the level: each reacts to the firework's spawner and works on a group of its own.

template <class Derived>
class CleanWhenFinishedSystem : public ReactiveSystem<GameEntity> {
public:
    // The trigger and the group are separate: the spawner only says when, and own_ says which
    // entities are cleaned. The spawner itself isn't handed to Clean.
    CleanWhenFinishedSystem(GameContext& game, const Matcher<GameEntity>& own)
        : ReactiveSystem(game, M::ExplosionSpawner.Added()), game_(game), own_(game.GetGroup(own)) {}

protected:
    void React(const std::vector<GameEntity*>&) override {
        for (GameEntity* entity : own_.GetEntities()) {
            // Derived is known at compile time, so Clean is a plain call without a virtual one; it
            // must be reachable from here, hence public in the derived classes. Cleaning one
            // entity may affect another in the list, so each is checked just before its turn.
            if (entity->isEnabled()) static_cast<Derived*>(this)->Clean(entity);
        }
    }

    GameContext& game_;
    Group<GameEntity> own_;
};

inline void BurstAt(GameContext& game, Vector3 at) {
    GameEntity* burst = game.CreateEntity();
    burst->isBubbleExplosion(true);
    burst->AddPosition(at);
}

class CleanLevelWhenFinishedSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit CleanLevelWhenFinishedSystem(GameContext& game)
        : ReactiveSystem(game, M::ExplosionSpawner.Added()), game_(game) {}

private:
    void React(const std::vector<GameEntity*>&) override {
        GameEntity* settings = game_.gameSettingsEntity();
        GameEntity* character = game_.CreateEntity();
        character->isNumberCharacter(true);
        // Without settings or a current number the character is still created, with an empty name,
        // so what waits for a NumberCharacter, such as RemoveBucketFromSceneSystem in play.h, is
        // set off all the same.
        character->AddName(settings && settings->hasCurrentNumber() ? settings->currentNumber().value : std::string());
        character->AddTimeout(5);
        character->AddPosition({0, -200, 0});
    }
    GameContext& game_;
};

class CleanBlobsWhenFinishedSystem final : public CleanWhenFinishedSystem<CleanBlobsWhenFinishedSystem> {
public:
    explicit CleanBlobsWhenFinishedSystem(GameContext& game) : CleanWhenFinishedSystem(game, M::Blob) {}
    void Clean(GameEntity* blob) {
        // A start request still pending is withdrawn before the drop is marked. The group asks for
        // Blob alone, so drops go at whatever stage they are, even in mid-jump, and those not yet
        // in the bucket are no longer counted.
        if (blob->hasAnimationStart()) blob->RemoveAnimationStart();
        blob->isDestroyed(true);
    }
};

class CleanLettersWhenFinishedSystem final : public CleanWhenFinishedSystem<CleanLettersWhenFinishedSystem> {
public:
    explicit CleanLettersWhenFinishedSystem(GameContext& game)
        : CleanWhenFinishedSystem(game, AllOf(M::SinusoidalMove, M::Speed, M::LetterFromCloud)) {}
    void Clean(GameEntity* letter) {
        // These letters are burst where they are and marked directly, as no carrier has to go with
        // them.
        BurstAt(game_, letter->position().value);
        letter->isDestroyed(true);
    }
};

class CleanBalloonLettersWhenFinishedSystem final
    : public CleanWhenFinishedSystem<CleanBalloonLettersWhenFinishedSystem> {
public:
    explicit CleanBalloonLettersWhenFinishedSystem(GameContext& game)
        : CleanWhenFinishedSystem(game,
                                  AllOf(M::LetterFromBalloon, M::ParentHandler, M::TransformReplacer, M::Position)) {}
    void Clean(GameEntity* letter) {
        letter->isDestroyWithParent(true);
        GameEntity* top = letter;
        // Goes up to the highest enabled parent, so a letter with a parent and a grandparent
        // bursts at the grandparent's position. If the first parent is null or disabled, top stays
        // the letter, whose Position the group guarantees. The chain must not loop back on itself,
        // or this would not end.
        while (top->hasParentHandler() && top->parentHandler().value && top->parentHandler().value->isEnabled()) {
            top = top->parentHandler().value.Get();
        }
        if (top->hasPosition()) BurstAt(game_, top->position().value);
    }
};

class CleanCloudsWhenFinishedSystem final : public CleanWhenFinishedSystem<CleanCloudsWhenFinishedSystem> {
public:
    explicit CleanCloudsWhenFinishedSystem(GameContext& game)
        : CleanWhenFinishedSystem(game, AllOf(M::LetterSpawner, M::Cloud, M::Position, M::Direction, M::Speed)) {}
    void Clean(GameEntity* cloud) {
        // Everything that shapes the cloud's usual path is taken off first, so that only the move
        // set below steers it. Without LetterSpawner the cloud also leaves this group.
        cloud->isLetterSpawner(false);
        if (cloud->hasAmplitude()) cloud->RemoveAmplitude();
        if (cloud->hasDirection()) cloud->RemoveDirection();
        cloud->isPendulumMove(false);
        if (cloud->hasSlowOnLastSegment()) cloud->RemoveSlowOnLastSegment();
        const Vector3 p = cloud->position().value;
        // Positions count from the middle of the screen, so the full width lies well past the
        // right edge: at a width of 2048 the edge is at 1024 and the target at 2048. Height and
        // depth are kept.
        cloud->ReplaceMoveToPosition({ScreenSizeOf(game_).x, p.y, p.z});
        cloud->ReplaceSpeed(30);
        // Set directly instead of by AppearInScreenSystem, so a cloud that hasn't been in view yet
        // is covered as well.
        cloud->isDestroyAfterOutOfScreen(true);
    }
};

class CleanBalloonsWhenFinishedSystem final : public CleanWhenFinishedSystem<CleanBalloonsWhenFinishedSystem> {
public:
    explicit CleanBalloonsWhenFinishedSystem(GameContext& game)
        : CleanWhenFinishedSystem(game, AllOf(M::LetterSpawner, M::BalloonSpawner, M::Position)) {}
    void Clean(GameEntity* spawner) {
        // The spawner stops giving letters but isn't destroyed at once: its motion is left alone,
        // unlike a cloud's, and it may go only when out of view.
        spawner->isLetterSpawner(false);
        spawner->isDestroyAfterOutOfScreen(true);
    }
};

class CleanBubblesWhenFinishedSystem final : public CleanWhenFinishedSystem<CleanBubblesWhenFinishedSystem> {
public:
    explicit CleanBubblesWhenFinishedSystem(GameContext& game)
        : CleanWhenFinishedSystem(game, AllOf(M::LetterSpawner, M::SoapBubbleSpawner, M::Position)) {}
    void Clean(GameEntity* spawner) {
        spawner->isLetterSpawner(false);
        // Marking it here doesn't depend on the spawner having been in view before.
        spawner->isDestroyAfterOutOfScreen(true);
    }
};

class CleanJelliesWhenFinishedSystem final : public CleanWhenFinishedSystem<CleanJelliesWhenFinishedSystem> {
public:
    explicit CleanJelliesWhenFinishedSystem(GameContext& game)
        : CleanWhenFinishedSystem(game, AllOf(M::LetterSpawner, M::JellySpawner, M::Position)) {}
    void Clean(GameEntity* spawner) {
        // Clearing LetterSpawner also takes the entity out of this system's group, so it's cleaned
        // only once.
        spawner->isLetterSpawner(false);
        spawner->isDestroyAfterOutOfScreen(true);
    }
};

/// Letters on a carrier burst where the carrier is, and go with it.
template <class Derived>
class CleanCarriedLettersSystem : public CleanWhenFinishedSystem<Derived> {
public:
    using CleanWhenFinishedSystem<Derived>::CleanWhenFinishedSystem;
    void Clean(GameEntity* letter) {
        // Only the direct parent is looked at, with no climb as for balloon letters. With no
        // carrier or no position there is no burst, but the letter still goes:
        // DestroyWithParentSystem or DestroyLastParentInHierarchySystem takes it, depending on
        // whether it has a ParentHandler.
        GameEntity* carrier = letter->hasParentHandler() ? letter->parentHandler().value.Get() : nullptr;
        if (carrier && carrier->hasPosition()) BurstAt(this->game_, carrier->position().value);
        letter->isDestroyWithParent(true);
    }
};

class CleanSoapLettersWhenFinishedSystem final : public CleanCarriedLettersSystem<CleanSoapLettersWhenFinishedSystem> {
public:
    explicit CleanSoapLettersWhenFinishedSystem(GameContext& game)
        : CleanCarriedLettersSystem(game, AllOf(M::LetterFromBubble)) {}
};

class CleanJellyLettersWhenFinishedSystem final
    : public CleanCarriedLettersSystem<CleanJellyLettersWhenFinishedSystem> {
public:
    explicit CleanJellyLettersWhenFinishedSystem(GameContext& game)
        : CleanCarriedLettersSystem(game, AllOf(M::LetterFromJelly)) {}
};

/// A number's character that walked out of view fades the screen and asks for the next game.
class ScreenFadeSystem final : public GroupSystem<GameEntity> {
public:
    explicit ScreenFadeSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::NumberCharacter, M::OutOfScreen, M::DestroyAfterOutOfScreen).NoneOf(M::BucketOnScreen)),
          game_(game) {}

private:
    void Process(GameEntity*) override {
        ToolKit::TolvScreenFaderController::Run(ToolKit::TolvaneAppFadingMode::Out, 2);
        // The new entity has no Timeout, so NextGameSystem can take it up without a further wait.
        game_.CreateEntity()->isNextGame(true);
    }
    GameContext& game_;
};

class NextGameSystem final : public GroupSystem<GameEntity> {
public:
    explicit NextGameSystem(GameContext& game) : GroupSystem(game, AllOf(M::NextGame).NoneOf(M::Timeout)) {}

private:
    void Process(GameEntity* entity) override {
        // Cleared before the load, so the entity leaves the group and asks for the scene only
        // once.
        entity->isNextGame(false);
        Scenes::Load(0);
    }
};

}  // namespace Zelk::Quorvane::Games::Bubbles
