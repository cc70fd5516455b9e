/*
 * Formats points and rectangles as text, a rectangle by its `xMin`, `yMin` corner and signed size,
 * not its maxima.
 */
#include "toolkit/imaging/legacy/int_rect.h"

#include <fmt/format.h>

namespace Zelk::Modules::ToolKit::Scenario {

std::string Vector2i::ToString() const { return fmt::format("Vector2i({}, {})", x, y); }

std::string IntRect::ToString() const { return fmt::format("IntRect({}, {}, {}, {})", xMin, yMin, w(), h()); }

}  // namespace Zelk::Modules::ToolKit::Scenario
