#include "toolkit/storage/module.h"

namespace Zelk::ToolKit::Storage {

void RegisterTypes() {}

}  // namespace Zelk::ToolKit::Storage
