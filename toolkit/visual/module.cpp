#include "toolkit/visual/module.h"

#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Visual {

void RegisterTypes() { Calligraphy::RegisterTypes(); }

}  // namespace Zelk::ToolKit::Visual
