/*
 * Makes the dirt patches on the letters and reuses their scene objects. SpawnDirtyPartFor is the
 * way in: it picks a colour, has the factory build a patch from a pooled object and an entity, and
 * then updates the letter's counters. Patches are stacked by depth, each new one in front of the
 * others, and that same order later tells which patch is the oldest. When a letter has used up its
 * spawns and does not need cleaning, its oldest patch goes back to the pool, so the number of
 * patches holds steady.
 */
#include "games/splash/dirty_parts.h"

#include <algorithm>
#include <functional>

#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "games/splash/extensions.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

constexpr float kContainerDepth = -1;
constexpr float kInFront = 0.00015f;
constexpr float kGrowthRate = 4;  // scale units a second
constexpr int kDegrees = 360;

// Gathers the local z of the given transform and of everything active below it. An inactive object
// is left out with its whole subtree, so patches waiting in the pool do not count.
void CollectDepths(const Ref<Transform>& transform, std::vector<float>& depths) {
    if (!transform->sceneObject->ActiveInHierarchy()) return;
    depths.push_back(transform->LocalPosition().z);
    for (int i = 0; i < transform->ChildCount(); ++i) CollectDepths(transform->GetChild(i), depths);
}

}  // namespace

void ObjectPool::Init(const std::string& name, int limit) {
    poolSceneObject = SceneObject::Create(name);
    // A negative limit would turn into a huge size in the cast, so it is raised to 0; the loop in
    // InitPool then makes nothing.
    availableObjects.reserve(static_cast<std::size_t>(std::max(limit, 0)));
    InitPool(limit);
}

void ObjectPool::InitPool(int capacity) {
    for (int i = 0; i < capacity; ++i) {
        const Ref<SceneObject> made = Clone();
        made->SetActive(false);
        availableObjects.push_back(made);
    }
}

Ref<SceneObject> ObjectPool::Clone() { return Instantiate(GetTemplateObject(), poolSceneObject->transform); }

// Takes the object returned last. When none is left it clones a new one, so a caller gets an
// object even from an empty pool.
Ref<SceneObject> ObjectPool::GetSceneObject() {
    while (!availableObjects.empty()) {
        const Ref<SceneObject> object = availableObjects.back();
        availableObjects.pop_back();
        // A patch of a letter destroyed with it is gone.
        if (!object) continue;
        object->SetActive(true);
        return object;
    }
    return Clone();
}

void ObjectPool::AddSceneObject(const Ref<SceneObject>& object) {
    if (!object) return;
    // The object is hidden but not moved: it stays under the letter's container while it waits,
    // and goes with the letter if that is destroyed.
    object->SetActive(false);
    availableObjects.push_back(object);
}

DirtyPartsPool::DirtyPartsPool(Ref<SceneObject> dirtyPart, int size)
    : DirtyPartsPool(std::vector<Ref<SceneObject>>{std::move(dirtyPart)}, size) {}

DirtyPartsPool::DirtyPartsPool(std::vector<Ref<SceneObject>> templates, int size) : templates(std::move(templates)) {
    // The plain name means the constructor's parameter, which has already been moved from, so the
    // member is reached through this. The check comes before Init, which starts cloning at once.
    if (this->templates.empty()) throw ArgumentError("A pool of dirty parts needs at least one template");
    Init("DirtyPartsPool", size);
}

Ref<SceneObject> DirtyPartsPool::GetRandomDirtyPart() const {
    return templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))];
}

const PropertyId& DirtyPartsFactory::maskTex() {
    static const PropertyId id("_MaskTex");
    return id;
}

// The settings entity must already exist and hold the level settings; neither is checked here.
DirtyPartsFactory::DirtyPartsFactory(ObjectPool& pool, SplashGameContext& game)
    : pool_(pool), game_(game), settings_(game.settingsEntity()->splashLevelSettings()) {}

SplashGameEntity* DirtyPartsFactory::Create(SplashGameEntity& letter, int groupId, float rotation, Color colour) {
    const Ref<SceneObject> patch = CreateDirtyPartSceneObject(letter, rotation, colour);
    // The patch comes first because the entity takes its transform and material from it.
    return CreateDirtyPartEntity(letter.transform().value->sceneObject, patch, groupId);
}

Ref<SceneObject> DirtyPartsFactory::CreateDirtyPartSceneObject(SplashGameEntity& letter, float rotation, Color colour) {
    const Ref<SceneObject> patch = pool_.GetSceneObject();
    if (const Ref<MeshRenderer> renderer = patch->GetComponentInChildren<MeshRenderer>(true)) {
        const std::shared_ptr<Material> material = renderer->OwnMaterial();
        material->SetColor(color, colour);
        if (letter.hasRenderTexture()) material->SetTexture(maskTex(), letter.renderTexture().value);
    }
    patch->transform->SetLocalScale(settings_.dirtyPartInitialScale);
    // An object freshly cloned by an empty pool has not been activated there, unlike a reused one,
    // so it is done here for both.
    patch->SetActive(true);
    const Ref<Transform> container = letter.dirtyPartsContainer().value;
    std::vector<float> depths;
    // The depths are read before the patch joins the container, so its own depth from an earlier
    // use cannot count.
    CollectDepths(container, depths);
    // The walk starts at the container itself, whose own depth is no patch depth. It is removed by
    // exact comparison, so it must stand at exactly this value to be dropped.
    std::erase(depths, kContainerDepth);
    std::ranges::sort(depths);
    patch->transform->SetParent(container, true);
    patch->name = "DIRTY_PART_" + std::to_string(container->ChildCount());
    patch->transform->SetLocalRotation(patch->transform->LocalRotation() * Quaternion::Euler(0, 0, rotation));
    // The smallest depth is the front one, and the new patch goes a step before it: with patches
    // at -0.0003 and -0.00015 it lands at -0.00045. The first patch takes the depth from the
    // settings.
    const float z = depths.empty() ? settings_.dirtyPartInitialPosition.z : depths.front() - kInFront;
    patch->transform->SetLocalPosition({settings_.dirtyPartInitialPosition.x, settings_.dirtyPartInitialPosition.y, z});
    return patch;
}

SplashGameEntity* DirtyPartsFactory::CreateDirtyPartEntity(const Ref<SceneObject>& letter,
                                                           const Ref<SceneObject>& patch, int groupId) {
    SplashGameEntity* entity = game_.CreateEntity();
    entity->AddDirtyPart(groupId);
    entity->AddTransform(patch->transform);
    const Ref<MeshRenderer> renderer = patch->GetComponentInChildren<MeshRenderer>(true);
    entity->AddMaterial(renderer ? renderer->OwnMaterial() : nullptr);
    // OldestDirtyPart finds a letter's patches through this link to the letter's scene object.
    entity->AddDirtyPartTarget(letter);
    entity->AddNeedScaling(settings_.vectorOne);
    // Despite its name the component is given a speed: at 4 scale units a second, growing from 0.2
    // to 1 takes 0.2 seconds.
    entity->AddScalingDuration(kGrowthRate);
    return entity;
}

Color DirtColor(SplashGameEntity& letter, SplashGameContext& game) {
    // The puddle the letter stepped into decides the colour. If it is gone, or has no renderer or
    // material, the choice falls to the puddles in the game.
    if (letter.isTriggered() && letter.hasTriggeredBy() && letter.triggeredBy().value) {
        if (const Ref<Renderer> renderer =
                letter.triggeredBy().value->sceneObject->GetComponentInChildren<Renderer>()) {
            if (const std::shared_ptr<Material> material = renderer->SharedMaterial()) return material->GetColor();
        }
    }
    std::vector<Color> colours;
    for (const SplashGameEntity* puddle : game.GetGroup(AllOf(M::Puddle, M::Material)).GetEntities()) {
        if (!puddle->material().value) continue;
        const Color colour = puddle->material().value->GetColor();
        // Each colour is listed once, so the number of puddles does not weigh: three brown ones
        // and a green one still give two entries to choose from. Without any puddle colour the
        // dirt is white.
        if (std::ranges::find(colours, colour) == colours.end()) colours.push_back(colour);
    }
    return colours.empty() ? Color::White() : colours[Random::Range(0, static_cast<int>(colours.size()))];
}

SplashGameEntity* OldestDirtyPart(SplashGameEntity& letter, SplashGameContext& game) {
    SplashGameEntity* oldest = nullptr;
    for (SplashGameEntity* patch :
         game.GetEntitiesWithDirtyPartTarget(letter.transform().value->sceneObject).GetEntities()) {
        if (!patch->hasTransform() || !patch->transform().value) continue;
        // New patches are placed at ever smaller depths, so the one with the largest z has been
        // there longest. A letter without patches gives null.
        if (!oldest || patch->transform().value->Position().z > oldest->transform().value->Position().z) oldest = patch;
    }
    return oldest;
}

void SpawnDirtyPartFor(SplashGameEntity& letter, DirtyPartsFactory& factory,
                       const Vantorin::Components::SplashLevelSettings& settings, SplashGameContext& game,
                       ObjectPool& pool) {
    // The id is worked out over the patches of the whole game, not just those of this letter.
    const int groupId = SplashGameExtensions::Next(
        game, M::DirtyPart, [](SplashGameEntity*) { return true; },
        [](SplashGameEntity* patch) { return patch->dirtyPart().groupId; });
    const float rotation = static_cast<float>(Random::Range(0, kDegrees));
    factory.Create(letter, groupId, rotation, DirtColor(letter, game));
    letter.ReplaceDirtyPartsCount(letter.dirtyPartsCount().value + 1);
    int left = letter.dirtyPartsSpawnCount().value - 1;
    letter.RemoveDirtyPartsSpawnCount();
    // With 4 patches and 1 spawn left, the new patch makes 5 and brings the spawns to 0. The
    // oldest is then taken away, the count returns to 4 and one spawn is granted again, so the
    // next call swaps a patch too. A letter that needs cleaning keeps its 0 and loses nothing.
    if (left == 0 && !letter.isNeedCleaning()) {
        if (SplashGameEntity* oldest = OldestDirtyPart(letter, game)) {
            // The scene object is handed back before the entity is destroyed, since it is reached
            // through the entity's transform.
            pool.AddSceneObject(oldest->transform().value->sceneObject);
            oldest->Destroy();
            letter.ReplaceDirtyPartsCount(letter.dirtyPartsCount().value - 1);
        }
        left = 1;
    }
    letter.AddDirtyPartsSpawnCount(left);
    // The wait until the next patch is drawn between the minimum and twice that: a minimum of 0.5
    // gives 0.5 to 1.
    letter.ReplaceDirtyPartsDelay(Random::Range(settings.minDirtyPartsDelay, 2 * settings.minDirtyPartsDelay));
}

}  // namespace Zelk::Quorvane::Games::Splash
