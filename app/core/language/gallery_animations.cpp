/*
 * Plays gallery entries on a letter's animator and builds the lists of them. A play raises one
 * shared flag, starts the animator's part and keeps the caller's callback; the end puts the
 * animator back where that is needed, clears the flag and calls back. Nothing here measures an
 * entry's `time`, so the caller has to end what it plays; until then the flag stays up unless
 * something else clears it.
 */
#include "app/core/language/gallery_animations.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations {
namespace {

// One flag for all letters and entries: it tells that something plays, but not what or where.
bool& PlayingFlag() {
    static bool playing = false;
    return playing;
}

}  // namespace

bool IsAnimationPlaying() { return PlayingFlag(); }
void SetAnimationPlaying(bool playing) { PlayingFlag() = playing; }

void AnimationGalleryLetter::PlayAnimation(Animator&, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    // Replaces the callback of an earlier play without calling it.
    StopAnimation = std::move(stopAnimation);
}

void AnimationGalleryLetter::EndAnimation(Animator&) {
    // Cleared before the callback runs, so a callback that asks `IsAnimationPlaying` already gets
    // false.
    PlayingFlag() = false;
    if (StopAnimation) StopAnimation();
}

void AnimationGalleryLetterBool::PlayAnimation(Animator& animator, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    animator.SetBool(nameAnimation, true);
    StopAnimation = std::move(stopAnimation);
}

void AnimationGalleryLetterBool::EndAnimation(Animator& animator) {
    PlayingFlag() = false;
    animator.SetBool(nameAnimation, false);
    if (StopAnimation) StopAnimation();
}

// Leaves the end to the base class, since a trigger has no held value to put back.
void AnimationGalleryLetterTrigger::PlayAnimation(Animator& animator, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    animator.SetTrigger(nameAnimation);
    StopAnimation = std::move(stopAnimation);
}

void AnimationGalleryLetterInteger::PlayAnimation(Animator& animator, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    animator.SetInteger(nameAnimation, value);
    StopAnimation = std::move(stopAnimation);
}

void AnimationGalleryLetterInteger::EndAnimation(Animator& animator) {
    PlayingFlag() = false;
    // 0 is the rest value whichever walk was played: the fifth sets "MOVING" to -2, and its end
    // sets it to 0.
    animator.SetInteger(nameAnimation, 0);
    if (StopAnimation) StopAnimation();
}

void AnimationEmotion_7::PlayAnimation(Animator& animator, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    animator.Play("FAN_APPEAR", Animator::kAllLayers);
    StopAnimation = std::move(stopAnimation);
}

void AnimationEmotion_7::EndAnimation(Animator& animator) {
    // The end starts a second state instead of resetting a parameter, and calls back at once,
    // without waiting for that state to finish.
    animator.Play("FAN_RISE", Animator::kAllLayers);
    PlayingFlag() = false;
    if (StopAnimation) StopAnimation();
}

Entries Dances() {
    // Without a 14th, place and number part near the end: index 12 is dance 13, but index 13 is
    // dance 15. Each call makes new entries, so lists from two calls share no callback.
    return {std::make_shared<AnimationDance_1>(),  std::make_shared<AnimationDance_2>(),
            std::make_shared<AnimationDance_3>(),  std::make_shared<AnimationDance_4>(),
            std::make_shared<AnimationDance_5>(),  std::make_shared<AnimationDance_6>(),
            std::make_shared<AnimationDance_7>(),  std::make_shared<AnimationDance_8>(),
            std::make_shared<AnimationDance_9>(),  std::make_shared<AnimationDance_10>(),
            std::make_shared<AnimationDance_11>(), std::make_shared<AnimationDance_12>(),
            std::make_shared<AnimationDance_13>(), std::make_shared<AnimationDance_15>(),
            std::make_shared<AnimationDance_16>()};
}

Entries Emotions() {
    return {std::make_shared<AnimationEmotion_1>(), std::make_shared<AnimationEmotion_2>(),
            std::make_shared<AnimationEmotion_3>(), std::make_shared<AnimationEmotion_4>(),
            std::make_shared<AnimationEmotion_5>(), std::make_shared<AnimationEmotion_6>(),
            std::make_shared<AnimationEmotion_7>()};
}

Entries Moves() {
    return {std::make_shared<AnimationsMove_1>(), std::make_shared<AnimationsMove_2>(),
            std::make_shared<AnimationsMove_3>(), std::make_shared<AnimationsMove_4>(),
            std::make_shared<AnimationsMove_5>(), std::make_shared<AnimationsMove_6>(),
            std::make_shared<AnimationsMove_7>()};
}

Entries ClickReactions() {
    return {std::make_shared<AnimationsClickActiveLetter_1>(), std::make_shared<AnimationsClickActiveLetter_2>(),
            std::make_shared<AnimationsClickActiveLetter_3>(), std::make_shared<AnimationsClickActiveLetter_4>(),
            std::make_shared<AnimationsClickActiveLetter_5>(), std::make_shared<AnimationsClickActiveLetter_6>(),
            std::make_shared<AnimationsClickActiveLetter_7>(), std::make_shared<AnimationsClickActiveLetter_8>()};
}

// The length is in the return type, so another idle needs the header changed too.
std::array<std::shared_ptr<AnimationGalleryLetter>, 5> IdleAnimations() {
    return {std::make_shared<AnimationIdle_1>(), std::make_shared<AnimationIdle_2>(),
            std::make_shared<AnimationIdle_3>(), std::make_shared<AnimationIdle_4>(),
            std::make_shared<AnimationIdle_5>()};
}

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations
