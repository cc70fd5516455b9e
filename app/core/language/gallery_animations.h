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

// The dances, in their list's order; there is no 14th.
struct AnimationDance_1 final : AnimationGalleryLetterBool {
    AnimationDance_1() : AnimationGalleryLetterBool("DANCE_1", 5) {}
};
struct AnimationDance_2 final : AnimationGalleryLetterBool {
    AnimationDance_2() : AnimationGalleryLetterBool("DANCE_2", 4.95f) {}
};
struct AnimationDance_3 final : AnimationGalleryLetterBool {
    AnimationDance_3() : AnimationGalleryLetterBool("DANCE_3", 5.7f) {}
};
struct AnimationDance_4 final : AnimationGalleryLetterBool {
    AnimationDance_4() : AnimationGalleryLetterBool("DANCE_4", 4.6f) {}
};
struct AnimationDance_5 final : AnimationGalleryLetterBool {
    AnimationDance_5() : AnimationGalleryLetterBool("DANCE_9", 5.3999996f) {}
};
struct AnimationDance_6 final : AnimationGalleryLetterBool {
    AnimationDance_6() : AnimationGalleryLetterBool("DANCE_10_RIGHT", 4.5f) {}
};
struct AnimationDance_7 final : AnimationGalleryLetterBool {
    AnimationDance_7() : AnimationGalleryLetterBool("DANCE_10_LEFT", 4.5f) {}
};
struct AnimationDance_8 final : AnimationGalleryLetterBool {
    AnimationDance_8() : AnimationGalleryLetterBool("DANCE_11", 4.2f) {}
};
struct AnimationDance_9 final : AnimationGalleryLetterBool {
    AnimationDance_9() : AnimationGalleryLetterBool("SHOWER", 3.2f) {}
};
struct AnimationDance_10 final : AnimationGalleryLetterBool {
    AnimationDance_10() : AnimationGalleryLetterBool("DANCE_SIMPLE_1", 4.8f) {}
};
struct AnimationDance_11 final : AnimationGalleryLetterBool {
    AnimationDance_11() : AnimationGalleryLetterBool("DANCE_SIMPLE_2", 5) {}
};
struct AnimationDance_12 final : AnimationGalleryLetterBool {
    AnimationDance_12() : AnimationGalleryLetterBool("DANCE_SIMPLE_3", 5.3999996f) {}
};
struct AnimationDance_13 final : AnimationGalleryLetterBool {
    AnimationDance_13() : AnimationGalleryLetterBool("DANCE_DISCO_1", 4.2f) {}
};
struct AnimationDance_15 final : AnimationGalleryLetterBool {
    AnimationDance_15() : AnimationGalleryLetterBool("DANCE_STEP", 4) {}
};
struct AnimationDance_16 final : AnimationGalleryLetterBool {
    AnimationDance_16() : AnimationGalleryLetterBool("SUPERJOY", 3.55f) {}
};
// The emotions; the seventh, the fan, has states of its own.
struct AnimationEmotion_1 final : AnimationGalleryLetterBool {
    AnimationEmotion_1() : AnimationGalleryLetterBool("RIGHT", 1.5f) {}
};
struct AnimationEmotion_2 final : AnimationGalleryLetterBool {
    AnimationEmotion_2() : AnimationGalleryLetterBool("WRONG", 1.65f) {}
};
struct AnimationEmotion_3 final : AnimationGalleryLetterTrigger {
    AnimationEmotion_3() : AnimationGalleryLetterTrigger("INTRODUCE_0", 2.25f) {}
};
struct AnimationEmotion_4 final : AnimationGalleryLetterBool {
    AnimationEmotion_4() : AnimationGalleryLetterBool("JOYFULL", 1.2f) {}
};
struct AnimationEmotion_5 final : AnimationGalleryLetterBool {
    AnimationEmotion_5() : AnimationGalleryLetterBool("WAVE_HAND_LEFT", 2.25f) {}
};
struct AnimationEmotion_6 final : AnimationGalleryLetterBool {
    AnimationEmotion_6() : AnimationGalleryLetterBool("WAVE_HAND_RIGHT", 2.25f) {}
};
// The reactions to a tap on the letter.
struct AnimationsClickActiveLetter_1 final : AnimationGalleryLetterBool {
    AnimationsClickActiveLetter_1() : AnimationGalleryLetterBool("REACTION_REVERANCE_RIGHT", 1.5f) {}
};
struct AnimationsClickActiveLetter_2 final : AnimationGalleryLetterBool {
    AnimationsClickActiveLetter_2() : AnimationGalleryLetterBool("REACTION_REVERANCE_LEFT", 1.5f) {}
};
struct AnimationsClickActiveLetter_3 final : AnimationGalleryLetterBool {
    AnimationsClickActiveLetter_3() : AnimationGalleryLetterBool("REACTION_PRIDE", 1.65f) {}
};
struct AnimationsClickActiveLetter_4 final : AnimationGalleryLetterBool {
    AnimationsClickActiveLetter_4() : AnimationGalleryLetterBool("REACTION_BREATH", 1.25f) {}
};
struct AnimationsClickActiveLetter_5 final : AnimationGalleryLetterBool {
    AnimationsClickActiveLetter_5() : AnimationGalleryLetterBool("REACTION_RELIEF", 1.25f) {}
};
struct AnimationsClickActiveLetter_6 final : AnimationGalleryLetterTrigger {
    AnimationsClickActiveLetter_6() : AnimationGalleryLetterTrigger("DRAW_ME", 2.5f) {}
};
struct AnimationsClickActiveLetter_7 final : AnimationGalleryLetterTrigger {
    AnimationsClickActiveLetter_7() : AnimationGalleryLetterTrigger("ITS_ME", 1.65f) {}
};
struct AnimationsClickActiveLetter_8 final : AnimationGalleryLetterTrigger {
    AnimationsClickActiveLetter_8() : AnimationGalleryLetterTrigger("FACE_JOY_BLINK", 1.65f) {}
};
// The walks, by the value of "MOVING".
struct AnimationsMove_1 final : AnimationGalleryLetterInteger {
    AnimationsMove_1() : AnimationGalleryLetterInteger("MOVING", 2, 3) {}
};
struct AnimationsMove_2 final : AnimationGalleryLetterInteger {
    AnimationsMove_2() : AnimationGalleryLetterInteger("MOVING", 3, 3) {}
};
struct AnimationsMove_3 final : AnimationGalleryLetterInteger {
    AnimationsMove_3() : AnimationGalleryLetterInteger("MOVING", 4, 3) {}
};
struct AnimationsMove_4 final : AnimationGalleryLetterInteger {
    AnimationsMove_4() : AnimationGalleryLetterInteger("MOVING", 5, 3) {}
};
struct AnimationsMove_5 final : AnimationGalleryLetterInteger {
    AnimationsMove_5() : AnimationGalleryLetterInteger("MOVING", -2, 3) {}
};
struct AnimationsMove_6 final : AnimationGalleryLetterInteger {
    AnimationsMove_6() : AnimationGalleryLetterInteger("MOVING", -3, 3) {}
};
struct AnimationsMove_7 final : AnimationGalleryLetterInteger {
    AnimationsMove_7() : AnimationGalleryLetterInteger("MOVING", -4, 3) {}
};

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
