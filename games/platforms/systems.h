#pragma once

// The platforms game's trees of systems: one for each variant, and the older one that holds all three at once.

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/ecs/systems.h"
#include "games/platforms/services.h"

namespace Zelk::Quorvane {
class GameContext;
class SceneObjectFactory;
class IHelperInitService;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Platforms {

/// What a variant's tree is made with; the bootstrap keeps it for as long as the tree.
struct PlatformsServices {
    Services::PlatformPositionService& positions;
    const SceneObjectFactory& factory;
    Services::ILetterService& letters;
    Services::PlatformsCarriageService& carriages;
    const MinigameDesigner& designer;
};

/// Draw order: numbers the entities that ask, and puts each at the depth of its number.
class LayerFeature final : public Feature {
public:
    LayerFeature(GameContext& game, std::unique_ptr<Services::LayerIdGenerator> ids);

private:
    std::unique_ptr<Services::LayerIdGenerator> ids_;
};

/// The jelly cubes.
class PlatformsCubesSystems final : public Feature {
public:
    PlatformsCubesSystems(GameContext& game, const PlatformsServices& services);
    ~PlatformsCubesSystems() override;

private:
    std::unique_ptr<IHelperParamsService> params_;
    std::unique_ptr<IHelperInitService> init_;
};

/// The balloons.
class PlatformsBalloonSystems final : public Feature {
public:
    PlatformsBalloonSystems(GameContext& game, const PlatformsServices& services);
    ~PlatformsBalloonSystems() override;

private:
    std::unique_ptr<IHelperParamsService> params_;
    std::unique_ptr<IHelperInitService> init_;
};

/// The flying platforms.
class PlatformsFlyingSystems final : public Feature {
public:
    PlatformsFlyingSystems(GameContext& game, const PlatformsServices& services);
    ~PlatformsFlyingSystems() override;

private:
    std::unique_ptr<IHelperParamsService> params_;
    std::unique_ptr<IHelperInitService> init_;
};

/// The older tree, with the systems of all three variants and no hint hand; the settings entity tells the variant.
class PlatformsSystems final : public Feature {
public:
    PlatformsSystems(GameContext& game, const PlatformsServices& services, ICharacterData& characterData,
                     std::shared_ptr<MinigameSceneParameters> sceneParameters);
};

}  // namespace Zelk::Quorvane::Games::Platforms
