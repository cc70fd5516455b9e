/*
 * Declares the one call that registers the bathroom game's types.
 */
#pragma once

namespace Zelk::Quorvane::Games::Bathroom {

void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Bathroom
