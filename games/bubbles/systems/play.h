/*
 * Turns taps into results and takes each drop to the bucket through a chain of flags, where one
 * system sets the flag that the next one matches. A tapped right letter becomes a Blob that falls,
 * then either jumps from where it lands or runs to the bucket first, and is counted into
 * BucketFillAmount. That amount drives the bucket's looks and, at five, creates the
 * ExplosionSpawner, which launches letters until its count is used up and the end is performed.
 * Spawn systems work beside this chain: they match entities without a behaviour and attach scene
 * objects to them.
 */
#pragma once

// What the child's taps do, the drops that go to the bucket, the bucket, and the firework that ends the phase.

#include "app/core/sound/sounds.h"
#include "app/world/animators/animation_behaviour.h"
#include "app/world/animators/animator_behaviour.h"
#include "games/bubbles/systems/common.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Bubbles {

// Taps.

class SayNameLetterAfterTapSystem final : public GroupSystem<GameEntity> {
public:
    // An element that already has a one-shot sound or the Rotate component stays silent here, so
    // the voice doesn't go over a sound the element still has. The system only speaks; what
    // becomes of the element is decided by the LetterAfterTapSystem variants.
    explicit SayNameLetterAfterTapSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Tapped, M::Name).NoneOf(M::PlaySoundOneShot, M::Rotate)) {}

private:
    void Process(GameEntity* element) override { Sounds::VoiceLetter(element->name().value); }
};

/// The bucket shows its board and says no.
inline void BucketDenial(Group<GameEntity>& buckets) {
    for (GameEntity* bucket : buckets.GetEntities()) {
        // Old requests are taken off before new ones are added, so a wrong tap that comes while an
        // earlier bool or sound is still pending replaces it.
        if (bucket->hasSetAnimatorBool()) bucket->RemoveSetAnimatorBool();
        if (bucket->hasPlaySoundOneShot()) bucket->RemovePlaySoundOneShot();
        bucket->AddPlaySoundOneShot(BubbleStrings::SoundBucketBad);
        bucket->AddSetAnimatorBool(BubbleStrings::BucketAnimPromt, true);
    }
}

/// The bucket stares at the drop that comes.
inline void BucketStare(Group<GameEntity>& buckets) {
    for (GameEntity* bucket : buckets.GetEntities()) {
        // Only the sound is replaced. The animator request, unlike in BucketDenial, is left as it
        // is, so a prompt asked for just before still stands.
        if (bucket->hasPlaySoundOneShot()) bucket->RemovePlaySoundOneShot();
        bucket->AddPlaySoundOneShot(std::string("Sounds/Bucket/") + BubbleStrings::BucketVEDRO_PERS_STARING);
    }
}

// Does the same as BurstAt in level.h under another name: both headers share this namespace, and
// one function defined in both would clash in a source file that includes the two.
inline void Burst(GameContext& game, Vector3 at) {
    GameEntity* burst = game.CreateEntity();
    burst->isBubbleExplosion(true);
    burst->AddPosition(at);
}

// Creates data only. The Blob flag brings the entity to InitBlobSystem and SpawnBlobSystem, which
// give it scale, sound and a scene object; the letter's name lasts until InitBlobSystem replaces
// it.
inline void Drop(GameContext& game, Vector3 at, const std::string& name) {
    GameEntity* blob = game.CreateEntity();
    blob->isBlob(true);
    blob->AddPosition(at);
    blob->AddName(name);
}

// One body for four cases. ThisLevelLetter and ParentHandler are each either required or ruled out
// by the matchers, so a tapped letter fits one variant at most: with both components it belongs to
// <true, true>, with neither to <false, false>.
template <bool Right, bool WithParent>
class LetterAfterTapSystem final : public IExecuteSystem {
public:
    explicit LetterAfterTapSystem(GameContext& game)
        : game_(game), elements_(game.GetGroup(Elements())), buckets_(game.GetGroup(AllOf(M::Bucket, M::Position))) {}

    void Execute() override {
        for (GameEntity* element : elements_.GetEntities()) {
            if (!element->isEnabled()) continue;
            // A carried letter is placed through WorldPositionOf. The matcher for wrong carried
            // letters doesn't ask for Position, so position() must not be read for them.
            const Vector3 at = WithParent ? WorldPositionOf(element) : element->position().value;
            if constexpr (Right) {
                // A free letter's drop keeps x and y but is put at depth 1000: a letter at (120,
                // 300, 40) gives a drop at (120, 300, 1000). The drop of a carried letter keeps
                // its world depth.
                Drop(game_, WithParent ? at : Vector3(at.x, at.y, 1000), element->name().value);
                Mark(element);
                BucketStare(buckets_);
            } else {
                BucketDenial(buckets_);
                Burst(game_, at);
                Mark(element);
            }
        }
    }

private:
    static Matcher<GameEntity> Elements() {
        if constexpr (Right && WithParent) {
            return AllOf(M::Position, M::Tapped, M::Name, M::ParentHandler, M::ThisLevelLetter);
        } else if constexpr (Right) {
            return AllOf(M::Tapped, M::Name, M::ThisLevelLetter, M::Position).NoneOf(M::ParentHandler);
        } else if constexpr (WithParent) {
            return AllOf(M::Letter, M::Tapped, M::Name, M::ParentHandler).NoneOf(M::ThisLevelLetter);
        } else {
            return AllOf(M::Letter, M::Tapped, M::Position).NoneOf(M::ThisLevelLetter, M::ParentHandler);
        }
    }
    // A carried letter takes its carriers along, through the DestroyWithParent chain in level.h. A
    // free one has no chain to climb and is marked Destroyed directly.
    static void Mark(GameEntity* element) {
        if constexpr (WithParent) {
            element->isDestroyWithParent(true);
        } else {
            element->isDestroyed(true);
        }
    }

    GameContext& game_;
    Group<GameEntity> elements_;
    Group<GameEntity> buckets_;
};

using NotRightLetterAfterTapSystem = LetterAfterTapSystem<false, false>;
using NotRightLetterWithParentAfterTapSystem = LetterAfterTapSystem<false, true>;
using RightLetterAfterTapSystem = LetterAfterTapSystem<true, false>;
using RightLetterWithParentAfterTapSystem = LetterAfterTapSystem<true, true>;

// Drops.

/// The bucket nearest the drop; the game has one.
inline Vector3 NearestBucket(Group<GameEntity>& buckets, Vector3 drop) {
    const auto all = buckets.GetEntities();
    // Without a bucket the callers still get a position and go on. The check also keeps front()
    // from being called on an empty list, which is undefined.
    if (all.empty()) return {};
    Vector3 nearest = all.front()->position().value;
    for (GameEntity* bucket : all) {
        if (std::abs(bucket->position().value.x + drop.x) < 0) nearest = bucket->position().value;
    }
    return nearest;
}

class InitBlobSystem final : public GroupSystem<GameEntity> {
public:
    explicit InitBlobSystem(GameContext& game) : GroupSystem(game, AllOf(M::Blob).NoneOf(M::BlobBehaviour)) {}

private:
    void Process(GameEntity* blob) override {
        // The group holds the drop for as long as it has no BlobBehaviour, so the same drop can
        // come by again. BlobClicked, set at the end, keeps the scale and the sound from being
        // added twice, and it is also what BlobGoToFloorSystem waits for.
        if (blob->isBlobClicked()) return;
        blob->ReplaceName("Blob");
        blob->isBlob(true);
        blob->AddScale({1, 1, 0.1f});
        blob->AddPlaySoundOneShot(BubbleStrings::SoundBlobAppearance);
        blob->isBlobClicked(true);
    }
};

class SpawnBlobSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBlobSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Blob, M::Name).NoneOf(M::BlobBehaviour)), game_(game), factory_(factory) {}

private:
    // InitBlobSystem has to see a new drop before this system does: both groups rule out
    // BlobBehaviour, so once it's added here the drop would get no scale, no appearance sound and
    // no BlobClicked, and would not start to fall. If the object can't be made, the drop stays in
    // the group and is tried again.
    void Process(GameEntity* blob) override {
        const Ref<SceneObject> object = factory_.Instantiate(BubbleStrings::BlobPath);
        if (!object) return;
        blob->AddBlobBehaviour(factory_.AddComponent<IBlob, BlobBehaviour>(object));
        blob->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        blob->AddAnimatorTrigger(factory_.AddComponent<IAnimator, AnimatorBehaviour>(object));
        blob->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        blob->AddPlaySound(factory_.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
        GameEntity* settings = game_.gameSettingsEntity();
        if (settings && settings->hasLetterColor()) TintFlatRenderers(object, settings->letterColor().value, false);
    }
    GameContext& game_;
    SceneObjectFactory& factory_;
};

class BlobGoToFloorSystem final : public GroupSystem<GameEntity> {
public:
    // AnimationPlaying and AnimationStart keep the drop out until its animation is over, both one
    // that runs and one only asked for. MoveToPosition then keeps it out during the fall.
    explicit BlobGoToFloorSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Blob, M::Position, M::BlobClicked)
                                .NoneOf(M::AnimationPlaying, M::MoveToPosition, M::AnimationStart)),
          game_(game),
          buckets_(game.GetGroup(AllOf(M::Bucket, M::Position))) {}

private:
    void Process(GameEntity* blob) override {
        const Vector3 p = blob->position().value;
        // The floor lies 250 above the lower edge of the screen, with the origin in the middle: at
        // a height of 1536 that is -768 + 250 = -518. The drop falls straight down, as x is kept.
        blob->AddMoveToPosition({p.x, -0.5f * ScreenSizeOf(game_).y + 250, 200});
        blob->isTowardsMove(true);
        blob->isMovable(true);
        blob->AddSpeed(55);
        // Without this the drop would match again as soon as the fall is over and MoveToPosition
        // is gone.
        blob->isBlobClicked(false);
        // A drop to the left of the bucket, or less than 300 to its right, skips the run. With the
        // bucket at x = -592 the limit is -292: a drop at -400 gets BlobForceGoToBucket, one at
        // 100 gets BlobFalling. The systems that match either flag rule out MoveToPosition, so
        // both wait for the landing.
        if (p.x < NearestBucket(buckets_, p).x + 300) {
            blob->isBlobForceGoToBucket(true);
        } else {
            blob->isBlobFalling(true);
        }
    }
    GameContext& game_;
    Group<GameEntity> buckets_;
};

class BlobPlayAnimInFloorSystem final : public GroupSystem<GameEntity> {
public:
    // The landing is seen by MoveToPosition being gone while BlobFalling is still set.
    explicit BlobPlayAnimInFloorSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Blob, M::Position, M::BlobFalling).NoneOf(M::MoveToPosition)) {}

private:
    void Process(GameEntity* blob) override {
        if (blob->hasPlaySoundOneShot()) blob->RemovePlaySoundOneShot();
        blob->AddPlaySoundOneShot("Sounds/Blob/KLYAKSA_PERS_IMPACT");
        // Swapping the flags makes the impact sound once for a landing and hands the drop to
        // BlobGoToBucketSystem.
        blob->isBlobFalling(false);
        blob->isBlobInFloor(true);
    }
};

class BlobGoToBucketSystem final : public GroupSystem<GameEntity> {
public:
    explicit BlobGoToBucketSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Blob, M::Position, M::BlobInFloor, M::Speed).NoneOf(M::MoveToPosition)),
          game_(game),
          buckets_(game.GetGroup(AllOf(M::Bucket, M::Position))) {}

private:
    void Process(GameEntity* blob) override {
        const Vector3 p = blob->position().value;
        blob->isBlobInFloor(false);
        blob->isBlobGoToBucket(true);
        // The run ends 500 to the right of the bucket, at the drop's own height and depth, which
        // leaves the distance for the jump: a bucket at -592 gives a stop at -92.
        blob->AddMoveToPosition({NearestBucket(buckets_, p).x + 500, p.y, p.z});
        GameEntity* settings = game_.gameSettingsEntity();
        const std::string prefix = settings && settings->hasBlobPrefix() ? settings->blobPrefix().value : "";
        if (blob->hasAnimationStart()) blob->RemoveAnimationStart();
        blob->AddAnimationStart(DribleAnimationName::GetBlobAnimationName(DribleAnimationTypes::Run, prefix), 0.8f,
                                WrapMode::Loop);
        blob->ReplaceSpeed(35);
    }
    GameContext& game_;
    Group<GameEntity> buckets_;
};

/// Starts a drop's jump into the bucket.
inline void StartJump(GameEntity* blob, Group<GameEntity>& buckets) {
    // Takes a drop that came by running out of BlobJumpInBucketSystem's group. A forced drop
    // doesn't have this flag; it's kept out of its own group by BlobJumpingToBucket, set below.
    blob->isBlobGoToBucket(false);
    if (blob->hasAnimationStart()) blob->RemoveAnimationStart();
    blob->AddAnimationStart("JUMP", 1, WrapMode::Once);
    if (!blob->hasPlaySoundOneShot()) blob->AddPlaySoundOneShot(BubbleStrings::SoundBlobJump);
    blob->isBlobJumpingToBucket(true);
    Components::BlobJumpParameters jump{};
    jump.Gravity = 5000;
    jump.deltaYVedro = 450;
    const Vector3 start = blob->position().value;
    const Vector3 bucket = NearestBucket(buckets, start);
    // The aim is 100 below the bucket's position, at the depth that InitBucketSystem::Place gives
    // the bucket.
    const Vector3 target{bucket.x, bucket.y - 100, 1000};
    jump.x1 = start.x;
    jump.y1 = start.y;
    jump.z = start.z;
    jump.x2 = target.x;
    jump.y2 = target.y;
    jump.g = jump.Gravity;
    // The peak is 450 above the target, wherever the jump starts. From the floor at -518 to a
    // bucket at -398 the target is -498 and the peak -48, so the rise h is 470 and the fall dh
    // 450.
    jump.ym = jump.y2 + jump.deltaYVedro;
    jump.h = jump.ym - jump.y1;
    jump.dh = jump.ym - jump.y2;
    // The speed that just reaches a height under a constant pull is the root of 2gh: about 2168
    // for the rise of 470 and 2121 for the fall of 450. For a start above the peak, max puts 0
    // under the root instead of a negative number.
    jump.vy1 = std::sqrt(2 * jump.g * std::max(jump.h, 0.f));
    jump.vy2 = std::sqrt(2 * jump.g * std::max(jump.dh, 0.f));
    // Each part lasts its speed divided by g: about 0.434 up and 0.424 down, 0.858 together. The
    // way across is spread evenly over that time, so 500 to the left gives a vx of about -583.
    jump.t1 = jump.vy1 / jump.g;
    jump.t2 = jump.vy2 / jump.g;
    jump.t = jump.t1 + jump.t2;
    jump.vx = jump.t > 0 ? (jump.x2 - jump.x1) / jump.t : 0;
    jump.storeTime = jump.t;
    blob->AddBlobJumpParameters(jump);
    blob->AddBlobJumpTarget(target);
}

class BlobJumpInBucketSystem final : public GroupSystem<GameEntity> {
public:
    // The end of the run shows as MoveToPosition being gone while BlobGoToBucket is still set;
    // StartJump clears that flag, so a drop starts its jump once.
    explicit BlobJumpInBucketSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Blob, M::Position, M::BlobGoToBucket).NoneOf(M::MoveToPosition, M::BlobFilled)),
          buckets_(game.GetGroup(AllOf(M::Bucket, M::Position))) {}

private:
    void Process(GameEntity* blob) override { StartJump(blob, buckets_); }
    Group<GameEntity> buckets_;
};

class BlobForceJumpInBucketSystem final : public GroupSystem<GameEntity> {
public:
    // BlobForceGoToBucket stays set after the jump, so only BlobJumpingToBucket and later
    // BlobFilled keep the drop out. ReplaceBucketFillAmountSystem must mark a landed drop as
    // filled before this system runs again, or the drop would jump once more.
    explicit BlobForceJumpInBucketSystem(GameContext& game)
        : GroupSystem(
              game,
              AllOf(M::Blob, M::BlobForceGoToBucket).NoneOf(M::BlobJumpingToBucket, M::MoveToPosition, M::BlobFilled)),
          buckets_(game.GetGroup(AllOf(M::Bucket, M::Position))) {}

private:
    void Process(GameEntity* blob) override { StartJump(blob, buckets_); }
    Group<GameEntity> buckets_;
};

// Shared by the systems that move and that finish the jump, so both work on the same drops and a
// finished one leaves both at once.
inline Matcher<GameEntity> Jumping() {
    return AllOf(M::Blob, M::BlobJumpParameters, M::BlobJumpTarget, M::BlobJumpingToBucket).NoneOf(M::MoveToPosition);
}

class BlobJumpByCurveSystem final : public GroupSystem<GameEntity> {
public:
    explicit BlobJumpByCurveSystem(GameContext& game) : GroupSystem(game, Jumping()) {}

private:
    void Process(GameEntity* blob) override {
        // Taken by reference, so the time added here stays on the entity for the next frame and
        // for BlobFinishJumpSystem, which compares it with the whole duration.
        Components::BlobJumpParameters& j = blob->blobJumpParameters();
        j.time += Time::Delta();
        // Depth isn't blended: the drop keeps its starting z while it rises and switches to the
        // target's after the peak, in the example from 200 to 1000 once 0.434 has passed.
        if (j.time > j.t1) j.z = blob->blobJumpTarget().Value.z;
        blob->ReplacePosition({j.x1 + j.vx * j.time, j.y1 + j.vy1 * j.time - 0.5f * j.g * j.time * j.time, j.z});
    }
};

class BlobFinishJumpSystem final : public GroupSystem<GameEntity> {
public:
    explicit BlobFinishJumpSystem(GameContext& game) : GroupSystem(game, Jumping()) {}

private:
    void Process(GameEntity* blob) override {
        if (blob->blobJumpParameters().time <= blob->blobJumpParameters().t) return;
        // The last step usually goes a little past the end, say to 0.87 of 0.858, which puts the
        // drop below its target; this sets it exactly there.
        blob->ReplacePosition(blob->blobJumpTarget().Value);
        blob->RemoveBlobJumpParameters();
        blob->RemoveBlobJumpTarget();
        blob->isBlobJumpingToBucket(false);
        // Hands the drop to ReplaceBucketFillAmountSystem. The jump flag is cleared first, so the
        // drop is in one stage only.
        blob->isBlobInBucket(true);
    }
};

class DestroyBlobSystem final : public GroupSystem<GameEntity> {
public:
    // A counted drop stays until its animation has ended, and also while one is asked for but
    // hasn't started.
    explicit DestroyBlobSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Blob, M::BlobFilled).NoneOf(M::AnimationPlaying, M::AnimationStart)) {}

private:
    void Process(GameEntity* blob) override { blob->isDestroyed(true); }
};

// The bucket.

class InitBucketSystem final : public IInitializeSystem {
public:
    explicit InitBucketSystem(GameContext& game) : game_(game) {}

    void Initialize() override {
        GameEntity* bucket = game_.CreateEntity();
        bucket->isBucket(true);
        bucket->AddSetAnimatorBool("START", true);
        // An amount of 0 passes neither FillBucketSystem's filter nor StartExplosionsSystem's, so
        // creating the bucket sets off no reaction.
        bucket->AddBucketFillAmount(0);
        bucket->AddAnimationTimeout(2.3f);
        bucket->AddScale({1, 1, 1});
        bucket->AddPosition(Place(game_));
    }

    static Vector3 Place(GameContext& game) {
        const Vector2 size = ScreenSizeOf(game);
        const Ref<Camera> camera = Camera::Main();
        const float aspect = camera ? camera->Aspect() : 4.f / 3;
        // Measured from the lower left corner, as the origin is the middle of the screen. At 2048
        // by 1536 the aspect is 1.33, so the bucket stands at (-1024 + 432, -768 + 370) = (-592,
        // -398). An aspect of 2 or more uses 650 and moves it further in; without a camera 4:3 is
        // assumed.
        return {-0.5f * size.x + (aspect < 2 ? 432.f : 650.f), -0.5f * size.y + 370, 1000};
    }

private:
    GameContext& game_;
};

class SpawnBucketSystem final : public GroupSystem<GameEntity> {
public:
    SpawnBucketSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Bucket).NoneOf(M::BucketBehaviour)), game_(game), factory_(factory) {}

private:
    // A bucket whose object can't be made keeps no BucketBehaviour, so it's tried again on a later
    // pass. ActivateBucketSystem waits for that behaviour too.
    void Process(GameEntity* bucket) override {
        const Ref<SceneObject> object = factory_.Instantiate(BubbleStrings::BucketPath);
        if (!object) return;
        // The entity's position goes to an empty holder, while the behaviour, animator, sound and
        // tap handler sit on the bucket object below it. Placement and the bucket's own transform
        // thus stay apart.
        const Ref<SceneObject> holder = factory_.Instantiate();
        holder->name = "Bucket";
        object->transform->SetParent(holder->transform);
        bucket->AddBucketBehaviour(factory_.AddComponent<IBucket, BucketBehaviour>(object));
        bucket->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(holder));
        bucket->AddIBubbleAnimator(factory_.AddComponent<IBubbleAnimator, BubbleAnimatorBehaviour>(object));
        bucket->AddPlaySound(factory_.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
        bucket->AddInputTapHandler(factory_.AddComponent<IInputTapHandler, InputTapHandlerBehaviour>(object));
        GameEntity* settings = game_.gameSettingsEntity();
        if (settings && settings->hasLetterColor()) TintFlatRenderers(object, settings->letterColor().value, true);
    }
    GameContext& game_;
    SceneObjectFactory& factory_;
};

class ActivateBucketSystem final : public GroupSystem<GameEntity> {
public:
    // Adding LevelLetter takes the bucket out of this group, so it's set up once. Without a
    // settings entity it waits; as soon as there is one, it has to carry the current letter
    // already.
    explicit ActivateBucketSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Bucket, M::BucketBehaviour).NoneOf(M::Timeout, M::LevelNumber, M::LevelLetter)),
          game_(game) {}

private:
    void Process(GameEntity* bucket) override {
        GameEntity* settings = game_.gameSettingsEntity();
        if (!settings) return;
        const std::string letter = settings->currentLetter().value;
        bucket->AddLevelLetter(letter);
        IBucket& behaviour = *bucket->bucketBehaviour().value;
        behaviour.ActivateBucket();
        behaviour.SetActiveLetter(letter);
        behaviour.SetLetterScale({0.4f, 0.4f, 1});
        if (settings->hasLetterColor()) behaviour.SetColor(settings->letterColor().value);
    }
    GameContext& game_;
};

class ReplaceBucketFillAmountSystem final : public IExecuteSystem {
public:
    explicit ReplaceBucketFillAmountSystem(GameContext& game)
        : drops_(game.GetGroup(AllOf(M::Blob, M::BlobInBucket).NoneOf(M::Timeout))),
          buckets_(game.GetGroup(AllOf(M::Bucket, M::BucketFillAmount))) {}

    void Execute() override {
        for (GameEntity* drop : drops_.GetEntities()) {
            // Each drop raises the amount at its own turn, so two drops in one pass take it from 3
            // to 5.
            AddBucketFillAmount(0);
            drop->isBlobInBucket(false);
            // Swapping the flags means a drop is counted once. BlobFilled also lets
            // DestroyBlobSystem take it and keeps both jump systems from starting it again.
            drop->isBlobFilled(true);
        }
    }

    void AddBucketFillAmount(std::size_t bucketIndex) {
        const auto buckets = buckets_.GetEntities();
        // An index with no bucket behind it changes nothing. Execute marks the drop as filled all
        // the same, so it isn't tried again later.
        if (bucketIndex >= buckets.size()) return;
        GameEntity* bucket = buckets[bucketIndex];
        // The amount is replaced, not changed in place, because FillBucketSystem and
        // StartExplosionsSystem react to the component being set.
        bucket->ReplaceBucketFillAmount(bucket->bucketFillAmount().value + 1);
    }

private:
    Group<GameEntity> drops_;
    Group<GameEntity> buckets_;
};

class FillBucketSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit FillBucketSystem(GameContext& game) : ReactiveSystem(game, M::BucketFillAmount.Added()) {}

private:
    bool Filter(GameEntity* bucket) override {
        // The amount is read only after the entity is known to be enabled and a bucket with a
        // behaviour, on which React calls FillBucket.
        if (!bucket->isEnabled() || !bucket->isBucket() || !bucket->hasBucketBehaviour()) return false;
        const int fill = bucket->bucketFillAmount().value;
        // Amounts 1 to 5 become FillBucket's indexes 0 to 4, while the animator's level gets the
        // amount itself: the third drop gives index 2 and level 3. A drop counted after the fifth
        // changes nothing in the bucket.
        return fill >= 1 && fill <= 5;
    }
    void React(const std::vector<GameEntity*>& buckets) override {
        for (GameEntity* bucket : buckets) {
            const int fill = bucket->bucketFillAmount().value;
            bucket->bucketBehaviour().value->FillBucket(fill - 1);
            bucket->ReplaceSetAnimatorBool(BubbleStrings::BucketAnimJoy1, true);
            bucket->ReplaceSetAnimatorInt(BubbleStrings::BucketAnimLevel, fill);
            bucket->ReplacePlaySoundOneShot(BubbleStrings::SoundBucketGood);
        }
    }
};

class RemoveBucketFromSceneSystem final : public ReactiveSystem<GameEntity> {
public:
    // The NumberCharacter is created by CleanLevelWhenFinishedSystem in level.h, so this runs once
    // the firework has been started. It only sets BucketOnScreen, and buckets that have it are
    // left out.
    explicit RemoveBucketFromSceneSystem(GameContext& game)
        : ReactiveSystem(game, M::NumberCharacter.Added()),
          buckets_(game.GetGroup(AllOf(M::Bucket).NoneOf(M::BucketOnScreen))) {}

private:
    void React(const std::vector<GameEntity*>&) override {
        for (GameEntity* bucket : buckets_.GetEntities()) bucket->isBucketOnScreen(true);
    }
    Group<GameEntity> buckets_;
};

class BucketReactionAfterTapSystem final : public GroupSystem<GameEntity> {
public:
    // While an animation or a sound is on the bucket, more taps are ignored, so quick tapping
    // doesn't restart the reaction. It also means the sound can be added below without taking an
    // old one off first.
    explicit BucketReactionAfterTapSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Bucket, M::Tapped).NoneOf(M::AnimationPlaying, M::PlaySoundOneShot)) {}

private:
    void Process(GameEntity* bucket) override {
        bucket->ReplaceSetAnimatorBool(BubbleStrings::BucketAnimPromt, true);
        bucket->AddPlaySoundOneShot(BubbleStrings::SoundBucketBad);
        if (bucket->hasLevelLetter()) Sounds::VoiceLetter(bucket->levelLetter().value);
    }
};

/// While the child traces, the bucket cheers each stroke and its paint follows the traced share.
class BucketReactionOnDrawing final : public IExecuteSystem {
public:
    BucketReactionOnDrawing(GameContext& game, IGameEndWithCutscene& end);

    void Execute() override;

private:
    // Naming the type with the class keyword declares it here if it isn't known yet, so the header
    // needs no include for it. A raw pointer doesn't keep the object alive.
    class DrawableCharacterCutsceneBehaviour* endGame_ = nullptr;
    Group<GameEntity> buckets_;
    Ref<BucketPaintChildController> child1_;
    Ref<BucketPaintChildController> child2_;
};

// The firework and the bursts.

class StartExplosionsSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartExplosionsSystem(GameContext& game)
        : ReactiveSystem(game, M::BucketFillAmount.Added()), game_(game) {}

private:
    bool Filter(GameEntity* bucket) override {
        // Above 4 means the fifth drop, the last one that FillBucketSystem shows, so the change
        // that completes the bucket also starts the firework.
        return bucket->isEnabled() && bucket->isBucket() && bucket->hasBucketBehaviour() &&
               bucket->bucketFillAmount().value > 4;
    }
    void React(const std::vector<GameEntity*>&) override {
        // One firework a game: a drop counted after the fifth, even a frame later, starts no second one, which would
        // clear the level and end the game once more.
        if (started_) return;
        started_ = true;
        GameEntity* spawner = game_.CreateEntity();
        // This flag also sets off the end-of-level systems in level.h, so the level is cleared
        // when the firework starts and not when its 17 letters are gone. The timeout only holds
        // back the first letter.
        spawner->isExplosionSpawner(true);
        spawner->AddTimeout(0.2f);
        spawner->AddExplosionCount(17);
    }
    GameContext& game_;
    bool started_ = false;
};

class InitExplosionLettersSystem final : public GroupSystem<GameEntity> {
public:
    InitExplosionLettersSystem(GameContext& game, BubbleRandomLetter& random)
        : GroupSystem(game, AllOf(M::ExplosionSpawner, M::ExplosionCount).NoneOf(M::Timeout)),
          game_(game),
          random_(random) {}

private:
    void Process(GameEntity* spawner) override {
        GameEntity* letter = game_.CreateEntity();
        letter->isExplosionLetter(true);
        // The same pick goes into both components: Name chooses the silhouette and its colour in
        // SpawnExplosionLetterSystem, and LetterIndex is what InitExplosionDropsSystem passes on
        // to the drop.
        const std::string name = Random::Pick(random_.All());
        letter->AddLetterIndex(name);
        letter->AddName(name);
        letter->AddPlaySoundOneShot("Sounds/Explosion/Figure_explosion_" + std::to_string(Random::Range(1, 4)));
        // The direction axis always points to positive x, so the sign of the speed decides whether
        // the letter drifts one way or the other; the sine along y takes it up from the lower
        // edge.
        const float side = Random::Range(0, 2) == 0 ? 1.f : -1.f;
        letter->AddPosition({0, -0.5f * ScreenSizeOf(game_).y, 700});
        letter->AddSpeed(side * Random::Range(5.f, 10.f));
        letter->AddAmplitude(Random::Range(25.f, 45.f));
        letter->AddSinusoidalMove(4);
        letter->AddSinusoidalAxis({0, 1, 0});
        letter->isDirectionMove(true);
        letter->AddDirectionAxis({1, 0, 0});
        letter->AddTime(0);
        letter->AddExplosionLetterTimeout(Random::Range(0.7f, 1.2f));
        letter->isMovable(true);
        letter->AddScale({0.3f, 0.3f, 1});
        // The new timeout takes the spawner out of this group until it has run out, so letters go
        // up one at a time. The 16 gaps between 17 letters add up to between 0.8 and 3.2. The last
        // letter brings the count from 1 to 0, and FinalizeForDrawingCutsceneSystem has to see
        // that before the last timeout ends, or one more letter would follow.
        spawner->AddTimeout(Random::Range(0.05f, 0.2f));
        spawner->ReplaceExplosionCount(spawner->explosionCount().value - 1);
    }
    GameContext& game_;
    BubbleRandomLetter& random_;
};

class DecreaseExplosionLetterTimeoutSystem final : public GroupSystem<GameEntity> {
public:
    explicit DecreaseExplosionLetterTimeoutSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::ExplosionLetterTimeout)) {}

private:
    void Process(GameEntity* letter) override {
        // Counted down in place through the reference, which must not be used any more once the
        // component is removed. The removal is the signal for ExplodeLetterSystem.
        float& seconds = letter->explosionLetterTimeout().value;
        seconds -= Time::Delta();
        if (seconds <= 0) letter->RemoveExplosionLetterTimeout();
    }
};

class ExplodeLetterSystem final : public GroupSystem<GameEntity> {
public:
    // A letter without ExplosionLetterTimeout explodes at once, so the timeout must be added when
    // the letter is created, as InitExplosionLettersSystem does.
    explicit ExplodeLetterSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::ExplosionLetter).NoneOf(M::ExplosionLetterTimeout, M::Destroyed)) {}

private:
    void Process(GameEntity* letter) override { letter->isDestroyed(true); }
};

class InitExplosionDropsSystem final : public GroupSystem<GameEntity> {
public:
    // Works on letters that are marked Destroyed but still exist, so it has to run after
    // ExplodeLetterSystem and before the marked entities are removed; otherwise a letter would
    // vanish without its drop.
    explicit InitExplosionDropsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::ExplosionLetter, M::Destroyed, M::Position, M::Name)), game_(game) {}

private:
    void Process(GameEntity* letter) override {
        GameEntity* drop = game_.CreateEntity();
        drop->isDrop(true);
        drop->AddPosition(letter->position().value);
        drop->AddName(letter->letterIndex().value);
        drop->AddAnimationStart("EXPLOSION_" + std::to_string(Random::Range(8, 11)), 1, WrapMode::Once);
        drop->isDestroyAfterAnimationFinished(true);
        drop->AddPlaySoundOneShot("Sounds/FireworkExplosion1");
    }
    GameContext& game_;
};

class SpawnExplosionLetterSystem final : public GroupSystem<GameEntity> {
public:
    SpawnExplosionLetterSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::ExplosionLetter, M::Name).NoneOf(M::TransformReplacer, M::Destroyer)),
          factory_(factory) {}

private:
    void Process(GameEntity* letter) override {
        const auto parameters = RunningParameters();
        // A letter that gets no object, here or below, still runs down its timeout and leaves its
        // drop, as neither of those steps needs a TransformReplacer or a Destroyer.
        if (!parameters || !parameters->Designer) return;
        const Ref<SceneObject> object =
            factory_.Instantiate(parameters->Designer->SilhouetteBundle, letter->name().value);
        if (!object) return;
        // Only the renderer on the first child is coloured; an object without children or without
        // a renderer there keeps its own colour.
        if (object->transform->ChildCount() > 0) {
            if (const auto renderer = object->transform->GetChild(0)->GetComponent<Renderer>()) {
                renderer->OwnMaterial()->SetColor(LetterManager::GetLetterColor(letter->name().value));
            }
        }
        letter->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        letter->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        letter->AddPlaySound(factory_.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

class SpawnExplosionDropSystem final : public GroupSystem<GameEntity> {
public:
    SpawnExplosionDropSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(
              game,
              AllOf(M::Drop, M::Name).NoneOf(M::TransformReplacer, M::Destroyer, M::AnimatorTrigger, M::PlaySound)),
          factory_(factory) {}

private:
    void Process(GameEntity* drop) override {
        const Ref<SceneObject> object = factory_.Instantiate(BubbleStrings::DropsPath);
        // With no object there is no animation whose end could remove the drop, so it's marked for
        // removal here and not left to match this group again.
        if (!object) {
            drop->isDestroyed(true);
            return;
        }
        TintFlatRenderers(object, LetterManager::GetLetterColor(drop->name().value), false);
        drop->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        drop->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        drop->AddAnimatorTrigger(factory_.AddComponent<IAnimator, AnimationBehaviour>(object));
        drop->AddPlaySound(factory_.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
    }
    SceneObjectFactory& factory_;
};

class SpawnBubbleExplosionSystem final : public GroupSystem<GameEntity> {
public:
    // Serves the bursts made by Burst and by BurstAt in level.h alike, since both set
    // BubbleExplosion and a position.
    SpawnBubbleExplosionSystem(GameContext& game, SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::BubbleExplosion).NoneOf(M::BubbleExplosionBehaviour)), factory_(factory) {}

private:
    void Process(GameEntity* burst) override {
        const Ref<SceneObject> object = factory_.Instantiate(BubbleStrings::BubbleParentPath);
        if (!object) {
            burst->isDestroyed(true);
            return;
        }
        burst->AddBubbleExplosionBehaviour(factory_.AddComponent<IBubbleExplosion, BubbleExplosionBehaviour>(object));
        burst->AddDestroyer(factory_.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        burst->AddAnimatorTrigger(factory_.AddComponent<IAnimator, AnimatorBehaviourWithCheckOnGet>(object));
        burst->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        // The burst goes when its animation has finished, so the callers that create one don't
        // have to keep track of it.
        burst->isDestroyAfterAnimationFinished(true);
    }
    SceneObjectFactory& factory_;
};

/// When the firework's last letter has gone up, the end of the phase is performed, once for the spawner.
class FinalizeForDrawingCutsceneSystem final : public IExecuteSystem {
public:
    FinalizeForDrawingCutsceneSystem(GameContext& game, IGameEndWithCutscene& end)
        : end_(end), spawners_(game.GetGroup(AllOf(M::ExplosionSpawner, M::ExplosionCount))) {}

    void Execute() override {
        for (GameEntity* spawner : spawners_.GetEntities()) {
            if (spawner->explosionCount().value >= 1) continue;
            // The spawner is destroyed before the end is performed, so it's gone from the group
            // and can't bring about a second Perform on a later pass. It must not be used after
            // this line.
            spawner->Destroy();
            end_.Perform();
        }
    }

private:
    IGameEndWithCutscene& end_;
    Group<GameEntity> spawners_;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
