#pragma once

namespace Engine {

/// Sets up every engine module. Later calls do nothing.
void Install();

}  // namespace Engine
