#pragma once

// The halves of a letter pair stand apart while their roots stay where they are placed.

#include "app/world/components/engine_types.h"

namespace Zelk::Quorvane::Vantorin {

/// Puts the letter's body, and all else below its root, under a new child "OffsetParent" at `offset` in x, and widens
/// the root's box collider's centre by as much, so that the letter is seen, touched and washed there.
void CreateOffsetParent(const Ref<Transform>& root, float offset);

}  // namespace Zelk::Quorvane::Vantorin
