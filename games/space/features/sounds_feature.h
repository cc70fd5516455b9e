#pragma once

#include "contexts/space_game.h"

namespace Zelk::Quorvane::Games::Space {

class SpaceSound;

/// The ambience, the rocket's engines, the letters' names and the effects of putting them in or letting them go.
class SoundsFeature final : public Feature {
public:
    SoundsFeature(SpaceGameContext& context, Ref<SpaceSound> spaceSound);
};

}  // namespace Zelk::Quorvane::Games::Space
