#pragma once

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

class IInputTapHandler {
public:
    virtual ~IInputTapHandler() = default;
    virtual bool Tapped() const = 0;
    virtual void SetTapped(bool value) = 0;
};

/// Tapped from a press on its object's collider until the release, wherever that is.
class InputTapHandlerBehaviour : public Behaviour, public IInputTapHandler {
public:
    bool Tapped() const override { return tapped_; }
    void SetTapped(bool value) override { tapped_ = value; }

    void OnPointerDown() override { tapped_ = true; }
    void OnPointerUp() override { tapped_ = false; }

private:
    bool tapped_ = false;
};

/// Keeps the flag `Tapped` of the entities that have an `InputTapHandler`.
class InputTapFeature final : public Feature {
public:
    explicit InputTapFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane
