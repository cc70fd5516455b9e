#pragma once

#include <memory>

#include "app/world/tools/scene_object_factory.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// The smallest scene on the entity world, to show how the shared features are composed: a cube that rises, and is
/// destroyed as soon as it is not known to be on screen.
class ExampleBootstrap final : public Behaviour {
private:
    void OnCreated() override;
    void Start() override { systems_->Initialize(); }
    void Update() override;
    void OnDestroyed() override { systems_->TearDown(); }

    SceneObjectFactory factory_;
    std::unique_ptr<Feature> systems_;
};

}  // namespace Zelk::Quorvane
