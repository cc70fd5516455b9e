#pragma once

// The fixed tuning of a bathroom level, added to the settings entity before the systems are built.

#include <memory>
#include <vector>

#include "app/core/assets/asset_request.h"
#include "app/core/assets/assets.h"
#include "contexts/bathroom_game.h"

namespace Zelk::Quorvane::Games::Bathroom {

/// Adds the level, animation, movement and rotation settings. The silhouettes and the letters' names come from the
/// first of the scene's requests for each of those bundles; none found leaves the list empty.
void AddSettings(BathroomGameEntity& settings, const std::vector<AssetRequest>& requests, Assets& assets);

/// Where barrel `index` of `count` stands: a row symmetric about the middle, 345 apart.
Vector3 BarrelPosition(int index, int count);

/// The barrel templates to draw from for `count` barrels: never the same as either of the two before it, where there
/// are three or more to choose from; with fewer they repeat.
std::vector<int> DrawBarrels(int templates, int count);

}  // namespace Zelk::Quorvane::Games::Bathroom
