#pragma once

// The bathroom game's systems tree, in the order in which its systems run every frame.

#include <memory>

#include "app/world/letters/scale_rotate_features.h"
#include "games/bathroom/features/tree.h"
#include "games/bathroom/hand_helper.h"

namespace Zelk::Quorvane::Games::Bathroom {

using BathroomRotateSystem = Vantorin::RotateSystems::RotateSystem<BathroomGameContext>;
using BathroomCheckRotateSystem = Vantorin::RotateSystems::CheckRotateSystem<BathroomGameContext>;
using BathroomDestroyRotateSystem = Vantorin::RotateSystems::DestroyRotateSystem<BathroomGameContext>;

/// Turns the spray head towards `NeedRotation` by at most `RotationSpeed` degrees a second.
class BathroomRotateFeature final : public Feature {
public:
    explicit BathroomRotateFeature(BathroomGameContext& game) {
        Add<BathroomRotateSystem>(game);
        Add<BathroomCheckRotateSystem>(game);
        Add<BathroomDestroyRotateSystem>(game);
    }
};

/// Scales letters, the spray head and the puddles towards `NeedScaling`.
using BathroomScaleFeature = Vantorin::BasicScaleFeature<BathroomGameContext>;

class BathroomSystems final : public Feature {
public:
    BathroomSystems(BathroomGameContext& game, Assets& assets, Ref<TimelinePlayer> timeline, Ref<SceneObject> spawnFoam,
                    std::shared_ptr<MinigameSceneParameters> parameters);

    /// Stops what the game scheduled on its entities.
    void KillTweens() { tweens_.KillAll(); }

private:
    GameTweens tweens_;
    HelperParamsServiceBathroom params_;
    HelperInitServiceBathroom init_;
};

/// Asks the engine once, in the first clean-up step, to unload what nothing holds any more.
class BathroomResourcesCleanSystem final : public ICleanupSystem {
public:
    void Cleanup() override;

private:
    bool toDo_ = true;
};

}  // namespace Zelk::Quorvane::Games::Bathroom
