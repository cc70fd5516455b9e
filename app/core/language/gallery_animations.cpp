#include "app/core/language/gallery_animations.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations {
namespace {

bool& PlayingFlag() {
    static bool playing = false;
    return playing;
}

}  // namespace

bool IsAnimationPlaying() { return PlayingFlag(); }
void SetAnimationPlaying(bool playing) { PlayingFlag() = playing; }

void AnimationGalleryLetter::PlayAnimation(Animator&, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    StopAnimation = std::move(stopAnimation);
}

void AnimationGalleryLetter::EndAnimation(Animator&) {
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
    animator.SetInteger(nameAnimation, 0);
    if (StopAnimation) StopAnimation();
}

void AnimationEmotion_7::PlayAnimation(Animator& animator, std::function<void()> stopAnimation) {
    PlayingFlag() = true;
    animator.Play("FAN_APPEAR", Animator::kAllLayers);
    StopAnimation = std::move(stopAnimation);
}

void AnimationEmotion_7::EndAnimation(Animator& animator) {
    animator.Play("FAN_RISE", Animator::kAllLayers);
    PlayingFlag() = false;
    if (StopAnimation) StopAnimation();
}

namespace {

template <class Kind>
std::shared_ptr<AnimationGalleryLetter> Entry(std::string name, float seconds) {
    return std::make_shared<Kind>(std::move(name), seconds);
}

}  // namespace

Entries Dances() {
    using Bool = AnimationGalleryLetterBool;
    return {Entry<Bool>("DANCE_1", 5),          Entry<Bool>("DANCE_2", 4.95f),
            Entry<Bool>("DANCE_3", 5.7f),       Entry<Bool>("DANCE_4", 4.6f),
            Entry<Bool>("DANCE_9", 5.3999996f), Entry<Bool>("DANCE_10_RIGHT", 4.5f),
            Entry<Bool>("DANCE_10_LEFT", 4.5f), Entry<Bool>("DANCE_11", 4.2f),
            Entry<Bool>("SHOWER", 3.2f),        Entry<Bool>("DANCE_SIMPLE_1", 4.8f),
            Entry<Bool>("DANCE_SIMPLE_2", 5),   Entry<Bool>("DANCE_SIMPLE_3", 5.3999996f),
            Entry<Bool>("DANCE_DISCO_1", 4.2f), Entry<Bool>("DANCE_STEP", 4),
            Entry<Bool>("SUPERJOY", 3.55f)};
}

Entries Emotions() {
    using Bool = AnimationGalleryLetterBool;
    return {Entry<Bool>("RIGHT", 1.5f),
            Entry<Bool>("WRONG", 1.65f),
            Entry<AnimationGalleryLetterTrigger>("INTRODUCE_0", 2.25f),
            Entry<Bool>("JOYFULL", 1.2f),
            Entry<Bool>("WAVE_HAND_LEFT", 2.25f),
            Entry<Bool>("WAVE_HAND_RIGHT", 2.25f),
            std::make_shared<AnimationEmotion_7>()};
}

Entries Moves() {
    Entries moves;
    for (const int value : {2, 3, 4, 5, -2, -3, -4}) {
        moves.push_back(std::make_shared<AnimationGalleryLetterInteger>("MOVING", value, 3.f));
    }
    return moves;
}

Entries ClickReactions() {
    using Bool = AnimationGalleryLetterBool;
    using Trigger = AnimationGalleryLetterTrigger;
    return {Entry<Bool>("REACTION_REVERANCE_RIGHT", 1.5f),
            Entry<Bool>("REACTION_REVERANCE_LEFT", 1.5f),
            Entry<Bool>("REACTION_PRIDE", 1.65f),
            Entry<Bool>("REACTION_BREATH", 1.25f),
            Entry<Bool>("REACTION_RELIEF", 1.25f),
            Entry<Trigger>("DRAW_ME", 2.5f),
            Entry<Trigger>("ITS_ME", 1.65f),
            Entry<Trigger>("FACE_JOY_BLINK", 1.65f)};
}

std::array<std::shared_ptr<AnimationGalleryLetter>, 5> IdleAnimations() {
    return {std::make_shared<AnimationIdle_1>(), std::make_shared<AnimationIdle_2>(),
            std::make_shared<AnimationIdle_3>(), std::make_shared<AnimationIdle_4>(),
            std::make_shared<AnimationIdle_5>()};
}

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations
