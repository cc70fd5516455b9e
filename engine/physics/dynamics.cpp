// Falling and bouncing. The scene stays the master: each frame the simulation is brought in line with the colliders
// and bodies, stepped, and read back.

#include <box2d/box2d.h>

#include <algorithm>
#include <map>

#include "engine/physics/convex.h"
#include "engine/physics/physics.h"
#include "engine/physics/registry.h"
#include "engine/scene/behaviour.h"

namespace Engine {
namespace {

constexpr float kUnitsPerMetre = 100;     // Box2D is tuned for things of 0.1 to 10 metres
constexpr float kShapeTolerance = 0.05f;  // world units by which a shape may differ before it is built again
// A piece must stray further than this from its long axis to be built as a polygon. A thinner one
// becomes a capsule at least this thick.
constexpr float kThinnestPolygon = 1;     // world units
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

constinit Vector3 gravity3D(0, -9.81f, 0);
constinit Vector2 gravity2D(0, -9.81f);

// Velocities and gravity are converted like distances: 250 units are 2.5 metres, and a gravity of
// -9.81 units becomes -0.0981 metres a second squared.
b2Vec2 ToMetres(Vector2 units) { return {units.x / kUnitsPerMetre, units.y / kUnitsPerMetre}; }
Vector2 ToUnits(b2Vec2 metres) { return Vector2(metres.x, metres.y) * kUnitsPerMetre; }

/// Where an object lies in the plane.
struct PlanePose {
    Vector2 position;
    float radians = 0;

    static PlanePose Of(const Transform& transform) {
        // The angle is that of the right axis as seen in the plane: a quarter turn about z points
        // it to (0, 1), which gives pi / 2.
        const Vector3 right = transform.Right();
        return {transform.Position().XY(), std::atan2(right.y, right.x)};
    }
    bool IsFinite() const { return position.IsFinite() && std::isfinite(radians); }
    friend bool operator==(const PlanePose&, const PlanePose&) = default;
};

// Points are compared in order. The comparison is with what was last built, not with the last
// frame, so slow growth adds up until it passes the tolerance: a radius built at 10 is kept at
// 10.04 and built again at 10.06.
bool SameShape(const Convex& a, const Convex& b) {
    return Math::Abs(a.radius - b.radius) < kShapeTolerance &&
           std::ranges::equal(
               a.Points(), b.Points(),
               [](Vector3 p, Vector3 q) { return Vector3::Approximately(p, q, kShapeTolerance); });
}

/// Hands `add` the Box2D shapes of a flat piece. One too thin to be a polygon becomes a capsule along its length.
template <class Add>
void ForEachShape(const Convex& piece, Add add) {
    const auto furthestFrom = [&](Vector2 from) {
        return std::ranges::max(piece.Points(), {},
                                [from](Vector3 point) { return (point.XY() - from).SqrMagnitude(); })
            .XY();
    };
    // The point furthest from an arbitrary corner is one end, and the point furthest from that is
    // the other. A single point gives the same end twice and finishes as one circle.
    const Vector2 start = furthestFrom(piece.points[0].XY());
    const Vector2 end = furthestFrom(start);
    const Vector2 along = (end - start).Normalized();
    const auto isOffTheLine = [&](Vector3 point) {
        return Math::Abs(Vector2::Cross(along, point.XY() - start)) > kThinnestPolygon;
    };

    b2PolygonShape polygon;
    if (std::ranges::any_of(piece.Points(), isOffTheLine)) {
        b2Vec2 corners[b2_maxPolygonVertices];
        std::ranges::transform(piece.Points(), corners, [](Vector3 point) { return ToMetres(point.XY()); });
        // Set works out the hull itself, so the corners may come in the unwound order that
        // Convex::Box makes. Box2D's limit of 8 vertices matches the capacity of Convex.
        polygon.Set(corners, piece.count);
        polygon.m_radius += piece.radius / kUnitsPerMetre;
        return add(polygon);
    }
    b2CircleShape cap;
    cap.m_radius = Math::Max(piece.radius, kThinnestPolygon / 2) / kUnitsPerMetre;
    cap.m_p = ToMetres(start);
    add(cap);
    if (Vector2::Distance(start, end) < kThinnestPolygon) return;
    cap.m_p = ToMetres(end);
    add(cap);
    polygon.SetAsBox(ToMetres(end - start).Length() / 2, cap.m_radius, ToMetres((start + end) / 2),
                     std::atan2(along.y, along.x));
    polygon.m_radius = 0;  // flush with the caps, so that it rolls smoothly
    add(polygon);
}

/// A body that moves by itself, or one solid collider that does not, as Box2D knows it.
struct Proxy {
    struct Piece {
        Collider* collider;
        std::uint64_t serial;
        /// In the proxy's own frame.
        Convex shape;
    };

    // Owned by the simulation's world. Mirror destroys it there just before it drops the proxy.
    b2Body* simulated = nullptr;
    /// Null for a collider that does not move by itself.
    Body* body = nullptr;
    Transform* transform = nullptr;
    // The pose that Use last read from the transform. ReadBack measures the step's movement
    // against it.
    PlanePose pose;
    /// What its fixtures were made from, and what has been gathered in this frame.
    std::vector<Piece> built;
    std::vector<Piece> wanted;
    // Cleared at the start of Mirror and set by Use. A proxy that still lacks it after the
    // colliders have been visited is destroyed.
    bool inUse = false;

    bool IsBuilt() const {
        // Serials are compared rather than pointers, so a collider that has joined in anew gets
        // fresh fixtures, even with the same shape.
        return std::ranges::equal(built, wanted, [](const Piece& a, const Piece& b) {
            return a.serial == b.serial && SameShape(a.shape, b.shape);
        });
    }

    void Build() {
        while (b2Fixture* fixture = simulated->GetFixtureList()) simulated->DestroyFixture(fixture);
        // Assigns first, then walks the stored copy, so that `built` records what the fixtures are
        // made from.
        for (const Piece& piece : built = wanted) {
            ForEachShape(piece.shape, [&](const b2Shape& shape) {
                b2FixtureDef fixture;
                fixture.shape = &shape;
                // Only the proportions matter: the density spreads the mass over the shapes, and
                // ApplyMass then scales the total.
                fixture.density = 1;
                fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(piece.collider);
                // Box2D clones the shape here, so the locals in ForEachShape may go out of scope
                // afterwards.
                simulated->CreateFixture(&fixture);
            });
        }
    }

    // Takes centre and inertia from the fixtures and scales them to the wanted mass: fixtures of
    // mass 4 and inertia 2 on a body of mass 2 give inertia 2 * 2 / 4 = 1. A mass of zero or less
    // counts as 1. Once set, the mass stays until Box2D resets it, as it does when fixtures
    // change, hence the early return.
    void ApplyMass() {
        const float mass = body->mass > 0 ? body->mass : 1;
        if (simulated->GetMass() == mass) return;
        simulated->ResetMassData();
        b2MassData data;
        simulated->GetMassData(&data);
        data.I = data.mass > 0 ? data.I * mass / data.mass : 0;
        data.mass = mass;
        simulated->SetMassData(&data);
    }

    void ApplyBody() {
        // Has to precede ApplyMass, because a change of this flag makes Box2D compute the mass
        // data afresh from the fixtures.
        simulated->SetFixedRotation(body->freezeRotation);
        ApplyMass();
        simulated->SetGravityScale(body->useGravity ? body->gravityScale : 0);
        simulated->SetLinearDamping(body->drag);
        simulated->SetAngularDamping(body->angularDrag);
        // The body's fields are the master, so a velocity set by a script since the last step
        // takes effect here. One that is not finite counts as standing still.
        simulated->SetLinearVelocity(ToMetres(body->velocity.IsFinite() ? body->velocity : Vector2()));
        simulated->SetAngularVelocity(body->freezeRotation ? 0 : body->angularVelocity * Math::kDeg2Rad);
    }

    /// Writes only what the step changed, so that a body at rest keeps its pose to the last digit.
    void ReadBack() {
        body->velocity = ToUnits(simulated->GetLinearVelocity());
        body->angularVelocity = simulated->GetAngularVelocity() * Math::kRad2Deg;
        // Only the difference is applied, about the world's z axis, so that a 3D object keeps its
        // tilt out of the plane.
        if (const float turn = simulated->GetAngle() - pose.radians; turn != 0)
            transform->Rotate(Vector3::Forward(), turn * Math::kRad2Deg, Space::World);
        // Compared in metres, by the same conversion that Use applied, so that rounding in the way
        // back to units does not pass for movement. The depth is kept.
        if (simulated->GetPosition() != ToMetres(pose.position))
            transform->SetPosition({ToUnits(simulated->GetPosition()), transform->Position().z});
    }
};

// Undoes the cast in Build. It is called while the world steps, just after Mirror has matched the
// fixtures to the enabled colliders.
Collider& ColliderOf(b2Fixture* fixture) { return *reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

// The 3D simulation is flat as well, so shapes that meet in x and y may still pass in front of
// each other. Depths of 0 to 2 and 2 to 5 overlap; 0 to 2 and 3 to 5 do not.
bool DepthsOverlap(const Collider& a, const Collider& b) {
    const Bounds first = a.WorldBounds(), second = b.WorldBounds();
    return first.Min().z <= second.Max().z && second.Min().z <= first.Max().z;
}

void Tell(Ref<Collider> own, Ref<Collider> other, Vector2 point, Vector2 normal) {
    // The second of a pair is told after scripts have run for the first, and those may have
    // destroyed either collider.
    if (!own || !other) return;
    const Collision collision{other, other->sceneObject, point, normal};
    for (const Ref<SceneObject>& listener : ListenersOf(*own)) {
        if (listener)
            ForEachBehaviour(*listener, true, [&](Behaviour& behaviour) { behaviour.OnCollisionEnter(collision); });
    }
}

/// The simulation of one kind of collider, 2D or 3D.
class Simulation final : private b2ContactListener {
public:
    explicit Simulation(bool is2D) : is2D_(is2D) {
        world_.SetContactListener(this);
        // Box2D skips PreSolve for contacts without an awake moving body. A resting pair would
        // then drop out of `touching_` and be reported as a new collision on waking.
        world_.SetAllowSleeping(false);
    }

    // Copies the scene in, steps, copies the result out and only then calls scripts, so that
    // listeners find all bodies of this simulation already moved.
    void Step(Vector2 gravity) {
        Mirror();
        // PreSolve fills `touching_` during the world's step, so last frame's pairs have to be set
        // aside before it. This also happens when there is nothing to simulate, so old pairs are
        // forgotten.
        std::swap(touching_, touchedBefore_);
        touching_.clear();
        if (proxies_.empty()) return;
        world_.SetGravity(ToMetres(gravity));
        world_.Step(Time::Delta(), kVelocityIterations, kPositionIterations);
        for (auto& [serial, proxy] : proxies_) {
            if (proxy.body) proxy.ReadBack();
        }
        for (const Bump& bump : touching_) {
            // Only pairs that did not touch in the last step are told. IsCurrent is asked anew for
            // each, since an earlier listener may have disabled or destroyed a collider.
            if (std::ranges::count(touchedBefore_, bump.contact, &Bump::contact) > 0 || !bump.contact.IsCurrent())
                continue;
            Tell(bump.contact.first, bump.contact.second, bump.point, -bump.normal);
            Tell(bump.contact.second, bump.contact.first, bump.point, bump.normal);
        }
    }

private:
    struct Bump {
        Contact contact;
        Vector2 point;
        /// From the first collider to the second.
        Vector2 normal;
    };

    void Mirror() {
        for (auto& [serial, proxy] : proxies_) {
            proxy.inUse = false;
            proxy.wanted.clear();
        }
        // Bodies go first, as they decide whether the colliders matter. If none moves, no collider
        // claims its proxy and the world is emptied below.
        if (MirrorBodies()) MirrorColliders();
        std::erase_if(proxies_, [this](const auto& entry) {
            if (!entry.second.inUse) world_.DestroyBody(entry.second.simulated);
            return !entry.second.inUse;
        });
        for (auto& [serial, proxy] : proxies_) {
            // Fixtures must be in place before ApplyBody, which derives the mass from them.
            if (!proxy.IsBuilt()) proxy.Build();
            if (proxy.body) proxy.ApplyBody();
        }
    }

    /// Gives whether any body moves by itself; without one there is nothing to simulate.
    bool MirrorBodies() {
        bool any = false;
        for (Body* body : PhysicsRegistry::Get().bodies) {
            if (body->Is2D() != is2D_) continue;
            // A kinematic body gets no proxy of its own; MirrorColliders enters its colliders as
            // static ones.
            if (body->isKinematic) {
                body->velocity = {};
                body->angularVelocity = 0;
            } else {
                // A body is entered even without colliders, or with collisions turned off, so it
                // still falls.
                any |= Use(body->Serial(), *body->transform, body) != nullptr;
            }
        }
        return any;
    }

    void MirrorColliders() {
        for (Collider* collider : PhysicsRegistry::Get().colliders) {
            if (collider->Is2D() != is2D_ || collider->isTrigger || !TakesPart(*collider)) continue;
            Body* body = collider->AttachedBody().Get();
            // Bodies and colliders share one map, so the serial of a body must never equal that of
            // a collider. All colliders of a moving body end up in that body's proxy.
            Proxy* proxy = body && !body->isKinematic ? Use(body->Serial(), *body->transform, body)
                                                      : Use(collider->Serial(), *collider->transform, nullptr);
            if (proxy) Gather(*collider, *proxy);
        }
    }

    /// The proxy, placed where its object is now; null while that is nowhere.
    Proxy* Use(std::uint64_t serial, Transform& transform, Body* body) {
        const PlanePose pose = PlanePose::Of(transform);
        // The proxy stays unclaimed, so Mirror removes it until the pose is finite again.
        if (!pose.IsFinite()) return nullptr;
        Proxy& proxy = proxies_[serial];
        if (!proxy.simulated) {
            b2BodyDef definition;
            definition.type = body ? b2_dynamicBody : b2_staticBody;
            proxy = {world_.CreateBody(&definition), body, &transform};
        }
        // A moving body is placed once a frame, however many colliders ask for it. A static one is
        // touched only if its pose changed; a new one already lies at the default pose, the
        // origin.
        if (!proxy.inUse && (body || proxy.pose != pose))
            proxy.simulated->SetTransform(ToMetres(pose.position), pose.radians);
        proxy.pose = pose;
        proxy.inUse = true;
        return &proxy;
    }

    void Gather(Collider& collider, Proxy& proxy) {
        pieces_.clear();
        collider.AddPieces(pieces_);
        // Turns world points back into the proxy's frame, so that moving or turning in the plane
        // does not force a rebuild. With the proxy at (100, 0) and turned by 90 degrees, the point
        // (100, 50) has the offset (0, 50) and becomes (50, 0).
        const b2Rot turn(proxy.pose.radians);
        for (Convex& piece : pieces_) {
            for (Vector3& point : std::span(piece.points).first(piece.count)) {
                const Vector2 offset = point.XY() - proxy.pose.position;
                point = Vector2(turn.c * offset.x + turn.s * offset.y, turn.c * offset.y - turn.s * offset.x);
            }
            if (std::ranges::all_of(piece.Points(), &Vector3::IsFinite) && std::isfinite(piece.radius)) {
                proxy.wanted.push_back({&collider, collider.Serial(), piece});
            }
        }
    }

    // Called for touching fixtures, possibly several times a step for one pair of colliders. Box2D
    // enables a contact again on each update, so a refused pair has to be refused each time; it is
    // not recorded either, and so raises no OnCollisionEnter.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        Collider& a = ColliderOf(contact->GetFixtureA());
        Collider& b = ColliderOf(contact->GetFixtureB());
        if (!Physics::LayersMeet(a.sceneObject->layer, b.sceneObject->layer) || (!is2D_ && !DepthsOverlap(a, b))) {
            return contact->SetEnabled(false);
        }
        // Set here rather than on the fixtures, so that changed fields count without a rebuild.
        // Box2D takes the root of the product, 0.4 and 0.9 giving 0.6, hence no negative friction.
        contact->SetFriction(b2MixFriction(Math::Max(a.friction, 0), Math::Max(b.friction, 0)));
        contact->SetRestitution(b2MixRestitution(a.bounciness, b.bounciness));

        const Contact pair(a, b);
        if (std::ranges::count(touching_, pair, &Bump::contact) > 0) return;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const Vector2 normal(manifold.normal.x, manifold.normal.y);
        // Box2D's normal runs from fixture A to B, while the pair is ordered by serial, so it is
        // flipped when A is not the first.
        touching_.push_back({pair, ToUnits(manifold.points[0]), pair.first == &a ? normal : -normal});
    }

    const bool is2D_;
    b2World world_{b2Vec2(0, 0)};
    /// By serial, so that a run replays exactly.
    std::map<std::uint64_t, Proxy> proxies_;
    // Scratch space for Gather, kept to reuse its memory.
    std::vector<Convex> pieces_;
    std::vector<Bump> touching_;
    std::vector<Bump> touchedBefore_;
};

}  // namespace

Vector3 Physics::Gravity() { return gravity3D; }
void Physics::SetGravity(Vector3 gravity) { gravity3D = gravity; }
Vector2 Physics2D::Gravity() { return gravity2D; }
void Physics2D::SetGravity(Vector2 gravity) { gravity2D = gravity; }

void MoveBodies() {
    static Simulation solid(false);
    static Simulation flat(true);
    // Without time passing nothing is mirrored or reported, and the pairs that touched are
    // remembered for the next step.
    if (Time::Delta() <= 0) return;
    // Only the x and y of 3D gravity count, as 3D bodies move in the plane too.
    solid.Step(gravity3D.XY());
    flat.Step(gravity2D);
}

}  // namespace Engine
