#pragma once

namespace Zelk::Quorvane {

/// The behaviours and settings assets of this folder, for the core's own `RegisterTypes`.
void RegisterLanguageTypes();

}  // namespace Zelk::Quorvane
