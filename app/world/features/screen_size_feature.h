#pragma once

#include "app/world/components/shared.h"
#include "app/world/features/feature_extensions.h"

namespace Zelk::Quorvane {

/// The width and height of what the main camera sees, in world units. Throws if there is no such camera.
Vector2 MainCameraViewSize();

/// The camera size that the banner's settings give while a banner shows, else `fallback`.
float BannerCameraSize(float fallback);
/// The camera height that the banner's settings give while a banner shows, else `fallback`.
float BannerCameraOffsetY(float fallback);
/// Gives the main camera that orthographic size, if there is one.
void SetMainCameraSize(float size);

template <class Context>
class CreateScreenSizeSystem final : public IInitializeSystem {
public:
    explicit CreateScreenSizeSystem(Context& context) : context_(context) {}
    void Initialize() override { context_.isScreen(true); }

private:
    Context& context_;
};

/// The main camera's size, where a game sets it as it starts: the banner's, or the default one.
struct SetsCameraSize {
    static constexpr bool kSetsCamera = true;
    static constexpr float defaultSizeCamera = 768;
};
struct KeepsCameraSize {
    static constexpr bool kSetsCamera = false;
    static constexpr float defaultSizeCamera = 768;
};

template <class Context, class Camera = KeepsCameraSize>
class CalculateScreenSizeSystem final : public IInitializeSystem {
public:
    explicit CalculateScreenSizeSystem(Context& context) : context_(context) {}
    void Initialize() override {
        if constexpr (Camera::kSetsCamera) SetMainCameraSize(BannerCameraSize(Camera::defaultSizeCamera));
        context_.screenEntity()->ReplaceScreenSize(MainCameraViewSize());
    }

private:
    Context& context_;
};

/// At the start, makes the `Screen` entity with the view's `ScreenSize`, having sized the camera first where the second
/// argument says so. It serves every context that has the two.
template <class Context, class Camera = KeepsCameraSize>
class BasicScreenSizeFeature final : public Feature {
public:
    explicit BasicScreenSizeFeature(Context& context) {
        FeatureExtensions::AddInitializeSystems<CreateScreenSizeSystem<Context>,
                                                CalculateScreenSizeSystem<Context, Camera>>(*this, context);
    }
};

using ScreenSizeFeature = BasicScreenSizeFeature<GameContext>;

}  // namespace Zelk::Quorvane
