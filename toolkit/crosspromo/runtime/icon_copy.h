/*
 * Declares the component that lets a map place a cloned icon and that tracks whether the icon can
 * be seen. PromoIconOriginal adds it to a fresh clone and calls Init before activating the object.
 * Two visibility states are kept side by side, one for analytics and one for animation, each with
 * its own flag and bounds, so a change to one must not be assumed to change the other. The public
 * visibility getters return the stored flags and calculate nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "toolkit/crosspromo/runtime/bounds.h"
#include "toolkit/storage/state/promo_settings.h"

namespace Zelk::Legacy::CrossPromotion {

class PromoIconOriginal;
class PromoBannerOriginal;
class PromoAnimationBehaviour;

/// What a map shows of a promoted app: a clone of an icon template that reports itself as seen and animates while
/// it is visible.
class PromoIconCopy final : public Behaviour {
public:
    static void Describe(Type<PromoIconCopy>& type);

    // PromoIconOriginal::RequestCopy calls this right after adding the component, while the clone
    // is still inactive because the template's root was deactivated during preparation. A clone
    // that already has the component is handed out again without a second Init.
    void Init(Ref<PromoIconOriginal> comp);
    std::string appTag() const;
    Ref<PromoBannerOriginal> banner() const;
    Ref<PromoAnimationBehaviour> animationController();
    Ref<PromoIconOriginal> Original() const { return _original; }

    int PositionForAnalytics() const;
    void SetPositionForAnalytics(int position);
    const std::string& CategoryForAnalytics() const { return categoryForAnalytics; }
    void SetCategoryForAnalytics(std::string category) { categoryForAnalytics = std::move(category); }

    void DestroyThisCopy();
    void SetPosition(Vector3 targetPosition, bool positionIsLocal);
    void SetScale(Vector3 targetScale, bool scaleIsLocal);
    void SetSize(Vector3 targetSize);
    void SetParent(const Ref<Transform>& parentTr, bool resetToParent);
    void SetParent(const Ref<Transform>& parentTr, Vector3 localPosition, Vector3 localScale);
    void SetMovementType(ToolKit::IconMovementType newType) { _movementType = newType; }
    void SetCamera(Ref<Camera> renderCamera = {});
    void SetCameraMargins(float left, float right, float bottom, float top, float zMin, float zMax);
    void AddStaticOverlappingArea(const Bounds& bounds, Ref<Camera> targetCamera);
    void AddStaticOverlappingObject(Ref<SceneObject> gObj, bool includeChildren, Ref<Camera> targetCamera);
    void AddDynamicOverlappingBounds(const Bounds& bounds, Ref<SceneObject> gObj, Ref<Camera> targetCamera);
    void AddDynamicOverlappingObject(Ref<SceneObject> gObj, bool includeChildren, Ref<Camera> targetCamera);
    void SendVisibilityAnalytics();
    void SendAnalytics(const std::string& action);

    bool IsVisibleForAnalytics() const { return _isVisibleForAnalytics; }
    bool IsVisibleForAnimation() const { return _isVisibleForAnimation; }

private:
    void OnCreated() override;
    void Start() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void LateUpdate() override;
    void OnDestroyed() override;

    bool VisibilityAnalyticsOn() const;
    bool AnimationTiedToVisibility() const;
    bool CalculationsOff() const;
    PromoCameraBounds& CameraBounds();
    void Resume(bool visible, double elapsed);
    void ScheduleChange(bool target);
    Task WaitForState();
    void SetAnimationState(bool newState);
    void AddOverlapping(std::shared_ptr<PromoObjectBounds> bounds, Ref<Camera> targetCamera);

    // Set through Init. A clone dropped from the template's list by ReleaseCopies is not destroyed
    // by Unload, so it can outlive the template and this reference can then be empty.
    Ref<PromoIconOriginal> _original;
    ToolKit::IconMovementType _movementType = ToolKit::IconMovementType::Static;
    std::vector<std::shared_ptr<PromoObjectBounds>> _overlappingObjects;
    // The template builds analytics bounds just when the settings ask for them, so code reading
    // this pointer must allow for null.
    std::shared_ptr<PromoIconBounds> _boundsForAnalytics;
    bool _isVisibleForAnalytics = false;
    // IsVisibleForAnalytics() reads _isVisibleForAnalytics alone, so a new state held here stays
    // hidden from callers until it is copied over.
    bool _newAnalyticsVisibState = false;
    bool _waitingForAnalyticsVisibStateUpdate = false;
    float _disabledTime = -1;
    std::string _destroyedTimePrefsKey;
    std::string _destroyedVisibilityStatePrefsKey;
    int positionForAnalytics = 0;
    std::string categoryForAnalytics;
    std::shared_ptr<PromoIconBounds> _boundsForAnimation;
    bool _isVisibleForAnimation = false;
    Ref<PromoAnimationBehaviour> _animationController;
    Ref<Camera> __renderCamera;
    std::unique_ptr<PromoCameraBounds> __cameraBounds;
};

}  // namespace Zelk::Legacy::CrossPromotion
