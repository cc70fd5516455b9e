#pragma once

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

class ICheckInScreen {
public:
    virtual ~ICheckInScreen() = default;
    virtual bool InScreen() const = 0;
};

/// Compares its object's pivot and measured size with the view that the main camera had when it was created.
/// It answers false until its first frame.
class CheckInScreenBehaviour : public Behaviour, public ICheckInScreen {
public:
    bool InScreen() const override { return inScreen_; }
    void SetInScreen(bool value) { inScreen_ = value; }

private:
    void OnCreated() override;
    void Update() override;

    Ref<Camera> camera_;
    Vector2 halfView_;
    bool inScreen_ = false;
};

/// Keeps the flag `OutOfScreen` of the entities that have a `CheckInScreen`.
class OutOfScreenFeature final : public Feature {
public:
    explicit OutOfScreenFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane
