// What stands around the washing: the pair's held hands, the sponge's foam, the bubbles that rise, the puddles under
// the jets, and the shines of clean letters.

#include <algorithm>
#include <vector>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik_manager.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "app/world/letters/way_points.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/scalar.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

// Each offset is added to the midpoint between the two hands, so the point hangs 35 units below
// it, or 55 while a letter of the pair holds the hose.
constexpr Vector3 movingOffset{0, -35, 0};
constexpr Vector3 cleaningOffset{0, -55, 0};
constexpr Vector3 cleanedOffset{0, -35, 0};
constexpr float kHandsFollow = 20;
constexpr int kSpongeFoams = 15;
constexpr float kSpongeFoamSpeed = 2;
constexpr int kBubbleEvery = 15;

// The end of this delay is what BathroomTurnStarsOffSystem reacts to.
BATHROOM_COUNTDOWN(BathroomWaitForDisappearDelaySystem, DisappearDelay, disappearDelay);

// The pair

/// The family's two letters hold hands: their inner hands reach for one point, which follows the hands.
class BathroomBaseWordInitializeSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomBaseWordInitializeSystem(BathroomGameContext& game) : game_(game) {}

    // With fewer than two letters nothing is created, and the null target then makes Execute
    // return at once. The letters must exist, with their transforms, before this runs.
    void Initialize() override {
        const auto pair = game_.GetGroup(M::LetterFromBaseWord).GetEntities();
        // A pair needs two letters to hold hands.
        if (pair.size() < 2) return;
        const Ref<SceneObject> point = SceneObject::Create("HandsTarget");
        letterHandsTarget_ = game_.CreateEntity();
        letterHandsTarget_->AddTransform(point->transform);
        letterHandsTarget_->AddPosition({});
        // The whole group is kept for the tests in Offset(), while only the first two letters lend
        // their hands.
        lettersInBase_.assign(pair.begin(), pair.end());
        LiveLetterIKManager::BindLetters(TransformOf(pair[0])->sceneObject, TransformOf(pair[1])->sceneObject, point);
        // The first letter gives its left hand and the second its right, so the order in which the
        // group yields them decides which hands are joined.
        leftHand_ = TransformOf(pair[0])->FindDeep("ARM_LEFT_H");
        rightHand_ = TransformOf(pair[1])->FindDeep("ARM_RIGHT_H");
        // The hands meet between the pair from the first frame, rather than reaching across the room for it.
        if (leftHand_ && rightHand_)
            point->transform->SetPosition((leftHand_->Position() + rightHand_->Position()) * 0.5f + Offset());
    }

    void Execute() override {
        if (!letterHandsTarget_ || !leftHand_ || !rightHand_) return;
        const Ref<Transform> point = TransformOf(letterHandsTarget_);
        if (!point) return;
        const Vector3 middle = (leftHand_->Position() + rightHand_->Position()) * 0.5f + Offset();
        // The point covers a share of the remaining way each frame: 20 * 0.02 = 0.4 of it in a
        // frame of 0.02 s. From 0.05 s upwards the share is capped at 1, so a slow frame lands on
        // the middle instead of shooting past it.
        point->SetPosition(Vector3::Lerp(point->Position(), middle, std::min(1.f, kHandsFollow * Time::Delta())));
    }

private:
    /// Lower while one of the pair is washed, so that the hands go down with the scrubbing.
    Vector3 Offset() const {
        // The parameter's type picks the const getter of each flag over its setter of the same
        // name. An empty reference counts as neither clean nor washed.
        const auto held = [](const Ref<BathroomGameEntity>& l, bool (E::*flag)() const) {
            return l && (l.Get()->*flag)();
        };
        // Clean is tested before washing, so a pair that is all clean gets the raised offset even
        // if one letter still owns the hose.
        const bool allClean =
            std::ranges::all_of(lettersInBase_, [&](const auto& l) { return held(l, &E::isCleaned); });
        if (allClean) return cleanedOffset;
        const bool washing =
            std::ranges::any_of(lettersInBase_, [&](const auto& l) { return held(l, &E::isHoseOwner); });
        return washing ? cleaningOffset : movingOffset;
    }

    BathroomGameContext& game_;
    E* letterHandsTarget_ = nullptr;
    std::vector<Ref<BathroomGameEntity>> lettersInBase_;
    Ref<Transform> leftHand_, rightHand_;
};

// The sponge

class SpongeSpawnDelaySystem final : public IExecuteSystem {
public:
    explicit SpongeSpawnDelaySystem(BathroomGameContext& game) : delays_(game.GetGroup(M::SpongeFoamDelay)) {}

    // The value is tested before it is lowered, so the removal comes one pass after it has dropped
    // below zero. A delay of 0.03 with frames of 0.02 goes to 0.01, then to -0.01, and is removed
    // on the third pass. That removal is what wakes SpongeFoamSpawnSystem.
    void Execute() override {
        for (E* jet : delays_.GetEntities()) {
            float& left = jet->spongeFoamDelay().value;
            if (left < 0) {
                jet->RemoveSpongeFoamDelay();
            } else {
                left -= Time::Delta();
            }
        }
    }

private:
    Group<E> delays_;
};

// The same kind of countdown, for pieces of foam. Its end marks the piece with
// isSpongeFoamCanPlay, the flag Spawn looks for once no more pieces may be created.
class SpongeAnimationDelaySystem final : public IExecuteSystem {
public:
    explicit SpongeAnimationDelaySystem(BathroomGameContext& game) : delays_(game.GetGroup(M::SpongeAnimationDelay)) {}

    void Execute() override {
        for (E* foam : delays_.GetEntities()) {
            float& left = foam->spongeAnimationDelay().value;
            if (left < 0) {
                foam->RemoveSpongeAnimationDelay();
                foam->isSpongeFoamCanPlay(true);
            } else {
                left -= Time::Delta();
            }
        }
    }

private:
    Group<E> delays_;
};

/// While a jet ends in the sponge, foam swells up there, a piece at a time, fifteen at most and then reused once
/// half played; every fifteenth sends a soap bubble up.
class SpongeFoamSpawnSystem final : public ReactiveSystem<E> {
public:
    SpongeFoamSpawnSystem(BathroomGameContext& game, Ref<SceneObject> spawnFoam)
        : ReactiveSystem(game, M::SpongeFoamDelay.Removed()),
          game_(game),
          template_(std::move(spawnFoam)),
          foams_(game.GetGroup(M::SpongeFoam)) {}

private:
    // The jet may have left the sponge while its delay ran; then the end of the delay brings no
    // foam.
    bool Filter(E* jet) override { return jet->isEndInSpongeCollider() && jet->hasJetEndObjectTransform(); }

    void React(const std::vector<E*>& jets) override {
        // With the water off the finished delay is simply used up. SpongeBehaviour gives the jet a
        // new one when the water runs again with the jet inside.
        if (!game_.isMouseTouch() || !template_) return;
        for (E* jet : jets) {
            const Vector3 end = jet->jetEndObjectTransform().value->Position();
            Spawn(jet, Place(end));
            // The counter goes up for each call of Spawn, including one that found no piece to
            // reuse. The request left on the jet is served by BathroomSceneBubbleSpawnSystem.
            if (++spawned_ == kBubbleEvery) {
                spawned_ = 0;
                jet->ReplaceNeedSpawnSceneBubble(Place(end));
            }
        }
    }

    // For an end at (0, 0, 0) the result lies between (5, 105, -10) and (30, 130, -10). Each call
    // draws anew, so a bubble does not start exactly where the foam of the same step was put.
    static Vector3 Place(Vector3 end) {
        const float right = U::RandomFloat(5, 30);
        const float up = U::RandomFloat(5, 30) + 100;
        return end + Vector3(right, up, -10);
    }

    // One scale serves both width and height, so the foam keeps its proportions, and about half
    // the pieces are turned to show their other side.
    static void RandomLook(const Ref<Transform>& foam) {
        const float s = U::RandomFloat(0.4f, 0.8f);
        foam->SetLocalScale({s, s, 1});
        foam->SetEulerAngles(U::RandomInt(0, 1) == 0 ? Vector3(0, 180, 0) : Vector3());
    }

    // At kSpongeFoamSpeed, which is 2, half the clip's length is the time a whole playing takes: a
    // clip of 3 s is over after 1.5 s. The two values have to change together. Without a player or
    // clips the result is 0, and the piece is soon free again.
    static float HalfClip(const Ref<ClipPlayer>& player) {
        float longest = 0;
        if (player) {
            for (const Ref<ClipState>& state : player->States()) longest = std::max(longest, state->Length());
        }
        return 0.5f * longest;
    }

    // The player is looked for on the foam's first child, not on its root; a foam without children
    // gives null, which Play and HalfClip both accept.
    static Ref<ClipPlayer> PlayerOf(const Ref<SceneObject>& foam) {
        return foam->transform->ChildCount() > 0 ? foam->transform->GetChild(0)->sceneObject->GetComponent<ClipPlayer>()
                                                 : Ref<ClipPlayer>();
    }

    // Stop comes first because a reused piece may have been played before. The speed is set on
    // every state, since any of them may be the one that plays.
    static void Play(const Ref<ClipPlayer>& player) {
        if (!player) return;
        player->Stop();
        player->Play();
        for (const Ref<ClipState>& state : player->States()) state->speed = kSpongeFoamSpeed;
    }

    // Creates a piece while there are fewer than fifteen, and afterwards takes the first one
    // marked as free. Both ways end with a fresh animation delay, without which the piece would
    // never be marked free again.
    void Spawn(E* jet, Vector3 at) {
        if (foams_.Count() < kSpongeFoams) {
            const Ref<SceneObject> foam = SceneObjectExtensions::Instantiate(template_);
            // The clone is switched on explicitly, so it shows even if the template is kept
            // switched off.
            foam->SetActive(true);
            foam->transform->SetPosition(at);
            RandomLook(foam->transform);
            E* entity = game_.CreateEntity();
            entity->isSpongeFoam(true);
            entity->AddTransform(foam->transform);
            const Ref<ClipPlayer> player = PlayerOf(foam);
            if (player) entity->AddAnimationTargetSceneObject(player->sceneObject);
            Play(player);
            entity->AddSpongeAnimationDelay(HalfClip(player));
            return;
        }
        E* free = nullptr;
        for (E* foam : foams_.GetEntities()) {
            if (foam->isSpongeFoamCanPlay()) {
                free = foam;
                break;
            }
        }
        if (!free) {
            // With all pieces busy the jet gets another delay of 1 to 4 s. Its removal triggers
            // this system again, so the attempt is repeated by itself as long as the jet still
            // ends in the sponge.
            jet->ReplaceSpongeFoamDelay(U::RandomFloat(1, 4));
            return;
        }
        const Ref<Transform> foam = TransformOf(free);
        if (!foam) return;
        foam->SetPosition(at);
        RandomLook(foam);
        // Cleared at once, so that another jet handled in the same step can't take the same piece.
        free->isSpongeFoamCanPlay(false);
        const Ref<ClipPlayer> player = PlayerOf(foam->sceneObject);
        Play(player);
        free->ReplaceSpongeAnimationDelay(HalfClip(player));
    }

    BathroomGameContext& game_;
    Ref<SceneObject> template_;
    Group<E> foams_;
    int spawned_ = 0;
};

// The bubbles

constexpr float kBubbleTop = 800;
// The smoothing time handed to SmoothDamp: a larger value makes the sway lazier.
constexpr float kBubbleSmooth = 3;
constexpr float kBubbleGrow = 0.6f;
// The scale a spawned bubble grows to; its depth ends at zero, which leaves it flat.
constexpr Vector3 kBubbleScale{0.7f, 0.7f, 0};
constexpr float kFirstSceneBubble = 5;
// Where a random bubble starts: below the scene at y -1000, with a random x added when it is asked
// for.
constexpr Vector3 kRandomBubbleHeight{0, -1000, -50};

BATHROOM_COUNTDOWN(BathroomBubblesDirectionDelaySystem, ChangeBubbleDirectionDelay, changeBubbleDirectionDelay);

// Gives a bubble all that the moving and turning systems read. The direction is a sign, -1 or 1,
// turnIn is in seconds and rise is added to the height once a frame. The sideways speed starts at
// 0 and is kept up by SmoothDamp, and the present x becomes the point to sway about. The transform
// must not be null.
void AddBubbleRecords(E* bubble, const Ref<Transform>& transform, float direction, float turnIn, float rise) {
    bubble->isBathroomBackgroundBubble(true);
    bubble->AddTransform(transform);
    bubble->AddBubbleDirection(direction);
    bubble->AddChangeBubbleDirectionDelay(turnIn);
    bubble->AddBubbleSpeedY(rise);
    bubble->AddBubbleSpeedX(0);
    bubble->AddBubbleOldPosition(transform->Position().x);
}

/// The bubbles that the scene places rise again and again.
class BathroomInitializeBubblesSystem final : public IInitializeSystem {
public:
    explicit BathroomInitializeBubblesSystem(BathroomGameContext& game) : game_(game) {}

    // Runs once over the children of "Bubbles"; without that object there are none to move. All
    // start in direction -1, but turn delays between 1 and 5 s soon bring them out of step.
    void Initialize() override {
        const Ref<SceneObject> bubbles = SceneObject::Find("Bubbles");
        for (int i = 0; bubbles && i < bubbles->transform->ChildCount(); ++i) {
            AddBubbleRecords(game_.CreateEntity(), bubbles->transform->GetChild(i), -1, U::RandomFloat(1, 5),
                             U::RandomFloat(1, 6));
        }
    }

private:
    BathroomGameContext& game_;
};

// Each time a bubble's delay ends, its direction is reversed and its sway is anchored where it is
// now. A bubble that turns at x -250 from -1 to 1 then aims between -50 and 350, 200 to 600 to the
// right of the anchor. The new delay is added and not replaced, because the removal of the old one
// is what led here.
class BathroomChangeBubblesDirectionSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomChangeBubblesDirectionSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::ChangeBubbleDirectionDelay.Removed()) {}

private:
    bool Filter(E* bubble) override { return bubble->isBathroomBackgroundBubble() && TransformOf(bubble); }

    void React(const std::vector<E*>& bubbles) override {
        for (E* bubble : bubbles) {
            bubble->ReplaceBubbleDirection(-bubble->bubbleDirection().value);
            bubble->AddChangeBubbleDirectionDelay(U::RandomFloat(1, 5));
            bubble->ReplaceBubbleOldPosition(bubble->transform().value->Position().x);
        }
    }
};

/// A bubble rises by its own step a frame and sways about where it last turned; at the top it starts again below,
/// or, spawned during the game, bursts.
class BathroomBubblesMoveSystem final : public IExecuteSystem {
public:
    explicit BathroomBubblesMoveSystem(BathroomGameContext& game)
        : bubbles_(game.GetGroup(M::BathroomBackgroundBubble)) {}

    void Execute() override {
        for (E* bubble : bubbles_.GetEntities()) {
            const Ref<Transform> transform = TransformOf(bubble);
            if (!transform) continue;
            Vector3 p = transform->Position();
            if (p.y > kBubbleTop) {
                if (bubble->isSceneBubble()) {
                    // The object is destroyed while the entity is still there, and the loop then
                    // moves on, since nothing may be read from the bubble afterwards.
                    Destroy(transform->sceneObject);
                    bubble->Destroy();
                    continue;
                }
                p = {static_cast<float>(U::RandomInt(-1500, 1500)), static_cast<float>(U::RandomInt(0, -200)), p.z};
            }
            // The target is drawn again every frame, 200 to 600 units from the anchor on the side
            // of the direction. SmoothDamp evens out these jumps, so the bubble drifts instead of
            // trembling.
            const float target = bubble->bubbleOldPosition().value +
                                 bubble->bubbleDirection().value * static_cast<float>(U::RandomInt(200, 600));
            // Held by reference, because SmoothDamp writes the new speed back and needs it again
            // in the next frame.
            float& velocity = bubble->bubbleSpeedX().value;
            const float x = Math::SmoothDamp(p.x, target, velocity, kBubbleSmooth, Math::kInfinity, Time::Delta());
            transform->SetPosition({x, p.y + bubble->bubbleSpeedY().value, p.z});
        }
    }

private:
    Group<E> bubbles_;
};

/// A new bubble where it is asked for: every request of the step, the sponge's and the random ones, gets its own.
class BathroomSceneBubbleSpawnSystem final : public ReactiveSystem<E>, public IInitializeSystem {
public:
    BathroomSceneBubbleSpawnSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::NeedSpawnSceneBubble.Added(), M::NeedSpawnRandomSceneBubble.Added()),
          game_(game),
          tweens_(tweens) {}

    // If the scene has no such object, createBubble gives an empty reference and no entity is
    // made, but the requests are still taken off.
    void Initialize() override { template_ = SceneObject::Find("BUBBLE_CONTROL"); }

private:
    void React(const std::vector<E*>& entities) override {
        // Either kind of request may have triggered the step and one entity may hold both, so each
        // is tested on its own. The position is copied before the request is removed, as it would
        // go with it. Removal also lets the same entity ask again later.
        for (E* entity : entities) {
            if (entity->hasNeedSpawnSceneBubble()) {
                const Vector3 at = entity->needSpawnSceneBubble().position;
                entity->RemoveNeedSpawnSceneBubble();
                createBubbleEntity(createBubble(at));
            }
            if (entity->hasNeedSpawnRandomSceneBubble()) {
                const Vector3 at = entity->needSpawnRandomSceneBubble().position;
                entity->RemoveNeedSpawnRandomSceneBubble();
                createBubbleEntity(createBubble(at));
            }
        }
    }

    Ref<SceneObject> createBubble(Vector3 position) {
        if (!template_) return {};
        const Ref<SceneObject> bubble = SceneObjectExtensions::Instantiate(template_);
        bubble->transform->SetPosition(position);
        if (bubble->transform->ChildCount() > 0) bubble->transform->GetChild(0)->sceneObject->SetActive(true);
        // The growing is handed to tweens_, so that it can be stopped together with the game's
        // other tweens when the scene goes.
        tweens_.Keep(Tweens::Scale(bubble->transform, kBubbleScale, kBubbleGrow));
        return bubble;
    }

    // Directions alternate, -1 for the first bubble, 1 for the second and so on, so that bubbles
    // from the same spot part. They turn after 1 to 2 s and rise by 3 to 5 a frame, while the
    // scene's own take 1 to 5 s and rise by 1 to 6.
    void createBubbleEntity(const Ref<SceneObject>& bubble) {
        if (!bubble) return;
        AddBubbleRecords(game_.CreateEntity(), bubble->transform, U::IsEven(iterat_) ? -1.f : 1.f, U::RandomFloat(1, 2),
                         U::RandomFloat(3, 5));
        ++iterat_;
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
    Ref<SceneObject> template_;
    int iterat_ = 0;
};

// Asks for a bubble from below at random intervals. Both the countdown and the request live on the
// settings entity, which must exist before Initialize; Execute reaches the countdown through the
// context. The first request comes after about 5 s, later ones after a newly drawn whole number of
// seconds.
class BathroomSceneBubbleRandomSpawnSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomSceneBubbleRandomSpawnSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override { Settings(game_).AddSceneBubbleSpawnDelay(kFirstSceneBubble); }

    void Execute() override {
        if (!game_.hasSceneBubbleSpawnDelay()) return;
        float& left = game_.sceneBubbleSpawnDelay().value;
        if (left >= 0) {
            left -= Time::Delta();
            return;
        }
        // The countdown is set again and never removed, so the system keeps itself going. A drawn
        // x of 300 gives a request at (300, -1000, -50).
        game_.ReplaceSceneBubbleSpawnDelay(static_cast<float>(U::RandomInt(1, 5)));
        Settings(game_).ReplaceNeedSpawnRandomSceneBubble(kRandomBubbleHeight +
                                                          Vector3(static_cast<float>(U::RandomInt(-1500, 1500)), 0, 0));
    }

private:
    BathroomGameContext& game_;
};

// The puddles

constexpr float kPuddleTimer = 0.4f;
constexpr int kPuddleJet = kWashingJet;
// The half-sizes of the box in which water counts as staying in one place. It is wider than the
// box below, which decides whether the water still feeds a puddle.
constexpr float kPuddleSpawnRangeX = 250;
constexpr float kPuddleSpawnRangeY = 150;
constexpr float kPuddleNearX = 150;
constexpr float kPuddleNearY = 80;
constexpr float kPuddleLift = 40;
constexpr float kPuddleDepth = -0.2f;
constexpr float kPuddleFade = 1.4f;

// A missing jet or end object gives the kHandParked point instead of an error, so the callers need
// no test of their own.
Vector3 JetEnd(const E* jet) {
    return jet && jet->hasJetEndObjectTransform() && jet->jetEndObjectTransform().value
               ? jet->jetEndObjectTransform().value->Position()
               : Vector3(kHandParked, kHandParked, 0);
}

/// Water that lands in one place for a while leaves a puddle there.
class BathroomSpawnPuddleSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomSpawnPuddleSystem(BathroomGameContext& game) : game_(game) {}

    // The washing jet must exist by now: without it no timer is added, and Execute then returns
    // every time. The check position starts at (0, 0) and is moved by the first water that lands
    // outside its box.
    void Initialize() override {
        E* jet = game_.GetEntityWithJetId(nearWhatJetId_);
        if (!jet) return;
        jet->AddPuddleCheckPosition(Vector2());
        jet->AddPuddleTimer(kPuddleTimer);
        puddleSceneObject_ = SceneObject::Find(puddleNameOnScene_);
    }

    void Execute() override {
        E* jet = game_.GetEntityWithJetId(nearWhatJetId_);
        // The timer stands still while the water is off or already feeds a puddle, so no second
        // puddle is started on top of the first.
        if (!jet || game_.isPuddleNearSpay() || !game_.isMouseTouch() || !jet->hasPuddleTimer()) return;
        const Vector3 p = JetEnd(jet);
        Vector2& c = jet->puddleCheckPosition().value;
        // An end at (400, 100) is outside the box around (0, 0), as 400 is over 250, so the check
        // position moves there and the timer returns to 0.4. While the end then stays between x
        // 150 and 650 and between y -50 and 250, the timer runs down and a puddle appears.
        // Movement inside the box doesn't restart it.
        if (ifShowerNearCheckPosition(c, p)) {
            float& timer = jet->puddleTimer().value;
            if (timer < 0) {
                timer = kPuddleTimer;
                puddleSpawn(p);
            } else {
                timer -= Time::Delta();
            }
        } else {
            jet->puddleTimer().value = kPuddleTimer;
            c = {p.x, p.y};
        }
    }

private:
    static bool ifShowerNearCheckPosition(Vector2 c, Vector3 p) {
        return c.x - kPuddleSpawnRangeX < p.x && p.x < c.x + kPuddleSpawnRangeX && c.y - kPuddleSpawnRangeY < p.y &&
               p.y < c.y + kPuddleSpawnRangeY;
    }

    // The puddle starts at scale zero and is asked to grow to full size over 2 s. Its place is
    // also stored on the entity, and the nearness test measures from that stored point.
    void puddleSpawn(Vector3 p) {
        if (!puddleSceneObject_) return;
        const Ref<SceneObject> puddle = SceneObjectExtensions::Instantiate(puddleSceneObject_);
        const Vector3 at{p.x, p.y + kPuddleLift, kPuddleDepth};
        puddle->transform->SetPosition(at);
        puddle->transform->SetLocalScale({0, 0, 1});
        E* entity = game_.CreateEntity();
        entity->isBathroomPuddle(true);
        entity->AddTransform(puddle->transform);
        entity->AddPuddleSpawnPosition(at);
        entity->AddNeedScaling(Vector3::One());
        entity->AddScalingDuration(2);
    }

    BathroomGameContext& game_;
    const std::string_view puddleNameOnScene_ = "puddle";
    const int nearWhatJetId_ = kPuddleJet;
    Ref<SceneObject> puddleSceneObject_;
};

// Marks the puddle that the washing jet is feeding. This system keeps at most one marked: while
// there is one, it is only checked for having been left, and a successor is looked for on a later
// pass.
class BathroomCheckIsPuddleNearSpraySystem final : public IExecuteSystem {
public:
    explicit BathroomCheckIsPuddleNearSpraySystem(BathroomGameContext& game)
        : game_(game), puddles_(game.GetGroup(M::BathroomPuddle)) {}

    void Execute() override {
        if (puddles_.Count() == 0) return;
        const E* spray = game_.GetEntityWithJetId(nearWhatJetId_);
        if (E* near = game_.puddleNearSpayEntity()) {
            if (!IsPuddleNearSpray(near, spray)) near->isPuddleNearSpay(false);
            return;
        }
        for (E* puddle : puddles_.GetEntities()) {
            // The mark is asked for again at every puddle, since an earlier turn of this loop may
            // just have set it.
            if (!game_.isPuddleNearSpay() && IsPuddleNearSpray(puddle, spray)) puddle->isPuddleNearSpay(true);
        }
    }

private:
    // Says no as soon as the water stops or the puddle has begun to disappear. The bounds are
    // exclusive: for a puddle at (0, 0) an end at (100, 50) is near, one at (100, 80) is not.
    bool IsPuddleNearSpray(const E* puddle, const E* spray) {
        if (!game_.isMouseTouch() || puddle->isPuddleCanNotGrowUp() || !puddle->hasPuddleSpawnPosition()) return false;
        const Vector3 e = JetEnd(spray);
        const Vector3 q = puddle->puddleSpawnPosition().value;
        return q.x - kPuddleNearX < e.x && e.x < q.x + kPuddleNearX && q.y - kPuddleNearY < e.y &&
               e.y < q.y + kPuddleNearY;
    }

    BathroomGameContext& game_;
    Group<E> puddles_;
    const int nearWhatJetId_ = kPuddleJet;
};

/// A puddle under the water grows; one left alone shrinks, fades and goes.
class BathroomPuddleGrowingSystem final : public IExecuteSystem {
public:
    BathroomPuddleGrowingSystem(BathroomGameContext& game, GameTweens& tweens)
        : game_(game), puddles_(game.GetGroup(M::BathroomPuddle)), tweens_(tweens) {}

    void Execute() override {
        for (E* puddle : puddles_.GetEntities()) {
            if (!TransformOf(puddle)) continue;
            puddle->isPuddleNearSpay() ? PuddleGrowUp(puddle) : PuddleGrowDown(puddle);
        }
    }

private:
    void PuddleGrowUp(E* puddle) {
        if (puddle->isPuddleCanNotGrowUp() || !Settings(game_).isCanPlayJetEndAnim()) return;
        // A scaling that already aims above 0.9 is left to run; replacing it every frame would
        // keep starting it again. That covers both the first growth to 1 and the later one to 1.3.
        // A shrinking puddle aims at 0, so it passes this test and grows again when the water
        // returns.
        if (puddle->hasNeedScaling() && puddle->needScaling().target.x > 0.9f) return;
        puddle->ReplaceNeedScaling({1.3f, 1.3f, 1});
        puddle->ReplaceScalingDuration(1);
    }

    // A puddle left alone is asked to shrink to zero. Below 0.5 it begins to fade and can no
    // longer be saved by water; below 0.1 it is destroyed, and the return keeps the dead entity
    // from being used. A puddle at 0.7 can still recover, one at 0.4 can't.
    void PuddleGrowDown(E* puddle) {
        const float scale = puddle->transform().value->LocalScale().x;
        if (!puddle->isPuddleCanNotGrowUp() && scale < 0.5f) StartDisappearing(puddle);
        if (scale < 0.1f) {
            DestroyPuddle(puddle);
            return;
        }
        // The shrinking is asked for once, for the same reason as the growing: a repeated request
        // would begin anew each frame.
        if (puddle->hasNeedScaling() && puddle->needScaling().target.x < 0.1f) return;
        puddle->ReplaceNeedScaling({0, 0, 1});
        puddle->ReplaceScalingDuration(0.8f);
    }

    void StartDisappearing(E* puddle) {
        if (const Ref<Renderer> renderer = puddle->transform().value->sceneObject->GetComponent<Renderer>()) {
            if (const std::shared_ptr<Material> material = renderer->OwnMaterial()) {
                tweens_.Keep(Tweens::Fade(material, 0, kPuddleFade));
            }
        }
        // Set even when there is no material to fade, so that this step is taken once for a puddle
        // and the water can't revive it.
        puddle->isPuddleCanNotGrowUp(true);
    }

    // The object goes first, because it is reached through the entity's transform.
    static void DestroyPuddle(E* puddle) {
        Destroy(puddle->transform().value->sceneObject);
        puddle->Destroy();
    }

    BathroomGameContext& game_;
    Group<E> puddles_;
    GameTweens& tweens_;
};

// The shines

constexpr Vector3 kShinePark{-1500, -1500, -30};
constexpr Vector3 kShineTurn{-45, 90, -90};
constexpr Vector3 kFinalShinePlace{-900, 1300, -30};
constexpr Vector3 kFinalShineScale{120, 1, 250};
constexpr int kStarsALetter = 20;
constexpr float kShineSpeed = 1500;
constexpr float kStarsStep = 0.15f;
constexpr float kStarShines = 0.6f;
constexpr const char* kStarClip = "STAR_ANIMATION";

/// A letter's "BODY", whose layer the glint shows over.
Ref<Transform> Body(const E* letter) {
    // Any missing step gives null, which SetLayer and CompoundMesh both accept.
    const Ref<Transform> root = TransformOf(letter);
    const Ref<Transform> meshes = root ? root->FindDeep("MESHES_FINAL") : Ref<Transform>();
    return meshes ? meshes->Find("BODY") : Ref<Transform>();
}

void SetLayer(const Ref<Transform>& transform, std::string_view layer) {
    if (transform) U::SetLayerRecursively(transform->sceneObject, layer);
}

/// A glint for each letter, parked out of sight, and the beam that crosses the row at the end.
class BathroomCreateShinesSystem final : public IInitializeSystem {
public:
    explicit BathroomCreateShinesSystem(BathroomGameContext& game)
        : game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    // Runs once, so the letters must exist beforehand. Without a prefab there are no glints, and
    // BathroomSetShinePositionsSystem then returns without lighting any stars.
    void Initialize() override {
        const Ref<SceneObject> prefab = Level(game_).shinePrefab;
        if (!prefab) return;
        for (E* letter : letters_.GetEntities()) {
            CreateShineEntity(CreateShineSceneObject(prefab, kShinePark), letter);
        }
        CreateFinalShine(prefab);
        Resources::UnloadUnusedAssets();
    }

private:
    // Shared by the glints and the final beam, which differ in place and scale but are turned the
    // same way.
    static Ref<SceneObject> CreateShineSceneObject(const Ref<SceneObject>& prefab, Vector3 at) {
        const Ref<SceneObject> shine = SceneObjectExtensions::Instantiate(prefab);
        shine->transform->SetPosition(at);
        shine->transform->SetRotation(Quaternion::Euler(kShineTurn));
        return shine;
    }

    void CreateShineEntity(const Ref<SceneObject>& shine, const E* letter) {
        E* entity = game_.CreateEntity();
        // The instance id of the letter's transform is the link between the two entities: later
        // systems use it to find the glint for a letter and the letter for a glint.
        entity->AddShine(letter->transform().value->InstanceId());
        entity->AddTransform(shine->transform);
        entity->AddPosition(shine->transform->Position());
    }

    static Ref<SceneObject> CreateFinalShineSceneObject(const Ref<SceneObject>& prefab) {
        const Ref<SceneObject> beam = CreateShineSceneObject(prefab, kFinalShinePlace);
        beam->transform->SetLocalScale(kFinalShineScale);
        return beam;
    }

    void CreateFinalShine(const Ref<SceneObject>& prefab) {
        const Ref<SceneObject> beam = CreateFinalShineSceneObject(prefab);
        E* entity = game_.CreateEntity();
        // The beam has this flag and no Shine id, so the systems for single glints pass it by.
        entity->isFinalShine(true);
        entity->AddTransform(beam->transform);
        entity->AddPosition(beam->transform->Position());
    }

    BathroomGameContext& game_;
    Group<E> letters_;
};

/// Twenty stars on each letter's body, hidden until they sparkle.
class BathroomSpawnShiningStarsSystem final : public IInitializeSystem {
public:
    explicit BathroomSpawnShiningStarsSystem(BathroomGameContext& game)
        : game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Initialize() override {
        for (E* letter : letters_.GetEntities()) SpawnStars(letter);
    }

private:
    void SpawnStars(E* letter) {
        const Ref<SceneObject> prefab = Level(game_).starPrefab;
        const std::shared_ptr<Mesh> mesh = CompoundMesh(letter);
        const Ref<Transform> parent = ContainerParent(letter);
        // A letter that lacks any of these goes without stars. The test for vertices matters
        // because a random one is drawn from them below.
        if (!prefab || !mesh || mesh->Vertices().empty() || !parent) return;
        for (int i = 0; i < kStarsALetter; ++i) {
            // Each star draws its vertex independently, so two may share one. The vertex is used
            // directly as the star's position.
            const Vector3 at = U::RandomItem(mesh->Vertices());
            CreateStarEntity(CreateStarSceneObject(prefab, at, parent), letter);
        }
    }

    static std::shared_ptr<Mesh> CompoundMesh(const E* letter) {
        const Ref<Transform> body = Body(letter);
        if (!body) return nullptr;
        std::vector<Ref<SkinnedMeshRenderer>> skins;
        for (const auto& skin : body->sceneObject->GetComponentsInChildren<SkinnedMeshRenderer>())
            skins.push_back(skin);
        // Combines all the skinned parts below the body, so that a star may land on any of them;
        // with no parts there is nothing to combine and the result is null.
        return skins.empty() ? nullptr : U::CombineMeshes(skins);
    }

    static Ref<Transform> ContainerParent(const E* letter) { return TransformOf(letter)->FindDeep("BODY_MIDDLE"); }

    static Ref<SceneObject> CreateStarSceneObject(const Ref<SceneObject>& prefab, Vector3 at,
                                                  const Ref<Transform>& parent) {
        const Ref<SceneObject> star = SceneObjectExtensions::Instantiate(prefab);
        // Brought 5 units forward in z from the drawn vertex. The star is placed before it is hung
        // under its parent, and its scale is varied last, on the local value it has there.
        star->transform->SetPosition({at.x, at.y, at.z - 5});
        star->SetActive(false);
        star->transform->SetParent(parent, true);
        star->transform->SetLocalScale(star->transform->LocalScale() * U::RandomFloat(1, 1.5f));
        return star;
    }

    void CreateStarEntity(const Ref<SceneObject>& star, const E* letter) {
        E* entity = game_.CreateEntity();
        // The same id as in the glint's Shine, so one key finds both a letter's glint and all its
        // stars.
        entity->AddShiningStar(letter->transform().value->InstanceId());
        entity->AddTransform(star->transform);
        entity->AddPosition(star->transform->Position());
    }

    BathroomGameContext& game_;
    Group<E> letters_;
};

/// Lights up fifteen to twenty of the letter's stars, one after another.
void AddDelaysForSelectedStars(BathroomGameContext& game, int id) {
    const auto stars = game.GetEntitiesWithShiningStar(id).GetEntities();
    std::vector<E*> all(stars.begin(), stars.end());
    float t = 0;
    // Each star waits 0.15 s longer than the one before, plus up to 0.2 s at random: the third
    // starts between 0.3 and 0.5 s, the last of twenty between 2.85 and 3.05 s. As the random part
    // exceeds the step, neighbours may change places. Replacing the delay also restarts a star
    // that was still waiting.
    for (E* star : U::RandomItems(all, U::RandomInt(15, 20))) {
        star->ReplaceShineDelay(t + U::RandomFloat(0, 0.2f));
        t += kStarsStep;
    }
}

/// A clean letter's time to shine: its glint is placed high above it, to come down over it.
class BathroomSetShinePositionsSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomSetShinePositionsSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::StarsPlayDelay.Removed()), game_(game) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && TransformOf(letter); }

    void React(const std::vector<E*>& letters) override {
        const E* letter = letters.front();
        const int id = letter->transform().value->InstanceId();
        E* shine = game_.GetEntityWithShine(id);
        if (!shine || !TransformOf(shine)) return;
        // A start position shows that this glint has been sent before. It isn't sent again; the
        // letter only sparkles once more.
        if (shine->hasInitialPosition()) {
            AddDelaysForSelectedStars(game_, id);
            return;
        }
        const Vector3 l = letter->transform().value->Position();
        shine->AddInitialPosition({l.x - 400, l.y + 1500, l.z - 35});
        // The glint is moved before MovePosition is called, because that reads its present
        // position as the start of the way.
        shine->transform().value->SetPosition(shine->initialPosition().value);
        shine->AddMovePosition(MovePosition(l, shine));
        AddDelaysForSelectedStars(game_, id);
        // The end of this short delay is what makes BathroomTriggerShineSystem send the glint off.
        shine->ReplaceShineDelay(0.1f);
    }

    // Goes 0.8 of the way from the glint towards a point 350 above the letter, and adds 0.8 of the
    // start's z to the glint's. For a letter at (0, 0, 0) the glint starts at (-400, 1500, -35)
    // and ends at (-80, 580, -63).
    static Vector3 MovePosition(Vector3 l, const E* shine) {
        const Vector3 s = shine->transform().value->Position();
        const Vector3 i = shine->initialPosition().value;
        return {s.x + 0.8f * (l.x - s.x), s.y + 0.8f * (l.y + 350 - s.y), s.z + 0.8f * i.z};
    }

    BathroomGameContext& game_;
};

/// Counts the glints' and stars' delays down, and then the clean letters' time before they shine.
class BathroomWaitForShineDelaySystem final : public IExecuteSystem {
public:
    explicit BathroomWaitForShineDelaySystem(BathroomGameContext& game)
        : shines_(game, M::ShineDelay, &E::shineDelay<>), stars_(game, M::StarsPlayDelay, &E::starsPlayDelay<>) {}

    void Execute() override {
        shines_.Execute();
        stars_.Execute();
    }

private:
    CountdownSystem<ShineDelay> shines_;
    CountdownSystem<StarsPlayDelay> stars_;
};

/// The glint comes down over its letter, showing only on the letter.
class BathroomTriggerShineSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomTriggerShineSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::ShineDelay.Removed()), game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    // Stars and the final beam lose the same kind of delay. This test keeps them out, as well as
    // glints that have no start position yet.
    bool Filter(E* shine) override { return shine->hasShine() && shine->hasInitialPosition() && TransformOf(shine); }

    void React(const std::vector<E*>& shines) override {
        for (E* shine : shines) {
            const auto letters = letters_.GetEntities();
            const auto letter = std::ranges::find_if(letters, [shine](E* l) {
                return TransformOf(l) && l->transform().value->InstanceId() == shine->shine().id;
            });
            if (letter == letters.end()) continue;
            // The body changes layer for the time of the glint; BathroomSwitchShiningSystem has to
            // set it back when the movement ends.
            SetLayer(Body(*letter), "LiveLetterMask");
            shine->transform().value->sceneObject->SetActive(true);
            shine->transform().value->SetPosition(shine->initialPosition().value);
            // A temporary way point under a new id serves as the only stop: it is both the current
            // point and the final destination, so the glint makes a single straight trip.
            const int id = WayPoints::Next(
                game_, AllOf(M::WayPoint), [](E* p) { return p->hasWayPointId(); },
                [](E* p) { return p->hasWayPointId() ? p->wayPointId().value : -1; });
            WayPoints::NewTempWayPoint(game_, id, shine->movePosition().value);
            shine->ReplaceCurrentWayPoint(id);
            shine->ReplaceFinalDestination(id);
            shine->ReplaceMoveSpeed(kShineSpeed);
            // Subtracting time from infinity leaves infinity, so this delay doesn't run out and
            // the glint isn't triggered a second time by its own countdown.
            shine->ReplaceShineDelay(kForever);
        }
    }

    BathroomGameContext& game_;
    Group<E> letters_;
};

/// The glint has come down: it goes, and the letter is drawn as before.
class BathroomSwitchShiningSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomSwitchShiningSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Moving.Removed()), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    // Moving also ends for things that aren't glints; these are left alone.
    bool Filter(E* shine) override { return shine->hasShine() && TransformOf(shine); }

    void React(const std::vector<E*>& shines) override {
        for (E* shine : shines) {
            shine->transform().value->sceneObject->SetActive(false);
            TurnShiningOff(shine);
        }
    }

    // Finds the letter by the glint's id and undoes the layer set by BathroomTriggerShineSystem.
    void TurnShiningOff(const E* shine) {
        for (E* letter : letters_.GetEntities()) {
            if (TransformOf(letter) && letter->transform().value->InstanceId() == shine->shine().id) {
                SetLayer(Body(letter), "Default");
            }
        }
    }

    Group<E> letters_;
};

// Shows a star once its delay has ended, and loops its clip until a second delay of 0.6 s hides
// it. The records are replaced and not added, because the same star may be chosen again in a later
// round.
class BathroomStarsSparkleSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomStarsSparkleSystem(BathroomGameContext& game) : ReactiveSystem(game, M::ShineDelay.Removed()) {}

private:
    bool Filter(E* star) override { return star->hasShiningStar() && TransformOf(star); }

    void React(const std::vector<E*>& stars) override {
        for (E* star : stars) {
            const Ref<SceneObject> object = star->transform().value->sceneObject;
            object->SetActive(true);
            star->ReplaceAnimationTargetSceneObject(object);
            star->ReplaceAnimation(std::string(kStarClip));
            star->ReplaceAnimationWrapMode(WrapMode::Loop);
            star->ReplaceAnimationSpeed(0.75f);
            star->ReplaceDisappearDelay(kStarShines);
        }
    }
};

// The star is only switched off, and its object and entity stay, so that AddDelaysForSelectedStars
// can choose it again.
class BathroomTurnStarsOffSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomTurnStarsOffSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::DisappearDelay.Removed()) {}

private:
    bool Filter(E* star) override { return star->hasShiningStar() && TransformOf(star); }

    void React(const std::vector<E*>& stars) override {
        for (E* star : stars) star->transform().value->sceneObject->SetActive(false);
    }
};

/// The final beam glints again every few seconds, and the stars of every letter with it.
class BathroomActivateStarsShineSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomActivateStarsShineSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::ShineDelay.Removed()), game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    bool Filter(E* shine) override { return shine->isFinalShine(); }

    void React(const std::vector<E*>& shines) override {
        // The delay whose removal triggered this is added again, which keeps the glinting going.
        // The shortest gap of 3.5 s is longer than the longest star delay of 3.05 s, so a round's
        // stars have had their turn before the next is drawn.
        for (E* shine : shines) shine->AddShineDelay(U::RandomFloat(3.5f, 6));
        for (E* letter : letters_.GetEntities()) {
            if (TransformOf(letter)) AddDelaysForSelectedStars(game_, letter->transform().value->InstanceId());
        }
    }

    BathroomGameContext& game_;
    Group<E> letters_;
};

// The order decides what happens in the same pass. The shine countdown stands before the systems
// that react to its end, so they can answer at once. The countdown of DisappearDelay stands after
// the system that hides the stars, so a star whose time is up goes out on the next pass.
class BathroomShineFeature final : public Feature {
public:
    explicit BathroomShineFeature(BathroomGameContext& game) {
        Add<BathroomSpawnShiningStarsSystem>(game);
        Add<BathroomSetShinePositionsSystem>(game);
        Add<BathroomWaitForShineDelaySystem>(game);
        Add<BathroomTriggerShineSystem>(game);
        Add<BathroomSwitchShiningSystem>(game);
        Add<BathroomStarsSparkleSystem>(game);
        Add<BathroomTurnStarsOffSystem>(game);
        Add<BathroomWaitForDisappearDelaySystem>(game);
        Add<BathroomActivateStarsShineSystem>(game);
    }
};

}  // namespace

// Handed out on its own instead of through AddShines, so the caller chooses its place in the tree.
// It must run after the letters exist and before the first StarsPlayDelay ends, since the glint is
// looked up then.
std::unique_ptr<ISystem> MakeCreateShinesSystem(TreeServices& services) {
    return std::make_unique<BathroomCreateShinesSystem>(services.game);
}

// The jets' countdown comes first, so that foam can appear in the pass in which a delay ends. The
// pieces' countdown comes last and already counts for foam made in that pass.
void AddSponge(Feature& tree, TreeServices& services) {
    tree.Add<SpongeSpawnDelaySystem>(services.game);
    tree.Add<SpongeFoamSpawnSystem>(services.game, services.spawnFoam);
    tree.Add<SpongeAnimationDelaySystem>(services.game);
}

// A bubble whose delay ends is turned before it is moved. Random requests are made after the
// spawning system has run, so they are served on the next pass.
void AddBubbles(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<BathroomInitializeBubblesSystem>(game);
    tree.Add<BathroomBubblesDirectionDelaySystem>(game);
    tree.Add<BathroomChangeBubblesDirectionSystem>(game);
    tree.Add<BathroomBubblesMoveSystem>(game);
    tree.Add<BathroomSceneBubbleSpawnSystem>(game, services.tweens);
    tree.Add<BathroomSceneBubbleRandomSpawnSystem>(game);
}

void AddShines(Feature& tree, TreeServices& services) { tree.Add<BathroomShineFeature>(services.game); }

void AddBaseWord(Feature& tree, TreeServices& services) { tree.Add<BathroomBaseWordInitializeSystem>(services.game); }

// The nearness check has to stand between the other two. A new puddle has scale 0; if the growing
// system met it before it was marked as near the water, it would count as shrunk below 0.1 and be
// destroyed at once. The check marks it in the same pass, because it lies only 40 above the jet's
// end and the limit is 80.
void AddPuddles(Feature& tree, TreeServices& services) {
    tree.Add<BathroomSpawnPuddleSystem>(services.game);
    tree.Add<BathroomCheckIsPuddleNearSpraySystem>(services.game);
    tree.Add<BathroomPuddleGrowingSystem>(services.game, services.tweens);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
