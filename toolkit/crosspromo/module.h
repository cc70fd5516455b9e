#pragma once

namespace Zelk::Legacy::CrossPromotion {

/// Registers the cross-promotion's behaviours and records.
void RegisterTypes();

}  // namespace Zelk::Legacy::CrossPromotion
