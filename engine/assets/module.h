#pragma once

namespace Engine {

/// Sets up the stages that move web requests and catalogue loads on, and the saving of preferences at a pause and
/// at the end.
void InstallAssets();

}  // namespace Engine
