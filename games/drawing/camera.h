#pragma once

// The drawing game's camera director, and the camera and voice commands of its scripts.

#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
}

namespace Zelk::Quorvane::Games::DudovovADU {

/// Frames groups of objects in what the interface leaves of the screen, and flies the main camera between framings.
class VuruzCam2 final : public Behaviour {
public:
    static void Describe(Type<VuruzCam2>& type);
    static Ref<VuruzCam2> instance();

    std::vector<Ref<SceneObject>> objectsForFocus;
    /// Objects along the screen's edges whose area the framing keeps free, edge by edge.
    std::vector<Ref<SceneObject>> upperBanners, lowerBanners, rightBanners, leftBanners;
    float animDuration = 0.5f;
    float objectSpace = 0.9f;
    float objectSpaceSmall = 1;
    bool useUiSpace = true;
    bool dontCheckChildInObjects = false;
    float horizontalPos = 0, horizontalPosSmall = 0, verticalPos = 0, verticalPosSmall = 0;
    /// The smallest and largest orthographic sizes that a framing may take.
    float minSize = 250;
    float maxSize = 4000;

    /// The shares of the screen's width and height that the banners cover at each edge: top, bottom, right, left.
    float bannerTop = 0, bannerBottom = 0, bannerRight = 0, bannerLeft = 0;

    bool isSmallScreen() const;
    bool IsFlying() const { return flying_; }
    /// Recomputes the edges that the interface covers.
    void calcBannersSize();
    void ClearBanners();
    /// Starts the flight to the framing of `objectsForFocus`; keeps the view when they show nothing.
    void goFly();
    /// Frames a box directly.
    void focuson(const Bounds& bounds, float time, float size, float sizeSmall, bool noint = false);
    void saveCam(Vector3& position, float& size) const;
    void loadCam(float x, float y, float z, float size, float time);
    /// Where the camera would stand and how large it would see to frame the box; false leaves the view.
    bool Framing(const Bounds& bounds, Vector3& position, float& size) const;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void LateUpdate() override;
    void FlyTo(Vector3 position, float size, float time);

    bool flying_ = false;
    float flightStart_ = 0;
    float flightTime_ = 0;
    Vector3 fromPosition_, toPosition_;
    float fromSize_ = 0, toSize_ = 0;
};

/// Registers the camera and voice commands with the older scenario engine.
void RegisterCameraAndVoiceCommands();

}  // namespace Zelk::Quorvane::Games::DudovovADU
