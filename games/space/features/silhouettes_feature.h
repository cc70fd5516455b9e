#pragma once

#include <memory>

#include "contexts/space_game.h"

namespace Zelk::Quorvane {
class Assets;
struct MinigameDesigner;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Space {

/// The word's silhouettes on the rocket, and their colours: hidden, at rest, or pulsing while their letter is held.
class FeatureSilhouettes final : public Feature {
public:
    FeatureSilhouettes(SpaceGameContext& context, std::shared_ptr<MinigameDesigner> designer, Assets& assets);
};

}  // namespace Zelk::Quorvane::Games::Space
