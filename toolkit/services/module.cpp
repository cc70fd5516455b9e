#include "toolkit/services/module.h"

namespace Zelk::ToolKit::Services {

void RegisterTypes() {}

}  // namespace Zelk::ToolKit::Services
