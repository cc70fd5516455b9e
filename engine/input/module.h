#pragma once

namespace Engine {

/// Adds the frame stages that refresh the input, call the pointer hooks and recognise gestures.
void InstallInput();

}  // namespace Engine
