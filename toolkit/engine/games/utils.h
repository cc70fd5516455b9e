#pragma once

// The static helpers that the mini-games share. The entity helpers are templates over the generated entities and
// contexts of the letter games, so that they need nothing of the app.

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Utils {

using ToolKit::Generator;
using ToolKit::LazySequence;

namespace Utils {

/// Both ends included.
inline int RandomInt(int min, int max) { return Random::Range(min, max + 1); }
inline float RandomFloat(float min = 1.25f, float max = 2.5f) { return Random::Range(min, max); }
/// True with the chance (p + 1) / 101 for the percentage p, clamped to 0..100 and cut to an integer. Even 0 is true
/// once in 101 calls, which callers have always had.
bool Chance(float percent);
inline bool IsEven(int number) { return (number & 1) == 0; }

/// An empty collection is an error.
template <class Items>
auto RandomItem(const Items& items) {
    if (std::ranges::empty(items)) throw RangeError("Index was out of range.");
    return *std::next(std::ranges::begin(items), Random::Range(0, static_cast<int>(std::ranges::size(items))));
}

/// A new order at every walk. The keys come from the shared generator, so that a seed replays them.
template <class Items>
auto Shuffle(const Items& source) {
    using T = std::ranges::range_value_t<Items>;
    std::vector<T> items(std::ranges::begin(source), std::ranges::end(source));
    return LazySequence<T>([items = std::move(items)] {
        return [](std::vector<T> shuffled) -> Generator<T> {
            std::vector<std::pair<int, std::size_t>> keys;
            for (std::size_t i = 0; i < shuffled.size(); ++i) keys.emplace_back(Random::Shared().Next(), i);
            std::ranges::stable_sort(keys, {}, &std::pair<int, std::size_t>::first);
            for (const auto& [key, index] : keys) co_yield shuffled[index];
        }(items);
    });
}

/// The first `count` of a shuffle, all of them if there are fewer.
template <class Items>
auto RandomItems(const Items& items, int count) {
    using T = std::ranges::range_value_t<Items>;
    return LazySequence<T>([all = Shuffle(items), count] {
        return [](LazySequence<T> shuffled, int wanted) -> Generator<T> {
            for (const T& item : shuffled) {
                if (wanted-- <= 0) break;
                co_yield item;
            }
        }(all, count);
    });
}

/// False for none and for an empty collection.
template <class Items>
bool IsAny(const Items* data) {
    return data && !std::ranges::empty(*data);
}
template <class Items>
bool IsAny(const std::optional<Items>& data) {
    return data && !std::ranges::empty(*data);
}

/// Yellow, red, grey or white.
Color RandomColor();
inline Color WithNew(Color materialColor, float alpha) {
    return {materialColor.r, materialColor.g, materialColor.b, alpha};
}
/// The first renderer of the object gets a new material, copied from its present one, with that main colour.
void ChangeMaterialColor(Ref<Transform> forEntity, Color withColor);
void ChangeMaterialColor(Ref<Transform> forEntity, std::shared_ptr<Material> material);

/// A point in a rectangle twice the box's width and height about its centre, at z 0, as the games have always drawn.
Vector3 RandomPoint(const Bounds& bounds);
/// Sets only the world coordinates that are given.
void ChangePosition(Ref<Transform> vector, std::optional<float> x = {}, std::optional<float> y = {},
                    std::optional<float> z = {});
/// Within `offset` in x and in y, edges included; z does not count.
bool IsNear(Vector3 firstPoint, Vector3 secondPoint, float offset);
/// The cubic curve of the first four points, at a parameter clamped to 0..1. Fewer points are an error.
Vector3 BezierPoint(float timeDelta, std::span<const Vector3> points);

/// One sub-mesh of all, each moved by its matrix.
std::shared_ptr<Mesh> CombineMeshes(std::span<const std::shared_ptr<Mesh>> meshes,
                                    std::span<const Matrix4x4> transforms);
/// In world space; a skinned mesh enters in its rest pose.
std::shared_ptr<Mesh> CombineMeshes(std::span<const Ref<SkinnedMeshRenderer>> meshes);
std::shared_ptr<Mesh> CombineMeshes(std::span<const Ref<MeshRenderer>> meshes);

/// The object and all below it.
void SetLayer(Ref<Transform> transform, std::string_view layer);
/// All below the object, but not the object itself.
void SetLayerRecursively(Ref<SceneObject> sceneObject, std::string_view layerName);
void SetLayerRecursively(Ref<SceneObject> sceneObject, int layerIndex);

/// The three idle flags of a letter's animator: the settings' stem with 1, 2 and 3.
template <class Settings>
std::vector<std::string> IdleStates(const Settings& animationSettings) {
    return {animationSettings.idleStateName + "1", animationSettings.idleStateName + "2",
            animationSettings.idleStateName + "3"};
}

/// The entity's text before its first "(".
std::string EntityName(const std::string& text);

/// The first idle flag that is set; an entity without an animator is an error.
template <class Entity, class Settings>
std::optional<std::string> ActiveIdleState(Entity& letter, const Settings& animationSettings) {
    if (!letter.hasAnimator())
        throw InvalidOperationError(EntityName(letter.ToString()) + " doesn't have Animator component");
    const Ref<Animator>& animator = letter.animator().value;
    for (const std::string& state : IdleStates(animationSettings)) {
        if (animator && animator->GetBool(state)) return state;
    }
    return std::nullopt;
}

template <class Entity, class Settings>
void DeactivateIdle(Entity& letter, const Settings& animationSettings) {
    if (const std::optional<std::string> state = ActiveIdleState(letter, animationSettings)) {
        letter.animator().value->SetBool(*state, false);
    }
}

template <class Entity, class Settings>
void DeactivateIdles(Entity& letter, const Settings& animationSettings) {
    const Ref<Animator>& animator = letter.animator().value;
    for (const std::string& state : IdleStates(animationSettings)) animator->SetBool(state, false);
}

/// Of the first clip of the controller with that name; 0 if there is none.
float AnimationLength(Ref<Animator> animator, std::string_view state);
/// The first clip playing in the first layer, times that layer's normalised time; 0 when none plays.
float CurrentAnimationRemainingLength(Ref<Animator> animator);

/// One more than the highest way-point number in the context; 0 if there is none.
template <class Context>
int GetNextFreeWayPointId(Context& game) {
    int highest = -1;
    for (auto* entity : game.GetGroup(Context::Matcher::WayPointId).GetEntities()) {
        highest = std::max(highest, entity->wayPointId().value);
    }
    return highest + 1;
}

/// The letter whose transform is that object; none is an error.
template <class Letters>
auto Letter(const Letters& letters, int id) {
    for (auto* letter : letters) {
        if (letter->transform().value && letter->transform().value->InstanceId() == id) return letter;
    }
    throw InvalidOperationError("Sequence contains no matching element");
}

/// A letter's character: "LETTER_PERS" under the couple's "OffsetParent" when it has one, else under the letter.
inline Ref<Transform> LetterCharacter(const Ref<Transform>& letter) {
    if (!letter) return {};
    const Ref<Transform> offset = letter->Find("OffsetParent");
    return (offset ? offset : letter)->Find("LETTER_PERS");
}

/// Puts the body of the letter whose `Identity` is the object's id, with all below it, on the named layer: the
/// character's child `finalMeshesLiteral`, then its child `bodyLiteral`. A letter without one is left as it is.
template <class Context, class Literals>
void SetLiveLetterMask(Context& game, const Ref<SceneObject>& liveLetter, std::string_view layer,
                       const Literals& literalsSettings) {
    if (!liveLetter) return;
    auto* letter = game.GetEntityWithIdentity(liveLetter->InstanceId());
    if (!letter || !letter->hasTransform()) return;
    const Ref<Transform> character = LetterCharacter(letter->transform().value);
    const Ref<Transform> meshes = character ? character->Find(literalsSettings.finalMeshesLiteral) : Ref<Transform>();
    const Ref<Transform> body = meshes ? meshes->Find(literalsSettings.bodyLiteral) : Ref<Transform>();
    if (body) SetLayer(body, layer);
}

/// The scene object goes at the end of the frame, the entity at once.
template <class Entity>
void DestroyWithSceneObject(Entity& entity) {
    if (const Ref<Transform>& transform = entity.transform().value) Destroy(transform->sceneObject);
    entity.Destroy();
}

}  // namespace Utils

/// A directed edge of a triangle, in its winding, with the place in the index list where the triangle begins.
struct Edge {
    int v1 = 0;
    int v2 = 0;
    int triangleIndex = 0;

    bool operator==(const Edge&) const = default;
};

/// The outline of a triangle mesh.
namespace EdgeHelpers {

/// Three a triangle; a length that is no multiple of 3 is an error.
std::vector<Edge> GetEdges(std::span<const int> aIndices);
/// The edges that no other edge of the list runs against, in their order.
std::vector<Edge> FindBoundary(std::span<const Edge> aEdges);
/// Ordered into chains, each edge starting where the one before ends.
std::vector<Edge> SortEdges(std::span<const Edge> aEdges);

}  // namespace EdgeHelpers

namespace TransformDeepChildExtension {

/// The object itself or its shallowest descendant of that name, breadth first, inactive ones included.
Ref<Transform> FindDeepChild(Ref<Transform> aParent, std::string_view aName);

}  // namespace TransformDeepChildExtension
}  // namespace Zelk::Utils

namespace Zelk::Quorvane::Games::Platforms::ListExtesions {

/// In place, from the end, every order equally likely; gives the list itself. Draws from the shared generator.
template <class List>
List& Shuffle(List& list) {
    Random::Shared().Shuffle(list);
    return list;
}

}  // namespace Zelk::Quorvane::Games::Platforms::ListExtesions
