#pragma once

#include "engine/animation/animator.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// On the states of the letter characters: mirrors them into `AnimatorPlayingState` and `AnimatorCurrentState` of the
/// animator's entity, so that systems can wait for an animation without asking the animator.
class AnimatorStateMachineController final : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace Zelk::Quorvane
