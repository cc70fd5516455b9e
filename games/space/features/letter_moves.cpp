/*
 * Plays a dance on a letter or sets it spinning. One string serves as both the clip's name and the
 * animator's bool, so the two must match.
 */
#include "games/space/features/letter_moves.h"

#include "app/core/language/animator_extensions.h"
#include "engine/base/math/random.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::Space::LetterMoves {
namespace {

constexpr int kDances = 5;
constexpr int kSpinDegrees = 360;
constexpr int kShortestSpin = 15;  // seconds
constexpr int kLongestSpin = 29;

}  // namespace

// The upper end is left out, so the + 1 is what lets DANCE_5 come up.
std::string RandomDance() { return fmt::format("DANCE_{}", Random::Range(1, kDances + 1)); }

float DanceLength(const Ref<Animator>& animator, const std::string& dance) {
    const auto clip = AnimatorExtensions::GetClip(*animator, dance);
    return clip ? clip->Length() : 0;
}

TweenHandle Dance(const Ref<Animator>& animator, const std::string& dance) {
    animator->SetBool(dance, true);
    // Without a clip the delay is 0, so the bool does not stay on.
    return Tweens::DelayedCall(DanceLength(animator, dance), [animator, dance] {
        if (animator) animator->SetBool(dance, false);
    });
}

void Spin(const Ref<Transform>& object) {
    const auto degrees = static_cast<float>(Random::Range(-kSpinDegrees, kSpinDegrees));
    const auto seconds = static_cast<float>(Random::Range(kShortestSpin, kLongestSpin + 1));
    // Endless, so whoever takes the letter must kill the object's tweens first.
    Tweens::Rotate(object, {0, 0, degrees}, seconds, RotateMode::WorldAxisAdd).SetLoops(kEndless, LoopType::Yoyo);
}

}  // namespace Zelk::Quorvane::Games::Space::LetterMoves
