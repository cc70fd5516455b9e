// The touch and the character's moves: the character swims in from outside the view, then swims across the lanes
// towards a held finger; it loops its swim clip, with an optional second loop on top.

#include <cmath>

#include "app/world/components/shared.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/transform_feature.h"
#include "engine/animation/clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "games/swim/components.h"
#include "games/swim/info.h"
#include "games/swim/interfaces.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

// Brings the character in from outside the view and then steers it with the finger. The entrance
// system gives a new character its start, target and scale; after that the touch entity passes
// through three steps: Tapped is refreshed, the target follows the finger, and TowardsMove lets
// the character swim or stop. Running them in that order makes a touch count in the same frame.
// Two more systems ask for the looping clips by adding AnimationStart, and each holds back while
// such a request is pending.
struct AddMoveToPositionToCharacterOnCreation final : GroupSystem<GameEntity> {
    AddMoveToPositionToCharacterOnCreation(GameContext& game, const SwimAndCatchInfo& info)
        : GroupSystem(game, AllOf(M::SwimCatchCharacter, M::TransformReplacer).NoneOf(M::Position, M::MoveToPosition)),
          game(game),
          info(info) {}

    void Process(GameEntity* character) override {
        const Ref<Transform> object = character->transformReplacer().value->GetTransform();
        // Size and offset come from the first child if there is one, otherwise from the object
        // itself. Without a box the extents are zero and the positions ignore the character's
        // size.
        const Ref<Transform> body = object->ChildCount() > 0 ? object->GetChild(0) : object;
        const Ref<BoxCollider> box = body->GetComponent<BoxCollider>();
        const Vector3 e = box ? box->WorldBounds().extents : Vector3();
        const Vector2 view = game.screenEntity()->screenSize().value;
        const bool vertical = IsVertical(game);
        // Adding Position and MoveToPosition takes the character out of the group, so the entrance
        // is set up once. For a horizontal view 20 wide and a half width of 2, the start is at x =
        // 4 - 20 = -16.
        character->AddPosition(vertical ? Vector3(0, e.y - view.y, -3000) : Vector3(2 * e.x - view.x, 0, -3000));
        // In the same example the target is x = 2 - 10 = -8. A box reaching 2 to each side then
        // spans -10 to -6, with its left side at minus half the view.
        const Vector3 target =
            vertical ? VerticalSpawnPosition::GetSpawnPositionForCharacter(character->swimCatchName().value)
                     : Vector3(e.x - 0.5f * view.x, 0, 0);
        character->AddMoveToPosition({target.x, target.y, -3000});
        character->isTowardsMove(true);
        character->ReplaceSpeed(11);
        // Shifts the target by the world position of the body. This is an addition to the target
        // set above, so it has to come after it.
        character->moveToPosition().value += body->Position();
        character->AddScale(info.GetScale(object));
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
};

// Acts as the fallback: whenever no clip is requested, playing or timed, the swim loop starts
// again, for example after a clip played once. OutOfScreen ends this.
struct SetDefaultAnimationToCharacter final : GroupSystem<GameEntity> {
    explicit SetDefaultAnimationToCharacter(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchCharacter, M::AnimatorTrigger, M::SwimCatchMoveAnimationName)
                                .NoneOf(M::AnimationStart, M::AnimationPlaying, M::AnimationTimeout, M::OutOfScreen)) {}

    void Process(GameEntity* character) override {
        character->AddAnimationStart(character->swimCatchMoveAnimationName().value, 1, WrapMode::Loop);
    }
};

struct AddOptionalAnimationLoop final : GroupSystem<GameEntity> {
    AddOptionalAnimationLoop(GameContext& game, const SwimAndCatchInfo& info)
        : GroupSystem(
              game,
              AllOf(M::SwimCatchCharacter, M::SwimCatchName).NoneOf(M::AnimationStart, M::PlayingOptionalAnimation)),
          info(info) {}

    void Process(GameEntity* character) override {
        // Lets the request through once per character, as nothing in these systems clears the
        // flag.
        character->isPlayingOptionalAnimation(true);
        character->AddAnimationStart(info.GetAnimName(character->swimCatchName().value).optionalLoop, 0.85f,
                                     WrapMode::Loop);
    }

    const SwimAndCatchInfo& info;
};

// While the touch entity has a Timeout it is skipped, and Tapped keeps its last value.
struct DetectInput final : GroupSystem<GameEntity> {
    explicit DetectInput(GameContext& game) : GroupSystem(game, AllOf(M::TouchReplacer).NoneOf(M::Timeout)) {}

    void Process(GameEntity* screen) override { screen->isTapped(screen->touchReplacer().value->Touched()); }
};

struct SetCharacterDirectionMove final : IExecuteSystem {
    explicit SetCharacterDirectionMove(GameContext& game)
        : game(game),
          inputs(game.GetGroup(AllOf(M::TouchReplacer, M::Tapped))),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter, M::TransformReplacer, M::Position))) {}

    void Execute() override {
        for (GameEntity* input : inputs.GetEntities()) {
            const auto character = characters.GetEntities();
            if (character.empty()) return;
            const Vector2 touch = input->touchReplacer().value->TouchPosition();
            const Vector3 p = character.front()->position().value;
            // Only the coordinate across the lanes follows the finger. In horizontal mode a
            // character at (-8, 0) and a touch at (3, 4) give the target (-8, 4); depth is kept
            // too.
            character.front()->ReplaceMoveToPosition(IsVertical(game) ? Vector3(touch.x, p.y, p.z)
                                                                      : Vector3(p.x, touch.y, p.z));
        }
    }

    GameContext& game;
    Group<GameEntity> inputs;
    Group<GameEntity> characters;
};

struct MoveCharacter final : IExecuteSystem {
    explicit MoveCharacter(GameContext& game)
        : game(game),
          inputs(game.GetGroup(M::TouchReplacer)),
          characters(
              game.GetGroup(AllOf(M::SwimCatchCharacter, M::TransformReplacer, M::Position).NoneOf(M::Timeout))) {}

    void Execute() override {
        for (GameEntity* input : inputs.GetEntities()) {
            const Vector2 touch = input->touchReplacer().value->TouchPosition();
            // Latches: after the first touch it stays true for the life of this system, and
            // lifting the finger then stops the character.
            steered |= input->isTapped();
            // Until the first touch the entrance goes on to its end: on a wide screen it takes longer than the wait
            // of 2 s, and stopped there the character would stand half out of the view.
            if (!steered) continue;
            for (GameEntity* character : characters.GetEntities()) {
                const Vector3 p = character->position().value;
                const float c = IsVertical(game) ? p.x : p.y;
                const float t = IsVertical(game) ? touch.x : touch.y;
                // Moves only while the finger is more than 1 away across the lanes. With the
                // finger at 0, a character at 2 swims and one at 0.5 rests, which keeps it from
                // trembling around the target.
                character->isTowardsMove(input->isTapped() && (c > t + 1 || c < t - 1));
            }
        }
    }

    GameContext& game;
    Group<GameEntity> inputs;
    Group<GameEntity> characters;
    bool steered = false;
};

}  // namespace

System AddMoveToPositionToCharacterOnCreationSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<AddMoveToPositionToCharacterOnCreation>(game, info);
}
System SetDefaultAnimationToCharacterSystem(GameContext& game) {
    return std::make_unique<SetDefaultAnimationToCharacter>(game);
}
System AddOptionalAnimationLoopSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<AddOptionalAnimationLoop>(game, info);
}
System DetectInputSystem(GameContext& game) { return std::make_unique<DetectInput>(game); }
System SetCharacterDirectionMoveSystem(GameContext& game) { return std::make_unique<SetCharacterDirectionMove>(game); }
System MoveCharacterSystem(GameContext& game) { return std::make_unique<MoveCharacter>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
