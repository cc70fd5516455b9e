#pragma once

#include <functional>
#include <string_view>

namespace Zelk::Drive {

/// Wins the game that is open, by touch alone, and returns once its ending has begun. It throws when it gets stuck.
using Player = std::function<void()>;

/// The player of the game whose scene is that; none for a scene that has none.
Player PlayerOf(std::string_view scene);

}  // namespace Zelk::Drive
