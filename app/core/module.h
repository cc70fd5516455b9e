#pragma once

namespace Zelk::Quorvane::Core {

/// Makes the core's behaviours and settings assets known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Core
