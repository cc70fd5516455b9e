#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::Visual {

void RegisterTypes() {}

}  // namespace Zelk::ToolKit::Visual
