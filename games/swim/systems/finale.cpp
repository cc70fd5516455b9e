// The finale: spawning, scrolling, input and the hint hand stop, the letters shrink away, fireworks go off, the
// character swims to the middle, rejoices and leaves, and the game ends through the minigame executor.

#include "app/core/navigation/minigame_executor.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "engine/animation/clip.h"
#include "engine/base/messages/message_bus.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "games/swim/components.h"
#include "games/swim/systems/parts.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/screen/screen_fader.h"
#include "toolkit/storage/state/app_config.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

// Runs the end of the game once an entity gains SwimCatchAllLettersCollected. The reactive systems
// answer that moment once: they strip the components that drive play, shrink the letters, start
// the fireworks and send the character to the middle. The systems that run each frame then carry
// the rest, handing over through components: Timeout holds a step back, SwimCatchCharacterOnCenter
// marks a character that has yet to rejoice, and LoadNextScene on the win entity asks for the end
// of the game. The win entity's Timeout is shared by the white fade and the final call.
constexpr const char* kFireworkSound = "Sounds/SwimAndCatch/Firework";

// Only the flag is cleared and the entity lives on. Without the flag it leaves the group of
// CreateLetterFromSpawner, so no new letter is made, even if its Timeout runs out later.
struct CleanSpawnersWhenFinished final : ReactiveSystem<GameEntity> {
    explicit CleanSpawnersWhenFinished(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()),
          spawners(game.GetGroup(M::SwimCatchLetterSpawner)) {}

    void React(const std::vector<GameEntity*>& wins) override {
        for (GameEntity* spawner : spawners.GetEntities()) spawner->isSwimCatchLetterSpawner(false);
    }

    Group<GameEntity> spawners;
};

// Takes the letters that have no Timeout; one that has a wait running is left to it. The shrinking
// is done on the wrapper, since the letter hangs below it, while the flag and the wait go on the
// letter itself.
struct CleanSwimCatchLettersWhenFinished final : ReactiveSystem<GameEntity> {
    explicit CleanSwimCatchLettersWhenFinished(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()),
          letters(game.GetGroup(AllOf(M::SwimCatchLetter).NoneOf(M::Timeout))) {}

    void React(const std::vector<GameEntity*>& wins) override {
        for (GameEntity* letter : letters.GetEntities()) {
            // A letter whose outcome was settled, and whose wait ran out just now, is on its way out already.
            if (letter->isSwimCatchDestroyWithParent()) continue;
            // A letter can be caught before its wrapper exists, or after it is gone. It then skips
            // the shrinking but still gets its flag and Timeout.
            if (GameEntity* wrapper =
                    letter->hasSwimCatchParentHandler() ? letter->swimCatchParentHandler().value.Get() : nullptr) {
                wrapper->ReplaceScaleTo({0, 0, 0});
                // ScaleToSystem matches only entities with Speed, ScaleTo and Scale. The wrapper
                // has had its Scale since creation, so these two calls are enough to start the
                // easing.
                wrapper->ReplaceSpeed(36);
            }
            letter->isSwimCatchDestroyWithParent(true);
            // Leaves one second for the shrinking to show. The Timeout also takes the letter out
            // of the groups that place letters on lanes, so one still waiting is not put on a lane
            // during the finale.
            letter->ReplaceTimeout(1);
        }
    }

    Group<GameEntity> letters;
};

// Covers whatever has a Scroll at that moment, wrappers and lanes alike. The ScrollHandler copy on
// the wrappers is left in place, so nothing may rebuild Scroll from it after the win.
struct DisableScrollWhenFinished final : ReactiveSystem<GameEntity> {
    explicit DisableScrollWhenFinished(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()), scrolling(game.GetGroup(M::Scroll)) {}

    void React(const std::vector<GameEntity*>& wins) override {
        for (GameEntity* entity : scrolling.GetEntities()) entity->RemoveScroll();
    }

    Group<GameEntity> scrolling;
};

// The three touch systems find their input entity through TouchReplacer, so removing it silences
// them together. Otherwise a held finger could replace the target that MoveCharacterToCenter sets.
struct DisableInputWhenFinished final : ReactiveSystem<GameEntity> {
    explicit DisableInputWhenFinished(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()), inputs(game.GetGroup(M::TouchReplacer)) {}

    void React(const std::vector<GameEntity*>& wins) override {
        for (GameEntity* entity : inputs.GetEntities()) entity->RemoveTouchReplacer();
    }

    Group<GameEntity> inputs;
};

struct DisableHandHelperWhenFinished final : ReactiveSystem<GameEntity> {
    explicit DisableHandHelperWhenFinished(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()), hands(game.GetGroup(M::HandHalper)) {}

    void React(const std::vector<GameEntity*>& wins) override {
        for (GameEntity* hand : hands.GetEntities()) hand->isHandHalper(false);
    }

    Group<GameEntity> hands;
};

// Repeats on each pass for as long as a win entity exists, unlike the reactive system above, which
// acts once. A member that is switched on after the win is therefore switched off again.
struct DisableHandHelperOnFinalSystem final : IExecuteSystem {
    explicit DisableHandHelperOnFinalSystem(GameContext& game)
        : wins(game.GetGroup(M::SwimCatchAllLettersCollected)),
          members(game.GetGroup(AllOf(M::HandHelperMember, M::HandHelperElementActive))) {}

    void Execute() override {
        if (wins.Count() == 0) return;
        for (GameEntity* member : members.GetEntities()) member->isHandHelperElementActive(false);
    }

    Group<GameEntity> wins;
    Group<GameEntity> members;
};

struct CreateFinalFireWorks final : ReactiveSystem<GameEntity> {
    explicit CreateFinalFireWorks(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()),
          game(game),
          sounds(game.GetGroup(AllOf(M::MainSound, M::PlaySound))) {}

    // Makes one spawner for the whole batch of wins, not one for each. The sound goes through the
    // first entity that has both MainSound and PlaySound; with no such entity the fireworks are
    // silent.
    void React(const std::vector<GameEntity*>& wins) override {
        GameEntity* spawner = game.CreateEntity();
        spawner->isFireWorkSpawner(true);
        spawner->AddFireWorkStarCount(12);
        spawner->AddTimeout(1);
        const auto sound = sounds.GetEntities();
        if (!sound.empty()) sound.front()->ReplacePlaySoundOneShot(kFireworkSound);
    }

    GameContext& game;
    Group<GameEntity> sounds;
};

// The group leaves out characters that already have a MoveToPosition, so AddMoveToPosition does
// not meet an existing target.
struct MoveCharacterToCenter final : ReactiveSystem<GameEntity> {
    explicit MoveCharacterToCenter(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter, M::TransformReplacer).NoneOf(M::MoveToPosition))) {}

    void React(const std::vector<GameEntity*>& wins) override {
        const Ref<Camera> camera = Camera::Main();
        // Without a main camera the world origin serves as the middle.
        const Vector3 c = camera ? camera->transform->Position() : Vector3();
        for (GameEntity* character : characters.GetEntities()) {
            character->AddMoveToPosition({c.x, c.y, 0});
            character->isTowardsMove(true);
            character->isDirectionMove(false);
            character->ReplaceSpeed(12);
            // The longest time allowed for the way to the middle. It must cover the swim, because
            // PlayFinishCharacterAnimation needs this Timeout to be still there when the character
            // arrives.
            character->ReplaceTimeout(3.5f);
            character->isSwimCatchCharacterOnCenter(true);
        }
    }

    Group<GameEntity> characters;
};

// Arrival shows as MoveToPosition being gone while Timeout still runs. The clip waits until no
// other AnimationStart is pending, so that one request does not collide with another.
struct PlayFinishCharacterAnimation final : GroupSystem<GameEntity> {
    explicit PlayFinishCharacterAnimation(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchCharacter, M::SwimCatchCharacterOnCenter, M::Timeout)
                                .NoneOf(M::DirectionMove, M::MoveToPosition, M::AnimationStart)) {}

    void Process(GameEntity* character) override {
        character->AddAnimationStart(character->swimCatchPositiveAnimationName().value, 1, WrapMode::Once);
        // Makes the clip play once: with the flag still set the character would match again as
        // soon as AnimationStart is gone and Timeout is not. A cleared flag also tells
        // MoveCharacterOutOfScreen that the character did arrive.
        character->isSwimCatchCharacterOnCenter(false);
    }
};

// Waits until a character has neither Timeout nor AnimationTimeout, so the rejoicing is not cut
// short. With no character in the group the win is not marked, and the game does not move on to
// its end.
struct MoveCharacterOutOfScreen final : IExecuteSystem {
    explicit MoveCharacterOutOfScreen(GameContext& game)
        : game(game),
          wins(game.GetGroup(AllOf(M::SwimCatchAllLettersCollected).NoneOf(M::LoadNextScene))),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter).NoneOf(M::Timeout, M::AnimationTimeout))) {}

    void Execute() override {
        for (GameEntity* win : wins.GetEntities()) {
            for (GameEntity* character : characters.GetEntities()) {
                if (character->isSwimCatchCharacterOnCenter()) {
                    // Its time on the way to the middle is over and it has not arrived: it leaves from where it is,
                    // or the game would never end.
                    character->isSwimCatchCharacterOnCenter(false);
                    if (character->hasMoveToPosition()) character->RemoveMoveToPosition();
                }
                // Switches from swimming to a point to swimming along an axis: up in vertical
                // mode, to the right otherwise. Both flags change together so that only one kind
                // of move is active.
                character->isDirectionMove(true);
                character->ReplaceDirectionAxis(IsVertical(game) ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
                character->ReplaceSpeed(12);
                character->isTowardsMove(false);
                const std::string swim =
                    character->hasSwimCatchMoveAnimationName() ? character->swimCatchMoveAnimationName().value : "";
                // The name is captured by value because the call runs 1.2 s later, when the
                // character entity may no longer hold it.
                Tweens::NewSequence().Wait(1.2f).Call([swim] { Older::Audio::AbortSound(swim); });
                // Takes the win out of this system's group, so the departure is set up in one pass
                // only.
                win->isLoadNextScene(true);
            }
        }
    }

    GameContext& game;
    Group<GameEntity> wins;
    Group<GameEntity> characters;
};

struct LoadNextSceneSystemImpl final : GroupSystem<GameEntity> {
    LoadNextSceneSystemImpl(GameContext& game, MinigameExecutor* executor)
        : GroupSystem(game, AllOf(M::LoadNextScene).NoneOf(M::Timeout, M::ShowingUIs)), executor(executor) {}

    void Process(GameEntity* win) override {
        // Must come with the call below: it takes the win out of the group, so FinishGame is not
        // repeated on the next pass. If the entity is still there when the wait ends, the call is
        // made again.
        win->AddTimeout(5);
        if (executor) executor->FinishGame(0);
    }

    MinigameExecutor* executor;
};

struct SwimCatchScreenFadeOnFinish final : ReactiveSystem<GameEntity> {
    explicit SwimCatchScreenFadeOnFinish(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()) {}

    void React(const std::vector<GameEntity*>& wins) override { MessageBus::Broadcast("BlackFadeUp"); }
};

// Starts the fade as soon as the win has no Timeout, then blocks itself for 10 s. That same
// Timeout holds back LoadNextSceneSystemImpl, so the order in which the two run decides which gets
// a win that has just become free. Without a character there is neither fade nor wait.
struct SwimCatchTimerToFade final : IExecuteSystem {
    explicit SwimCatchTimerToFade(GameContext& game)
        : wins(game.GetGroup(AllOf(M::SwimCatchAllLettersCollected).NoneOf(M::Timeout))),
          characters(game.GetGroup(M::SwimCatchCharacter)) {}

    void Execute() override {
        for (GameEntity* win : wins.GetEntities()) {
            for ([[maybe_unused]] GameEntity* character : characters.GetEntities()) {
                ToolKit::TolvScreenFaderController::Run(
                    ToolKit::FadingParams{.duration = 1,
                                          .mode = TolvaneAppFadingMode::OutContinued,
                                          .color = Color::White(),
                                          .isAutoSetUIViewMode = false});
                // Replace and not Add, since with several characters this line runs more than once
                // for the same win.
                win->ReplaceTimeout(10);
            }
        }
    }

    Group<GameEntity> wins;
    Group<GameEntity> characters;
};

}  // namespace

System CleanSpawnersWhenFinishedSystem(GameContext& game) { return std::make_unique<CleanSpawnersWhenFinished>(game); }
System CleanSwimCatchLettersWhenFinishedSystem(GameContext& game) {
    return std::make_unique<CleanSwimCatchLettersWhenFinished>(game);
}
System DisableScrollWhenFinishedSystem(GameContext& game) { return std::make_unique<DisableScrollWhenFinished>(game); }
System DisableInputWhenFinishedSystem(GameContext& game) { return std::make_unique<DisableInputWhenFinished>(game); }
System DisableHandHelperWhenFinishedSystem(GameContext& game) {
    return std::make_unique<DisableHandHelperWhenFinished>(game);
}
System DisableHandHelperOnFinal(GameContext& game) { return std::make_unique<DisableHandHelperOnFinalSystem>(game); }
System CreateFinalFireWorksSystem(GameContext& game) { return std::make_unique<CreateFinalFireWorks>(game); }
System MoveCharacterToCenterSystem(GameContext& game) { return std::make_unique<MoveCharacterToCenter>(game); }
System PlayFinishCharacterAnimationSystem(GameContext& game) {
    return std::make_unique<PlayFinishCharacterAnimation>(game);
}
System MoveCharacterOutOfScreenSystem(GameContext& game) { return std::make_unique<MoveCharacterOutOfScreen>(game); }
// The executor is not owned and must outlive the system. It may be null: the win then gets its
// Timeout, but no game is ended.
System LoadNextSceneSystem(GameContext& game, MinigameExecutor* executor) {
    return std::make_unique<LoadNextSceneSystemImpl>(game, executor);
}
System SwimCatchScreenFadeOnFinishSystem(GameContext& game) {
    return std::make_unique<SwimCatchScreenFadeOnFinish>(game);
}
System SwimCatchTimerToFadeSystem(GameContext& game) { return std::make_unique<SwimCatchTimerToFade>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
