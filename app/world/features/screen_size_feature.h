#pragma once

#include "app/world/components/shared.h"
#include "app/world/features/feature_extensions.h"

namespace Zelk::Quorvane {

/// The width and height of what the main camera sees, in world units. Throws if there is no such camera.
Vector2 MainCameraViewSize();

template <class Context>
class CreateScreenSizeSystem final : public IInitializeSystem {
public:
    explicit CreateScreenSizeSystem(Context& context) : context_(context) {}
    void Initialize() override { context_.isScreen(true); }

private:
    Context& context_;
};

template <class Context>
class CalculateScreenSizeSystem final : public IInitializeSystem {
public:
    explicit CalculateScreenSizeSystem(Context& context) : context_(context) {}
    void Initialize() override { context_.screenEntity()->ReplaceScreenSize(MainCameraViewSize()); }

private:
    Context& context_;
};

/// At the start, makes the `Screen` entity with the view's `ScreenSize`. It serves every context that has the two.
template <class Context>
class BasicScreenSizeFeature final : public Feature {
public:
    explicit BasicScreenSizeFeature(Context& context) {
        FeatureExtensions::AddInitializeSystems<CreateScreenSizeSystem<Context>, CalculateScreenSizeSystem<Context>>(
            *this, context);
    }
};

using ScreenSizeFeature = BasicScreenSizeFeature<GameContext>;

}  // namespace Zelk::Quorvane
