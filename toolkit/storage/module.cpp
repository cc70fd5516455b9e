#include "toolkit/storage/module.h"

#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit::Storage {

void RegisterTypes() { Types::Register<AppSettings, PrjSettings, AppState>(); }

}  // namespace Zelk::ToolKit::Storage
