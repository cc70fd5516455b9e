/*
 * Declares the single call that registers the splash game's types.
 */
#pragma once

namespace Zelk::Quorvane::Games::Splash {

void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Splash
