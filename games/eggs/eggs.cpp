// The eggs: they hang, fall into the basket, wobble now and then, are chosen and carried, shake on their platforms and
// crack under presses.

#include <fmt/format.h>

#include <map>

#include "app/core/extensions/scene_extensions.h"
#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/eggs/behaviours.h"
#include "games/eggs/hand_helper.h"
#include "games/eggs/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;
using Zelk::Utils::Utils::RandomItem;

// Seconds from the start for which the eggs hang still before EggLaunchSystem lets them go.
constexpr float kLaunchDelay = 1;
// Counted from the start like kLaunchDelay, which leaves the eggs 3.2 - 1 = 2.2 seconds to drop
// before they can be chosen.
constexpr float kGrabUnlock = 3.2f;
constexpr float kFirstWobble = 5;
// Shortest and longest pause in seconds. With the bootstrap's idleInBasketDuration of 2 a wobble
// takes 4 seconds, so it ends before even the shortest pause does; a longer duration could make
// two wobbles overlap.
constexpr float kWobbleEvery[2] = {5, 7};
constexpr float kWobbleWeight = 0.6f;
constexpr float kShakeRest = 1;
constexpr float kBurstSeconds = 3;
constexpr const char* kGreenSpotted = "GREEN_SPOTTED";

const Vantorin::Components::EggsLevelSettings& Level(EggsGameContext& game) { return game.eggsLevelSettings(); }
const Vantorin::Components::EggsAnimationSettings& Animation(EggsGameContext& game) {
    return game.eggsAnimationSettings();
}

// Finds the collider on the first child of the egg's variant. Child 0 of the root is the chosen
// variant only because ChooseVariant has destroyed the others. Gives an empty reference when a
// level of the hierarchy or the collider is missing, so callers test it.
Ref<Collider> InnerCollider(const E& egg) {
    const Ref<Transform> root = egg.transform().value;
    if (!root || root->ChildCount() == 0) return {};
    const Ref<Transform> variant = root->GetChild(0);
    if (variant->ChildCount() == 0) return {};
    return variant->GetChild(0)->GetComponent<Collider>();
}

// Appends one linear change of an animator layer's weight. Two calls in a row, up and then back to
// 0, make one swing.
void SetLayerWeightTween(Sequence sequence, Ref<Animator> animator, int layer, float to, float seconds) {
    sequence.Append(Tweens::To([animator, layer] { return animator ? animator->LayerWeight(layer) : 0.f; },
                               [animator, layer](float weight) {
                                   // The animator can be destroyed while the tween still runs, and
                                   // the layer is picked at random, so both are checked on every
                                   // step.
                                   if (animator && layer < animator->LayerCount())
                                       animator->SetLayerWeight(layer, weight);
                               },
                               to, seconds)
                        .SetEase(Ease::Linear));
}

// Turns the scene's egg objects into entities, one per layout point. Objects are taken in list
// order and the shorter list decides: five eggs and eight points give five entities, while an egg
// beyond the last point gets none.
class EggsSpawnSystem final : public IInitializeSystem {
public:
    explicit EggsSpawnSystem(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        data_ = Level(game_).data;
        // The number beside each egg is 0 while it is free and 1 once it has a point.
        for (const Ref<SceneObject>& egg : game_.eggsSceneObjects().eggs) used_.emplace_back(egg, 0);
        for (const Vector3& point : Level(game_).eggsLayout) {
            const auto free = std::ranges::find_if(used_, [](const auto& entry) { return entry.second == 0; });
            if (free == used_.end()) break;
            free->second = 1;
            const Ref<SceneObject> object = free->first;
            object->transform->SetRotation(Quaternion::Euler({0, 0, RandomFloat(-90, 90)}));
            object->transform->SetPosition(point);
            E* egg = ChooseVariant(object);
            Fill(*egg, object, point);
            ++counter_;
        }
        // The variants destroyed above may have been the last users of their assets.
        Resources::UnloadUnusedAssets();
    }

private:
    // Draws a random entry of EggVariants, strips the object down to the matching child and
    // creates the entity with that entry's values.
    E* ChooseVariant(const Ref<SceneObject>& object) {
        const int count = data_ ? static_cast<int>(data_->EggVariants.size()) : 0;
        if (count == 0) throw InvalidOperationError("The eggs game has no egg variants");
        int i = RandomInt(0, count - 1);
        // The green spotted egg does not use entry 2 and takes entry 3 instead, provided there is
        // one. With four entries it thus gets entry 3 on two draws out of four.
        if (i == 2 && object->name == kGreenSpotted && count > 3) i = 3;
        E* egg = game_.CreateEntity();
        // The child is switched on by its index but kept below by its name, so child i has to be
        // named after the Variant number of entry i; otherwise the child just switched on is
        // destroyed.
        if (i < object->transform->ChildCount()) object->transform->GetChild(i)->sceneObject->SetActive(true);
        const EggVariant& variant = data_->EggVariants[i];
        for (const Ref<Transform>& child : object->transform->Children()) {
            // Immediate, because Fill searches the children for an Animator right afterwards and
            // InnerCollider counts on the survivor being child 0.
            if (child->sceneObject->name != std::to_string(variant.Variant)) DestroyImmediate(child->sceneObject);
        }
        egg->AddVariant(variant.Variant);
        egg->AddTapsToOpen(variant.TapsToOpen);
        egg->AddCrackedState(variant.CrackState);
        egg->AddTransform(object->transform);
        return egg;
    }

    // Adds what the other systems and Egg expect to find. Tapped starts at 0, so Tap can read it
    // without a check; as the egg is not yet tappable, SpawnEggParticles ignores this first value.
    void Fill(E& egg, const Ref<SceneObject>& object, Vector3 point) {
        egg.AddRigidBody(object->GetComponent<Rigidbody>());
        egg.AddCollider(object->GetComponent<CapsuleCollider>());
        egg.AddAnimator(object->GetComponentInChildren<Animator>());
        egg.AddPosition(point);
        egg.AddAnimatorCurrentState(0);
        egg.AddTapped(0);
        egg.isEgg(true);
        egg.AddHandHelperMember(object->AddComponent<HandHelperMemberEggs>());
        egg.AddHandHelperTarget(object->AddComponent<HandHelperTargetEggs>());
        // Numbers the eggs 0, 1, 2 and so on, since counter_ goes up only after Fill returns.
        egg.AddHandHelperPairIndex(counter_);
        egg.isHandHelperElementActive(true);
    }

    EggsGameContext& game_;
    std::shared_ptr<EggData> data_;
    std::vector<std::pair<Ref<SceneObject>, int>> used_;
    int counter_ = 0;
};

// Opens the eggs to presses once they have settled; until then Egg::OnPointerDown ignores them.
class EnableEggGrabSystem final : public IInitializeSystem {
public:
    explicit EnableEggGrabSystem(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        EggsGameContext* game = &game_;
        // Captures the context rather than this, and asks for the settings again because they may
        // be gone by the time the call comes.
        Tweens::NewSequence().CallAt(kGrabUnlock, [game] {
            if (game->hasEggsLevelSettings()) game->eggsLevelSettings().eggsBlocked = false;
        });
    }

private:
    EggsGameContext& game_;
};

// Holds the eggs in the air, then drops them with a random push. Its Initialize must run after
// EggsSpawnSystem's, or the group has no eggs to freeze.
class EggLaunchSystem final : public IInitializeSystem {
public:
    explicit EggLaunchSystem(EggsGameContext& game) : eggs_(game.GetGroup(AllOf(M::Egg, M::RigidBody))) {}

    void Initialize() override {
        for (E* egg : eggs_.GetEntities()) {
            // A kinematic body ignores gravity, which keeps the egg hanging at its layout point.
            if (const Ref<Rigidbody> body = egg->rigidBody().value) body->isKinematic = true;
        }
        const Group<E> eggs = eggs_;
        Tweens::NewSequence().Wait(kLaunchDelay).Call([eggs] {
            for (E* egg : eggs.GetEntities()) {
                // Sideways and downward shares of a common strength: a = 0.5, b = -0.4 and c = 500
                // give the impulse (250, -200, 0). It never pushes upwards, and sideways by at
                // most 0.6 * 600 = 360.
                const float a = RandomFloat(-0.6f, 0.6f);
                const float b = RandomFloat(-1, 0);
                const float c = RandomFloat(500, 600);
                const Ref<Rigidbody> body = egg->rigidBody().value;
                if (!body) continue;
                body->isKinematic = false;
                body->AddImpulse({a * c, b * c, 0});
            }
        });
    }

private:
    Group<E> eggs_;
};

/// The wobble of one egg of the basket.
class RandomEggIdle final : public ReactiveSystem<E> {
public:
    explicit RandomEggIdle(EggsGameContext& game)
        : ReactiveSystem(game, M::IdleDelay.Removed()),
          game_(game),
          basket_(game.GetGroup(AllOf(M::Egg).NoneOf(M::EggSelected, M::Idle))) {}

private:
    // Runs when the timer's IdleDelay is removed. Eggs that are selected or already idling on a
    // platform are outside the group and cannot be drawn.
    void React(const std::vector<E*>&) override {
        // With the basket empty there is nothing left to wobble; the timer runs on.
        if (basket_.IsEmpty()) return;
        E* egg = RandomItem(basket_.GetEntities());
        // Stays on after the wobble, until DisableInnerColliderSystem switches it off when the egg
        // is selected.
        if (const Ref<Collider> inner = InnerCollider(*egg)) inner->SetEnabled(true);
        const int layer = RandomInt(2, 3);
        const float seconds = static_cast<float>(Animation(game_).idleInBasketDuration);
        const Ref<Animator> animator = egg->animator().value;
        Sequence sequence = Tweens::NewSequence();
        SetLayerWeightTween(sequence, animator, layer, kWobbleWeight, seconds);
        SetLayerWeightTween(sequence, animator, layer, 0, seconds);
    }

    EggsGameContext& game_;
    Group<E> basket_;
};

// Keeps the wobble timer going on an entity of its own. The removal of IdleDelay is the tick:
// RandomEggIdle answers it with a wobble, and this system puts a new random delay on.
class IdleInBasketSystem final : public ReactiveSystem<E>, public IInitializeSystem {
public:
    explicit IdleInBasketSystem(EggsGameContext& game) : ReactiveSystem(game, M::IdleDelay.Removed()), game_(game) {}

    void Initialize() override {
        timer_ = game_.CreateEntity();
        timer_->AddIdleDelay(kFirstWobble);
    }

private:
    void React(const std::vector<E*>&) override {
        if (timer_ && !timer_->hasIdleDelay()) timer_->AddIdleDelay(RandomFloat(kWobbleEvery[0], kWobbleEvery[1]));
    }

    EggsGameContext& game_;
    Ref<E> timer_;
};

// Counts the delay down in place and removes it on the first frame that finds it at zero or below,
// so the tick comes one frame after the time runs out.
class IdleInBasketDelaySystem final : public GroupSystem<E> {
public:
    explicit IdleInBasketDelaySystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::IdleDelay)) {}

private:
    void Process(E* timer) override {
        float& seconds = timer->idleDelay().value;
        if (seconds <= 0) {
            timer->RemoveIdleDelay();
        } else {
            seconds -= Time::Delta();
        }
    }
};

// The inner collider only serves the wobble in the basket, so it goes off as soon as the claw is
// sent for the egg.
class DisableInnerColliderSystem final : public ReactiveSystem<E> {
public:
    explicit DisableInnerColliderSystem(EggsGameContext& game) : ReactiveSystem(game, M::EggSelected.Added()) {}

private:
    bool Filter(E* egg) override { return egg->isEgg(); }
    void React(const std::vector<E*>& eggs) override {
        for (E* egg : eggs) {
            if (const Ref<Collider> inner = InnerCollider(*egg)) inner->SetEnabled(false);
        }
    }
};

// An egg that loses its selection can now be tapped: from here on Egg::OnPointerDown sends its
// presses to Tap instead of Grab.
class MarkEggTappableSystem final : public ReactiveSystem<E> {
public:
    explicit MarkEggTappableSystem(EggsGameContext& game) : ReactiveSystem(game, M::EggSelected.Removed()) {}

private:
    bool Filter(E* egg) override { return egg->isEgg(); }
    void React(const std::vector<E*>& eggs) override {
        for (E* egg : eggs) egg->isTappable(true);
    }
};

// Runs once per egg, since setting Idle takes it out of this group. Idle also removes it from the
// basket group of RandomEggIdle, and Shake hands it to ShakeEggSystem.
class MarkEggIdling final : public GroupSystem<E> {
public:
    explicit MarkEggIdling(EggsGameContext& game) : GroupSystem(game, AllOf(M::Tappable).NoneOf(M::Idle)) {}

private:
    void Process(E* egg) override {
        egg->isShake(true);
        egg->isIdle(true);
    }
};

// Starts the endless shake of an egg on its platform. With shakeDuration 1 a round lasts 1 second
// of rest, 1 up and 1 down, so 3 in all, on a layer drawn once for the whole loop.
class ShakeEggSystem final : public GroupSystem<E> {
public:
    explicit ShakeEggSystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::Shake)), game_(game) {}

private:
    void Process(E* egg) override {
        const int layer = RandomInt(1, 3);
        const float seconds = static_cast<float>(Animation(game_).shakeDuration);
        const Ref<Animator> animator = egg->hasAnimator() ? egg->animator().value : Ref<Animator>();
        Sequence shake = Tweens::NewSequence().Wait(kShakeRest);
        SetLayerWeightTween(shake, animator, layer, 1, seconds);
        SetLayerWeightTween(shake, animator, layer, 0, seconds);
        shake.SetLoops(kEndless);
        // Kept on the egg, because an endless sequence has to be reachable to be stopped.
        egg->ReplaceTweenSequence(shake);
        // Shake is a one-time request; left set, it would start another endless sequence on every
        // frame.
        egg->isShake(false);
    }

    EggsGameContext& game_;
};

/// A burst that goes once it has played; the templates wait in the scene switched off.
void SpawnAt(const Ref<SceneObject>& particles, Vector3 at) {
    if (!particles) return;
    const Ref<SceneObject> burst = Instantiate(particles, at, Quaternion());
    burst->SetActive(true);
    Destroy(burst, kBurstSeconds);
}

// Bursts shell pieces and stars for presses that leave the egg closed. The press that opens it
// does not write Tapped and is shown by FinalTapSystem instead: with three taps to open, presses 1
// and 2 come here.
class SpawnEggParticles final : public ReactiveSystem<E> {
public:
    SpawnEggParticles(EggsGameContext& game, std::shared_ptr<EggData> data)
        : ReactiveSystem(game, M::Tapped.Added()), game_(game), data_(std::move(data)) {}

private:
    bool Filter(E* egg) override { return egg->isEgg() && egg->isTappable(); }
    void React(const std::vector<E*>& eggs) override {
        const auto& objects = game_.eggsSceneObjects();
        for (E* egg : eggs) {
            const Ref<Transform> transform = egg->transform().value;
            if (!transform) continue;
            if (data_ && objects.eggParticles) {
                const std::string& name = transform->sceneObject->name;
                const auto parts = std::ranges::find(data_->EggMeshes, name, &EggParts::Name);
                const auto renderer = objects.eggParticles->GetComponent<ParticleSystemRenderer>();
                // Set on the template before SpawnAt copies it, so that the copy shows this egg's
                // own pieces.
                if (parts != data_->EggMeshes.end() && renderer) renderer->meshes = parts->Meshes;
            }
            SpawnAt(objects.eggParticles, transform->Position());
            SpawnAt(objects.starsParticles, transform->Position());
        }
    }

    EggsGameContext& game_;
    std::shared_ptr<EggData> data_;
};

// Stars alone for the opening press; clearing the flag limits them to one burst.
class FinalTapSystem final : public GroupSystem<E> {
public:
    explicit FinalTapSystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::Egg, M::FinalTap)), game_(game) {}

private:
    void Process(E* egg) override {
        SpawnAt(game_.eggsSceneObjects().starsParticles, egg->position().value);
        egg->isFinalTap(false);
    }

    EggsGameContext& game_;
};

// Behaviours are created by the scene and get no context passed in, so they fetch the shared one.
EggsGameContext& Game() { return Contexts::sharedInstance().eggsGame; }

}  // namespace

namespace Make {

// The classes are local to this file and these functions are the way to them. Inside Make a plain
// EggsSpawnSystem would name the function, hence the Eggs:: in front of the class.
System EggsSpawnSystem(EggsGameContext& context) { return std::make_unique<Eggs::EggsSpawnSystem>(context); }
System EnableEggGrabSystem(EggsGameContext& context) { return std::make_unique<Eggs::EnableEggGrabSystem>(context); }
System EggLaunchSystem(EggsGameContext& context) { return std::make_unique<Eggs::EggLaunchSystem>(context); }
System RandomEggIdle(EggsGameContext& context) { return std::make_unique<Eggs::RandomEggIdle>(context); }
System IdleInBasketSystem(EggsGameContext& context) { return std::make_unique<Eggs::IdleInBasketSystem>(context); }
System IdleInBasketDelaySystem(EggsGameContext& context) {
    return std::make_unique<Eggs::IdleInBasketDelaySystem>(context);
}
System DisableInnerColliderSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::DisableInnerColliderSystem>(context);
}
System MarkEggTappableSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::MarkEggTappableSystem>(context);
}
System MarkEggIdling(EggsGameContext& context) { return std::make_unique<Eggs::MarkEggIdling>(context); }
System ShakeEggSystem(EggsGameContext& context) { return std::make_unique<Eggs::ShakeEggSystem>(context); }
System SpawnEggParticles(EggsGameContext& context, std::shared_ptr<EggData> data) {
    return std::make_unique<Eggs::SpawnEggParticles>(context, std::move(data));
}
System FinalTapSystem(EggsGameContext& context) { return std::make_unique<Eggs::FinalTapSystem>(context); }

}  // namespace Make

// The egg's behaviour

void Egg::Start() { game = &Game(); }

// The same press means two things: it taps an egg that has been put down and selects one that has
// not. Nothing happens while the level is blocked or when no egg entity belongs to this transform.
void Egg::OnPointerDown() {
    if (!game || !game->hasEggsLevelSettings() || game->eggsLevelSettings().eggsBlocked) return;
    E* egg = game->GetEntityWithTransform(transform);
    if (!egg || !egg->isEgg()) return;
    if (egg->isTappable()) {
        Tap(*egg);
    } else {
        Grab(*egg);
    }
}

// Only marks the egg; the systems that watch EggSelected do the rest. Refused while another egg is
// selected, so there is one at a time, and unless the claw is in its CLAWS_DEFAULT state, so a
// busy claw is not sent off again.
void Egg::Grab(EggsGameEntity& egg) {
    const E* hand = game->handEntity();
    if (game->eggSelectedEntity() || !hand || !hand->hasAnimatorCurrentState()) return;
    if (hand->animatorCurrentState().value != NameOrHash("CLAWS_DEFAULT").hash) return;
    egg.isEggSelected(true);
}

// Counts a press and opens the egg on the last one. With tapsToOpen 3, presses 1 and 2 store their
// number and return, and press 3 goes on to crack it; with 1 the first press already does.
void Egg::Tap(EggsGameEntity& egg) {
    const int k = egg.tapped().times + 1;
    if (egg.hasAnimator() && egg.animator().value) {
        // Comes before the count is compared, so the opening press fires its own trigger too.
        egg.animator().value->SetTrigger(fmt::format("{}{}", game->eggsAnimationSettings().eggClickTrigger, k));
    }
    if (k < egg.tapsToOpen().number) {
        egg.ReplaceTapped(k);
        return;
    }
    egg.isCracking(true);
    // Without the collider the opened egg takes no further presses, which would otherwise count
    // past tapsToOpen.
    if (egg.collider().value) egg.collider().value->SetEnabled(false);
    egg.isFinalTap(true);
}

// Takes the egg when the claw touches it. Contacts count only for the selected egg, so the others
// can be brushed in passing.
void Egg::OnTriggerEnter(Collider&) {
    if (!game) return;
    E* selected = game->eggSelectedEntity();
    E* hand = game->handEntity();
    if (!selected || !hand || selected->transform().value != transform) return;
    // Both of the egg's colliders meet the clamp: the first contact takes the egg, the second finds it taken.
    if (hand->isEggGrabbed()) return;
    Snap(hand->transform().value);
    hand->isEggGrabbed(true);
    // With its body gone the egg is no longer moved by physics and simply follows its new parent.
    // The component is removed as well, so that no system finds a reference to a destroyed body.
    if (selected->hasRigidBody()) {
        if (selected->rigidBody().value) Destroy(selected->rigidBody().value);
        selected->RemoveRigidBody();
    }
    if (selected->collider().value) selected->collider().value->SetEnabled(false);
}

// Straightens the egg and draws it into the claw, then passes it down the claw's hierarchy, first
// to HEAD and then to CLAWS_HEAD. If a child of that name is not found, the egg stays with the
// parent it has.
void Egg::Snap(Ref<Transform> to) {
    // The more the egg is tilted the longer it takes, but never under 0.2 seconds: a z of 0.6
    // gives 0.6 / 3 + 0.2 = 0.4. The turn and the move share this time and end together.
    const float d = std::abs(transform->Rotation().z) / 3 + 0.2f;
    transform->SetParent(to, true);
    Tweens::Rotate(transform, Vector3(0, 0, 0), d);
    const Ref<Transform> self = transform;
    EggsGameContext* context = game;
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(transform, {0, 0, -2.5f}, d))
        .Call([context] {
            if (E* hand = context->handEntity()) hand->isTouchEggSound(true);
        })
        .Wait(0.5f)
        .Call([self, to] {
            // More than half a second has passed since the contact, and egg or claw may have been
            // destroyed in the meantime.
            if (!self || !to) return;
            if (const Ref<Transform> head = TransformDeepChildExtension::FindDeepChild(to, "HEAD")) {
                self->SetParent(nullptr, true);
                self->SetParent(head, true);
            }
        })
        .Wait(0.1f)
        .Call([self, to] {
            if (!self || !to) return;
            if (const Ref<Transform> head = TransformDeepChildExtension::FindDeepChild(to, "CLAWS_HEAD")) {
                self->SetParent(head, true);
            }
        });
}

}  // namespace Zelk::Quorvane::Games::Eggs
