#include "toolkit/services/module.h"

#include "engine/base/reflection.h"
#include "toolkit/services/ads/ad_composition.h"
#include "toolkit/services/analytics/usage_counters.h"

namespace Zelk::ToolKit::Services {

void RegisterTypes() { Types::Register<VexaSomeAnalytics, AdvertisementService::ObsoleteAdService>(); }

}  // namespace Zelk::ToolKit::Services
