/*
 * Gathers helpers for materials, positions, meshes, layers, animation and object search, none of
 * which keeps state of its own between calls. Most stand alone, but the edge functions form a
 * chain: `GetEdges` turns triangle indices into directed edges, `FindBoundary` removes those
 * shared by two triangles, and `SortEdges` links the rest into an outline. Both later steps depend
 * on the edge directions that the first one sets.
 */
#include "toolkit/engine/games/utils.h"

#include <cmath>
#include <deque>

#include "engine/scene/layers.h"
#include "toolkit/engine/scene/transform_extensions.h"

namespace Zelk::Utils {

bool Utils::Chance(float percent) {
    constexpr float kWhole = 100;
    // Fractions are cut off, so 49.9 counts as 49.
    const int p = static_cast<int>(std::clamp(percent, 0.f, kWhole));
    return Random::Range(0, static_cast<int>(kWhole) + 1) <= p;
}

Color Utils::RandomColor() {
    static constexpr Color kColors[] = {
        {1, 0.92156863f, 0.015686275f, 1}, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}};
    // The upper bound has to follow the number of colours in the array.
    return kColors[Random::Range(0, 4)];
}

void Utils::ChangeMaterialColor(Ref<Transform> forEntity, Color withColor) {
    const Ref<Renderer> renderer = forEntity->sceneObject->GetComponent<Renderer>();
    if (!renderer) return;
    const std::shared_ptr<Material> present = renderer->SharedMaterial();
    // Colouring a clone leaves other renderers of the shared material as they were. Each call
    // makes another material.
    auto material = present ? present->Clone() : std::make_shared<Material>();
    material->SetColor("_Color", withColor);
    renderer->SetMaterial(std::move(material));
}

void Utils::ChangeMaterialColor(Ref<Transform> forEntity, std::shared_ptr<Material> material) {
    if (const Ref<Renderer> renderer = forEntity->sceneObject->GetComponent<Renderer>()) {
        // Unlike the overload above, this hands over the given material itself, so later changes
        // to it can show on every renderer that uses it.
        renderer->SetMaterial(std::move(material));
    }
}

Vector3 Utils::RandomPoint(const Bounds& bounds) {
    const Vector3 centre = bounds.center;
    const Vector3 size = bounds.Size();
    return {Random::Range(centre.x - size.x, centre.x + size.x), Random::Range(centre.y - size.y, centre.y + size.y),
            0};
}

void Utils::ChangePosition(Ref<Transform> vector, std::optional<float> x, std::optional<float> y,
                           std::optional<float> z) {
    const Vector3 position = vector->Position();
    vector->SetPosition({x.value_or(position.x), y.value_or(position.y), z.value_or(position.z)});
}

// Tests a square in x and y, edges included, and ignores z. With an offset of 1, (0, 0) and (1, 1)
// are near although about 1.41 apart.
bool Utils::IsNear(Vector3 firstPoint, Vector3 secondPoint, float offset) {
    return std::abs(firstPoint.x - secondPoint.x) <= offset && std::abs(firstPoint.y - secondPoint.y) <= offset;
}

// A cubic curve from the first point to the fourth, with the middle two pulling it; further points
// are ignored. At 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which add up to 1 as they do at any
// time.
Vector3 Utils::BezierPoint(float timeDelta, std::span<const Vector3> points) {
    if (points.size() < 4) throw RangeError("Index was out of range.");
    const float t = std::clamp(timeDelta, 0.f, 1.f);
    const float u = 1 - t;
    return points[0] * (u * u * u) + points[1] * (3 * u * u * t) + points[2] * (3 * u * t * t) +
           points[3] * (t * t * t);
}

// Pairs the two lists by index, so there must be at least as many transforms as meshes.
std::shared_ptr<Mesh> Utils::CombineMeshes(std::span<const std::shared_ptr<Mesh>> meshes,
                                           std::span<const Matrix4x4> transforms) {
    std::vector<MeshPart> parts;
    for (std::size_t i = 0; i < meshes.size(); ++i) parts.push_back({meshes[i], transforms[i]});
    return Mesh::Combine(parts, true);
}

namespace {

template <class Renderers>
std::shared_ptr<Mesh> CombineInWorld(const Renderers& renderers) {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<Matrix4x4> matrices;
    for (const auto& renderer : renderers) {
        meshes.push_back(renderer->mesh);
        // This puts the combined vertices in world space. Shown on an object with a transform of
        // its own, they would be moved a second time.
        matrices.push_back(renderer->transform->LocalToWorld());
    }
    return Utils::CombineMeshes(meshes, matrices);
}

}  // namespace

std::shared_ptr<Mesh> Utils::CombineMeshes(std::span<const Ref<SkinnedMeshRenderer>> meshes) {
    return CombineInWorld(meshes);
}

std::shared_ptr<Mesh> Utils::CombineMeshes(std::span<const Ref<MeshRenderer>> meshes) { return CombineInWorld(meshes); }

void Utils::SetLayer(Ref<Transform> transform, std::string_view layer) {
    ToolKit::TransformExtensions::RecursiveSetLayer(transform, layer);
}

// Changes the descendants only; the object passed in keeps its layer.
void Utils::SetLayerRecursively(Ref<SceneObject> sceneObject, std::string_view layerName) {
    for (const Ref<Transform>& child : sceneObject->transform->Children()) {
        child->sceneObject->layer = Layers::NameToLayer(layerName);
        SetLayerRecursively(child->sceneObject, layerName);
    }
}

void Utils::SetLayerRecursively(Ref<SceneObject> sceneObject, int layerIndex) {
    for (const Ref<Transform>& child : sceneObject->transform->Children()) {
        child->sceneObject->layer = layerIndex;
        SetLayerRecursively(child->sceneObject, layerIndex);
    }
}

// "Orc(Clone)" gives "Orc", while "Orc (1)" keeps the space before the bracket. Without a bracket
// `find` gives `npos`, and the whole text is returned.
std::string Utils::EntityName(const std::string& text) { return text.substr(0, text.find('(')); }

float Utils::AnimationLength(Ref<Animator> animator, std::string_view state) {
    if (!animator || !animator->Controller()) return 0;
    for (const std::shared_ptr<AnimationClip>& clip : animator->Controller()->Clips()) {
        // Matches the clip's name, so a state is found only if its clip is called the same.
        if (clip && clip->name == state) return clip->Length();
    }
    return 0;
}

float Utils::CurrentAnimationRemainingLength(Ref<Animator> animator) {
    const std::vector<AnimatorClipInfo> clips = animator->CurrentClips(0);
    if (clips.empty() || !clips.front().clip) return 0;
    return clips.front().clip->Length() * animator->CurrentState(0).normalizedTime;
}

std::vector<Edge> EdgeHelpers::GetEdges(std::span<const int> aIndices) {
    if (aIndices.size() % 3 != 0) throw RangeError("Index was out of range.");
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < aIndices.size(); i += 3) {
        const int a = aIndices[i];
        const int b = aIndices[i + 1];
        const int c = aIndices[i + 2];
        const int start = static_cast<int>(i);
        // The indices 0, 1, 2, 2, 1, 3 give 0-1, 1-2, 2-0 and 2-1, 1-3, 3-2. Each edge also keeps
        // the position of its triangle's first index, here 0 or 3.
        edges.insert(edges.end(), {{a, b, start}, {b, c, start}, {c, a, start}});
    }
    return edges;
}

// Two triangles wound the same way run along their common edge in opposite directions, so an edge
// and its reverse cancel out. In the example of `GetEdges`, 1-2 and 2-1 go, leaving 0-1, 2-0, 1-3
// and 3-2.
std::vector<Edge> EdgeHelpers::FindBoundary(std::span<const Edge> aEdges) {
    std::vector<Edge> result(aEdges.begin(), aEdges.end());
    // The index is signed because it can reach -1 when the first two edges cancel out.
    for (auto i = static_cast<std::ptrdiff_t>(result.size()) - 1; i > 0;) {
        const Edge edge = result[static_cast<std::size_t>(i)];
        std::ptrdiff_t n = i - 1;
        while (n >= 0 && !(edge.v1 == result[static_cast<std::size_t>(n)].v2 &&
                           edge.v2 == result[static_cast<std::size_t>(n)].v1)) {
            --n;
        }
        if (n >= 0) {
            // The later edge goes first so that `n` still points at its partner. With both gone,
            // the next unchecked edge is two places lower.
            result.erase(result.begin() + i);
            result.erase(result.begin() + n);
            i -= 2;
        } else {
            --i;
        }
    }
    return result;
}

// Swaps the edge that starts where the current one ends into the next place: 0-1, 2-0, 1-3, 3-2
// becomes 0-1, 1-3, 3-2, 2-0. If none fits, the next edge stays and begins another chain.
std::vector<Edge> EdgeHelpers::SortEdges(std::span<const Edge> aEdges) {
    std::vector<Edge> result(aEdges.begin(), aEdges.end());
    // Adding 2 to the index avoids the unsigned wrap that subtracting from a short list's size
    // would cause.
    for (std::size_t i = 0; i + 2 < result.size(); ++i) {
        for (std::size_t n = i + 1; n < result.size(); ++n) {
            if (result[n].v1 != result[i].v2) continue;
            if (n != i + 1) std::swap(result[i + 1], result[n]);
            break;
        }
    }
    return result;
}

// Searches level by level, so the match nearest to the root wins. The root itself is tested too,
// and a null root gives an empty reference.
Ref<Transform> TransformDeepChildExtension::FindDeepChild(Ref<Transform> aParent, std::string_view aName) {
    std::deque<Ref<Transform>> queue{aParent};
    while (!queue.empty()) {
        const Ref<Transform> current = queue.front();
        queue.pop_front();
        if (!current) continue;
        if (current->sceneObject->name == aName) return current;
        for (const Ref<Transform>& child : current->Children()) queue.push_back(child);
    }
    return {};
}

}  // namespace Zelk::Utils
