#pragma once

#include <memory>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Legacy::CrossPromotion {

class DrawPromoBounds;

/// A box in world space: a rectangle in the x-y plane and a depth range; a smaller z is nearer the camera.
class PromoBounds {
public:
    virtual ~PromoBounds() = default;

    Rect rect;
    float zMin = 0;
    float zMax = 0;

    virtual bool _stopProcessing() const { return false; }
    /// Recomputes when the source changed, or always when forced; true when it did.
    virtual bool Refresh(bool forceRefresh) = 0;
    void SetRenderCamera(Ref<Camera> renderCamera);
    void DrawBoundingBox(Color color);

protected:
    Ref<Camera> _renderCamera;
    Ref<DrawPromoBounds> _drawLinesComp;
};

class PromoIconBounds;

/// The view box of an unrotated orthographic camera.
class PromoCameraBounds final : public PromoBounds {
public:
    explicit PromoCameraBounds(Ref<Camera> camera);

    bool _stopProcessing() const override { return !_camera; }
    bool Refresh(bool forceRefresh) override;
    void SetMargins(float leftMargin, float rightMargin, float bottomMargin, float topMargin, float zMinMargin,
                    float zMaxMargin);
    bool Contains(const PromoIconBounds& iconBounds, float& intersectionArea) const;

private:
    Ref<Camera> _camera;
    Ref<Transform> _transform;
    float _leftMargin = 0, _rightMargin = 0, _bottomMargin = 0, _topMargin = 0, _zMinMargin = 0, _zMaxMargin = 0;
    float _prevOrthoSize = 0;
    Vector3 _previousPosition;
    float _prevNearClipPlane = 0, _prevFarClipPlane = 0;
};

/// The box of a scene object, fixed or following it.
class PromoObjectBounds : public PromoBounds {
public:
    explicit PromoObjectBounds(const Bounds& bounds);
    PromoObjectBounds(Ref<SceneObject> gObj, bool isStatic, bool includeChildren);
    PromoObjectBounds(const Bounds& bounds, Ref<SceneObject> gObj);

    bool _stopProcessing() const override;
    bool Refresh(bool forceRefresh) override;
    void SetCamera(Ref<Camera> renderCamera) { SetRenderCamera(std::move(renderCamera)); }
    bool Overlaps(const PromoIconBounds& iconBounds, float& intersectionArea) const;

protected:
    PromoObjectBounds(const PromoObjectBounds& promoBounds, Ref<SceneObject> gObj);
    void InitStatic(const Bounds& bounds);
    void InitNonStatic(const Bounds& bounds);

    bool _isStatic = false;
    Vector3 _baseSize;
    Ref<SceneObject> _gObj;
    Ref<Transform> _transform;
    Vector3 _baseCenterShift;
    Vector3 _baseLossyScale;
    Vector3 _previousScale;
    Vector3 _previousPosition;
};

/// The least part of an icon that must be seen, and the least that one object must cover to hide it.
class PromoRectVisibilityAreas {
public:
    explicit PromoRectVisibilityAreas(float proportion) : _proportion(proportion) {}
    float minVisibleArea() const { return minVisibleArea_; }
    float maxOverlappedArea() const { return maxOverlappedArea_; }
    void Refresh(float fullArea);

private:
    float _proportion;
    float minVisibleArea_ = 0;
    float maxOverlappedArea_ = 0;
};

/// The box of a promo icon with the thresholds of its two changes of visibility.
class PromoIconBounds final : public PromoObjectBounds {
public:
    PromoIconBounds(const Bounds& bounds, Ref<SceneObject> gObj, float toVisibleAreaProportion,
                    float toHiddenAreaProportion);
    /// A copy's own duplicate.
    PromoIconBounds(const PromoIconBounds& promoBounds, Ref<SceneObject> gObj);

    bool Refresh(bool forceRefresh) override;
    const PromoRectVisibilityAreas& GetAreaForNewState(bool toVisible) const {
        return toVisible ? _toVisibleStateArea : _toHiddenStateArea;
    }

private:
    float _toVisibleAreaProportion;
    PromoRectVisibilityAreas _toVisibleStateArea;
    float _toHiddenAreaProportion;
    PromoRectVisibilityAreas _toHiddenStateArea;
};

/// Whether an icon counts as seen: inside the camera box by the threshold and covered by no single object enough.
bool IsIconVisible(PromoIconBounds& icon, PromoCameraBounds& camera,
                   const std::vector<std::shared_ptr<PromoObjectBounds>>& covering, bool currentlyVisible);

/// Outlines the boxes submitted in a frame, on the camera's object.
class DrawPromoBounds final : public Behaviour {
public:
    static void Describe(Type<DrawPromoBounds>& type);
    void SetParameters(std::vector<std::array<Vector3, 2>> newOutlines, Color newcolor);
    std::size_t OutlineCount() const { return _outlines.size(); }

private:
    void Start() override;
    int ExecutionOrder() const override { return -1000; }
    void LateUpdate() override;
    void OnPostRender() override;

    std::vector<Color> _colors;
    std::vector<std::vector<std::array<Vector3, 2>>> _outlines;
    std::shared_ptr<Material> _lineMaterial;
};

}  // namespace Zelk::Legacy::CrossPromotion
