#pragma once

#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Legacy::CrossPromotion {

/// Measures and places promo objects; every failure is logged in a debug build and otherwise ignored.
namespace CrossUtils {

bool isTablet();
Bounds GetRendBounds(const Ref<Renderer>& renderer);
Bounds GetRendBounds(const Ref<SceneObject>& sceneObject);
Vector3 GetRendSize(const Ref<SceneObject>& sceneObject, bool takeScaleAway);
Bounds GetBoundsOfObjectGroup(const Ref<SceneObject>& sceneObject);
Bounds GetBoundsOfObjectGroup(const std::vector<Ref<Renderer>>& renderers);
Bounds GetBoundsOfFilteredObjectGroup(const Ref<SceneObject>& sceneObject);
/// Without a list, a new one that starts with the parent's own renderer.
std::vector<Ref<Renderer>> GetAllAcceptableRenderers(const Ref<Transform>& parent,
                                                     std::vector<Ref<Renderer>>* list = nullptr);
void SetSize(const Ref<Transform>& transform, Vector3 baseSize, Vector3 targetSize);
void SetScale(const Ref<Transform>& transform, Vector3 targetScale, bool scaleIsLocal);
void SetPosition(const Ref<Transform>& transform, Vector3 targetPosition, bool positionIsLocal);
void SetParent(const Ref<Transform>& transform, const Ref<Transform>& parent, Vector3 localPosition,
               Vector3 localScale);
void SetParent(const Ref<Transform>& transform, const Ref<Transform>& parent, bool resetToParent);

/// The object's component of that type, added when it has none; none on failure.
template <class T>
Ref<T> SafeAddComponent(const Ref<SceneObject>& sceneObject) {
    try {
        return sceneObject->GetOrAddComponent<T>();
    } catch (const std::exception& error) {
        void LogFailure(std::string_view label, const std::exception& error);
        LogFailure("SafeAddComponent() failed! ", error);
        return {};
    }
}

void LogFailure(std::string_view label, const std::exception& error);

}  // namespace CrossUtils

}  // namespace Zelk::Legacy::CrossPromotion
