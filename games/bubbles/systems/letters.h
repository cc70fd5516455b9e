/*
 * Takes a letter from a ready spawner to a moving object on the scene, in steps that hand over
 * through the components of shared entities. The init systems create letters and, for a letter
 * without a `ParentHandler`, the carrier it rides. The spawn systems give objects to entities that
 * lack them, and `SetParentSystem` joins the two once both exist. The move systems then rewrite
 * `Position` and `Scale` on each run, while cloud letters need no carrier and move on their own.
 * Since a matcher decides what is processed, the component a system adds or clears is usually also
 * what stops it from handling the same entity twice.
 */
#pragma once

// How the letters come: the spawners' letters, their carriers, their objects and their parenting, and the motion of
// each mode.

#include "app/world/animators/animation_behaviour.h"
#include "app/world/features/destroy_feature.h"
#include "engine/physics/collider.h"
#include "games/bubbles/systems/common.h"
#include "games/shared/bubbles_hand.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Bubbles {

// The letter entities.

/// What each mode's letter system shares: one letter per ready spawner, which is armed again.
template <auto ModeLetterFlag>
class InitLettersSystemBase : public IExecuteSystem {
public:
    InitLettersSystemBase(GameContext& game, BubbleRandomLetter& random, const Matcher<GameEntity>& spawners)
        : game_(game), random_(random), spawners_(game.GetGroup(spawners)) {}

    // Each mode's matcher refuses spawners with a `Timeout`, so a spawner is handled here when it
    // is out of waiting time and drops out again as soon as the loop arms it.
    void Execute() override {
        for (GameEntity* spawner : spawners_.GetEntities()) {
            GameEntity* letter = InitEntity();
            // `Place` runs after `InitEntity`, so the letter already has its name, index and
            // flags; scale and position are still missing and have to come from the mode.
            Place(letter, spawner);
            spawner->AddTimeout(NextDelay());
        }
    }

protected:
    virtual void Place(GameEntity* letter, GameEntity* spawner) = 0;
    virtual float NextDelay() = 0;
    // A mode returns false when its letter moves by itself in the scene. Otherwise the letter is
    // marked for `SetParentSystem`, which waits until a carrier and both objects are there.
    virtual bool NeedsParent() const { return true; }

    GameEntity* InitEntity() {
        GameEntity* letter = game_.CreateEntity();
        letter->isLetter(true);
        (letter->*ModeLetterFlag)(true);
        const std::string name = random_.GetRandLetter();
        letter->AddName(name);
        GameEntity* settings = game_.gameSettingsEntity();
        // The right-letter mark has to be set before the object is made, because `CreateLetter`
        // reads it to decide whether the hint hand gets its components. Without settings or a
        // current letter, the new letter simply stays unmarked.
        if (settings && settings->hasCurrentLetter() && settings->currentLetter().value == name) {
            letter->isThisLevelLetter(true);
        }
        const auto& letters = LetterManager::Letters();
        const auto found = std::ranges::find(letters, name);
        // The index is the zero-based place in `LetterManager::Letters()`, kept as text: the third
        // letter gets "2", and a name that is not in the list gets "-1".
        letter->AddLetterIndex(std::to_string(found == letters.end() ? -1 : static_cast<int>(found - letters.begin())));
        if (NeedsParent()) letter->isNeedParent(true);
        return letter;
    }

    GameContext& game_;
    BubbleRandomLetter& random_;
    Group<GameEntity> spawners_;
};

using FlagSetter = void (GameEntity::*)(bool);

// The spawner's position is required by the matcher but not used: the letter gets a place relative
// to its bubble, and `InitBubbleSystem` decides where that bubble starts.
class InitLettersFromBubbleSystem final
    : public InitLettersSystemBase<static_cast<FlagSetter>(&GameEntity::isLetterFromBubble)> {
public:
    InitLettersFromBubbleSystem(GameContext& game, BubbleRandomLetter& random)
        : InitLettersSystemBase(game, random,
                                AllOf(M::LetterSpawner, M::SoapBubbleSpawner, M::Position).NoneOf(M::Timeout)) {}

private:
    void Place(GameEntity* letter, GameEntity*) override {
        letter->AddScale(BubbleStrings::BubbleLetterSize);
        letter->AddPosition(BubbleStrings::LetterLocalPos);
    }
    float NextDelay() override { return Random::Range(1.7f, 2.6f); }
};

// The letter's position is local to what it will hang under, which is the balloon's body when
// `SpawnBalloonLetterSystem` finds one and the balloon itself otherwise.
class InitLettersFromBalloonSystem final
    : public InitLettersSystemBase<static_cast<FlagSetter>(&GameEntity::isLetterFromBalloon)> {
public:
    InitLettersFromBalloonSystem(GameContext& game, BubbleRandomLetter& random)
        : InitLettersSystemBase(game, random,
                                AllOf(M::LetterSpawner, M::BalloonSpawner, M::Position).NoneOf(M::Timeout)) {}

private:
    void Place(GameEntity* letter, GameEntity*) override {
        letter->AddScale(BubbleStrings::BalloonLetterSize);
        letter->AddPosition(BubbleStrings::BalloonLetterLocalPos);
    }
    float NextDelay() override { return Random::Range(1.9f, 2.4f); }
};

// Besides the timeout, `MaximumJelliesOnScene` holds these spawners back.
// `MaxJelliesOnSceneSystem` sets and clears that flag from the number of jelly letters.
class InitLettersFromJellySystem final
    : public InitLettersSystemBase<static_cast<FlagSetter>(&GameEntity::isLetterFromJelly)> {
public:
    InitLettersFromJellySystem(GameContext& game, BubbleRandomLetter& random)
        : InitLettersSystemBase(
              game, random,
              AllOf(M::LetterSpawner, M::Position, M::JellySpawner).NoneOf(M::Timeout, M::MaximumJelliesOnScene)) {}

private:
    void Place(GameEntity* letter, GameEntity*) override {
        letter->AddScale(BubbleStrings::JellyLetterSize);
        letter->AddPosition(BubbleStrings::LetterLocalPos);
    }
    float NextDelay() override { return Random::Range(1.7f, 2.6f); }
};

// The cloud entity is itself the spawner here, so its current position decides where the letter
// starts to fall, and its `Timeout` is also what `CloudRainSystem` watches.
class InitLettersFromCloudSystem final
    : public InitLettersSystemBase<static_cast<FlagSetter>(&GameEntity::isLetterFromCloud)> {
public:
    InitLettersFromCloudSystem(GameContext& game, BubbleRandomLetter& random)
        : InitLettersSystemBase(game, random, AllOf(M::LetterSpawner, M::Cloud, M::Position).NoneOf(M::Timeout)) {}

    static void SetMovingParams(GameEntity* letter, Vector3 cloud) {
        // `r` lies between x / 2.5 and y / 4 of the cloud, and its absolute value is the shift
        // from the cloud towards the middle of the scene. With the cloud at (500, 200), `r` is
        // between 200 and 50, so the letter starts at an x from 300 to 450.
        const float r = Random::Range(cloud.x / 2.5f, cloud.y * 0.25f);
        // The sign makes the shift point to x = 0 from either side; a cloud exactly at 0 counts as
        // being on the left.
        const float k = cloud.x > 0 ? -1.f : 1.f;
        letter->AddPosition({cloud.x + k * std::abs(r), cloud.y, 700});
        // The product gives a fall speed between 2.4 and 3.6.
        letter->AddSpeed(Random::Range(1.f, 1.5f) * 2 * 1.2f);
        letter->AddAmplitude(Random::Range(2.f, 6.5f));
        letter->AddSinusoidalMove(Random::Range(1.f, 2.f));
        letter->AddSinusoidalAxis({1, 0, 0});
        // A random starting time gives letters different phases, so that those falling together do
        // not have to sway in step.
        letter->AddTime(Random::Range(0.f, 5.f));
        letter->AddScale(BubbleStrings::CloudLetterSize);
        letter->isMovable(true);
        letter->isDirectionMove(true);
        // The main direction is straight down, while the sinusoidal axis above is horizontal: the
        // letter falls and sways as two separate movements.
        letter->AddDirectionAxis({0, -1, 0});
    }

private:
    void Place(GameEntity* letter, GameEntity* cloud) override { SetMovingParams(letter, cloud->position().value); }
    float NextDelay() override { return Random::Range(1.3f, 2.3f); }
    bool NeedsParent() const override { return false; }
};

// The letters' objects.

/// The shared behaviours through which the letter's entity drives its object.
inline void AddBasicLetterComponents(GameEntity* letter, const Ref<SceneObject>& object, SceneObjectFactory& factory) {
    // The `TransformReplacer` is also a signal to other systems: `SetParentSystem` waits for it,
    // and for jelly and cloud letters its presence ends the search for letters that still need an
    // object.
    letter->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
    letter->AddInputTapHandler(factory.AddComponent<IInputTapHandler, InputTapHandlerBehaviour>(object));
    letter->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
    letter->AddCheckInScreen(factory.AddComponent<ICheckInScreen, CheckInScreenBehaviour>(object));
    letter->AddPlaySound(factory.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
}

/// What the hint hand needs of a right letter: it is member and target at once, under a pair number of its own.
inline void AddHandData(GameEntity* letter, const Ref<SceneObject>& object, SceneObjectFactory& factory) {
    letter->AddHandHelperMember(factory.AddComponent<IHandHelperMember, HandHelperMember>(object));
    letter->isHandHelperElementActive(true);
    letter->AddHandHelperPairIndex(EntityIntIdGenerator::id());
    letter->AddHandHelperTarget(factory.AddComponent<IHandHelperTarget, HandHelperTarget>(object));
}

/// The letter's own colour, on a material of its own.
inline void SetColor(const Ref<SceneObject>& object, const std::string& name) {
    // The colour goes on the first child, not on the root. An object without children, or whose
    // first child has no `MeshRenderer`, keeps the look it came with.
    if (object->transform->ChildCount() == 0) return;
    if (const auto renderer = object->transform->GetChild(0)->GetComponent<MeshRenderer>()) {
        renderer->SetMaterial(FlatMaterial(LetterManager::GetLetterColor(name)));
    }
}

/// Makes a letter's object: its outlined silhouette in its colour, the shared behaviours, and the hand's marks on a
/// right one.
inline Ref<SceneObject> CreateLetter(GameEntity* letter, SceneObjectFactory& factory) {
    const auto parameters = RunningParameters();
    // Without parameters or a designer the letter is left untouched, so it still matches its spawn
    // system and is tried again on the next run. This differs from a missing picture below, which
    // ends the letter.
    if (!parameters || !parameters->Designer) return {};
    const Ref<SceneObject> object =
        factory.Instantiate(parameters->Designer->OutlineSilhouetteBundle, letter->name().value);
    if (!object) {
        // A letter without its picture cannot be played: it leaves at once.
        letter->isDestroyed(true);
        return {};
    }
    AddBasicLetterComponents(letter, object, factory);
    // This depends on the flag set in `InitEntity`, so a wrong letter never gets the hint hand's
    // components here.
    if (letter->isThisLevelLetter()) AddHandData(letter, object, factory);
    SetColor(object, letter->name().value);
    return object;
}

inline void AddSphereCollider(const Ref<SceneObject>& object, float radius) {
    object->AddComponent<SphereCollider>()->radius = radius;
}

// The system selects by a missing `LetterFromBubbleBehaviour`, so adding it is what takes the
// letter out. `Destroyed` is excluded as well, so that a letter whose picture failed to load is
// not tried again while it waits to be removed.
class SpawnBubbleLetterSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBubbleLetterSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::LetterFromBubble).NoneOf(M::LetterFromBubbleBehaviour, M::Destroyed)),
          factory_(factory) {}

private:
    void Process(GameEntity* letter) override {
        const Ref<SceneObject> object = CreateLetter(letter, factory_);
        if (!object) return;
        letter->AddLetterFromBubbleBehaviour(factory_.AddComponent<IBubbleLetter, LetterFromBubbleBehaviour>(object));
        AddSphereCollider(object, BubbleStrings::BubbleLetterColliderRadius);
        letter->letterFromBubbleBehaviour().value->DisableWhiteBorderInLetter();
    }
    SceneObjectFactory& factory_;
};

// No behaviour of its own is added for this mode; the `TransformReplacer` from `CreateLetter` is
// what marks the letter as done.
class SpawnJellyLetterSystem final : public GroupSystem<GameEntity> {
public:
    SpawnJellyLetterSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::LetterFromJelly).NoneOf(M::TransformReplacer, M::Destroyed)), factory_(factory) {}

private:
    void Process(GameEntity* letter) override {
        if (const Ref<SceneObject> object = CreateLetter(letter, factory_)) {
            AddSphereCollider(object, BubbleStrings::JellyLetterColliderRadius);
        }
    }
    SceneObjectFactory& factory_;
};

// The letter leaves this system through the `TransformReplacer` added in `CreateLetter`;
// `LetterFromCloudBehaviour` is not part of the matcher. It gets a box as its collider where the
// other modes use a sphere with a set radius.
class SpawnLetterFromCloudSystem final : public GroupSystem<GameEntity> {
public:
    SpawnLetterFromCloudSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(
              game, AllOf(M::LetterFromCloud, M::Name).NoneOf(M::LetterBehaviour, M::TransformReplacer, M::Destroyed)),
          factory_(factory) {}

private:
    void Process(GameEntity* letter) override {
        const Ref<SceneObject> object = CreateLetter(letter, factory_);
        if (!object) return;
        object->AddComponent<BoxCollider>();
        letter->AddLetterFromCloudBehaviour(factory_.AddComponent<ILetterFromCloud, LetterFromCloudBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

// The balloon's object should exist before this system reaches the letter. The letter is handled
// once, and if the balloon has no `TransformReplacer` at that moment, the letter keeps the balloon
// itself as its parent instead of the body.
class SpawnBalloonLetterSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBalloonLetterSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::LetterFromBalloon).NoneOf(M::LetterFromBalloonBehaviour, M::Destroyed)),
          game_(game),
          factory_(factory) {}

    /// Links the letter to the balloon's "BODY_BALLOON" through one entity for each object on the way down to it.
    void CreateHierarchyTree(GameEntity* letter, GameEntity* balloon, std::string_view childName) {
        const Ref<Transform> root = balloon->transformReplacer().value->GetTransform();
        const Ref<SceneObject> body = ToolKit::SceneObjectExtensions::FindChild(root->sceneObject, childName);
        if (!body) return;  // A look without its body carries the letter on the balloon itself.
        std::vector<Ref<Transform>> path;
        // The walk goes from the body up to the balloon's root, leaving the root out because the
        // balloon entity already stands for it. The null check ends the walk if the chain of
        // parents runs out first.
        for (Ref<Transform> step = body->transform; step && step != root; step = step->Parent()) path.push_back(step);
        // The path was collected from the bottom up, but each node needs its parent's entity
        // first. For root / A / body the path becomes A, body: A is linked to the balloon, body to
        // A, and the letter to body.
        std::ranges::reverse(path);
        GameEntity* previous = balloon;
        for (const Ref<Transform>& step : path) {
            GameEntity* node = game_.CreateEntity();
            node->AddTransformReplacer(step->sceneObject->AddComponent<TransformReplacerBehaviour>());
            node->isNeedParent(true);
            node->AddParentHandler(previous);
            previous = node;
        }
        // The letter must still be waiting with `NeedParent` here, since `SetParentSystem` reads
        // the parent when it hangs the object and then clears the flag. If the body is the root
        // itself, the path is empty and the parent stays the balloon.
        letter->ReplaceParentHandler(previous);
    }

private:
    void Process(GameEntity* letter) override {
        const Ref<SceneObject> object = CreateLetter(letter, factory_);
        if (!object) return;
        letter->AddLetterFromBalloonBehaviour(factory_.AddComponent<IBallooonLetter, BalloonLetterBehaviour>(object));
        AddSphereCollider(object, BubbleStrings::BalloonLetterColliderRadius);
        // The parent can be absent, already gone or still without an object, so all three are
        // checked before its transform is used.
        if (letter->hasParentHandler() && letter->parentHandler().value &&
            letter->parentHandler().value->hasTransformReplacer()) {
            CreateHierarchyTree(letter, letter->parentHandler().value.Get(), BubbleStrings::BubbleChildName);
        }
    }
    GameContext& game_;
    SceneObjectFactory& factory_;
};

/// Hangs each new object under its carrier's, keeping where it is; its `Position` then places it inside.
class SetParentSystem final : public GroupSystem<GameEntity> {
public:
    explicit SetParentSystem(GameContext& game) : GroupSystem(game, AllOf(M::NeedParent, M::ParentHandler)) {}

private:
    void Process(GameEntity* entity) override {
        GameEntity* parent = entity->parentHandler().value.Get();
        // When either object is not there yet, the flag is left set and the entity comes back on
        // the next run. This lets letters, carriers and their objects appear in any order.
        if (!entity->hasTransformReplacer() || !parent || !parent->hasTransformReplacer()) return;
        entity->transformReplacer().value->SetParent(parent->transformReplacer().value->GetTransform());
        // Clearing the flag makes this a single act: a later change of `ParentHandler` has no
        // effect on the object unless `NeedParent` is set again.
        entity->isNeedParent(false);
    }
};

// Soap bubbles.

class InitBubbleSystem final : public GroupSystem<GameEntity> {
public:
    explicit InitBubbleSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::LetterFromBubble).NoneOf(M::ParentHandler)), game_(game) {}

private:
    void Process(GameEntity* letter) override {
        GameEntity* bubble = game_.CreateEntity();
        bubble->AddName(std::to_string(Random::Range(1, 9)));
        bubble->isSoapBubble(true);
        bubble->isMovable(true);
        Components::SoapBubbleFlyParameters fly;
        fly.xAlpha = static_cast<float>(Random::Range(120, 250));
        fly.yAlpha = static_cast<float>(Random::Range(100, 200));
        // The negative x speed and positive y speed carry the bubble to the left and upwards from
        // its start at (2000, -500).
        fly.xSpeed = static_cast<float>(Random::Range(-130, -260));
        fly.ySpeed = static_cast<float>(Random::Range(50, 85));
        // `xt` and `yt` are divisors in `BubbleMoveSystem`, so they must not be zero.
        fly.xt = static_cast<float>(Random::Range(1, 2));
        fly.yt = static_cast<float>(Random::Range(1, 2));
        bubble->AddSoapBubbleFlyParameters(fly);
        letter->AddParentHandler(bubble);
        bubble->AddPosition({2000, -500, Random::Range(BubbleStrings::MinZBubble, BubbleStrings::MaxZBubble)});
        bubble->AddScale(BubbleStrings::BubbleSize);
        bubble->AddSinusoidalRotate(Random::Range(30.f, 60.f), Random::Range(4.25f, 6.75f));
    }
    GameContext& game_;
};

class SpawnBubbleSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBubbleSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::SoapBubble).NoneOf(M::TransformReplacer)), factory_(factory) {}

private:
    void Process(GameEntity* bubble) override {
        // The entity's name, a random number, is the last part of the path and so chooses the
        // look.
        const Ref<SceneObject> object =
            factory_.Instantiate(std::string(BubbleStrings::BubblesPath) + bubble->name().value);
        // The bubble keeps matching when no object could be made, so it is tried again on the next
        // run; its letter stays unhung until that succeeds.
        if (!object) return;
        bubble->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        bubble->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

// The path is a straight drift with a sway laid over it. The sway is kept apart in `sinPosition`,
// so that it can be taken off again before the next step.
class BubbleMoveSystem final : public GroupSystem<GameEntity> {
public:
    explicit BubbleMoveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::SoapBubble, M::TransformReplacer, M::Movable, M::SoapBubbleFlyParameters)) {}

private:
    void Process(GameEntity* bubble) override {
        Components::SoapBubbleFlyParameters& fly = bubble->soapBubbleFlyParameters();
        const float dt = Time::Delta();
        // Taking off the last sway gives back the point on the straight line; otherwise the sways
        // would add up from frame to frame. At x = 1990 with a last sway of 10 the base is 1980; a
        // drift of -4 makes 1976, and a new sway of 12 puts the bubble at 1988.
        fly.lastPosition = bubble->position().value - fly.sinPosition;
        fly.time += dt;
        fly.deltaPosition = {fly.xSpeed * dt, fly.ySpeed * dt, 0};
        fly.sinPosition = {fly.xAlpha * std::sin(fly.time / fly.xt), fly.yAlpha * std::cos(fly.time / fly.yt), 0};
        // `lastPosition` now holds the new position with the sway included. The z value passes
        // through unchanged, as both added vectors have a z of 0.
        fly.lastPosition += fly.deltaPosition + fly.sinPosition;
        bubble->ReplacePosition(fly.lastPosition);
    }
};

// Balloons.

class InitBalloonSystem final : public GroupSystem<GameEntity> {
public:
    explicit InitBalloonSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::LetterFromBalloon).NoneOf(M::ParentHandler)), game_(game) {}

private:
    void Process(GameEntity* letter) override {
        GameEntity* balloon = game_.CreateEntity();
        balloon->AddName(std::to_string(Random::Range(1, 8)));
        balloon->isBalloon(true);
        balloon->isMovable(true);
        // The balloon asks for one correction of its parent's position, which
        // `ResetCircleMovePositionSystem` carries out and then clears.
        balloon->isResetCircleMovePositiom(true);
        balloon->AddAnimationStart(BubbleStrings::BubbleIdle, 1, WrapMode::Loop);
        Components::CircleMovementComponent circle;
        circle.circleSpeed = Random::Range(0.7f, 1.2f);
        circle.circleSize = Random::Range(400.f, 500.f);
        circle.amplitude = Random::Range(0.04f, 0.18f);
        circle.scaleSpeed = Random::Range(0.9f, 1.6f);
        // This is true for about one balloon in five and reverses the direction of the circling in
        // `CircleMoveSystem`.
        circle.randChance = Random::Range(0.f, 1.f) > 0.8f;
        // This is a starting value; `SpawnBalloonSystem` overwrites it with the real scale of the
        // object before the pulsing begins.
        circle.xScaleParam = 0.5f;
        balloon->AddCircleMovement(circle);
        letter->isNeedParent(true);
        letter->AddParentHandler(balloon);
    }
    GameContext& game_;
};

class InitBalloonParentSystem final : public GroupSystem<GameEntity> {
public:
    explicit InitBalloonParentSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Balloon).NoneOf(M::ParentHandler)), game_(game) {
        const Ref<Camera> camera = Camera::Main();
        // Without a main camera the height is 768 and the width 768 * 4 / 3 = 1024. Both are read
        // once, at construction, so a later change of the camera does not alter the targets of new
        // balloons.
        _cameraHeight = camera ? camera->orthographicSize : 768;
        _cameraWidth = _cameraHeight * (camera ? camera->Aspect() : 4.f / 3);
    }

private:
    void Process(GameEntity* balloon) override {
        GameEntity* parent = game_.CreateEntity();
        parent->isBalloonParent(true);
        parent->AddPosition({2100, -550, Random::Range(BubbleStrings::MinZBubble, BubbleStrings::MaxZBubble)});
        // The target lies beyond the left side: with a height of 768 and a width of 1024 it is
        // (-1524, 568, 400), so the balloon crosses from the lower right to the upper left.
        parent->AddMoveToPosition({-500 - _cameraWidth, _cameraHeight - 200, 400});
        parent->isTowardsMove(true);
        parent->isMovable(true);
        // The division brings the speed to between about 2.9 and 4.7.
        parent->AddSpeed(static_cast<float>(Random::Range(220, 350)) / 75);
        parent->AddScale(BubbleStrings::BalloonSize);
        // With the flag and the handler set, `SetParentSystem` hangs the balloon under the parent
        // as soon as both have their objects.
        balloon->isNeedParent(true);
        balloon->AddParentHandler(parent);
    }
    GameContext& game_;
    float _cameraHeight = 0;
    float _cameraWidth = 0;
};

class SpawnBalloonParentSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBalloonParentSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::BalloonParent).NoneOf(M::TransformReplacer)), factory_(factory) {}

private:
    void Process(GameEntity* parent) override {
        const Ref<SceneObject> object = factory_.Instantiate();
        object->name = "BalloonParent";
        parent->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        parent->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

class SpawnBalloonSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBalloonSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Balloon).NoneOf(M::TransformReplacer)), factory_(factory) {}

private:
    void Process(GameEntity* balloon) override {
        const Ref<SceneObject> object =
            factory_.Instantiate(std::string(BubbleStrings::BaloonsPath) + balloon->name().value);
        if (!object) return;
        balloon->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        balloon->AddAnimatorTrigger(factory_.AddComponent<IAnimator, AnimationBehaviour>(object));
        balloon->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        // The object's own scale becomes the middle of the pulse. It has to be read here, before
        // `CircleMoveSystem` first replaces the scale; that system waits for the
        // `TransformReplacer` added above. Every balloon must already carry `CircleMovement` at
        // this point, as `InitBalloonSystem` ensures.
        balloon->circleMovement().xScaleParam = object->transform->LocalScale().x;
    }
    SceneObjectFactory& factory_;
};

// Scale and position are computed from the clock rather than from the previous frame, so no error
// builds up. It also means that a new balloon starts wherever the clock puts it on its path, which
// is why its parent's position is corrected once.
class CircleMoveSystem final : public GroupSystem<GameEntity> {
public:
    explicit CircleMoveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Balloon, M::TransformReplacer, M::Movable, M::CircleMovement)) {}

private:
    void Process(GameEntity* balloon) override {
        ChangeScale(balloon);
        Movement(balloon);
    }
    static void ChangeScale(GameEntity* balloon) {
        Components::CircleMovementComponent& c = balloon->circleMovement();
        const float t = Time::Real();
        // The scale swings around the object's own: with an amplitude of 0.1 and a scale of 0.5 it
        // runs between 0.4 and 0.6.
        const float value = c.amplitude * std::sin(t * c.scaleSpeed) + c.xScaleParam;
        c.scale = {value, value, value};
        balloon->ReplaceScale(c.scale);
    }
    static void Movement(GameEntity* balloon) {
        Components::CircleMovementComponent& c = balloon->circleMovement();
        const float t = Time::Real();
        const float s = c.randChance ? 1.f : -1.f;
        // The x movement runs 2.5 times slower than the y movement and has a smaller reach, so the
        // path is a loose loop rather than a true circle. A `circleSize` of 400 gives up to 160 to
        // each side and 250 up and down.
        c.xTemp = s * (c.circleSize / 2.5f) * std::sin(t * c.circleSpeed / 2.5f);
        c.yTemp = -s * (c.circleSize / 1.6f) * std::cos(t * c.circleSpeed);
        balloon->ReplacePosition({c.xTemp, c.yTemp, c._zTemp});
    }
};

// Takes the balloon's current place on its path out of the parent's position, so that the starting
// point does not depend on the clock.
class ResetCircleMovePositionSystem final : public GroupSystem<GameEntity> {
public:
    explicit ResetCircleMovePositionSystem(GameContext& game) : GroupSystem(game, AllOf(M::ResetCircleMovePositiom)) {}

private:
    void Process(GameEntity* balloon) override {
        GameEntity* parent = balloon->hasParentHandler() ? balloon->parentHandler().value.Get() : nullptr;
        // The balloon has no `Position` until `CircleMoveSystem` has moved it, so that system has
        // to come first for the shift to happen.
        if (parent && parent->hasPosition() && balloon->hasPosition()) {
            const Vector3 p = parent->position().value;
            const Vector3 b = balloon->position().value;
            // With the parent at (2100, -550) and the balloon at (100, -250), the parent moves to
            // (1920, -170): the balloon's offset is subtracted, then the fixed -80 and +130 are
            // added.
            parent->ReplacePosition({p.x - b.x - 80, p.y - b.y + 130, p.z});
        }
        // The flag is cleared whether or not the shift was made, so each balloon gets a single
        // chance.
        balloon->isResetCircleMovePositiom(false);
    }
};

// The cloud.

class InitCloudSystem final : public IInitializeSystem {
public:
    explicit InitCloudSystem(GameContext& game) : game_(game) {}

    void Initialize() override {
        GameEntity* settings = game_.gameSettingsEntity();
        // Outside cloud mode nothing is created, and the other cloud systems then find no cloud to
        // work on.
        if (!settings || !settings->isCloudMode()) return;
        GameEntity* cloud = CreateCloudEntity();
        SetCloudPositionParams(cloud);
    }

private:
    GameEntity* CreateCloudEntity() {
        GameEntity* cloud = game_.CreateEntity();
        // This flag, together with `Cloud` and `Position`, is what `InitLettersFromCloudSystem`
        // looks for, so the cloud drops letters without a separate spawner.
        cloud->isLetterSpawner(true);
        cloud->isCloud(true);
        return cloud;
    }

    void SetCloudPositionParams(GameEntity* cloud) {
        const Vector2 size = ScreenSizeOf(game_);
        const float y0 = size.y * 0.5f - 200;
        // The cloud starts beyond the right side: a width of 1920 gives 960 + 1200 = 2160. The
        // half is taken in whole numbers, so an odd width is rounded down.
        cloud->AddPosition({static_cast<float>(static_cast<int>(size.x) / 2 + 1200), y0, 0});
        cloud->AddScale({0.85f, 0.85f, 1});
        cloud->AddSpeed(8);
        // The first target is to the left of the middle, -480 for a width of 1920. After that
        // `PendulumMoveSystem` sets the targets.
        cloud->AddMoveToPosition({size.x * -0.25f, y0, 0});
        cloud->isMovable(true);
        cloud->isTowardsMove(true);
        // The amplitude is the full length of one swing, about 1067 for a width of 1920, not the
        // distance from the middle.
        cloud->AddAmplitude(size.x / 1.8f);
        cloud->AddDirection(1);
        // This reads the speed back from the entity, so `AddSpeed` has to come before it.
        cloud->AddSlowOnLastSegment(0.2f, cloud->speed().value, 0.05f);
        cloud->isPendulumMove(true);
    }

    GameContext& game_;
};

class SpawnCloudSystem final : public GroupSystem<GameEntity> {
public:
    SpawnCloudSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Cloud).NoneOf(M::CloudBehaviour, M::TransformReplacer)), factory_(factory) {}

private:
    void Process(GameEntity* cloud) override {
        const Ref<SceneObject> object = factory_.Instantiate(BubbleStrings::CloudPath);
        if (!object) return;
        cloud->AddCloudBehaviour(factory_.AddComponent<ICloud, CloudBehaviour>(object));
        cloud->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        cloud->AddCheckInScreen(factory_.AddComponent<ICheckInScreen, CheckInScreenBehaviour>(object));
        cloud->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        cloud->AddIBubbleAnimator(factory_.AddComponent<IBubbleAnimator, BubbleAnimatorBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

/// The cloud rains 0.4 s before each of its letters.
class CloudRainSystem final : public GroupSystem<GameEntity> {
public:
    explicit CloudRainSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Cloud, M::IBubbleAnimator, M::Timeout).NoneOf(M::SetAnimatorTrigger)) {}

private:
    void Process(GameEntity* cloud) override {
        const float v = cloud->timeout().value;
        // The two comparisons pick out the frame in which the timeout passes 0.4. With a delta of
        // 0.02, a value of 0.39 triggers the rain, while 0.37 in the next frame does not, since
        // 0.39 is already below the mark.
        if (v < 0.4f && v + Time::Delta() > 0.4f) cloud->AddSetAnimatorTrigger(BubbleStrings::CloudRain);
    }
};

// Turns a movement towards a point into a swing by setting a new target at each end. `Position`
// and `Amplitude` are read too, though the matcher does not ask for them, so an entity with
// `PendulumMove` needs both.
class PendulumMoveSystem final : public GroupSystem<GameEntity> {
public:
    explicit PendulumMoveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PendulumMove, M::Movable, M::Direction, M::MoveToPosition)) {}

private:
    void Process(GameEntity* entity) override {
        const Vector3 p = entity->position().value;
        // Within 10 units counts as arrived, so the entity does not have to hit the target
        // exactly.
        if (std::abs(entity->moveToPosition().value.x - p.x) >= 10) return;
        const int direction = entity->direction().value;
        // The new target is measured from where the entity is now, not from the old target. A
        // cloud arriving at -480 with direction 1 and amplitude 1067 is sent to 587; the direction
        // then flips, and the next swing leads back to about -480.
        entity->ReplaceMoveToPosition({p.x + entity->amplitude().value * static_cast<float>(direction), p.y, p.z});
        entity->ReplaceDirection(-direction);
    }
};

class ChangeSpeedInLastHorizontalSegmentSystem final : public GroupSystem<GameEntity> {
public:
    explicit ChangeSpeedInLastHorizontalSegmentSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Amplitude, M::SlowOnLastSegment, M::Speed, M::MoveToPosition)) {}

    static float CalculateNewSpeed(GameEntity*, float currentSpeed, float finalSpeed, float timeMultiplier) {
        // Each frame closes a part of the gap that grows with the frame time. With a delta of 0.02
        // and a multiplier of 1.3 that is 2.6 percent, so a speed of 8 heading for 0.4 first drops
        // to about 7.8.
        return Math::Lerp(currentSpeed, finalSpeed, Time::Delta() * timeMultiplier);
    }

private:
    void Process(GameEntity* entity) override {
        const Components::SlowOnLastSegmentComponent& slow = entity->slowOnLastSegment();
        const float speed = entity->speed().value;
        const float distance = std::abs(entity->position().value.x - entity->moveToPosition().value.x);
        // The slow stretch is a share of the amplitude: with an amplitude of 1000 and a segment of
        // 0.2, braking starts 200 units before the target.
        if (distance < entity->amplitude().value * slow.segment) {
            entity->ReplaceSpeed(CalculateNewSpeed(entity, speed, slow.startSpeed * slow.slowMultiplier, 1.3f));
        } else if (speed < slow.startSpeed) {
            // Once the pendulum sets a distant target, the entity leaves the slow stretch and
            // picks up speed again, up to its starting speed.
            entity->ReplaceSpeed(CalculateNewSpeed(entity, speed, slow.startSpeed, 1.3f));
        }
    }
};

// Jellies.

class MaxJelliesOnSceneSystem final : public IExecuteSystem {
public:
    explicit MaxJelliesOnSceneSystem(GameContext& game)
        : spawners_(game.GetGroup(AllOf(M::LetterSpawner, M::Position, M::JellySpawner))),
          letters_(game.GetGroup(M::LetterFromJelly)) {}

    void Execute() override {
        // Letters are counted, not jellies: a fifth letter stops the spawners, and they are
        // released when the count is back at four.
        const bool full = letters_.Count() > 4;
        // The flag is written in both cases, so the spawner group must not exclude it; otherwise a
        // stopped spawner could never be released.
        for (GameEntity* spawner : spawners_.GetEntities()) spawner->isMaximumJelliesOnScene(full);
    }

private:
    Group<GameEntity> spawners_;
    Group<GameEntity> letters_;
};

class InitJellySystem final : public GroupSystem<GameEntity> {
public:
    explicit InitJellySystem(GameContext& game)
        : GroupSystem(game, AllOf(M::LetterFromJelly).NoneOf(M::ParentHandler)), game_(game) {}

private:
    void Process(GameEntity* letter) override {
        GameEntity* jelly = CreateJelly();
        // The jelly needs its position before this call, because the jump copies it as the
        // starting point of its own movement.
        SetJellyMove(jelly);
        letter->AddParentHandler(jelly);
        SetRotatingParams(jelly);
    }

    GameEntity* CreateJelly() {
        GameEntity* jelly = game_.CreateEntity();
        jelly->AddName(std::to_string(Random::Range(0, 6)));
        jelly->isJelly(true);
        jelly->isMovable(true);
        jelly->AddPosition({-2000, 200, Random::Range(BubbleStrings::MinZBubble, BubbleStrings::MaxZBubble)});
        return jelly;
    }

    void SetJellyMove(GameEntity* jelly) {
        const Vector2 size = ScreenSizeOf(game_);
        const bool banner = App::AdService().AdEngine().BannerIsShowing();
        Components::JellyFirstJumpComponent jump;
        jump._gravity = Random::Range(1500.f, 1900.f);
        jump._ySpeed = Random::Range(-800.f, 800.f);
        jump._xSpeed = Random::Range(500.f, 800.f);
        jump.lifeTime = Random::Range(7.f, 20.f);
        // These are half extents around the middle, so the floor is at -y and the right side at
        // +x. For 1920 by 1080 they are 810 and 390, or 810 and 190 while a banner is showing.
        jump.jellyPositionRange = {size.x * 0.5f - 150, size.y * 0.5f - (banner ? 350.f : 150.f)};
        // The maximum and minimum speeds bound the bounces of the first kind of jump; the second
        // kind does not use them.
        jump._maxVectorSpeed = {600, 1800};
        jump._minVectorSpeed = {300, 1200};
        const Vector3 p = jelly->position().value;
        jump._lastPosition = {p.x, p.y};
        jelly->AddJellyFirstJump(jump);
        GameEntity* settings = game_.gameSettingsEntity();
        // This flag chooses between the two move systems, whose matchers exclude each other, so a
        // jelly is moved by one of them.
        if (settings && settings->isSecondTypeOfJump()) jelly->isSecondTypeOfJump(true);
    }

    static void SetRotatingParams(GameEntity* jelly) {
        const Vector3 axis = Random::Range(0, 2) == 1 ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
        jelly->AddRotate(axis, Random::Range(0.5f, 1.f));
    }

    GameContext& game_;
};

class SpawnJellySystem final : public GroupSystem<GameEntity> {
public:
    SpawnJellySystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Jelly).NoneOf(M::TransformReplacer)), factory_(factory) {}

private:
    void Process(GameEntity* jelly) override {
        const Ref<SceneObject> object =
            factory_.Instantiate(std::string(BubbleStrings::JelliesPath) + std::to_string(Random::Range(1, 22)));
        if (!object) return;
        if (object->transform->ChildCount() > 0)
            object->transform->GetChild(0)->SetLocalScale(BubbleStrings::JellySize);
        jelly->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        jelly->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        jelly->AddAnimatorTrigger(factory_.AddComponent<IAnimator, AnimationBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

/// The half step that both kinds of hop share; the bounce in between is the kind's.
struct JellyStep {
    float x0, y0, x1, y1;
};

// Position advances by half the frame time, so a speed of 600 covers 300 units per second, while
// the life time loses the whole frame. With a delta of 0.02, a y speed of 500 and a gravity of
// 1600, the jelly rises by 5 and its speed falls to 484.
inline JellyStep BeginJellyStep(Components::JellyFirstJumpComponent& jump) {
    const float dt = Time::Delta();
    const float h = dt * 0.5f;
    jump._time = h;
    JellyStep step{jump._lastPosition.x, jump._lastPosition.y, 0, 0};
    // The height uses the speed from before gravity is applied; the bounce checks that follow see
    // the speed after it.
    step.y1 = step.y0 + h * jump._ySpeed;
    jump._ySpeed -= h * jump._gravity;
    jump.lifeTime -= dt;
    step.x1 = step.x0 + h * jump._xSpeed;
    return step;
}

inline void EndJellyStep(GameEntity* jelly, Components::JellyFirstJumpComponent& jump, const JellyStep& step) {
    const float z = jelly->position().value.z;
    jelly->ReplacePosition({step.x1, step.y1, z});
    // The next step starts from this copy and not from `Position`, so moving a jelly from outside
    // through `Position` alone would be undone in x and y by the next step.
    jump._lastPosition = {step.x1, step.y1};
}

/// The first kind: a bounce on the floor, and off the right side while the jelly's life lasts.
class JellyMoveSystem final : public GroupSystem<GameEntity> {
public:
    explicit JellyMoveSystem(GameContext& game)
        : GroupSystem(
              game, AllOf(M::Jelly, M::TransformReplacer, M::Movable, M::JellyFirstJump).NoneOf(M::SecondTypeOfJump)) {}

private:
    void Process(GameEntity* jelly) override {
        Components::JellyFirstJumpComponent& jump = jelly->jellyFirstJump();
        const float currentX = jelly->position().value.x;
        const JellyStep step = BeginJellyStep(jump);
        const Vector2 range = jump.jellyPositionRange;
        // The test looks for the step that crosses the floor, so a jelly still below it on the
        // next step does not bounce again. The step itself is not cut short: the jelly ends this
        // frame slightly below the floor and rises from there.
        if (step.y0 > -range.y && step.y1 < -range.y) {
            // The limits keep the hops from dying out or growing: a landing at -900 with a factor
            // of 0.8 gives 720 and is raised to 1200, while -2000 with a factor of 1 is cut to
            // 1800.
            jump._ySpeed = Math::Clamp(-jump._ySpeed * Bounce(), jump._minVectorSpeed.y, jump._maxVectorSpeed.y);
            jelly->isKick(true);
        }
        // Off the right side it goes back left, between the bounds of a side bounce; one that already heads left is
        // left alone, so that it is not kicked again on every frame it still spends beyond the side.
        if (currentX > range.x && jump.lifeTime > 0 && jump._xSpeed > 0) {
            jump._xSpeed = -Math::Clamp(jump._xSpeed * Bounce(), jump._minVectorSpeed.x, jump._maxVectorSpeed.x);
            jelly->isKick(true);
        }
        EndJellyStep(jelly, jump, step);
    }
    // The factor lies between 0.8 and 1.25, so a bounce may also add speed.
    static float Bounce() { return Random::Range(0.f, 1.f) * 0.45f + 0.8f; }
};

/// The second kind: it bounces inside a box, on floor and ceiling always, off the sides while its life lasts.
class JellySecondTypeOfMoveSystem final : public GroupSystem<GameEntity> {
public:
    explicit JellySecondTypeOfMoveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Jelly, M::TransformReplacer, M::Movable, M::JellyFirstJump, M::SecondTypeOfJump)) {
    }

    static void BounceY(GameEntity* jelly, Components::JellyFirstJumpComponent& jump) {
        // The speed is turned round without loss or limits, unlike in the first kind.
        jump._ySpeed = -jump._ySpeed;
        jelly->isKick(true);
    }
    static void BounceX(GameEntity* jelly, Components::JellyFirstJumpComponent& jump) {
        jump._xSpeed = -jump._xSpeed;
        jelly->isKick(true);
    }

private:
    void Process(GameEntity* jelly) override {
        Components::JellyFirstJumpComponent& jump = jelly->jellyFirstJump();
        const JellyStep step = BeginJellyStep(jump);
        const Vector2 range = jump.jellyPositionRange;
        // Both tests ask for a crossing from inside to outside, so a jelly coming back in is not
        // turned round again.
        if ((step.y0 > -range.y && step.y1 < -range.y) || (step.y0 < range.y && step.y1 > range.y)) {
            BounceY(jelly, jump);
        }
        // The same rule lets a new jelly in: it starts at x = -2000, left of the box, and crosses
        // that side inwards without a bounce. Once its life is over the sides no longer hold it
        // and it can leave.
        if (jump.lifeTime > 0 &&
            ((step.x0 > -range.x && step.x1 < -range.x) || (step.x0 < range.x && step.x1 > range.x))) {
            BounceX(jelly, jump);
        }
        EndJellyStep(jelly, jump, step);
    }
};

// A floor bounce and a side bounce in the same step set the same flag and so give one animation.
// While an `AnimationStart` is still on the jelly, the kick stays set and waits, so the component
// is not added twice.
class KickJellySystem final : public GroupSystem<GameEntity> {
public:
    explicit KickJellySystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Jelly, M::TransformReplacer, M::Kick).NoneOf(M::AnimationStart)) {}

private:
    void Process(GameEntity* jelly) override {
        jelly->isKick(false);
        jelly->AddAnimationStart("Kick", 1, WrapMode::Once);
    }
};

}  // namespace Zelk::Quorvane::Games::Bubbles
