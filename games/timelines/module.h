#pragma once

namespace Zelk::Quorvane::Games::OnlyTimelines {

/// Registers the types of the word's film.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::OnlyTimelines
