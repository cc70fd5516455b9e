/*
 * Turns each collider's local fields and its transform into world shapes, afresh for each query,
 * so moves and edits show at once. `Raycast` checks that the collider takes part and then leaves
 * the geometry to the shape's `Enter`; `Overlaps` compares the convex pieces that `AddPieces`
 * supplies. Flat shapes are built at z = 0 and get their object's depth only for bounds and rays.
 * Two things are kept between calls: the attached body, checked against the registry's version,
 * and a polygon's triangles, checked against its outline. Several methods reuse static lists, so
 * queries must not run on several threads at once.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/convex.h"
#include "engine/physics/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {
namespace {

std::shared_ptr<Mesh> OwnMesh(const Component& component) {
    const Ref<BasicMeshRenderer> renderer = component.GetComponent<BasicMeshRenderer>();
    return renderer ? renderer->mesh : nullptr;
}

/// The local bounds of the mesh or sprite on the component's own object.
std::optional<Bounds> ArtBounds(const Component& component) {
    // A mesh takes precedence over a sprite.
    if (const std::shared_ptr<Mesh> mesh = OwnMesh(component)) return mesh->GetBounds();
    const Ref<SpriteRenderer> renderer = component.GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return std::nullopt;
    Bounds bounds = renderer->sprite->GetBounds();
    // A flip mirrors the art about the object's origin, not about its own middle: a centre at x =
    // 0.3 moves to -0.3, while the size stays.
    if (renderer->flipX) bounds.center.x = -bounds.center.x;
    if (renderer->flipY) bounds.center.y = -bounds.center.y;
    return bounds;
}

// One local unit along the axis as a world vector, so it carries rotation, scale and any skew from
// the parents.
Vector3 AxisOf(const Transform& transform, int axis) { return transform.LocalToWorld().GetColumn(axis).XYZ(); }

// A length, so a mirrored scale of -2 counts as 2.
float ScaleOf(const Transform& transform, int axis) { return AxisOf(transform, axis).Magnitude(); }

/// How far the ray runs to the shape; none if it starts inside.
std::optional<float> DistanceFromOutside(const Ray& ray, const Convex& shape) {
    const std::optional<float> distance = Sweep({{ray.origin}, 1}, ray.direction, shape);
    // An empty optional compares as less than any number, so a miss and a distance of 0 both end
    // up as none.
    return distance > 0.f ? distance : std::nullopt;
}

/// The distance along the ray, and the weights of the second and third corner there (Moeller-Trumbore).
std::optional<Vector3> CrossTriangle(const Ray& ray, Vector3 a, Vector3 b, Vector3 c) {
    constexpr float kSeam = 1e-6f;  // lets no ray slip between two triangles
    const Vector3 across = Vector3::Cross(ray.direction, c - a);
    const float determinant = Vector3::Dot(b - a, across);
    // The ray runs parallel to the triangle, or the triangle has no area. The sign is not tested,
    // so both faces can be hit.
    if (determinant == 0) return std::nullopt;
    const Vector3 side = Vector3::Cross(ray.origin - a, b - a);
    const float distance = Vector3::Dot(c - a, side) / determinant;
    const float u = Vector3::Dot(ray.origin - a, across) / determinant;
    const float v = Vector3::Dot(ray.direction, side) / determinant;
    if (distance >= 0 && u >= -kSeam && v >= -kSeam && u + v <= 1 + kSeam) return Vector3(distance, u, v);
    return std::nullopt;
}

// `firstIndex` counts in the index list, not in the vertices. The corners keep their order, which
// the weights from `CrossTriangle` rely on.
Convex WorldTriangle(const Mesh& mesh, std::size_t firstIndex, const Matrix4x4& world) {
    Convex triangle{.count = 3};
    for (int i = 0; i < 3; ++i)
        triangle.points[i] = world.MultiplyPoint(mesh.Vertices()[mesh.Triangles()[firstIndex + i]]);
    return triangle;
}

}  // namespace

void Collider::Describe(Type<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}

Ref<Body> Collider::AttachedBody() const {
    const PhysicsRegistry& registry = PhysicsRegistry::Get();
    // Leaves early without touching the kept body or its version, so a body kept from before is
    // never returned while none is registered.
    if (registry.bodies.empty()) return nullptr;
    // The search up the tree runs only if a body was enabled or disabled since the last one, or if
    // `bodyVersion_` was reset to 0 by a new parent or by enabling. Finding no body is remembered
    // too.
    if (std::exchange(bodyVersion_, registry.bodyVersion) != registry.bodyVersion) {
        const std::vector<Ref<Body>> above = GetComponentsInParent<Body>();
        const auto own = std::ranges::find_if(
            above, [this](const Ref<Body>& body) { return body->IsActiveAndEnabled() && body->Is2D() == Is2D(); });
        body_ = own == above.end() ? nullptr : *own;
    }
    return body_;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    if (!TakesPart(*this)) return std::nullopt;
    const std::optional<Entry> entry = Enter(ray);
    // Written as a negation so that a distance that is not a number is refused as well. A hit at
    // exactly maxDistance counts.
    if (!entry || !(entry->distance <= maxDistance)) return std::nullopt;
    return RaycastHit{const_cast<Collider*>(this),   sceneObject,     transform,
                      ray.GetPoint(entry->distance), entry->distance, entry->uv};
}

bool Collider::Overlaps(const Collider& other) const {
    if (Is2D() != other.Is2D()) return false;
    static std::vector<Convex> pieces;
    pieces.clear();
    AddPieces(pieces);
    // Both shapes share one list, and this count marks where the other's pieces begin. The spans
    // are taken only after both have been added, as a growing vector may move its elements.
    const std::size_t ownCount = pieces.size();
    other.AddPieces(pieces);
    for (const Convex& own : std::span(pieces).first(ownCount)) {
        const Bounds reach = own.WorldBounds();
        for (const Convex& theirs : std::span(pieces).subspan(ownCount)) {
            // The cheap test of the bounds spares most distant pairs the exact one.
            if (reach.Intersects(theirs.WorldBounds()) && Overlap(own, theirs)) return true;
        }
    }
    return false;
}

void Collider::OnEnabled() {
    PhysicsRegistry& registry = PhysicsRegistry::Get();
    serial_ = ++registry.lastSerial;
    bodyVersion_ = 0;
    registry.colliders.push_back(this);
}

void Collider::OnDisabled() { std::erase(PhysicsRegistry::Get().colliders, this); }

// Box

void BoxCollider::Describe(Type<BoxCollider>& type) {
    type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::OnAdded() {
    // Without a mesh or sprite the box keeps its default of one unit around the origin.
    if (const std::optional<Bounds> art = ArtBounds(*this)) {
        center = art->center;
        size = art->Size();
    }
}

Bounds BoxCollider::WorldBounds() const {
    // A negative size would turn the bounds inside out.
    return Bounds(center, Vector3::Abs(size)).Transformed(transform->LocalToWorld());
}

void BoxCollider::AddPieces(std::vector<Convex>& pieces) const {
    // The world vector from the centre to the middle of a face. The axis already holds the scale,
    // so only the local size is halved.
    const auto half = [this](int axis) { return AxisOf(*transform, axis) * (size[axis] / 2); };
    // A box without width or height gives no piece; one without depth still does, as a flat plate.
    if (half(0) == Vector3() || half(1) == Vector3()) return;
    pieces.push_back(Convex::Box(transform->TransformPoint(center), half(0), half(1), half(2)));
}

std::optional<Collider::Entry> BoxCollider::Enter(const Ray& ray) const {
    Vector3 axes[3];
    for (int axis = 0; axis < 3; ++axis) axes[axis] = AxisOf(*transform, axis) * (size[axis] / 2);
    // Zero if the box has no width or height, or if skew has laid both axes on one line; such a
    // box cannot be hit.
    const Vector3 facing = Vector3::Cross(axes[0], axes[1]);
    if (facing == Vector3()) return std::nullopt;
    // For a flat box the facing direction stands in for the missing depth, as the side normals
    // could not be computed from a zero vector.
    const Vector3 depth = axes[2] == Vector3() ? facing : axes[2];
    const Vector3 normals[] = {Vector3::Cross(axes[1], depth), Vector3::Cross(depth, axes[0]), facing};

    // Measured along the normals of its faces, even a turned or skewed box is an upright one.
    const Vector3 offset = ray.origin - transform->TransformPoint(center);
    Ray measured;
    Bounds box;
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 normal = normals[axis] / normals[axis].Magnitude();
        measured.origin[axis] = Vector3::Dot(offset, normal);
        // The direction is projected but not made unit length again, so distances still count
        // along the original ray. For a box of size 2 at the origin and a ray from z = -5 along
        // +z, the origin measures -5, the extent 1, and the distance is 4.
        measured.direction[axis] = Vector3::Dot(ray.direction, normal);
        box.extents[axis] = Math::Abs(Vector3::Dot(axes[axis], normal));
    }
    // A normal of zero length gives values that are not numbers, which are caught here.
    if (!box.extents.IsFinite() || !measured.origin.IsFinite()) return std::nullopt;
    const std::optional<float> distance = box.IntersectRay(measured);
    // Refuses a miss and a negative distance. A ray that starts exactly on a face counts, unlike
    // with spheres and capsules, which need more than 0.
    return distance >= 0.f ? std::optional(Entry{*distance}) : std::nullopt;
}

// Sphere and capsule

void SphereCollider::Describe(Type<SphereCollider>& type) {
    type.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

// A single point with a radius. With scales of 1, 2 and 3, a radius of 0.5 becomes 1.5.
Convex SphereCollider::Shape() const {
    const float scale = Math::Max(ScaleOf(*transform, 0), ScaleOf(*transform, 1), ScaleOf(*transform, 2));
    return {{transform->TransformPoint(center)}, 1, Math::Abs(radius) * scale};
}

Bounds SphereCollider::WorldBounds() const { return Shape().WorldBounds(); }

void SphereCollider::AddPieces(std::vector<Convex>& pieces) const { pieces.push_back(Shape()); }

std::optional<Collider::Entry> SphereCollider::Enter(const Ray& ray) const {
    const std::optional<float> distance = DistanceFromOutside(ray, Shape());
    return distance ? std::optional(Entry{*distance}) : std::nullopt;
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

Convex CapsuleCollider::Shape() const {
    const int along = Math::Clamp(direction, 0, 2);
    // The girth follows the larger scale of the two axes across the capsule: for y (1) these are z
    // (2) and x (0).
    const float girth =
        Math::Abs(radius) * Math::Max(ScaleOf(*transform, (along + 1) % 3), ScaleOf(*transform, (along + 2) % 3));
    const Vector3 toTip = AxisOf(*transform, along) * (height / 2);
    // Pulls the tip back by the girth to find the centre of the round cap, but never past the
    // middle. Height 2 and radius 0.5 give caps at 0.5 either side; height 0.6 gives 0, so the
    // capsule becomes a sphere of radius 0.5, taller than its height.
    const Vector3 toCap = Vector3::MoveTowards(toTip, Vector3(), girth);
    const Vector3 middle = transform->TransformPoint(center);
    return {{middle - toCap, middle + toCap}, 2, girth};
}

Bounds CapsuleCollider::WorldBounds() const { return Shape().WorldBounds(); }

void CapsuleCollider::AddPieces(std::vector<Convex>& pieces) const { pieces.push_back(Shape()); }

std::optional<Collider::Entry> CapsuleCollider::Enter(const Ray& ray) const {
    const std::optional<float> distance = DistanceFromOutside(ray, Shape());
    return distance ? std::optional(Entry{*distance}) : std::nullopt;
}

// Mesh

void MeshCollider::Describe(Type<MeshCollider>& type) { type.Base<Collider>().Field("mesh", &MeshCollider::mesh); }

void MeshCollider::OnAdded() { mesh = OwnMesh(*this); }

Bounds MeshCollider::WorldBounds() const {
    return (mesh ? mesh->GetBounds() : Bounds()).Transformed(transform->LocalToWorld());
}

// Each triangle is a piece of its own, so the mesh is a shell: a shape that lies wholly within it
// touches nothing.
void MeshCollider::AddPieces(std::vector<Convex>& pieces) const {
    if (!mesh || !mesh->Analyse().complete) return;
    for (std::size_t i = 0; i < mesh->Triangles().size(); i += 3)
        pieces.push_back(WorldTriangle(*mesh, i, transform->LocalToWorld()));
}

std::optional<Collider::Entry> MeshCollider::Enter(const Ray& ray) const {
    // The test of the bounds comes before the loop because the loop moves every triangle into the
    // world.
    if (!mesh || !mesh->Analyse().complete || !WorldBounds().IntersectRay(ray)) return std::nullopt;
    const std::vector<int>& indices = mesh->Triangles();
    // With fewer UVs than vertices an index could run past their end, so the texture point is then
    // left at zero.
    const bool hasUvs = std::ssize(mesh->Uvs()) >= mesh->VertexCount();
    std::optional<Entry> nearest;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Convex triangle = WorldTriangle(*mesh, i, transform->LocalToWorld());
        const std::optional<Vector3> crossing =
            CrossTriangle(ray, triangle.points[0], triangle.points[1], triangle.points[2]);
        // At equal distance the earlier triangle stays.
        if (!crossing || (nearest && nearest->distance <= crossing->x)) continue;
        const auto [distance, u, v] = *crossing;
        const auto uv = [&](int corner) { return hasUvs ? mesh->Uvs()[indices[i + corner]] : Vector2(); };
        // Blends the corners' UVs by their weights: u = 0.25 and v = 0.5 leave 0.25 for the first
        // corner.
        nearest = Entry{distance, uv(0) * (1 - u - v) + uv(1) * u + uv(2) * v};
    }
    return nearest;
}

// Flat shapes

void Collider2D::Describe(Type<Collider2D>& type) { type.Base<Collider>().Field("offset", &Collider2D::offset); }

// Replaces the z = 0 of the flat shape by the object's depth and leaves no thickness.
Bounds Collider2D::AtOwnDepth(Bounds flat) const {
    return Bounds::FromExtents(flat.center.WithZ(transform->Position().z), flat.extents.WithZ(0));
}

std::optional<Collider::Entry> Collider2D::Enter(const Ray& ray) const {
    // A ray that runs level with the plane never crosses it, and the division below would be by
    // zero.
    if (ray.direction.z == 0) return std::nullopt;
    // With the object at z = 5, an origin at z = -10 and a direction z of 0.6, the distance is 15
    // / 0.6 = 25. A negative result means that the plane lies behind the ray.
    const float distance = (transform->Position().z - ray.origin.z) / ray.direction.z;
    return distance >= 0 && Covers(ray.GetPoint(distance).XY()) ? std::optional(Entry{distance}) : std::nullopt;
}

void BoxCollider2D::Describe(Type<BoxCollider2D>& type) {
    type.Base<Collider2D>().Field("size", &BoxCollider2D::size).Field("edgeRadius", &BoxCollider2D::edgeRadius);
}

void BoxCollider2D::OnAdded() {
    if (const std::optional<Bounds> art = ArtBounds(*this)) {
        offset = art->center.XY();
        size = art->Size().XY();
    }
}

// Dropping z from the axes gives the box as seen along z: one of width 2, turned 60 degrees about
// y, is only 1 wide. The edge radius is added unscaled.
Convex BoxCollider2D::Shape() const {
    Convex box = Convex::Box(ToWorld({}), AxisOf(*transform, 0).XY() * (size.x / 2),
                             AxisOf(*transform, 1).XY() * (size.y / 2), {});
    box.radius = Math::Max(edgeRadius, 0);
    return box;
}

Bounds BoxCollider2D::WorldBounds() const { return AtOwnDepth(Shape().WorldBounds()); }

void BoxCollider2D::AddPieces(std::vector<Convex>& pieces) const {
    const Convex box = Shape();
    const bool hasArea = Vector3::Cross(box.points[1] - box.points[0], box.points[2] - box.points[0]).z != 0;
    const bool isScaledAway = ScaleOf(*transform, 0) == 0 || ScaleOf(*transform, 1) == 0;
    // A box squashed to a line still counts if it has a rounded margin, for instance size (2, 0)
    // with edge radius 0.1. An object scaled to zero in x or y has no shape, whatever its margin.
    if (hasArea || (box.radius > 0 && !isScaledAway)) pieces.push_back(box);
}

bool BoxCollider2D::Covers(Vector2 worldPoint) const {
    static std::vector<Convex> pieces;
    pieces.clear();
    // Goes through `AddPieces` rather than `Shape` so that a box that gives no piece covers no
    // point either. There is at most one piece.
    AddPieces(pieces);
    return !pieces.empty() && Contains(pieces.front(), worldPoint);
}

void CircleCollider2D::Describe(Type<CircleCollider2D>& type) {
    type.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

// The scale along z has no effect on a circle.
Convex CircleCollider2D::Shape() const {
    return {{ToWorld({})}, 1, Math::Abs(radius) * Math::Max(ScaleOf(*transform, 0), ScaleOf(*transform, 1))};
}

Bounds CircleCollider2D::WorldBounds() const { return AtOwnDepth(Shape().WorldBounds()); }

void CircleCollider2D::AddPieces(std::vector<Convex>& pieces) const { pieces.push_back(Shape()); }

bool CircleCollider2D::Covers(Vector2 worldPoint) const {
    // The rim itself is not covered, so a circle of radius 0 covers nothing.
    return Vector2::Distance(ToWorld({}), worldPoint) < Shape().radius;
}

void PolygonCollider2D::Describe(Type<PolygonCollider2D>& type) {
    type.Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

Bounds PolygonCollider2D::WorldBounds() const {
    // Starts from a point of the outline, as starting from zero would stretch the bounds to the
    // world's origin. Without points the bounds shrink to the place of the offset.
    Vector2 min = ToWorld(points.empty() ? Vector2() : points.front());
    Vector2 max = min;
    for (Vector2 point : points) {
        min = Vector2::Min(min, ToWorld(point));
        max = Vector2::Max(max, ToWorld(point));
    }
    return AtOwnDepth(Bounds::MinMax(min, max));
}

void PolygonCollider2D::AddPieces(std::vector<Convex>& pieces) const {
    // Cuts the outline again only when its points differ from those last cut, and updates both
    // lists together. The triangles stay in local units without the offset, so moving the object
    // or the offset needs no new cut.
    if (cutOutline_ != points) triangles_ = Triangulate(cutOutline_ = points);
    for (std::size_t i = 0; i < triangles_.size(); i += 3) {
        pieces.push_back({{ToWorld(triangles_[i]), ToWorld(triangles_[i + 1]), ToWorld(triangles_[i + 2])}, 3});
    }
}

// Tests the whole outline instead of the triangles, so it neither needs nor refreshes the kept
// cut.
bool PolygonCollider2D::Covers(Vector2 worldPoint) const {
    static std::vector<Vector2> outline;
    outline.clear();
    for (Vector2 point : points) outline.push_back(ToWorld(point));
    return PolygonContains(outline, worldPoint);
}

}  // namespace Engine
