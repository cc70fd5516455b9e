#pragma once

// The hand that shows a child how to trace a waiting stroke: after a pause it fades in at the point reached, glides
// to the stroke's end, fades out, and comes back after another pause.

#include <functional>

#include "engine/scene/behaviour.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

class DrawingCurve;
class InputManager;

class HandHelper final : public Behaviour {
public:
    using HandAction = std::function<void(HandHelper& helper, Ref<SceneObject> hand)>;

    /// Shared by all hands: what the most recently set-up stroke supplied.
    static HandAction& HandAppear();
    static HandAction& HandDisappear();
    static float& ActionTime();

    RenderedBackgroundSettings settings;
    Ref<DrawingCurve> drawingCurve;
    Calligraphy::Curve curve;
    Ref<SceneObject> hand;
    float curveLength = 0;
    float handProgress = 0;
    float startTimer = 0;
    bool isHandShowed = false;
    float handSpeed = 500;
    float handDelay = 5;
    float handDelayToFirstShow = 5;
    bool hideHelpHandWhenDrawing = true;

    static void Describe(Type<HandHelper>& type) {}

    static Ref<HandHelper> AddHandHelper(Ref<SceneObject> container, const RenderedBackgroundSettings& settings,
                                         Ref<DrawingCurve> drawingCurve, float handSpeed, float handDelay,
                                         float handDelayToFirstShow, bool hideHelpHandWhenDrawing);
    static void SetActions(HandAction appear, HandAction disappear, float actionTime);
    static Ref<Calligraphy::InputManager> InputManager();

    void CreateHand();
    void CleanHand();

private:
    void Update() override;
    Ref<SceneObject> CreateHandSceneObject(Vector3 position, Ref<Transform> parent);
    Task HandLifeCycle();
    void MoveToPoint(float distance);
    void DropHand();
    Vector3 WorldFromLocal(Vector3 local) const;
};

}  // namespace Zelk::ToolKit::Calligraphy
