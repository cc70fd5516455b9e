/*
 * On entering its state, sets a trigger picked at random.
 */
#include "app/world/animators/platform_letter_random_anim.h"

#include "engine/base/math/random.h"

namespace Zelk::Quorvane::Games::Platforms {

void PlatformLetterRandomAnim::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    constexpr int kAnimations = 3;
    // The upper bound is exclusive, so the names run from RandomAnim1 to RandomAnim3.
    animator.SetTrigger("RandomAnim" + std::to_string(Random::Range(1, kAnimations + 1)));
}

}  // namespace Zelk::Quorvane::Games::Platforms
