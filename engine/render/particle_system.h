#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/math/random.h"
#include "engine/render/particles/modules.h"
#include "engine/render/renderer.h"

namespace Engine {

/// Emits and moves particles, in game time. A `ParticleSystemRenderer` on the same object draws them. Sizes, speeds
/// and the shape follow the object's scale.
class ParticleSystem final : public Component {
public:
    struct Particle {
        /// In the simulation space.
        Vector3 position;
        Vector3 velocity;
        /// The whole velocity of the last step, that over lifetime included.
        Vector3 motion;
        Color color;
        float size = 1;
        float rotation = 0;
        float age = 0;
        float lifetime = 1;
        /// Its own picks from ranges, in 0..1.
        Vector4 chance;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VectorOverLifetimeModule velocityOverLifetime;
    VectorOverLifetimeModule forceOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    /// Multiplies the start colour.
    Gradient colorOverLifetime;
    /// Degrees a second.
    MinMaxCurve angularVelocity;

    static void Describe(Type<ParticleSystem>& type);

    /// Begins to emit, from the start; one that is still emitting just goes on. On an inactive object it does nothing.
    void Play(bool withChildren = true);
    /// Ends the emission. The particles live on unless they are cleared.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// So many now, whatever the emission's settings.
    void Emit(int count);

    bool IsEmitting() const { return emitting_; }
    /// While it emits, and after its duration while particles are left. False at once after `Stop`.
    bool IsPlaying() const { return emitting_ || (!stopped_ && !particles_.empty()); }
    /// Whether it emits or has particles.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// The oldest first.
    std::span<const Particle> Particles() const { return particles_; }

    /// For the frame: moves every enabled system on by one step.
    static void AdvanceAll();

private:
    void OnEnabled() override;
    void OnDisabled() override;

    void Begin();
    void Advance(float seconds);
    void MoveParticles(float seconds);
    void RunEmission(float seconds);
    /// `origin` is where the object is in the world at that moment.
    void Spawn(Vector3 origin);

    std::vector<Particle> particles_;
    RandomGenerator random_{0};
    Vector3 lastOrigin_;
    float time_ = 0;
    float owed_ = 0;
    bool emitting_ = false;
    bool stopped_ = true;
    bool justBegun_ = false;
};

/// Draws the particles of the system on its object: each as one of the meshes, or as a square of side 1, times its
/// size. A square without a texture is drawn as a disc.
class ParticleSystemRenderer final : public Renderer {
public:
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// With a material and a length, each particle draws a tapering tail over the way of so many seconds.
    std::shared_ptr<Material> trailMaterial;
    float trailSeconds = 0;

    ParticleSystemRenderer() { materials = {Material::DefaultForSprites()}; }
    static void Describe(Type<ParticleSystemRenderer>& type);

    /// The first mesh; setting it makes it the only one.
    std::shared_ptr<Mesh> GetMesh() const { return meshes.empty() ? nullptr : meshes.front(); }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    Bounds WorldBounds() const override;

private:
    void Submit() override;
    void ReleaseAssets() override;
    const ParticleSystem* System() const;

    mutable Ref<ParticleSystem> system_;
};

}  // namespace Engine
