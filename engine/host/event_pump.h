#pragma once

namespace Engine::Host {

/// Hands what the window has received to `InputFeed` and `Application`.
void PumpEvents();

}  // namespace Engine::Host
