/*
 * Answers the questions that this game's hand does not ask of a letter by throwing, so that a new
 * caller fails at once instead of going on with an invented value.
 */
#include "games/pairs/hand_helper.h"

#include "engine/base/error.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Boxes::HandHelper {

bool HandHelperMemberPairs::Exists() {
    throw NotSupportedError("A letter of the pairs game does not say if it exists");
}

Vector3 HandHelperMemberPairs::GetShiftToCenter() {
    throw NotSupportedError("A letter of the pairs game has no shift to its centre");
}

bool HandHelperTargetPairs::Exists() {
    throw NotSupportedError("A letter of the pairs game does not say if it exists");
}

}  // namespace Zelk::Quorvane::Games::Boxes::HandHelper
