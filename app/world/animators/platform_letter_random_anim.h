#pragma once

#include "engine/animation/animator.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Platforms {

/// Passes its state on to one of the letter's three random animations. It lies here because every letter carries it.
class PlatformLetterRandomAnim final : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace Zelk::Quorvane::Games::Platforms
