#pragma once

namespace Engine {

/// Sets up the stage in which the services answer.
void InstallServices();

}  // namespace Engine
