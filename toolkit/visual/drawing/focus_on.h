#pragma once

// Frames objects, or a box, with an orthographic camera: the box fills a chosen share of the screen at a chosen place,
// leaving room for the interface along the edges, and the camera flies there along a curve or goes at once.

#include <vector>

#include "engine/base/math/curve.h"
#include "engine/base/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Modules::Drawing::CameraManagement {

class FocusOn final : public Behaviour {
public:
    static constexpr float Time = 0.5f;
    static constexpr float Size = 1;
    static constexpr float SizeSmall = 1;
    static constexpr float HPos = 0;
    static constexpr float HPosSmall = 0;
    static constexpr float VPos = 0;
    static constexpr float VPosSmall = 0;

    /// Where a camera stands and how much it sees.
    struct CamState {
        Vector3 pos;
        float size = 0;
    };

    /// The main camera when none is set.
    Ref<Camera> cam;
    std::vector<Ref<SceneObject>> objectsForFocus;
    float animDuration = 0.5f;
    /// The share of the free screen that the box fills; 1 touches the edges.
    float objectSpace = 1;
    float objectSpaceSmall = 1;
    bool useUiSpace = false;
    /// Measures only each object's own renderers.
    bool dontCheckChildInObjects = false;
    /// In camera half-widths.
    float horizontalPos = 0;
    float horizontalPosSmall = 0;
    /// In camera half-heights.
    float verticalPos = 0;
    float verticalPosSmall = 0;
    std::vector<Ref<SceneObject>> objectsBannerUp;
    std::vector<Ref<SceneObject>> objectsBannerDown;
    std::vector<Ref<SceneObject>> objectsBannerLeft;
    std::vector<Ref<SceneObject>> objectsBannerRight;
    /// The camera that shows the banners.
    Ref<Camera> uiCam;
    /// From the share of the flight's time to the share of the way; linear from (0, 0) to (1, 1) when empty.
    Curve flyingCurve;

    static void Describe(Type<FocusOn>& type);

    /// The registered one, else the first of the scene, else a new one on the main camera.
    static Ref<FocusOn> instance();

    bool flying() const { return flying_; }
    bool isSmallScreen() const { return isSmallScreen_; }

    /// A negative size fills the screen; negative placements are 0.
    void LookAt(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                const std::vector<Ref<SceneObject>>& objects);
    void LookAt(const Bounds& bounds, float time = Time, float size = -1, bool noint = false, bool nochild = false,
                float hpos = -1, float vpos = -1);
    /// Only on a large screen; gives whether it framed.
    bool LookAtBig(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                   const std::vector<Ref<SceneObject>>& objects);
    bool LookAtBig(const Bounds& bounds, float time = Time, float size = Size, bool noint = false, bool nochild = false,
                   float hpos = HPos, float vpos = VPos);
    /// Only on a small screen.
    bool LookAtSmall(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                     const std::vector<Ref<SceneObject>>& objects);
    bool LookAtSmall(const Bounds& bounds, float time = Time, float size = SizeSmall, bool noint = false,
                     bool nochild = false, float hpos = HPosSmall, float vpos = VPosSmall);

    void GoFly(const std::optional<Bounds>& bounds = std::nullopt);
    /// Works out where the flight ends without starting its clock.
    void PrepareDataForFly(const std::optional<Bounds>& bounds = std::nullopt);
    /// Puts the camera where the flight is after so many seconds.
    void SetCurrentPos(float time);
    void StopFly(bool setFinalPos);
    void ResumeFly() { isStop_ = false; }
    void MoveCamaraNow(bool useSmallScreen);
    CamState SaveCam() const;
    /// Flies from where the camera is now to the state.
    void LoadCam(CamState state, float time = Time);
    CamState GetFinalCamState() const { return {newCamPos_, newCamSize_}; }
    void CalcBannersSize();

    /// The least box round both; an empty one counts for nothing.
    static Bounds AddBounce(const Bounds& b1, const Bounds& b2);

private:
    void OnCreated() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;

    void MeasureObjects();
    void CalculateTarget();
    void SetSettings(float time, float size, bool noint, bool nochild, float hpos, float vpos);
    Ref<Camera> Cam();

    Bounds focusBound_;
    float boundAspect_ = 1;
    float newCamSize_ = 0;
    float oldCamSize_ = 0;
    Vector3 newCamPos_;
    Vector3 oldCamPos_;
    bool isStop_ = false;
    float timeStartFly_ = 0;
    float bannerDown_ = 0;
    float bannerUp_ = 0;
    float bannerLeft_ = 0;
    float bannerRight_ = 0;
    bool flying_ = false;
    bool isSmallScreen_ = false;
};

}  // namespace Zelk::Modules::Drawing::CameraManagement
