#pragma once

namespace Engine::Host {

/// Steps the frames in real time in the open window, until it is closed or the app quits.
void RunMainLoop();

}  // namespace Engine::Host
