#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class Body;
class Collider;
class Mesh;
struct Convex;

/// Where a cast met a collider.
struct RaycastHit {
    Ref<Collider> collider;
    /// The collider's own object and transform.
    Ref<SceneObject> sceneObject;
    Ref<Transform> transform;
    Vector3 point;
    float distance = 0;
    /// Of a mesh collider that has UVs.
    Vector2 textureCoord;
};

/// A shape that can be touched, cast against and bumped into, in its object's local units. Queries and bounds see every
/// change at once. Content sets the public fields by their names.
class Collider : public Component {
public:
    /// A trigger blocks nothing. It reports what overlaps it, if either of the two has a body.
    bool isTrigger = false;
    float friction = 0.5f;
    /// 0 to 1: how much speed a body keeps when it bounces off.
    float bounciness = 0;

    static void Describe(Type<Collider>& type);

    /// 2D and 3D colliders never meet each other.
    virtual bool Is2D() const = 0;
    /// Also right while disabled or inactive. A 2D collider's have no depth and lie at its object's z.
    virtual Bounds WorldBounds() const = 0;
    /// The nearest active body of its own kind, on its object or above.
    Ref<Body> AttachedBody() const;

    /// Against this collider alone; never while it is disabled. A ray that starts inside a 3D collider misses it, and a
    /// 2D one is met where the ray crosses its object's z.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::kInfinity) const;
    /// By shape alone, whatever their layers and bodies.
    bool Overlaps(const Collider& other) const;

    /// For the physics: adds convex pieces that together make up the shape in the world, 2D ones at z = 0.
    virtual void AddPieces(std::vector<Convex>& pieces) const = 0;
    /// For the physics: differs each time that it joins in anew.
    std::uint64_t Serial() const { return serial_; }

protected:
    /// How far along the ray the shape begins, and the texture's point there.
    struct Entry {
        float distance;
        Vector2 uv;
    };
    virtual std::optional<Entry> Enter(const Ray& ray) const = 0;

private:
    friend class Body;

    void OnEnabled() final;
    void OnDisabled() final;
    void OnParentChanged() final { bodyVersion_ = 0; }

    std::uint64_t serial_ = 0;
    mutable Ref<Body> body_;
    mutable std::uint64_t bodyVersion_ = 0;
};

class Collider3D : public Collider {
public:
    bool Is2D() const final { return false; }
};

/// One added in code fits its object's own mesh or sprite. It can be hit without depth, but not without width or
/// height.
class BoxCollider final : public Collider3D {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

    static void Describe(Type<BoxCollider>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    void OnAdded() override;
    std::optional<Entry> Enter(const Ray& ray) const override;
};

/// The radius grows with the greatest of the object's scales.
class SphereCollider final : public Collider3D {
public:
    Vector3 center;
    float radius = 0.5f;

    static void Describe(Type<SphereCollider>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    std::optional<Entry> Enter(const Ray& ray) const override;
    Convex Shape() const;
};

class CapsuleCollider final : public Collider3D {
public:
    Vector3 center;
    float radius = 0.5f;
    /// From tip to tip.
    float height = 1;
    /// The axis that it lies along: 0 for x, 1 for y, 2 for z.
    int direction = 1;

    static void Describe(Type<CapsuleCollider>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    std::optional<Entry> Enter(const Ray& ray) const override;
    Convex Shape() const;
};

/// The triangles of a mesh, from either side. One added in code takes its object's own mesh.
class MeshCollider final : public Collider3D {
public:
    std::shared_ptr<Mesh> mesh;

    static void Describe(Type<MeshCollider>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    void OnAdded() override;
    void ReleaseAssets() override { mesh = nullptr; }
    std::optional<Entry> Enter(const Ray& ray) const override;
};

/// A flat shape as seen along z.
class Collider2D : public Collider {
public:
    Vector2 offset;

    static void Describe(Type<Collider2D>& type);
    bool Is2D() const final { return true; }
    /// Never while it is disabled.
    bool OverlapPoint(Vector2 worldPoint) const { return IsActiveAndEnabled() && Covers(worldPoint); }

protected:
    virtual bool Covers(Vector2 worldPoint) const = 0;
    /// From a point of the shape, before the offset.
    Vector2 ToWorld(Vector2 local) const { return transform->TransformPoint(local + offset).XY(); }
    Bounds AtOwnDepth(Bounds flat) const;

private:
    std::optional<Entry> Enter(const Ray& ray) const final;
};

/// One added in code fits its object's own mesh or sprite.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size = Vector2::One();
    /// A rounded margin outside the box, in world units.
    float edgeRadius = 0;

    static void Describe(Type<BoxCollider2D>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    void OnAdded() override;
    bool Covers(Vector2 worldPoint) const override;
    Convex Shape() const;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

    static void Describe(Type<CircleCollider2D>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    bool Covers(Vector2 worldPoint) const override;
    Convex Shape() const;
};

class PolygonCollider2D final : public Collider2D {
public:
    /// The outline, which may be concave and run either way round.
    std::vector<Vector2> points;

    static void Describe(Type<PolygonCollider2D>& type);
    Bounds WorldBounds() const override;
    void AddPieces(std::vector<Convex>& pieces) const override;

private:
    bool Covers(Vector2 worldPoint) const override;

    /// The outline as it was last cut up, and the corners of its triangles.
    mutable std::vector<Vector2> cutOutline_;
    mutable std::vector<Vector2> triangles_;
};

}  // namespace Engine
