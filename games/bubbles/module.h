/*
 * Offers the one call that registers the bubbles game's types.
 */
#pragma once

namespace Zelk::Quorvane::Games::Bubbles {

void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Bubbles
