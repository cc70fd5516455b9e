/*
 * Merges rectangles and boxes, copies scene objects, and moves or searches transforms. Both
 * merging loops skip pieces of area 1 or less, so specks can't stretch a frame. Copying goes
 * through one Instantiate, which the version for lists calls for each source. The transform
 * setters return the transform they were given, so calls can be nested.
 */
#include "app/core/extensions/scene_extensions.h"

#include <deque>

#include "engine/render/renderer.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kSmallestArea = 1;  // square units; smaller pieces are specks that would not grow a frame
constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

namespace RectExtensions {

Rect Add(const Rect& rect1, const Rect& rect2) {
    return Rect::MinMax(std::min(rect1.XMin(), rect2.XMin()), std::min(rect1.YMin(), rect2.YMin()),
                        std::max(rect1.XMax(), rect2.XMax()), std::max(rect1.YMax(), rect2.YMax()));
}

Rect Sum(const std::vector<Rect>& rects) {
    if (rects.empty()) return Rect::Zero();
    // The first rectangle is the starting value whatever its area; only the later ones must pass
    // the area test to count. Meeting it again in the loop changes nothing.
    Rect sum = rects.front();
    for (const Rect& rect : rects) {
        if (rect.width * rect.height > kSmallestArea) sum = Add(sum, rect);
    }
    return sum;
}

}  // namespace RectExtensions

namespace BoundsExtensions {

Bounds Add(const Bounds& b1, const Bounds& b2) {
    return Bounds::MinMax(Vector3::Min(b1.Min(), b2.Min()), Vector3::Max(b1.Max(), b2.Max()));
}

Bounds AggregateBounds(Ref<Transform> transform) {
    // Starting from a box of no size at the object's position means the result contains that
    // point, even if the renderers lie far off or there are none.
    Bounds bounds(transform->Position(), Vector3::Zero());
    for (const Ref<Renderer>& renderer : transform->GetComponentsInChildren<Renderer>(true)) {
        const Bounds world = renderer->WorldBounds();
        // Only width times height is tested, so a flat 2 by 2 piece without depth counts with area
        // 4, while a 1 by 1 piece does not, however deep it is.
        if (world.Size().x * world.Size().y > kSmallestArea) bounds = Add(bounds, world);
    }
    return bounds;
}

}  // namespace BoundsExtensions

namespace SceneObjectExtensions {

Ref<SceneObject> Instantiate(Ref<SceneObject> source, Ref<Transform> parent, std::optional<Vector3> localScale) {
    const Ref<SceneObject> copy = ::Engine::Instantiate(source, parent, true);
    // Position and scale are set after parenting because they are relative to the parent; the
    // rotation is left as the copy has it.
    copy->transform->SetLocalPosition(Vector3::Zero());
    copy->transform->SetLocalScale(localScale.value_or(Vector3::One()));
    // Removes the first suffix only: "Box(Clone)" becomes "Box", and "Box(Clone)(Clone)" becomes
    // "Box(Clone)".
    if (const std::size_t suffix = copy->name.find(kCloneSuffix); suffix != std::string::npos) {
        copy->name.erase(suffix, kCloneSuffix.size());
    }
    return copy;
}

std::vector<Ref<SceneObject>> InstantiateEach(const std::vector<Ref<SceneObject>>& sourceCollection,
                                              Ref<Transform> parent, std::optional<Vector3> localScale) {
    std::vector<Ref<SceneObject>> copies;
    for (const Ref<SceneObject>& source : sourceCollection) copies.push_back(Instantiate(source, parent, localScale));
    return copies;
}

std::vector<Ref<SceneObject>> DoForEach(std::vector<Ref<SceneObject>> collection,
                                        const std::function<void(Ref<SceneObject>)>& action) {
    for (const Ref<SceneObject>& each : collection) action(each);
    return collection;
}

}  // namespace SceneObjectExtensions

namespace TransformExtensions {

Ref<Transform> SetX(Ref<Transform> transform, float x) {
    const Vector3 position = transform->Position();
    transform->SetPosition({x, position.y, position.z});
    return transform;
}

Ref<Transform> SetZ(Ref<Transform> transform, float z) {
    const Vector3 position = transform->Position();
    transform->SetPosition({position.x, position.y, z});
    return transform;
}

Ref<Transform> SetLocalScale(Ref<Transform> transform, Vector3 newScale) {
    transform->SetLocalScale(newScale);
    return transform;
}

}  // namespace TransformExtensions

namespace TransformDeepChildExtension {

// Searches breadth first: children join the back of the queue, so a whole level is tested before
// the next one. With several matches on one level, the first in queue order wins; an empty
// reference means there was none.
Ref<Transform> FindDeepChild(Ref<Transform> parent, std::string_view name) {
    std::deque<Ref<Transform>> queue{parent};
    while (!queue.empty()) {
        // Must be a copy, since pop_front destroys the queue's own element.
        const Ref<Transform> current = queue.front();
        queue.pop_front();
        if (current->sceneObject->name == name) return current;
        for (const Ref<Transform>& child : current->Children()) queue.push_back(child);
    }
    return {};
}

}  // namespace TransformDeepChildExtension
}  // namespace Zelk::Quorvane
