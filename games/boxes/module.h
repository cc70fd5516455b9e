/*
 * Declares the call that registers this game's behaviours as types.
 */
#pragma once

namespace Zelk::Quorvane::Games::ZelkBoxes {

void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
