/*
 * Turns cameras and scene objects into axis-aligned boxes and decides from them whether a promo
 * icon counts as seen. A box recomputes itself in Refresh when its source has moved, and an icon
 * box then derives its area limits from the new size. IsIconVisible refreshes the icon and the
 * covering boxes but not the camera box, which the caller must refresh first. For drawing, a box
 * queues its edges on a DrawPromoBounds component of the render camera's object, which paints them
 * after rendering and drops them at its next LateUpdate.
 */
#include "toolkit/crosspromo/runtime/bounds.h"

#include <cmath>

#include "engine/render/draw.h"
#include "engine/scene/resources.h"
#include "toolkit/crosspromo/utils/cross_utils.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

// Distance is measured from the position of the last recompute, so slow drift adds up until it
// passes this limit.
constexpr float kSamePosition = 1e-5f;
constexpr float kRelative = 1e-6f;

// The tolerance grows with the values but has a floor: around 1000 it is 0.001, and below 1 it
// stays at 0.000001.
bool Same(float a, float b) { return std::abs(a - b) <= kRelative * std::max({1.f, std::abs(a), std::abs(b)}); }

/// The area that two rectangles share; none when they only touch or are apart.
std::optional<float> Intersection(const Rect& a, const Rect& b) {
    // The whole test is negated, so a NaN coordinate, which fails every comparison, also ends here
    // with no overlap.
    if (!(a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax()))
        return std::nullopt;
    // For x ranges 0..4 and 3..10 this gives min(4, 10) - max(0, 3) = 1.
    const float w = std::max(0.f, std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin()));
    const float h = std::max(0.f, std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin()));
    return w * h;
}

// Returns the dividend for a zero divisor; PromoObjectBounds::Refresh then replaces that result
// with 1.
float SafeDivide(float a, float b) { return b == 0 ? a : a / b; }

}  // namespace

void PromoBounds::SetRenderCamera(Ref<Camera> renderCamera) {
    if (renderCamera == _renderCamera) return;
    _renderCamera = std::move(renderCamera);
    // The line component sits on the previous camera's object, so it is dropped and looked up
    // again on the next draw.
    _drawLinesComp = {};
}

void PromoBounds::DrawBoundingBox(Color color) {
    if (_stopProcessing()) return;
    // The main camera found here is kept, so a later change of main camera is not followed until
    // SetRenderCamera is called.
    if (!_renderCamera) _renderCamera = Camera::Main();
    if (!_renderCamera) return;
    if (!_drawLinesComp) _drawLinesComp = CrossUtils::SafeAddComponent<DrawPromoBounds>(_renderCamera->sceneObject);
    if (!_drawLinesComp) return;
    const float xs[2] = {rect.XMin(), rect.XMax()};
    const float ys[2] = {rect.YMin(), rect.YMax()};
    const float zs[2] = {zMin, zMax};
    std::vector<std::array<Vector3, 2>> outline;
    // Four passes with three edges each give the twelve edges of the box: one parallel to x, one
    // to y and one to z per pass. With a = 1 and b = 0 the x edge lies at yMax and zMin, and the z
    // edge at xMax and yMin.
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            outline.push_back({Vector3(xs[0], ys[a], zs[b]), Vector3(xs[1], ys[a], zs[b])});
            outline.push_back({Vector3(xs[a], ys[0], zs[b]), Vector3(xs[a], ys[1], zs[b])});
            outline.push_back({Vector3(xs[a], ys[b], zs[0]), Vector3(xs[a], ys[b], zs[1])});
        }
    }
    _drawLinesComp->SetParameters(std::move(outline), color);
}

// With a null camera _transform stays empty and Refresh returns at once, so the box keeps its
// default values.
PromoCameraBounds::PromoCameraBounds(Ref<Camera> camera) : _camera(std::move(camera)) {
    if (_camera) _transform = _camera->transform;
    SetRenderCamera(_camera);
    Refresh(true);
}

bool PromoCameraBounds::Refresh(bool force) {
    if (_stopProcessing()) return false;
    const Vector3 p = _transform->Position();
    if (!force && (p - _previousPosition).Magnitude() < kSamePosition &&
        Same(_camera->orthographicSize, _prevOrthoSize) && Same(_camera->nearClipPlane, _prevNearClipPlane) &&
        Same(_camera->farClipPlane, _prevFarClipPlane))
        return false;
    _previousPosition = p;
    _prevOrthoSize = _camera->orthographicSize;
    _prevNearClipPlane = _camera->nearClipPlane;
    _prevFarClipPlane = _camera->farClipPlane;
    // The orthographic size is half the view height. Size 5 and aspect 2 at the origin give h = 5
    // and w = 10, so x runs from -10 to 10; a left margin of 1 and a right margin of 2 shrink that
    // to -9..8.
    const float h = _camera->orthographicSize;
    const float w = h * _camera->Aspect();
    rect = Rect(p.x + _leftMargin - w, p.y + _bottomMargin - h, 2 * w - (_leftMargin + _rightMargin),
                2 * h - (_topMargin + _bottomMargin));
    // Depth is measured along positive z from the camera. At z = -10 with near 0.5, far 100 and no
    // margins, the range is -8..90.
    zMin = p.z + _zMinMargin + _camera->nearClipPlane + 1.5f;
    zMax = p.z - _zMaxMargin + _camera->farClipPlane;
    return true;
}

void PromoCameraBounds::SetMargins(float left, float right, float bottom, float top, float zMinM, float zMaxM) {
    bool changed = false;
    const auto store = [&](float& field, float value) {
        if (Same(field, value)) return;
        field = value;
        changed = true;
    };
    store(_leftMargin, left);
    store(_rightMargin, right);
    store(_bottomMargin, bottom);
    store(_topMargin, top);
    store(_zMinMargin, zMinM);
    store(_zMaxMargin, zMaxM);
    // Forced, because Refresh compares only camera values and would not notice new margins. All
    // six are stored first, so the box is computed once.
    if (changed) Refresh(true);
}

bool PromoCameraBounds::Contains(const PromoIconBounds& icon, float& area) const {
    // Depth must fit strictly inside the camera range, while in x and y a partial overlap is
    // enough. An icon whose zMax equals the camera's is rejected, and area is left unwritten on
    // failure.
    if (_stopProcessing() || zMax <= icon.zMax || zMin >= icon.zMin) return false;
    const auto shared = Intersection(rect, icon.rect);
    if (!shared) return false;
    area = *shared;
    return true;
}

PromoObjectBounds::PromoObjectBounds(const Bounds& bounds) { InitStatic(bounds); }

PromoObjectBounds::PromoObjectBounds(Ref<SceneObject> gObj, bool isStatic, bool includeChildren) {
    // Without an object the box is non-static with an empty _gObj, so _stopProcessing holds and it
    // neither overlaps nor draws.
    if (!gObj) return;
    _gObj = gObj;
    _transform = gObj->transform;
    const Bounds bounds = includeChildren ? CrossUtils::GetBoundsOfObjectGroup(gObj) : CrossUtils::GetRendBounds(gObj);
    // A static box is a snapshot: Refresh returns false for it, and later movement of the object
    // has no effect.
    if (isStatic) {
        InitStatic(bounds);
    } else {
        InitNonStatic(bounds);
    }
}

// The bounds must be in world space and match the object's present position and scale, since both
// are recorded as the base for later changes.
PromoObjectBounds::PromoObjectBounds(const Bounds& bounds, Ref<SceneObject> gObj) {
    if (!gObj) return;
    _gObj = gObj;
    _transform = gObj->transform;
    InitNonStatic(bounds);
}

// Takes over the other box's base size, shift and scale, so Refresh can place the same shape at
// the new object's transform. Until then rect still describes the other box.
PromoObjectBounds::PromoObjectBounds(const PromoObjectBounds& other, Ref<SceneObject> gObj) {
    if (!gObj) return;
    rect = other.rect;
    zMin = other.zMin;
    zMax = other.zMax;
    _isStatic = other._isStatic;
    _baseSize = other._baseSize;
    _baseCenterShift = other._baseCenterShift;
    _baseLossyScale = other._baseLossyScale;
    _gObj = gObj;
    _transform = gObj->transform;
}

void PromoObjectBounds::InitStatic(const Bounds& bounds) {
    _isStatic = true;
    const Vector3 min = bounds.Min();
    const Vector3 size = bounds.Size();
    rect = Rect(min.x, min.y, size.x, size.y);
    zMin = min.z;
    zMax = bounds.Max().z;
}

void PromoObjectBounds::InitNonStatic(const Bounds& bounds) {
    _isStatic = false;
    _baseSize = bounds.Size();
    // The pivot need not be the centre of the bounds, so the offset is stored and scaled along
    // with the size.
    _baseCenterShift = bounds.center - _transform->Position();
    _baseLossyScale = _transform->WorldScale();
    Refresh(true);
}

// A static box needs no object and keeps counting; a following box drops out while its object is
// gone or inactive.
bool PromoObjectBounds::_stopProcessing() const {
    if (_isStatic) return false;
    return !_gObj || !_gObj->ActiveInHierarchy();
}

bool PromoObjectBounds::Refresh(bool force) {
    if (_isStatic || _stopProcessing()) return false;
    const Vector3 p = _transform->Position();
    const Vector3 s = _transform->WorldScale();
    if (!force && (p - _previousPosition).Magnitude() < kSamePosition &&
        (s - _previousScale).Magnitude() < kSamePosition)
        return false;
    _previousPosition = p;
    _previousScale = s;
    // A zero base scale would be divided by; such an axis keeps its size.
    const Vector3 k{SafeDivide(s.x, _baseLossyScale.x), SafeDivide(s.y, _baseLossyScale.y),
                    SafeDivide(s.z, _baseLossyScale.z)};
    const Vector3 k1{_baseLossyScale.x == 0 ? 1 : k.x, _baseLossyScale.y == 0 ? 1 : k.y,
                     _baseLossyScale.z == 0 ? 1 : k.z};
    // With base scale 2, current scale 3 and base size 4, k1 is 1.5 and half is 3. A shift of 1 at
    // position 10 puts the centre at 11.5, so that axis spans 8.5..14.5.
    const Vector3 half{k1.x * _baseSize.x / 2, k1.y * _baseSize.y / 2, k1.z * _baseSize.z / 2};
    const Vector3 c = p + Vector3(k1.x * _baseCenterShift.x, k1.y * _baseCenterShift.y, k1.z * _baseCenterShift.z);
    rect = Rect(c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y);
    zMin = c.z - half.z;
    zMax = c.z + half.z;
    return true;
}

bool PromoObjectBounds::Overlaps(const PromoIconBounds& icon, float& area) const {
    // A box that begins behind the icon's far side cannot cover it. One that begins in front
    // counts even if it reaches past the icon.
    if (_stopProcessing() || zMin > icon.zMax) return false;
    const auto shared = Intersection(rect, icon.rect);
    if (!shared) return false;
    area = *shared;
    return true;
}

void PromoRectVisibilityAreas::Refresh(float fullArea) {
    // For an area of 100 and a proportion of 0.7, at least 70 must be inside the camera box, and a
    // single cover of 30 is the limit.
    minVisibleArea_ = _proportion * fullArea;
    maxOverlappedArea_ = fullArea - _proportion * fullArea;
}

// toHidden is the share that must be lost, so it is stored as its complement. With 0.6 the kept
// proportion is 0.4: of an area of 100, 40 must stay inside and one cover of 60 hides the icon.
PromoIconBounds::PromoIconBounds(const Bounds& bounds, Ref<SceneObject> gObj, float toVisible, float toHidden)
    : PromoObjectBounds(bounds, gObj),
      _toVisibleAreaProportion(toVisible),
      _toVisibleStateArea(toVisible),
      _toHiddenAreaProportion(1 - toHidden),
      _toHiddenStateArea(1 - toHidden) {}

// The other icon's hidden proportion is already complemented, so it is passed on as it is.
PromoIconBounds::PromoIconBounds(const PromoIconBounds& other, Ref<SceneObject> gObj)
    : PromoObjectBounds(other, gObj),
      _toVisibleAreaProportion(other._toVisibleAreaProportion),
      _toVisibleStateArea(other._toVisibleAreaProportion),
      _toHiddenAreaProportion(other._toHiddenAreaProportion),
      _toHiddenStateArea(other._toHiddenAreaProportion) {}

bool PromoIconBounds::Refresh(bool force) {
    if (!PromoObjectBounds::Refresh(force)) return false;
    const float area = rect.width * rect.height;
    _toVisibleStateArea.Refresh(area);
    _toHiddenStateArea.Refresh(area);
    return true;
}

bool IsIconVisible(PromoIconBounds& icon, PromoCameraBounds& camera,
                   const std::vector<std::shared_ptr<PromoObjectBounds>>& covering, bool currentlyVisible) {
    icon.Refresh(false);
    float inside = 0;
    if (!camera.Contains(icon, inside)) return false;
    // The limits are those for leaving the current state. With 0.7 to appear and 0.4 to stay, an
    // icon that is half inside keeps the state it has, which prevents flicker at the edge.
    const PromoRectVisibilityAreas& thresholds = icon.GetAreaForNewState(!currentlyVisible);
    // One unit of area is allowed as slack: for a minimum of 70, an inside area of 69 still
    // passes.
    if (inside < thresholds.minVisibleArea() - 1) return false;
    // Covers are judged one by one and not added up: with a limit of 60, two boxes that cover 30
    // each leave the icon visible.
    for (const auto& box : covering) {
        if (!box) continue;
        box->Refresh(false);
        float covered = 0;
        if (box->Overlaps(icon, covered) && covered >= thresholds.maxOverlappedArea() - 1) return false;
    }
    return true;
}

void DrawPromoBounds::Describe(Type<DrawPromoBounds>&) {}

// If the material is not found the member keeps its value, and OnPostRender draws nothing while it
// is null.
void DrawPromoBounds::Start() {
    if (const auto material = Resources::Find<Material>("UI/CPShaders/cp_preload_M_P_AB")) _lineMaterial = material;
}

// Must run before other objects submit their boxes for the frame, or it would discard them before
// they are drawn.
void DrawPromoBounds::LateUpdate() {
    _colors.clear();
    _outlines.clear();
}

void DrawPromoBounds::SetParameters(std::vector<std::array<Vector3, 2>> newOutlines, Color newcolor) {
    // Returns before either push, so _outlines and _colors stay the same length and share their
    // indexes.
    if (newOutlines.empty()) return;
    _outlines.push_back(std::move(newOutlines));
    _colors.push_back(newcolor);
}

void DrawPromoBounds::OnPostRender() {
    if (!_lineMaterial) return;
    for (std::size_t i = 0; i < _outlines.size(); ++i) {
        // Segments are flattened to consecutive pairs of points, start and then end.
        std::vector<Vector3> ends;
        for (const auto& segment : _outlines[i]) {
            ends.push_back(segment[0]);
            ends.push_back(segment[1]);
        }
        Draw::Lines(ends, *_lineMaterial, _colors[i]);
    }
}

}  // namespace Zelk::Legacy::CrossPromotion
