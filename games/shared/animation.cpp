/*
 * Builds the queues of animation items for letters, and drives the animators and clips of scene
 * objects. The recipes of AnimationService append to the queue they are given and start nothing
 * themselves. AnimatorBehaviour carries such items out on the animators it gathered when it was
 * created. AnimatorStateRestorer depends on order: Start makes the lists that OnDisabled fills and
 * OnEnabled plays from. The objects of PlayAnimByNameWithDelay share one static flag, through
 * which they take turns.
 */
#include "games/shared/animation.h"

#include <algorithm>

#include "app/world/animators/animator_controller.h"
#include "app/world/animators/phonics_animations.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/controller.h"
#include "engine/base/math/random.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

namespace Names = PhonicsAnimationsStatic;

constexpr ::Engine::NameOrHash kRestingState("IDLE_0");
// Values of the run parameter. The sign carries the direction, plus towards greater x and minus
// towards smaller, and RunExit sends 0 to end the run.
constexpr int kRun = 2;
constexpr int kSkip = 3;

AnimationQueue Item(std::string name, WrapMode mode, float delay = 0, std::optional<int> value = {},
                    bool parallel = false) {
    return {.name = std::move(name), .mode = mode, .delay = delay, .value = value, .setAsParallel = parallel};
}
// An item with each field at its default stands for a stop, so a recipe can put one between what
// played before and what comes next.
AnimationQueue StopItem() { return {}; }

template <std::size_t N>
const char* AnyOf(const std::array<const char*, N>& names) {
    // The upper end of the integer range is left out, so the index runs from 0 to N - 1.
    return names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(N)))];
}

}  // namespace

void AnimationService::Jump(Queue& value) const {
    value.push(Item(Names::letterJumpStart, WrapMode::Default, 0.7f));
    value.push(Item(Names::letterJumpEnd, WrapMode::Default));
    value.push(StopItem());
}

// From x 100 to 300 the value is 2, from 300 to 100 it is -2. Equal positions fail the comparison
// and also give -2.
void AnimationService::RunLoop(Queue& value, float xPos, float xFinal) const {
    value.push(Item(Names::letterRun, WrapMode::Loop, 0, xPos < xFinal ? kRun : -kRun));
}

void AnimationService::RunExit(Queue& value) const { value.push(Item(Names::letterRun, WrapMode::Default, 0, 0)); }

// The run value of 0 goes in ahead of the giggles, so that a letter tapped while running leaves
// its run first.
void AnimationService::TappedReaction(Queue& value) const {
    RunExit(value);
    value.push(Item(Names::letterGIGGLES, WrapMode::Loop));
}

void AnimationService::StopBoolAnim(Queue& value) const { value.push(StopItem()); }

void AnimationService::LetterDanceBySilhouette(Queue& value) const {
    value.push(Item(Names::letterDanceOnBox, WrapMode::Once));
}

void AnimationService::FlyToWaypoint(Queue& value) const {
    value.push(Item(AnyOf(Names::letterInSpace), WrapMode::Loop));
}

// A fixed entry of the group, as in DanceGroup2; LetterDanceLoop is the one that draws at random.
void AnimationService::DanceGroup1(Queue& value) const {
    value.push(Item(Names::letterDanceGroup1[1], WrapMode::Once));
}

void AnimationService::DanceGroup2(Queue& value) const {
    value.push(Item(Names::letterDanceGroup2[2], WrapMode::Once));
}

void AnimationService::LetterSleepOnce(Queue& value) const {
    value.push(Item(AnyOf(Names::letterIdlesGroup), WrapMode::Once));
}

void AnimationService::LetterReactionGood(Queue& value) const { value.push(Item(Names::letterJoy, WrapMode::Once)); }

void AnimationService::LetterLookRightAndBack(Queue& value) const {
    value.push(Item(Names::letterLookBack, WrapMode::Once));
}

void AnimationService::LetterLookRight(Queue& value) const {
    value.push(Item(Names::letterLookRight, WrapMode::Once));
    value.push(Item(Names::letterLookRight, WrapMode::Once, 0.1f));
}

void AnimationService::LetterDanceLoop(Queue& value) const {
    value.push(Item(AnyOf(Names::letterDanceGroup2), WrapMode::Loop));
}

void AnimationService::LetterWrongReactionInElevators(Queue& value) const {
    value.push(Item(Names::letterWrongReaction, WrapMode::Once));
}

// Queues a stop, then the run, then extras marked as parallel, which accompany the run instead of
// waiting for it to end. The order matters: the stop must precede the run, or it would end the run
// it is meant to make room for.
void AnimationService::RunDiversityLoop(Queue& value, float xPos, float xFinal) const {
    value.push(StopItem());
    // One draw in three gives the skip, the other two the plain run. Going left, a skip is sent as
    // -3.
    const int gait = Random::Range(0, 3) == 0 ? kSkip : kRun;
    const bool forward = xPos < xFinal;
    value.push(Item(Names::letterRun, WrapMode::Loop, 0, forward ? gait : -gait));
    value.push(Item(Names::runDelay, WrapMode::Loop, 0, Random::Range(0, 5), true));
    // A third of the runs end here with no extra movement. The rest split evenly between hands and
    // body, so each of the three outcomes has a chance of one in three.
    if (Random::Range(0, 3) == 0) return;
    if (Random::Range(0, 2) == 1) {
        // The hands take the gait without its sign, since they move alike in both directions; the
        // body has a separate animation for each direction and needs no value.
        value.push(Item(Names::runHands, WrapMode::Loop, 0, gait, true));
    } else {
        value.push(Item(forward ? Names::runBodyRight : Names::runBodyLeft, WrapMode::Loop, 0, {}, true));
    }
}

// The list is taken once, so an animator added below the object later is not played, stopped or
// reset from here.
void AnimatorBehaviour::OnCreated() { _animators = GetComponentsInChildren<Animator>(); }

// The speed is ignored, and the mode counts merely as looping or not: Once and Default come to the
// same thing here.
void AnimatorBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, float) {
    for (const Ref<Animator>& animator : _animators)
        AnimatorController::Instance()->Play(animator, animationName, mode == WrapMode::Loop);
}

void AnimatorBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, int value, float) {
    for (const Ref<Animator>& animator : _animators)
        AnimatorController::Instance()->Play(animator, animationName, value, mode == WrapMode::Loop);
}

void AnimatorBehaviour::ResetAnimations() {
    for (const Ref<Animator>& animator : _animators) {
        if (!animator) continue;
        animator->SetEnabled(false);
        animator->SetEnabled(true);
    }
}

void AnimatorBehaviour::Stop() {
    for (const Ref<Animator>& animator : _animators) AnimatorController::Instance()->Stop(animator);
}

bool AnimatorBehaviour::GetAnimationState() const {
    // One resting animator is enough to make the whole letter count as idle: with two animators,
    // one in the resting state and one dancing, the answer is false. Update copies the answer into
    // the flag, so a value set from outside lasts until the next Update.
    return std::ranges::none_of(
        _animators, [](const Ref<Animator>& animator) { return animator && animator->IsInState(kRestingState); });
}

// Both lists are filled in step, so index i means the same animator in each. OnDisabled and
// OnEnabled rely on this; anything that changes one list must change the other.
void AnimatorStateRestorer::Start() {
    _animators = GetComponentsInChildren<Animator>();
    _animatorsStates.clear();
    for (const Ref<Animator>& animator : _animators) {
        _animatorsStates.emplace_back(animator->LayerCount());
        animator->keepStateWhenDisabled = true;
    }
    started_ = true;
}

void AnimatorStateRestorer::OnDisabled() {
    // Until Start has run there are no records to write to, and a switch-off before then leaves
    // nothing to restore.
    if (!started_) return;
    for (std::size_t i = 0; i < _animators.size(); ++i) {
        if (!_animators[i]) continue;
        // The layer count is the one found in Start, so the saved records and the layers read here
        // stay matched.
        for (int layer = 0; layer < _animatorsStates[i].Count(); ++layer)
            _animatorsStates[i][layer] = _animators[i]->CurrentState(layer);
    }
}

void AnimatorStateRestorer::OnEnabled() {
    if (!started_) return;
    for (std::size_t i = 0; i < _animators.size(); ++i) {
        if (!_animators[i]) continue;
        for (int layer = 0; layer < _animatorsStates[i].Count(); ++layer) {
            const AnimatorStateInfo& saved = _animatorsStates[i][layer];
            // A hash of 0 names no state, so that layer is left as the animator has it.
            if (saved.shortNameHash == 0) continue;
            // Each layer takes up its state where it was when it was switched off.
            _animators[i]->Play(NameOrHash(saved.shortNameHash), layer, saved.normalizedTime);
        }
    }
}

void AnimatorFactory::SetAnimator(Ref<Animator> animator, const std::string& controllerPath) const {
    if (!animator) return;
    animator->SetController(Resources::Load<::Engine::AnimatorController>(controllerPath));
}

// The object itself must exist; a missing animator is tolerated and leaves everything as it was.
void AnimatorFactory::SetAnimator(Ref<SceneObject> memberObject, const std::string& controllerPath) const {
    Ref<Animator> animator = memberObject->GetComponent<Animator>();
    if (!animator) animator = FindAnimator(memberObject);
    if (animator) SetAnimator(animator, controllerPath);
}

Ref<Animator> AnimatorFactory::FindAnimator(Ref<SceneObject> memberObject) const {
    return memberObject->GetComponentInChildren<Animator>();
}

void AnimationPlayer::Describe(Type<AnimationPlayer>& type) {
    type.Field("animationSpeed", &AnimationPlayer::animationSpeed)
        .Field("animationMode", &AnimationPlayer::animationMode);
}

void AnimationPlayer::Start() {
    const auto player = GetComponent<ClipPlayer>();
    // An object without a clip player, or with an empty one, stays still and silent. The clip is
    // played by its name, which also finds the sound.
    if (!player || !player->clip) return;
    Older::Anim::PlayWithSound(sceneObject, player->clip->name, animationSpeed, false, animationMode, 1, {}, true);
}

void PlayAnimByNameWithDelay::Describe(Type<PlayAnimByNameWithDelay>& type) {
    type.Field("animName", &PlayAnimByNameWithDelay::animName)
        .Field("delaySeconds", &PlayAnimByNameWithDelay::delaySeconds);
}

// Starts a new round when this object has finished its last and no other holds the shared flag.
// The wait is drawn anew each time: a delaySeconds of 4 gives between 2 and 8 seconds.
void PlayAnimByNameWithDelay::Update() {
    if (_isPlaying || _isBusy) return;
    _delaySeconds = Random::Range(0.5f * delaySeconds, 2 * delaySeconds);
    Run(PlayAnimWithDelay(_delaySeconds));
}

// The same wait is used before and after the play. With a draw of 3, the clip starts after 3
// seconds and the shared flag is freed, so another object may begin its wait; this one may begin
// again after 6. Both flags are set before the first wait, so that the next Update does not start
// a second round.
Task PlayAnimByNameWithDelay::PlayAnimWithDelay(float seconds) {
    _isBusy = true;
    _isPlaying = true;
    co_await Seconds(seconds);
    // Clips with "antenna" in their name sound at 0.15 of the full volume.
    const float volume = animName.find("antenna") != std::string::npos ? 0.15f : 1;
    Older::Anim::PlayWithSound(sceneObject, animName, 1, false, WrapMode::Default, volume, {}, true);
    _isBusy = false;
    co_await Seconds(seconds);
    _isPlaying = false;
}

// The shared flag is static and outlives the object. Left set by a wait that was cut short, it
// would keep the Update of later objects from ever starting a round.
void PlayAnimByNameWithDelay::OnDestroyed() {
    _isPlaying = false;
    _isBusy = false;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
