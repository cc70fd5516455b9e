#pragma once

#include <vector>

#include "engine/render/shader.h"

namespace Engine {

/// The shaders that exist from the start.
std::vector<ShaderDefinition> BuiltInShaders();

}  // namespace Engine
