// World set-up: the first background tile, the letter spawner, the character, the camera follower, the score stars
// and the hint targets; the start of a slow-down, of a star's flight and of the finale's fireworks; and the objects
// that the world's entities are given.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/assets/bundle_name.h"
#include "app/world/animators/animator_behaviour.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/math/random.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/swim/behaviours.h"
#include "games/swim/components.h"
#include "games/swim/info.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

// Fills the world in two steps: plain entities are created with their data first, and spawn
// systems then attach scene objects to those that lack one. A missing TransformReplacer, or a name
// still to be instantiated, marks an entity as waiting, and attaching the object takes it out of
// the group. Other systems turn an event, such as a new target star or a slow-down timeout, into
// the start values of a motion that is carried out elsewhere. The screen entity is shared
// throughout: it tells the scroll axis, with horizontal as the answer when it doesn't exist, and
// it carries the view size, the borders and the touch object.
bool IsVertical(GameContext& game) {
    const GameEntity* screen = game.screenEntity();
    return screen && screen->isSwimCatchVerticalMode();
}

// Takes the angle from the cosine and uses the sign of y to choose the half of the circle, since
// acos alone covers just 0 to pi. For (0, -1, 0), acos gives 1.571 and the negative y turns it
// into 4.712.
float AngleOf(Vector3 d) {
    const float m = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (m <= 0) return 0;
    // Rounding can push the ratio slightly past 1 or -1, where acos would give NaN.
    const float a = std::acos(std::clamp(d.x / m, -1.f, 1.f));
    return d.y / m >= 0 ? a : 6.2831855f - a;
}

namespace Parts {
namespace {

using M = GameMatcher;
using SceneObjectExtensions::AddBehaviour;

constexpr float kBackgroundDepth = 8000;
// The share of the speed that a slow-down takes away, so 0.6 leaves 40 percent of it.
constexpr float kSlowDown = 0.6f;
constexpr float kLerpSpeed = 2;

// -- Entities -----------------------------------------------------------------------------------------------------

struct InitBackground final : IInitializeSystem {
    InitBackground(GameContext& game, const SwimAndCatchInfo& info) : game(game), info(info) {}

    void Initialize() override {
        GameEntity* tile = game.CreateEntity();
        // One number is drawn for the whole floor; the other tiles take over the first one's path.
        const int n = Random::Range(1, 4);
        const std::string path = "SwimCatch/Prefabs/BACKGROUND_" + std::to_string(n) + "_CONTROL";
        // The same path is stored twice for a reason. SpawnBackGrounds removes this component once
        // the object exists, while SwimCatchName stays for CreateAdditionalBackgrounds to pass on
        // to the other tiles.
        tile->AddObjectToInstantiateName(path);
        tile->AddSwimCatchName(path);
        tile->AddLerpSpeed(kLerpSpeed);
        tile->isSwimCatchBackground(true);
        // The axis is fixed here for the tile, so the screen entity needs its vertical flag before
        // this runs.
        const Vector3 v = IsVertical(game) ? Vector3(0, SwimAndCatchInfo::BackGroundScroll, 0)
                                           : Vector3(SwimAndCatchInfo::BackGroundScroll, 0, 0);
        // ScrollHandler keeps the normal speed, and Scroll below is the working value that a
        // slow-down changes. FinishSlowDown needs the untouched one to find its way back.
        tile->AddScrollHandler(v);
        // Takes effect once SpawnBackGrounds has attached the object, because the size of the
        // other tiles' grid comes from its mesh.
        tile->isCreateAdditionalBackgrounds(true);
        tile->AddScroll(v);
        tile->AddPosition({0, 0, kBackgroundDepth});
        tile->AddScale({2, 2, 2});
        tile->AddSlowDown(kSlowDown);
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
};

struct InitFlyingObjectsSpawner final : IInitializeSystem {
    explicit InitFlyingObjectsSpawner(GameContext& game) : game(game) {}
    // The spawner is a bare flag; no position or object goes with it here.
    void Initialize() override { game.CreateEntity()->isSwimCatchLetterSpawner(true); }
    GameContext& game;
};

// Creates the character as data alone. SpawnCharacter finds it by its flag and name and attaches
// the object later.
struct InitCharacter final : IInitializeSystem {
    InitCharacter(GameContext& game, const SwimAndCatchInfo& info) : game(game), info(info) {}

    void Initialize() override {
        GameEntity* character = game.CreateEntity();
        character->isSwimCatchCharacter(true);
        character->isAbleToSwapWhenNearBorder(true);
        character->AddDirectionAxis({0, 0, 0});
        character->AddSpeed(7);
        character->isMovable(true);
        character->AddTimeout(2);
        character->isHHElementOnScreen(true);
        character->isHandHelperElementActive(true);
        // The same index as that of the two hint targets in InitHandHelperTargets, which ties the
        // character to them.
        character->AddHandHelperPairIndex(1);
        character->AddSwimCatchName(info.CurrentCharacterName());
        // The animation names depend on the character, so its name has to be set before this
        // lookup.
        const CharacterAnimNames names = info.GetAnimName(character->swimCatchName().value);
        character->AddSwimCatchMoveAnimationName(names.move);
        character->AddSwimCatchPositiveAnimationName(names.positive);
        character->AddSwimCatchNegativeAnimationName(names.negative);
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
};

// Creates the entity that stands for the camera. It has to run before SpawnCameraFollow, which
// looks for such entities just once, during initialization.
struct InitCameraFollow final : IInitializeSystem {
    InitCameraFollow(GameContext& game, const SwimAndCatchInfo& info) : game(game), info(info) {}

    void Initialize() override {
        GameEntity* camera = game.CreateEntity();
        camera->isCameraFollower(true);
        camera->AddDirectionAxis({0, 0, 0});
        camera->isDirectionMove(true);
        camera->AddSpeed(11);
        // The negative depth puts the camera on the other side of the world plane from the
        // background at 8000. The fireworks' -8400 lies between the two.
        camera->AddPosition({0, BannerCameraOffsetY(0), -10000});
        camera->AddDistanceToFirstCameraBorder(info.FirstDistance);
        camera->isAbleToSwapWhenNearBorder(true);
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
};

struct InitScoreStars final : IInitializeSystem {
    explicit InitScoreStars(GameContext& game) : game(game) {}
    void Initialize() override {
        for (int i = 0; i < 5; ++i) game.CreateEntity()->isScoreStar(true);
    }
    GameContext& game;
};

// Creates one hint target for each side. Exactly one of them, the bottom or left one, starts as
// the current target.
struct InitHandHelperTargets final : IInitializeSystem {
    explicit InitHandHelperTargets(GameContext& game) : game(game) {}

    void Initialize() override {
        for (int i = 0; i < 2; ++i) {
            GameEntity* target = game.CreateEntity();
            target->isHandHelperElementActive(true);
            target->AddHandHelperPairIndex(1);
            if (i == 0) {
                target->isBottomOrLeftSilhouette(true);
                target->isCurrentHandTarget(true);
            } else {
                target->isTopOrRightSilhouette(true);
            }
        }
    }

    GameContext& game;
};

// Sets the start and end of the easing when an entity gets a SlowDownTimeout. The matcher leaves
// out entities with either lerp value, so the start isn't taken anew from a speed that is already
// falling.
struct InitScrollSlowDownSystem final : GroupSystem<GameEntity> {
    explicit InitScrollSlowDownSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Scroll, M::SlowDownTimeout).NoneOf(M::CurrentLerpValue, M::EndLerpValue)),
          game(game) {}

    void Process(GameEntity* entity) override {
        const Vector3 scroll = entity->scroll().value;
        const float c = IsVertical(game) ? scroll.y : scroll.x;
        // Without a SlowDown component the end equals the start and the speed stays as it is.
        const float slowDown = entity->hasSlowDown() ? entity->slowDown().value : 0;
        entity->AddCurrentLerpValue(c);
        // With a scroll of -10 and a slow-down of 0.6 the value runs from -10 to -4. The sign is
        // kept, so the direction doesn't change.
        entity->AddEndLerpValue(c - c * slowDown);
    }

    GameContext& game;
};

// Prepares the flight of the waiting stars when a score star becomes a target. Without a character
// that has a position nothing is set, and the stars stay in the group, free for a later target.
struct InitScoreStarFlyingParams final : ReactiveSystem<GameEntity> {
    explicit InitScoreStarFlyingParams(GameContext& game)
        : ReactiveSystem(game, M::TargetScoreStar.Added()),
          stars(game.GetGroup(AllOf(M::FlyingStar).NoneOf(M::TargetEntity))),
          characters(game.GetGroup(M::SwimCatchCharacter)) {}

    void React(const std::vector<GameEntity*>& targets) override {
        const auto character = characters.GetEntities();
        if (character.empty() || !character.front()->hasPosition()) return;
        for (GameEntity* star : stars.GetEntities()) {
            // Replace is used throughout, so when several targets arrive together, the last one
            // with a transform decides the flight.
            for (GameEntity* target : targets) {
                if (!target->hasTransformReplacer()) continue;
                star->ReplaceScale({0.8f, 0.8f, 1});
                star->ReplacePosition(character.front()->position().value);
                star->ReplaceTargetEntity(Ref<GameEntity>(target));
                star->ReplaceTimer(0);
                star->ReplaceLerpTime(0.8f);
                const Vector3 p = target->transformReplacer().value->GetWorldPosition();
                const Vector3 s = star->position().value;
                const Vector3 d = p - s;
                const float m = d.Magnitude();
                // A star that already sits on its target has no direction. The +x fallback avoids
                // a division by zero and agrees with the 0 that AngleOf returns for a zero vector.
                const Vector3 u = m > 0 ? d / m : Vector3(1, 0, 0);
                // The point lies 30 behind the star, seen from the target, so a circle of radius
                // 30 around it passes through the star at the angle Alpha when both have the same
                // depth. For a star at (0, 0) and a target at (30, 40) the direction is (0.6,
                // 0.8), the point (-18, -24) and the angle 0.927. The offset and the Radius below
                // have to change together.
                star->ReplaceMoveToCircleStartPosition({s.x - u.x * 30, s.y - u.y * 30, s.z});
                star->ReplaceDelta(d);
                star->ReplaceAlpha(AngleOf(d));
                star->ReplaceRadius(30);
                star->ReplaceNumOfHalfs(4);
            }
        }
    }

    Group<GameEntity> stars;
    Group<GameEntity> characters;
};

// Launches one star each time the spawner is without a Timeout, and then gives it a new one to
// space the launches.
struct InitExplosionStar final : GroupSystem<GameEntity> {
    explicit InitExplosionStar(GameContext& game)
        : GroupSystem(game, AllOf(M::FireWorkSpawner, M::FireWorkStarCount).NoneOf(M::Timeout)),
          game(game),
          cameras(game.GetGroup(AllOf(M::CameraFollower, M::Position))) {}

    void Process(GameEntity* spawner) override {
        int& count = spawner->fireWorkStarCount().value;
        // The flag is decided before the count goes down, and a star is launched in either case. A
        // count of 2 therefore gives three stars: the third pass finds 0, clears the flag and so
        // ends the series.
        spawner->isFireWorkSpawner(count > 0);
        --count;
        const auto camera = cameras.GetEntities();
        // Without a camera entity the origin serves as the centre, and without a screen size the
        // view counts as a point.
        const Vector3 c = camera.empty() ? Vector3() : camera.front()->position().value;
        const GameEntity* screen = game.screenEntity();
        const Vector2 size = screen && screen->hasScreenSize() ? screen->screenSize().value : Vector2();
        GameEntity* star = game.CreateEntity();
        // SpawnFireWorkStar appends this name to its folder to find the object, so it has to match
        // an asset there.
        star->AddSwimCatchName("FireworkStar");
        // Starts 300 below the lower edge of the view, so the star rises into sight. Its goal has
        // the same depth, which keeps the flight in one plane.
        star->AddPosition({c.x, c.y - 0.5f * size.y - 300, -8400});
        star->isFireWorkStar(true);
        star->AddScale({0.6f, 0.6f, 1});
        star->isTowardsMove(true);
        star->AddSpeed(20);
        star->isMovable(true);
        star->AddMoveToPosition({Random::Range(c.x - 0.3f * size.x, c.x + 0.3f * size.x),
                                 Random::Range(c.y - 0.2f * size.x, c.y + 0.2f * size.x), -8400});
        star->AddTimeout(0.4f);
        // A spawner with a Timeout drops out of this group; the next star has to wait until the
        // component is gone.
        spawner->ReplaceTimeout(0.25f);
    }

    GameContext& game;
    Group<GameEntity> cameras;
};

// Derives the borders that DestroyAfterOutOfBounds tests from the tile size. They are centred on
// the world's origin and reach two tiles each way: a 10 by 20 tile gives x from -20 to 20 and y
// from -40 to 40.
struct InitBackgroundBounds final : ReactiveSystem<GameEntity> {
    explicit InitBackgroundBounds(GameContext& game) : ReactiveSystem(game, M::SwimCatchRectSize.Added()), game(game) {}

    void React(const std::vector<GameEntity*>& tiles) override {
        GameEntity* screen = game.screenEntity();
        if (!screen) return;
        // One tile is enough, because CreateAdditionalBackgrounds gives the others the first one's
        // size.
        const Vector2 size = tiles.front()->swimCatchRectSize().value;
        screen->ReplaceLeftTopBorderPoint({-2 * size.x, 2 * size.y, 0});
        screen->ReplaceRightBottomBorderPoint({2 * size.x, -2 * size.y, 0});
    }

    GameContext& game;
};

// Reacts to the touch object that SpawnInput attaches, so the Timeout lands on the screen entity
// and starts with the input, not with the scene.
struct AddInputTimeoutSystem final : ReactiveSystem<GameEntity> {
    explicit AddInputTimeoutSystem(GameContext& game) : ReactiveSystem(game, M::TouchReplacer.Added()) {}
    void React(const std::vector<GameEntity*>& entities) override { entities.front()->ReplaceTimeout(2.6f); }
};

// -- Objects ------------------------------------------------------------------------------------------------------

struct SpawnCharacter final : GroupSystem<GameEntity> {
    SpawnCharacter(GameContext& game, const Factory& factory, const SwimAndCatchInfo& info)
        : GroupSystem(game, AllOf(M::SwimCatchCharacter, M::SwimCatchName).NoneOf(M::TransformReplacer)),
          factory(factory),
          info(info) {}

    void Process(GameEntity* character) override {
        const Ref<SceneObject> object =
            factory.Instantiate(BundleName::PrefabCharacters, character->swimCatchName().value);
        // A character without an object can't be played, so a missing prefab stops the set-up at
        // once.
        if (!object) throw InvalidOperationError("No character " + character->swimCatchName().value + " in the cache");
        character->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        character->AddAnimatorTrigger(factory.AddComponent<IAnimator, MixingAnimationsBehaviour>(object));
        character->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        character->AddCheckInScreen(factory.AddComponent<ICheckInScreen, CheckInScreenBehaviour>(object));
        character->AddHandHelperMember(factory.AddComponent<IHandHelperMember, HandHelperMemberSwimCatch>(object));
        if (object->transform->ChildCount() > 0) {
            const Ref<SceneObject> body = object->transform->GetChild(0)->sceneObject;
            // A body that the prefab already has is reused, and one is added just when there is
            // none.
            const Ref<Rigidbody> rigid =
                body->GetComponent<Rigidbody>() ? body->GetComponent<Rigidbody>() : body->AddComponent<Rigidbody>();
            // A kinematic body isn't pushed by forces or contacts, which leaves the character's
            // position to the game's systems.
            rigid->isKinematic = true;
        }
        if (const Ref<BoxCollider> box = object->GetComponentInChildren<BoxCollider>(true)) {
            box->SetEnabled(true);
            // The great depth lets the box meet letters that lie at another z. It reaches 3500 to
            // either side of its centre, so a contact depends in practice on x and y.
            box->size = {box->size.x, box->size.y, 7000};
        }
        // The depth scale of the root and of its first child is set to 1, so that neither
        // stretches or flattens the collider's depth.
        object->transform->SetLocalScale(object->transform->LocalScale().WithZ(1));
        if (object->transform->ChildCount() > 0) {
            const Ref<Transform> child = object->transform->GetChild(0);
            child->SetLocalScale(child->LocalScale().WithZ(1));
        }
    }

    // The factory and the info are kept as references and have to outlive the system.
    const Factory& factory;
    const SwimAndCatchInfo& info;
};

// Ties the follower entity to the scene's existing main camera instead of instantiating an object.
// It runs once, so a camera or an entity that comes later isn't picked up.
struct SpawnCameraFollow final : IInitializeSystem {
    SpawnCameraFollow(GameContext& game, const Factory& factory)
        : game(game), factory(factory), cameras(game.GetGroup(AllOf(M::CameraFollower).NoneOf(M::TransformReplacer))) {}

    void Initialize() override {
        const Ref<Camera> main = Camera::Main();
        if (!main) return;
        for (GameEntity* camera : cameras.GetEntities()) {
            camera->AddTransformReplacer(
                factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(main->sceneObject));
        }
    }

    GameContext& game;
    const Factory& factory;
    Group<GameEntity> cameras;
};

// Puts the touch behaviour on an empty object and hangs it on the screen entity. Without that
// entity no touch object is made, and AddInputTimeoutSystem has nothing to react to.
struct SpawnInput final : IInitializeSystem {
    SpawnInput(GameContext& game, const Factory& factory) : game(game), factory(factory) {}

    void Initialize() override {
        GameEntity* screen = game.screenEntity();
        if (!screen) return;
        const Ref<SceneObject> object = factory.Instantiate();
        object->name = "Input";
        screen->AddTouchReplacer(factory.AddComponent<ITouchable, TouchBehaviour>(object));
    }

    GameContext& game;
    const Factory& factory;
};

// Serves the first tile and later the five that CreateAdditionalBackgrounds adds. The first tile's
// new TransformReplacer is what lets that system begin.
struct SpawnBackGrounds final : GroupSystem<GameEntity> {
    SpawnBackGrounds(GameContext& game, const Factory& factory)
        : GroupSystem(game, AllOf(M::SwimCatchBackground, M::ObjectToInstantiateName)), factory(factory) {}

    void Process(GameEntity* tile) override {
        const Ref<SceneObject> object = factory.Instantiate(tile->objectToInstantiateName().value);
        if (!object) throw InvalidOperationError("No background " + tile->objectToInstantiateName().value);
        tile->ReplaceTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        tile->ReplaceRendererReplacer(factory.AddComponent<IRendererReplacer, RendererReplacer>(object));
        // The name is the sign of a pending request. Left in place, it would bring another object
        // on each pass.
        tile->RemoveObjectToInstantiateName();
    }

    const Factory& factory;
};

// Gives the hint targets their objects and places, as soon as the character has a scale and a
// goal. Until then the targets stay in the group and are tried again on each pass.
struct SpawnHandHelperTargets final : IExecuteSystem {
    SpawnHandHelperTargets(GameContext& game, const Factory& factory)
        : game(game),
          factory(factory),
          targets(game.GetGroup(AllOf(M::HandHelperPairIndex, M::HandHelperElementActive)
                                    .NoneOf(M::TransformReplacer, M::HandHelperMember))),
          characters(game.GetGroup(M::SwimCatchCharacter)) {
        // The camera's place is read once, at construction, so the targets are laid out around
        // that point even if the camera has moved since.
        if (const Ref<Camera> camera = Camera::Main()) {
            const Vector3 position = camera->transform->Position();
            cx = position.x;
            cy = position.y;
        }
    }

    void Execute() override {
        for (GameEntity* target : targets.GetEntities()) {
            for (GameEntity* character : characters.GetEntities()) {
                if (!character->hasScale() || !character->hasMoveToPosition()) continue;
                const Ref<SceneObject> object = factory.Instantiate();
                object->name = target->isBottomOrLeftSilhouette() ? "HintTargetBottomOrLeft" : "HintTargetTopOrRight";
                target->AddTransformReplacer(
                    factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
                target->AddHandHelperTarget(factory.AddComponent<IHandHelperTarget, HandHelperTarget>(object));
                target->ReplaceScale(character->scale().value);
                const Vector2 size = game.screenEntity()->screenSize().value;
                const Vector3 to = character->moveToPosition().value;
                const float sign = target->isBottomOrLeftSilhouette() ? -1.f : 1.f;
                // Across the scroll a target lies 40 percent of the view from the centre: with a
                // width of 1000 and the camera at 0, at -400 and 400. On the other axis it is
                // level with the character's goal.
                target->ReplacePosition(IsVertical(game) ? Vector3(cx + sign * size.x / 2.5f, to.y, 0)
                                                         : Vector3(to.x, cy + sign * size.y / 2.5f, 0));
                // One character settles the target. Going on to another would add the same
                // components a second time.
                break;
            }
        }
    }

    GameContext& game;
    const Factory& factory;
    Group<GameEntity> targets;
    Group<GameEntity> characters;
    float cx = 0;
    float cy = 0;
};

// Makes the star's object once InitScoreStarFlyingParams has set the flight; the required circle
// start keeps an unprepared star waiting.
struct SpawnFlyingStar final : GroupSystem<GameEntity> {
    SpawnFlyingStar(GameContext& game, const Factory& factory)
        : GroupSystem(game,
                      AllOf(M::FlyingStar, M::Position, M::MoveToCircleStartPosition).NoneOf(M::TransformReplacer)),
          factory(factory) {
        if (const Ref<Camera> main = Camera::Main()) camera = main->transform;
    }

    void Process(GameEntity* star) override {
        const Ref<SceneObject> object = factory.Instantiate("Stars/StarParticle");
        if (!object) throw InvalidOperationError("No flying star");
        star->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        object->SetActive(true);
        star->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        // Without a camera the star isn't parented, and its coordinates stay those of the world.
        if (!camera) return;
        object->transform->SetParent(camera);
        const Vector3 c = camera->Position();
        // As the camera's child the star needs positions relative to it, which subtraction gives
        // as long as the camera is neither turned nor scaled. A star at (100, 50) with the camera
        // at (80, 20) becomes (20, 30). Both points shift by the same amount, so the Delta and
        // Alpha worked out before still hold.
        star->ReplacePosition(star->position().value - c);
        star->ReplaceMoveToCircleStartPosition(star->moveToCircleStartPosition().value - c);
    }

    const Factory& factory;
    Ref<Transform> camera;
};

// Makes at most one firework object per pass, which spreads the cost when several stars wait. The
// others keep their place in the group, since they still lack a TransformReplacer.
struct SpawnFireWorkStar final : IExecuteSystem {
    SpawnFireWorkStar(GameContext& game, const Factory& factory)
        : factory(factory),
          stars(game.GetGroup(AllOf(M::FireWorkStar, M::SwimCatchName).NoneOf(M::TransformReplacer))) {}

    void Execute() override {
        const auto waiting = stars.GetEntities();
        if (waiting.empty()) return;
        GameEntity* star = waiting.front();
        const Ref<SceneObject> object = factory.Instantiate("Firework/" + star->swimCatchName().value);
        if (!object) throw InvalidOperationError("No firework star " + star->swimCatchName().value);
        star->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        star->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        star->AddPlaySound(factory.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
        star->AddAnimatorTrigger(factory.AddComponent<IAnimator, AnimatorBehaviour>(object));
    }

    const Factory& factory;
    Group<GameEntity> stars;
};

}  // namespace

System InitBackgroundSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<InitBackground>(game, info);
}
System InitFlyingObjectsSpawnerSystem(GameContext& game) { return std::make_unique<InitFlyingObjectsSpawner>(game); }
System InitCharacterSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<InitCharacter>(game, info);
}
System InitCameraFollowSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<InitCameraFollow>(game, info);
}
System InitScoreStarsSystem(GameContext& game) { return std::make_unique<InitScoreStars>(game); }
System InitHandHelperTarget(GameContext& game) { return std::make_unique<InitHandHelperTargets>(game); }
System InitScrollSlowDown(GameContext& game) { return std::make_unique<InitScrollSlowDownSystem>(game); }
System InitScoreStarFlyingParamsSystem(GameContext& game) { return std::make_unique<InitScoreStarFlyingParams>(game); }
System InitExplosionStarSystem(GameContext& game) { return std::make_unique<InitExplosionStar>(game); }
System InitBackgroundBoundsSystem(GameContext& game) { return std::make_unique<InitBackgroundBounds>(game); }
System AddInputTimeout(GameContext& game) { return std::make_unique<AddInputTimeoutSystem>(game); }

// The systems keep references to what they are given here, not copies, so the context, the factory
// and the info have to live as long as the systems do.
System SpawnCharacterSystem(GameContext& game, const Factory& factory, const SwimAndCatchInfo& info) {
    return std::make_unique<SpawnCharacter>(game, factory, info);
}
System SpawnCameraFollowSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnCameraFollow>(game, factory);
}
System SpawnInputSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnInput>(game, factory);
}
System SpawnBackGroundsSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnBackGrounds>(game, factory);
}
System SpawnHandHelperTarget(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnHandHelperTargets>(game, factory);
}
System SpawnFlyingStarSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnFlyingStar>(game, factory);
}
System SpawnFireWorkStarSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnFireWorkStar>(game, factory);
}

}  // namespace Parts
}  // namespace Zelk::Quorvane::Games::SwimAndCatch
