/*
 * Looks up the entity that belongs to an animator and writes the animator's progress to it. Enter
 * and update set the playing flag and the hash of the current state; exit clears the flag alone,
 * so the last hash stays on the entity.
 */
#include "app/world/animators/animator_state_machine_controller.h"

#include "app/world/components/letters.h"
#include "app/world/contexts/contexts.h"
#include "contexts/bathroom_game.h"
#include "contexts/eggs_game.h"
#include "contexts/entity_interfaces.h"
#include "contexts/live_letters.h"
#include "contexts/splash_game.h"

namespace Zelk::Quorvane {
namespace {

// Asks all four contexts and skips those that have no entity for the animator. The action has to
// be generic, as each context may hand over its own entity type.
void ForEachEntityOf(Animator& animator, const auto& action) {
    const auto visit = [&](auto& context) {
        if (auto* entity = context.GetEntityWithAnimator(animator)) action(*entity);
    };
    const Contexts& contexts = Contexts::sharedInstance();
    visit(contexts.liveLetters);
    visit(contexts.splashGame);
    visit(contexts.eggsGame);
    visit(contexts.bathroomGame);
}

}  // namespace

// Goes through the update at once, so that the entity is marked without waiting for the next one.
void AnimatorStateMachineController::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {
    OnStateUpdate(animator, state, layer);
}

void AnimatorStateMachineController::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {
    ForEachEntityOf(animator, [&animator](IAnimatorCurrentStateEntity auto& entity) {
        entity.isAnimatorPlayingState(true);
        entity.ReplaceAnimatorCurrentState(animator.CurrentState().shortNameHash);
    });
}

void AnimatorStateMachineController::OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {
    ForEachEntityOf(animator, [](IAnimatorPlayingStateEntity auto& entity) { entity.isAnimatorPlayingState(false); });
}

}  // namespace Zelk::Quorvane
