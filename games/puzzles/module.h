#pragma once

namespace Zelk::Quorvane::Games::Puzzles {

/// Registers the types of the letter, number and word puzzles.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Puzzles
