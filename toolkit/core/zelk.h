#pragma once

namespace Engine {}

/// Everything above the engine lives in this namespace and sees the engine's names without a prefix. A name of our own
/// hides the engine's; `::Engine::Name` still reaches it.
namespace Zelk {
using namespace ::Engine;
}
