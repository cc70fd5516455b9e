#pragma once

// The drawing game's camera director, and the camera and voice commands of its scripts.

#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
}

namespace Zelk::Quorvane::Games::DudovovADU::Kelvo {

/// Frames groups of objects, or a box, in what the interface leaves of the screen, and flies the camera there in a
/// straight line at constant speed.
class VuruzCam2 final : public Zelk::ToolKit::BehaviourSingleton<VuruzCam2> {
public:
    /// A camera's position and orthographic size.
    struct CamState {
        Vector3 pos;
        float size = 0;
    };

    static void Describe(Type<VuruzCam2>& type);

    /// The camera that moves; the main camera when none is set at start.
    Ref<Camera> cam;
    std::vector<Ref<SceneObject>> objectsForFocus;
    float animDuration = 0;
    /// The share of the usable view's half-size that the framed box's half-size takes, on a normal and a small screen.
    float objectSpace = 0;
    float objectSpaceSmall = 0;
    /// Fit into the part of the screen that the interface leaves free.
    bool useUiSpace = false;
    /// Count only each object's own renderers, not its children's.
    bool dontCheckChildInObjects = false;
    /// Offsets of the box's centre from the view's centre, in view half-widths (right) and half-heights (up).
    float horizontalPos = 0, horizontalPosSmall = 0, verticalPos = 0, verticalPosSmall = 0;
    /// The interface pieces along each edge of the screen, and the camera that draws them.
    std::vector<Ref<SceneObject>> objectsBannerUp, objectsBannerDown, objectsBannerLeft, objectsBannerRight;
    Ref<Camera> uiCam;
    /// The smallest and largest orthographic sizes that a framing may take: the scene's guard against zooming into a
    /// speck or out to nothing.
    float minSize = 0;
    float maxSize = 0;

    Bounds focusBound;
    float boundAspect = 1;
    float newCamSize = 0, stepCamSize = 0;
    Vector3 newCamPos, stepCamPos;
    /// Shares of the screen's height (down, up) and width (left, right) that the interface covers, 0 to 1.
    float bannerDown = 0, bannerUp = 0, bannerLeft = 0, bannerRight = 0;
    bool isSmallScreen = false;
    /// Flights by object list are blocked.
    bool isStop = false;

    bool flying() const { return flying_; }
    bool getIsSmallScreen() const { return isSmallScreen; }

    void StopFly(bool setFinalPos);
    void ResumeFly();
    /// Frames `objectsForFocus` at once, without a flight.
    void moveCamaraNow(bool useSmallScreen);

    void focuson(float time, float size, float size_small, bool noint, bool nochild, float hpos, float hpos_small,
                 float vpos, float vpos_small, std::vector<Ref<SceneObject>> objects);
    bool focuson_b(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                   std::vector<Ref<SceneObject>> objects);
    bool focuson_s(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                   std::vector<Ref<SceneObject>> objects);
    void focuson(const Bounds& box, float time, float size, float size_small, bool noint, bool nochild, float hpos,
                 float hpos_small, float vpos, float vpos_small);
    bool focuson_b(const Bounds& box, float time, float size, bool noint, bool nochild, float hpos, float vpos);
    bool focuson_s(const Bounds& box, float time, float size, bool noint, bool nochild, float hpos, float vpos);

    void goFly();
    void goFly(const Bounds& box);
    CamState saveCam() const;
    void loadCam(CamState state, float time);
    void calcBannersSize();

    /// The framed box of a list of objects, by the rule that folds each renderer's turn into its size.
    static Bounds BoundOf(const std::vector<Ref<SceneObject>>& objects, bool ownRenderersOnly);
    /// Whole boxes merge; a box of no size gives way to the other.
    static Bounds add(const Bounds& a, const Bounds& b);

private:
    void OnCreated() override;
    void Start() override;
    void LateUpdate() override;
    void calcObjectBound();
    void calcCamSize();
    void calcCamPosition();
    void calcStepValues();
    /// Whether the target size is one that the camera can take.
    bool TargetIsSound() const;
    void StoreCommon(float time, bool noint, bool nochild);

    bool flying_ = false;
};

}  // namespace Zelk::Quorvane::Games::DudovovADU::Kelvo

namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesNotToolKit {

struct ScenarioEndEventArgs {};
/// Raised by the "Endkelvo" command, with no sender.
Event<const Tracked*, const ScenarioEndEventArgs&>& ScenarioEnd();

}  // namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesNotToolKit

namespace Zelk::Quorvane::Games::DudovovADU {

using Kelvo::VuruzCam2;

/// Registers the camera and voice commands with the older scenario engine.
void RegisterCameraAndVoiceCommands();

}  // namespace Zelk::Quorvane::Games::DudovovADU
