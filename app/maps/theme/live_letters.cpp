/*
 * Letter characters speak and move when tapped, wave some time after coming into view, and play
 * idle animations between. Each character watches its own visibility and raises events when it
 * appears, disappears or is destroyed; the controller subscribes to these events for every letter
 * it accepts, and keeps a list of those letters and a queue of the ones still waiting to wave. Its
 * update, paced by a shared set of timers, takes one letter from the queue or picks a random
 * visible one for an idle animation. A character must be initialized before it can animate.
 */
#include "app/maps/theme/live_letters.h"

#include <algorithm>

#include "app/core/sound/sounds.h"
#include "engine/base/math/random.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kBodyPath = "LETTER_PERS/MESHES_FINAL/BODY";
constexpr const char* kItsMe = "ITS_ME";
constexpr const char* kWave = "WAVE_HAND_LEFT";

}  // namespace

LiveLetterAnimations::LiveLetterAnimations(Ref<Animator> letterAnimator)
    : animator(std::move(letterAnimator)), idle(GalleryOfLetters::ListAnimations::IdleAnimations()) {}

std::shared_ptr<GalleryOfLetters::ListAnimations::AnimationGalleryLetter> LiveLetterAnimations::GetIdleAnimation()
    const {
    return idle[Random::Index(idle.size())];
}

void LiveLetterAnimations::PlayIdleAnimation() {
    if (!animator) return;
    const auto animation = GetIdleAnimation();
    // The sequence outlives this call, so it holds its own references and checks the animator
    // again at both steps, as the character may be destroyed during the wait.
    const Ref<Animator> target = animator;
    Tweens::NewSequence()
        .SetTarget(target->transform)
        .Call([animation, target] {
            if (target) animation->PlayAnimation(*target, nullptr);
        })
        .Wait(animation->time)
        .Call([animation, target] {
            if (target) animation->EndAnimation(*target);
        });
}

void ReactionLetter::Describe(Type<ReactionLetter>& type) {
    type.Field("name", &ReactionLetter::name)
        .Field("maxTimeAfterClickLetter", &ReactionLetter::maxTimeAfterClickLetter)
        .Method("OnMouseDownMT", &ReactionLetter::OnMouseDownMT);
}

void ReactionLetter::Initialize(const std::string& letterName) {
    name = letterName;
    voicedName = letterName;
    animator = transform->ChildCount() > 0 ? transform->GetChild(0)->GetComponent<Animator>() : Ref<Animator>();
    liveLetterAnimations = std::make_unique<LiveLetterAnimations>(animator);
    // Starting at the limit lets the very first tap through; after it, taps are ignored until 3
    // has built up again from zero.
    timeAftrerClickLetter = 3;
    maxTimeAfterClickLetter = 3;
    const Ref<Transform> body = transform->Find(kBodyPath);
    skinedMeshRender = body && body->ChildCount() > 0 ? body->GetChild(0)->GetComponent<SkinnedMeshRenderer>()
                                                      : Ref<SkinnedMeshRenderer>();
}

void ReactionLetter::Update() {
    if (timeAftrerClickLetter < maxTimeAfterClickLetter) timeAftrerClickLetter += Time::Delta();
    const bool visible = IsVisible();
    // Events fire only when visibility changes, not on each frame: isRendering still holds the
    // previous frame's answer here and is overwritten last.
    if (visible && !isRendering) {
        eventShowLetter.Raise(*this);
        Log::Info("Show letter: " + name);
    } else if (isRendering && !visible) {
        eventHideLetter.Raise(*this);
        Log::Info("Hide letter: " + name);
    }
    isRendering = visible;
}

void ReactionLetter::OnDestroyed() { eventDeleteLetter.Raise(*this); }

void ReactionLetter::ClickOnLetter() {
    // An ignored tap returns before the reset below, so repeated tapping does not prolong the
    // wait.
    if (timeAftrerClickLetter < maxTimeAfterClickLetter) return;
    Sounds::VoiceLetter(voicedName.empty() ? name : voicedName);
    if (animator) animator->SetTrigger(kItsMe);
    timeAftrerClickLetter = 0;
}

void ReactionLetter::ReactionHello() {
    const Ref<Animator> target = animator;
    if (!target) return;
    Tweens::NewSequence().SetTarget(target->transform).Wait(kHelloDelay).Call([target] {
        if (target) target->SetTrigger(kWave);
    });
}

void ReactionLetter::IdleAnimation() {
    if (liveLetterAnimations) liveLetterAnimations->PlayIdleAnimation();
}

void TimerControllerLiveLetter::Add(float& timer) {
    // The check comes before the addition, so a timer can pass the ceiling by up to one frame's
    // time and then stands still until it is reset.
    if (timer <= kCeiling) timer += Time::Delta();
}

void TimerControllerLiveLetter::Update() {
    AddTimeLastHelloAnim();
    AddTimeLastAnim();
    AddTimeCoolDown();
}

void ControllerLiveLetters::Describe(Type<ControllerLiveLetters>& type) {
    type.Field("timeCoolDown", &ControllerLiveLetters::timeCoolDown)
        .Field("timeBetweenHello", &ControllerLiveLetters::timeBetweenHello)
        .Field("timeBetweenAnimation", &ControllerLiveLetters::timeBetweenAnimation);
}

void ControllerLiveLetters::Initialize(IHasLiveLetter& hasLiveLetter) {
    constructor = &hasLiveLetter;
    // Letters become known only through this event, so one announced before this call is never
    // tracked.
    hasLiveLetter.eventNewLetter.Add(this, &ControllerLiveLetters::AddLetter);
}

void ControllerLiveLetters::AddLetter(Ref<Transform> letter) {
    if (!letter) return;
    Ref<ReactionLetter> reaction = letter->GetComponent<ReactionLetter>();
    if (!reaction) reaction = letter->sceneObject->GetComponentInChildren<ReactionLetter>(true);
    if (!reaction) return;
    reaction->eventDeleteLetter.Add(this, &ControllerLiveLetters::RemoveLetter);
    reaction->eventShowLetter.Add(this, &ControllerLiveLetters::AddShowLetter);
    reaction->eventHideLetter.Add(this, &ControllerLiveLetters::HideLetter);
    listLetters.push_back(reaction);
}

// Undoes the three subscriptions made in AddLetter; a handler added there needs its removal here.
void ControllerLiveLetters::RemoveLetter(ReactionLetter& letter) {
    letter.eventDeleteLetter.Remove(this, &ControllerLiveLetters::RemoveLetter);
    letter.eventShowLetter.Remove(this, &ControllerLiveLetters::AddShowLetter);
    letter.eventHideLetter.Remove(this, &ControllerLiveLetters::HideLetter);
    const auto same = [&letter](const Ref<ReactionLetter>& entry) { return entry.Get() == &letter; };
    std::erase_if(listLetters, same);
    // A character destroyed while it waits for its wave must not wave, nor be touched, later.
    std::erase_if(lettersHello, same);
}

void ControllerLiveLetters::AddShowLetter(ReactionLetter& letter) {
    const Ref<ReactionLetter> entry = letter.GetComponent<ReactionLetter>();
    if (entry) lettersHello.push_back(entry);
}

// A letter that leaves the view before its turn loses its place, and queues again at the end when
// it next appears.
void ControllerLiveLetters::HideLetter(ReactionLetter& letter) {
    const auto found = std::ranges::find_if(
        lettersHello, [&letter](const Ref<ReactionLetter>& entry) { return entry.Get() == &letter; });
    if (found != lettersHello.end()) lettersHello.erase(found);
}

std::vector<Ref<ReactionLetter>> ControllerLiveLetters::VisibleLetter() const {
    std::vector<Ref<ReactionLetter>> visible;
    for (const Ref<ReactionLetter>& letter : listLetters) {
        if (letter && letter->IsVisible()) visible.push_back(letter);
    }
    return visible;
}

void ControllerLiveLetters::Update() {
    timer.Update();
    // Everything below runs at most once per cooldown, which also spaces out the waves of letters
    // that appear together.
    if (timer.TimeCoolDown <= timeCoolDown) return;
    timer.ResetTimeCoolDown();
    if (!lettersHello.empty() && timer.TimeLastHelloAnim > timeBetweenHello) {
        const Ref<ReactionLetter> first = lettersHello.front();
        lettersHello.erase(lettersHello.begin());
        if (first) first->ReactionHello();
        timer.ResetTimeLastHelloAnim();
        // Restarting the idle timer too keeps the check below from starting an idle animation on
        // top of the wave.
        timer.ResetTimeLastAnim();
    }
    if (timer.TimeLastAnim > timeBetweenAnimation) {
        const std::vector<Ref<ReactionLetter>> visible = VisibleLetter();
        if (!visible.empty()) visible[Random::Index(visible.size())]->IdleAnimation();
        // The reset happens even with no letter in view, so the next attempt waits a full interval
        // again.
        timer.ResetTimeLastAnim();
    }
}

}  // namespace Zelk::Quorvane::Games::MapMain
