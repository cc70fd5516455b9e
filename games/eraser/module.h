/*
 * Declares the one call that registers this game's types.
 */
#pragma once

namespace Zelk::Quorvane::Games::Eraser {

void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Eraser
