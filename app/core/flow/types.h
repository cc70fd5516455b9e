#pragma once

namespace Zelk::Quorvane {

/// Registers the content types of the assets, sound, letters and merging folders.
void RegisterFlowTypes();

}  // namespace Zelk::Quorvane
