#include "app/core/language/gallery_animations.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations {
namespace {

bool& PlayingFlag() {
    static bool playing = false;
    return playing;
}

}  // namespace

bool IsAnimationPlaying() { return PlayingFlag(); }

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

std::array<std::shared_ptr<AnimationGalleryLetter>, 5> IdleAnimations() {
    return {std::make_shared<AnimationIdle_1>(), std::make_shared<AnimationIdle_2>(),
            std::make_shared<AnimationIdle_3>(), std::make_shared<AnimationIdle_4>(),
            std::make_shared<AnimationIdle_5>()};
}

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations
