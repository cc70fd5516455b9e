#pragma once

#include <memory>
#include <vector>

#include "engine/base/asset.h"
#include "engine/scene/behaviour.h"
#include "games/space/environment/space_items.h"

namespace Zelk::Quorvane::Games::Space {

/// The templates of the scenery, by kind.
class EnvironmentData final : public SettingsAsset {
public:
    std::vector<Ref<SceneObject>> meteorites;
    std::vector<Ref<SceneObject>> planets;
    std::vector<Ref<SceneObject>> stars;
    std::vector<Ref<SceneObject>> fogs;

    static void Describe(Type<EnvironmentData>& type) {
        type.Field("meteorites", &EnvironmentData::meteorites)
            .Field("planets", &EnvironmentData::planets)
            .Field("stars", &EnvironmentData::stars)
            .Field("fogs", &EnvironmentData::fogs);
    }
};

/// One batch of scenery of the kind `T`.
template <class T>
struct InfoSpaceItem {
    /// Names the kind only.
    Ref<T> Component;
    std::vector<Ref<SceneObject>> Items;
    SpawnPoints SpawnPosition;
    TypeSpaceItem Type = TypeSpaceItem::Star;
    int Amount = 0;
    float KofSpeed = 0;
};

/// Fills the sky once at the start with stars, fog, planets and meteors that fall for ever.
class SpawnEnvironment final : public Behaviour {
public:
    std::shared_ptr<EnvironmentData> environmentObjects;
    Ref<Transform> itemContainer;
    float startPosSpawnX = -4500;
    float startPosSpawnY = -3800;
    float finishPosSpawnX = 4500;
    float finishPosSpawnY = 3800;

    void SpawnStars();
    void FogSpawn();
    void PlanetSpawn();
    void MeteorSpawn();
    /// A grid over the bounds, `offset` apart, each point shaken by up to 100 either way; column by column.
    std::vector<Vector3> GetRandomSpawnPosition(int offset) const;
    template <class T>
    void SpawnItem(const InfoSpaceItem<T>& infoItem);
    /// Copies of every template, in as many whole passes as make up `amount`; one pass if there are enough.
    std::vector<Ref<SceneObject>> CreateObjectItem(const std::vector<Ref<SceneObject>>& items, int amount) const;

    static void Describe(Type<SpawnEnvironment>& type) {
        type.Field("environmentObjects", &SpawnEnvironment::environmentObjects)
            .Field("itemContainer", &SpawnEnvironment::itemContainer)
            .Field("startPosSpawnX", &SpawnEnvironment::startPosSpawnX)
            .Field("startPosSpawnY", &SpawnEnvironment::startPosSpawnY)
            .Field("finishPosSpawnX", &SpawnEnvironment::finishPosSpawnX)
            .Field("finishPosSpawnY", &SpawnEnvironment::finishPosSpawnY);
    }

private:
    void Start() override;
    template <class T>
    void Spawn(const std::vector<Ref<SceneObject>>& items, int gridStep, TypeSpaceItem type, int amount,
               float kofSpeed);
};

}  // namespace Zelk::Quorvane::Games::Space
