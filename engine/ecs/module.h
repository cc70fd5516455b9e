#pragma once

namespace Engine {

/// Lets each scene load reuse the memory of the entities that were destroyed before the previous one.
void InstallEcs();

}  // namespace Engine
