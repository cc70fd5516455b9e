#pragma once

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games {

/// Fits the main camera and a scene's backdrop to an ad banner, once, as it is made. While a banner shows, the camera
/// takes the size and height that the banner's configuration asks, and the backdrop grows and sinks under it; without
/// one the camera stands at height 0 and the backdrop in its usual place. Without a configuration nothing changes.
class GameAdapterForBanner {
public:
    explicit GameAdapterForBanner(Ref<SceneObject> background);

    const Ref<SceneObject> background;

private:
    void Adapting() const;
};

}  // namespace Zelk::Quorvane::Games
