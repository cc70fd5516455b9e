#pragma once

// What the letters gallery can ask of a letter's animator by name, and how long it lets each play. The theme maps
// borrow its idle fidgets.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations {

/// Whether a gallery entry is playing on some letter: set by every play and cleared by every end.
bool IsAnimationPlaying();
/// For whoever leaves the gallery while an entry plays.
void SetAnimationPlaying(bool playing);

/// One thing a letter can act out; the base sets and clears the gallery's flag and hands back through the callback.
class AnimationGalleryLetter {
public:
    float time = 0;
    std::string nameAnimation;
    /// The callback of the latest play; kept after the end until the next play replaces it.
    std::function<void()> StopAnimation;

    AnimationGalleryLetter() = default;
    AnimationGalleryLetter(std::string name, float seconds) : time(seconds), nameAnimation(std::move(name)) {}
    virtual ~AnimationGalleryLetter() = default;

    virtual void PlayAnimation(Animator& animator, std::function<void()> stopAnimation);
    virtual void EndAnimation(Animator& animator);
};

/// Holds a boolean parameter of that name up from its play to its end.
class AnimationGalleryLetterBool : public AnimationGalleryLetter {
public:
    using AnimationGalleryLetter::AnimationGalleryLetter;

    void PlayAnimation(Animator& animator, std::function<void()> stopAnimation) override;
    void EndAnimation(Animator& animator) override;
};

/// Fires a trigger; the animator comes back from the state by itself.
class AnimationGalleryLetterTrigger : public AnimationGalleryLetter {
public:
    using AnimationGalleryLetter::AnimationGalleryLetter;

    void PlayAnimation(Animator& animator, std::function<void()> stopAnimation) override;
};

/// Holds an integer parameter at its value from its play to its end, when it goes back to 0.
class AnimationGalleryLetterInteger : public AnimationGalleryLetter {
public:
    int value = 0;

    AnimationGalleryLetterInteger(std::string name, int parameterValue, float seconds)
        : AnimationGalleryLetter(std::move(name), seconds), value(parameterValue) {}

    void PlayAnimation(Animator& animator, std::function<void()> stopAnimation) override;
    void EndAnimation(Animator& animator) override;
};

/// The fan that rises over the letter, by states of its own.
class AnimationEmotion_7 final : public AnimationGalleryLetter {
public:
    AnimationEmotion_7() : AnimationGalleryLetter({}, 1.7f) {}

    void PlayAnimation(Animator& animator, std::function<void()> stopAnimation) override;
    void EndAnimation(Animator& animator) override;
};

using Entries = std::vector<std::shared_ptr<AnimationGalleryLetter>>;

/// The dances, the emotions, the walks and the reactions to a tap on the letter, in their orders.
Entries Dances();
Entries Emotions();
Entries Moves();
Entries ClickReactions();

// The five idle fidgets.
struct AnimationIdle_1 final : AnimationGalleryLetterBool {
    AnimationIdle_1() : AnimationGalleryLetterBool("IDLE_1", 1.5f) {}
};
struct AnimationIdle_2 final : AnimationGalleryLetterBool {
    AnimationIdle_2() : AnimationGalleryLetterBool("IDLE_2", 2) {}
};
struct AnimationIdle_3 final : AnimationGalleryLetterBool {
    AnimationIdle_3() : AnimationGalleryLetterBool("IDLE_3", 2) {}
};
struct AnimationIdle_4 final : AnimationGalleryLetterBool {
    AnimationIdle_4() : AnimationGalleryLetterBool("IDLE_STEP", 2) {}
};
struct AnimationIdle_5 final : AnimationGalleryLetterBool {
    AnimationIdle_5() : AnimationGalleryLetterBool("IDLE_DANCE", 1.2f) {}
};

/// The idle fidgets in their order.
std::array<std::shared_ptr<AnimationGalleryLetter>, 5> IdleAnimations();

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters::ListAnimations
