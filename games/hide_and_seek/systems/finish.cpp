// The end of the game, and the marks that let the hint hand show a drag.

#include "app/core/navigation/minigame_executor.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/systems.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using M = GameMatcher;
using SceneObjectExtensions::AddBehaviour;

// Pairs characters with containers for the hint hand, and carries the game logic entity from play
// to its end. Marked pairs become active while their character is out, and the mark goes once it
// is seated. Characters that have settled after an attachment are moved under their containers and
// counted. When the count is reached, the logic entity passes from PlayingGame through
// TimeToShowFinal, ShowingFinal and TimeToShowUIs to ShowingUIs, where the executor is told to
// finish. One flag hands over to the next, so they must be cleared and set together.
constexpr float kWinMenuDelay = 0.5f;

// The entity must have a TransformReplacer, which both groups that lead here ask for. A missing
// transform gives an empty reference.
Ref<SceneObject> ObjectOf(const GameEntity* entity) {
    const Ref<Transform> transform = entity->transformReplacer().value->GetTransform();
    return transform ? transform->sceneObject : Ref<SceneObject>();
}

// -- Hint hand ----------------------------------------------------------------------------------------------------

struct MarkCorrectCharacterForHandHelperSystem final : GroupSystem<GameEntity> {
    explicit MarkCorrectCharacterForHandHelperSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::HideAndSeekCharacter, M::CorrectCharacter, M::DragAndDropMember, M::TransformReplacer)
                          .NoneOf(M::HandHelperMember)) {}

    void Process(GameEntity* character) override {
        character->ReplaceHandHelperPairIndex(character->dragAndDropMember().value);
        character->AddHandHelperMember(AddBehaviour<HandHelperMemberHideAndSeek>(ObjectOf(character)));
    }
};

struct MarkSilhouetteForHandHelperSystem final : GroupSystem<GameEntity> {
    explicit MarkSilhouetteForHandHelperSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::DragAndDropTarget, M::TransformReplacer).NoneOf(M::HandHelperTarget)) {}

    void Process(GameEntity* container) override {
        container->ReplaceHandHelperPairIndex(container->dragAndDropTarget().value);
        container->AddHandHelperTarget(AddBehaviour<HandHelperTargetHideAndSeek>(ObjectOf(container)));
    }
};

struct ShowHandHelperSystem final : IExecuteSystem {
    explicit ShowHandHelperSystem(GameContext& game)
        : game(game),
          logic(game.GetGroup(AllOf(M::GameLogic, M::PlayingGame))),
          characters(
              game.GetGroup(AllOf(M::HideAndSeekCharacter, M::ShowingUp, M::HandHelperMember, M::HandHelperPairIndex)
                                .NoneOf(M::DragAndDropAttached, M::TappedRecently, M::HandHelperElementActive))) {}

    void Execute() override {
        if (logic.IsEmpty()) return;
        for (GameEntity* character : characters.GetEntities()) {
            // The pair index is used as a container id here, so the two numberings have to agree.
            GameEntity* container = game.GetEntityWithSilhouetteContainerID(character->handHelperPairIndex().value);
            // Skipped before a mark is set, so the character stays in the group and is tried again
            // in the next pass.
            if (!container || !container->hasHandHelperTarget()) continue;
            character->isHandHelperElementActive(true);
            container->isHandHelperElementActive(true);
        }
    }

    GameContext& game;
    Group<GameEntity> logic;
    Group<GameEntity> characters;
};

// Waits for CharacterAttached, not for the drop. ShowHandHelperSystem leaves out attached
// characters, so the mark does not come back.
struct UnmarkCharacterHandHelperAfterAttachmentSystem final : GroupCleanupSystem<GameEntity> {
    explicit UnmarkCharacterHandHelperAfterAttachmentSystem(GameContext& game)
        : GroupCleanupSystem(game, AllOf(M::HideAndSeekCharacter, M::CorrectCharacter, M::HandHelperMember,
                                         M::HandHelperElementActive, M::CharacterAttached)) {}

    void Process(GameEntity* character) override { character->isHandHelperElementActive(false); }
};

// -- Finish -------------------------------------------------------------------------------------------------------

struct MarkTimeToShowUIsSystem final : IExecuteSystem {
    explicit MarkTimeToShowUIsSystem(GameContext& game)
        : logic(game.GetGroup(AllOf(M::GameLogic, M::ShowingFinal))),
          parents(game.GetGroup(AllOf(M::SilhouettesParent, M::PlayerForScenario))) {}

    void Execute() override {
        for (GameEntity* entity : logic.GetEntities()) MarkTimeToShowUIsOnFinalPlayed(entity);
    }

    void MarkTimeToShowUIsOnFinalPlayed(GameEntity* gameLogic) {
        for (GameEntity* parent : parents.GetEntities()) {
            const Ref<IToggleable>& final = parent->playerForScenario().value;
            // An enabled final is still playing. A missing one counts as played, so the game can
            // end without it.
            if (final && final->enabled()) continue;
            gameLogic->isShowingFinal(false);
            gameLogic->isTimeToShowFinal(false);
            gameLogic->isTimeToShowUIs(true);
        }
    }

    Group<GameEntity> logic;
    Group<GameEntity> parents;
};

struct ShowUIsSystem final : GroupSystem<GameEntity> {
    ShowUIsSystem(GameContext& game, Feature& systems, MinigameExecutor* executor)
        : GroupSystem(game, AllOf(M::GameLogic, M::TimeToShowUIs)), game(game), systems(systems), executor(executor) {}

    void Process(GameEntity* logic) override {
        // Taking the flag off removes the entity from this group, so FinishGame is not called
        // again in the next pass.
        logic->isTimeToShowUIs(false);
        logic->isShowingUIs(true);
        if (executor) executor->FinishGame(kWinMenuDelay);
    }

    GameContext& game;
    Feature& systems;
    MinigameExecutor* executor;
};

// Waits until MoveToPosition and ScaleTo are gone, so the reset of position and scale does not cut
// into a running move. CharacterAttached marks the character as done and is what the final counts.
struct ReparentCharacterAttachedSystem final : GroupSystem<GameEntity> {
    explicit ReparentCharacterAttachedSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::CorrectCharacter, M::DragAndDropAttached, M::DragAndDropMember, M::TransformReplacer)
                          .NoneOf(M::MoveToPosition, M::ScaleTo, M::CharacterAttached)),
          game(game) {}

    void Process(GameEntity* character) override {
        GameEntity* container = game.GetEntityWithSilhouetteContainerID(character->dragAndDropMember().value);
        // Without a container the character stays unseated and uncounted, which holds the final
        // back; it is tried again in the next pass.
        if (!container || !container->hasTransformReplacer()) return;
        character->transformReplacer().value->SetParent(container->transformReplacer().value->GetTransform());
        character->ReplacePosition(Vector3::Zero());
        character->ReplaceScale(Vector3::One());
        character->isCharacterAttached(true);
        character->isActing(false);
    }

    GameContext& game;
};

struct MarkTimeToShowFinalSystem final : IExecuteSystem {
    MarkTimeToShowFinalSystem(GameContext& game, int count)
        : logic(game.GetGroup(AllOf(M::GameLogic, M::PlayingGame))),
          attached(game.GetGroup(M::CharacterAttached)),
          count(count) {}

    void Execute() override {
        // The count must match exactly: with 3 right characters, 2 seated ones change nothing and
        // the third ends play.
        if (attached.Count() != count) return;
        for (GameEntity* entity : logic.GetEntities()) {
            // Ends this system's own work as well, since its group needs PlayingGame. The hint
            // hand's marking and the boredom timer stop by the same flag.
            entity->isPlayingGame(false);
            entity->isTimeToShowFinal(true);
        }
    }

    Group<GameEntity> logic;
    Group<GameEntity> attached;
    int count;
};

struct ShowFinalSystem final : IExecuteSystem {
    explicit ShowFinalSystem(GameContext& game)
        : logic(game.GetGroup(AllOf(M::GameLogic, M::TimeToShowFinal).NoneOf(M::ShowingFinal, M::PlayingGame))),
          parents(game.GetGroup(AllOf(M::SilhouettesParent, M::PlayerForScenario))) {}

    void Execute() override {
        for (GameEntity* entity : logic.GetEntities()) {
            // The flags move inside the loop, so without a parent the logic entity stays at
            // TimeToShowFinal and is tried again. A parent whose final is missing still moves it
            // on.
            for (GameEntity* parent : parents.GetEntities()) {
                if (const Ref<IToggleable>& final = parent->playerForScenario().value) final->enabled(true);
                entity->isTimeToShowFinal(false);
                entity->isShowingFinal(true);
            }
        }
    }

    Group<GameEntity> logic;
    Group<GameEntity> parents;
};

}  // namespace

HandHelperHideAndSeekSystem::HandHelperHideAndSeekSystem(GameContext& game) {
    Add<MarkCorrectCharacterForHandHelperSystem>(game);
    Add<MarkSilhouetteForHandHelperSystem>(game);
    Add<ShowHandHelperSystem>(game);
    Add<UnmarkCharacterHandHelperAfterAttachmentSystem>(game);
}

// Seating, counting and starting the final can follow one another in a single pass. The check for
// a played final comes first in the order, so it looks at a final just started in the next pass at
// the earliest.
FinishHideAndSeekGameFeature::FinishHideAndSeekGameFeature(GameContext& game, int correctCharactersCount,
                                                           Feature& systems, MinigameExecutor* minigameExecutor) {
    Add<MarkTimeToShowUIsSystem>(game);
    Add<ShowUIsSystem>(game, systems, minigameExecutor);
    Add<ReparentCharacterAttachedSystem>(game);
    Add<MarkTimeToShowFinalSystem>(game, correctCharactersCount);
    Add<ShowFinalSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
