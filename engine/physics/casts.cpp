/*
 * Answers rays, box sweeps and flat rays by testing the registered colliders one by one. Each
 * query filters them by kind, layer and whether they take part, then asks the collider itself or
 * sweeps a convex shape against its pieces. Single-hit queries keep the best hit as they go or
 * take the first of the sorted list, and the others return all hits sorted; both use the same
 * order, so they agree on what comes first.
 */
#include <algorithm>

#include "engine/physics/convex.h"
#include "engine/physics/physics.h"
#include "engine/physics/registry.h"

namespace Engine {
namespace {

enum class Kinds { Solid3D, Flat2D, Both };

// The visitor must not enable or disable colliders, since that changes the list being walked.
template <class Visit>
void ForEachCandidate(Kinds kinds, int layerMask, Visit visit) {
    for (Collider* collider : PhysicsRegistry::Get().colliders) {
        const bool rightKind = kinds == Kinds::Both || collider->Is2D() == (kinds == Kinds::Flat2D);
        if (rightKind && (layerMask & Layers::Bit(collider->sceneObject->layer)) && TakesPart(*collider))
            visit(*collider);
    }
}

// Counts the ancestors: 0 for a root, 1 for its child.
int DepthInTree(const RaycastHit& hit) {
    int depth = 0;
    for (Ref<Transform> above = hit.transform->Parent(); above; above = above->Parent()) ++depth;
    return depth;
}

// Nearer comes first. At equal distance a 3D collider beats a 2D one, then among 2D ones the
// smaller z wins, then the object with fewer ancestors. The z rule matters for flat rays that
// start inside several shapes, as all of those are hit at distance 0.
bool Precedes(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.collider->Is2D() != b.collider->Is2D()) return b.collider->Is2D();
    if (a.collider->Is2D() && a.point.z != b.point.z) return a.point.z < b.point.z;
    return DepthInTree(a) < DepthInTree(b);
}

// The sort is stable, so hits that tie in every respect stay in registry order, just as `Nearest`
// keeps the first of them.
std::vector<RaycastHit> InOrder(std::vector<RaycastHit> hits) {
    std::ranges::stable_sort(hits, Precedes);
    return hits;
}

std::optional<RaycastHit> Nearest(Kinds kinds, const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    ForEachCandidate(kinds, layerMask, [&](Collider& collider) {
        const std::optional<RaycastHit> hit = collider.Raycast(ray, maxDistance);
        if (hit && (!nearest || Precedes(*hit, *nearest))) nearest = hit;
    });
    return nearest;
}

/// How far the shape gets before it touches the collider.
std::optional<float> SweepAgainst(const Convex& shape, Vector3 direction, float maxDistance, const Collider& collider) {
    // Kept between calls to spare allocations, so it is emptied first and two sweeps must not run
    // at the same time.
    static std::vector<Convex> pieces;
    pieces.clear();
    collider.AddPieces(pieces);
    std::optional<float> nearest;
    for (const Convex& piece : pieces) {
        const std::optional<float> distance = Sweep(shape, direction, piece);
        // Until something is hit the limit is maxDistance itself, inclusive. With a limit of 5 and
        // pieces at 6, 4 and 4.5, the first is refused, the second kept and the third refused.
        if (distance && *distance <= nearest.value_or(maxDistance)) nearest = distance;
    }
    return nearest;
}

RaycastHit HitOn(Collider& collider, Vector3 point, float distance) {
    return {collider, collider.sceneObject, collider.transform, point, distance};
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Nearest(Kinds::Solid3D, ray, maxDistance, layerMask);
}

// Unlike `Raycast`, also meets 2D colliders, each at its own depth.
std::optional<RaycastHit> Physics::Pick(const Ray& ray, float maxDistance, int layerMask) {
    return Nearest(Kinds::Both, ray, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    ForEachCandidate(Kinds::Solid3D, layerMask, [&](Collider& collider) {
        if (const std::optional<RaycastHit> hit = collider.Raycast(ray, maxDistance)) hits.push_back(*hit);
    });
    return InOrder(std::move(hits));
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            Quaternion orientation, float maxDistance, int layerMask) {
    const Convex box =
        Convex::Box(center, orientation * Vector3::Right() * halfExtents.x, orientation * Vector3::Up() * halfExtents.y,
                    orientation * Vector3::Forward() * halfExtents.z);
    const Ray path(center, direction);
    std::vector<RaycastHit> hits;
    ForEachCandidate(Kinds::Solid3D, layerMask, [&](Collider& collider) {
        if (const std::optional<float> distance = SweepAgainst(box, path.direction, maxDistance, collider)) {
            // The point is the place in the collider's world bounds closest to the centre of the
            // stopped box, not the exact contact between the surfaces.
            hits.push_back(HitOn(collider, collider.WorldBounds().ClosestPoint(path.GetPoint(*distance)), *distance));
        }
    });
    return InOrder(std::move(hits));
}

std::vector<RaycastHit> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float maxDistance, int layerMask) {
    const Ray path(origin, direction);
    std::vector<RaycastHit> hits;
    ForEachCandidate(Kinds::Flat2D, layerMask, [&](Collider& collider) {
        std::optional<float> distance;
        // The cast is sound because the filter lets only 2D colliders through. An origin inside
        // the shape counts as a hit at distance 0, even when the direction is zero and nothing can
        // be swept.
        if (static_cast<Collider2D&>(collider).OverlapPoint(origin)) {
            distance = 0;
        } else if (path.direction != Vector3()) {
            // Sweeps a single point without radius. Path and pieces both lie at z = 0, so depth
            // plays no part; the collider's own z is put into the hit point afterwards.
            distance = SweepAgainst({{path.origin}, 1}, path.direction, maxDistance, collider);
        }
        if (distance)
            hits.push_back(
                HitOn(collider, path.GetPoint(*distance).WithZ(collider.transform->Position().z), *distance));
    });
    return InOrder(std::move(hits));
}

std::optional<RaycastHit> Physics2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance, int layerMask) {
    const std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

// Here the ray runs through space and crosses each collider's plane, whereas `Raycast` runs within
// the x-y plane.
std::optional<RaycastHit> Physics2D::GetRayIntersection(const Ray& ray, float maxDistance, int layerMask) {
    return Nearest(Kinds::Flat2D, ray, maxDistance, layerMask);
}

}  // namespace Engine
