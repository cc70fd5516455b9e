#pragma once

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Marks where a host app puts its own objects; it does nothing by itself.
class PlatformInjector final : public Behaviour {};

/// Marks where a host app sets the reading mode; it does nothing by itself.
class PlatformReadingModeInjector final : public Behaviour {};

/// Holds what only a host app uses, and so removes its object as soon as it is made.
class PlatformAdditionalsHolder final : public Behaviour {
private:
    void OnCreated() override { Destroy(sceneObject); }
};

}  // namespace Zelk::Quorvane
