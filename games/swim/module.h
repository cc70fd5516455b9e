#pragma once

namespace Zelk::Quorvane::Games::SwimAndCatch {

/// The swim-and-catch game's types.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
