/*
 * Works through marks on shared entities. A platform that gains PlatformWithCarriage gets a
 * carriage entity; that entity is then given a scene object, and the sync systems re-place it from
 * the platform's position on each run. In the flying variant a right platform of level 3 or higher
 * is moved outside the view, given that mark and steered to a point below the camera.
 * PlatformTarget drives the rest: losing it moves PlatformLast, and gaining it starts the material
 * movers, which stop once the marked platform is current and a letter has no MoveToPosition. Each
 * carriage offset uses the letter's hand position, so a letter with its behaviour must exist
 * first.
 */
#pragma once

// The carriage beside the final platform and what leads to the ride: its entity and scene object, its place beside a
// moving platform, the flying variant's final platform, the previous jump target, the scrolling sky, and the clouds.

#include <string>
#include <vector>

#include "app/world/animators/animation_behaviour.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/math/random.h"
#include "games/platforms/behaviours.h"
#include "games/platforms/systems/common.h"

namespace Zelk::Quorvane::Games::Platforms {

class CreateCarriageSystem final : public ReactiveSystem<GameEntity> {
public:
    CreateCarriageSystem(GameContext& game, Services::PlatformsCarriageService& carriages)
        : ReactiveSystem(game, M::PlatformWithCarriage.Added()),
          game(game),
          carriages(carriages),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::PlatformCharacterBehaviour))) {}

private:
    bool Filter(GameEntity* platform) override { return platform->hasPosition(); }
    // The walk over letters is the outer one: with no letter behaviour present this reaction
    // creates nothing, and with two letters each platform would get two carriages.
    void React(const std::vector<GameEntity*>& platforms) override {
        Each(letters, [&](GameEntity* letter) {
            for (GameEntity* platform : platforms) {
                const CarriageType type = carriages.GetCurrentCarriage();
                GameEntity* carriage = game.CreateEntity();
                carriage->isCarriage(true);
                carriage->AddPlatformLetterName(NameOf(type));
                // The platform's z counts here, while SyncCarriagePositionSystem writes the
                // offset's z alone. With a platform at z 5 and an offset z of 2, the carriage
                // starts at 7 and the first sync puts it at 2.
                carriage->AddPosition(
                    platform->position().value +
                    carriages.GetCarriageOffset(type, letter->platformCharacterBehaviour().value->HandPosition()));
            }
        });
    }

    GameContext& game;
    Services::PlatformsCarriageService& carriages;
    Group<GameEntity> letters;
};

class SpawnCarriageSystem final : public GroupSystem<GameEntity> {
public:
    SpawnCarriageSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Carriage, M::PlatformLetterName).NoneOf(M::CarriageBehaviour)), factory(factory) {}

private:
    void Process(GameEntity* carriage) override {
        // Asked for once: a template that is not there has been noted as missing.
        if (std::ranges::find(tried, carriage) != tried.end()) return;
        // Recorded before the load, so that a null result counts too; otherwise the carriage,
        // still without a CarriageBehaviour, would stay in the group and be asked for again.
        tried.push_back(carriage);
        const Ref<SceneObject> object =
            factory.Instantiate("Platforms/Carriages/" + carriage->platformLetterName().value);
        if (!object) return;
        carriage->AddTransformReplacer(SceneObjectExtensions::AddBehaviour<TransformReplacerBehaviour>(object));
        carriage->AddAnimatorTrigger(SceneObjectExtensions::AddBehaviour<AnimationBehaviour>(object));
        // This component takes the carriage out of the group, and StartLetterCutsceneSystem
        // accepts only carriages that have it.
        carriage->AddCarriageBehaviour(SceneObjectExtensions::AddBehaviour<Behaviours::CarriageBehaviour>(object));
    }

    const SceneObjectFactory& factory;
    std::vector<GameEntity*> tried;
};

/// Keeps the carriage beside its platform while the platform moves; the platform's z is not used.
class SyncCarriagePositionSystem : public IExecuteSystem {
public:
    void Execute() override {
        Each(letters, [&](GameEntity* letter) {
            Each(platforms, [&](GameEntity* platform) {
                const Vector3 offset = carriages.GetCarriageOffset(
                    carriages.GetCurrentCarriage(), letter->platformCharacterBehaviour().value->HandPosition());
                const Vector3 at = platform->position().value;
                // A platform at (300, -200, 40) with an offset of (50, 30, 2) puts the carriage at
                // (350, -170, 2). If several platforms match, the last one walked decides.
                Each(carriage,
                     [&](GameEntity* c) { c->ReplacePosition({at.x + offset.x, at.y + offset.y, offset.z}); });
            });
        });
    }

protected:
    // A derived class only chooses which platforms lead. In the initialisers `platforms` means the
    // matcher parameter, not the group member it fills.
    SyncCarriagePositionSystem(GameContext& game, Services::PlatformsCarriageService& carriages,
                               const Matcher<GameEntity>& platforms)
        : carriages(carriages),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::PlatformCharacterBehaviour))),
          platforms(game.GetGroup(platforms)),
          carriage(game.GetGroup(AllOf(M::Carriage, M::Position))) {}

private:
    Services::PlatformsCarriageService& carriages;
    Group<GameEntity> letters, platforms, carriage;
};

class SyncCarriagePositionInBalloonModeSystem final : public SyncCarriagePositionSystem {
public:
    SyncCarriagePositionInBalloonModeSystem(GameContext& game, Services::PlatformsCarriageService& carriages)
        : SyncCarriagePositionSystem(game, carriages, AllOf(M::PlatformBalloon, M::Position, M::PlatformWithCarriage)) {
    }
};

class SyncCarriagePositionInFlyingPlatformModeSystem final : public SyncCarriagePositionSystem {
public:
    SyncCarriagePositionInFlyingPlatformModeSystem(GameContext& game, Services::PlatformsCarriageService& carriages)
        : SyncCarriagePositionSystem(game, carriages, AllOf(M::FlyingPlatform, M::Position, M::PlatformWithCarriage)) {}
};

class CreateLastFlyingPlatformSystem final : public ReactiveSystem<GameEntity> {
public:
    CreateLastFlyingPlatformSystem(GameContext& game, Services::PlatformPositionService& positions)
        : ReactiveSystem(game, M::PlatformLevel.Added()),
          game(game),
          positions(positions),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::Position))),
          withCarriage(game.GetGroup(M::PlatformWithCarriage)) {}

private:
    // The test is above 2, so level 3 is the first that passes. The platform must also be off
    // screen and have no MoveToPosition, because React moves it to a new start at once.
    bool Filter(GameEntity* platform) override {
        return platform->hasPlatformLevel() && platform->platformLevel().value > 2 && platform->isRightPlatform() &&
               !platform->isCurrentPlatform() && platform->isOutOfScreen() && !platform->hasMoveToPosition();
    }
    void React(const std::vector<GameEntity*>& platforms) override {
        const Vector2 view = ScreenSizeOf(game);
        Each(cameras, [&](GameEntity* camera) {
            // One carriage: a level that rises again while a right platform still crosses makes no second one.
            GameEntity* platform = platforms.front();
            // Only the front platform of the batch is considered; the others are not tried in its
            // place.
            if (!platform->isEnabled() || !withCarriage.IsEmpty()) return;
            const Vector3 c = camera->position().value;
            ResetPlatformPosition(platform, view, c);
            // CreateCarriageSystem reacts to this mark and its filter needs a Position, which
            // ResetPlatformPosition has just written.
            platform->isPlatformWithCarriage(true);
            platform->isActivated(true);
            // The goal lies 200 below the camera: a camera at (0, 50, -10) gives (0, -150, -10).
            // GoToCenterPlatformWithCarriageSystem later swaps the camera's z for the platform's
            // own.
            platform->ReplaceMoveToPosition({c.x, c.y - 200, c.z});
            platform->isTowardsMove(true);
            platform->isDirectionMove(false);
            platform->ReplaceSpeed(PlatformsGameParams::FlyingPlatformSpeed);
            platform->ReplaceLayerIndex(11);
        });
    }

    /// Just outside the view, heading across it.
    void ResetPlatformPosition(GameEntity* platform, Vector2 view, Vector3 c) {
        const Vector2 start = positions.GetFlyingPlatformRandomPosition(view, c + Vector3(100, 100, 100));
        platform->ReplacePosition({start.x, start.y, 0});
        // Worked out from the position written just above, so the order matters: with the old
        // position the heading would belong to a different starting point.
        platform->ReplaceDirectionAxis(
            positions.GetFlyingPlatformDirectionByPosition(view, platform->position().value, c));
        platform->ReplaceEulerAngles(Vector3::Zero());
    }

    GameContext& game;
    Services::PlatformPositionService& positions;
    Group<GameEntity> cameras, withCarriage;
};

class GoToCenterPlatformWithCarriageSystem final : public IExecuteSystem {
public:
    explicit GoToCenterPlatformWithCarriageSystem(GameContext& game)
        : cameras(game.GetGroup(AllOf(M::CameraEntity, M::Position))),
          platforms(game.GetGroup(AllOf(M::FlyingPlatform, M::PlatformWithCarriage, M::Position))) {}

    // Sets the goal anew on each run, so it follows a camera that moves after the platform has set
    // off.
    void Execute() override {
        Each(cameras, [&](GameEntity* camera) {
            const Vector3 c = camera->position().value;
            Each(platforms, [&](GameEntity* platform) {
                platform->ReplaceMoveToPosition({c.x, c.y - 200, platform->position().value.z});
                platform->isTowardsMove(true);
                platform->isPlatformSinusoidalIdle(false);
            });
        });
    }

private:
    Group<GameEntity> cameras, platforms;
};

class ChangeTargetPlatformToLastSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit ChangeTargetPlatformToLastSystem(GameContext& game)
        : ReactiveSystem(game, M::PlatformTarget.Removed()), last(game.GetGroup(M::PlatformLast)) {}

private:
    // The old mark is cleared before the new one is set, so the platform that just lost the target
    // is the one left marked. If that platform is already disabled, none is marked. A wrong
    // platform is marked here too when the letter is sent back from it, until the landing back
    // releases its own target.
    void React(const std::vector<GameEntity*>& platforms) override {
        Each(last, [](GameEntity* platform) { platform->isPlatformLast(false); });
        for (GameEntity* platform : platforms) {
            if (platform->isEnabled()) platform->isPlatformLast(true);
        }
    }

    Group<GameEntity> last;
};

class StartMoveMaterialInFlyingPlatformSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartMoveMaterialInFlyingPlatformSystem(GameContext& game)
        : ReactiveSystem(game, M::PlatformTarget.Added()), movers(game.GetGroup(M::MaterialMover)) {}

private:
    void React(const std::vector<GameEntity*>&) override {
        Each(movers, [](GameEntity* mover) { mover->materialMover().value->StartMove(); });
    }

    Group<GameEntity> movers;
};

class StopMoveMaterialInFlyingPlatformSystem final : public IExecuteSystem {
public:
    explicit StopMoveMaterialInFlyingPlatformSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::PlatformWithCarriage, M::CurrentPlatform))),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter).NoneOf(M::MoveToPosition))),
          movers(game.GetGroup(M::MaterialMover)) {}

    // CurrentPlatform is set when the jump starts, not when it ends, so the letter must also be
    // without MoveToPosition before the movers stop. StopMove is called again on each run while
    // this holds, not just once.
    void Execute() override {
        if (platforms.IsEmpty() || letters.IsEmpty()) return;
        Each(movers, [](GameEntity* mover) { mover->materialMover().value->StopMove(); });
    }

private:
    Group<GameEntity> platforms, letters, movers;
};

/// Gives the marked cloud entities their scene objects. Nothing in the game marks any.
class SpawnPlatformFireworkSystem final : public GroupSystem<GameEntity> {
public:
    SpawnPlatformFireworkSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::PlatformFirework).NoneOf(M::TransformReplacer)), factory(factory) {}

private:
    void Process(GameEntity* firework) override {
        const Ref<SceneObject> object =
            factory.Instantiate("Platforms/Clouds/Cloud" + std::to_string(Random::Range(0, 2)));
        if (!object) return;
        // TransformReplacer takes the entity out of the group. After a null object it stays in,
        // and the next pass draws a new number.
        firework->AddTransformReplacer(SceneObjectExtensions::AddBehaviour<TransformReplacerBehaviour>(object));
        firework->AddDestroyer(SceneObjectExtensions::AddBehaviour<DestroyerBehaviour>(object));
        firework->AddAnimatorTrigger(SceneObjectExtensions::AddBehaviour<AnimationBehaviour>(object));
    }

    const SceneObjectFactory& factory;
};

}  // namespace Zelk::Quorvane::Games::Platforms
