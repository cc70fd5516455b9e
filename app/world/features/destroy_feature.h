#pragma once

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

class IDestroyer {
public:
    virtual ~IDestroyer() = default;
    virtual void DestroyObject() = 0;
};

class DestroyerBehaviour : public Behaviour, public IDestroyer {
public:
    void DestroyObject() override { Destroy(sceneObject); }
};

/// In the clean-up step, ends each entity that is flagged `Destroyed` together with its scene object. A `Timeout` holds
/// that back. `DestroyAfterOutOfScreen` and `DestroyAfterAnimationFinished` set the flag when their time comes.
class DestroyFeature final : public Feature {
public:
    explicit DestroyFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane
