/*
 * Builds the hub's background once from a settings asset and then steps its objects through one
 * list. The bootstrap owns that list and passes it to a factory component, which dresses the
 * scene's renderers and particles and runs the spawners that append to the list. Stars and
 * silhouettes keep plain pointers into the settings, which the factory's shared pointer keeps
 * alive. Each step advances their pulse timers, while the tween library carries out the scaling
 * and spinning. The unicorn already stands in the scene, so it is initialized rather than created,
 * and it reacts to taps and idle requests instead of steps.
 */
#include "app/maps/hub/background.h"

#include "app/core/app.h"
#include "app/core/assets/asset_request.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/sound/sounds.h"
#include "app/maps/hub/user_interface.h"
#include "app/maps/shared/analytics.h"
#include "engine/animation/controller.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/tween/tweens.h"
#include "toolkit/visual/animators/animate_path.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

constexpr const char* kStarsName = "STARS";
constexpr const char* kSilhouettesName = "Silhouette";
// This clip is only looked up for its length; the greeting itself is started through the trigger
// below.
constexpr const char* kAttentionClip = "UNICORN_ATTENTION";
constexpr const char* kAttentionTrigger = "ATTENTION";
constexpr const char* kTapTrigger = "TAP";
constexpr float kFullTurn = 360;

/// Waits out the pulse timer; true when a pulse is due, and then the timer has restarted.
bool PulseDue(AnimationScale& scale) {
    // Adds one frame's time per call, so it must be called once a frame for each object, or the
    // waits come out too short or too long.
    scale.nowTimeScale += Time::Delta();
    if (scale.nowTimeScale <= scale.maxTimeScale) return false;
    scale.nowTimeScale = 0;
    return true;
}

// Grows the target and, once that time is over, shrinks it back over the same time, so a whole
// pulse lasts twice the given seconds: 1 second for a star, 10 for a silhouette.
void Pulse(const Ref<Transform>& target, const AnimationScale& scale, float seconds) {
    Tweens::Scale(target, scale.maxScale, seconds);
    Tweens::DelayedCall(
        seconds,
        [target, normal = scale.normalScale, seconds] {
            if (target) Tweens::Scale(target, normal, seconds);
        },
        false)
        .SetTarget(target);
}

}  // namespace

void BackgroundSettings::Describe(Type<BackgroundSettings>& type) {
    type.Field("backGroundMaterial", &BackgroundSettings::backGroundMaterial)
        .Field("left_Background", &BackgroundSettings::left_Background)
        .Field("right_Background", &BackgroundSettings::right_Background);
}

void ParticlesSettings::Describe(Type<ParticlesSettings>& type) {
    type.Field("cloudsParticleMesh", &ParticlesSettings::cloudsParticleMesh)
        .Field("backgroundParticleMesh", &ParticlesSettings::backgroundParticleMesh);
}

void StarSettings::Describe(Type<StarSettings>& type) {
    type.Field("prefabs", &StarSettings::prefabs)
        .Field("colors", &StarSettings::colors)
        .Field("amount", &StarSettings::amount)
        .Field("positions", &StarSettings::positions)
        .Field("minSize", &StarSettings::minSize)
        .Field("maxSize", &StarSettings::maxSize)
        .Field("minTimeScale", &StarSettings::minTimeScale)
        .Field("maxTimeScale", &StarSettings::maxTimeScale)
        .Field("minSpeedRotation", &StarSettings::minSpeedRotation)
        .Field("maxSpeedRotation", &StarSettings::maxSpeedRotation)
        .Field("rotation", &StarSettings::rotation)
        .Field("scale", &StarSettings::scale)
        .Field("spawnInCloud", &StarSettings::spawnInCloud)
        .Field("spawnBackParticle", &StarSettings::spawnBackParticle)
        .Field("spawnBackInstance", &StarSettings::spawnBackInstance);
}

void SilhouetteSettings::Describe(Type<SilhouetteSettings>& type) {
    type.Field("prefabMove", &SilhouetteSettings::prefabMove)
        .Field("amount", &SilhouetteSettings::amount)
        .Field("positions", &SilhouetteSettings::positions)
        .Field("size", &SilhouetteSettings::size)
        .Field("minTimeScale", &SilhouetteSettings::minTimeScale)
        .Field("maxTimeScale", &SilhouetteSettings::maxTimeScale)
        .Field("color", &SilhouetteSettings::color)
        .Field("scale", &SilhouetteSettings::scale);
}

void BackgroundObjectsSettings::Describe(Type<BackgroundObjectsSettings>& type) {
    type.Field("silhouetteSettings", &BackgroundObjectsSettings::silhouetteSettings)
        .Field("starSettings", &BackgroundObjectsSettings::starSettings)
        .Field("backgroundSettings", &BackgroundObjectsSettings::backgroundSettings)
        .Field("buttonSettings", &BackgroundObjectsSettings::buttonSettings)
        .Field("unicornSettings", &BackgroundObjectsSettings::unicornSettings)
        .Field("particleSettings", &BackgroundObjectsSettings::particleSettings);
}

void BackgroundObjectStorage::Describe(Type<BackgroundObjectStorage>& type) {
    type.Field("BackgroundLeftRenderer", &BackgroundObjectStorage::BackgroundLeftRenderer)
        .Field("BackgroundRightRenderer", &BackgroundObjectStorage::BackgroundRightRenderer)
        .Field("CloudsParticleParent", &BackgroundObjectStorage::CloudsParticleParent)
        .Field("CloudsParticles", &BackgroundObjectStorage::CloudsParticles)
        .Field("BackgroundParticles", &BackgroundObjectStorage::BackgroundParticles)
        .Field("Unicorn", &BackgroundObjectStorage::Unicorn);
}

// Keeps only a pointer to the settings, so they must outlive the star. The pulse state is reset
// before Spawn, which fills in its two scales.
void Star::Initialize(const StarSettings& settings, int starId) {
    starSettings = &settings;
    id = starId;
    animationScale = {};
    animationScale.maxTimeScale = Random::Range(settings.minTimeScale, settings.maxTimeScale);
    Spawn();
    if (settings.rotation) {
        // The drawn value is the seconds taken by one full turn, so a larger number makes a slower
        // star.
        const float seconds = Random::Range(settings.minSpeedRotation, settings.maxSpeedRotation);
        // Each endless loop adds another turn to where the last one ended, and the linear ease
        // keeps the speed even, so no jump or pause shows between turns.
        Tweens::LocalRotate(transform, {0, 0, kFullTurn}, seconds, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(kEndless, LoopType::Incremental);
    }
}

void Star::Spawn() {
    const StarSettings& settings = *starSettings;
    const Ref<MeshRenderer> renderer = GetComponentInChildren<MeshRenderer>(true);
    if (renderer) {
        // Each star gets a material of its own, so the colour picked for it does not tint the
        // others. With no colours listed, the material keeps its default.
        const std::shared_ptr<Material> material = Material::Create("SVG/Color");
        if (!settings.colors.empty()) material->SetColor("_Color", Random::Shared().Pick(settings.colors));
        renderer->SetMaterial(material);
    }
    // The id picks the place, so stars beyond the end of the position list all land at x = 0, y =
    // 0 and the parent's depth.
    const Vector3 at = id < static_cast<int>(settings.positions.size()) ? settings.positions[id] : Vector3{};
    const float parentZ = transform->Parent() ? transform->Parent()->Position().z : 0.f;
    // The x and y are world coordinates, while z counts from the parent: a parent at depth 5 and a
    // listed z of 2 give 7.
    transform->SetPosition({at.x, at.y, parentZ + at.z});
    const float r = Random::Range(settings.minSize, settings.maxSize);
    // Both pulse scales come from the same drawn size, so large and small stars swell by the same
    // share: a size of 0.5 peaks at 0.7.
    animationScale.normalScale = {r, r, 1};
    animationScale.maxScale = {kPulseShare * r, kPulseShare * r, 1};
    transform->SetLocalScale(animationScale.normalScale);
}

void Star::Execute() {
    // The timer check stands last because it advances the timer; with pulsing switched off, no
    // time is counted.
    if (!starSettings || !starSettings->scale || !PulseDue(animationScale)) return;
    // Each wait is no longer than the one before, down to the shortest.
    animationScale.maxTimeScale = Random::Range(starSettings->minTimeScale, animationScale.maxTimeScale);
    Pulse(transform, animationScale, kPulseSeconds);
}

// The settings are kept by pointer and must outlive the silhouette. They have to be set before
// Spawn, which reads the colour, size and waits through that pointer.
void Silhouette::Initialize(const SilhouetteSettings& silhouetteSettings, int silhouetteId) {
    settings = &silhouetteSettings;
    id = silhouetteId;
    animationScale = {};
    Spawn();
}

void Silhouette::Spawn() {
    // Zero in local space puts the silhouette right on its parent, so it goes wherever the path
    // carries that parent.
    transform->SetLocalPosition({});
    if (const Ref<MeshRenderer> renderer = GetComponentInChildren<MeshRenderer>(true)) {
        const std::shared_ptr<Material> material = Material::Create("SVG/Color");
        material->SetColor("_Color", settings->color);
        renderer->SetMaterial(material);
    }
    const float size = settings->size;
    transform->SetLocalScale({size, size, 1});
    animationScale.maxTimeScale = Random::Range(settings->minTimeScale, settings->maxTimeScale);
    animationScale.normalScale = {size, size, 1};
    animationScale.maxScale = {kPulseShare * size, kPulseShare * size, 1};
}

void Silhouette::Execute() {
    if (!settings || !settings->scale || !PulseDue(animationScale)) return;
    // Unlike a star's, each wait is drawn afresh from the full range, so the pulses do not grow
    // more frequent with time.
    animationScale.maxTimeScale = Random::Range(settings->minTimeScale, settings->maxTimeScale);
    Pulse(transform, animationScale, kPulseSeconds);
}

void Unicorn::Describe(Type<Unicorn>& type) {
    type.Field("clipClick", &Unicorn::clipClick).Field("clipHello", &Unicorn::clipHello);
}

void Unicorn::Initialize(const UnicornSettings& settings) {
    sceneObject->SetActive(true);
    unicornSettings = settings;
    // Starts the pause between taps from now, so a tap within the first 0.8 seconds plays neither
    // animation nor sound.
    dateLastSoundClickUnicorn = Time::Now();
    GetAnimator();
    // Without an animator, a controller or the named clip, the idle time keeps the value it had, 1
    // second by default.
    if (!animator || !animator->Controller()) return;
    if (const auto clip = animator->Controller()->FindClip(kAttentionClip)) timeIdleAnimation = clip->Length();
}

// An index past the last clip wraps to the first: with three clips, 3 becomes 0. With no clips the
// result is 0 too, so callers must check the list before indexing.
void Unicorn::SetNumberAudioClipClick(int value) {
    numberAudioClipClick_ = value >= static_cast<int>(clipClick.size()) ? 0 : value;
}

void Unicorn::PlayAnimation() {
    if (animator) animator->SetTrigger(kAttentionTrigger);
    if (clipHello) Sounds::PlaySound(clipHello);
}

void Unicorn::Press() {
    if (Time::Now() - dateLastSoundClickUnicorn > kClickPause) {
        if (animator) animator->SetTrigger(kTapTrigger);
        dateLastSoundClickUnicorn = Time::Now();
        if (!clipClick.empty()) {
            // Puts the stored index through the range check again before it is used, in case the
            // list of clips has become shorter since the last tap.
            SetNumberAudioClipClick(numberAudioClipClick_);
            if (clipClick[numberAudioClipClick_]) Sounds::PlaySound(clipClick[numberAudioClipClick_]);
            // Moves on even when the clip just chosen was null, so an empty slot costs one silent
            // tap and does not block the rotation.
            SetNumberAudioClipClick(numberAudioClipClick_ + 1);
        }
    }
    // Stands outside the pause check, so each tap is reported, even one too soon to play anything.
    MapMain::SelectionSceneClickAnalitics::ClickUnicorn();
}

void SpawnStars::Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
                       std::vector<Ref<BackgroundObject>>& list) {
    const StarSettings& stars = settings.starSettings;
    if (!stars.spawnBackInstance || stars.prefabs.empty()) return;
    const Ref<SceneObject> parent = SceneObject::Create(kStarsName, storage.transform);
    for (int id = 0; id < stars.amount; ++id) {
        // Prefabs are drawn independently, so one may appear several times; the id, not the
        // prefab, decides the star's place.
        const Ref<SceneObject> star = Instantiate(Random::Shared().Pick(stars.prefabs), parent->transform);
        const Ref<Star> behaviour = star->AddComponent<Star>();
        behaviour->Initialize(stars, id);
        list.push_back(behaviour);
    }
}

void SpawnUnicornAndClouds::Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
                                  std::vector<Ref<BackgroundObject>>& list) {
    // The unicorn is a scene reference, so nothing is instantiated. Initialize also activates its
    // object, which means that when this spawner is skipped, the unicorn stays as the scene has
    // it.
    if (!storage.Unicorn) return;
    storage.Unicorn->Initialize(settings.unicornSettings);
    list.push_back(storage.Unicorn);
}

void SpawnerSilhouettes::Spawn(const BackgroundObjectsSettings& settings, BackgroundObjectStorage& storage,
                               std::vector<Ref<BackgroundObject>>& list) {
    const SilhouetteSettings& silhouettes = settings.silhouetteSettings;
    // The parent is created even when no silhouette follows, for example when no assets are
    // available and the list of templates stays empty.
    const Ref<SceneObject> parent = SceneObject::Create(kSilhouettesName, storage.transform);
    std::vector<Ref<SceneObject>> templates;
    if (App::HasAssets()) {
        // Those that the hub's request cached, in the order of caching.
        for (const Ref<SceneObject>& silhouette :
             App::Assets().Get<SceneObject>(AssetRequest(BundleName::PrefabLetterSilhouettes))) {
            // Dropping null entries keeps the list dense, so each index below the count has a
            // usable template.
            if (silhouette) templates.push_back(silhouette);
        }
    }
    // Fewer cached silhouettes, or fewer places, than asked for: show as many as there are.
    const int count = std::min(
        {silhouettes.amount, static_cast<int>(templates.size()), static_cast<int>(silhouettes.positions.size())});
    for (int id = 0; id < count; ++id) {
        // Without a path prefab the silhouettes hang directly on the common parent; their listed
        // positions are then not applied, though the number of positions still limits the count.
        Ref<Transform> rider = parent->transform;
        if (silhouettes.prefabMove) {
            const Ref<SceneObject> path = Instantiate(silhouettes.prefabMove, parent->transform);
            const Vector3 at = silhouettes.positions[id];
            path->transform->SetPosition({at.x, at.y, parent->transform->Position().z + at.z});
            rider = path->transform;
            // Each path animation of the template is a way to ride; one is taken at random.
            const auto ways = path->GetComponentsInChildren<ToolKit::AnimatePath::AnimatePath>(true);
            // If the path holds no path animation, the silhouette rides on the root of the path
            // instead.
            if (!ways.empty()) rider = Random::Shared().Pick(ways)->transform;
        }
        const Ref<SceneObject> silhouette = Instantiate(templates[id], rider);
        // Switches the copy on explicitly, so it shows even if its template was cached inactive.
        silhouette->SetActive(true);
        const Ref<Silhouette> behaviour = silhouette->AddComponent<Silhouette>();
        behaviour->Initialize(silhouettes, id);
        list.push_back(behaviour);
    }
}

// Stores its inputs before anything is spawned, because the stars and silhouettes point into the
// settings that this component keeps alive. The list is borrowed by address and must outlive the
// factory's use of it. With no settings or no storage, nothing is spawned or changed.
void FactorySpawn::Initialize(std::shared_ptr<BackgroundObjectsSettings> objectsSettings,
                              Ref<BackgroundObjectStorage> storage, std::vector<Ref<BackgroundObject>>& list,
                              const AdsBannerAspect& adsBannerAspect) {
    settings = std::move(objectsSettings);
    backgroundObjectStorage = std::move(storage);
    listBackGroundObjects = &list;
    if (!settings || !backgroundObjectStorage) return;
    BackgroundObjectStorage& store = *backgroundObjectStorage;
    const BackgroundSettings& background = settings->backgroundSettings;
    for (const auto& [renderer, mesh] : {std::pair{store.BackgroundLeftRenderer, background.left_Background},
                                         std::pair{store.BackgroundRightRenderer, background.right_Background}}) {
        if (!renderer) continue;
        // A mesh or material missing from the settings leaves the one set in the scene, so an
        // edition may replace just one of them.
        if (mesh) renderer->mesh = mesh;
        if (background.backGroundMaterial) renderer->SetMaterial(background.backGroundMaterial);
    }
    SpawnStars().Spawn(*settings, store, list);
    const StarSettings& stars = settings->starSettings;
    // Particles are switched on or off whether or not a replacement mesh exists; the mesh is
    // exchanged only when they are shown and the settings supply one.
    if (store.CloudsParticleParent) store.CloudsParticleParent->SetActive(stars.spawnInCloud);
    if (stars.spawnInCloud && settings->particleSettings.cloudsParticleMesh) {
        for (const Ref<ParticleSystemRenderer>& clouds : store.CloudsParticles) {
            if (clouds) clouds->meshes = {settings->particleSettings.cloudsParticleMesh};
        }
    }
    if (store.BackgroundParticles) {
        store.BackgroundParticles->sceneObject->SetActive(stars.spawnBackParticle);
        if (stars.spawnBackParticle && settings->particleSettings.backgroundParticleMesh) {
            store.BackgroundParticles->meshes = {settings->particleSettings.backgroundParticleMesh};
        }
    }
    // The ad banner's layout decides whether the unicorn takes part. When it does, it enters the
    // list after the stars and before the silhouettes.
    if (adsBannerAspect.NeedSpawnUnicornWithADS()) SpawnUnicornAndClouds().Spawn(*settings, store, list);
    SpawnerSilhouettes().Spawn(*settings, store, list);
}

// Meant to run once: a second call would add another factory and append a second set of objects to
// the same list.
void BootstrapBackgroundObject::Initialize(std::shared_ptr<BackgroundObjectsSettings> settings,
                                           Ref<BackgroundObjectStorage> storage,
                                           const AdsBannerAspect& adsBannerAspect) {
    sceneObject->AddComponent<FactorySpawn>()->Initialize(std::move(settings), std::move(storage),
                                                          listBackGroundObjects, adsBannerAspect);
}

// Needs one call per frame, as the pulse timers add one frame's time at each step. Empty
// references are passed over, so an object that is gone does not stop the rest; the unicorn
// inherits an empty step.
void BootstrapBackgroundObject::Execute() {
    for (const Ref<BackgroundObject>& object : listBackGroundObjects) {
        if (object) object->Execute();
    }
}

}  // namespace Zelk::Quorvane::Games::SelectionScene
