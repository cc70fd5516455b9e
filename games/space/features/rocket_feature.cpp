/*
 * Sets up the rocket and camera entities, builds the rocket's scene object and switches its clips
 * as the game asks for reactions. The systems meet only through components: a flag on an entity is
 * a request, and the system that serves it takes the flag down so that it runs once.
 * InitializeRocket raises the first flag, CreateRocketObject answers it and adds the measurements,
 * transform and clip player to the rocket, and the later systems play clips through that player. A
 * reaction clip is followed by a delayed return to the idle clip.
 */
#include "games/space/features/rocket_feature.h"

#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "games/space/behaviours/rocket.h"
#include "games/space/components.h"
#include "games/space/features/wait_tween.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;

constexpr Vector3 kRocketBelowScreen{0, -1500, -300};

Ref<ClipPlayer> ClipsOf(const SpaceGameEntity* rocket) { return rocket->animationRocket().value; }

/// Back to the idle clip once the reaction has had the default clip's length.
TweenHandle BackToIdle(const Ref<ClipPlayer>& clips) {
    // The wait is the length of the default clip, not of the reaction just started. A player with
    // no default clip gives 0 seconds.
    const float seconds = clips->clip ? clips->clip->Length() : 0;
    return Tweens::DelayedCall(seconds, [clips] {
        // The player is tested when the call fires, because its object may have gone during the
        // wait.
        if (clips) clips->Play("ROKET_fon");
    });
}

// Makes only the entity. The scene object is left to CreateRocketObject, which needs the letters'
// widths to size it.
class InitializeRocket final : public IInitializeSystem {
public:
    explicit InitializeRocket(SpaceGameContext& context) : context_(context) {}

    void Initialize() override {
        SpaceGameEntity* rocket = context_.CreateEntity();
        rocket->isRocket(true);
        rocket->isNeedCreateRocket(true);
    }

private:
    SpaceGameContext& context_;
};

/// Below the screen, as long as the word's letters side by side.
class CreateRocketObject final : public IExecuteSystem {
public:
    CreateRocketObject(SpaceGameContext& context, Ref<SceneObject> rocket)
        : template_(std::move(rocket)),
          rockets_(context.GetGroup(M::NeedCreateRocket)),
          letters_(context.GetGroup(M::CorrectLetter)) {}

    void Execute() override {
        for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
            const Ref<SceneObject> object = Instantiate(template_);
            float sizeAllLetters = 0;
            for (const SpaceGameEntity* letter : letters_.GetEntities()) {
                // A letter without a size adds no width here but still counts in letters_.Count()
                // below: widths of 200 and 150 plus one unsized letter give 350 for three letters.
                if (letter->hasLetterSize()) sizeAllLetters += letter->letterSize().value.x;
            }
            const Ref<Space::Rocket> container = object->GetComponent<Space::Rocket>();
            // Must come before the two reads below, since the resize is what sets the spawn
            // distance and the start position.
            container->ResizeContainer(letters_.Count(), sizeAllLetters);
            const float spawnDistance = container->SpawnDistance();
            const Vector3 spawnPosition = container->StartSpawnPosition();
            object->transform->SetPosition(kRocketBelowScreen);

            // SetPositionSilhouette and CreateSilhouetteObjects read the container, spawn position
            // and spawn distance added here.
            rocket->AddContainer(container);
            rocket->AddSpawnPosition(spawnPosition);
            rocket->AddSpawnDistance(spawnDistance);
            rocket->AddTransformObject(object->transform);
            rocket->AddPosition(object->transform->Position());
            rocket->AddAnimationRocket(container->AnimationContainer());
            // Takes the rocket out of this system's group. Left up, the flag would bring a second
            // object in the next frame.
            rocket->isNeedCreateRocket(false);
        }
    }

private:
    Ref<SceneObject> template_;
    Group<SpaceGameEntity> rockets_;
    Group<SpaceGameEntity> letters_;
};

struct NeedPlayAnimRocket final : GroupSystem<SpaceGameEntity> {
    explicit NeedPlayAnimRocket(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedPlayAnimRocket, M::Rocket)) {}

    void Process(SpaceGameEntity* rocket) override {
        const Ref<ClipPlayer> clips = ClipsOf(rocket);
        clips->Play("ROKET_fon");
        // Looping is set on the state of the default clip, found by its name. Without a default
        // clip, or a state of that name, the wrap modes stay as they are.
        if (clips->clip) {
            if (const Ref<ClipState> idle = clips->State(clips->clip->name)) idle->wrapMode = WrapMode::Loop;
        }
        rocket->isNeedPlayAnimRocket(false);
    }
};

// The request sits on the letter, so every rocket with a clip player reacts to it. The letter's
// flag goes down even if no such rocket is found.
class ReactionToCorrectLetter final : public IExecuteSystem {
public:
    explicit ReactionToCorrectLetter(SpaceGameContext& context)
        : context_(context),
          letters_(context.GetGroup(M::NeedReactionToCorrectLetter)),
          rockets_(context.GetGroup(AllOf(M::Rocket, M::AnimationRocket))) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
                ClipsOf(rocket)->Play("ROKET_good");
                HoldTween(context_, BackToIdle(ClipsOf(rocket)));
            }
            letter->isNeedReactionToCorrectLetter(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> rockets_;
};

// Here the request sits on the rocket itself, so several wrong letters before this runs still give
// a single reaction.
class ReactionToWrongLetter final : public IExecuteSystem {
public:
    explicit ReactionToWrongLetter(SpaceGameContext& context)
        : context_(context), rockets_(context.GetGroup(AllOf(M::Rocket, M::NeedReactionToWrongLetter))) {}

    void Execute() override {
        for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
            ClipsOf(rocket)->Play("ROKET_bad");
            HoldTween(context_, BackToIdle(ClipsOf(rocket)));
            rocket->isNeedReactionToWrongLetter(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> rockets_;
};

// A main camera must exist when this runs, as its transform is read at once.
class InitializeCameraEntity final : public IInitializeSystem {
public:
    explicit InitializeCameraEntity(SpaceGameContext& context) : context_(context) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        SpaceGameEntity* entity = context_.CreateEntity();
        entity->AddMainCamera(camera);
        entity->AddTransformObject(camera->transform);
    }

private:
    SpaceGameContext& context_;
};

}  // namespace

// The object is made ahead of the clip systems because ClipsOf reads the AnimationRocket component
// that CreateRocketObject adds.
FeatureRocket::FeatureRocket(SpaceGameContext& context, Ref<SceneObject> rocket) {
    Add<InitializeRocket>(context);
    Add<CreateRocketObject>(context, std::move(rocket));
    Add<NeedPlayAnimRocket>(context);
    Add<ReactionToCorrectLetter>(context);
    Add<ReactionToWrongLetter>(context);
}

FeatureCamera::FeatureCamera(SpaceGameContext& context) { Add<InitializeCameraEntity>(context); }

}  // namespace Zelk::Quorvane::Games::Space
