// The letters' own life: faces that blink and wink, little dances of clean letters, the legs and shiver layers that
// blend to what is asked, and the caps, mittens and glasses that fly onto them in the final.

#include <string>
#include <vector>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/eraser.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/time.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "games/eraser/systems.h"
#include "toolkit/engine/games/utils.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;

// State on layer 0 that both the dances and the faces compare against before they start, so a
// letter busy with something else is left alone.
constexpr const char* kIdle = "IDLE_0";
constexpr int kHandsLayer = 3;
constexpr int kLegsLayer = 8;
// Seconds for a legs blend, down at the start of a dance and up again at its end.
constexpr float kBlendSeconds = 0.5f;
constexpr float kNextRandomAnimation = 3;
// A letter still counts as dancing for this long after its dance is switched off, which keeps two
// dances from running into each other.
constexpr float kCoolDown = 2;
constexpr float kFaceRetry = 0.5f;
constexpr float kFaceAgain = 5;
constexpr float kFlightSeconds = 0.3f;
constexpr float kClothesWait = 1.2f;

// True from the moment the countdown to the final is put on the settings entity, and on through
// the final itself. Without a settings entity it answers false, so the letters stay lively.
bool Waiting(EraserGameContext& game) {
    const EraserGameEntity* settings = game.settingsEntity();
    return settings && (settings->hasBeforeAllLettersBecomeCleanedDelay() || settings->isAllLettersCleaned());
}

// `transitionMatters` makes the test stricter: a letter that is still blending on layer 0 is then
// not idle. Faces ask for this, dances do not. A missing animator is never idle, so callers may
// use the animator after a true answer.
bool IsIdle(const Ref<Animator>& animator, const std::string& idle, bool transitionMatters) {
    if (!animator) return false;
    if (transitionMatters && animator->IsInTransition(0)) return false;
    return animator->IsInState(idle, 0);
}

// Turns a countdown on a letter into a request to dance. `EraserSetRandomAnimationSystem` answers
// the request and sets the countdown again, so the two keep each other going until the final
// nears.
class EraserRandomAnimationDelayWaitSystem final : public IExecuteSystem {
public:
    explicit EraserRandomAnimationDelayWaitSystem(EraserGameContext& game)
        : game_(game), delays_(game.GetGroup(M::EraserRandomAnimationDelay)) {}

    void Execute() override {
        for (EraserGameEntity* letter : delays_.GetEntities()) {
            // A reference into the component, so the subtraction below changes the stored value
            // directly. Once the component is removed it must not be read again.
            float& left = letter->eraserRandomAnimationDelay().value;
            if (left <= 0) {
                letter->RemoveEraserRandomAnimationDelay();
                // The settings entity is used without a check and has to exist by the time a
                // countdown runs out. Once all letters are clean the countdown is still removed,
                // but no new dance is asked for.
                if (!game_.settingsEntity()->isAllLettersCleaned()) letter->isEraserNeedPlayRandomAnimation(true);
            } else {
                left -= Time::Delta();
            }
        }
    }

private:
    EraserGameContext& game_;
    Group<EraserGameEntity> delays_;
};

// Starts a dance on each letter that asks and is free, then books the next try. A dance runs
// through two delayed calls: the first switches it off, the second ends the cool-down.
class EraserSetRandomAnimationSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserSetRandomAnimationSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::EraserNeedPlayRandomAnimation.Added()), game_(game) {}

    void React(const std::vector<EraserGameEntity*>& letters) override {
        // Leaving here keeps the request flag up and books no new countdown, so the cycle is not
        // renewed once the final is near.
        if (Waiting(game_)) return;
        for (EraserGameEntity* letter : letters) {
            // Lowered before anything else, because the system reacts to the flag being added and
            // a later request has to be a change again.
            letter->isEraserNeedPlayRandomAnimation(false);
            if (!letter->isEraserPlayingRandomAnimation() &&
                IsIdle(letter->animator().value, defaultAnimationName, false)) {
                SetRandomAnimation(letter);
            }
            // Booked even when the letter could not dance. SNOW_ANGEL keeps a letter busy for 2 +
            // 2 = 4 seconds, so the try after about 3 seconds finds it busy and only books another
            // 3.
            letter->ReplaceEraserRandomAnimationDelay(kNextRandomAnimation);
        }
    }

private:
    // One dance: the animator's bool to raise, the seconds to hold it, whether the legs layer
    // fades out meanwhile, and whether the hands layer is raised.
    struct Pick {
        const char* parameter;
        float hold;
        bool legs;
        bool hands;
    };

    void SetRandomAnimation(EraserGameEntity* letter) {
        static constexpr Pick kPicks[] = {
            {"GIGGLES", 1, true, true}, {"SNOW_ANGEL", 2, true, false}, {"RIGHT", 1, false, false}};
        // The roll counts from 1 and the array from 0: a 2 gives index 1, SNOW_ANGEL, held for 2
        // seconds with the legs faded and the hands left as they are.
        const Pick& pick = kPicks[RandomInt(1, 3) - 1];
        const Ref<Animator> animator = letter->animator().value;
        letter->isEraserPlayingRandomAnimation(true);
        // The name is kept on the letter so that `ResetRandomAnimation` lowers the same bool that
        // is raised here.
        letter->ReplaceEraserRandomAnimation(pick.parameter);
        animator->SetBool(pick.parameter, true);
        // Letters of the base word keep the hands weight they have, even in a dance that would
        // raise it.
        if (pick.hands && !letter->isLetterFromEraserBaseWord()) {
            SetHandsLayerWeight(animator, 0.7f);
        }
        if (pick.legs) letter->ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 0.f, kBlendSeconds);
        // The delayed call outlives this method, so it holds the letter by `Ref` and checks it
        // again when it fires. The context is held by plain pointer and must outlive the pending
        // calls.
        const Ref<EraserGameEntity> held = letter;
        EraserGameContext* game = &game_;
        Tweens::DelayedCall(pick.hold, [held, game] { ResetRandomAnimation(held, *game); }, true);
    }

    static float GetHandsLayerWeight(const Ref<Animator>& animator) {
        return animator ? animator->LayerWeight(kHandsLayer) : 0.f;
    }

    // Blends from the current weight to `to` over one second. Both callbacks test the animator on
    // each use, since it may be gone before the second is over.
    static void SetHandsLayerWeight(const Ref<Animator>& animator, float to) {
        const Ref<Animator> target = animator;
        Tweens::To([target] { return GetHandsLayerWeight(target); },
                   [target](float weight) {
                       if (target) target->SetLayerWeight(kHandsLayer, weight);
                   },
                   to, 1)
            .SetTarget(animator.Get());
    }

    // Ends the dance in two stages: the bool, hands and legs go back at once, while the playing
    // flag stays up until the cool-down has passed. A letter disabled in the meantime is left
    // untouched.
    static void ResetRandomAnimation(const Ref<EraserGameEntity>& letter, EraserGameContext& game) {
        if (!letter || !letter->isEnabled()) return;
        const Ref<Animator> animator = letter->animator().value;
        if (animator && letter->hasEraserRandomAnimation()) {
            animator->SetBool(letter->eraserRandomAnimation().value, false);
            // Hands that were hardly raised, up to a weight of 0.1, get no blend. This covers the
            // dances without hands and the base word's letters when their layer is already down.
            if (std::abs(GetHandsLayerWeight(animator)) > 0.1f) SetHandsLayerWeight(animator, 0);
        }
        Tweens::DelayedCall(
            kCoolDown,
            [letter, &game] {
                if (!letter || !letter->isEnabled()) return;
                letter->isEraserPlayingRandomAnimation(false);
                // A finger still on the letter brings the next dance right after the cool-down,
                // without waiting for the countdown to run out.
                if (letter->isEraserPressedLetter() && !Waiting(game)) letter->isEraserNeedPlayRandomAnimation(true);
            },
            true);
        // Runs at the reset itself, ahead of the cool-down call booked above. It asks for full
        // weight after every dance, including RIGHT, which never lowered the legs.
        letter->ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 1.f, kBlendSeconds);
    }

    EraserGameContext& game_;
    std::string defaultAnimationName = kIdle;
};

/// Blends one animator layer of each letter that asks, by the request that the record `Request` holds.
template <class Request, Request& (EraserGameEntity::*Read)() const>
class ChangeLayerWeightSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    // `request` has to match the same component that `Read` returns, because `React` reads it from
    // each letter without asking whether it is there.
    ChangeLayerWeightSystem(EraserGameContext& game, const Matcher<EraserGameEntity>& request)
        : ReactiveSystem(game, request.Added()) {}

    // Lets through only letters that carry a live character; `React` then takes their animator
    // without asking whether the component exists.
    bool Filter(EraserGameEntity* letter) override { return letter->hasLiveLetterCharacter(); }

    void React(const std::vector<EraserGameEntity*>& letters) override {
        for (EraserGameEntity* letter : letters) {
            const Request& request = (letter->*Read)();
            SetLayerWeight(letter->animator().value, request.layer, request.weight, request.duration);
        }
    }

private:
    // Starts from whatever weight the layer has now, so a request that comes in halfway through a
    // blend carries on from there without a jump.
    static void SetLayerWeight(const Ref<Animator>& animator, int layer, float weight, float duration) {
        if (!animator) return;
        const Ref<Animator> target = animator;
        Tweens::To([target, layer] { return target ? target->LayerWeight(layer) : 0.f; },
                   [target, layer](float value) {
                       if (target) target->SetLayerWeight(layer, value);
                   },
                   weight, duration)
            .SetTarget(animator.Get());
    }
};

using EraserChangeAnimatorLegsLayerWeightSystem =
    ChangeLayerWeightSystem<Vantorin::Components::NeedSetAnimatorLayerWeightLegs,
                            &EraserGameEntity::needSetAnimatorLayerWeightLegs<>>;
using EraserChangeAnimatorMoveLayerWeightSystem =
    ChangeLayerWeightSystem<Vantorin::Components::NeedSetAnimatorLayerWeightMove,
                            &EraserGameEntity::needSetAnimatorLayerWeightMove<>>;

// Keeps each letter's face moving by a chain of delayed calls: every reaction books the next
// request itself. The chain breaks when the final is near, when a base word letter is clean, or
// when the letter is disabled.
class EraserFaceAnimationPlayingSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserFaceAnimationPlayingSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::EraserNeedPlayFaceAnimation.Added()), game_(game) {}

    void React(const std::vector<EraserGameEntity*>& letters) override {
        if (Waiting(game_)) return;
        for (EraserGameEntity* letter : letters) {
            letter->isEraserNeedPlayFaceAnimation(false);
            // Skipped without booking another try, so a clean letter of the base word drops out of
            // the chain.
            if (letter->isLetterFromEraserBaseWord() && letter->isCleaned()) continue;
            const Ref<Animator> animator = letter->animator().value;
            if (!IsIdle(animator, defaultAnimationName, true)) {
                // A letter that is dancing, blending or without an animator is tried again after
                // half a second, instead of the 5 seconds that follow a played face.
                TrySetAnimationAgain(letter, kFaceRetry);
                continue;
            }
            static constexpr const char* kFaces[] = {"FACE_BLINK", "FACE_WINK", "APPEARANCE", "FACE_JOY_BLINK"};
            animator->SetBool(kFaces[RandomInt(1, 4) - 1], true);
            TrySetAnimationAgain(letter, kFaceAgain);
        }
    }

    std::string defaultAnimationName = kIdle;

private:
    // Raises the request flag after `seconds`. The flag was lowered in `React`, so raising it sets
    // off a new reaction.
    static void TrySetAnimationAgain(EraserGameEntity* letter, float seconds) {
        const Ref<EraserGameEntity> held = letter;
        Tweens::DelayedCall(
            seconds,
            [held] {
                if (held && held->isEnabled()) held->isEraserNeedPlayFaceAnimation(true);
            },
            true);
    }

    EraserGameContext& game_;
};

class EraserSpawnClothesSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserSpawnClothesSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::EraserNeedSpawnClothes.Added()),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          spawnSound_(Resources::Load<AudioClip>("Sounds/ClothersSpawn")) {}

    // The entities that asked are ignored: one request dresses all live letters.
    void React(const std::vector<EraserGameEntity*>&) override {
        for (EraserGameEntity* letter : Zelk::Utils::Utils::Shuffle(letters_.GetEntities())) {
            // `d` falls between 0.05 and 0.6 and sets the letters apart from one another. With `d`
            // at 0.3 and the wait of 1.2, the cap sets off at 1.5 seconds, the mittens at 1.95 and
            // the glasses at 2.4, each after the piece before has landed.
            const float d = RandomFloat(0, 0.4f) + RandomFloat(0.05f, 0.2f);
            SpawnCaps(letter, d, kFlightSeconds);
            SpawnMittens(letter, d + 0.45f, kFlightSeconds);
            SpawnGlasses(letter, d + 0.9f, kFlightSeconds);
        }
    }

private:
    // How a piece lands: `rest` is its final place relative to the anchor, `lift` the height in
    // world units it drops from, `punch` and `elasticity` shape the bounce, and `turn` is a
    // rotation about z.
    struct Piece {
        Vector3 rest;
        Vector3 punch;
        float lift;
        float elasticity;
        float turn = 0;
    };

    // A roll of 0 leaves the letter bareheaded; otherwise the number picks the template by name.
    void SpawnCaps(EraserGameEntity* letter, float start, float flight) {
        const int pick = RandomInt(0, 2);
        if (pick == 0) return;
        const Ref<Transform> mouth = Mouth(letter);
        if (!mouth) return;
        Ref<Transform> up = mouth;
        // A cap is given only when the fourth parent above the mouth is BODY_HIGH. The climb stops
        // early if the parents run out, and then there is no cap either.
        for (int i = 0; i < 4 && up; ++i) up = up->Parent();
        if (!up || up->sceneObject->name != "BODY_HIGH") return;
        spawnHand(SceneObject::Find("CAP_CONTROL" + std::to_string(pick)), mouth, start, flight,
                  {{0, 220, 0.1f}, {1, 0.99f, 1}, 1500, 0});
    }

    void SpawnMittens(EraserGameEntity* letter, float start, float flight) {
        const Ref<SceneObject> mittens = SceneObject::Find("MITTENS_CONTROL" + std::to_string(RandomInt(1, 2)));
        // The template has to hold a pair: child 0 goes to the left hand and child 1 to the right.
        // Both come from one template and share one start, so they match and fly together; a hand
        // that is not found loses only its own mitten.
        if (!mittens || mittens->transform->ChildCount() < 2) return;
        const Piece piece{{40, 0, -5}, {1.01f, 1.01f, 1}, 3000, 0, 80};
        spawnHand(mittens->transform->GetChild(0)->sceneObject, FindHand(letter, "LEFT"), start, flight, piece);
        spawnHand(mittens->transform->GetChild(1)->sceneObject, FindHand(letter, "RIGHT"), start, flight, piece);
    }

    // Rolls like the caps, with 0 for none, but hangs on the mouth without looking at the bones
    // above it.
    void SpawnGlasses(EraserGameEntity* letter, float start, float flight) {
        const int pick = RandomInt(0, 2);
        if (pick == 0) return;
        spawnHand(SceneObject::Find("GLASS_CONTROL" + std::to_string(pick)), Mouth(letter), start, flight,
                  {{-4, 59, -7}, {1.05f, 0.95f, 1}, 1500, 1});
    }

    static Ref<Transform> Mouth(EraserGameEntity* letter) {
        return TransformDeepChildExtension::FindDeepChild(letter->transform().value, "MOUTH_CONTROL");
    }

    // Walks down to BODY_LOW step by step and searches deeply only below it. A missing step gives
    // an empty result, which `spawnHand` takes as nothing to do.
    static Ref<Transform> FindHand(EraserGameEntity* letter, const std::string& side) {
        using ToolKit::SceneObjectExtensions::FindChild;
        Ref<SceneObject> at = FindChild(letter->transform().value->sceneObject, "LETTER_PERS");
        if (at) at = FindChild(at, "BONES");
        if (at) at = FindChild(at, "BODY_LOW");
        if (!at) return {};
        return TransformDeepChildExtension::FindDeepChild(at->transform, "ARM_PALM_" + side + "_FINGER2");
    }

    /// One piece flies down onto its anchor, with a sound as it sets off and a bounce as it lands.
    void spawnHand(const Ref<SceneObject>& templ, const Ref<Transform>& anchor, float start, float flight,
                   const Piece& piece) {
        if (!templ || !anchor) return;
        // Made a child of the anchor, so the piece follows the letter's movement while it waits,
        // flies and rests.
        const Ref<SceneObject> copy = Instantiate(templ, anchor);
        copy->transform->SetLocalPosition({});
        const Vector3 at = copy->transform->Position();
        // The lift is added in world space, so the piece starts straight above the anchor however
        // the bone is turned. It hangs there until its delay is over.
        copy->transform->SetPosition({at.x, at.y + piece.lift, at.z});
        if (piece.turn != 0) copy->transform->Rotate(Vector3(0, 0, piece.turn));
        // The callback shares the clip itself and needs nothing from this system when it fires.
        const std::shared_ptr<AudioClip> sound = spawnSound_;
        Tweens::LocalMove(copy->transform, piece.rest, flight).SetDelay(start + kClothesWait).OnStart([sound] {
            Audio(sound);
        });
        // The bounce begins 0.1 seconds before the landing. With `start` at 0.5 the flight runs
        // from 1.7 to 2.0 seconds and the bounce from 1.9 to 2.15.
        Tweens::PunchScale(copy->transform, piece.punch, 0.25f, 1, piece.elasticity)
            .SetDelay(start + kClothesWait + flight - 0.1f);
    }

    static void Audio(const std::shared_ptr<AudioClip>& sound) { Sounds::PlaySound(sound, Sounds::AudioSource()); }

    Group<EraserGameEntity> letters_;
    std::shared_ptr<AudioClip> spawnSound_;
};

}  // namespace

SystemPtr RandomAnimationDelayWaitSystem(EraserGameContext& game) {
    return std::make_unique<EraserRandomAnimationDelayWaitSystem>(game);
}
SystemPtr SpawnClothesSystem(EraserGameContext& game) { return std::make_unique<EraserSpawnClothesSystem>(game); }
SystemPtr SetRandomAnimationSystem(EraserGameContext& game) {
    return std::make_unique<EraserSetRandomAnimationSystem>(game);
}
// The matcher passed here and the accessor in the alias name the same component; the move version
// below pairs its own two in the same way.
SystemPtr ChangeAnimatorLegsLayerWeightSystem(EraserGameContext& game) {
    return std::make_unique<EraserChangeAnimatorLegsLayerWeightSystem>(game, M::NeedSetAnimatorLayerWeightLegs);
}
SystemPtr ChangeAnimatorMoveLayerWeightSystem(EraserGameContext& game) {
    return std::make_unique<EraserChangeAnimatorMoveLayerWeightSystem>(game, M::NeedSetAnimatorLayerWeightMove);
}
SystemPtr FaceAnimationPlayingSystem(EraserGameContext& game) {
    return std::make_unique<EraserFaceAnimationPlayingSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Eraser
