/*
 * Measures renderers and places transforms for promo objects without letting standard exceptions
 * reach the caller. The measuring calls build on one another, from a single renderer up to a
 * filtered hierarchy, and give default bounds or sizes on failure. The placing calls write local
 * values, converting from world scale where asked. Failures go through LogFailure, so a default
 * result can mean either an error or nothing to measure.
 */
#include "toolkit/crosspromo/utils/cross_utils.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/time.h"
#include "engine/services/device.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/crosspromo/utils/names.h"

namespace Zelk::Legacy::CrossPromotion::CrossUtils {
namespace {

constexpr float kZeroSize = 1e-6f;

// Depth is ignored, so a sprite with no thickness still counts as long as it has width and height.
bool IsFlat(const Bounds& bounds) {
    const Vector3 size = bounds.Size();
    return std::abs(size.x) <= kZeroSize || std::abs(size.y) <= kZeroSize;
}

// Catches std::exception and its descendants; anything else passes through. The fallback is built
// before the action runs, so it cannot carry partial results.
template <class Action>
auto Guard(std::string_view label, Action action, decltype(action()) fallback) -> decltype(action()) {
    try {
        return action();
    } catch (const std::exception& error) {
        LogFailure(label, error);
        return fallback;
    }
}

template <class Action>
void GuardVoid(std::string_view label, Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        LogFailure(label, error);
    }
}

}  // namespace

// Label and message are joined without a separator, which is why the labels end with a space.
void LogFailure(std::string_view label, const std::exception& error) {
    if (::Engine::Services::Device().IsDebugBuild())
        ::Engine::Log::Error(Text::Concat(label, error.what(), " At ", Time::Now()));
}

bool isTablet() { return ToolKit::SystemUtilitiesProxy::ScreenSize() >= 6.8f; }

Bounds GetRendBounds(const Ref<Renderer>& renderer) {
    return Guard("GetRendBounds() failed! ", [&] { return renderer->WorldBounds(); }, Bounds());
}

Bounds GetRendBounds(const Ref<SceneObject>& sceneObject) {
    return Guard(
        "GetObjRend() failed! ", [&] { return GetRendBounds(sceneObject->GetComponent<Renderer>()); }, Bounds());
}

Vector3 GetRendSize(const Ref<SceneObject>& sceneObject, bool takeScaleAway) {
    return Guard(
        "GetRendSize() failed! ",
        [&] {
            // An exception inside GetRendBounds is already logged and replaced there, so this step
            // sees empty bounds rather than a throw.
            Vector3 size = GetRendBounds(sceneObject).Size();
            if (takeScaleAway) {
                const Vector3 scale = sceneObject->transform->LocalScale();
                // Takes out the object's own local scale, while scaling by its parents stays in: a
                // world width of 6 at local scale 2 gives 3. Scale components must not be zero, as
                // float division raises no exception for the guard to catch.
                size = {size.x / scale.x, size.y / scale.y, size.z / scale.z};
            }
            return size;
        },
        Vector3());
}

Bounds GetBoundsOfObjectGroup(const std::vector<Ref<Renderer>>& renderers) {
    return Guard(
        "GetBoundsOfObjectGroup() failed! ",
        [&] {
            // The group starts from the first usable box, because starting from a default Bounds
            // would stretch the result to include that box as well. Spans 2 to 4 and 6 to 8 on x
            // give 2 to 8. Null and flat renderers are skipped, and if none remain the result is a
            // default Bounds.
            std::optional<Bounds> group;
            for (const Ref<Renderer>& renderer : renderers) {
                if (!renderer) continue;
                const Bounds bounds = renderer->WorldBounds();
                if (IsFlat(bounds)) continue;
                if (group) {
                    group->Encapsulate(bounds);
                } else {
                    group = bounds;
                }
            }
            return group.value_or(Bounds());
        },
        Bounds());
}

Bounds GetBoundsOfObjectGroup(const Ref<SceneObject>& sceneObject) {
    return Guard(
        "GetBoundsOfObjectGroup() failed! ",
        [&] { return GetBoundsOfObjectGroup(sceneObject->GetComponentsInChildren<Renderer>(false)); }, Bounds());
}

namespace {

// Walks depth first, adding a child before its descendants. The group suffix drops a child with
// its whole subtree, while the object suffix drops just its own renderer and still visits what
// lies below. The parent itself is not added.
void CollectAcceptable(const Ref<Transform>& parent, std::vector<Ref<Renderer>>& list) {
    for (const Ref<Transform>& child : parent->Children()) {
        const std::string& name = child->sceneObject->name;
        if (name.ends_with(CrossConstants::ExcludedObjectGroupSuffix)) continue;
        if (!name.ends_with(CrossConstants::ExcludedObjectsSuffix)) {
            if (const Ref<Renderer> own = child->sceneObject->GetComponent<Renderer>()) list.push_back(own);
        }
        CollectAcceptable(child, list);
    }
}

}  // namespace

// A given list is appended to, not cleared, and returned as a copy. It has its own try block so
// that a failure midway still returns the renderers gathered so far.
std::vector<Ref<Renderer>> GetAllAcceptableRenderers(const Ref<Transform>& parent, std::vector<Ref<Renderer>>* list) {
    std::vector<Ref<Renderer>> made;
    try {
        if (!list) {
            if (const Ref<Renderer> own = parent->sceneObject->GetComponent<Renderer>()) made.push_back(own);
            CollectAcceptable(parent, made);
            return made;
        }
        CollectAcceptable(parent, *list);
        return *list;
    } catch (const std::exception& error) {
        LogFailure("GetAllAcceptableRenderers() failed! ", error);
        return list ? *list : made;
    }
}

Bounds GetBoundsOfFilteredObjectGroup(const Ref<SceneObject>& sceneObject) {
    return Guard(
        "GetBoundsOfFilteredObjectGroup() failed! ",
        [&] {
            std::vector<Ref<Renderer>> renderers;
            // Passing a list leaves the object's own renderer out of the measurement.
            GetAllAcceptableRenderers(sceneObject->transform, &renderers);
            return GetBoundsOfObjectGroup(renderers);
        },
        Bounds());
}

void SetScale(const Ref<Transform>& transform, Vector3 target, bool scaleIsLocal) {
    GuardVoid("SetScale() failed! ", [&] {
        Vector3 local = target;
        if (!scaleIsLocal) {
            const Vector3 world = transform->WorldScale();
            const Vector3 current = transform->LocalScale();
            // Rescales the current local scale by the ratio of wanted to present world scale. With
            // a parent at 2 and a local scale of 1, a target of 3 gives 3 / 2 * 1 = 1.5, which is
            // 3 in the world.
            local = {target.x / world.x * current.x, target.y / world.y * current.y, target.z / world.z * current.z};
        }
        // Depth is capped at 1 in both modes, after any conversion: 5 becomes 1, and 0.5 stays.
        local.z = std::min(local.z, 1.f);
        transform->SetLocalScale(local);
    });
}

void SetSize(const Ref<Transform>& transform, Vector3 baseSize, Vector3 targetSize) {
    GuardVoid("SetSize() failed! ", [&] {
        // The smaller ratio keeps the proportions and fits inside the target. A base of 4 by 2 and
        // a target of 8 by 6 give min(2, 3) = 2, so 8 by 4. It is applied as a world scale, which
        // makes up for scaled parents.
        const float s = std::min(targetSize.x / baseSize.x, targetSize.y / baseSize.y);
        SetScale(transform, {s, s, targetSize.z / baseSize.z}, false);
    });
}

void SetPosition(const Ref<Transform>& transform, Vector3 target, bool positionIsLocal) {
    GuardVoid("SetPosition() failed! ", [&] {
        if (positionIsLocal) {
            transform->SetLocalPosition(target);
        } else {
            transform->SetPosition(target);
        }
    });
}

void SetParent(const Ref<Transform>& transform, const Ref<Transform>& parent, Vector3 localPosition,
               Vector3 localScale) {
    GuardVoid("SetParent() failed! ", [&] {
        // The parent comes first, because the local values that follow are relative to it.
        transform->SetParent(parent, false);
        transform->SetLocalPosition(localPosition);
        transform->SetLocalScale(localScale);
        transform->SetLocalRotation(Quaternion::Identity());
    });
}

void SetParent(const Ref<Transform>& transform, const Ref<Transform>& parent, bool resetToParent) {
    if (resetToParent) {
        SetParent(transform, parent, Vector3(), Vector3(1, 1, 1));
        return;
    }
    // Without a reset, position, scale and rotation are not overwritten here.
    GuardVoid("SetParent() failed! ", [&] { transform->SetParent(parent, true); });
}

}  // namespace Zelk::Legacy::CrossPromotion::CrossUtils
