#include "toolkit/services/module.h"

#include "engine/base/reflection.h"
#include "toolkit/services/analytics/usage_counters.h"

namespace Zelk::ToolKit::Services {

void RegisterTypes() { Types::Register<VexaSomeAnalytics>(); }

}  // namespace Zelk::ToolKit::Services
