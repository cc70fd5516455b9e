/*
 * Hands the bathroom game's behaviours, its bootstrap and its two hand-helper types to the type
 * registry, in three plain calls without conditions or state.
 */
#include "games/bathroom/module.h"

#include "games/bathroom/behaviours.h"
#include "games/bathroom/bootstrap.h"
#include "games/bathroom/hand_helper.h"

namespace Zelk::Quorvane::Games::Bathroom {

void RegisterTypes() {
    Types::Register<BathroomBootstrap, BathroomLetterBehaviour, SpongeBehaviour, JetBehaviour>();
    Types::Register<BathroomFoamInTimeLineSpawnBehaviour, BathroomTimeLineEndDetectBehaviour>();
    Types::Register<HandHelperMemberBathroom, HandHelperTargetBathroom>();
}

}  // namespace Zelk::Quorvane::Games::Bathroom
