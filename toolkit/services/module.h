#pragma once

namespace Zelk::ToolKit::Services {

/// Registers the behaviours of analytics, remote values and ads.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Services
