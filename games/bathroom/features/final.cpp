// From clean to won: a clean letter jumps onto its barrel and its silhouette goes; once all stand there the camera
// frames the row, the letters rejoice and are voiced one by one from the left, the word is voiced, the game is handed
// to the win menu, and they dance.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/core/navigation/minigame_executor.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/world/letters/way_points.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "engine/base/text/strings.h"
#include "engine/physics/body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

// The letter's move speed, while the hold below is its move delay. The jump itself is a tween
// timed by kJumpAfter and kJumpSeconds, so changing the speed does not change the tween.
constexpr float kJumpSpeed = 1000;
constexpr float kJumpHold = 0.8f;
constexpr float kJumpSeconds = 0.8f;
constexpr float kJumpAfter = 0.5f;
constexpr float kAboveSilhouette = 150;
constexpr float kOnBarrelDepth = -1;
constexpr float kSecondOfPair = 0.1f;
constexpr float kSilhouetteShrink = 0.45f;
// Each voice takes one step, and the letters of the base word share a single step between them.
constexpr float kVoiceStep = 0.9f;
constexpr float kVoiceStart = 1.5f;
// Measured from the same zero as kVoiceStart, which is why the schedule subtracts kVoiceStart
// again. The dance therefore falls 3.5 - 1.5 = 2 seconds after the word.
constexpr float kDanceAfter = 3.5f;
constexpr float kStarsFrom = 1.8f;
constexpr float kStarsApart = 0.3f;
constexpr float kFinalBlik = 1.8f;
constexpr float kMenuPerLetter = 0.75f;
constexpr float kFinalGlintAfter = 1.2f;
constexpr int kDances = 5;
constexpr float kThreeLettersMargin = 240;
constexpr const char* kSprayClip = "WATER_SPRAY";

// Other systems here wait for these components to be removed: the loss of Delay can start the
// spray, and the loss of DanceDelay starts the dance.
BATHROOM_COUNTDOWN(BathroomDelaySystem, Delay, delay);
BATHROOM_COUNTDOWN(BathroomWaitForDanceDelaySystem, DanceDelay, danceDelay);

// To the barrels

class LetterGoToBarrelWhenCleanedSystem final : public ReactiveSystem<E> {
public:
    // CleanedLetter works as a turn. One letter holds it at a time, and setting it on the next
    // letter wakes this system again.
    LetterGoToBarrelWhenCleanedSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::CleanedLetter.Added()), game_(game), tweens_(tweens) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter(); }

    // The collected list is ignored in favour of the entity holding CleanedLetter now, so a run
    // where the flag has already gone does nothing.
    void React(const std::vector<E*>&) override {
        E* letter = game_.cleanedLetterEntity();
        if (!letter || !TransformOf(letter)) return;
        // The place where the letter stood is marked available again before the letter leaves it.
        if (letter->hasLetterStandPoint()) {
            if (E* point = game_.GetEntityWithWayPointId(letter->letterStandPoint().value)) point->isAvailable(true);
        }
        // The id is used for a new way point just below, and the letter stores it as both its
        // current way point and its final destination, so the three must stay the same value.
        const int id = WayPoints::Next(
            game_, AllOf(M::WayPoint), [](E* p) { return p->hasWayPointId(); },
            [](E* p) { return p->hasWayPointId() ? p->wayPointId().value : -1; });
        const Ref<Transform> root = letter->transform().value;
        const E* silhouette = game_.GetEntityWithSilhouette(root->InstanceId());
        // Without a silhouette, or one without a transform, the letter jumps from its own position
        // as the reference, so it goes straight up.
        const Vector3 p =
            silhouette && TransformOf(silhouette) ? silhouette->transform().value->Position() : root->Position();
        float x = p.x;
        // A base word letter sits off centre inside its root, so the root must land beside the
        // target for the letter to land on it. With a silhouette at x 200, a child offset of 30
        // and a letter scale of 1.5, the root goes to 200 - 45 = 155 and the child ends at 200.
        if (letter->isLetterFromBaseWord() && root->ChildCount() > 0) {
            x -= root->GetChild(0)->LocalPosition().x * Level(game_).letterScale.x;
        }
        const Vector3 target{x, p.y + kAboveSilhouette, kOnBarrelDepth};
        WayPoints::NewTempWayPoint(game_, id, target);
        letter->ReplaceCurrentWayPoint(id);
        letter->ReplaceFinalDestination(id);
        letter->ReplaceMoveSpeed(kJumpSpeed);
        letter->ReplaceMoveDelay(kJumpHold);
        // The body is removed before the tween starts, so physics does not move the root while the
        // tween is setting its position.
        if (const Ref<Rigidbody> body = root->sceneObject->GetComponent<Rigidbody>()) Destroy(body);
        // Moving stays set for the whole delay and jump. Its removal in the callback is the signal
        // DeleteSilhouettesSystem waits for, so it must be set before the tween can finish.
        letter->isMoving(true);
        // The callback runs more than a second later, so it holds a Ref and tests it instead of
        // relying on the raw pointer.
        const Ref<BathroomGameEntity> held = letter;
        tweens_.Keep(Tweens::Jump(root, target, 1, 1, kJumpSeconds, true)
                         .SetDelay(kJumpAfter)
                         .SetEase(Ease::Linear)
                         .OnComplete([held] {
                             if (held) held->isMoving(false);
                         }));
        letter->isNeedJumpStartAnimation(true);
        const E& settings = Settings(game_);
        // Base word letters are not voiced on their own here; their shared sound comes in the
        // celebration through the base word entity.
        if (!letter->isLetterFromBaseWord() && !letter->isBathroomNeedMuteLetter()) {
            PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(settings.bathroomWord().value,
                                                               letter->bathroomLetterPositionInWord().value);
        }
        // This gives up the turn. It has to come before the check at the end, which promotes a
        // waiting letter only when no letter holds CleanedLetter.
        letter->isCleanedLetter(false);
        // The first base word letter to go takes the others along. They are given the same flag,
        // so the group searched here is empty when their own turn comes and they do not send each
        // other again. The flag's addition also wakes CameraZoomSystem.
        if (letter->isLetterFromBaseWordJumpOnBarrel()) {
            for (E* other :
                 game_.GetGroup(AllOf(M::LetterFromBaseWord).NoneOf(M::LetterFromBaseWordJumpOnBarrel)).GetEntities()) {
                other->isLetterFromBaseWordJumpOnBarrel(true);
                if (other->hasMoveDelay()) other->RemoveMoveDelay();
                other->ReplaceStarsPlayDelay(kSecondOfPair);
                SendCleanLetterToBarrel(other, game_);
            }
        }
        // A letter that became clean while this one had the turn goes next.
        if (!game_.isCleanedLetter()) {
            // Only the first waiting letter is promoted. Its own run promotes the next, so the
            // queue drains one letter at a time.
            const auto waiting = game_.GetGroup(M::LetterNeedGoToBarrel).GetEntities();
            if (!waiting.empty()) {
                waiting.front()->isLetterNeedGoToBarrel(false);
                waiting.front()->isCleanedLetter(true);
            }
        }
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
};

/// A letter's silhouette shrinks away once it has jumped.
class DeleteSilhouettesSystem final : public ReactiveSystem<E> {
public:
    DeleteSilhouettesSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::Moving.Removed()), game_(game), tweens_(tweens) {}

private:
    // Letters also stop moving for other reasons, so the jump end flag must be present when Moving
    // goes or the silhouette is left alone.
    bool Filter(E* letter) override { return letter->isNeedJumpEndAnimation() && letter->hasLiveLetterCharacter(); }

    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            // The key is the instance id of the letter's root transform, the same one the jump
            // used to find its target.
            E* silhouette = game_.GetEntityWithSilhouette(letter->transform().value->InstanceId());
            const Ref<Transform> transform = TransformOf(silhouette);
            if (!transform) continue;
            const Ref<BathroomGameEntity> held = silhouette;
            // The component goes at once while the entity lives on until the shrink ends. A later
            // lookup by this id no longer finds it, so a second shrink cannot start on the same
            // silhouette.
            silhouette->RemoveSilhouette();
            tweens_.Keep(Tweens::Scale(transform, Vector3(), kSilhouetteShrink)
                             .SetEase(Ease::InOutBack)
                             .OnComplete([held, transform] {
                                 // The scene object is destroyed before its entity, and each is
                                 // tested on its own because either may have gone during the
                                 // shrink.
                                 if (transform) Destroy(transform->sceneObject);
                                 if (held) held->Destroy();
                             }));
        }
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
};

// Sets the flag that starts the celebration, by comparing the number of live letters with the
// number of those that also stand on a barrel.
class CheckIfAllLettersOnBarrelsSystem final : public ReactiveSystem<E> {
public:
    explicit CheckIfAllLettersOnBarrelsSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::LetterStandOnBarrel.Added()),
          game_(game),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          standing_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::LetterStandOnBarrel))) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter(); }

    void React(const std::vector<E*>&) override {
        // The second group is a subset of the first, so equal counts mean no letter is missing.
        // The flag check keeps the celebration from being scheduled twice, and the letter that
        // passed Filter ensures there is a front entity.
        if (letters_.Count() == standing_.Count() && !game_.isAllLettersOnBarrels()) {
            letters_.GetEntities().front()->isAllLettersOnBarrels(true);
        }
    }

    BathroomGameContext& game_;
    Group<E> letters_, standing_;
};

/// Writes the celebration's schedule.
class AllLetterOnBarrelsSystem final : public ReactiveSystem<E> {
public:
    AllLetterOnBarrelsSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::AllLettersOnBarrels.Added()),
          game_(game),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          tweens_(tweens) {}

private:
    // With three single letters the total is 0.9 * 3 + 1.5 = 4.2: voices fall at 1.5, 2.4 and 3.3
    // seconds, the word at 4.2 and the dance at 6.2. These are only timers; the systems below
    // count them down and act when they are removed.
    void React(const std::vector<E*>&) override {
        auto letters = letters_.GetEntities();
        const int n = static_cast<int>(letters.size());
        const float all = kVoiceStep * static_cast<float>(n) + kVoiceStart;
        E* baseWord = game_.baseWordEntity();
        if (baseWord) baseWord->ReplaceBathroomVoiceType(VoiceType::Phonics);
        E& settings = Settings(game_);
        // The settings entity carries the word itself: its type selects the word voice, its group
        // holds every letter, and its JoyDelay running out makes them rejoice together and
        // finishes the game.
        settings.ReplaceBathroomVoiceType(VoiceType::Word);
        // Refs are copied because the list is used later, both by the settings entity and by the
        // delayed call, when some letters may be gone.
        std::vector<Ref<BathroomGameEntity>> everyone(letters.begin(), letters.end());
        settings.ReplaceGroupJumpDelay(everyone, 0);
        settings.ReplaceJoyDelay(all);
        const AnimationSettings& animation = settings.animationSettings();
        // Capturing animation by value copies the settings object, so the call does not depend on
        // the component still being there. It is timed for the same moment as the joint joy.
        tweens_.Keep(Tweens::DelayedCall(all, [everyone, animation] {
            for (const Ref<BathroomGameEntity>& letter : everyone) {
                if (letter && AnimatorOf(letter.Get())) U::DeactivateIdles(*letter, animation);
            }
        }));
        // Stars are spread in the group's own order, since the sort by position comes later: 1.8,
        // 2.1, 2.4 seconds and so on.
        float stars = kStarsFrom;
        for (E* letter : letters) {
            letter->ReplaceDanceDelay(all + kDanceAfter - kVoiceStart);
            letter->ReplaceStarsPlayDelay(stars);
            stars += kStarsApart;
        }
        // Voices must run from left to right, and the group's order says nothing about position.
        // Everything timed below relies on this sort.
        std::ranges::stable_sort(letters, {}, [](E* l) { return l->transform().value->Position().x; });
        float t = kVoiceStart;
        bool pairDone = false;
        // The number of base word letters splits one voice step between them. With two letters
        // each moves the clock by 0.45, so the whole group takes the same 0.9 as one single
        // letter.
        const int pairSize = baseWord ? static_cast<int>(baseWord->baseWord().letters.size()) : 1;
        for (E* letter : letters) {
            if (!letter->isLetterFromBaseWord()) {
                letter->ReplaceJoyDelay(t);
                letter->ReplaceBathroomVoiceType(VoiceType::Letter);
                t += kVoiceStep;
            } else {
                // The group is timed once, at the turn of its leftmost letter. Its joy and sound
                // belong to the base word entity, so the letters themselves get no JoyDelay.
                if (!pairDone && baseWord) {
                    baseWord->ReplaceGroupJumpDelay(baseWord->baseWord().letters, 0);
                    baseWord->ReplaceJoyDelay(t);
                    pairDone = true;
                }
                t += kVoiceStep / static_cast<float>(pairSize);
            }
            const Ref<Transform> root = letter->transform().value;
            // A base word letter has one more level between root and character. If that level has
            // no children, the first child is taken as for a single letter.
            const Ref<Transform> character = letter->isLetterFromBaseWord() && root->GetChild(0)->ChildCount() > 0
                                                 ? root->GetChild(0)->GetChild(0)
                                                 : root->GetChild(0);
            if (const Ref<Transform> body = character->Find("MESHES_FINAL/BODY")) {
                U::SetLayerRecursively(body->sceneObject, "LiveLetter");
            }
        }
        settings.ReplaceFinalBlikDelay(kFinalBlik);
    }

    BathroomGameContext& game_;
    Group<E> letters_;
    GameTweens& tweens_;
};

/// Holds every joy back while a letter whose joy is due is still blending between its animations.
void HoldBack(Group<E>& group) {
    // Both waiting systems use the group of JoyDelay entities, so this moves letters, base word
    // and word together and keeps their order. The due entity itself goes back above zero, so it
    // counts down once more before its animator is tested again.
    for (E* each : group.GetEntities()) each->joyDelay().value += Time::Delta();
}

// Only layer 0 is looked at. A letter without an animator counts as not blending, so it cannot
// block the others.
bool InTransition(const E* letter) {
    const Ref<Animator> animator = AnimatorOf(letter);
    return animator && animator->IsInTransition(0);
}

// Counts down the joys of entities that rejoice alone. Those with a GroupJumpDelay are left to the
// next system, so no timer is counted by both.
class BathroomWaitForJoyDelaySystem final : public IExecuteSystem {
public:
    explicit BathroomWaitForJoyDelaySystem(BathroomGameContext& game) : group_(game.GetGroup(M::JoyDelay)) {}

    void Execute() override {
        for (E* entity : group_.GetEntities()) {
            if (entity->hasGroupJumpDelay() || !entity->hasJoyDelay()) continue;
            float& left = entity->joyDelay().value;
            // The frame that takes the timer to zero or below only subtracts; the joy comes in a
            // later frame at the earliest.
            if (left > 0) {
                left -= Time::Delta();
            } else if (InTransition(entity)) {
                HoldBack(group_);
                return;
            } else {
                // Removing JoyDelay wakes the voice system and adding the flag wakes the animation
                // system, so sound and movement come from the same step.
                entity->RemoveJoyDelay();
                entity->isNeedJoyfullAnimation(true);
            }
        }
    }

private:
    Group<E> group_;
};

// Counts down the joys that several letters share, for the base word and for the whole row. The
// letters start together, so one that is still blending delays them all.
class BathroomWaitForGroupJoyFullDelaySystem final : public IExecuteSystem {
public:
    explicit BathroomWaitForGroupJoyFullDelaySystem(BathroomGameContext& game) : group_(game.GetGroup(M::JoyDelay)) {}

    void Execute() override {
        for (E* entity : group_.GetEntities()) {
            if (!entity->hasGroupJumpDelay() || !entity->hasJoyDelay()) continue;
            float& left = entity->joyDelay().value;
            if (left > 0) {
                left -= Time::Delta();
                continue;
            }
            // A copy, because the component that holds the list is removed further down.
            const auto letters = entity->groupJumpDelay().letters;
            if (std::ranges::any_of(letters, [](const Ref<BathroomGameEntity>& l) { return InTransition(l.Get()); })) {
                HoldBack(group_);
                return;
            }
            for (const Ref<BathroomGameEntity>& letter : letters) {
                if (letter) letter->isNeedJoyfullAnimation(true);
            }
            // Losing JoyDelay is what triggers the voice; the entity's voice type then decides
            // between the base word's sound and the word.
            entity->RemoveJoyDelay();
            entity->RemoveGroupJumpDelay();
        }
    }

private:
    Group<E> group_;
};

// Turns the one-shot joy flag into the animator's bool.
class BathroomLetterJoyFullSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomLetterJoyFullSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::NeedJoyfullAnimation.Added()) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter(); }

    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            // A letter can rejoice twice, at its own turn and again with the word. The flag is
            // cleared here so that setting it later counts as a new addition and wakes this system
            // again.
            letter->isNeedJoyfullAnimation(false);
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool("JOYFULL_T", true);
        }
    }
};

class BathroomSetDanceAnimationSystem final : public ReactiveSystem<E> {
public:
    // The reference is kept for the life of the system, so the animation settings object must stay
    // in place that long.
    explicit BathroomSetDanceAnimationSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::DanceDelay.Removed()), animation_(Settings(game).animationSettings()) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter(); }

    void React(const std::vector<E*>& letters) override {
        // The dance is drawn once per run, not per letter, so letters whose delays end together
        // dance the same one. The schedule gives them equal delays for this.
        const std::string dance = animation_.danceStateName + std::to_string(U::RandomInt(1, kDances));
        for (E* letter : letters) {
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool(dance, true);
        }
    }

    const AnimationSettings& animation_;
};

/// Voices each letter, the pair's sound and the word as their joys come, and hands the game on with the word.
class BathroomVoiceAfterDelaySystem final : public ReactiveSystem<E> {
public:
    BathroomVoiceAfterDelaySystem(BathroomGameContext& game, std::shared_ptr<MinigameSceneParameters> parameters)
        : ReactiveSystem(game, M::JoyDelay.Removed()), game_(game), parameters_(std::move(parameters)) {}

private:
    // An entity without a voice type can still rejoice; it just does so silently.
    bool Filter(E* entity) override { return entity->hasBathroomVoiceType(); }

    void React(const std::vector<E*>& entities) override {
        const std::string& word = Settings(game_).bathroomWord().value;
        for (E* entity : entities) {
            switch (entity->bathroomVoiceType().value) {
                case VoiceType::Letter:
                    // The mute flag silences the voice only. The joy animation was set separately
                    // and still plays.
                    if (!entity->isBathroomNeedMuteLetter()) {
                        PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(
                            word, entity->bathroomLetterPositionInWord().value);
                    }
                    break;
                case VoiceType::Phonics: Sounds::VoicePhonics(); break;
                case VoiceType::Word: {
                    Sounds::VoicePhonicsWord();
                    if (const Ref<SceneObject> blick = SceneObject::Find("Camera_Letters_Blick"))
                        blick->SetActive(false);
                    // The menu waits longer for longer words: four characters give 0.75 * 4 = 3
                    // seconds. The count comes from Characters and not from the string's byte
                    // length.
                    const float delay = kMenuPerLetter * static_cast<float>(Engine::Text::Characters(word).size());
                    if (parameters_ && parameters_->Executor) parameters_->Executor->FinishGame(delay);
                    break;
                }
                // A new voice type must get its own case, or the first entity carrying it throws
                // here.
                default: throw RangeError("Unknown voice type");
            }
        }
    }

    BathroomGameContext& game_;
    std::shared_ptr<MinigameSceneParameters> parameters_;
};

/// The final shine sets off across the row once the celebration has begun.
class FinalBlikStartSystem final : public IExecuteSystem {
public:
    explicit FinalBlikStartSystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        E& settings = Settings(game_);
        // The delay component doubles as the run-once guard: it is added by the schedule and
        // removed after the launch, and without it nothing happens.
        if (!settings.hasFinalBlikDelay()) return;
        float& left = settings.finalBlikDelay().value;
        // The flight starts in the first frame after the delay has run out.
        if (left >= 0) {
            left -= Time::Delta();
            return;
        }
        const int id = WayPoints::Next(
            game_, AllOf(M::WayPoint), [](E* p) { return p->hasWayPointId(); },
            [](E* p) { return p->hasWayPointId() ? p->wayPointId().value : -1; });
        // The target is a fixed point and does not depend on the number of letters or on the
        // camera's final framing.
        WayPoints::NewTempWayPoint(game_, id, {500, 290, -30});
        if (E* shine = game_.finalShineEntity()) {
            shine->ReplaceCurrentWayPoint(id);
            shine->ReplaceFinalDestination(id);
            shine->ReplaceMoveSpeed(1000);
            // Its first glint over the stars comes as it settles over the row; then every few seconds.
            shine->ReplaceShineDelay(kFinalGlintAfter);
        }
        // Removed even when there is no shine entity, so the launch is not tried again every
        // frame.
        settings.RemoveFinalBlikDelay();
    }

private:
    BathroomGameContext& game_;
};

/// Once every letter is clean the camera frames their row.
class CameraZoomSystem final : public ReactiveSystem<E> {
public:
    // Two triggers are needed because a base word letter that is merely clean does not count yet;
    // the jump flag brings the system back for it.
    CameraZoomSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::Cleaned.Added(), M::LetterFromBaseWordJumpOnBarrel.Added()),
          game_(game),
          tweens_(tweens) {}

    // Gives the camera height for a future size. The size is changed only to measure the view's
    // world height h, then restored. The view's top is placed at the top limit unless its bottom
    // would then lie above the bottom limit, in which case it rests on the bottom. With limits 300
    // and -200, h = 400 gives y = 0 and h = 700 gives y = -50.
    static float FindNeededCameraPosition(Camera& camera, float currentCameraOrthographicSize,
                                          float neededCameraOrthographicSize, float top, float bottom) {
        camera.orthographicSize = neededCameraOrthographicSize;
        const float h = camera.ViewportToWorldPoint({1, 1, 0}).y - camera.ViewportToWorldPoint({0, 0, 0}).y;
        camera.orthographicSize = currentCameraOrthographicSize;
        return top - h > bottom ? bottom + h / 2 : top - h / 2;
    }

private:
    void React(const std::vector<E*>& entities) override {
        const E* first = entities.front();
        // Only the first collected entity is examined, so it decides for the whole batch.
        if (first->isLetterFromBaseWord() && !first->isLetterFromBaseWordJumpOnBarrel()) return;
        const BathroomLevelSetings& level = Level(game_);
        if (Settings(game_).cleanedLettersCount().value != level.lettersCount) return;
        StartCameraMoving(level);
    }

    void StartCameraMoving(const BathroomLevelSetings& level) {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        const int n = Settings(game_).cleanedLettersCount().value;
        const float s0 = camera->orthographicSize;
        const float w0 = camera->ViewportToWorldPoint({1, 1, 0}).x - camera->ViewportToWorldPoint({0, 0, 0}).x;
        const float m = n == 3 ? kThreeLettersMargin : 2 * level.edgeOffsetX;
        // Visible width grows in proportion to orthographic size, so the size is scaled by wanted
        // width over current width. Four letters 150 wide with an edge offset of 60 need 120 + 600
        // = 720; with a size of 300 showing 1200, the new size is 180.
        const float s1 = s0 * (m + level.letterWidthInGameCoordinates * static_cast<float>(n)) / w0;
        const float y = FindNeededCameraPosition(*camera, s0, s1, level.maximumAllowableCameraTopEdge,
                                                 level.recommendedCameraBottomEdge);
        // Zoom and vertical move share one duration so that they end together; the height was
        // worked out for the final size, not for the sizes in between.
        tweens_.Keep(Tweens::OrthographicSize(camera, s1, level.cameraFinalMovingDuration));
        tweens_.Keep(Tweens::MoveY(camera->transform, y, level.cameraFinalMovingDuration));
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
};

/// Once every letter is clean the shower leaves, and the finger no longer counts.
class BathroomDeactivateShowerSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomDeactivateShowerSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Cleaned.Added()), game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    void React(const std::vector<E*>&) override {
        // Here the count is compared with the live letters in the game, while the camera compares
        // it with the level's own number.
        if (Settings(game_).cleanedLettersCount().value != letters_.Count()) return;
        if (E* shower = game_.showerEntity()) shower->isShowerNeedHide(true);
        if (E* spray = game_.showerSpreyEntity()) spray->isShowerGoBack(true);
        // The jet spray system runs only while a touch entity exists, so destroying it also stops
        // new sprays from starting.
        if (E* touch = game_.mouseTouchEntity()) touch->Destroy();
    }

    BathroomGameContext& game_;
    Group<E> letters_;
};

// The spray at the jets' ends

class BathroomHideSprayEndAnimSystem final : public ReactiveSystem<E> {
public:
    // The animation target is present while a spray clip is assigned to the jet; its removal is
    // taken as the end of the clip, and the spray is hidden.
    explicit BathroomHideSprayEndAnimSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::AnimationTargetSceneObject.Removed()) {}

private:
    bool Filter(E* jet) override { return jet->hasJetEndObjectTransform(); }

    void React(const std::vector<E*>& jets) override {
        for (E* jet : jets) {
            if (jet->hasJetSprayControlTransform() && jet->jetSprayControlTransform().value) {
                jet->jetSprayControlTransform().value->sceneObject->SetActive(false);
            }
        }
    }
};

// Restarts the spray at each jet's end while the finger is down, with a different drop mesh and a
// random pause each time.
class BathroomReplaceAnimationOnSprayEndSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomReplaceAnimationOnSprayEndSystem(BathroomGameContext& game)
        : game_(game), jets_(game.GetGroup(M::JetEndObjectTransform)) {}

    void Initialize() override { drops_ = Level(game_).drops; }

    void Execute() override {
        if (!game_.isMouseTouch()) return;
        const E& settings = Settings(game_);
        for (E* jet : jets_.GetEntities()) {
            // A jet is skipped while its pause runs, while its end is in the sponge, while a clip
            // is still assigned, or until the settings flag allows sprays. The Delay check also
            // guarantees that AddDelay below never meets an existing one.
            if (jet->hasDelay() || jet->isEndInSpongeCollider() || !settings.isCanPlayJetEndAnim() ||
                jet->hasAnimationTargetSceneObject() || !jet->hasJetSprayControlTransform()) {
                continue;
            }
            const Ref<Transform> spray = jet->jetSprayControlTransform().value;
            if (!spray) continue;
            // The spray was switched off when its last clip ended, so it must be active again
            // before the clip is assigned.
            spray->sceneObject->SetActive(true);
            ChangeDrops(spray);
            jet->ReplaceAnimationTargetSceneObject(spray->sceneObject);
            jet->ReplaceAnimation(std::string(kSprayClip));
            // The random length keeps the jets from restarting in step.
            jet->AddDelay(U::RandomFloat(0.01f, 0.2f));
        }
    }

private:
    /// Gives the spray's drops another of the drop meshes than the one they show.
    void ChangeDrops(const Ref<Transform>& spray) {
        if (drops_.empty() || spray->ChildCount() == 0 || spray->GetChild(0)->ChildCount() == 0) return;
        const Ref<MeshRenderer> filter = spray->GetChild(0)->GetChild(0)->sceneObject->GetComponent<MeshRenderer>();
        if (!filter) return;
        const std::string name = filter->mesh ? filter->mesh->name : std::string();
        // The sixth character of the mesh name is compared with the drawn index, so mesh names
        // must carry their index there. A shorter name gives -1, which no index matches, and the
        // first draw is accepted.
        const std::string mark = name.size() >= 6 ? name.substr(5, 1) : "-1";
        const int most = std::min(3, static_cast<int>(drops_.size()) - 1);
        int r = U::RandomInt(0, most);
        // The limit on tries matters when there is a single mesh: index 0 could then match
        // forever. After 16 tries the same mesh is simply kept.
        for (int tries = 0; std::to_string(r) == mark && tries < 16; ++tries) r = U::RandomInt(0, most);
        filter->mesh = drops_[r];
    }

    BathroomGameContext& game_;
    Group<E> jets_;
    std::vector<std::shared_ptr<Mesh>> drops_;
};

// Opens the spray once the starting delay is over: plays the shower sound and sets the flag that
// the jet system checks.
class BathroomPlaySprayEndAnimSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomPlaySprayEndAnimSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Delay.Removed()), game_(game) {
        // Looked up once, at construction, so the source must already be in the scene by then;
        // otherwise the spray starts without sound.
        if (const Ref<SceneObject> source = SceneObject::Find("ShowerAudioSource")) {
            audio_ = source->GetComponent<AudioSource>();
        }
    }

private:
    bool Filter(E* entity) override { return entity->isNeedStartPlayingJetEndAnim(); }

    void React(const std::vector<E*>& entities) override {
        // If the last letter became clean during the delay, the shower is already leaving, so
        // neither sound nor spray begins.
        if (game_.isShowerNeedHide()) return;
        E* settings = entities.front();
        if (audio_) audio_->Play();
        // The request is used up here, so later delays ending on the same entity do not play the
        // sound again.
        settings->isNeedStartPlayingJetEndAnim(false);
        settings->isCanPlayJetEndAnim(true);
    }

    BathroomGameContext& game_;
    Ref<AudioSource> audio_;
};

}  // namespace

// The systems never call each other; they meet only through components in the shared game context.
// They keep references to the game and the tweens, so both must outlive the tree.
void AddFinal(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<BathroomDelaySystem>(game);
    tree.Add<LetterGoToBarrelWhenCleanedSystem>(game, services.tweens);
    tree.Add<DeleteSilhouettesSystem>(game, services.tweens);
    tree.Add<CheckIfAllLettersOnBarrelsSystem>(game);
    tree.Add<AllLetterOnBarrelsSystem>(game, services.tweens);
    tree.Add<BathroomWaitForJoyDelaySystem>(game);
    tree.Add<BathroomWaitForGroupJoyFullDelaySystem>(game);
    tree.Add<BathroomLetterJoyFullSystem>(game);
    tree.Add<BathroomSetDanceAnimationSystem>(game);
    tree.Add<BathroomWaitForDanceDelaySystem>(game);
    tree.Add<BathroomVoiceAfterDelaySystem>(game, services.parameters);
    tree.Add<FinalBlikStartSystem>(game);
    tree.Add<CameraZoomSystem>(game, services.tweens);
    tree.Add<BathroomDeactivateShowerSystem>(game);
    tree.Add<BathroomHideSprayEndAnimSystem>(game);
    tree.Add<BathroomReplaceAnimationOnSprayEndSystem>(game);
    tree.Add<BathroomPlaySprayEndAnimSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
