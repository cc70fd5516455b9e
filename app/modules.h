#pragma once

namespace Zelk::Quorvane {

/// Sets up the engine and registers the types of every module. Later calls do nothing.
void InstallModules();

/// Installs them and starts reading the logo scene's files on worker threads, so that they are read while the window
/// is made on a thread of its own. Those of the scene itself are read from before the modules are installed.
void Prepare();

/// Installs them and asks for the logo scene, which starts everything else in the next frame.
void Launch();

}  // namespace Zelk::Quorvane
