/*
 * Draws the particles of a system and works out the bounds that hold them. Both `WorldBounds` and
 * `Submit` go through a `Placement`, which applies the object's matrix and the settings over
 * lifetime, so the two agree on where a particle is and how large. Nothing is stored back into the
 * particles: size and tint are worked out anew from age for each draw. `Submit` goes through the
 * particles twice, first for the tails and then for the bodies.
 */
#include <algorithm>
#include <array>

#include "engine/base/immortal.h"
#include "engine/render/particle_system.h"

namespace Engine {
namespace {

using Particle = ParticleSystem::Particle;

// A fan around corner 0: 14 corners give 12 triangles, from (0, 1, 2) to (0, 12, 13). The radius
// of 0.5 makes the disc as wide as the square of side 1.
std::shared_ptr<Mesh> MakeDisc() {
    constexpr int kCorners = 14;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int i = 0; i < kCorners; ++i) {
        vertices.emplace_back(Vector2(0.5f, 0).Rotated(360.f * static_cast<float>(i) / kCorners));
        if (i >= 2) indices.insert(indices.end(), {0, i - 1, i});
    }
    auto disc = std::make_shared<Mesh>();
    disc->SetVertices(std::move(vertices));
    disc->SetTriangles(std::move(indices));
    return disc;
}

// The flag is the index: false picks the disc, true the square. Both are made at the first call
// and shared by all renderers.
const Mesh& PlainShape(bool textured) {
    static Immortal<std::array<std::shared_ptr<Mesh>, 2>> shapes(std::array{MakeDisc(), Mesh::Quad()});
    return *(*shapes)[textured];
}

/// How the particles of a system get into the world.
class Placement {
public:
    // The length of the matrix's first column, the object's scale along its x axis, scales a
    // particle in both directions. It applies in either simulation space, because `Spawn` stores
    // sizes unscaled.
    explicit Placement(const ParticleSystem& system)
        : system_(system), scale_(system.transform->LocalToWorld().GetColumn(0).XYZ().Magnitude()) {
        // Particles simulated in the world are there already, so for them the matrix keeps its
        // default.
        if (system.main.simulationSpace == SimulationSpace::Local) toWorld_ = system.transform->LocalToWorld();
    }

    Vector3 Position(const Particle& particle) const { return toWorld_.MultiplyPoint(particle.position); }
    Vector3 Motion(const Particle& particle) const { return toWorld_.MultiplyVector(particle.motion); }
    float Size(const Particle& particle) const {
        return scale_ * particle.size * system_.sizeOverLifetime.size.Evaluate(Life(particle), particle.chance.w);
    }
    Color Tint(const Particle& particle) const {
        return particle.color * system_.colorOverLifetime.Evaluate(Life(particle));
    }

private:
    // Stays below 1 and never divides by zero: `Spawn` keeps only lifetimes above 0, and
    // `MoveParticles` removes a particle once its age reaches its lifetime.
    static float Life(const Particle& particle) { return particle.age / particle.lifetime; }

    const ParticleSystem& system_;
    float scale_;
    Matrix4x4 toWorld_;
};

/// A triangle from the particle's sides to where it was a moment ago, fading on the way.
void DrawTrail(Vector3 head, Vector3 way, float width, const Material& material, Color tint) {
    constexpr std::array kIndices{0, 1, 2};
    constexpr std::array kColors{Color32(255, 255, 255), Color32(255, 255, 255), Color32(255, 255, 255, 0)};
    constexpr std::array kUvs{Vector2(0, 0), Vector2(0, 1), Vector2(1, 0.5f)};
    // For a way of (2, 0) and a width of 1, the wide end has its corners 0.5 above and below the
    // head, and the tip lies 2 to the left.
    const Vector3 side = Vector2::Perpendicular(way.XY().Normalized()) * width / 2;
    const std::array positions{head - side, head + side, head - way};
    Draw::Triangles({positions, kIndices, kColors, kUvs}, {}, material, {.tint = tint});
}

}  // namespace

void ParticleSystemRenderer::Describe(Type<ParticleSystemRenderer>& type) {
    type.Base<Renderer>()
        .Property("mesh", &ParticleSystemRenderer::GetMesh, &ParticleSystemRenderer::SetMesh)
        .Field("meshes", &ParticleSystemRenderer::meshes)  // after "mesh", so that a copy gets them all
        .Field("trailMaterial", &ParticleSystemRenderer::trailMaterial)
        .Field("trailSeconds", &ParticleSystemRenderer::trailSeconds);
}

// None leaves the list empty, and the particles are then drawn as the plain shape.
void ParticleSystemRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    meshes.clear();
    if (mesh) meshes.push_back(std::move(mesh));
}

// The system is looked up again for as long as none is found, so one that is added after the
// renderer is still picked up.
const ParticleSystem* ParticleSystemRenderer::System() const {
    if (!system_ && !IsDestroyed()) system_ = GetComponent<ParticleSystem>();
    return system_.Get();
}

Bounds ParticleSystemRenderer::WorldBounds() const {
    const ParticleSystem* system = System();
    // Without particles the loop below would leave the infinite start values, so the bounds shrink
    // to the object's position.
    if (!system || system->ParticleCount() == 0) return {transform->Position(), {}};

    // Half the square's diagonal, about 0.71, since a turned particle can point a corner in any
    // direction.
    float shapeReach = meshes.empty() ? Vector2(0.5f, 0.5f).Magnitude() : 0;
    for (const std::shared_ptr<Mesh>& mesh : meshes) {
        if (!mesh) continue;
        shapeReach =
            Math::Max(shapeReach, (Vector3::Abs(mesh->GetBounds().center) + mesh->GetBounds().extents).Magnitude());
    }
    const Placement placement(*system);
    Vector3 low = Vector3::PositiveInfinity();
    Vector3 high = Vector3::NegativeInfinity();
    for (const Particle& particle : system->Particles()) {
        const float trail = trailSeconds > 0 ? placement.Motion(particle).Magnitude() * trailSeconds : 0;
        // The larger of the two is enough, as body and tail are both measured from the particle's
        // position. The tail is taken at full length, though `Submit` may draw it shorter.
        const Vector3 reach = Vector3(1, 1) * Math::Max(Math::Abs(placement.Size(particle)) * shapeReach, trail);
        const Vector3 position = placement.Position(particle);
        low = Vector3::Min(low, position - reach);
        high = Vector3::Max(high, position + reach);
    }
    return Bounds::MinMax(low, high);
}

void ParticleSystemRenderer::Submit() {
    const ParticleSystem* system = System();
    if (!system) return;
    const Material& material = MaterialAt(0);
    const Mesh& plain = PlainShape(material.MainTexture() != nullptr);
    const auto shapeOf = [&](const Particle& particle) -> const Mesh& {
        if (meshes.empty()) return plain;
        // The low digits, so that the choice does not go with the size.
        constexpr float kDigits = 65536;
        // A `chance.w` of 0.5 with three meshes gives 32768 % 3 = 2. The pick is fixed at birth,
        // so a particle keeps its mesh while the list keeps its length.
        const auto& mesh = meshes[static_cast<std::size_t>(particle.chance.w * kDigits) % meshes.size()];
        return mesh ? *mesh : plain;
    };

    const Placement placement(*system);
    if (trailMaterial && trailSeconds > 0) {
        for (const Particle& particle : system->Particles()) {
            // The age limits the tail so that it does not reach back past the birth: at an age of
            // 0.1, a motion of 3 gives 0.3, whatever longer `trailSeconds` is set.
            DrawTrail(placement.Position(particle), placement.Motion(particle) * Math::Min(trailSeconds, particle.age),
                      placement.Size(particle) * shapeOf(particle).GetBounds().Size().x, *trailMaterial,
                      placement.Tint(particle));
        }
    }
    DrawOptions options = Options();
    for (const Particle& particle : system->Particles()) {
        // The second column is this one turned by a quarter: size 2 at 90 degrees gives (0, 2) and
        // (-2, 0).
        const Vector2 right = Vector2(placement.Size(particle), 0).Rotated(particle.rotation);
        const Matrix4x4 matrix({right.x, right.y, 0, 0}, {-right.y, right.x, 0, 0}, {},
                               Vector4(placement.Position(particle), 1));
        const Mesh& shape = shapeOf(particle);
        // One out of view would be placed and set up by the renderer, only to be clipped away whole.
        if (!Draw::MayReach(shape.GetBounds(), matrix)) continue;
        options.tint = placement.Tint(particle);
        Draw::SubMesh(shape, -1, matrix, material, options);
    }
}

void ParticleSystemRenderer::ReleaseAssets() {
    Renderer::ReleaseAssets();
    meshes.clear();
    trailMaterial = nullptr;
}

}  // namespace Engine
