#pragma once

#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/core/zelk.h"

/// The older generation of the toolkit, which the mini-games and the older scenario engine call. Where it matches the
/// newer one it shares its code, but never its state.
namespace Zelk::ToolKit {}

namespace Zelk::Modules::ToolKit::Scenario {

using Zelk::ToolKit::Generator;
using Zelk::ToolKit::LazySequence;

}  // namespace Zelk::Modules::ToolKit::Scenario

namespace Zelk {
namespace Older = Modules::ToolKit::Scenario;
/// Inside the older namespace `ToolKit` means its own parent.
namespace Newer = ToolKit;
}  // namespace Zelk
