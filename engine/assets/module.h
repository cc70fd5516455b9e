#pragma once

namespace Engine {

/// Sets up the stage that moves web requests on, and the saving of preferences at a pause and at the end.
void InstallAssets();

}  // namespace Engine
