#pragma once

namespace Engine {

/// Registers the text components, the loader of fonts and the shader of text.
void InstallText();

}  // namespace Engine
