/*
 * Runs a word game on a three-lane road as a list of small systems that talk through flags and
 * short-lived entities in a shared context. Within a frame, input and logic systems come first and
 * raise requests such as stop, jump or change lane; behaviour systems then carry them out with
 * animators and tweens and clear the flags. The player keeps its x while the road blocks slide
 * left, so stopping or flying over an obstacle is largely a change of road speed. Longer actions
 * are tween sequences whose callbacks raise flags again, so the order in which the systems are
 * registered is part of the logic.
 */
#include "games/running/systems.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/core/sound/state_with_sound.h"
#include "app/world/components/helper_hand.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "games/running/behaviours.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using M = DashvaleGameMatcher;
using E = DashvaleGameEntity;
using Vantorin::CameraShakeType;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;

// The road systems' numbers assume the default settings: a block is 5000 long, its root at its first cell's centre.
constexpr float kBlockY = -100;
// The first root goes to left + 500 and the second to left + 5500, one block length of 5000 apart,
// so the two starting blocks adjoin.
constexpr float kFirstBlockShift = 500;
constexpr float kSecondBlockShift = 5500;
// Belongs together with kFullyOnScreen: a new block is asked for once the last root is at right -
// 4250, and it is placed at right + 750, which is 4250 + 750 = 5000 further on. Changing one of
// the two alone opens a gap or makes blocks overlap.
constexpr float kSpawnShift = 750;
// A block counts as gone when its root lies 4750 or more to the left of the screen's left edge:
// with that edge at -1500, at -6250 or less.
constexpr float kBehindTheScreen = 4750;
constexpr float kFullyOnScreen = 4250;
// Where the second part waits after its block was deleted, and below it, where it waits before its
// first use. The spawning logic does not look at these positions but at whether the part has a
// parent.
constexpr Vector3 kParkedSecondPart{0, 2000, 0};
constexpr Vector3 kHiddenSecondPart{1100, 1100, 0};

// Puts the current time straight after the text, which is why the callers' texts end in spaces.
void Trace(std::string_view text) { Log::Write(LogType::Log, fmt::format("{}{}", text, Time::Now())); }

const Vantorin::Components::DashvaleGameSettings& Settings(DashvaleGameContext& context) {
    return context.dashvaleGameSettings();
}

// Gives the same settings for writing. The jump code changes distanceToPlayerFromScreenEdge
// through this and the road mover reads it back as its speed, so a write takes effect at the
// road's next step.
Vantorin::Components::DashvaleGameSettings& MutableSettings(DashvaleGameContext& context) {
    return context.dashvaleGameSettings();
}

// Gives an empty reference for a null entity as well as for one without a transform, so callers
// can pass a lookup straight in and test one result.
Ref<Transform> TransformOf(const E* entity) {
    return entity && entity->hasOnlyTransform() ? entity->onlyTransform().value : Ref<Transform>();
}

// An empty result can also mean that the component is there but holds no animator, because letters
// get whatever GetComponent finds on their body. Callers therefore test the animator itself, not
// hasAnimator.
Ref<Animator> AnimatorOf(const E* letter) {
    return letter && letter->hasAnimator() ? letter->animator().value : Ref<Animator>();
}

/// The player's letters, front letter first.
std::vector<E*> FrontFirst(E* player) {
    std::vector<E*> letters;
    if (!player || !player->hasWordUnitLetters()) return letters;
    for (const Ref<E>& letter : player->wordUnitLetters().value) {
        if (letter) letters.push_back(letter.Get());
    }
    // The stored list runs from the rear letter to the front one, so A, B, C becomes C, B, A. The
    // stop and jump code delays letters by their index in this order.
    std::ranges::reverse(letters);
    return letters;
}

// Returns the letters in stored order, which for the player ends with the front letter. Empty
// references are left out, so an index here need not match the stored list; a null unit gives an
// empty vector.
std::vector<E*> LettersOf(const E* unit) {
    std::vector<E*> letters;
    if (!unit || !unit->hasWordUnitLetters()) return letters;
    for (const Ref<E>& letter : unit->wordUnitLetters().value) {
        if (letter) letters.push_back(letter.Get());
    }
    return letters;
}

// Leaves a request that Dashvale_SetEyesDirectionSystem turns into a tween. As it replaces an
// older request, the last one made before that system runs wins.
void SetEyes(E* letter, float direction) {
    if (letter) letter->ReplaceNeedSetEyesDirection(direction);
}

// Keeps the sequence on an entity of its own, so several can run side by side. Greet instead puts
// its sequence on the letter, because a greeting has to be found and killed through that letter.
void StoreSequence(DashvaleGameContext& context, const Sequence& sequence) {
    context.CreateEntity()->AddMotionSequence(sequence);
}

/// The clip of a number's name, which numbers say where letters say theirs.
void VoiceNumber(const std::string& number) {
    Sounds::PlaySoundWithoutMute(MinigamesSoundsManager::GetAudioClip(BundleName::SoundNumberName, number));
}

/// What a unit says: a letter its name, a family its sound, a number its name.
void VoiceUnit(const IWordService& words, const std::vector<E*>& letters) {
    // The number test comes first, so a number with a single letter object is not spoken as a
    // letter. After that the count decides: none stays silent, one says its name, two or more play
    // the phonics sound.
    if (words.IsNumber()) {
        VoiceNumber(words.GetWord());
    } else if (letters.size() < 2) {
        if (!letters.empty()) Sounds::VoiceLetter(letters.front()->liveLetterCharacter().letterTranslit);
    } else {
        Sounds::VoicePhonics();
    }
}

Ref<Camera> MainCamera() { return Camera::Main(); }

// -- 1. Input -------------------------------------------------------------------------------------------------------

class Dashvale_InputSystem final : public IExecuteSystem {
public:
    Dashvale_InputSystem(DashvaleGameContext& context, IInputService& input) : context_(context), input_(input) {}

    // Keeps at most one touch and one swipe entity, which live until this system's next run, so
    // the systems after it see the same input for the whole frame. While the input is locked both
    // are removed, including what is left from the frame in which the lock was set.
    void Execute() override {
        if (context_.isLockInput()) {
            DestroyInputEntities();
            return;
        }
        CatchTouchUp();
        CatchSwipe();
    }

private:
    void DestroyInputEntities() {
        if (E* up = context_.mouseTouchUpEntity()) up->Destroy();
        if (E* swipe = context_.swipeEntity()) swipe->Destroy();
    }

    void CatchTouchUp() {
        if (const std::optional<Vector3> up = input_.GetTouchUp()) {
            // Setting the flag makes the entity that the next line writes to. A touch up in two
            // frames running reuses it and just changes the position.
            if (!context_.isMouseTouchUp()) context_.isMouseTouchUp(true);
            context_.mouseTouchUpEntity()->ReplacePosition(*up);
        } else if (E* entity = context_.mouseTouchUpEntity()) {
            entity->Destroy();
        }
    }

    void CatchSwipe() {
        const LLSwipeDirection swipe = input_.GetSwipe();
        // The old swipe goes even when no new one came, so a swipe is acted on in one frame only.
        // The tap systems return when a swipe exists, so a touch and a swipe in the same frame
        // count as a swipe.
        if (E* old = context_.swipeEntity()) old->Destroy();
        if (swipe != LLSwipeDirection::None) context_.CreateEntity()->AddSwipe(swipe);
    }

    DashvaleGameContext& context_;
    IInputService& input_;
};

// -- 2. The start ---------------------------------------------------------------------------------------------------

class Dashvale_InitializeLogicSystem final : public IInitializeSystem {
public:
    explicit Dashvale_InitializeLogicSystem(DashvaleGameContext& context) : context_(context) {}

    // Raises the start requests for the first executed frame. Their order here is free, but the
    // order of their consumers is not: letters, the player from the first unit, its entrance, the
    // road, and then the second part from the units that are not the player.
    void Initialize() override {
        context_.isNeedInitializeLetters(true);
        context_.isNeedInitializePlayer(true);
        context_.isNeedInitializeRoad(true);
        context_.isNeedPlayerInvasion(true);
        context_.isNeedInitializeWordSecondPart(true);
    }

private:
    DashvaleGameContext& context_;
};

// -- 3. Road spawning logic -----------------------------------------------------------------------------------------

// -- 4. Breaking an obstacle by a tap -------------------------------------------------------------------------------

class Dashvale_DestroyObstacleLogic final : public IExecuteSystem {
public:
    explicit Dashvale_DestroyObstacleLogic(DashvaleGameContext& context) : context_(context) {}

    // Has to run before the jump and lane systems, which stand back once a destroy request exists;
    // otherwise a tap on an obstacle could also count as a jump or a lane change. The name must
    // equal OBSTACLE, not merely contain it.
    void Execute() override {
        if (!context_.isMouseTouchUp() || context_.hasSwipe()) return;
        const Ref<Camera> camera = MainCamera();
        if (!camera) return;
        const auto hit =
            Physics::Raycast(camera->ScreenPointToRay(context_.mouseTouchUpEntity()->position().value), 1000);
        if (hit && hit->sceneObject->name == obstacleNameTrigger) DestroyObstacle(hit->transform);
    }

private:
    // The touched mark and the transform tell Dashvale_DestroyObstacleSystem that an object is to
    // be shrunk. A request without them, as a lane change makes it, merely forgets the met
    // obstacle.
    void DestroyObstacle(const Ref<Transform>& obstacle) {
        E* entity = context_.CreateEntity();
        entity->isNeedDestroyObstacle(true);
        entity->isObstacleTouched(true);
        entity->AddOnlyTransform(obstacle);
    }

    DashvaleGameContext& context_;
    const std::string obstacleNameTrigger = "OBSTACLE";
};

// -- 5, 6. What a tap hit, and the player's answer ------------------------------------------------------------------

class Dashvale_WhatTouchedLogic final : public IExecuteSystem {
public:
    explicit Dashvale_WhatTouchedLogic(DashvaleGameContext& context) : context_(context) {}

    // Finds the unit behind a tapped letter: the parent of the hit object is looked up by the
    // instance id stored when the units were built. A letter detached for a hop between lanes has
    // no parent, so a tap on it marks nothing.
    void Execute() override {
        if (!context_.isMouseTouchUp() || context_.hasSwipe()) return;
        const Ref<Camera> camera = MainCamera();
        if (!camera) return;
        const auto hit =
            Physics::Raycast(camera->ScreenPointToRay(context_.mouseTouchUpEntity()->position().value), 1000);
        if (!hit || !Text::Contains(hit->sceneObject->name, "CONTROL")) return;
        const Ref<Transform> parent = hit->transform->Parent();
        if (!parent) return;
        // The mark lasts until the clean-up of this frame. It makes the player speak, and it keeps
        // the lane logic from taking the same tap as a lane change.
        if (E* unit = context_.GetEntityWithInstanceID(parent->InstanceId())) unit->isTouched(true);
    }

private:
    DashvaleGameContext& context_;
};

// Answers a tap on the player with its voice, whatever the player is doing, but adds a wave just
// while it stands before an obstacle. It depends on the mark set earlier in the frame by
// Dashvale_WhatTouchedLogic.
class Dashvale_PlayerTouchedLogic final : public IExecuteSystem {
public:
    Dashvale_PlayerTouchedLogic(DashvaleGameContext& context, IWordService& words)
        : group_(context.GetGroup(AllOf(M::Player, M::WordUnitId, M::Touched))), words_(words) {}

    void Execute() override {
        for (E* player : group_.GetEntities()) {
            const std::vector<E*> letters = LettersOf(player);
            VoiceUnit(words_, letters);
            if (player->hasStatus() && player->status().value == PlayerStatus::Staying) {
                for (E* letter : letters) {
                    if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetTrigger("WAVE_HAND_RIGHT");
                }
            }
        }
    }

private:
    Group<E> group_;
    IWordService& words_;
};

// -- 7. The player's moves ------------------------------------------------------------------------------------------

class Dashvale_MeetObstacleLogic final : public IExecuteSystem {
public:
    explicit Dashvale_MeetObstacleLogic(DashvaleGameContext& context) : context_(context) {}

    // The flag is cleared before the checks in PlayerMeetObstacle, so a meeting reported while the
    // player jumps or already stands is dropped instead of being kept for the next run.
    void Execute() override {
        E* player = context_.playerEntity();
        if (!player || !context_.isNeedHandleMeetObstacle()) return;
        context_.isNeedHandleMeetObstacle(false);
        PlayerMeetObstacle(player);
    }

private:
    void PlayerMeetObstacle(E* player) {
        E* met = context_.meetObstacleEntity();
        if (!met || !player->hasStatus() || player->status().value != PlayerStatus::Running) return;
        // The two stops live for different times: the player's is cleared later in this frame by
        // Dashvale_PlayerMeetObstacleSystem, while the road's stays until something lifts it, such
        // as a jump, a lane change or the breaking of the obstacle.
        context_.isNeedStopPlayer(true);
        context_.isNeedStopRoad(true);
        switch (met->meetObstacle().value) {
            case ObstacleType::Abyss: MeetAbyss(); break;
            case ObstacleType::Stone: MeetObstacle(); break;
            case ObstacleType::WordUnit: MeetWordUnit(met); break;
        }
    }

    void MeetAbyss() { Shake(CameraShakeType::OnMeetAbyss); }

    void MeetObstacle() {
        context_.isNeedPlayObstacleAnimation(true);
        Shake(CameraShakeType::OnMeetObstacle);
    }

    // Ends the run. The final starts in this same frame, and its sequence does not lift the input
    // lock again. The met entity must carry the second part's transform, because
    // Dashvale_WordSecondPartMeetPlayerSystem walks that object's children.
    void MeetWordUnit(E* met) {
        met->isNeedHandleSecondPartMeet(true);
        context_.isNeedStartFinal(true);
        context_.isLockInput(true);
        Shake(CameraShakeType::OnMeetWordUnit);
    }

    // The flag says that a shake is due and the extra entity says which one.
    // Dashvale_CameraShakeSystem removes both later in the frame, so parameters do not pile up.
    void Shake(CameraShakeType type) {
        context_.isNeedShakeCamera(true);
        context_.CreateEntity()->AddShakeCameraParameter(type);
    }

    DashvaleGameContext& context_;
};

// Decides whether a tap means a jump over the met obstacle. It needs a standing player, and the
// status turns to Staying after this system has run, so a tap in the very frame of the meeting
// cannot start a jump.
class Dashvale_JumpOverObstacleLogic final : public IExecuteSystem {
public:
    Dashvale_JumpOverObstacleLogic(DashvaleGameContext& context, JumpService&) : context_(context) {}

    void Execute() override {
        E* player = context_.playerEntity();
        E* met = context_.meetObstacleEntity();
        if (!context_.isMouseTouchUp() || context_.isNeedDestroyObstacle() || context_.hasSwipe() || !player || !met ||
            !player->hasStatus() || player->status().value != PlayerStatus::Staying) {
            return;
        }
        TryJumpOverObstacle(player, met);
    }

private:
    void TryJumpOverObstacle(E* player, E* met) {
        // An abyss must pass a test on its collider, and one without a collider cannot be jumped.
        // A stone has no such test.
        if (met->meetObstacle().value == ObstacleType::Abyss) {
            const Ref<Transform> gap = TransformOf(met);
            const Ref<BoxCollider> box = gap ? gap->sceneObject->GetComponent<BoxCollider>() : Ref<BoxCollider>();
            if (!box || !JumpService::IsCanJumpOverAbyss(*box)) return;
        }
        const Ref<Camera> camera = MainCamera();
        if (!camera || !player->hasCurrentPath()) return;
        const Vector3 point = camera->ScreenToWorldPoint(context_.mouseTouchUpEntity()->position().value);
        // The tap is compared with the height of the player's own lane in world coordinates, which
        // is why the screen point is converted first.
        if (!JumpService::IsCanJumpOverObstacle(point, LaneY(Settings(context_), player->currentPath().value),
                                                player)) {
            return;
        }
        context_.isNeedJumpOverObstacle(true);
        // The road mover uses this value as its speed. Zero keeps the road still although the next
        // line lifts its stop; the first callback of the jump sequence then sets the flying speed,
        // so road and letters set off together.
        MutableSettings(context_).distanceToPlayerFromScreenEdge = 0;
        context_.isNeedStopRoad(false);
    }

    DashvaleGameContext& context_;
};

// Turns swipes, and taps above or below the player, into requests for a lane change. A pending
// destroy request comes first, so one tap does not both break an obstacle and move the player, and
// a tap on the player is left to its voice.
class Dashvale_ChangePathLogic final : public IExecuteSystem {
public:
    Dashvale_ChangePathLogic(DashvaleGameContext& context, JumpService& jump) : context_(context), jump_(jump) {}

    void Execute() override {
        if (context_.isNeedDestroyObstacle()) return;
        // A stop handled in this frame, the meeting with the second part above all, takes the frame's input.
        if (context_.isNeedStopPlayer()) return;
        E* player = context_.playerEntity();
        if (!player || !player->hasCurrentPath()) return;
        if (context_.hasSwipe()) {
            if (!context_.isNeedHandleMeetObstacle()) ChangePathBySwipe();
            return;
        }
        if (context_.isMouseTouchUp() && !player->isTouched()) ChangePathByTouch(player);
    }

private:
    void ChangePathBySwipe() { TryChangePath(context_.swipe().value); }

    // A tap counts when it is more than 350 - 150 = 200 away from the lane's centre. With the
    // centre at 100, a tap at 320 goes up, one at 250 does nothing and one at -120 goes down. On
    // an outer lane a tap outward is ignored without the refusal that a swipe can bring.
    void ChangePathByTouch(E* player) {
        const Ref<Camera> camera = MainCamera();
        if (!camera) return;
        const float y = camera->ScreenToWorldPoint(context_.mouseTouchUpEntity()->position().value).y;
        const int lane = player->currentPath().value;
        const float centre = LaneY(Settings(context_), lane);
        if (lane != 0 && y > centre + 350 - 150) {
            TryChangePath(LLSwipeDirection::Up);
        } else if (lane != 2 && y < centre - 350 + 150) {
            TryChangePath(LLSwipeDirection::Down);
        }
    }

    void TryChangePath(LLSwipeDirection direction) {
        // The jump service is asked before anything is changed, so a refused move leaves the lane,
        // the road and the met obstacle as they are.
        if (!jump_.IsCanJumpUpOrDown(direction)) {
            context_.isNeedDisApproveLetterPathChanging(true);
            return;
        }
        context_.isNeedApproveLetterPathChanging(true);
        // A direction can be left over when the last approved change found no player object. It is
        // removed so that the path system, later in this frame, reads the new one.
        if (E* old = context_.letterPathChangingDirectionEntity()) old->Destroy();
        context_.CreateEntity()->AddLetterPathChangingDirection(direction);
        // Lifts the stop of a player that stood before an obstacle. The destroy request raised
        // next has no transform, so the obstacle is forgotten but stays on the road in its full
        // size.
        context_.isNeedStopRoad(false);
        if (context_.hasMeetObstacle()) context_.isNeedDestroyObstacle(true);
    }

    DashvaleGameContext& context_;
    JumpService& jump_;
};

// -- 8. Hints -------------------------------------------------------------------------------------------------------

class Dashvale_HelperHandLogic final : public IInitializeSystem, public IExecuteSystem {
public:
    Dashvale_HelperHandLogic(DashvaleGameContext& context, HelperHandContext& hand, JumpService& jump)
        : context_(context), hand_(hand), jump_(jump) {}

    void Initialize() override {
        hand_.isTouchHelperHandSystemActivated(true);
        hand_.isSwipeHelperHandSystemActivated(true);
    }

    // Runs between the move logic, which raises the stop, and the player system, which clears it,
    // so one stop makes one set of hints. A pending start asks for the old hints to be deleted.
    void Execute() override {
        if (context_.isNeedStartPlayer()) hand_.isNeedDeleteAllTargets(true);
        if (!context_.isNeedStopPlayer()) return;
        E* met = context_.meetObstacleEntity();
        // The final locks the input for good: nothing is hinted there.
        if (!met || met->meetObstacle().value == ObstacleType::WordUnit) return;
        // The two swipe hints differ from each other in direction only, between y -800 and 400.
        // Both appear when the service allows both moves.
        if (jump_.IsCanJumpUpOrDown(LLSwipeDirection::Up)) AddSwipe({750, -800, 0}, {750, 400, 0});
        if (jump_.IsCanJumpUpOrDown(LLSwipeDirection::Down)) AddSwipe({750, 400, 0}, {750, -800, 0});
        const Ref<Transform> object = TransformOf(met);
        if (!object) return;
        // A stone gets two tap hints: on itself, which breaks it, and 450 to its right for the
        // jump. An abyss gets just the one beyond it, under the same collider test that the jump
        // logic makes, so a gap that fails it has no tap hint.
        if (met->meetObstacle().value == ObstacleType::Stone) {
            AddTouch(object, std::nullopt);
            AddTouch(object, Vector3(450, 0, 0));
        } else if (met->meetObstacle().value == ObstacleType::Abyss) {
            const Ref<BoxCollider> box = object->sceneObject->GetComponent<BoxCollider>();
            if (box && JumpService::IsCanJumpOverAbyss(*box)) AddTouch(object, Vector3(550, 0, 0));
        }
    }

private:
    void AddSwipe(Vector3 start, Vector3 finish) {
        HelperHandContextEntity* target = hand_.CreateEntity();
        target->isSwipeHelperHandTarget(true);
        target->AddStartPosition(start);
        target->AddFinishPosition(finish);
    }

    void AddTouch(const Ref<Transform>& object, std::optional<Vector3> offset) {
        HelperHandContextEntity* target = hand_.CreateEntity();
        target->isTouchHelperHandTarget(true);
        target->AddGlobal_Transform(object);
        if (offset) target->AddHelperHandOffset(*offset);
    }

    DashvaleGameContext& context_;
    HelperHandContext& hand_;
    JumpService& jump_;
};

// -- 9. Clouds ------------------------------------------------------------------------------------------------------

class Dashvale_CloudsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    Dashvale_CloudsSystem(IScreenService& screen, Ref<SceneObject> cloud) : screen_(screen), cloud_(std::move(cloud)) {}

    // Spreads ten clouds over a band 210 high that begins 60 below the top of the screen. The
    // given cloud is the first and stands at the right edge; the other nine are copies with random
    // places and scales. Without a cloud the list stays empty and Execute has nothing to move.
    void Initialize() override {
        const auto& corners = screen_.GetLeftBottomAndRightTopCornersInGameCoordinates();
        rightEdge_ = corners[1].x;
        leftEdge_ = corners[0].x;
        topEdge_ = corners[1].y - 60;
        bottomEdge_ = topEdge_ - 210;
        if (!cloud_) return;
        cloudsContainer = SceneObject::Create("Clouds");
        cloud_->transform->SetParent(cloudsContainer->transform, true);
        cloud_->transform->SetPosition({rightEdge_, topEdge_, 4});
        clouds_.push_back(cloud_->transform);
        for (int i = 1; i < cloudsCount; ++i) {
            const Ref<SceneObject> copy = Instantiate(cloud_, cloudsContainer->transform);
            copy->transform->SetPosition({RandomFloat(leftEdge_, rightEdge_), RandomFloat(bottomEdge_, topEdge_), 4});
            const float c = RandomFloat(0.7f, 1.3f);
            copy->transform->SetLocalScale({c, c, 0});
            clouds_.push_back(copy->transform);
        }
        // The world positions are kept when the container goes under the camera, so the clouds
        // stay where they were placed and follow the camera's later moves.
        if (const Ref<Camera> camera = MainCamera()) cloudsContainer->transform->SetParent(camera->transform, true);
    }

    void Execute() override {
        for (const Ref<Transform>& cloud : clouds_) {
            if (!cloud) continue;
            const Vector3 at = cloud->Position();
            const float scale = cloud->LocalScale().x;
            // Smaller clouds drift faster: a scale of 0.7 gives about 143 units a second and 1.3
            // about 77. A scale of zero stands still instead of dividing by zero.
            const float step = (scale != 0 ? 100 / scale : 0) * Time::Delta();
            const float x = std::max(at.x - step, -20000.f);
            cloud->SetPosition({x, at.y, at.z});
            // A cloud more than 100 beyond the left edge comes back 100 beyond the right one at a
            // new height: with edges at -1500 and 1500 it passes -1600 and reappears at 1600, so
            // it does not pop up at the edge itself.
            if (x < leftEdge_ - 100) cloud->SetPosition({rightEdge_ + 100, RandomFloat(bottomEdge_, topEdge_), 0});
        }
    }

private:
    static constexpr int cloudsCount = 10;
    IScreenService& screen_;
    Ref<SceneObject> cloud_;
    Ref<SceneObject> cloudsContainer;
    std::vector<Ref<Transform>> clouds_;
    float rightEdge_ = 0, leftEdge_ = 0, topEdge_ = 0, bottomEdge_ = 0;
};

// -- 10. Letters ----------------------------------------------------------------------------------------------------

class Dashvale_InitializeLettersSystem final : public IExecuteSystem {
public:
    Dashvale_InitializeLettersSystem(DashvaleGameContext& context, IWordService& words)
        : context_(context), words_(words) {}

    void Execute() override {
        if (!context_.isNeedInitializeLetters()) return;
        context_.isNeedInitializeLetters(false);
        LoadLiveLetters();
    }

private:
    void LoadLiveLetters() { CreateWordUnitEntity(words_.CreateWord(), words_.GetLiveLetterList()); }

    // Makes an entity for a unit and one for each matched letter, linked by the unit's index u.
    // The unit keeps its letters in child order, on which the player's front-to-rear order and the
    // layout of the second part depend.
    void CreateWordUnitEntity(const std::vector<Ref<SceneObject>>& units, const std::vector<LiveLetter>& letters) {
        int letterId = 0;
        for (int u = 0; u < static_cast<int>(units.size()); ++u) {
            const Ref<Transform> unit = units[u]->transform;
            // The same 0.7 scales the letter edges in the second part's layout and in the final
            // camera move, so a change here has to be made there as well.
            unit->SetLocalScale({0.7f, 0.7f, 1});
            E* entity = context_.CreateEntity();
            entity->AddWordUnitId(u);
            entity->AddOnlyTransform(unit);
            // Taps and the meeting with the second part find the unit again by this id.
            entity->AddInstanceID(unit->InstanceId());
            entity->AddWordUnitLetters({});
            if (unit->ChildCount() > 1) entity->isFamily(true);
            for (const Ref<Transform>& child : unit->Children()) {
                // Children are matched with the letter data by instance id. A child without a
                // match gets no entity and uses up no id, so letterId runs on through the word:
                // units of two letters and one letter get 0, 1 and 2.
                const auto found = std::ranges::find_if(letters, [&](const LiveLetter& letter) {
                    return letter.LetterSceneObject &&
                           letter.LetterSceneObject->transform->InstanceId() == child->InstanceId();
                });
                if (found == letters.end()) continue;
                E* letter = context_.CreateEntity();
                letter->AddLetterWordUnitId(u);
                letter->AddLiveLetterId(letterId++);
                letter->AddOnlyTransform(child);
                letter->AddLiveLetterCharacter(found->LetterName, found->LetterTransliteration);
                // The animator is looked for on the letter's first child, not on the letter
                // itself. When there is none the component is still added, but empty.
                const Ref<Transform> body = child->ChildCount() > 0 ? child->GetChild(0) : Ref<Transform>();
                letter->AddAnimator(body ? body->sceneObject->GetComponent<Animator>() : Ref<Animator>());
                entity->wordUnitLetters().value.emplace_back(letter);
            }
        }
    }

    DashvaleGameContext& context_;
    IWordService& words_;
};

// -- 11. The player -------------------------------------------------------------------------------------------------

class Dashvale_InitializePlayerSystem final : public IExecuteSystem {
public:
    explicit Dashvale_InitializePlayerSystem(DashvaleGameContext& context)
        : context_(context), units_(context.GetGroup(M::WordUnitId)) {}

    // Makes the first unit of the group the player. The letters must exist by now, and the
    // entrance and the second part come later because they tell the player from the other units by
    // the mark set here. Without units the request is spent and there is no player.
    void Execute() override {
        if (!context_.isNeedInitializePlayer()) return;
        context_.isNeedInitializePlayer(false);
        const auto units = units_.GetEntities();
        if (units.empty()) return;
        E* player = units.front();
        player->isPlayer(true);
        player->AddStatus(PlayerStatus::Running);
        const std::vector<E*> letters = LettersOf(player);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const Ref<Transform> object = TransformOf(letters[i]);
            if (!object) continue;
            if (const Ref<Animator> animator = AnimatorOf(letters[i])) {
                AnimatorUtils::SetCondition(animator, "DASHVALE_STEPS");
            }
            const Ref<BoxCollider> box = object->sceneObject->GetComponent<BoxCollider>();
            // The last letter is the front one. It keeps its collider, as a trigger, and carries
            // the behaviour; the letters behind it lose theirs.
            if (i + 1 < letters.size()) {
                if (box) Destroy(box);
            } else {
                object->sceneObject->AddComponent<Dashvale_PlayerBehaviour>()->Initialize(context_);
                if (box) box->isTrigger = true;
            }
            const Ref<Rigidbody> body = object->sceneObject->AddComponent<Rigidbody>();
            // Being kinematic and free of gravity, the letters are moved by tweens and by their
            // parent, not by forces or falling.
            body->isKinematic = true;
            body->useGravity = false;
            // Each leg that is found gets a trigger box of 30 by 15, set 10 below its origin. A
            // letter that lacks one of the legs goes without that box.
            for (const char* leg : {"LEG_LEFT_LOW1", "LEG_RIGHT_LOW1"}) {
                const Ref<Transform> found = Zelk::Utils::TransformDeepChildExtension::FindDeepChild(object, leg);
                if (!found) continue;
                const Ref<BoxCollider> legBox = found->sceneObject->AddComponent<BoxCollider>();
                legBox->isTrigger = true;
                legBox->size = {30, 15, 1};
                legBox->center = {0, -10, 0};
            }
        }
    }

private:
    DashvaleGameContext& context_;
    Group<E> units_;
};

class Dashvale_PlayerInvasionSystem final : public IExecuteSystem {
public:
    Dashvale_PlayerInvasionSystem(DashvaleGameContext& context, IScreenService& screen, IWordService& words,
                                  std::shared_ptr<AudioClip> greeting)
        : context_(context), screen_(screen), words_(words), greeting_(std::move(greeting)) {}

    void Execute() override {
        if (!context_.isNeedPlayerInvasion()) return;
        Invasion();
        context_.isNeedPlayerInvasion(false);
    }

private:
    // The player is placed first, because the camera is set from its position, and the sequence
    // that starts the run comes last. The input lock is lifted by FinishInvasion; without a player
    // object the method returns before it locks anything.
    void Invasion() {
        E* player = context_.playerEntity();
        const Ref<Transform> object = TransformOf(player);
        if (!object) return;
        context_.isLockInput(true);
        SetPlayerPosition(player, object);
        SetCameraPosition(object);
        const std::vector<E*> letters = LettersOf(player);
        SetPlayerAnimatorParameters(letters);
        PlayPlayerAudio(letters);
        CreateInvasionSequence();
    }

    void SetPlayerPosition(E* player, const Ref<Transform>& object) {
        const int lane = RandomInt(0, 2);
        player->AddCurrentPath(lane);
        // The distance of 500 is the same as the first road block's shift, so the player starts at
        // that block's root. The x is stored in the settings and is not changed again here,
        // because the road moves and not the player.
        const float x0 = screen_.GetLeftBottomAndRightTopCornersInGameCoordinates()[0].x + 500;
        object->SetPosition({x0, LaneY(Settings(context_), lane), PlayerZ(lane)});
        MutableSettings(context_).playerPositionX = x0;
    }

    // Begins close up, with a size of 307 and the centre 250 above the player, or 175 while a
    // banner is showing. CreateInvasionSequence later widens the view.
    static void SetCameraPosition(const Ref<Transform>& player) {
        const Ref<Camera> camera = MainCamera();
        if (!camera) return;
        const bool banner = App::AdService().AdEngine().BannerIsShowing();
        const Vector3 at = player->Position();
        camera->transform->SetPosition({at.x, at.y + (banner ? 175.f : 250.f), -250});
        camera->orthographicSize = 307;
    }

    // Gives each letter that has an animator a wave or a dance, and plays the greeting for each of
    // them. The dance is a lasting state, not a trigger, so SetLettersAnimation has to switch it
    // off before the run.
    void SetPlayerAnimatorParameters(const std::vector<E*>& letters) const {
        for (E* letter : letters) {
            const Ref<Animator> animator = AnimatorOf(letter);
            if (!animator) continue;
            switch (RandomInt(0, 2)) {
                case 0: animator->SetTrigger("WAVE_HAND_RIGHT"); break;
                case 1: animator->SetTrigger("WAVE_HAND_LEFT"); break;
                default: animator->SetBool("DANCE_SIMPLE_3", true); break;
            }
            Sounds::PlaySound(greeting_);
            animator->SetFloat("Blend", 0.6f);
            animator->SetInteger("DELAY", RandomInt(0, 4));
        }
    }

    void PlayPlayerAudio(const std::vector<E*>& letters) const { VoiceUnit(words_, letters); }

    // In seconds from now: at 2 the dance ends, at 2.7 the run starts and the input is freed, and
    // from 2.7 to 4.7 the camera moves and widens. The camera tweens are inserted at 2.7, not
    // appended, so the zoom goes on while the letters already run.
    void CreateInvasionSequence() {
        float cameraY = -120;
        IBannerShowed& ads = App::AdService().AdEngine();
        if (ads.BannerIsShowing()) {
            const BannerConfiguration configuration = ads.BannerConfiguration();
            // The camera height stays at -120 unless a banner is showing and its configuration has
            // settings of its own.
            if (configuration.Settings) cameraY = configuration.Settings->OffsetYCamera;
        }
        // The callbacks hold a plain pointer, so the context must outlive the sequence. The player
        // is looked up again when they run.
        DashvaleGameContext* context = &context_;
        Sequence sequence = Tweens::NewSequence()
                                .Wait(2)
                                .Call([context] { SetLettersAnimation(*context); })
                                .Wait(0.7f)
                                .Call([context] { FinishInvasion(*context); })
                                .Wait(0.5f);
        if (const Ref<Camera> camera = MainCamera()) {
            sequence.Insert(2.7f, Tweens::Move(camera->transform, {0, cameraY, -250}, 2));
            sequence.Insert(2.7f, Tweens::OrthographicSize(camera, 850, 2));
        }
        StoreSequence(context_, sequence);
    }

    static void SetLettersAnimation(DashvaleGameContext& context) {
        for (E* letter : LettersOf(context.playerEntity())) {
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool("DANCE_SIMPLE_3", false);
        }
    }

    // Hands over to the normal flow: Dashvale_PlayerStartMoveSystem takes the start request, the
    // road, which was held since it was built, may move, and the input is read again.
    static void FinishInvasion(DashvaleGameContext& context) {
        context.isNeedStartPlayer(true);
        context.isNeedStopRoad(false);
        context.isLockInput(false);
        Trace("NeedStartMove_BecouseDestroy_InvasionPlayer_     ");
    }

    DashvaleGameContext& context_;
    IScreenService& screen_;
    IWordService& words_;
    std::shared_ptr<AudioClip> greeting_;
};

// Sets the player running after the entrance, a jump, a lane change or a broken obstacle. Until it
// has run, the meeting logic ignores obstacles, because it answers a running player only.
class Dashvale_PlayerStartMoveSystem final : public IExecuteSystem {
public:
    explicit Dashvale_PlayerStartMoveSystem(DashvaleGameContext& context) : context_(context) {}

    void Execute() override {
        if (!context_.isNeedStartPlayer()) return;
        Trace("Letters_Start_Run  ");
        StartRun();
        context_.isNeedStartPlayer(false);
    }

private:
    void StartRun() {
        E* player = context_.playerEntity();
        if (!player || !player->hasStatus()) return;
        player->status().value = PlayerStatus::Running;
        for (E* letter : LettersOf(player)) {
            // MOVING is 2 for a run and is set to 0 where the letters stop, so both places have to
            // change together.
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetInteger("MOVING", 2);
            SetEyes(letter, 1);
            Trace(letter->liveLetterCharacter().letterChar + "_Add_StartMove_+_Add_NeedSetEye_1  ");
        }
    }

    DashvaleGameContext& context_;
};

// Carries out what the lane logic decided earlier in the frame. An approval sets the player's
// object on the new lane at once and lets the letters hop after it one by one; a refusal changes
// no position.
class Dashvale_PlayerPathChangingSystem final : public IExecuteSystem {
public:
    Dashvale_PlayerPathChangingSystem(DashvaleGameContext& context, std::shared_ptr<AudioClip> wrongMove,
                                      Dashvale_Tweens& tweens)
        : context_(context), wrongMove_(std::move(wrongMove)), tweens_(tweens) {}

    void Execute() override {
        E* player = context_.playerEntity();
        if (context_.isNeedApproveLetterPathChanging()) {
            if (player) ApprovePathChanging(player, TransformOf(player));
            context_.isNeedApproveLetterPathChanging(false);
        } else if (context_.isNeedDisApproveLetterPathChanging()) {
            context_.isNeedDisApproveLetterPathChanging(false);
            if (player) DisApprovePathChanging(player);
        }
    }

private:
    // Detaches the letters, moves the bare player object, and gives each letter a sequence that
    // takes it to the new lane and back under the object. The status stays Jumping until the start
    // request of the front letter is handled, so obstacles reported in between are ignored.
    void ApprovePathChanging(E* player, const Ref<Transform>& object) {
        if (!object || !player->hasCurrentPath() || !context_.hasLetterPathChangingDirection()) return;
        const LLSwipeDirection direction = context_.letterPathChangingDirection().value;
        player->status().value = PlayerStatus::Jumping;
        ChangePathNumber(player, direction);
        const int lane = player->currentPath().value;
        // Older tweens on the object and its letters are killed first, as they would go on pulling
        // them to the old places. The letters are detached with their world positions kept, so
        // they stay put when the object changes lane below.
        Tweens::Kill(object);
        const std::vector<E*> letters = FrontFirst(player);
        for (E* letter : letters) {
            const Ref<Transform> letterObject = TransformOf(letter);
            if (!letterObject) continue;
            Tweens::Kill(letterObject);
            letterObject->SetParent({}, true);
        }
        const float laneY = LaneY(Settings(context_), lane);
        const float z = PlayerZ(lane);
        Vector3 at = object->Position();
        object->SetPosition({at.x, at.y, z});
        at = object->Position();
        object->SetPosition({at.x, laneY, at.z});

        DashvaleGameContext* context = &context_;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            E* letter = letters[i];
            const Ref<Transform> letterObject = TransformOf(letter);
            if (!letterObject) continue;
            const Ref<E> held(letter);
            // Taken before the hop and used as its target, so a letter lands at the x it had and
            // changes only its height and depth.
            const float x = letterObject->Position().x;
            // The letters start 0.1 apart, front first. With hops of 0.4 three letters land after
            // 0.4, 0.5 and 0.6 seconds.
            Sequence sequence = Tweens::NewSequence().Wait(0.1f * static_cast<float>(i));
            if (direction == LLSwipeDirection::Down) {
                sequence.Call([letterObject, z] { ChangeZPositionDown(letterObject, z); });
            }
            // The end state's name is read through this, so the system has to outlive the
            // sequence. The letter and both transforms are checked because they may be gone when
            // the letter's turn comes.
            sequence.Call([this, held, letterObject, object] {
                if (!held || !letterObject || !object) return;
                if (const Ref<Animator> animator = AnimatorOf(held.Get())) {
                    animator->Play(jumpEndStateName, 0);
                    animator->SetInteger("MOVING", 2);
                }
                SetEyes(held.Get(), 1);
                letterObject->SetParent(object, true);
                // The letters come back front first and each is put before those already there, so
                // the old child order is restored: C, then B C, then A B C.
                letterObject->SetAsFirstSibling();
            });
            sequence.Append(Tweens::Jump(letterObject, {x, laneY, z}, 30, 1, 0.4f).SetEase(Ease::Linear));
            // The landing of the front letter restarts the whole player, even while letters behind
            // it are still in the air.
            if (i == 0) {
                sequence.Call([context] {
                    context->isNeedStartPlayer(true);
                    Trace("NeedStartMove_BecouseDestroy_JumpCompleted_!!!_     ");
                });
            }
            if (direction == LLSwipeDirection::Up) {
                sequence.Wait(0.3f).Call([letterObject, z] { ChangeZPositionUp(letterObject, z); });
            }
            StoreSequence(context_, sequence);
        }
        // The direction is used up here, so the next change has to bring its own.
        if (E* request = context_.letterPathChangingDirectionEntity()) request->Destroy();
    }

    // Lane 0 is the uppermost and 2 the lowest, so down adds one and up takes one away. The range
    // is not checked here; the lane logic asks the jump service before it approves a move.
    static void ChangePathNumber(E* player, LLSwipeDirection direction) {
        player->currentPath().value += direction == LLSwipeDirection::Down ? 1 : -1;
    }

    /// Brings a letter to the depth of its new lane while its tweens wait.
    static void ChangeZPosition(const Ref<Transform>& letter, float z) {
        if (!letter) return;
        Tweens::Pause(letter);
        const Vector3 at = letter->Position();
        letter->SetPosition({at.x, at.y, z});
        Tweens::Resume(letter);
    }
    /// Before a hop down, so that the letter is drawn in front of the lower lane.
    static void ChangeZPositionDown(const Ref<Transform>& letter, float z) { ChangeZPosition(letter, z); }
    /// After a hop up has landed, so that the letter is drawn behind the lower lane until then.
    static void ChangeZPositionUp(const Ref<Transform>& letter, float z) { ChangeZPosition(letter, z); }

    // Fades the hands layer in over 0.8 seconds and out again over 0.3. A letter whose layer
    // weight is not 0 is skipped, so repeated refusals do not stack fades, and so is an animator
    // with fewer than three layers.
    void DisApprovePathChanging(E* player) {
        Sounds::PlaySound(wrongMove_);
        for (E* letter : LettersOf(player)) {
            const Ref<Animator> animator = AnimatorOf(letter);
            if (!animator || animator->LayerCount() <= kHandsLayer || animator->LayerWeight(kHandsLayer) != 0) continue;
            const auto get = [animator] { return animator ? animator->LayerWeight(kHandsLayer) : 0.f; };
            const auto set = [animator](float weight) {
                if (animator) animator->SetLayerWeight(kHandsLayer, weight);
            };
            Dashvale_Tweens* tweens = &tweens_;
            tweens_.Track(Tweens::To(get, set, 1, 0.8f).SetTarget(animator.Get()).OnComplete([=] {
                tweens->Track(Tweens::To(get, set, 0, 0.3f).SetTarget(animator.Get()));
            }));
        }
    }

    static constexpr int kHandsLayer = 2;
    const std::string jumpEndStateName = "JUMP_RUN_END";
    DashvaleGameContext& context_;
    std::shared_ptr<AudioClip> wrongMove_;
    Dashvale_Tweens& tweens_;
};

// Brings the player to a stand after a stop request. The status turns to Staying at once, which
// allows a jump from the next frame on, while the letters stop one after another from the front.
class Dashvale_PlayerMeetObstacleSystem final : public IExecuteSystem {
public:
    Dashvale_PlayerMeetObstacleSystem(DashvaleGameContext& context, std::shared_ptr<AudioClip> crashStone,
                                      std::shared_ptr<AudioClip> crashAbbys, Dashvale_Tweens& tweens)
        : context_(context), crashStone_(std::move(crashStone)), crashAbbys_(std::move(crashAbbys)), tweens_(tweens) {}

    void Execute() override {
        if (!context_.isNeedStopPlayer()) return;
        E* player = context_.playerEntity();
        if (player && player->hasStatus() && context_.hasMeetObstacle()) {
            const ObstacleType type = context_.meetObstacle().value;
            player->status().value = PlayerStatus::Staying;
            Trace("Letters_Stop_Run  ");
            // The waits make a ripple. Before a stone two letters stop at 0 and 0.1 seconds;
            // before an abyss they look at 0 and 0.2, and their run ends 0.1 after that, at 0.1
            // and 0.3.
            Sequence sequence = Tweens::NewSequence();
            for (E* letter : FrontFirst(player)) {
                const Ref<E> held(letter);
                sequence.Call([this, held, type] {
                    if (held) Stop(held.Get(), type);
                });
                if (type == ObstacleType::Abyss) {
                    sequence.Wait(0.1f).Call([held] {
                        if (!held) return;
                        if (const Ref<Animator> animator = AnimatorOf(held.Get())) animator->SetInteger("MOVING", 0);
                        Trace(held->liveLetterCharacter().letterChar + "_StopMoveAbbys_+_StopRun  ");
                    });
                }
                sequence.Wait(0.1f);
            }
            tweens_.Track(sequence);
        }
        // Cleared even without a player or a met obstacle, since a stop that stayed set would keep
        // the lane logic from reading any input.
        context_.isNeedStopPlayer(false);
    }

private:
    void Stop(E* letter, ObstacleType type) {
        const Ref<Animator> animator = AnimatorOf(letter);
        const std::string& name = letter->liveLetterCharacter().letterChar;
        const Ref<E> held(letter);
        DashvaleGameContext* context = &context_;
        // Builds the delayed step that sets the eyes back to 0. It does nothing once the player is
        // jumping, because a jump or a lane change has just set them to 1 and a late call would
        // undo that.
        const auto eyesBack = [context, held](std::string trace) {
            return [context, held, trace] {
                E* player = context->playerEntity();
                if (!held || (player && player->hasStatus() && player->status().value == PlayerStatus::Jumping)) {
                    return;
                }
                SetEyes(held.Get(), 0);
                Trace(held->liveLetterCharacter().letterChar + trace);
            };
        };
        switch (type) {
            case ObstacleType::Abyss:
                // MOVING is left alone here. The sequence in Execute sets it to 0 a tenth of a
                // second later, after the look has been triggered.
                if (animator) animator->SetTrigger("STOP_LOOK");
                Sounds::PlaySound(crashAbbys_);
                Trace(name + "_StopMoveAbyss_+_PlayAnimation  ");
                tweens_.Track(Tweens::DelayedCall(0.8f, eyesBack("_StopMoveAbyss_+_Add_NeedSetEye_0  ")));
                break;
            case ObstacleType::Stone:
                if (animator) {
                    animator->SetInteger("MOVING", 0);
                    animator->SetTrigger("RUN_CRASH");
                }
                Trace(name + "_StopMoveStone_+_StopRun  ");
                Sounds::PlaySound(crashStone_);
                Trace(name + "_StopMoveStone_+_PlayAnimation  ");
                tweens_.Track(Tweens::DelayedCall(0.5f, eyesBack("_StopMoveStone_+_Add_NeedSetEye_0  ")));
                if (const Ref<Transform> object = TransformOf(letter)) {
                    // Knocks the letter 150 along x and lets it swing back within half a second.
                    // The tween works on the letter, so the player object keeps its place.
                    tweens_.Track(Tweens::PunchPosition(object, {150, 0, 0}, 0.5f, 1, 1));
                }
                break;
            case ObstacleType::WordUnit:
                if (animator) animator->SetInteger("MOVING", 0);
                Trace(name + "_StopMoveWord_+_Add_NeedSetEye_0  ");
                SetEyes(letter, 0);
                break;
        }
    }

    DashvaleGameContext& context_;
    std::shared_ptr<AudioClip> crashStone_;
    std::shared_ptr<AudioClip> crashAbbys_;
    Dashvale_Tweens& tweens_;
};

class Dashvale_PlayerJumpOverObstacleSystem final : public IExecuteSystem {
public:
    Dashvale_PlayerJumpOverObstacleSystem(DashvaleGameContext& context, Dashvale_Tweens& tweens)
        : context_(context), tweens_(tweens) {}

    void Execute() override {
        if (!context_.isNeedJumpOverObstacle()) return;
        Jump();
        context_.isNeedJumpOverObstacle(false);
    }

private:
    // The take-off animation is drawn once, so the letters share it. The met obstacle's entity is
    // destroyed straight away, after which the context no longer counts it as met, but its object
    // stays on the road and is flown over.
    void Jump() {
        jumpStartStateName = RandomInt(0, 100) % 2 == 1 ? "JUMP_RUN_MIDDLE" : "JUMP_RUN_SALTO";
        E* player = context_.playerEntity();
        E* met = context_.meetObstacleEntity();
        if (!player || !met || !player->hasStatus()) return;
        player->status().value = PlayerStatus::Jumping;
        const ObstacleType type = met->meetObstacle().value;
        if (type == ObstacleType::Stone) JumpStone(player);
        if (type == ObstacleType::Abyss) JumpAbyss(player);
        met->Destroy();
    }

    void JumpStone(E* player) { JumpOver(player, true); }
    void JumpAbyss(E* player) { JumpOver(player, false); }

    // The letters jump up and down in place while the road runs faster beneath them. One letter
    // over a stone gets 1400 for 0.6 seconds and 1000 for 0.1, about 840 + 100 = 940; several over
    // an abyss get 1900 and 1300, about 1140 + 130 = 1270. The speed then returns to 700.
    void JumpOver(E* player, bool stone) {
        context_.isLockInput(true);
        const Ref<Transform> object = TransformOf(player);
        const int k = object ? object->ChildCount() : 0;
        DashvaleGameContext* context = &context_;
        Dashvale_Tweens* tweens = &tweens_;
        const std::vector<E*> letters = FrontFirst(player);
        const std::string start = jumpStartStateName;
        const std::string end = jumpEndStateName;
        // The first speed of each pair is for a stone, the second for an abyss. k counts the
        // objects under the player, and one or none takes the slower, single-letter pair.
        const float flying = k <= 1 ? (stone ? 1400.f : 1600.f) : (stone ? 1600.f : 1900.f);
        Sequence sequence = Tweens::NewSequence().Call([=] {
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const Ref<E> held(letters[i]);
                SetEyes(held.Get(), 1);
                Trace(stone ? "AddJUmpOwerObstacleNeedSetEyeStone 1  " : "AddJUmpOwerObstacleNeedSetEyeAbbys 1  ");
                // The letters take off 0.1 apart, front first. The landing trigger further down is
                // delayed in the same way, so each letter gets it 0.4 after its own take-off,
                // within a jump of 0.7.
                tweens->Track(Tweens::DelayedCall(0.1f * static_cast<float>(i), [held, start, tweens] {
                    if (!held) return;
                    if (const Ref<Animator> animator = AnimatorOf(held.Get())) animator->SetTrigger(start);
                    if (const Ref<Transform> letter = TransformOf(held.Get())) {
                        tweens->Track(Tweens::Jump(letter, letter->Position(), 250, 1, 0.7f, true));
                    }
                }));
            }
            // The settings are looked up when the callback runs, and the speed is left alone if
            // they are gone by then.
            if (context->hasDashvaleGameSettings()) MutableSettings(*context).distanceToPlayerFromScreenEdge = flying;
        });
        sequence.Wait(0.4f).Call([=] {
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const Ref<E> held(letters[i]);
                tweens->Track(Tweens::DelayedCall(0.1f * static_cast<float>(i), [held, end] {
                    if (!held) return;
                    if (const Ref<Animator> animator = AnimatorOf(held.Get())) animator->SetTrigger(end);
                }));
            }
        });
        // At 0.6 the player may run again and the road slows to its middle speed. The input
        // returns at 0.7 together with the normal speed, so for that last tenth obstacles can
        // count already but taps cannot.
        sequence.Wait(0.2f).Call([=] {
            context->isNeedStartPlayer(true);
            if (context->hasDashvaleGameSettings()) {
                MutableSettings(*context).distanceToPlayerFromScreenEdge = stone ? 1000.f : 1300.f;
            }
            Trace(stone ? "NeedStartMove_BecouseDestroy_JumpOverStone_     "
                        : "NeedStartMove_BecouseDestroy_JumpOverAbbys_     ");
        });
        sequence.Wait(0.1f).Call([=] {
            if (context->hasDashvaleGameSettings()) MutableSettings(*context).distanceToPlayerFromScreenEdge = 700;
            context->isLockInput(false);
        });
        tweens_.Track(sequence);
    }

    const std::string jumpEndStateName = "JUMP_RUN_END";
    std::string jumpStartStateName = "JUMP_RUN_SALTO";
    DashvaleGameContext& context_;
    Dashvale_Tweens& tweens_;
};

// Turns eye requests into tweens of half a second from the present value. Being the last of the
// player systems, it takes their requests in the same frame; those made later by the second part's
// systems wait for the next one.
class Dashvale_SetEyesDirectionSystem final : public IExecuteSystem {
public:
    explicit Dashvale_SetEyesDirectionSystem(DashvaleGameContext& context)
        : group_(context.GetGroup(M::NeedSetEyesDirection)) {}

    void Execute() override {
        for (E* letter : group_.GetEntities()) {
            // A running eye tween is killed first, as two of them would write the same parameter
            // against each other.
            if (letter->hasEyesDirectionTween()) {
                letter->eyesDirectionTween().value.Kill();
                letter->RemoveEyesDirectionTween();
            }
            const float to = letter->needSetEyesDirection().value;
            const Ref<Animator> animator = AnimatorOf(letter);
            if (animator) {
                const Ref<E> held(letter);
                const Tween tween = Tweens::To([animator] { return animator ? animator->GetFloat(kEyes) : 0.f; },
                                               [animator](float value) {
                                                   if (animator) animator->SetFloat(kEyes, value);
                                               },
                                               to, 0.5f)
                                        .SetTarget(animator.Get())
                                        .OnComplete([held] {
                                            // A finished tween takes its own handle off the
                                            // letter, so the kill above meets just those that have
                                            // not finished. The letter itself may be gone by then.
                                            if (held && held->hasEyesDirectionTween()) held->RemoveEyesDirectionTween();
                                        });
                letter->AddEyesDirectionTween(tween);
            }
            // Removed even when there is no animator, or the request would come up again in each
            // frame.
            letter->RemoveNeedSetEyesDirection();
            Trace("DeleteNeedSetEye   ");
        }
    }

private:
    static constexpr const char* kEyes = "EYES_DIRECTOIN_X";
    Group<E> group_;
};

class Dashvale_LettersInitializeBehaviourFeature final : public Feature {
public:
    Dashvale_LettersInitializeBehaviourFeature(DashvaleGameContext& context, IWordService& words) {
        Add<Dashvale_InitializeLettersSystem>(context, words);
    }
};

// The player has to be chosen before its entrance is staged. A start is handled before lane
// changes and jumps, so when both fall in one frame the status ends as Jumping, not Running.
class Dashvale_PlayerBehaviourFeature final : public Feature {
public:
    Dashvale_PlayerBehaviourFeature(DashvaleGameContext& context, IScreenService& screen, IWordService& words,
                                    const Dashvale_SceneData& data, Dashvale_Tweens& tweens) {
        Add<Dashvale_InitializePlayerSystem>(context);
        Add<Dashvale_PlayerInvasionSystem>(context, screen, words, data.lettersGreeting);
        Add<Dashvale_PlayerStartMoveSystem>(context);
        Add<Dashvale_PlayerPathChangingSystem>(context, data.wrongMove, tweens);
        Add<Dashvale_PlayerMeetObstacleSystem>(context, data.crashStone, data.crashAbbys, tweens);
        Add<Dashvale_PlayerJumpOverObstacleSystem>(context, tweens);
        Add<Dashvale_SetEyesDirectionSystem>(context);
    }
};

// -- 12. The road ---------------------------------------------------------------------------------------------------

class Dashvale_InitializeRoadSystem final : public IExecuteSystem {
public:
    Dashvale_InitializeRoadSystem(DashvaleGameContext& context, IRoadService& road, IScreenService& screen)
        : context_(context), road_(road), screen_(screen) {}

    // Lays the first two blocks and records them in the pool, oldest first. The deleting system
    // relies on that order when it removes the front entry for the first block.
    void Execute() override {
        if (!context_.isNeedInitializeRoad()) return;
        const float left = screen_.GetLeftBottomAndRightTopCornersInGameCoordinates()[0].x;
        const Ref<SceneObject> first = road_.CreateFirstBlock();
        const Ref<SceneObject> second = road_.CreateRandomBlock();
        E* firstEntity = context_.CreateEntity();
        firstEntity->isRoadBlock(true);
        firstEntity->isFirstRoadBlock(true);
        firstEntity->AddOnlyTransform(first->transform);
        first->transform->SetPosition({left + kFirstBlockShift, kBlockY, 0});
        E* secondEntity = context_.CreateEntity();
        secondEntity->isRoadBlock(true);
        secondEntity->isLastRoadBlock(true);
        secondEntity->AddOnlyTransform(second->transform);
        second->transform->SetPosition({left + kSecondBlockShift, kBlockY, 0});
        context_.CreateEntity()->AddRoadBlocksPool({Ref<E>(firstEntity), Ref<E>(secondEntity)});
        // Holds the road during the entrance; FinishInvasion lifts it.
        context_.isNeedStopRoad(true);
        context_.isNeedInitializeRoad(false);
    }

private:
    DashvaleGameContext& context_;
    IRoadService& road_;
    IScreenService& screen_;
};

// Adds one block at the right end of the road: a random one when a middle block is asked for,
// otherwise the closing one. If both requests are set, the middle block goes first and the other
// waits for the next frame.
class Dashvale_SpawnRoadBlockSystem final : public IExecuteSystem {
public:
    Dashvale_SpawnRoadBlockSystem(DashvaleGameContext& context, IRoadService& road, IScreenService& screen)
        : context_(context), road_(road), screen_(screen) {}

    void Execute() override {
        const bool middle = context_.isNeedSpawnRoadBlock();
        if (!middle && !context_.isNeedSpawnLastRoadBlock()) return;
        const Ref<SceneObject> block = middle ? road_.CreateRandomBlock() : road_.CreateLastBlock();
        const float right = screen_.GetLeftBottomAndRightTopCornersInGameCoordinates()[1].x;
        // Measured from the screen's edge, not from the last block. The two meet because the
        // request comes when the last root is at right - 4250, and the road has not moved since
        // that check.
        block->transform->SetPosition({right + kSpawnShift, kBlockY, 0});
        // The mark is taken from the old block before the new one gets it, so the tracking and the
        // placing of the second part find one last block, the newest.
        if (E* last = context_.lastRoadBlockEntity()) last->isLastRoadBlock(false);
        E* entity = context_.CreateEntity();
        entity->isRoadBlock(true);
        entity->isLastRoadBlock(true);
        entity->AddOnlyTransform(block->transform);
        if (context_.hasRoadBlocksPool()) context_.roadBlocksPool().value.emplace_back(entity);
        if (middle) {
            context_.isNeedSpawnRoadBlock(false);
        } else {
            context_.isNeedSpawnLastRoadBlock(false);
        }
    }

private:
    DashvaleGameContext& context_;
    IRoadService& road_;
    IScreenService& screen_;
};

class Dashvale_DeleteRoadBlockSystem final : public IExecuteSystem {
public:
    Dashvale_DeleteRoadBlockSystem(DashvaleGameContext& context, IRoadService& road) : context_(context), road_(road) {}

    // Removes the block that left the screen and hands the first mark to the next one in the pool.
    // The pool entry is erased before the front is read, so the front is then the new first block.
    // With an empty pool no block gets the mark.
    void Execute() override {
        if (!context_.isNeedDeleteRoadBlock()) return;
        if (E* first = context_.firstRoadBlockEntity()) {
            const Ref<Transform> block = TransformOf(first);
            if (block) {
                // The second part may be riding on this block. It is taken off and parked before
                // the block is deleted, so it does not go with it; having no parent, it makes the
                // spawning logic count down to another closing block.
                for (const Ref<Transform>& child : block->Children()) {
                    if (child->sceneObject->name != "WordPart") continue;
                    child->SetParent({}, true);
                    child->SetPosition(kParkedSecondPart);
                }
                road_.DeleteBlock(block->sceneObject);
            }
            if (context_.hasRoadBlocksPool()) {
                auto& pool = context_.roadBlocksPool().value;
                if (!pool.empty()) pool.erase(pool.begin());
                first->Destroy();
                if (!pool.empty() && pool.front()) pool.front()->isFirstRoadBlock(true);
            } else {
                first->Destroy();
            }
        }
        context_.isNeedDeleteRoadBlock(false);
    }

private:
    DashvaleGameContext& context_;
    IRoadService& road_;
};

// Moves the road past the player. The blocks get the same step in a frame, which keeps the
// distances between them. It stands still while a stop is set or the settings are absent.
class Dashvale_MoveRoadBlockSystem final : public IExecuteSystem {
public:
    explicit Dashvale_MoveRoadBlockSystem(DashvaleGameContext& context)
        : context_(context), blocks_(context.GetGroup(M::RoadBlock)) {}

    void Execute() override {
        if (context_.isNeedStopRoad() || !context_.hasDashvaleGameSettings()) return;
        // The value serves as units per second: at 700, a frame of 0.02 seconds moves a block by
        // 14.
        stepMoving = Settings(context_).distanceToPlayerFromScreenEdge;
        const float step = stepMoving * Time::Delta();
        for (E* block : blocks_.GetEntities()) {
            const Ref<Transform> object = TransformOf(block);
            if (!object) continue;
            // The target shares the blocks' y of -100 and z of 0, so the move goes along x alone.
            // A block would halt at -10000 rather than pass it.
            object->SetPosition(Vector3::MoveTowards(object->Position(), targetPosition, step));
        }
    }

private:
    DashvaleGameContext& context_;
    Group<E> blocks_;
    const Vector3 targetPosition{-10000, -100, 0};
    float stepMoving = 700;
};

// Looks at the first and last block after the move and sets flags that
// Dashvale_RoadSpawningLogicSystem takes up early in the next frame. Spawning and deleting come
// before this system, so by its next check the marks have moved to other blocks and one passing is
// not reported twice.
class Dashvale_TrackingRoadBlockSystem final : public IExecuteSystem {
public:
    Dashvale_TrackingRoadBlockSystem(DashvaleGameContext& context, IScreenService& screen)
        : context_(context), screen_(screen) {}

    void Execute() override {
        const auto& corners = screen_.GetLeftBottomAndRightTopCornersInGameCoordinates();
        if (const Ref<Transform> first = TransformOf(context_.firstRoadBlockEntity())) {
            if (corners[0].x >= first->Position().x + kBehindTheScreen) context_.isFirstRoadBlockBehindTheScreen(true);
        }
        if (const Ref<Transform> last = TransformOf(context_.lastRoadBlockEntity())) {
            if (corners[1].x >= last->Position().x + kFullyOnScreen) context_.isLastRoadBlockOnScreenFully(true);
        }
    }

private:
    DashvaleGameContext& context_;
    IScreenService& screen_;
};

// -- 12.6. The second part ------------------------------------------------------------------------------------------

class Dashvale_InitializeWordSecondPartSystem final : public IExecuteSystem {
public:
    Dashvale_InitializeWordSecondPartSystem(DashvaleGameContext& context, IWordService& words)
        : context_(context), words_(words), units_(context.GetGroup(M::WordUnitId)) {}

    void Execute() override {
        if (!context_.isNeedInitializeWordSecondPart()) return;
        InitializePlayer();
        context_.isNeedInitializeWordSecondPart(false);
    }

private:
    // Lines up the units other than the player from left to right under a new object. Its name
    // WordPart is also what the deleting system looks for among a block's children, so the two
    // texts must agree.
    void InitializePlayer() {
        const Ref<SceneObject> part = SceneObject::Create("WordPart");
        float x = 0;
        bool first = true;
        for (E* unit : units_.GetEntities()) {
            if (unit->isPlayer()) continue;
            const Ref<Transform> object = TransformOf(unit);
            const std::vector<E*> letters = LettersOf(unit);
            if (!object || letters.empty()) continue;
            const Ref<Transform> firstLetter = TransformOf(letters.front());
            const Ref<Transform> lastLetter = TransformOf(letters.back());
            const float firstX = firstLetter->Position().x;
            if (first) {
                // Shifts the collider of the first letter by 50 to the left, the side from which
                // the player comes, so the meeting happens a little earlier.
                if (const Ref<BoxCollider> box = firstLetter->sceneObject->GetComponent<BoxCollider>()) {
                    box->center = {box->center.x - 50, box->center.y, box->center.z};
                }
                first = false;
            }
            const Vector3 at = object->Position();
            // x is where this unit's left edge goes. For units of one centred letter that reaches
            // 100 to either side, the first goes to 0 + 100 * 0.7 = 70 and ends at 140; x becomes
            // 70 + 70 + 25 = 165, and the next goes to 235, which leaves a gap of 25.
            object->SetPosition(
                {x + std::abs(words_.GetLetterEdge(firstLetter, IWordService::LetterEdge::Left)) * 0.7f +
                     std::abs(firstX),
                 at.y, at.z});
            // Has to follow the move above, because it reads the last letter's new position.
            x = std::abs(words_.GetLetterEdge(lastLetter, IWordService::LetterEdge::Right)) * 0.7f +
                std::abs(lastLetter->Position().x) + unitOffset;
            object->SetParent(part->transform, true);
            for (E* letter : letters) {
                Greet(letter);
                SetEyes(letter, -1);
                Trace("AddwordInitNeedSetEye -1  ");
            }
        }
        // The part is moved after the units were attached, so it takes them along and their
        // spacing holds.
        part->transform->SetPosition(kHiddenSecondPart);
        E* entity = context_.CreateEntity();
        entity->isWordSecondPart(true);
        entity->AddOnlyTransform(part->transform);
    }

    // Keeps a waiting letter in an endless loop of a gesture, or none, and a pause. The pause is
    // drawn once for a letter, between 1 and 2, so a round lasts 4 to 5 seconds and the letters
    // fall out of step. The sequence is kept on the letter so that it can be killed at the
    // meeting.
    void Greet(E* letter) {
        const Ref<Animator> animator = AnimatorOf(letter);
        if (!animator) return;
        const float pause = RandomFloat(1, 2);
        const Sequence sequence = Tweens::NewSequence()
                                      .Call([animator] {
                                          if (!animator) return;
                                          switch (RandomInt(0, 3)) {
                                              case 0: animator->SetTrigger("WAVE_HAND_RIGHT"); break;
                                              case 1: animator->SetTrigger("WAVE_HAND_LEFT"); break;
                                              case 2: animator->SetBool("DANCE_SIMPLE_3", true); break;
                                              default: break;
                                          }
                                      })
                                      .Wait(3)
                                      .Call([animator] {
                                          // Done whichever gesture was drawn; it matters after a
                                          // dance, which is a lasting state, while the waves are
                                          // triggers.
                                          if (animator) animator->SetBool("DANCE_SIMPLE_3", false);
                                      })
                                      .Wait(pause)
                                      .SetLoops(-1);
        letter->ReplaceMotionSequence(sequence);
    }

    static constexpr float unitOffset = 25;
    DashvaleGameContext& context_;
    IWordService& words_;
    Group<E> units_;
};

class Dashvale_AddWordSecondPartSystem final : public IExecuteSystem {
public:
    explicit Dashvale_AddWordSecondPartSystem(DashvaleGameContext& context) : context_(context) {}

    void Execute() override {
        if (!context_.isNeedAddWordSecondPart()) return;
        AddWordSecondPartToPath();
        context_.isNeedAddWordSecondPart(false);
    }

private:
    // Tries a random lane first and then the block's first three children in order, so a lane that
    // can take the part is found if there is one. If none can, the part keeps no parent and the
    // spawning logic asks for another closing block.
    void AddWordSecondPartToPath() {
        const Ref<Transform> block = TransformOf(context_.lastRoadBlockEntity());
        const Ref<Transform> part = TransformOf(context_.wordSecondPartEntity());
        if (!block || !part) return;
        const int lane = RandomInt(0, 2);
        if (lane < block->ChildCount() && SpawnSecondPartToPath(block, block->GetChild(lane), part)) return;
        for (int k = 0; k < 3 && k < block->ChildCount(); ++k) {
            if (SpawnSecondPartToPath(block, block->GetChild(k), part)) return;
        }
    }

    // Searches a lane from its last road piece backwards and reports whether the part was placed.
    // A piece is usable when its line is at least 3500 long and no collider lies within 1500 to
    // the left of the chosen point.
    static bool SpawnSecondPartToPath(const Ref<Transform>& block, const Ref<Transform>& lane,
                                      const Ref<Transform>& part) {
        const std::vector<Ref<Transform>> items = lane->Children();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if ((*item)->sceneObject->name != "Road") continue;
            const Ref<LineRenderer> line = (*item)->sceneObject->GetComponent<LineRenderer>();
            if (!line || line->PositionCount() < 2) continue;
            const float xa = line->GetPosition(0).x;
            const float xb = line->GetPosition(line->PositionCount() - 1).x;
            if (xb - xa < 3500) continue;
            const Vector3 road = (*item)->Position();
            // For a road at x 1000 with a line from 0 to 4000 the point is at 1000 + 4000 - 250 =
            // 4750, and the ray checks from there back to 3250.
            const Vector3 point(road.x + xb - 250, road.y, road.z - 1);
            if (Physics::Raycast(Ray(point, -Vector3::Right()), 1500)) continue;
            const int count = part->ChildCount();
            // The last unit is to stand at the point, not the part's own origin. With a local x of
            // 600 for that unit, the part goes to 4750 - 600 = 4150.
            const float l = count > 0 ? part->GetChild(count - 1)->LocalPosition().x : 0;
            part->SetPosition({point.x - l, road.y, road.z - 1.5f});
            // Under the block the part travels with the road, and having a parent tells the
            // spawning logic that it is in play.
            part->SetParent(block, true);
            return true;
        }
        return false;
    }

    DashvaleGameContext& context_;
};

class Dashvale_WordSecondPartMeetPlayerSystem final : public IExecuteSystem {
public:
    explicit Dashvale_WordSecondPartMeetPlayerSystem(DashvaleGameContext& context)
        : context_(context), group_(context.GetGroup(M::NeedHandleSecondPartMeet)) {}

    // Calms the second part when the player has arrived. The mark on the met entity is taken off
    // first, so it is handled once even if the entity has no transform.
    void Execute() override {
        for (E* met : group_.GetEntities()) {
            met->isNeedHandleSecondPartMeet(false);
            const Ref<Transform> part = TransformOf(met);
            if (!part) continue;
            for (const Ref<Transform>& child : part->Children()) {
                // The part's children are the units' own objects, so their ids lead back to the
                // unit entities. An unknown id gives a null unit, for which LettersOf returns no
                // letters.
                E* unit = context_.GetEntityWithInstanceID(child->InstanceId());
                for (E* letter : LettersOf(unit)) {
                    Trace("AddWordSecondPartNeedSetEye 0  ");
                    letter->isKillMotionSequence(true);
                    SetEyes(letter, 0);
                    // The greeting may be killed in the middle of a dance, before its own step
                    // that ends it, so the dance is switched off here.
                    if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool("DANCE_SIMPLE_3", false);
                }
            }
        }
    }

private:
    DashvaleGameContext& context_;
    Group<E> group_;
};

class Dashvale_WordSecondPartFeature final : public Feature {
public:
    Dashvale_WordSecondPartFeature(DashvaleGameContext& context, IWordService& words, Dashvale_Tweens& tweens) {
        Add<Dashvale_InitializeWordSecondPartSystem>(context, words);
        Add<Dashvale_AddWordSecondPartSystem>(context);
        Add<Dashvale_WordSecondPartMeetPlayerSystem>(context);
    }
};

// -- 13. Camera -----------------------------------------------------------------------------------------------------

class Dashvale_CameraShakeSystem final : public IExecuteSystem {
public:
    Dashvale_CameraShakeSystem(DashvaleGameContext& context, Dashvale_Tweens& tweens)
        : context_(context), tweens_(tweens) {}

    // Uses up the request completely: the flag goes first, and the parameter entity goes even when
    // there is no camera, so the next request finds nothing left over.
    void Execute() override {
        if (!context_.isNeedShakeCamera()) return;
        context_.isNeedShakeCamera(false);
        E* parameter = context_.shakeCameraParameterEntity();
        const Ref<Camera> camera = MainCamera();
        if (parameter && camera) {
            switch (parameter->shakeCameraParameter().value) {
                case CameraShakeType::OnMeetAbyss:
                    // An abyss pushes the camera by 125 over a second, a stone by 50 over 0.3. A
                    // punch swings back to its start, so the camera's place is not changed for
                    // good.
                    tweens_.Track(
                        Tweens::PunchPosition(camera->transform, {125, 0, 0}, 1, 0, 1).SetEase(Ease::OutBack));
                    break;
                case CameraShakeType::OnMeetObstacle:
                    tweens_.Track(
                        Tweens::PunchPosition(camera->transform, {50, 0, 0}, 0.3f, 8, 1).SetEase(Ease::InOutBack));
                    break;
                // No shake here, since the final moves this same camera with tweens of its own,
                // started in the same frame.
                case CameraShakeType::OnMeetWordUnit: break;
            }
        }
        if (parameter) parameter->Destroy();
    }

private:
    DashvaleGameContext& context_;
    Dashvale_Tweens& tweens_;
};

class Dashvale_CameraBehaviourFeature final : public Feature {
public:
    Dashvale_CameraBehaviourFeature(DashvaleGameContext& context, Dashvale_Tweens& tweens) {
        Add<Dashvale_CameraShakeSystem>(context, tweens);
    }
};

// -- 14. Obstacles --------------------------------------------------------------------------------------------------

class Dashvale_PlayObstacleAnimationSystem final : public IExecuteSystem {
public:
    explicit Dashvale_PlayObstacleAnimationSystem(DashvaleGameContext& context) : context_(context) {}

    // Plays the clip on the met obstacle's object, if it has one. It is registered before the
    // destroying system, which may remove the met entity in the same frame.
    void Execute() override {
        if (context_.isNeedPlayObstacleAnimation()) {
            if (const Ref<Transform> object = TransformOf(context_.meetObstacleEntity())) {
                if (const Ref<ClipPlayer> player = object->sceneObject->GetComponent<ClipPlayer>()) player->Play();
            }
        }
        context_.isNeedPlayObstacleAnimation(false);
    }

private:
    DashvaleGameContext& context_;
};

class Dashvale_DestroyObstacleSystem final : public IExecuteSystem {
public:
    Dashvale_DestroyObstacleSystem(DashvaleGameContext& context, const Dashvale_SceneData& data,
                                   Dashvale_Tweens& tweens)
        : context_(context), data_(data), tweens_(tweens) {}

    // There are three cases. A request without a touched transform comes from a lane change and
    // just forgets the met obstacle. A tap on the met obstacle shrinks it and lets the run go on.
    // A tap on another one shrinks that one and leaves a stopped player standing.
    void Execute() override {
        E* request = context_.needDestroyObstacleEntity();
        if (!request) return;
        E* met = context_.meetObstacleEntity();
        if (!request->hasOnlyTransform() || !request->isObstacleTouched()) {
            if (met) met->Destroy();
        } else if (met && TransformOf(met) && TransformOf(met)->InstanceId() == TransformOf(request)->InstanceId()) {
            ShrinkObstacle(TransformOf(met), data_, tweens_);
            met->Destroy();
            // The road and player systems have already run in this frame, so both the road and the
            // player start in the next one.
            context_.isNeedStopRoad(false);
            context_.isNeedStartPlayer(true);
            Trace("NeedStartMove_BecouseDestroy_Obstacle_     ");
        } else {
            ShrinkObstacle(TransformOf(request), data_, tweens_);
        }
        context_.isNeedDestroyObstacle(false);
    }

private:
    DashvaleGameContext& context_;
    const Dashvale_SceneData& data_;
    Dashvale_Tweens& tweens_;
};

class Dashvale_ObstacleBehaviourFeature final : public Feature {
public:
    Dashvale_ObstacleBehaviourFeature(DashvaleGameContext& context, const Dashvale_SceneData& data,
                                      Dashvale_Tweens& tweens) {
        Add<Dashvale_PlayObstacleAnimationSystem>(context);
        Add<Dashvale_DestroyObstacleSystem>(context, data, tweens);
    }
};

// -- 15. The final --------------------------------------------------------------------------------------------------

class Dashvale_FinalSystem final : public IExecuteSystem {
public:
    Dashvale_FinalSystem(DashvaleGameContext& context, IWordService& words, IScreenService& screen,
                         std::shared_ptr<AudioClip> applause, MinigameExecutor* executor)
        : context_(context),
          letters_(context.GetGroup(M::LetterWordUnitId)),
          wordUnits_(context.GetGroup(M::WordUnitId)),
          words_(words),
          screen_(screen),
          finalApplause_(std::move(applause)),
          executor_(executor) {}

    void Execute() override {
        if (!context_.isNeedStartFinal()) return;
        PlayFinal();
        context_.isNeedStartFinal(false);
    }

private:
    // Camera, letters and applause start together. The letters' sequence begins with a wait of 2
    // seconds, the time the camera needs to arrive.
    void PlayFinal() {
        StartCameraMoving();
        LettersJumping();
        Sounds::PlaySound(finalApplause_);
    }

    // Works out a view that takes in the letters from first to last and moves the camera there.
    // The positions are read once, which is enough because the meeting has stopped the road.
    void StartCameraMoving() {
        const Ref<Camera> camera = MainCamera();
        const auto letters = letters_.GetEntities();
        const Ref<Transform> player = TransformOf(context_.playerEntity());
        if (!camera || letters.empty() || !player) return;
        const float top = screen_.GetLeftBottomAndRightTopCornersInGameCoordinates()[1].y;
        const float bottom = player->Position().y - 200;
        const float size = camera->orthographicSize;
        const Vector3 view = camera->ViewportToWorldPoint({1, 1, 0}) - camera->ViewportToWorldPoint({0, 0, 0});
        const float first = TransformOf(letters.front())->Position().x;
        const float last = TransformOf(letters.back())->Position().x;
        // The visible area grows in proportion to the size. With size 850, a view of 3000 by 1700
        // and the outer letters 3700 apart, the width asks for 850 * 4500 / 3000 = 1275 and the
        // height for 850 * 900 / 1700 = 450; the larger one is taken.
        const float needed = std::max(size * (last - first + 800) / view.x, size * 900 / view.y);
        // Set for a moment to measure the height it gives, then put back, so that the tween starts
        // from the size now on screen.
        camera->orthographicSize = needed;
        const float height = (camera->ViewportToWorldPoint({1, 1, 0}) - camera->ViewportToWorldPoint({0, 0, 0})).y;
        camera->orthographicSize = size;
        float centreY = bottom + height / 2;
        // Keeps the upper border below the present top. With a bottom of -500, a height of 1700
        // and a top of 900, the centre 350 would reach up to 1200; it is lowered by 301 to 49 and
        // the border ends at 899.
        if (bottom + height > top) centreY -= bottom + height - top + 1;
        const int count = static_cast<int>(letters.size());
        const Ref<Transform> middle = TransformOf(letters[count / 2]);
        float centreX = middle->Position().x;
        // An even count has no middle letter: of four, index 2 is the third. The centre is
        // therefore shifted from that letter to its left edge, scaled like the unit.
        if (count % 2 == 0) centreX += words_.GetLetterEdge(middle, IWordService::LetterEdge::Left) * 0.7f;
        StoreSequence(context_, Tweens::NewSequence()
                                    .Insert(0, Tweens::OrthographicSize(camera, needed, 2))
                                    .Insert(0, Tweens::MoveY(camera->transform, centreY, 2))
                                    .Insert(0, Tweens::MoveX(camera->transform, centreX, 2)));
    }

    // For two units, in seconds: they jump and speak at 2 and 3.5, at 5 both are set jumping and
    // the whole word is spoken, at 6.5 the letters dance and at 8 the game is finished. A further
    // unit adds 1.5.
    void LettersJumping() {
        DashvaleGameContext* context = &context_;
        IWordService* words = &words_;
        MinigameExecutor* executor = executor_;
        // References are kept because the callbacks run seconds later, and each one checks its own
        // before use.
        std::vector<Ref<E>> units;
        for (E* unit : wordUnits_.GetEntities()) units.emplace_back(unit);
        std::vector<Ref<E>> letters;
        for (E* letter : letters_.GetEntities()) letters.emplace_back(letter);
        // Drawn once for the sequence, so the letters do the same dance.
        const std::string dance = "DANCE_" + std::to_string(RandomInt(1, 5));

        Sequence sequence = Tweens::NewSequence().Wait(2);
        for (const Ref<E>& unit : units) {
            sequence.Call([unit, words] {
                if (!unit) return;
                const std::vector<E*> unitLetters = LettersOf(unit.Get());
                JumpWordUnit(unitLetters);
                if (words->IsNumber()) {
                    VoiceNumber(words->GetWord());
                } else if (unitLetters.size() == 1) {
                    // The id is the letter's place among the word's letters, so the voice is
                    // chosen from the word and the position, not from the letter alone.
                    PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(words->GetWord(),
                                                                       unitLetters.front()->liveLetterId().value);
                } else {
                    Sounds::VoicePhonics();
                }
            });
            sequence.Wait(1.5f);
        }
        for (const Ref<E>& unit : units) {
            sequence.Call([unit] {
                if (unit) JumpWordUnit(LettersOf(unit.Get()));
            });
        }
        sequence.Call([words] {
            if (words->IsNumber()) {
                VoiceNumber(words->GetWord());
            } else {
                Sounds::VoicePhonicsWord();
            }
        });
        sequence.Wait(1.5f);
        for (const Ref<E>& letter : letters) {
            sequence.Call([letter, dance] {
                if (letter) DanceLetter(letter.Get(), dance);
            });
        }
        sequence.Wait(1.5f).Call([executor] {
            // Without an executor the sequence simply ends and no finish is reported.
            if (executor) executor->FinishGame(0);
        });
        (void)context;
        StoreSequence(context_, sequence);
    }

    static void DanceLetter(E* letter, const std::string& dance) {
        if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool(dance, true);
    }

    static void JumpWordUnit(const std::vector<E*>& letters) {
        for (E* letter : letters) {
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool("JOYFULL_T", true);
        }
    }

    DashvaleGameContext& context_;
    Group<E> letters_;
    Group<E> wordUnits_;
    IWordService& words_;
    IScreenService& screen_;
    std::shared_ptr<AudioClip> finalApplause_;
    MinigameExecutor* executor_;
};

// -- 16, 17. Clean-ups ----------------------------------------------------------------------------------------------

class Dashvale_KillMotionSequence final : public IExecuteSystem {
public:
    explicit Dashvale_KillMotionSequence(DashvaleGameContext& context)
        : group_(context.GetGroup(M::KillMotionSequence)) {}

    // The mark is taken off whether or not there is a sequence, so it does not come back in the
    // next frame. Sequences from StoreSequence sit on other entities, so marking a letter ends its
    // greeting but leaves the final running.
    void Execute() override {
        for (E* entity : group_.GetEntities()) {
            entity->isKillMotionSequence(false);
            if (!entity->hasMotionSequence()) continue;
            entity->motionSequence().value.Kill();
            entity->RemoveMotionSequence();
        }
    }

private:
    Group<E> group_;
};

class Dashvale_TouchedCleanupSystem final : public ICleanupSystem {
public:
    explicit Dashvale_TouchedCleanupSystem(DashvaleGameContext& context) : group_(context.GetGroup(M::Touched)) {}

    // Runs after the systems that read the mark, so a tap counts for one frame; a mark that stayed
    // would make the player speak again in each frame.
    void Cleanup() override {
        for (E* entity : group_.GetEntities()) entity->isTouched(false);
    }

private:
    Group<E> group_;
};

}  // namespace

Dashvale_RoadSpawningLogicSystem::Dashvale_RoadSpawningLogicSystem(DashvaleGameContext& context,
                                                                   Dashvale_Tweens& tweens)
    : context_(context), tweens_(tweens) {}

// Turns the tracking flags of the last frame into requests for the road systems of this one.
// middleBlockCount goes down when the last block is fully on screen, but is held while the second
// part rides on a block.
void Dashvale_RoadSpawningLogicSystem::Execute() {
    if (context_.isFirstRoadBlockBehindTheScreen()) {
        context_.isFirstRoadBlockBehindTheScreen(false);
        context_.isNeedDeleteRoadBlock(true);
    }
    if (!context_.isLastRoadBlockOnScreenFully()) return;
    context_.isLastRoadBlockOnScreenFully(false);
    const Ref<Transform> secondPart = TransformOf(context_.wordSecondPartEntity());
    // With the part not placed and a count of 3, the next two blocks are random ones, at counts 2
    // and 1, and the third, at 0, is the closing one.
    if (!secondPart || !secondPart->Parent()) --middleBlockCount;
    if (middleBlockCount != 0) {
        context_.isNeedSpawnRoadBlock(true);
        return;
    }
    context_.isNeedSpawnLastRoadBlock(true);
    // Asks for the second part a little after the closing block and sets the count to 1. If the
    // part finds a place, the count is held and random blocks follow; if not, the next step brings
    // 0 and another closing block. The call holds this, so it has to be killed before the system
    // is destroyed.
    tweens_.Track(Tweens::DelayedCall(0.1f, [this] {
        context_.isNeedAddWordSecondPart(true);
        middleBlockCount = 1;
    }));
}

// Meetings come first, so the lane logic sees a stop raised in the same frame and leaves the input
// alone.
Dashvale_PlayerMoveLogicFeature::Dashvale_PlayerMoveLogicFeature(DashvaleGameContext& context, JumpService& jump) {
    Add<Dashvale_MeetObstacleLogic>(context);
    Add<Dashvale_JumpOverObstacleLogic>(context, jump);
    Add<Dashvale_ChangePathLogic>(context, jump);
}

// Spawning comes before the second part is placed, which needs the newest last block, and moving
// comes before tracking, which judges the new positions.
Dashvale_RoadBehaviourFeature::Dashvale_RoadBehaviourFeature(DashvaleGameContext& context, IRoadService& road,
                                                             IScreenService& screen, IWordService& words,
                                                             Dashvale_Tweens& tweens) {
    Add<Dashvale_InitializeRoadSystem>(context, road, screen);
    Add<Dashvale_SpawnRoadBlockSystem>(context, road, screen);
    Add<Dashvale_DeleteRoadBlockSystem>(context, road);
    Add<Dashvale_MoveRoadBlockSystem>(context);
    Add<Dashvale_TrackingRoadBlockSystem>(context, screen);
    Add<Dashvale_WordSecondPartFeature>(context, words, tweens);
}

// Tweens that are no longer active are dropped before the new one is added, so the list does not
// grow with the length of the game.
void Dashvale_Tweens::Track(const TweenHandle& tween) {
    std::erase_if(tweens_, [](const TweenHandle& old) { return !old.IsActive(); });
    tweens_.push_back(tween);
}

// Stops what was tracked so far, including delayed calls that hold pointers to systems and to the
// context. It therefore has to run before those objects are destroyed.
void Dashvale_Tweens::KillAll() {
    for (const TweenHandle& tween : tweens_) tween.Kill();
    tweens_.clear();
}

// Makes an obstacle vanish with a sound and a puff. The object is scaled to 0 over 0.4 seconds but
// not destroyed here, and its kind is read from the name of its parent.
void ShrinkObstacle(Ref<Transform> target, const Dashvale_SceneData& data, Dashvale_Tweens& tweens) {
    if (!target) return;
    if (const Ref<ClipPlayer> player = target->sceneObject->GetComponent<ClipPlayer>()) player->Stop();
    // Without its collider the shrinking object can no longer be hit by the ray of a further tap.
    if (const Ref<BoxCollider> box = target->sceneObject->GetComponent<BoxCollider>()) box->SetEnabled(false);
    tweens.Track(Tweens::Scale(target, 0.f, 0.4f));
    Ref<SceneObject> puff = data.particleHider;
    // The puff's height above the object: 50 by itself, 70 for a bush, 150 for a stone and 220 for
    // a mushroom. The name tests do not exclude each other, so a name with two of the words would
    // play both sounds and add both amounts.
    float height = 50;
    const Ref<Transform> parent = target->Parent();
    const std::string name = parent ? parent->sceneObject->name : std::string();
    if (Text::Contains(name, "BUSH")) {
        puff = data.particleBushHider;
        Sounds::PlaySound(data.bushClip);
        height += 20;
    }
    if (Text::Contains(name, "STONE")) {
        Sounds::PlaySound(data.stoneClip);
        height += 100;
    }
    if (Text::Contains(name, "MUSHROOM")) {
        Sounds::PlaySound(data.mushroomClip);
        height += 170;
    }
    // Without a puff object the sound and the shrinking have still taken place.
    if (!puff) return;
    const Vector3 at = target->Position();
    // Under the obstacle's parent the puff moves along with the road. It is set 100 nearer to the
    // camera than the obstacle and removed after 1.5 seconds.
    const Ref<SceneObject> copy = Instantiate(puff, parent);
    copy->transform->SetPosition({at.x, at.y + height, at.z - 100});
    tweens.Track(Tweens::DelayedCall(1.5f, [copy] {
        if (copy) Destroy(copy);
    }));
}

// Registers the systems in the order they depend on. Logic comes before the behaviours that use up
// its requests, and the hints stand between the raising and the clearing of a stop. Letters come
// before the player, and the player before the road feature, whose second part leaves the player
// out. The kill system follows the meeting that marks the letters.
DashvaleSystems::DashvaleSystems(DashvaleGameContext& context, HelperHandContext& helperHand, IWordService& wordService,
                                 IRoadService& roadService, IScreenService& screenService, IInputService& inputService,
                                 JumpService& jumpService, const Dashvale_SceneData& data, MinigameExecutor* executor,
                                 Dashvale_Tweens& tweens) {
    Add<Dashvale_InputSystem>(context, inputService);
    Add<Dashvale_InitializeLogicSystem>(context);
    Add<Dashvale_RoadSpawningLogicSystem>(context, tweens);
    Add<Dashvale_DestroyObstacleLogic>(context);
    Add<Dashvale_WhatTouchedLogic>(context);
    Add<Dashvale_PlayerTouchedLogic>(context, wordService);
    Add<Dashvale_PlayerMoveLogicFeature>(context, jumpService);
    Add<Dashvale_HelperHandLogic>(context, helperHand, jumpService);
    Add<Dashvale_CloudsSystem>(screenService, data.cloud);
    Add<Dashvale_LettersInitializeBehaviourFeature>(context, wordService);
    Add<Dashvale_PlayerBehaviourFeature>(context, screenService, wordService, data, tweens);
    Add<Dashvale_RoadBehaviourFeature>(context, roadService, screenService, wordService, tweens);
    Add<Dashvale_CameraBehaviourFeature>(context, tweens);
    Add<Dashvale_ObstacleBehaviourFeature>(context, data, tweens);
    Add<Dashvale_FinalSystem>(context, wordService, screenService, data.finalApplause, executor);
    Add<Dashvale_KillMotionSequence>(context);
    Add<Dashvale_TouchedCleanupSystem>(context);
}

}  // namespace Zelk::Quorvane::Games::Dashvale
