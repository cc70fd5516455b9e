/*
 * Fills the sky when the behaviour starts. For each kind it builds a grid of shaken points, copies
 * the templates up to about the wanted amount, and gives the copies their component, kind, points,
 * size and speed. The copies of a kind share one point list, which they go back to when they
 * respawn.
 */
#include "games/space/environment/spawn_environment.h"

#include "engine/base/math/random.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

constexpr float kShake = 100;         // units a grid point may move either way
constexpr float kSpeedPerScale = 50;  // units a second of an item of scale 1 and speed factor 1

}  // namespace

void SpawnEnvironment::Start() {
    SpawnStars();
    FogSpawn();
    PlanetSpawn();
    MeteorSpawn();
}

void SpawnEnvironment::SpawnStars() { Spawn<Star>(environmentObjects->stars, 150, TypeSpaceItem::Star, 450, 0.9f); }

void SpawnEnvironment::FogSpawn() { Spawn<Fog>(environmentObjects->fogs, 700, TypeSpaceItem::Fog, 30, 0.5f); }

void SpawnEnvironment::PlanetSpawn() {
    Spawn<Planet>(environmentObjects->planets, 800, TypeSpaceItem::Planet, 20, 1.3f);
}

void SpawnEnvironment::MeteorSpawn() {
    Spawn<Meteor>(environmentObjects->meteorites, 700, TypeSpaceItem::Meteor, 25, 1.3f);
}

template <class T>
void SpawnEnvironment::Spawn(const std::vector<Ref<SceneObject>>& items, int gridStep, TypeSpaceItem type, int amount,
                             float kofSpeed) {
    SpawnItem<T>({.Items = items,
                  .SpawnPosition = std::make_shared<const std::vector<Vector3>>(GetRandomSpawnPosition(gridStep)),
                  .Type = type,
                  .Amount = amount,
                  .KofSpeed = kofSpeed});
}

std::vector<Vector3> SpawnEnvironment::GetRandomSpawnPosition(int offset) const {
    std::vector<Vector3> points;
    // A step of zero or less would never reach the far bound.
    if (startPosSpawnX > finishPosSpawnX || offset <= 0) return points;
    const auto step = static_cast<float>(offset);
    // With the default bounds a step of 800 gives 12 columns of 10 rows. The top row lies at 3400
    // and is shaken down to 3300 at the lowest, so planets find points above the 3200 that they
    // respawn on.
    for (float x = startPosSpawnX; x <= finishPosSpawnX; x += step) {
        for (float y = startPosSpawnY; y <= finishPosSpawnY; y += step) {
            const float shakenX = Random::Range(x - kShake, x + kShake);
            const float shakenY = Random::Range(y - kShake, y + kShake);
            points.emplace_back(shakenX, shakenY, 0);
        }
    }
    return points;
}

template <class T>
void SpawnEnvironment::SpawnItem(const InfoSpaceItem<T>& infoItem) {
    for (const Ref<SceneObject>& object : CreateObjectItem(infoItem.Items, infoItem.Amount)) {
        const Ref<T> item = object->AddComponent<T>();
        // SetTransform reads the kind and the points, so both come first. The speed comes last
        // because it uses the scale just drawn: a star of scale 0.5 falls 0.5 * 0.9 * 50 = 22.5
        // units a second.
        item->SetTypeItem(infoItem.Type);
        item->SetSpawnPosition(infoItem.SpawnPosition);
        item->SetTransform();
        item->SetSpeed(object->transform->LocalScale().x * infoItem.KofSpeed * kSpeedPerScale);
    }
}

std::vector<Ref<SceneObject>> SpawnEnvironment::CreateObjectItem(const std::vector<Ref<SceneObject>>& items,
                                                                 int amount) const {
    std::vector<Ref<SceneObject>> created;
    const int count = static_cast<int>(items.size());
    if (count == 0) return created;
    // Seven templates for an amount of 30 make 4 passes, thus 28 copies. An empty list has
    // returned above, so the division is by at least one.
    const int passes = count >= amount ? 1 : amount / count;
    for (int pass = 0; pass < passes; ++pass) {
        for (const Ref<SceneObject>& item : items) created.push_back(Instantiate(item, itemContainer));
    }
    return created;
}

// The template's body is in this source file, so other sources can link only against the kinds
// instantiated here.
template void SpawnEnvironment::SpawnItem<Star>(const InfoSpaceItem<Star>&);
template void SpawnEnvironment::SpawnItem<Planet>(const InfoSpaceItem<Planet>&);
template void SpawnEnvironment::SpawnItem<Meteor>(const InfoSpaceItem<Meteor>&);
template void SpawnEnvironment::SpawnItem<Fog>(const InfoSpaceItem<Fog>&);

}  // namespace Zelk::Quorvane::Games::Space
