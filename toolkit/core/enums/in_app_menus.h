#pragma once

#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit {
inline namespace Enums {
namespace InAppMenus {

/// The menu from which something was opened. Analytics send the names.
enum class Source { HeadMenu = 3, LineMenu = 5, GameRoom = 11, Alphabet = 22, Words = 23, Meeting = 24 };

}  // namespace InAppMenus
}  // namespace Enums
}  // namespace Zelk::ToolKit
