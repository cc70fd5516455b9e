#pragma once

// The hub's animated background: stars that spin and pulse, clouds and particles, a unicorn that greets and reacts to
// taps, and letter silhouettes of the current language that travel along paths.

#include <chrono>
#include <memory>
#include <vector>

#include "app/maps/hub/buttons.h"
#include "app/maps/hub/scene_ui_button.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::SelectionScene {

class AdsBannerAspect;

struct BackgroundSettings {
    std::shared_ptr<Material> backGroundMaterial;
    std::shared_ptr<Mesh> left_Background;
    std::shared_ptr<Mesh> right_Background;
    static void Describe(Type<BackgroundSettings>& type);
};

struct ParticlesSettings {
    std::shared_ptr<Mesh> cloudsParticleMesh;
    std::shared_ptr<Mesh> backgroundParticleMesh;
    static void Describe(Type<ParticlesSettings>& type);
};

struct StarSettings {
    std::vector<Ref<SceneObject>> prefabs;
    std::vector<Color> colors;
    int amount = 0;
    std::vector<Vector3> positions;
    float minSize = 1;
    float maxSize = 1;
    float minTimeScale = 1;
    float maxTimeScale = 1;
    float minSpeedRotation = 1;
    float maxSpeedRotation = 1;
    bool rotation = true;
    bool scale = true;
    bool spawnInCloud = true;
    bool spawnBackParticle = true;
    bool spawnBackInstance = true;
    static void Describe(Type<StarSettings>& type);
};

struct SilhouetteSettings {
    Ref<SceneObject> prefabMove;
    int amount = 0;
    std::vector<Vector3> positions;
    float size = 1;
    float minTimeScale = 1;
    float maxTimeScale = 1;
    Color color = Color::White();
    bool scale = true;
    static void Describe(Type<SilhouetteSettings>& type);
};

struct UnicornSettings {
    static void Describe(Type<UnicornSettings>&) {}
};

/// The look of the hub's background and buttons, one asset for each edition of the app.
class BackgroundObjectsSettings final : public SettingsAsset {
public:
    SilhouetteSettings silhouetteSettings;
    StarSettings starSettings;
    BackgroundSettings backgroundSettings;
    ButtonSettings buttonSettings;
    UnicornSettings unicornSettings;
    ParticlesSettings particleSettings;
    static void Describe(Type<BackgroundObjectsSettings>& type);
};

class Unicorn;

/// The background's scene references.
class BackgroundObjectStorage final : public Behaviour {
public:
    Ref<MeshRenderer> BackgroundLeftRenderer;
    Ref<MeshRenderer> BackgroundRightRenderer;
    Ref<SceneObject> CloudsParticleParent;
    std::vector<Ref<ParticleSystemRenderer>> CloudsParticles;
    Ref<ParticleSystemRenderer> BackgroundParticles;
    Ref<class Unicorn> Unicorn;
    static void Describe(Type<BackgroundObjectStorage>& type);
};

/// When the next pulse comes and how large it goes.
struct AnimationScale {
    Vector3 normalScale;
    Vector3 maxScale;
    float maxTimeScale = 0;
    float nowTimeScale = 0;
};

/// The base of the background's objects, stepped by the bootstrap every frame.
class BackgroundObject : public Behaviour {
public:
    Ref<Animator> animator;
    virtual void Execute() {}
    virtual void Spawn() {}
    virtual void Destroy() {}
    void GetAnimator() { animator = GetComponent<Animator>(); }
};

/// A star that spins and pulses, each wait no longer than the one before.
class Star final : public BackgroundObject {
public:
    static constexpr float kPulseShare = 1.4f;
    static constexpr float kPulseSeconds = 0.5f;

    const StarSettings* starSettings = nullptr;
    int id = 0;
    AnimationScale animationScale;

    void Initialize(const StarSettings& settings, int starId);
    void Execute() override;
    void Spawn() override;
};

/// A letter silhouette that rides a path and pulses slowly.
class Silhouette final : public BackgroundObject {
public:
    static constexpr float kPulseShare = 1.4f;
    static constexpr float kPulseSeconds = 5;

    const SilhouetteSettings* settings = nullptr;
    int id = 0;
    AnimationScale animationScale;

    void Initialize(const SilhouetteSettings& silhouetteSettings, int silhouetteId);
    void Execute() override;
    void Spawn() override;
};

/// The unicorn: greets when the idle sequencer asks, and neighs at a tap.
class Unicorn final : public BackgroundObject, public IIdleAnimation {
public:
    static constexpr float kClickPause = 0.8f;

    std::vector<std::shared_ptr<AudioClip>> clipClick;
    std::shared_ptr<AudioClip> clipHello;
    float timeIdleAnimation = 1;
    UnicornSettings unicornSettings;
    /// Game time of the last click sound.
    float dateLastSoundClickUnicorn = 0;

    void Initialize(const UnicornSettings& settings);
    int NumberAudioClipClick() const { return numberAudioClipClick_; }
    void SetNumberAudioClipClick(int value);

    float TimeIdleAnimation() const override { return timeIdleAnimation; }
    Ref<SceneObject> IdleSceneObject() const override { return sceneObject; }
    void PlayAnimation() override;
    void PlayAnimation(float) override { PlayAnimation(); }
    void StopAnimation() {}
    void Press();

    static void Describe(Type<Unicorn>& type);

private:
    void OnPointerUpAsButton() override { Press(); }
    int numberAudioClipClick_ = 0;
};

class ISpawn {
public:
    virtual ~ISpawn() = default;
    virtual void Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
                       std::vector<Ref<BackgroundObject>>& list) = 0;
};

class SpawnStars final : public ISpawn {
public:
    void Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
               std::vector<Ref<BackgroundObject>>& list) override;
};

class SpawnUnicornAndClouds final : public ISpawn {
public:
    void Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
               std::vector<Ref<BackgroundObject>>& list) override;
};

class SpawnerSilhouettes final : public ISpawn {
public:
    void Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
               std::vector<Ref<BackgroundObject>>& list) override;
};

/// Spawns everything once from the settings.
class FactorySpawn final : public Behaviour {
public:
    std::shared_ptr<BackgroundObjectsSettings> settings;
    std::vector<Ref<BackgroundObject>>* listBackGroundObjects = nullptr;
    Ref<BackgroundObjectStorage> backgroundObjectStorage;

    void Initialize(std::shared_ptr<BackgroundObjectsSettings> objectsSettings, Ref<BackgroundObjectStorage> storage,
                    std::vector<Ref<BackgroundObject>>& list, const AdsBannerAspect& adsBannerAspect);
};

/// Owns the spawned objects and steps them every frame.
class BootstrapBackgroundObject final : public Behaviour {
public:
    std::vector<Ref<BackgroundObject>> listBackGroundObjects;

    void Initialize(std::shared_ptr<BackgroundObjectsSettings> settings, Ref<BackgroundObjectStorage> storage,
                    const AdsBannerAspect& adsBannerAspect);
    void Execute();
};

}  // namespace Zelk::Quorvane::Games::SelectionScene
