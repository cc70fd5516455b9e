#pragma once

namespace Engine {

/// Registers colliders and bodies, and adds the frame stage that moves bodies and reports contacts.
void InstallPhysics();

}  // namespace Engine
